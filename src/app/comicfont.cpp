// SPDX-License-Identifier: GPL-3.0-or-later
#include "comicfont.h"

#include "facesizes.h"
#include "form1.h"
#include "textfit.h"

#include <QEvent>
#include <QFontDatabase>
#include <QObject>
#include <QResource>
#include <QStringList>
#include <QWidget>

namespace {

QString chosenFamily;
// Only with the embedded regular face in use does the bold one count.
bool embedded = false;
bool boldRegistered = false;

QFont makeFont(const QString &family, qreal pointSize, bool bold = false, bool underline = false)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Registers a face carried in the resources from the program's own copy
// of it, which stays in place as long as the program runs: reading it as a
// file first would copy all of it. The labels fill its large glyphs from
// the same bytes.
int addEmbeddedFont(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return -1;
    const QByteArray file =
        resource.compressionAlgorithm() != QResource::NoCompression
            ? resource.uncompressedData()
            : QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                      qsizetype(resource.size()));
    const int id = QFontDatabase::addApplicationFontFromData(file);
    if (id >= 0)
        FaceSizes::addFaceFile(file);
    return id;
}

void registerBold()
{
    ComicFont::family();
    if (embedded && !boldRegistered)
        addEmbeddedFont(QStringLiteral(":/fonts/ComicNeue-Bold.otf"));
    boldRegistered = embedded;
}

// Registers the bold face on the watched widget's first show, then leaves.
class BoldOnShow : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show comes before the widget's first paint, and before any
        // measuring of its text, so no synthesized bold is ever made.
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            deleteLater();
            registerBold();
        }
        return false;
    }
};

} // namespace

void ComicFont::choose()
{
    if (!chosenFamily.isEmpty())
        return;
    const QString comicSans = QStringLiteral("Comic Sans MS");
    if (takesSystemFace(comicSans)) {
        chosenFamily = comicSans;
        return;
    }
    const int id = addEmbeddedFont(QStringLiteral(":/fonts/ComicNeue-Regular.otf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    embedded = !families.isEmpty();
    // Without the embedded font (a broken build) the toolkit's default serves.
    chosenFamily = embedded ? families.first() : QFont().family();
}

bool ComicFont::takesSystemFace(const QString &family)
{
    // families() lists installed fonts only, never a fontconfig substitute.
    if (!QFontDatabase::families().contains(family))
        return false;
    return TextFit::everyTextFits(makeFont(family, Form1::ProblemBox.pointSize),
                                  makeFont(family, Form1::AnswerBox.pointSize));
}

void ComicFont::loadBoldWhenShown(QWidget *widget)
{
    if (widget->isVisible()) {
        registerBold();
        return;
    }
    widget->installEventFilter(new BoldOnShow(widget));
}

bool ComicFont::boldLoaded()
{
    return boldRegistered;
}

QString ComicFont::family()
{
    choose();
    return chosenFamily;
}

QFont ComicFont::font(qreal pointSize, bool bold, bool underline)
{
    return makeFont(family(), pointSize, bold, underline);
}
