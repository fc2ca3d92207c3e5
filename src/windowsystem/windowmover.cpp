// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowmover.h"

#include "windowsystem.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowMover::WindowMover(QWidget *window) : QObject(window), m_window(window)
{
    WindowSystem::prepareMoves(this);
}

void WindowMover::startMove(const QMouseEvent &press)
{
    // The release of the button being followed never arrived (the window
    // lost the pointer meanwhile): that move is over.
    if (isFollowing() && !(press.buttons() & m_following))
        stopFollowing();
    m_pressButton = press.button();
    m_pressGlobal = press.globalPosition().toPoint();
    if (!m_window || m_pressButton == Qt::NoButton || isFollowing())
        return;
    if (WindowSystem::moveNow(m_window, m_pressButton)) {
        m_pressButton = Qt::NoButton;
        return;
    }
    if (WindowSystem::useSystemMove(m_pressButton)) {
        // The press's release may already be waiting behind it (a quick
        // click), and a window system asked to move for a button that is up
        // may carry the window with the free pointer. So the system's move
        // begins once the events already received are handled. That costs
        // next to nothing: the request leaves a fraction of a millisecond
        // after the press arrives, busy machine or not, as it does when
        // asked for at once.
        QMetaObject::invokeMethod(this, &WindowMover::startSystemMove, Qt::QueuedConnection);
        return;
    }
    followFromPress();
}

void WindowMover::startSystemMove()
{
    // The toolkit may have read the release already without handing it on
    // yet; it asks for the move with the latest event's number, which would
    // then be the release's. Whatever it has read is handled first, and the
    // release clears the press.
    QCoreApplication::processEvents();
    if (!m_window || m_pressButton == Qt::NoButton || isFollowing())
        return;
    if (QWindow *handle = m_window->windowHandle(); handle && handle->startSystemMove()) {
        m_pressButton = Qt::NoButton;
        return;
    }
    followFromPress();
}

void WindowMover::followFromPress()
{
    const Qt::MouseButton button = m_pressButton;
    m_pressButton = Qt::NoButton;
    // Where the program cannot place its window, a press the window system
    // will not move it for moves nothing: better than a move that never ends.
    if (!WindowSystem::clientPlacesWindows())
        return;
    m_following = button;
    m_startGlobal = m_pressGlobal;
    m_startWindow = m_window->pos();
}

bool WindowMover::pointerMoved(const QMouseEvent &move)
{
    if (!isFollowing())
        return false;
    if (!(move.buttons() & m_following)) {
        stopFollowing();
        return false;
    }
    follow(move.globalPosition().toPoint());
    return true;
}

void WindowMover::buttonReleased(const QMouseEvent &release)
{
    if (isFollowing() && release.button() == m_following) {
        follow(release.globalPosition().toPoint());
        stopFollowing();
    }
    m_pressButton = Qt::NoButton;
}

void WindowMover::follow(const QPoint &globalPosition)
{
    const QPoint target = m_startWindow + (globalPosition - m_startGlobal);
    if (m_window->pos() != target)
        m_window->move(target);
}

void WindowMover::stopFollowing()
{
    m_following = Qt::NoButton;
}
