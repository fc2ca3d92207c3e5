// SPDX-License-Identifier: GPL-3.0-or-later
#include "swaydesktop.h"

#include <QDir>
#include <QFile>

namespace {

// How long the pointer rests before sway hides it.
constexpr int CursorHideMs = 100;

} // namespace

// Calling stop() here and not leaving it to a base destructor matters, since virtual calls made
// during this body still reach the overrides of this class and of WlrootsDesktop.
SwayDesktop::~SwayDesktop()
{
    stop();
}

bool SwayDesktop::startCompositor(const Options &options, QString *error)
{
    // Only the directory changes hands, so sway.conf, written afterwards, still belongs to the
    // user running the test.
    if (!handRuntimeDirectoryToUser(error))
        return false;
    const QDir dir(m_runtimeDir->path());
    const QString configPath = dir.filePath(QStringLiteral("sway.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write sway.conf");
        return false;
    }
    // The mask drops the alpha byte and the padding keeps six digits: a colour of 0xff0a1b2c
    // becomes #0a1b2c.
    QString text = QStringLiteral("xwayland disable\n"
                                  "output * bg #%1 solid_color\n"
                                  "output HEADLESS-1 resolution %2x%3 position 0 0 scale 1\n"
                                  // The headless outputs draw the pointer into
                                  // their pictures: hidden when it rests.
                                  "seat * hide_cursor %4\n"
                                  "for_window [app_id=\"cifrelia-backdrop\"] border none\n"
                                  // Every window opens on the first output,
                                  // whichever output has the focus.
                                  "workspace 1 output HEADLESS-1\n"
                                  "assign [app_id=\".*\"] workspace 1\n")
                       .arg(DesktopColour & 0xffffff, 6, 16, QLatin1Char('0'))
                       .arg(options.screenSize.width())
                       .arg(options.screenSize.height())
                       .arg(CursorHideMs);
    // The second output starts where the first ends, which at scale 1 is its width in pixels: a
    // screen 1280 wide puts it at 1280,0. The output count passed to compositorEnvironment below
    // follows the same condition.
    if (options.projectorScale > 0)
        text += QStringLiteral("output HEADLESS-2 resolution %1x%2 position %3 0 scale %4\n")
                    .arg(options.projectorSize.width())
                    .arg(options.projectorSize.height())
                    .arg(options.screenSize.width())
                    .arg(options.projectorScale);
    config.write(text.toUtf8());
    config.close();
    // sway runs as another user and reads its configuration through the permission for others.
    QFile::setPermissions(configPath, QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);

    return startAsUser({QStringLiteral("sway"), QStringLiteral("--config"), configPath},
                       compositorEnvironment(options.projectorScale > 0 ? 2 : 1), error);
}

// Waits out what is left of 150 ms since the last input, so input 40 ms ago costs another 110 ms.
// Without input so far the timer is invalid and nothing is waited for.
QImage SwayDesktop::grab(const QRect &area, qreal scale) const
{
    // Once the pointer is hidden.
    if (m_lastInput.isValid() && m_lastInput.elapsed() < CursorHideMs + 50)
        settle(int(CursorHideMs + 50 - m_lastInput.elapsed()));
    return grim(area, scale);
}
