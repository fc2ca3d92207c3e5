// SPDX-License-Identifier: GPL-3.0-or-later
#include "exitguard.h"
#include "form1.h"
#include "windowsystem.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The toolkit reports a fatal condition, such as no display to connect to,
// and then aborts, leaving a core dump behind. Say what happened and end
// with a plain failure status instead.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        defaultHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "cifrelia: %s\n", qPrintable(message));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char *argv[])
{
    defaultHandler = qInstallMessageHandler(messageHandler);
    WindowSystem::prepareApplication();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cifrelia"));
    QApplication::setApplicationDisplayName(QStringLiteral("Cifrelia"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    // The desktop entry's name: Wayland compositors find the icon and the
    // menu entry through it. The X11 window class comes from the
    // application name above, which the entry names as StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.cifrelia.Cifrelia"));

    // Every text is Spanish: so the program tells assistive technology,
    // whatever the user's locale, for a screen reader to pick its voice by.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

    Form1 form;
    form.show();
    const int status = QApplication::exec();
    // The window and the toolkit are torn down after this, in at most a
    // second or two even on a busy machine.
    ExitGuard::arm(status, std::chrono::seconds(3));
    return status;
}
