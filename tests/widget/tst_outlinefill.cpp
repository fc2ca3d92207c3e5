// SPDX-License-Identifier: GPL-3.0-or-later
// FreeType's fill of the large glyphs takes only the face whose file it
// holds: a face the toolkit would draw bolder or slanted than the file, or
// another family, stays the toolkit's to fill; and a glyph the face cannot
// load leaves the image as it was.
#include "outlinefill.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QRawFont>
#include <QTest>

#include <memory>

namespace {

// The font file with another modification date in its header table, as a
// later release of it would have (FreeType reads it all the same).
QByteArray anotherRelease(QByteArray file)
{
    const auto word = [&file](qsizetype at) {
        return qsizetype(quint8(file[at])) << 8 | quint8(file[at + 1]);
    };
    const auto longWord = [&](qsizetype at) { return word(at) << 16 | word(at + 2); };
    for (qsizetype table = 0; table < word(4); ++table) {
        const qsizetype record = 12 + 16 * table;
        if (file.mid(record, 4) == "head") {
            // The low byte of the modification date.
            const qsizetype modified = longWord(record + 8) + 35;
            file[modified] = char(file[modified] ^ 1);
            return file;
        }
    }
    return {};
}

} // namespace

class tst_OutlineFill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsItsOwnFaceOnly_data();
    void drawsItsOwnFaceOnly();
    void unloadableGlyphDrawsNothing();

private:
    QByteArray m_regular;
    QByteArray m_bold;
    QString m_family;
};

void tst_OutlineFill::initTestCase()
{
    QFile regular(QStringLiteral(":/fonts/ComicNeue-Regular.otf"));
    QFile bold(QStringLiteral(":/fonts/ComicNeue-Bold.otf"));
    QVERIFY(regular.open(QIODevice::ReadOnly) && bold.open(QIODevice::ReadOnly));
    m_regular = regular.readAll();
    m_bold = bold.readAll();
    const int id = QFontDatabase::addApplicationFontFromData(m_regular);
    QVERIFY(QFontDatabase::addApplicationFontFromData(m_bold) >= 0);
    QVERIFY(id >= 0);
    m_family = QFontDatabase::applicationFontFamilies(id).value(0);
    QVERIFY(!m_family.isEmpty());
}

void tst_OutlineFill::drawsItsOwnFaceOnly_data()
{
    QTest::addColumn<bool>("boldFile");
    QTest::addColumn<bool>("otherRelease");
    QTest::addColumn<bool>("ownFamily");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("draws");

    QTest::newRow("regular file, regular font") << false << false << true << false << false << true;
    QTest::newRow("bold file, bold font") << true << false << true << true << false << true;
    QTest::newRow("regular file, bold font") << false << false << true << true << false << false;
    QTest::newRow("bold file, regular font") << true << false << true << false << false << false;
    QTest::newRow("regular file, slanted") << false << false << true << false << true << false;
    QTest::newRow("regular file, another family")
        << false << false << false << false << false << false;
    // The same family and style, as another release of the file would be.
    QTest::newRow("another release of the regular file, regular font")
        << false << true << true << false << false << false;
}

void tst_OutlineFill::drawsItsOwnFaceOnly()
{
    QFETCH(bool, boldFile);
    QFETCH(bool, otherRelease);
    QFETCH(bool, ownFamily);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, draws);
    const QByteArray file = otherRelease ? anotherRelease(m_regular)
                            : boldFile   ? m_bold
                                         : m_regular;
    QVERIFY(!file.isEmpty());
    const OutlineFill fill(file);
    QFont font = ownFamily ? QFont(m_family) : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(80);
    font.setBold(bold);
    font.setItalic(italic);
    const QRawFont face = QRawFont::fromFont(font);
    QVERIFY(face.isValid());
    // Qt for Windows on its offscreen platform knows no installed font.
    if (!ownFamily && face.familyName() == m_family)
        QSKIP("no family installed besides the program's own");
    QCOMPARE(fill.draws(face), draws);
}

void tst_OutlineFill::unloadableGlyphDrawsNothing()
{
    const OutlineFill fill(m_regular);
    QFont font(m_family);
    font.setPixelSize(80);
    const QRawFont face = QRawFont::fromFont(font);
    const QList<quint32> glyphs = face.glyphIndexesForString(QStringLiteral("Cifrelia"));
    QImage image(400, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QList<QPointF> positions;
    for (qsizetype g = 0; g < glyphs.size(); ++g)
        positions.append(QPointF(10 + 40 * g, 90));

    // The whole word fills; with one glyph past the face's last, nothing.
    QImage whole = image;
    QVERIFY(fill.fill(&whole, 80, glyphs, positions, qRgba(255, 255, 255, 255)));
    QVERIFY(whole != image);
    QList<quint32> broken = glyphs;
    broken[3] = 0xfffff;
    QImage untouched = image;
    QVERIFY(!fill.fill(&untouched, 80, broken, positions, qRgba(255, 255, 255, 255)));
    QCOMPARE(untouched, image);
}

QTEST_MAIN(tst_OutlineFill)
#include "tst_outlinefill.moc"
