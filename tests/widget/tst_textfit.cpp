// SPDX-License-Identifier: GPL-3.0-or-later
// The rule that takes a system face only where every problem and answer
// fits its label in it: wider faces stand in for Comic Sans MS, which no
// test machine here has.
#include "comicfont.h"
#include "designgeometry.h"
#include "designlook.h"
#include "formdriver.h"
#include "problemcatalogue.h"
#include "textfit.h"

#include <QFontDatabase>

namespace {

const QString Embedded = QStringLiteral("Comic Neue");
// Installed with fontconfig on Debian, and too wide for the problems.
const QString Wide = QStringLiteral("DejaVu Sans");

const Form1::TextBox &boxOf(const QString &label)
{
    return label == QLatin1String("Label6") ? Form1::ProblemBox : Form1::AnswerBox;
}

// The program's boxes against the design's, for a failure to name: whether
// a face fits depends on them.
QString boxesAgainstTheDesign()
{
    QStringList said;
    for (const char *label : {"Label6", "Label9"}) {
        // The name held here, not a temporary: GCC 14 takes a reference
        // returned for a temporary argument as possibly dangling.
        const QString name = QString::fromLatin1(label);
        const Form1::TextBox &box = boxOf(name);
        const QRect design = DesignGeometry::control(label).twips;
        said << QStringLiteral("%1's box is %2 x %3 twips of %4 lines, the design's %5 x %6 "
                               "twips of %7 lines")
                    .arg(name)
                    .arg(box.width)
                    .arg(box.height)
                    .arg(box.lines)
                    .arg(design.width())
                    .arg(design.height())
                    .arg(DesignLook::caption(label).lines);
    }
    return said.join(QStringLiteral("; "));
}

// The first text that does not fit its box in these fonts, for a failure
// to name.
QString firstMisfit(const QFont &problemFont, const QFont &answerFont)
{
    for (const ProblemCatalogue::Row &row : ProblemCatalogue::rows()) {
        const QString key = QString::fromUtf16(row.key);
        if (!TextFit::fits(QString::fromUtf16(row.problem), problemFont, Form1::ProblemBox))
            return QStringLiteral("problem %1 does not fit").arg(key);
        if (!TextFit::fits(QString::fromUtf16(row.answer), answerFont, Form1::AnswerBox))
            return QStringLiteral("answer %1 does not fit").arg(key);
    }
    return QStringLiteral("every text fits");
}

QFont inFamily(qreal pointSize, const QString &family)
{
    QFont font = ComicFont::font(pointSize);
    font.setFamily(family);
    return font;
}

// A text of that many short lines.
QString linesOf(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("línea %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class tst_TextFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void measuresTheLabelsBoxes();
    void fits_data();
    void fits();
    void everyTextFits_data();
    void everyTextFits();
    void takesSystemFace_data();
    void takesSystemFace();
};

void tst_TextFit::initTestCase()
{
    // Without Comic Sans MS the embedded face is registered, and installed.
    QCOMPARE(ComicFont::family(), Embedded);
    QVERIFY(QFontDatabase::families().contains(Embedded));
}

void tst_TextFit::measuresTheLabelsBoxes()
{
    // The rule measures in the very widths and heights the labels have.
    FormDriver d;
    QCOMPARE(TextFit::pixelSize(Form1::ProblemBox), d.control("Label6")->contentsRect().size());
    QCOMPARE(TextFit::pixelSize(Form1::AnswerBox), d.control("Label9")->contentsRect().size());
}

void tst_TextFit::fits_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    // As many lines as the design gives each label fit it; one more never
    // does, not even in print small enough for it within the height.
    for (const char *label : {"Label6", "Label9"}) {
        const DesignLook::Caption &design = DesignLook::caption(label);
        const QString name = QString::fromLatin1(label);
        QTest::addRow("%s, its %d lines", label, design.lines)
            << name << design.pointSize << linesOf(design.lines) << true;
        QTest::addRow("%s, a line more", label)
            << name << design.pointSize << linesOf(design.lines + 1) << false;
        QTest::addRow("%s, a line more in small print", label)
            << name << 8.0 << linesOf(design.lines + 1) << false;
    }
    // Within its lines, yet taller than the label.
    const int answerLines = DesignLook::caption("Label9").lines;
    QTest::newRow("Label9, its lines in large print")
        << QStringLiteral("Label9") << 32.0 << linesOf(answerLines) << false;
    // A word is never broken: it runs past the label's sides.
    QTest::newRow("Label9, a word wider than it")
        << QStringLiteral("Label9") << DesignLook::caption("Label9").pointSize
        << QStringLiteral("cuatrocientos").repeated(6) << false;
}

void tst_TextFit::fits()
{
    QFETCH(QString, label);
    QFETCH(qreal, pointSize);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    const Form1::TextBox &box = boxOf(label);
    const bool fits = TextFit::fits(text, ComicFont::font(pointSize), box);
    QVERIFY2(fits == expected,
             qPrintable(QStringLiteral("%1 lines at %2 pt %3 %4's box of %5 lines, %6 x %7 twips; "
                                       "the design gives it %8 lines")
                            .arg(text.count(QLatin1Char('\n')) + 1)
                            .arg(pointSize)
                            .arg(fits ? QStringLiteral("fit") : QStringLiteral("do not fit"))
                            .arg(label)
                            .arg(box.lines)
                            .arg(box.width)
                            .arg(box.height)
                            .arg(DesignLook::caption(qPrintable(label)).lines)));
}

void tst_TextFit::everyTextFits_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("problemStretch");
    QTest::addColumn<int>("answerStretch");
    QTest::addColumn<bool>("expected");

    QTest::newRow("the embedded face") << Embedded << 100 << 100 << true;
    QTest::newRow("problems half as wide again") << Embedded << 150 << 100 << false;
    QTest::newRow("answers three times as wide") << Embedded << 100 << 300 << false;
    QTest::newRow("a wider face") << Wide << 100 << 100 << false;
}

void tst_TextFit::everyTextFits()
{
    QFETCH(QString, family);
    QFETCH(int, problemStretch);
    QFETCH(int, answerStretch);
    QFETCH(bool, expected);
    if (!QFontDatabase::families().contains(family))
        QSKIP(qPrintable(family + QStringLiteral(" is not installed")));

    QFont problemFont = ComicFont::font(Form1::ProblemBox.pointSize);
    problemFont.setFamily(family);
    problemFont.setStretch(problemStretch);
    QFont answerFont = ComicFont::font(Form1::AnswerBox.pointSize);
    answerFont.setFamily(family);
    answerFont.setStretch(answerStretch);
    const bool fits = TextFit::everyTextFits(problemFont, answerFont);
    QVERIFY2(fits == expected, qPrintable(QStringLiteral("%1 in %2 at stretches %3 and %4: ")
                                              .arg(firstMisfit(problemFont, answerFont), family)
                                              .arg(problemStretch)
                                              .arg(answerStretch) +
                                          boxesAgainstTheDesign()));
}

void tst_TextFit::takesSystemFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("expected");

    QTest::newRow("a face that fits") << Embedded << true;
    QTest::newRow("a face too wide") << Wide << false;
    // Drawn in the embedded face, which fits, yet not installed itself.
    QTest::newRow("a face only substituted") << QStringLiteral("Cifrelia Stand-in") << false;
}

void tst_TextFit::takesSystemFace()
{
    QFETCH(QString, family);
    QFETCH(bool, expected);
    if (family == Wide && !QFontDatabase::families().contains(family))
        QSKIP(qPrintable(family + QStringLiteral(" is not installed")));

    QFont::insertSubstitution(QStringLiteral("Cifrelia Stand-in"), Embedded);
    const bool taken = ComicFont::takesSystemFace(family);
    QFont::removeSubstitutions(QStringLiteral("Cifrelia Stand-in"));
    const QString misfit = firstMisfit(inFamily(Form1::ProblemBox.pointSize, family),
                                       inFamily(Form1::AnswerBox.pointSize, family));
    QVERIFY2(taken == expected,
             qPrintable(family +
                        (taken ? QStringLiteral(" is taken") : QStringLiteral(" is not taken")) +
                        QStringLiteral(" (%1): ").arg(misfit) + boxesAgainstTheDesign()));
}

QTEST_MAIN(tst_TextFit)
#include "tst_textfit.moc"
