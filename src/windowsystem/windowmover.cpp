// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowmover.h"

#include "windowsystem.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

WindowMover::WindowMover(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    WindowSystem::prepareMoves(this);
}

void WindowMover::startMove()
{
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

bool WindowMover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A quick second press comes as a double click; it moves the window too.
    case QEvent::MouseButtonDblClick: {
        const auto *press = static_cast<QMouseEvent *>(event);
        // The release of the button being followed never arrived (the window
        // lost the pointer meanwhile): that move is over.
        if (isFollowing() && !(press->buttons() & m_following))
            stopFollowing();
        m_pressButton = press->button();
        m_pressGlobal = press->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseMove:
        if (isFollowing()) {
            const auto *move = static_cast<QMouseEvent *>(event);
            if (!(move->buttons() & m_following)) {
                stopFollowing();
                break;
            }
            follow(move->globalPosition().toPoint());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (isFollowing() && static_cast<QMouseEvent *>(event)->button() == m_following) {
            follow(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            stopFollowing();
        }
        m_pressButton = Qt::NoButton;
        break;
    default:
        break;
    }
    return false;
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
