// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The typeface of every visible text: "Comic Sans MS" where it is installed
// and every problem and answer fits its label in it (its lines are taller
// and wider than Comic Neue's), otherwise Comic Neue, which the program
// carries in its resources so that texts look and wrap the same on every
// machine. Of Comic Neue the regular face is registered when the first font
// is asked for, the bold one only when a text in it is about to show.
class ComicFont
{
public:
    static QString family();
    static QFont font(qreal pointSize, bool bold = false, bool underline = false);

    // Registers the embedded bold face as the widget first shows, before it
    // paints, unless it is registered already or not needed. The start
    // screen shows no bold text, so its first frame pays for none.
    static void loadBoldWhenShown(QWidget *widget);

    // Whether the embedded bold face has been registered (for the tests).
    static bool boldLoaded();

    // Whether the installed face of that family is taken rather than the
    // embedded one: where every quiz text fits its label in it (TextFit).
    // A family that is not installed costs nothing: nothing is measured.
    static bool takesSystemFace(const QString &family);

private:
    static void choose();
};
