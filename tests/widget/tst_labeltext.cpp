// SPDX-License-Identifier: GPL-3.0-or-later
// The window's captions, drawn by the label itself from one font engine per
// face: pixel for pixel what Qt's own QLabel draws in the same place, at the
// screen's density (QT_SCALE_FACTOR, set by ctest). Where the toolkit would
// draw their glyphs as outlines they come from an image of their text,
// drawn again when what it shows changes; FreeType fills the glyphs of that
// image where the program carries the face's file, within a few levels of
// the toolkit's own fill.
#include "formdriver.h"

#include <QLabel>
#include <QTest>

namespace {

QImage shownBy(QWidget &window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// How far apart two pictures of the window are: how many pixels differ,
// the most any channel of a pixel differs by, and how many pixels differ by
// more than a sixteenth of the range in some channel.
struct Apart
{
    int differing = 0;
    int most = 0;
    int overSixteenth = 0;
};

Apart apart(const QImage &a, const QImage &b)
{
    Apart result;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int most =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            result.differing += most > 0;
            result.most = std::max(result.most, most);
            result.overSixteenth += most > 16;
        }
    return result;
}

int differingPixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size() ? apart(a, b).differing : -1;
}

// The window with Qt's own label in the caption's place, in its place among
// its siblings, instead of the caption.
QImage shownByQtsLabel(QWidget &window, Label *caption)
{
    QLabel twin(caption->parentWidget());
    twin.setTextFormat(Qt::PlainText);
    twin.setWordWrap(caption->wordWrap());
    twin.setAlignment(caption->alignment());
    twin.setMargin(caption->margin());
    twin.setIndent(caption->indent());
    twin.setFont(caption->font());
    twin.setPalette(caption->palette());
    twin.setText(caption->text());
    twin.setGeometry(caption->geometry());
    twin.stackUnder(caption);
    caption->hide();
    twin.show();
    const QImage shown = shownBy(window);
    twin.hide();
    caption->show();
    return shown;
}

// Whether the raster engine draws a font's glyphs as outlines: more than 64
// pixels high at the screen's density (the title, 35 pixels at 26.25
// points, from a density of 2 up).
bool drawnAsOutlines(const QWidget *caption)
{
    return QFontInfo(caption->font()).pixelSize() * caption->devicePixelRatioF() > 64;
}

} // namespace

class tst_LabelText : public QObject
{
    Q_OBJECT

private slots:
    void sameAsQtsLabel_data();
    void sameAsQtsLabel();
    void drawnAgainWhenItChanges_data();
    void drawnAgainWhenItChanges();
};

void tst_LabelText::sameAsQtsLabel_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qreal>("pointSize"); // 0: the window's own
    QTest::addColumn<QString>("text");    // empty: the window's own
    QTest::addColumn<QPoint>("moveBy");   // (0, 0) .. (1, 1); (2, 2): to even pixels
    QTest::addColumn<bool>("cutOff");     // the text taller than its label

    const QString lines = QStringLiteral("Piensa y calcula");
    for (const char *caption : {"Label1", "Label3", "Label4", "Label5"})
        QTest::newRow(caption) << QString::fromLatin1(caption) << 0.0 << QString() << QPoint()
                               << false;
    // Past the cache at every density; at 1.5 a label one pixel across
    // starts between two of the screen's pixels, and one on even pixels on
    // whole ones of the screen.
    QTest::newRow("title at 50 points")
        << QStringLiteral("Label1") << 50.0 << QString() << QPoint() << true;
    QTest::newRow("title at 50 points, one pixel across")
        << QStringLiteral("Label1") << 50.0 << QString() << QPoint(1, 1) << true;
    QTest::newRow("two centred lines at 50 points")
        << QStringLiteral("Label1") << 50.0 << lines << QPoint(2, 2) << false;
    QTest::newRow("two centred lines at 40 points")
        << QStringLiteral("Label1") << 40.0 << lines << QPoint(2, 2) << false;
    QTest::newRow("play at 30 points, underlined")
        << QStringLiteral("Label3") << 30.0 << QStringLiteral("¡Jugar!") << QPoint() << false;
}

void tst_LabelText::sameAsQtsLabel()
{
    QFETCH(QString, caption);
    QFETCH(qreal, pointSize);
    QFETCH(QString, text);
    QFETCH(QPoint, moveBy);
    QFETCH(bool, cutOff);
    FormDriver driver;
    auto *label = driver.control(caption.toLatin1().constData());
    if (pointSize > 0) {
        QFont font = label->font();
        font.setPointSizeF(pointSize);
        label->setFont(font);
    }
    if (!text.isEmpty()) {
        label->setText(text);
        label->resize(label->width(), label->heightForWidth(label->width()));
    }
    if (moveBy == QPoint(2, 2))
        label->move(label->x() & ~1, label->y() & ~1);
    else
        label->move(label->pos() + moveBy);

    const QImage shown = shownBy(driver.form);
    const qreal ratio = driver.form.devicePixelRatioF();
    const QPointF origin = QPointF(label->mapTo(&driver.form, QPoint())) * ratio;
    const bool onWholePixels = origin == QPointF(origin.toPoint());
    QCOMPARE(!label->textImage().isNull(), drawnAsOutlines(label) && onWholePixels);
    if (!label->textImage().isNull())
        QCOMPARE(label->textImage().size(), label->size() * ratio);
    // FreeType fills the text image's glyphs unless the label cuts its text
    // off, which the toolkit's fill clips as QLabel's would be.
    QCOMPARE(label->textFilledByFreeType(), !label->textImage().isNull() && !cutOff);
    const QImage qts = shownByQtsLabel(driver.form, label);
    if (!label->textFilledByFreeType()) {
        QCOMPARE(differingPixels(shown, qts), 0);
        return;
    }
    // The same outlines filled by another rasteriser, which follows their
    // curves where the toolkit's follows straight lines between points on
    // them: a few levels apart along curved edges, nowhere more than a
    // fifth of the range, and more than a sixteenth on fewer than one in a
    // hundred of the label's pixels.
    QCOMPARE(shown.size(), qts.size());
    const Apart difference = apart(shown, qts);
    const QSize area = label->size() * ratio;
    QVERIFY2(difference.most <= 51, QByteArray::number(difference.most));
    QVERIFY2(difference.overSixteenth * 100 < area.width() * area.height(),
             QByteArray::number(difference.overSixteenth));
}

void tst_LabelText::drawnAgainWhenItChanges_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"text", "font", "size", "colour", "nothing"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void tst_LabelText::drawnAgainWhenItChanges()
{
    QFETCH(QString, change);
    FormDriver driver;
    auto *label = driver.control("Label1");
    // On whole pixels of the screen at 1.5 too, past the glyph cache at
    // every density.
    label->move(label->x() & ~1, label->y() & ~1);
    QFont font = label->font();
    font.setPointSize(50);
    label->setFont(font);
    shownBy(driver.form);
    const qint64 before = label->textImage().cacheKey();
    QVERIFY(!label->textImage().isNull());

    if (change == QLatin1String("text")) {
        label->setText(QStringLiteral(" Fin "));
    } else if (change == QLatin1String("font")) {
        font.setPointSize(60);
        label->setFont(font);
    } else if (change == QLatin1String("size")) {
        label->resize(label->width() / 2, label->height());
    } else if (change == QLatin1String("colour")) {
        label->setForeColor(Qt::yellow);
    }
    const QImage shown = shownBy(driver.form);
    QCOMPARE(label->textImage().cacheKey() != before, change != QLatin1String("nothing"));
    QCOMPARE(differingPixels(shown, shownByQtsLabel(driver.form, label)), 0);
}

QTEST_MAIN(tst_LabelText)
#include "tst_labeltext.moc"
