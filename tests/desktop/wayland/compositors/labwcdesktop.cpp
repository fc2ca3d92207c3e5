// SPDX-License-Identifier: GPL-3.0-or-later
#include "labwcdesktop.h"

#include "testprocesses.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <sys/types.h>

namespace {

// The user labwc runs as: nobody.
constexpr uid_t LabwcUser = 65534;

// The pointer shapes labwc shows on a desktop, on windows and while it moves one.
const char *const CursorNames[] = {"default", "left_ptr",   "grab",       "grabbing", "move",
                                   "fleur",   "all-scroll", "pointer",    "hand2",    "text",
                                   "xterm",   "crosshair",  "not-allowed"};

void appendWord(QByteArray &data, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        data.append(char((word >> (8 * i)) & 0xff));
}

} // namespace

LabwcDesktop::~LabwcDesktop()
{
    stop();
}

bool LabwcDesktop::writeBlankCursors(QString *error) const
{
    // An Xcursor file of one transparent pixel: its header, one table entry
    // and one image chunk.
    QByteArray cursor("Xcur");
    for (std::uint32_t word : {16u, 0x10000u, 1u, 0xfffd0002u, 24u, 28u, 36u, 0xfffd0002u, 24u, 1u,
                               1u, 1u, 0u, 0u, 0u, 0u})
        appendWord(cursor, word);
    const QDir dir(m_runtimeDir->filePath(QStringLiteral("icons/blank/cursors")));
    if (!dir.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("cannot make the cursor theme");
        return false;
    }
    for (const char *name : CursorNames) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(cursor) != cursor.size()) {
            *error = QStringLiteral("cannot write the cursor theme");
            return false;
        }
    }
    return true;
}

bool LabwcDesktop::startCompositor(const Options &options, QString *error)
{
    const QDir dir(m_runtimeDir->path());
    // labwc's own user needs the runtime directory; the test's clients, as
    // root, reach its socket by its full path.
    if (chown(QFile::encodeName(dir.path()).constData(), LabwcUser, LabwcUser) != 0) {
        *error = QStringLiteral("cannot hand the runtime directory to labwc's user");
        return false;
    }
    // Windows draw their own frames, as the program and the backdrop draw none.
    const QString configDir = dir.filePath(QStringLiteral("labwc"));
    dir.mkpath(configDir);
    QFile rc(QDir(configDir).filePath(QStringLiteral("rc.xml")));
    if (!rc.open(QIODevice::WriteOnly) || !writeBlankCursors(error)) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot write rc.xml");
        return false;
    }
    rc.write("<?xml version=\"1.0\"?>\n<labwc_config>\n"
             "  <core><decoration>client</decoration></core>\n"
             "</labwc_config>\n");
    rc.close();
    for (const QString &path : {configDir, rc.fileName(), dir.filePath(QStringLiteral("icons")),
                                dir.filePath(QStringLiteral("icons/blank")),
                                dir.filePath(QStringLiteral("icons/blank/cursors"))})
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOther | QFile::ExeOther);
    for (const char *name : CursorNames) {
        const QString path =
            dir.filePath(QStringLiteral("icons/blank/cursors/") + QString::fromLatin1(name));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther);
    }

    QProcessEnvironment env = m_environment;
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    env.insert(QStringLiteral("WLR_HEADLESS_OUTPUTS"), QStringLiteral("1"));
    env.insert(QStringLiteral("XCURSOR_PATH"), dir.filePath(QStringLiteral("icons")));
    env.insert(QStringLiteral("XCURSOR_THEME"), QStringLiteral("blank"));
    const QString log = dir.filePath(QStringLiteral("labwc.log"));
    m_labwc = loggedProcess(env, log);
    m_labwc->setWorkingDirectory(dir.path());
    // A process group of its own, so that stopping it stops swaybg too;
    // setpriv asks again to end with the test, as its change of user undoes it.
    TestProcesses::endWithTest(*m_labwc, true);
    m_labwc->start(
        QStringLiteral("setpriv"),
        {QStringLiteral("--reuid=%1").arg(LabwcUser), QStringLiteral("--regid=%1").arg(LabwcUser),
         QStringLiteral("--clear-groups"), QStringLiteral("--pdeathsig=TERM"),
         QStringLiteral("labwc"), QStringLiteral("--config-dir"), configDir,
         QStringLiteral("--startup"),
         // The output at the size asked for, then painted.
         QStringLiteral(
             "sh -c \"wlr-randr --output HEADLESS-1 --custom-mode %1x%2; swaybg -c '#%3'\"")
             .arg(options.screenSize.width())
             .arg(options.screenSize.height())
             .arg(DesktopColour & 0xffffff, 6, 16, QLatin1Char('0'))});
    if (!m_labwc->waitForStarted(5000)) {
        *error = QStringLiteral("did not start: ") + m_labwc->errorString();
        return false;
    }
    // Its socket in a runtime directory of its own.
    const bool opened = TestProcesses::waitUntil(
        [&] {
            const QStringList sockets = dir.entryList({QStringLiteral("wayland-*")}, QDir::System);
            for (const QString &socket : sockets)
                if (!socket.endsWith(QLatin1String(".lock")))
                    m_socket = dir.filePath(socket);
            return !m_socket.isEmpty() || m_labwc->state() == QProcess::NotRunning;
        },
        15000);
    if (!opened || m_labwc->state() == QProcess::NotRunning) {
        *error = QStringLiteral("opened no socket: ") + tail(log);
        return false;
    }
    if (!m_pointer.connect(m_socket, options.screenSize)) {
        *error = m_pointer.errorString();
        return false;
    }
    return true;
}

void LabwcDesktop::stopCompositor()
{
    m_pointer.disconnect();
    TestProcesses::stopProcessGroup(m_labwc);
}

void LabwcDesktop::pointerMotion(const QPoint &global)
{
    m_pointer.moveTo(global);
    m_pointerAt = global;
}

void LabwcDesktop::pointerButton(int button, bool pressed)
{
    m_pointer.button(button, pressed);
}

QImage LabwcDesktop::grab(const QRect &area, qreal scale) const
{
    const QPoint aside = outputs().constFirst().bottomRight();
    m_pointer.moveTo(aside);
    QByteArray ppm;
    const QString geometry = QStringLiteral("%1,%2 %3x%4")
                                 .arg(area.x())
                                 .arg(area.y())
                                 .arg(area.width())
                                 .arg(area.height());
    if (!runClient(QStringLiteral("grim"),
                   {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-s"),
                    QString::number(scale), QStringLiteral("-g"), geometry, QStringLiteral("-")},
                   10000, &ppm))
        ppm.clear();
    m_pointer.moveTo(m_pointerAt);
    return ppm.isEmpty() ? QImage() : QImage::fromData(ppm, "PPM");
}
