// SPDX-License-Identifier: GPL-3.0-or-later
#include "textfit.h"

#include "problemcatalogue.h"
#include "twips.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

bool TextFit::fits(const QString &text, const QFont &font, const Form1::TextBox &box)
{
    const QSize size = pixelSize(box);
    const QFontMetrics metrics(font);
    // Tall enough for any text: the height is what is measured.
    constexpr int unbounded = 1 << 20;
    const QRect needed =
        metrics.boundingRect(QRect(0, 0, size.width(), unbounded),
                             Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, text);
    // Lines are a line spacing apart, with no leading under the last one.
    const int lines = (needed.height() + metrics.leading()) / metrics.lineSpacing();
    return needed.width() <= size.width() && needed.height() <= size.height() && lines <= box.lines;
}

bool TextFit::everyTextFits(const QFont &problemFont, const QFont &answerFont)
{
    for (const ProblemCatalogue::Row &row : ProblemCatalogue::rows()) {
        if (!fits(QString::fromUtf16(row.problem), problemFont, Form1::ProblemBox) ||
            !fits(QString::fromUtf16(row.answer), answerFont, Form1::AnswerBox))
            return false;
    }
    return true;
}

QSize TextFit::pixelSize(const Form1::TextBox &box)
{
    // The primary screen's pixels, which QFontMetrics measures in as well:
    // text and box at one resolution. No screen counts as the design's.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double perPixelX = Twips::perPixel(screen ? screen->logicalDotsPerInchX() : 0.0);
    const double perPixelY = Twips::perPixel(screen ? screen->logicalDotsPerInchY() : 0.0);
    return Form1::toPixels(box.left, box.top, box.width, box.height, perPixelX, perPixelY).size();
}
