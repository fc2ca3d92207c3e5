// SPDX-License-Identifier: GPL-3.0-or-later
#include "waylandwindowsystem.h"

#include "compositorprobe.h"

#include <QRegion>
#include <QTimer>
#include <QWidget>

namespace WaylandWindowSystem {

void setWindowRegion(QWidget *window, const QRegion &region)
{
    // A mask only sets where input lands: nothing is cut on the screen, so
    // the window is translucent as well. The surface's format is fixed when
    // the native window is made, so the translucency has to be asked for
    // before that.
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setMask(region);
}

void prepareMoves(QObject *context)
{
    // Long enough after start-up for the first frame to be on the screen,
    // well before a child's first press.
    constexpr int askAfterMs = 300;
    QTimer::singleShot(askAfterMs, context, [] { CompositorProbe::instance().ask(); });
}

bool useSystemMove(Qt::MouseButton button)
{
    const bool gnome = CompositorProbe::instance().isGnome();
    // mutter moves a window as if button 1 were held and ends the move only
    // on a release of button 1 or of its resize button, which is a user's
    // setting (middle or right) that a client cannot see: started with any
    // other button, the window would follow the pointer after the release.
    // The other compositors end a move on the release of any button.
    return button == Qt::LeftButton || !gnome;
}

bool clientPlacesWindows()
{
    // A Wayland client never learns nor sets where its window is.
    return false;
}

} // namespace WaylandWindowSystem
