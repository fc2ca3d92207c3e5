// SPDX-License-Identifier: GPL-3.0-or-later
// The rule that takes a system face only where every problem and answer
// fits its label in it: wider faces stand in for Comic Sans MS, which no
// test machine here has.
#include "comicfont.h"
#include "formdriver.h"
#include "textfit.h"

#include <QFontDatabase>

namespace {

const QString Embedded = QStringLiteral("Comic Neue");
// Installed with fontconfig on Debian, and too wide for the problems.
const QString Wide = QStringLiteral("DejaVu Sans");

const Form1::TextBox &boxOf(const QString &name)
{
    return name == QLatin1String("problem") ? Form1::ProblemBox : Form1::AnswerBox;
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
    QTest::addColumn<QString>("box");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    const qreal problem = Form1::ProblemBox.pointSize;
    const qreal answer = Form1::AnswerBox.pointSize;
    const QString three = QStringLiteral("uno\ndos\ntres");
    QTest::newRow("three lines of a problem")
        << QStringLiteral("problem") << problem << three << true;
    QTest::newRow("a fourth line of a problem")
        << QStringLiteral("problem") << problem << three + QStringLiteral("\ncuatro") << false;
    // Small enough for four lines within the height: the lines still count.
    QTest::newRow("a fourth line in small print")
        << QStringLiteral("problem") << 10.0 << three + QStringLiteral("\ncuatro") << false;
    QTest::newRow("two lines of an answer")
        << QStringLiteral("answer") << answer << QStringLiteral("uno\ndos") << true;
    QTest::newRow("a third line of an answer")
        << QStringLiteral("answer") << answer << QStringLiteral("uno\ndos\ntres") << false;
    // Two lines, yet taller than the label.
    QTest::newRow("two lines in large print")
        << QStringLiteral("answer") << 32.0 << QStringLiteral("uno\ndos") << false;
    // A word is never broken: it runs past the label's sides.
    QTest::newRow("a word wider than the label")
        << QStringLiteral("answer") << answer << QStringLiteral("cuatrocientos").repeated(6)
        << false;
}

void tst_TextFit::fits()
{
    QFETCH(QString, box);
    QFETCH(qreal, pointSize);
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(TextFit::fits(text, ComicFont::font(pointSize), boxOf(box)), expected);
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
    QCOMPARE(TextFit::everyTextFits(problemFont, answerFont), expected);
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
    QCOMPARE(taken, expected);
}

QTEST_MAIN(tst_TextFit)
#include "tst_textfit.moc"
