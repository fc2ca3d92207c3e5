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
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    static QAccessibleInterface *create(const QString &className, QObject *object);

private:
    bool canBePressed() const;
};
