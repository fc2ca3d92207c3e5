// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture's input: the pointer and the keys through XTest, and the
// waits that let the program handle them.
#include "desktopfixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <csignal>
#include <cstdlib>

// Builds each gesture from single XTest requests, which all go out through fakeInput(). A gesture
// moves first and presses after, because XTest reads the position for motion only and a button
// acts wherever the pointer is. sync() waits until the X server has handled the requests, and
// settle() then adds time for the program to react. The connection and root window must be set up
// before the first gesture.
void DesktopFixture::fakeInput(std::uint8_t type, std::uint8_t detail, const QPoint &root,
                               bool wait)
{
    xcb_test_fake_input(m_connection, type, detail, XCB_CURRENT_TIME, m_root,
                        std::int16_t(root.x()), std::int16_t(root.y()), 0);
    if (wait)
        sync();
}

void DesktopFixture::moveTo(const QPoint &root)
{
    fakeInput(XCB_MOTION_NOTIFY, 0, root);
}

void DesktopFixture::press(int button)
{
    fakeInput(XCB_BUTTON_PRESS, std::uint8_t(button));
}

void DesktopFixture::release(int button)
{
    fakeInput(XCB_BUTTON_RELEASE, std::uint8_t(button));
}

void DesktopFixture::pressKey(int keycode)
{
    fakeInput(XCB_KEY_PRESS, std::uint8_t(keycode));
}

void DesktopFixture::releaseKey(int keycode)
{
    fakeInput(XCB_KEY_RELEASE, std::uint8_t(keycode));
}

void DesktopFixture::click(const QPoint &root, int button)
{
    moveTo(root);
    settle(30);
    press(button);
    settle(30);
    release(button);
    settle();
}

void DesktopFixture::quickClick(const QPoint &root, int button)
{
    moveTo(root);
    settle(30);
    // No round trip between press and release, so no pause parts them; settle() sends on what is
    // still buffered.
    fakeInput(XCB_BUTTON_PRESS, std::uint8_t(button), QPoint(), false);
    fakeInput(XCB_BUTTON_RELEASE, std::uint8_t(button), QPoint(), false);
    settle();
}

void DesktopFixture::flick(const QPoint &from, const QPoint &delta, int button, int intervalMs)
{
    moveTo(from);
    settle(30);
    press(button);
    for (int i = 1; i <= 4; ++i) {
        if (intervalMs > 0)
            settle(intervalMs);
        // Multiplying before dividing keeps the rounding from adding up: a delta of 10 gives 3, 5,
        // 8 and exactly 10.
        moveTo(from + delta * i / 4);
    }
    if (intervalMs > 0)
        settle(intervalMs);
    release(button);
    settle();
}

void DesktopFixture::pauseProgram(bool paused)
{
    // Without a running process the id is 0, and kill() would signal the test's own process group.
    if (m_app && m_app->state() == QProcess::Running)
        ::kill(pid_t(m_app->processId()), paused ? SIGSTOP : SIGCONT);
}

void DesktopFixture::drag(const QPoint &from, const QPoint &to, int button, int steps)
{
    moveTo(from);
    settle(30);
    press(button);
    settle(50);
    for (int i = 1; i <= steps; ++i) {
        moveTo(from + (to - from) * i / steps);
        settle(15);
    }
    settle(50);
    release(button);
    settle();
}

void DesktopFixture::sync() const
{
    if (!m_connection)
        return;
    // The server answers a connection's requests in order, so this reply means the earlier ones
    // are done. The caller owns the reply, and freeing a null one does nothing.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void DesktopFixture::settle(int ms) const
{
    sync();
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}
