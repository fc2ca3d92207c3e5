// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstring>

// The window's look as designed, held by the tests apart from the program,
// beside its geometry (designgeometry.h): the colours of the chalk and of
// the texts, every label's text, font and lines, and what a screen reader is
// told of each control. Tests find chalk and text on
// the screen by these colours and pin the program's labels to this table;
// none keeps a copy of its own.
namespace DesignLook {

// The chalk that the pen leaves on the pad.
inline constexpr QRgb ChalkColour = qRgb(255, 255, 255);
// Every label's text.
inline constexpr QRgb TextColour = qRgb(255, 255, 255);

// The typeface of every visible text, and the one the program carries for
// machines without it.
inline constexpr const char *FontFamily = "Comic Sans MS";
inline constexpr const char *FallbackFontFamily = "Comic Neue";

struct Caption
{
    const char *name;
    // The text the label is created with; empty where the quiz fills it in.
    const char16_t *text;
    // Points; 0 for the window's own font, which only the never shown
    // counter has.
    qreal pointSize;
    bool bold;
    bool underline;
    // The lines its texts are made to fit in: the problems and answers that
    // the quiz puts there, or the caption.
    int lines;
};

inline constexpr Caption Captions[] = {
    {"Label1", u" Cifrelia ", 26.25, false, false, 1},
    {"Label2", u"", 8.25, false, false, 1},
    {"Label3", u"¡Piensa y calcula!", 12, false, true, 1},
    {"Label4", u" Jugar ", 20.25, false, false, 1},
    {"Label5", u" Salir ", 20.25, false, false, 1},
    {"Label6", u"", 14.25, false, false, 3},
    {"Label7", u"", 8.25, false, false, 1},
    {"Label8", u"1", 0, false, false, 1},
    {"Label9", u"", 18, false, false, 2},
    {"Label10", u"", 8.25, false, false, 1},
    {"Label11", u"", 8.25, false, false, 1},
    {"Label12", u"F I N", 24, true, false, 1},
};

// The row of a table for a control, by its name.
template <typename Row, std::size_t N>
const Row &byName(const Row (&table)[N], const char *name, const char *what)
{
    for (const Row &row : table)
        if (std::strcmp(row.name, name) == 0)
            return row;
    qFatal("no %s for %s in the design", what, name);
}

inline const Caption &caption(const char *name)
{
    return byName(Captions, name, "label");
}

inline QString text(const char *name)
{
    return QString::fromUtf16(caption(name).text);
}

// What a screen reader is told of each control it names: the accessible
// name, empty where it is the text the quiz puts there, and the description.
struct Spoken
{
    const char *name;
    const char16_t *accessibleName;
    const char16_t *description;
};

// The window's title, which is its name to a screen reader too.
inline constexpr const char16_t *WindowTitle = u"Cifrelia";

inline constexpr Spoken Speech[] = {
    {"Form1", WindowTitle, u""},
    {"Label1", u"Cifrelia", u""},
    {"Label4", u"Jugar", u""},
    {"Label5", u"Salir", u""},
    {"Label7", u"Siguiente", u""},
    {"Label11", u"Salir", u""},
    {"Label10", u"Solución", u""},
    {"Label2", u"Borrador", u""},
    {"Picture1", u"Pizarra", u"Dibuja aquí con el ratón para hacer la cuenta"},
    {"Picture2", u"Herramientas", u""},
    {"Label6", u"", u"Problema"},
    {"Label9", u"", u"Solución"},
    {"Label12", u"Fin", u""},
};

inline const Spoken &spoken(const char *name)
{
    return byName(Speech, name, "spoken name");
}

inline QString accessibleName(const char *name)
{
    return QString::fromUtf16(spoken(name).accessibleName);
}

inline QString description(const char *name)
{
    return QString::fromUtf16(spoken(name).description);
}

// The height of the font's em in pixels at 96 dpi, as the design's points
// give it.
inline int emPixels(qreal pointSize)
{
    return qRound(pointSize * 96 / 72);
}

} // namespace DesignLook
