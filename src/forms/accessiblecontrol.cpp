// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessiblecontrol.h"

#include "label.h"
#include "picturebox.h"

#include <QVariant>
#include <QWidget>

namespace {

// The role travels with the widget and is read on every query: Qt creates a
// control's interface once, at the first accessibility event, which for a
// label is already the setting of its text, before the form describes it.
const char RoleProperty[] = "_cifrelia_accessibleRole";

// Before any control exists, so that none is ever given Qt's own interface.
void installFactory()
{
    QAccessible::installFactory(&AccessibleControl::create);
}
Q_CONSTRUCTOR_FUNCTION(installFactory)

} // namespace

void AccessibleControl::describe(QWidget *control, QAccessible::Role role, const QString &name)
{
    control->setProperty(RoleProperty, int(role));
    if (!name.isEmpty())
        control->setAccessibleName(name);
}

AccessibleControl::AccessibleControl(QWidget *control) : QAccessibleWidget(control) {}

namespace {

// A form: a window made straight from a plain widget, as Form1 is. Qt would
// describe it as a nameless filler; screen readers look for a window.
bool isForm(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->isWindow() &&
           object->metaObject()->superClass() == &QWidget::staticMetaObject;
}

} // namespace

QAccessibleInterface *AccessibleControl::create(const QString &className, QObject *object)
{
    if (className != QLatin1String("Label") && className != QLatin1String("PictureBox") &&
        !isForm(object))
        return nullptr;
    return new AccessibleControl(static_cast<QWidget *>(object));
}

QAccessible::Role AccessibleControl::role() const
{
    const QVariant role = widget()->property(RoleProperty);
    if (role.isValid())
        return QAccessible::Role(role.toInt());
    if (qobject_cast<const Label *>(widget()))
        return QAccessible::StaticText;
    return isForm(widget()) ? QAccessible::Window : QAccessible::Client;
}

QString AccessibleControl::text(QAccessible::Text t) const
{
    QString text = QAccessibleWidget::text(t);
    // A caption is its own name, as Qt has it for any label.
    if (t == QAccessible::Name && text.isEmpty())
        if (const auto *label = qobject_cast<const Label *>(widget()))
            text = label->text();
    return text;
}

QAccessibleInterface *AccessibleControl::childAt(int x, int y) const
{
    // The child on top, as the mouse finds it: controls overlap (the
    // toolbar lies on the pad), and Qt's own hit test takes the first
    // child that holds the point, the one at the bottom.
    for (int i = childCount() - 1; i >= 0; --i) {
        QAccessibleInterface *child = this->child(i);
        if (child && child->isValid() && !child->state().invisible && child->rect().contains(x, y))
            return child;
    }
    return nullptr;
}

bool AccessibleControl::canBePressed() const
{
    return role() == QAccessible::Button && qobject_cast<const Label *>(widget()) &&
           widget()->isVisible() && widget()->isEnabled();
}

QStringList AccessibleControl::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (canBePressed())
        names.prepend(pressAction());
    return names;
}

void AccessibleControl::doAction(const QString &actionName)
{
    if (actionName == pressAction()) {
        if (canBePressed())
            emit static_cast<Label *>(widget())->clicked();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
namespace {

// Stand-ins that take the focus in turn, each named for the moment with the
// text to speak: the control itself may be unable to (the answer lies in
// the pad, which is disabled while it shows), and the focus moving to the
// widget that already has it would say nothing. Each is a label without a
// caption, one pixel in the window's top-left corner, which the outline
// cuts away: nothing to see, and presses pass through it.
Label *standIn(QWidget *window)
{
    static const char *const names[] = {"_cifrelia_announcer0", "_cifrelia_announcer1"};
    Label *free = nullptr;
    for (const char *name : names) {
        auto *label =
            window->findChild<Label *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!label) {
            label = new Label(window);
            label->setObjectName(QString::fromLatin1(name));
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setGeometry(0, 0, 1, 1);
            label->show();
        }
        if (!label->hasFocus() && !free)
            free = label;
    }
    return free;
}

} // namespace
#endif

void AccessibleControl::announce(QWidget *control)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    if (!iface)
        return;
    const QString text = iface->text(QAccessible::Name);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(control, text);
    QAccessible::updateAccessibility(&event);
#else
    // Orca 43 speaks what takes the focus; it ignores a label's new name and
    // its showing, and Qt 6.4 has no announcement. The focus shows nowhere
    // on the window, and the keyboard has no role in it.
    if (Label *label = standIn(control->window())) {
        label->setAccessibleName(text);
        label->setFocus(Qt::OtherFocusReason);
    }
#endif
}
