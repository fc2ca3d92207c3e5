// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsystem.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>

#include <qt_windows.h>

namespace WindowSystem {

void prepareApplication()
{
    // Qt's own GDI engine draws the texts thin and grey, and wraps them by
    // metrics of its own. FreeType draws them as the Linux builds do, from
    // the same outlines, and with the same line breaks the layout is made
    // and tested for; Windows' own fonts are read through it too. A choice
    // of platform made by whoever starts the program stays theirs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}

void setWindowRegion(QWidget *window, const QRegion &region)
{
    // Qt hands a top-level window's mask to SetWindowRgn, scaled to the
    // screen's device pixels, and keeps it with the window when the native
    // window is made again: the desktop shows through, and presses go to
    // what lies behind, outside the region.
    window->setMask(region);
}

bool moveNow(QWidget *window, Qt::MouseButton button)
{
    // The caption bar's move follows the left button only. Other buttons
    // are followed by hand, which ends on their own release. Only a window
    // of Windows' own platform has a native handle: on another platform of
    // the toolkit (offscreen, say) the id is the toolkit's own.
    if (button != Qt::LeftButton || QGuiApplication::platformName() != QLatin1String("windows"))
        return false;
    // The toolkit reads the window's messages ahead of handing them on: by
    // the time it hands on the press of a quick click, it may have taken the
    // release from the queue already. The move's loop would then wait for a
    // release that never comes, carrying the window with the free pointer
    // until the next click, which it takes for itself. The thread's own key
    // state says whether the release has been read: if so, the click is
    // over and there is nothing to move. If not, it is still to come, and
    // the loop reads it from the queue.
    if (!(GetKeyState(VK_LBUTTON) & 0x8000))
        return true;
    const auto handle = reinterpret_cast<HWND>(window->winId());
    // Sent, not posted: the window's default handling of the press runs the
    // move's loop now, while the release of a quick click not read yet is
    // still waiting in the queue, so the loop sees it and ends. A request
    // posted to run after this handler could find the button up already,
    // and the window would then follow a free pointer. The press the
    // toolkit captured the pointer for is given up first, for the move to
    // track it. The loop ends before this returns; the toolkit then learns
    // of the release from the end of the move (WM_EXITSIZEMOVE). The
    // message carries the pointer's place on the screen, where the move
    // starts from.
    POINT pointer{};
    GetCursorPos(&pointer);
    ReleaseCapture();
    SendMessageA(handle, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pointer.x, pointer.y));
    return true;
}

bool useSystemMove(Qt::MouseButton)
{
    // Only moveNow's move is the system's here.
    return false;
}

void prepareMoves(QObject *) {}

bool clientPlacesWindows()
{
    return true;
}

} // namespace WindowSystem
