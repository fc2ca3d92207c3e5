// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsystem.h"

#include "compositorprobe.h"

#include <QGuiApplication>
#include <QRegion>
#include <QTimer>
#include <QWidget>

namespace WindowSystem {

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool waylandMoveEndsOnRelease(Qt::MouseButton button)
{
    const bool gnome = CompositorProbe::instance().isGnome();
    // mutter moves a window as if button 1 were held and ends the move only
    // on a release of button 1 or of its resize button, which is a user's
    // setting (middle or right) that a client cannot see: started with any
    // other button, the window would follow the pointer after the release.
    // The other compositors end a move on the release of any button.
    return button == Qt::LeftButton || !gnome;
}

} // namespace

void prepareApplication() {}

bool moveNow(QWidget *, Qt::MouseButton)
{
    // Neither X11 nor Wayland can start a move inside the press's handler
    // and have it over when the handler returns.
    return false;
}

void setWindowRegion(QWidget *window, const QRegion &region)
{
    // The surface's format is fixed when the native window is made, so the
    // translucency has to be asked for before that.
    if (onWayland())
        window->setAttribute(Qt::WA_TranslucentBackground);
    window->setMask(region);
}

bool useSystemMove(Qt::MouseButton button)
{
    // On X11 the program moves its window itself, whatever the button: the
    // window managers start a move asked for a button that is already up and
    // then carry the window with a free pointer, and they lose the start of a
    // quick flick. Following the pointer by hand ends exactly on the release
    // the program reads, and loses nothing but the window manager's snapping.
    if (!onWayland())
        return false;
    return waylandMoveEndsOnRelease(button);
}

void prepareMoves(QObject *context)
{
    // Long enough after start-up for the first frame to be on the screen,
    // well before a child's first press.
    constexpr int askAfterMs = 300;
    if (onWayland())
        QTimer::singleShot(askAfterMs, context, [] { CompositorProbe::instance().ask(); });
}

bool clientPlacesWindows()
{
    // A Wayland client never learns nor sets where its window is.
    return !onWayland();
}

} // namespace WindowSystem
