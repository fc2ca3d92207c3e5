// SPDX-License-Identifier: GPL-3.0-or-later
#include "labwcdesktop.h"

#include <QDir>
#include <QFile>

#include <cstdint>

namespace {

// The pointer shapes labwc shows on a desktop, on windows and while it moves one.
const char *const CursorNames[] = {"default", "left_ptr",   "grab",       "grabbing", "move",
                                   "fleur",   "all-scroll", "pointer",    "hand2",    "text",
                                   "xterm",   "crosshair",  "not-allowed"};

// Lowest byte first, whatever the machine's own order: 0x10000 becomes the bytes 00 00 01 00.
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

// Writes the same 68 bytes under each name: 4 of magic and 16 words. The table entry's 28 is where
// the chunk starts, after a header of 16 bytes and an entry of 12, so the words cannot be changed
// singly.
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
    if (!handRuntimeDirectoryToUser(error))
        return false;
    const QDir dir(m_runtimeDir->path());
    // Windows draw their own frames, as the program and the backdrop draw none.
    const QString configDir = dir.filePath(QStringLiteral("labwc"));
    dir.mkpath(configDir);
    QFile rc(QDir(configDir).filePath(QStringLiteral("rc.xml")));
    // If rc.xml does not open, writeBlankCursors() is skipped and the error stays empty, which is
    // how the next check tells the two failures apart. The caller has to pass in an empty string.
    if (!rc.open(QIODevice::WriteOnly) || !writeBlankCursors(error)) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot write rc.xml");
        return false;
    }
    rc.write("<?xml version=\"1.0\"?>\n<labwc_config>\n"
             "  <core><decoration>client</decoration></core>\n"
             "</labwc_config>\n");
    rc.close();
    // The compositor is started through startAsUser(), so others need to read these, and to have
    // the execute bit on directories to pass through them.
    for (const QString &path : {configDir, rc.fileName(), dir.filePath(QStringLiteral("icons")),
                                dir.filePath(QStringLiteral("icons/blank")),
                                dir.filePath(QStringLiteral("icons/blank/cursors"))})
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOther | QFile::ExeOther);
    for (const char *name : CursorNames) {
        const QString path =
            dir.filePath(QStringLiteral("icons/blank/cursors/") + QString::fromLatin1(name));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther);
    }

    QProcessEnvironment env = compositorEnvironment(1);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    // Path, theme name and the fixed cursors directory together lead to icons/blank/cursors, where
    // writeBlankCursors() put the files.
    env.insert(QStringLiteral("XCURSOR_PATH"), dir.filePath(QStringLiteral("icons")));
    env.insert(QStringLiteral("XCURSOR_THEME"), QStringLiteral("blank"));
    // The mode is set before swaybg starts. The colour is padded to six hex digits, so 0x1234
    // would be written as #001234.
    return startAsUser(
        {QStringLiteral("labwc"), QStringLiteral("--config-dir"), configDir,
         QStringLiteral("--startup"),
         // The output at the size asked for, then painted.
         QStringLiteral(
             "sh -c \"wlr-randr --output HEADLESS-1 --custom-mode %1x%2; swaybg -c '#%3'\"")
             .arg(options.screenSize.width())
             .arg(options.screenSize.height())
             .arg(DesktopColour & 0xffffff, 6, 16, QLatin1Char('0'))},
        env, error);
}

// Moves m_pointer directly, so m_pointerAt still holds the place to return to. The picture is kept
// until the pointer is back, even if it is null.
QImage LabwcDesktop::grab(const QRect &area, qreal scale) const
{
    // A QRect's bottomRight() lies inside it: (1279, 799) for a 1280x800 output at the origin.
    // Needs at least one output.
    const QPoint aside = outputs().constFirst().bottomRight();
    m_pointer.moveTo(aside);
    const QImage picture = grim(area, scale);
    m_pointer.moveTo(m_pointerAt);
    return picture;
}
