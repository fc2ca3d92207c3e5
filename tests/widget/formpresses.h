// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the presses the window itself receives, and so its background
// handler: those that would move it. Presses that a control takes never
// reach the window and are not counted.
class FormPresses : public QObject
{
public:
    explicit FormPresses(QWidget *form) : m_form(form) { form->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_form && (event->type() == QEvent::MouseButtonPress ||
                                  event->type() == QEvent::MouseButtonDblClick))
            ++count;
        return false;
    }

private:
    QWidget *m_form;
};
