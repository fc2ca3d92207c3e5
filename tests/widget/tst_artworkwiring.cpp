// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window uses its pictures, pointers and icon: the board behind
// everything, the strip and the pad picture in their boxes, the hand over
// the hotspots, the chalk over the pad, the arrow elsewhere.
#include "artwork.h"
#include "formdriver.h"

#include <QPainter>
#include <QTest>

namespace {

constexpr QRgb BoardColour = qRgb(49, 99, 99);

QImage plain(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class tst_ArtworkWiring : public QObject
{
    Q_OBJECT

private slots:
    void pointers_data();
    void pointers();
    void windowIcon();
    void boardBehindEverything();
    void boxPicturesAtTheScreensResolution();
    void quizScreenPictures();
};

void tst_ArtworkWiring::pointers_data()
{
    QTest::addColumn<QString>("control");
    // The pointer's drawing as the program carries it; none for the arrow.
    QTest::addColumn<QImage>("pointer");
    const QImage hand = plain(Artwork::handImage());
    const QImage chalk = plain(Artwork::chalkImage());
    for (const char *hotspot : {"Label2", "Label4", "Label5", "Label7", "Label10", "Label11"})
        QTest::newRow(hotspot) << QString::fromLatin1(hotspot) << hand;
    QTest::newRow("Picture1") << QStringLiteral("Picture1") << chalk;
    QTest::newRow("Label9 in the pad") << QStringLiteral("Label9") << chalk;
    QTest::newRow("Label12 in the pad") << QStringLiteral("Label12") << chalk;
    for (const char *other : {"Form1", "Label1", "Label3", "Label6", "Picture2"})
        QTest::newRow(other) << QString::fromLatin1(other) << QImage();
}

void tst_ArtworkWiring::pointers()
{
    QFETCH(QString, control);
    QFETCH(QImage, pointer);
    FormDriver driver;
    QWidget *widget = control == QLatin1String("Form1") ? &driver.form
                                                        : driver.form.findChild<QWidget *>(control);
    QVERIFY(widget);
    // The pointers are set once the first frame has gone out: wait for
    // the hand over the play label, then every control has its own.
    QTRY_COMPARE(driver.control("Label4")->cursor().shape(), Qt::BitmapCursor);
    const QCursor cursor = widget->cursor();
    if (pointer.isNull()) {
        QCOMPARE(cursor.shape(), Qt::ArrowCursor);
        return;
    }
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(16, 16));
    QCOMPARE(cursor.pixmap().devicePixelRatio(), 1.0);
    QCOMPARE(plain(cursor.pixmap().toImage()), pointer);
}

void tst_ArtworkWiring::windowIcon()
{
    FormDriver driver;
    const QIcon icon = driver.form.windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
    QCOMPARE(plain(icon.pixmap(QSize(32, 32)).toImage()), plain(Artwork::iconImage()));
}

void tst_ArtworkWiring::boardBehindEverything()
{
    // At the top-left corner, at the screen's own resolution; inside the
    // outline exactly what the board's picture drawn through the outline
    // over black leaves, so where it is see-through the window is black.
    FormDriver driver;
    for (const char *name : {"Label1", "Label3", "Label4", "Label5"})
        driver.control(name)->hide();
    const qreal ratio = driver.form.devicePixelRatioF();
    const QImage shown = plain(driver.form.grab().toImage());
    QCOMPARE(shown.size(), driver.form.size() * ratio);
    const QRegion outline =
        driver.form.mask().isEmpty() ? QRegion(driver.form.rect()) : driver.form.mask();

    QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(0);
    expected.setDevicePixelRatio(ratio);
    {
        QPainter painter(&expected);
        painter.setClipRegion(outline);
        painter.fillRect(driver.form.rect(), Qt::black);
        painter.drawImage(0, 0, Artwork::pictureImage(Artwork::Picture::Board, 15.0, 15.0, ratio));
    }
    expected = plain(expected);
    int inside = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            if (qAlpha(expected.pixel(x, y)) == 0)
                continue;
            ++inside;
            if (shown.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
        }
    QVERIFY(inside > shown.width() * shown.height() / 2);
}

void tst_ArtworkWiring::boxPicturesAtTheScreensResolution()
{
    // Made for the screen's density, so that painting them scales nothing.
    FormDriver driver;
    driver.play();
    const qreal ratio = driver.form.devicePixelRatioF();
    auto *toolbar = driver.control<PictureBox>("Picture2");
    const QImage strip = plain(Artwork::pictureImage(Artwork::Picture::Toolbar, 15.0, 15.0, ratio))
                             .copy(QRect(QPoint(0, 0), toolbar->size() * ratio));
    QCOMPARE(plain(toolbar->image()), strip);
    const QImage pad = plain(driver.control<PictureBox>("Picture1")->image());
    QCOMPARE(pad.size(), driver.control<PictureBox>("Picture1")->size() * ratio);
    for (int y = 0; y < pad.height(); y += 7)
        for (int x = 0; x < pad.width(); x += 7)
            QCOMPARE(pad.pixel(x, y), BoardColour);
}

void tst_ArtworkWiring::quizScreenPictures()
{
    FormDriver driver;
    driver.play();
    auto *toolbar = driver.control<PictureBox>("Picture2");
    auto *pad = driver.control<PictureBox>("Picture1");
    QVERIFY(toolbar->isVisible() && pad->isVisible());

    // The strip fills the toolbar exactly; the pad shows the board colour.
    QCOMPARE(plain(toolbar->image()), plain(Artwork::image(Artwork::Picture::Toolbar)));
    const QImage padShown = plain(pad->image());
    for (int y = 0; y < padShown.height(); ++y)
        for (int x = 0; x < padShown.width(); ++x)
            QCOMPARE(padShown.pixel(x, y), BoardColour);

    // Round the pad's left, right and bottom edges the window shows the
    // board colour on both sides: no edge to be seen.
    const QImage shown = plain(driver.form.grab().toImage());
    const QRect area = pad->geometry();
    for (int y = area.top(); y <= area.bottom() + 2; ++y)
        for (int x : {area.left() - 2, area.left() - 1, area.left(), area.left() + 1})
            QCOMPARE(shown.pixel(x, y), BoardColour);
    for (int x = area.left(); x < toolbar->geometry().left(); ++x)
        for (int y : {area.bottom() - 1, area.bottom(), area.bottom() + 1, area.bottom() + 2})
            QCOMPARE(shown.pixel(x, y), BoardColour);
    for (int y = area.top(); y < toolbar->geometry().top(); ++y)
        for (int x : {area.right() - 1, area.right(), area.right() + 1, area.right() + 2})
            QCOMPARE(shown.pixel(x, y), BoardColour);
}

QTEST_MAIN(tst_ArtworkWiring)
#include "tst_artworkwiring.moc"
