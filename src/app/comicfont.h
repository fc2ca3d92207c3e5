// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The typeface of every visible text: "Comic Sans MS" where it is installed,
// otherwise Comic Neue, which the program carries in its resources so that
// texts look and wrap the same on every machine. Of Comic Neue the regular
// face is registered when the first font is asked for, the bold one only
// when a text in it is about to show.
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

private:
    static void choose();
};
