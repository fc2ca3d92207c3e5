// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the tests' design copy (designgeometry.h, designoutline.h,
// designlook.h, designspots.h) and the catalogue's texts as JSON, for the tests that are
// not C++: the screen-reader tests read where the controls are, what each is
// called and what the quiz says from it, and keep no copy of their own.
// The build writes it beside the tests; usage: cifrelia-designcopy OUTPUT
#include "designgeometry.h"
#include "designlook.h"
#include "designoutline.h"
#include "designspots.h"
#include "problemcatalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// Written by position, in the order of the design tables: Label8's twips become [120, 120, 255,
// 255] and its window pixels [8, 8, 17, 17]. Readers index into it, so the order is part of the
// format.
QJsonArray rect(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QJsonArray point(const QPoint &p)
{
    return {p.x(), p.y()};
}

// As a failure names it: its place in its container, and the container.
QString described(const DesignGeometry::Control &c)
{
    const QString place = DesignGeometry::describe(c.twips);
    // The window has no row of its own in the controls table, so looking it up below would end the
    // program through qFatal.
    if (qstrcmp(c.container, "Form1") == 0)
        return place;
    return place + QStringLiteral(" in %1, at %2")
                       .arg(QString::fromLatin1(c.container),
                            DesignGeometry::describe(DesignGeometry::control(c.container).twips));
}

// Keyed by control name. QJsonObject sorts its keys, so the table's topmost-first order does not
// reach the reader. The twips are relative to the container, while inWindow and centre are window
// pixels: Label7 has twips [0, 0, 735, 375], but lies at [480, 312, 49, 25] with its centre at
// [504, 324].
QJsonObject controls()
{
    QJsonObject all;
    for (const DesignGeometry::Control &c : DesignGeometry::Controls) {
        QJsonObject control{
            {QStringLiteral("container"), QString::fromLatin1(c.container)},
            {QStringLiteral("twips"), rect(c.twips)},
            {QStringLiteral("inWindow"), rect(DesignGeometry::inWindow(c.name))},
            {QStringLiteral("described"), described(c)},
            {QStringLiteral("centre"), point(DesignGeometry::centre(c.name))},
        };
        all.insert(QString::fromLatin1(c.name), control);
    }
    return all;
}

// Each caption needs a control of the same name, since firstLine is worked out from its rectangle.
// Label1's 26.25 points give an em of 35 pixels, and half of that below its top at 67 gives [348,
// 84].
QJsonObject captions()
{
    QJsonObject all;
    for (const DesignLook::Caption &c : DesignLook::Captions) {
        QJsonObject caption{
            {QStringLiteral("text"), QString::fromUtf16(c.text)},
            {QStringLiteral("pointSize"), c.pointSize},
            {QStringLiteral("em"), DesignLook::emPixels(c.pointSize)},
            {QStringLiteral("lines"), c.lines},
            {QStringLiteral("firstLine"), point(DesignSpots::onFirstLine(c.name))},
        };
        all.insert(QString::fromLatin1(c.name), caption);
    }
    return all;
}

// The key is the control's name; the "name" inside is what a screen reader says, empty where the
// quiz supplies the text. Form1 has an entry here but none among the controls.
QJsonObject speech()
{
    QJsonObject all;
    for (const DesignLook::Spoken &s : DesignLook::Speech)
        all.insert(QString::fromLatin1(s.name),
                   QJsonObject{{QStringLiteral("name"), QString::fromUtf16(s.accessibleName)},
                               {QStringLiteral("description"), QString::fromUtf16(s.description)}});
    return all;
}

QJsonObject stand()
{
    using namespace DesignOutline;
    return {{QStringLiteral("board"), rect(board())},
            {QStringLiteral("ledge"), rect(ledge())},
            {QStringLiteral("leftLeg"), rect(leftLeg())},
            {QStringLiteral("rightLeg"), rect(rightLeg())},
            {QStringLiteral("leftFoot"), rect(leftFoot())},
            {QStringLiteral("rightFoot"), rect(rightFoot())}};
}

// An array rather than an object, so the rows keep the catalogue's order.
QJsonArray problems()
{
    QJsonArray all;
    for (const ProblemCatalogue::Row &row : ProblemCatalogue::rows())
        all.append(QJsonObject{{QStringLiteral("key"), QString::fromUtf16(row.key)},
                               {QStringLiteral("problem"), QString::fromUtf16(row.problem)},
                               {QStringLiteral("answer"), QString::fromUtf16(row.answer)}});
    return all;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cifrelia-designcopy OUTPUT\n");
        return 2;
    }
    // Built before the output is opened: a name missing from the tables aborts here and leaves an
    // earlier file as it was.
    const QJsonObject design{
        {QStringLiteral("window"), rect(DesignGeometry::window())},
        {QStringLiteral("controls"), controls()},
        {QStringLiteral("captions"), captions()},
        {QStringLiteral("speech"), speech()},
        {QStringLiteral("stand"), stand()},
        {QStringLiteral("problems"), problems()},
    };
    QFile out(QString::fromLocal8Bit(argv[1]));
    // QFile buffers what it is given, so a full disk may show only at the flush; left to the
    // destructor, that failure would go unreported and the build would carry on.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(QJsonDocument(design).toJson()) < 0 || !out.flush()) {
        std::fprintf(stderr, "cifrelia-designcopy: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
