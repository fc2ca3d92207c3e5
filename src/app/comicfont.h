// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

// The typeface of every visible text: "Comic Sans MS" where it is installed,
// otherwise Comic Neue, which the program carries in its resources so that
// texts look and wrap the same on every machine.
class ComicFont
{
public:
    static QString family();
    static QFont font(qreal pointSize, bool bold = false, bool underline = false);

private:
    static void choose();
};
