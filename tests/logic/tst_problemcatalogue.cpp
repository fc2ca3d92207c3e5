// SPDX-License-Identifier: GPL-3.0-or-later
#include "problemcatalogue.h"

#include <QTest>

// Holds the problem catalogue to its contract: counters are looked up as exact text, keys run from
// "1" without a gap, and texts come back character for character. The same data is reached two
// ways, through ProblemText() and AnswerText() and through the raw UTF-16 rows, and keysRunInOrder
// ties the two together. A last check compares the catalogue's size with the number the build put
// into the prose. Nothing is modified, so the tests may run in any order.
class tst_ProblemCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void lookUp_data();
    void lookUp();
    void keysRunInOrder();
    void textsKeepEveryCharacter_data();
    void textsKeepEveryCharacter();
    void textsAreSingleComposedLines();
    void proseCountsTheRows();
};

void tst_ProblemCatalogue::lookUp_data()
{
    QTest::addColumn<QString>("counter");
    QTest::addColumn<bool>("found");
    // Only the beginning of the problem is given here, while the answer is given whole; lookUp()
    // compares them accordingly.
    QTest::addColumn<QString>("problemStart");
    QTest::addColumn<QString>("answer");

    QTest::newRow("first") << QStringLiteral("1") << true
                           << QStringLiteral("Queremos comprar 1 Kg de fresas.")
                           << QStringLiteral("Nos sobrarán 2 Euros");
    // Guards against matching by prefix: "10" begins with "1" but must find its own row.
    QTest::newRow("ten is not one")
        << QStringLiteral("10") << true << QStringLiteral("Ana tiene más de 3 caramelos")
        << QStringLiteral("Entre todos tienen 34 caramelos");
    // The catalogue's own last row: a new problem at the end fails here until
    // this row names it.
    QTest::newRow("last") << QString::number(ProblemCatalogue::PROBLEM_COUNT) << true
                          << QStringLiteral("Si un metro son 100 centímetros")
                          << QStringLiteral("10 metros");
    // The end counter is one past the last key, so the lookup must come back without a value
    // there.
    QTest::newRow("no row for the end")
        << ProblemCatalogue::endCounter() << false << QString() << QString();
    // Several of these would read as the number 1 if parsed or trimmed, such as "01", " 1" and
    // "+1". The key is the exact text, so none may find a row; the last is a digit one from
    // another script.
    for (const char *text : {"", "0", "01", " 1", "1 ", "+1", "-1", "1.0", "١"})
        QTest::newRow(qPrintable(QStringLiteral("no row for '%1'").arg(QString::fromUtf8(text))))
            << QString::fromUtf8(text) << false << QString() << QString();
    QTest::newRow("null text") << QString() << false << QString() << QString();
}

void tst_ProblemCatalogue::lookUp()
{
    QFETCH(QString, counter);
    QFETCH(bool, found);
    QFETCH(QString, problemStart);
    QFETCH(QString, answer);

    // Problem and answer are looked up separately, and both must agree on whether the counter
    // exists.
    const auto problem = ProblemCatalogue::ProblemText(counter);
    const auto answerText = ProblemCatalogue::AnswerText(counter);
    QCOMPARE(problem.has_value(), found);
    QCOMPARE(answerText.has_value(), found);
    // Dereferencing is sound here because the checks above have left the function unless both hold
    // a value.
    if (found) {
        QVERIFY2(problem->startsWith(problemStart), qPrintable(*problem));
        QCOMPARE(*answerText, answer);
    }
}

void tst_ProblemCatalogue::keysRunInOrder()
{
    // "1" up, one after another, with no gap and no other key: the counter
    // counts through them to the end.
    const auto rows = ProblemCatalogue::rows();
    // Comes first because the loop indexes rows up to PROBLEM_COUNT. The casts give both sides one
    // type, which QCOMPARE wants.
    QCOMPARE(qsizetype(rows.size()), qsizetype(ProblemCatalogue::PROBLEM_COUNT));
    QCOMPARE(ProblemCatalogue::endCounter(), QString::number(ProblemCatalogue::PROBLEM_COUNT + 1));
    for (int i = 0; i < ProblemCatalogue::PROBLEM_COUNT; ++i) {
        // Index and key differ by one: rows[0] has the key "1".
        QCOMPARE(QString::fromUtf16(rows[i].key), QString::number(i + 1));
        // Going through the lookup shows that each key leads to its own row's problem, not a
        // neighbour's.
        QCOMPARE(ProblemCatalogue::ProblemText(QString::number(i + 1)),
                 QString::fromUtf16(rows[i].problem));
    }
}

// Texts whose accents, inverted question marks and numbers must come back as
// written; the UTF-8 here is decoded independently of the catalogue's source.
void tst_ProblemCatalogue::textsKeepEveryCharacter_data()
{
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("answer");

    // The literal is broken after \xBF because a hex escape takes in every hex digit that follows,
    // and the C of "Cuánto" is one. The sum holds as well: 1 Kg is four times 250 gramos, 4 x 1,75
    // = 7, and 9 - 7 leaves 2 Euros.
    QTest::newRow("decimal comma, inverted question mark")
        << QStringLiteral("1")
        << QString::fromUtf8(
               "Queremos comprar 1 Kg de fresas. Tenemos 9 Euros y 250 gramos de fresas "
               "cuestan 1,75 Euros. \xC2\xBF"
               "Cu\xC3\xA1nto dinero nos sobrar\xC3\xA1?.")
        << QString::fromUtf8("Nos sobrar\xC3\xA1n 2 Euros");
    // The period groups thousands here: 3.500 / 500 = 7. Read as a decimal point it would make
    // nonsense of the answer.
    QTest::newRow("thousands period, capital after the question mark")
        << QStringLiteral("2")
        << QString::fromUtf8(
               "Han asfaltado una carretera. Cada Km asfaltado ha costado 500 Euros. Si "
               "han invertido 3.500 Euros, \xC2\xBF"
               "Cu\xC3\xA1ntos Km han asfaltado?")
        << QStringLiteral("Han asfaltado 7 Km.");
    // Decimal commas in both texts: 2,5 x 4,2 / 2 = 5,25.
    QTest::newRow("decimal answer")
        << QStringLiteral("6")
        << QString::fromUtf8(
               "Calcula el area de un tri\xC3\xA1ngulo que tiene 2,5 m de base y 4,2 m de altura.")
        << QString::fromUtf8("El area del tri\xC3\xA1ngulo es 5,25 m2.");
    // The break after \xB1 is needed since e, c and a are all hex digits; \xBF before "qu" needs
    // none. Only the moto and the muñeca pass 500 as a pair: 218 + 354 = 572.
    QTest::newRow("n with tilde")
        << QStringLiteral("22")
        << QString::fromUtf8(
               "A Carlos le han tocado dos juguetes que valen m\xC3\xA1s de 500 puntos. Si "
               "una moto vale 218 puntos, una mu\xC3\xB1"
               "eca vale 354 puntos y un patinete "
               "vale 136 puntos, \xC2\xBFqu\xC3\xA9 juguetes le han tocado?.")
        << QString::fromUtf8("A Carlos le han tocado una mu\xC3\xB1"
                             "eca y una moto");
    QTest::newRow("thousands period, centimetres")
        << QStringLiteral("25")
        << QString::fromUtf8("Si un metro son 100 cent\xC3\xADmetros, \xC2\xBF"
                             "Cu\xC3\xA1ntos metros son 1.000 cm?.")
        << QStringLiteral("10 metros");
}

void tst_ProblemCatalogue::textsKeepEveryCharacter()
{
    QFETCH(QString, counter);
    QFETCH(QString, problem);
    QFETCH(QString, answer);
    // The whole text is compared, unlike in lookUp(), so a change in the middle or at the end of a
    // problem shows too.
    QCOMPARE(ProblemCatalogue::ProblemText(counter), problem);
    QCOMPARE(ProblemCatalogue::AnswerText(counter), answer);
}

void tst_ProblemCatalogue::textsAreSingleComposedLines()
{
    // Covers every row, where the tests above take samples, so a newly added problem is checked
    // without a new test row.
    for (const auto &row : ProblemCatalogue::rows()) {
        for (const QString &text :
             {QString::fromUtf16(row.problem), QString::fromUtf16(row.answer)}) {
            QVERIFY2(!text.isEmpty(), "empty text");
            QVERIFY2(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')),
                     qPrintable(text));
            // No white space at either end; spaces inside the text are left alone.
            QVERIFY2(text == text.trimmed(), qPrintable(text));
            // Composed accents: one character each, as the labels count them.
            QCOMPARE(text.normalized(QString::NormalizationForm_C), text);
        }
    }
}

// The manual pages, the metainfo and the package description say how many
// problems there are, as the build counted them in the catalogue's source.
void tst_ProblemCatalogue::proseCountsTheRows()
{
    // The two counts are made separately, one by the build's script and one by the compiled
    // catalogue, so a change in how the keys are written can part them. The failure message gives
    // both.
    QVERIFY2(CIFRELIA_PROBLEM_COUNT_IN_TEXTS == ProblemCatalogue::PROBLEM_COUNT,
             qPrintable(QStringLiteral("the texts say %1 problems, the catalogue holds %2: "
                                       "cmake/problemcount.cmake no longer reads its keys")
                            .arg(CIFRELIA_PROBLEM_COUNT_IN_TEXTS)
                            .arg(ProblemCatalogue::PROBLEM_COUNT)));
}

// Looking up and comparing strings needs no event loop, so no application object is created.
QTEST_APPLESS_MAIN(tst_ProblemCatalogue)
#include "tst_problemcatalogue.moc"
