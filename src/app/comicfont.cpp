// SPDX-License-Identifier: GPL-3.0-or-later
#include "comicfont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

QString chosenFamily;

} // namespace

void ComicFont::choose()
{
    if (!chosenFamily.isEmpty())
        return;
    const QString comicSans = QStringLiteral("Comic Sans MS");
    // families() lists installed fonts only, never a fontconfig substitute.
    if (QFontDatabase::families().contains(comicSans)) {
        chosenFamily = comicSans;
        return;
    }
    QString family;
    for (const char *file : {":/fonts/ComicNeue-Regular.otf", ":/fonts/ComicNeue-Bold.otf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (family.isEmpty() && !families.isEmpty())
            family = families.first();
    }
    // Without the embedded font (a broken build) the toolkit's default serves.
    chosenFamily = family.isEmpty() ? QFont().family() : family;
}

QString ComicFont::family()
{
    choose();
    return chosenFamily;
}

QFont ComicFont::font(qreal pointSize, bool bold, bool underline)
{
    QFont font(family());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
