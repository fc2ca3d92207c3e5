// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;

// Moves a frameless top-level window by a press on its own surface. Where
// the window system says so (see WindowSystem::useSystemMove) its own
// interactive move is used; otherwise, or where it will not start one, the
// window follows the pointer until the pressed button is released. The
// window hands it its own mouse events: the press that starts a move, and
// the moves and releases that follow it. The move needs no grab of its own:
// while a button is held the pointer's events keep coming to the window
// that took the press, so nothing is held once the button is up.
class WindowMover : public QObject
{
    Q_OBJECT

public:
    explicit WindowMover(QWidget *window);

    // Begins a move from a press on the window itself, the one it is
    // handling now; a press while a move is under way starts nothing.
    void startMove(const QMouseEvent &press);
    // A move of the pointer over the window: returns whether it was a move
    // by hand's, and so taken.
    bool pointerMoved(const QMouseEvent &move);
    // A release on the window: it ends the move of its button.
    void buttonReleased(const QMouseEvent &release);

    bool isFollowing() const { return m_following != Qt::NoButton; }

private:
    void startSystemMove();
    void followFromPress();
    void follow(const QPoint &globalPosition);
    void stopFollowing();

    QPointer<QWidget> m_window;
    // The press being handled, until its move has begun or it is released.
    Qt::MouseButton m_pressButton = Qt::NoButton;
    QPoint m_pressGlobal;
    // The move by hand: which button ends it, and where it started.
    Qt::MouseButton m_following = Qt::NoButton;
    QPoint m_startGlobal;
    QPoint m_startWindow;
};
