// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

class QWidget;

// What a screen reader is told about a form, a label or a picture box: a
// role and a name of the program's choosing, where Qt would guess from the
// widget class (a hotspot, a label without a caption, would otherwise be
// nameless static text, and the form a nameless filler). Hidden and disabled controls say so
// through the states Qt derives from the widget. A button is also offered a press action that
// clicks it, under the same rule as a mouse click: only while it is visible and enabled.
class AccessibleControl : public QAccessibleWidget
{
public:
    // Gives the control its accessible role and, unless empty, its name.
    static void describe(QWidget *control, QAccessible::Role role, const QString &name = QString());

    explicit AccessibleControl(QWidget *control);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    static QAccessibleInterface *create(const QString &className, QObject *object);

    // Has the screen reader speak the control's name once, now: a text that
    // has just appeared on the board. Where Qt has announcements (6.8 on)
    // it announces it; before that it gives the control the keyboard focus,
    // which nothing on the window shows, since no control draws it and the
    // keyboard has no role, but which a screen reader speaks.
    static void announce(QWidget *control);

    // Tells a screen reader that was already running when the control was
    // first described that it is now visible or no longer, besides showing:
    // Qt sends only showing, and such a reader keeps the visible state it
    // read at first, then finds nothing where the pointer points.
    static void notifyVisible(QWidget *control, bool visible);

private:
    bool canBePressed() const;
};
