// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// Moves a frameless top-level window by a press on its own surface. Where
// the window system says so (see WindowSystem::useSystemMove) its own
// interactive move is used; otherwise, or where it will not start one, the
// window follows the pointer until the pressed button is released. The
// move needs no grab of its own: while a button is held the pointer's events
// keep coming to the window that took the press, so nothing is held once
// the button is up.
class WindowMover : public QObject
{
    Q_OBJECT

public:
    explicit WindowMover(QWidget *window);

    // Begins a move from the press the window is handling now; does nothing
    // outside a press on the window itself or while a move is under way.
    void startMove();
    bool isFollowing() const { return m_following != Qt::NoButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startSystemMove();
    void followFromPress();
    void follow(const QPoint &globalPosition);
    void stopFollowing();

    QPointer<QWidget> m_window;
    // The press being handled: set just before the window sees it.
    Qt::MouseButton m_pressButton = Qt::NoButton;
    QPoint m_pressGlobal;
    // The move by hand: which button ends it, and where it started.
    Qt::MouseButton m_following = Qt::NoButton;
    QPoint m_startGlobal;
    QPoint m_startWindow;
};
