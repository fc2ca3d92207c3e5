// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form1.h"

#include <QFont>
#include <QSize>
#include <QString>

// Whether the quiz's texts fit their labels in a given font, measured as the
// label lays them out: word-wrapped in its width, each line centred, and
// then within its height and its number of lines. A text that needs more is
// cut off, and a question cut off is a wrong question.
class TextFit
{
public:
    // The text in that font in that box.
    static bool fits(const QString &text, const QFont &font, const Form1::TextBox &box);

    // Every problem in Form1::ProblemBox and every answer in
    // Form1::AnswerBox, each in its font.
    static bool everyTextFits(const QFont &problemFont, const QFont &answerFont);

    // The box's size in pixels as the window places it on the primary
    // screen, whose resolution the fonts are measured at as well.
    static QSize pixelSize(const Form1::TextBox &box);
};
