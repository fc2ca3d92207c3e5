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
