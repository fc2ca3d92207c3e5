// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build, run through Wine on an X server of its own, with openbox
// or with no window manager (CIFRELIA_WINDOW_MANAGER: openbox or none): its
// shape and where presses outside it go, where it first shows, a whole
// session, moving it with every button, its look at 144 dpi, and its texts
// beside the native build's. CIFRELIA_WINDOWS_PROGRAM is the folder the
// Windows program is installed in, CIFRELIA_WINE Wine's loader.
#include "designcolours.h"
#include "designgeometry.h"
#include "designlook.h"
#include "desktopfixture.h"
#include "outline.h"
#include "outlinecompare.h"
#include "pixelcolours.h"
#include "problemcatalogue.h"
#include "wineprefix.h"

#include <QDir>
#include <QFileInfo>
#include <QRegion>
#include <QTest>

#include <functional>
#include <memory>
#include <tuple>

namespace {

using DesignGeometry::centre;
using DesignGeometry::inWindow;

// Window pixels at 96 dpi.
const QRect Title = inWindow("Label1");
const QRect PlayLabel = inWindow("Label4");
const QRect ProblemBand = inWindow("Label6");
const QRect AnswerBand = inWindow("Label9");
const QRect Banner = inWindow("Label12");
const QPoint Play = centre("Label4");
const QPoint StartExit = centre("Label5");
const QPoint Next = centre("Label7");
const QPoint Answer = centre("Label10");
const QPoint ToolbarExit = centre("Label11");
const QPoint Eraser = centre("Label2");
// The board's bare frame above the problem text, on every screen of the quiz.
const QPoint Background(ProblemBand.center().x(), ProblemBand.top() / 2);
const DesignGeometry::Stroke Stroke = DesignGeometry::LowStroke;

constexpr std::uint32_t Magenta = 0xff00ff;
constexpr std::uint32_t Grey = 0x808080;

// The outline as the program cuts it at a resolution.
QRegion outlineAt(int dpi)
{
    const double twipsPerPixel = 1440.0 / dpi;
    return Outline::BuildOutlineRegion(1.0f, 1.0f, 0, 0, twipsPerPixel, twipsPerPixel);
}

// What a text looks like on the screen: how many of its pixels there are,
// and the rectangle they fill.
struct Ink
{
    int pixels = 0;
    QRect bounds;
};

Ink inkOf(const QImage &image, const QRect &area)
{
    Ink ink;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (PixelColours::near(image.pixel(x, y), DesignLook::TextColour)) {
                ++ink.pixels;
                ink.bounds |= QRect(x, y, 1, 1);
            }
    return ink;
}

QString describe(const Ink &ink)
{
    return QStringLiteral("%1 pixels of the text colour %2 in %3x%4+%5+%6")
        .arg(ink.pixels)
        .arg(PixelColours::name(DesignLook::TextColour))
        .arg(ink.bounds.width())
        .arg(ink.bounds.height())
        .arg(ink.bounds.x())
        .arg(ink.bounds.y());
}

} // namespace

class tst_Wine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void shapeIsTheOutline_data();
    void shapeIsTheOutline();
    void startsWhereDesigned_data();
    void startsWhereDesigned();
    void wholeSession();
    void dragMovesTheBoardAndItStays_data();
    void dragMovesTheBoardAndItStays();
    void textsAsTheNativeBuildDrawsThem_data();
    void textsAsTheNativeBuildDrawsThem();

private:
    // A desktop of its own, the prefix's server on it at Windows' resolution
    // dpi, and the Windows program shown there.
    bool startBoard(const QSize &screen, int dpi);
    QByteArray under(const QString &what) const
    {
        return (what + QStringLiteral(" (Wine, ") + DesktopFixture::name(m_windowManager) +
                QLatin1Char(')'))
            .toUtf8();
    }
    // A point of the window at 96 dpi, on the screen.
    QPoint onScreen(const QPoint &design) const
    {
        const QRect geometry = m_desktop->windowGeometry();
        const double scale = geometry.width() / double(DesignGeometry::window().width());
        return geometry.topLeft() + (QPointF(design) * scale).toPoint();
    }
    QRect scaled(const QRect &design) const
    {
        const double scale =
            m_desktop->windowGeometry().width() / double(DesignGeometry::window().width());
        return QRect((QPointF(design.topLeft()) * scale).toPoint(),
                     (QSizeF(design.size()) * scale).toSize());
    }
    int text(const QRect &design) const
    {
        return DesignColours::textPixels(m_desktop->captureWindow(), scaled(design));
    }
    int chalk(const QRect &design) const
    {
        return DesignColours::chalkPixels(m_desktop->captureWindow(), scaled(design));
    }
    QByteArray textFound(const QRect &design, const QString &name) const
    {
        return under(DesignColours::textFound(m_desktop->captureWindow(), scaled(design), name));
    }
    QByteArray chalkFound(const QRect &design, const QString &name) const
    {
        return under(DesignColours::chalkFound(m_desktop->captureWindow(), scaled(design), name));
    }
    // Waits, with a generous bound, for what the program shows to hold.
    bool shows(const std::function<bool()> &condition) const
    {
        return DesktopFixture::waitUntil(condition, 10000);
    }
    bool play();

    DesktopFixture::WindowManager m_windowManager = DesktopFixture::WindowManager::Openbox;
    QString m_program;
    std::unique_ptr<WinePrefix> m_prefix;
    std::unique_ptr<DesktopFixture> m_desktop;
};

void tst_Wine::initTestCase()
{
    const QString manager = qEnvironmentVariable("CIFRELIA_WINDOW_MANAGER");
    if (manager == QLatin1String("none"))
        m_windowManager = DesktopFixture::WindowManager::None;
    else
        QVERIFY2(DesktopFixture::windowManagerFromEnvironment(&m_windowManager),
                 "CIFRELIA_WINDOW_MANAGER names no window manager this test knows");
    m_program = QDir(qEnvironmentVariable("CIFRELIA_WINDOWS_PROGRAM"))
                    .absoluteFilePath(QStringLiteral("cifrelia.exe"));
    QVERIFY2(QFileInfo(m_program).isFile(),
             qPrintable(QStringLiteral("no Windows program at ") + m_program));
    const QString wine = qEnvironmentVariable("CIFRELIA_WINE");
    QVERIFY2(QFileInfo(wine).isExecutable(), "CIFRELIA_WINE names no Wine loader");
    m_prefix = std::make_unique<WinePrefix>(wine);
    QString error;
    QVERIFY2(m_prefix->create(&error), qPrintable(error));
    qInfo("window manager: %s; Wine prefix %s", qPrintable(DesktopFixture::name(m_windowManager)),
          qPrintable(m_prefix->path()));
}

void tst_Wine::cleanup()
{
    // The Windows processes first, while their X server is still there.
    if (QTest::currentTestFailed() && m_prefix)
        qWarning("Wine's output:\n%s", qPrintable(m_prefix->logTail()));
    if (m_prefix)
        m_prefix->stopServer();
    m_desktop.reset();
}

bool tst_Wine::startBoard(const QSize &screen, int dpi)
{
    m_desktop = std::make_unique<DesktopFixture>();
    DesktopFixture::Options options;
    options.screenSize = screen;
    options.windowManager = m_windowManager;
    QString error;
    if (!m_desktop->start(options)) {
        qWarning("%s", under(m_desktop->errorString()).constData());
        return false;
    }
    if (!m_prefix->startServer(m_desktop->environment(), dpi, &error)) {
        qWarning("%s", under(error).constData());
        return false;
    }
    if (!m_desktop->launch(m_prefix->environment(), m_prefix->wine(), {m_program},
                           m_prefix->logPath())) {
        qWarning("%s", under(m_desktop->errorString()).constData());
        return false;
    }
    return true;
}

bool tst_Wine::play()
{
    // The play label where the design has it: a label elsewhere leaves the
    // design's place bare, which would pass for a label gone after the click.
    if (text(PlayLabel) <= 30) {
        qWarning("%s", textFound(PlayLabel, QStringLiteral("the play label, ") +
                                                DesignGeometry::named("Label4"))
                           .constData());
        return false;
    }
    m_desktop->click(onScreen(Play));
    return shows([&] { return text(PlayLabel) == 0 && text(ProblemBand) > 200; });
}

void tst_Wine::shapeIsTheOutline_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("96 dpi") << 96;
    QTest::newRow("144 dpi") << 144;
}

void tst_Wine::shapeIsTheOutline()
{
    QFETCH(int, dpi);
    QVERIFY(startBoard(QSize(1280, 800), dpi));
    const QRect geometry = m_desktop->windowGeometry();
    QCOMPARE(geometry.size(), DesignGeometry::windowSize(dpi));

    // The region the program hands Windows is the X window's shape.
    const QRegion outline = outlineAt(dpi);
    const QRegion shape = regionOf(m_desktop->shapeRectangles());
    const QString difference = outlineDifference(shape, outline, false);
    QVERIFY2(difference.isEmpty(), under(difference).constData());

    // What lies behind shows outside it, and nowhere inside.
    m_desktop->createBackdrop(geometry, Magenta);
    int hidden = 0;
    int showing = 0;
    QVERIFY2(shows([&] {
                 const QImage window = m_desktop->captureWindow();
                 hidden = showing = 0;
                 for (int y = 0; y < window.height(); ++y)
                     for (int x = 0; x < window.width(); ++x) {
                         const bool backdrop = (window.pixel(x, y) & 0xffffff) == Magenta;
                         if (shape.contains(QPoint(x, y)))
                             hidden += backdrop;
                         else
                             showing += !backdrop;
                     }
                 return hidden == 0 && showing == 0;
             }),
             under(QStringLiteral("%1 pixels of the board show what is behind, %2 outside it "
                                  "do not")
                       .arg(hidden)
                       .arg(showing))
                 .constData());

    // Presses outside reach what is behind: a corner, beside the board,
    // between the legs; one on the board, between them, does not.
    const QSize size = geometry.size();
    const QPoint corner(0, 0);
    const QPoint beside(size.width() - 2, size.height() / 2);
    const QPoint betweenLegs(size.width() / 2, size.height() - 2);
    for (const QPoint &point : {corner, beside, betweenLegs})
        QVERIFY(!outline.contains(point));
    QVERIFY(outline.contains(scaled(QRect(Background, QSize(1, 1))).topLeft()));
    m_desktop->click(geometry.topLeft() + corner, 1);
    QVERIFY2(m_desktop->backdropPressesReach(1), under(QStringLiteral("a press on the corner "
                                                                      "did not go through"))
                                                     .constData());
    m_desktop->click(geometry.topLeft() + beside, 2);
    QVERIFY2(m_desktop->backdropPressesReach(2), under(QStringLiteral("a press beside the board "
                                                                      "did not go through"))
                                                     .constData());
    m_desktop->click(onScreen(Background), 3);
    m_desktop->click(geometry.topLeft() + betweenLegs, 3);
    QVERIFY2(m_desktop->backdropPressesReach(3),
             under(QStringLiteral("the board let a press through, or one between the legs "
                                  "did not go through"))
                 .constData());
    QCOMPARE(m_desktop->windowGeometry(), geometry);
}

void tst_Wine::startsWhereDesigned_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QRect>("expected");
    const QRect designed = DesignGeometry::window();
    QTest::newRow("1280x800, the designed place") << QSize(1280, 800) << 96 << designed;
    // Wider than the screen: its left edge on the screen's; as low as it
    // goes with its bottom on the screen.
    QTest::newRow("640x480, fitted")
        << QSize(640, 480) << 96 << QRect(QPoint(0, 480 - designed.height()), designed.size());
    QTest::newRow("1280x800, 144 dpi")
        << QSize(1280, 800) << 144
        << QRect((QPointF(designed.topLeft()) * 1.5).toPoint(), DesignGeometry::windowSize(144));
}

void tst_Wine::startsWhereDesigned()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QRect, expected);
    QVERIFY(startBoard(screen, dpi));
    QCOMPARE(m_desktop->windowGeometryOnceAt(expected), expected);
    // Within reach, and the start screen's exit ends it with status 0.
    QVERIFY2(DesktopFixture::waitUntil([&] { return text(PlayLabel) > 30; }, 5000),
             textFound(PlayLabel, QStringLiteral("play, ") + DesignGeometry::named("Label4")));
    m_desktop->click(onScreen(StartExit));
    int exitCode = -1;
    QVERIFY2(m_desktop->waitForEnd(&exitCode), under(QStringLiteral("Salir did not end the "
                                                                    "program"))
                                                   .constData());
    QCOMPARE(exitCode, 0);
}

void tst_Wine::wholeSession()
{
    QVERIFY(startBoard(QSize(1280, 800), 96));
    QVERIFY2(text(Title) > 50, textFound(Title, QStringLiteral("the title")));
    QVERIFY2(play(), textFound(ProblemBand, QStringLiteral("the first problem")));

    // Chalk under the pointer, and the eraser wipes it.
    QVERIFY2(chalk(Stroke.area) == 0,
             chalkFound(Stroke.area, QStringLiteral("the stroke area before the stroke")));
    m_desktop->drag(onScreen(Stroke.from), onScreen(Stroke.to));
    QVERIFY2(shows([&] { return chalk(Stroke.area) > 100; }),
             chalkFound(Stroke.area, QStringLiteral("the stroke area")));
    m_desktop->click(onScreen(Eraser));
    QVERIFY2(shows([&] { return chalk(Stroke.area) == 0; }),
             chalkFound(Stroke.area, QStringLiteral("the stroke area after Borrador")));

    QImage lastProblem = m_desktop->captureWindow().copy(scaled(ProblemBand));
    const int last = ProblemCatalogue::PROBLEM_COUNT;
    for (int n = 1; n <= last; ++n) {
        if (n % 8 == 1) {
            m_desktop->drag(onScreen(Stroke.from), onScreen(Stroke.to));
            QVERIFY2(shows([&] { return chalk(Stroke.area) > 100; }),
                     chalkFound(Stroke.area, QStringLiteral("the stroke area")));
        }
        m_desktop->click(onScreen(Answer));
        // The answer shows, and wipes the pad.
        QVERIFY2(shows([&] { return text(AnswerBand) > 50 && chalk(Stroke.area) == 0; }),
                 textFound(AnswerBand, QStringLiteral("answer %1").arg(n)) + " / " +
                     chalkFound(Stroke.area, QStringLiteral("the pad after answer %1").arg(n)));
        m_desktop->click(onScreen(Next));
        if (n < last) {
            QImage problem;
            QVERIFY2(shows([&] {
                         problem = m_desktop->captureWindow().copy(scaled(ProblemBand));
                         return text(AnswerBand) == 0 && problem != lastProblem &&
                                text(ProblemBand) > 100;
                     }),
                     textFound(ProblemBand, QStringLiteral("problem %1").arg(n + 1)));
            lastProblem = problem;
        }
    }
    QVERIFY2(shows([&] { return text(Banner) > 100 && text(ProblemBand) == 0; }),
             textFound(Banner, QStringLiteral("the end banner")));

    m_desktop->click(onScreen(ToolbarExit));
    int exitCode = -1;
    QVERIFY2(m_desktop->waitForEnd(&exitCode),
             under(QStringLiteral("the toolbar's exit did not end the program")).constData());
    QCOMPARE(exitCode, 0);
}

void tst_Wine::dragMovesTheBoardAndItStays_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left") << 1;
    QTest::newRow("middle") << 2;
    QTest::newRow("right") << 3;
}

void tst_Wine::dragMovesTheBoardAndItStays()
{
    QFETCH(int, button);
    QVERIFY(startBoard(QSize(1280, 800), 96));
    m_desktop->createBackdrop(QRect(0, 0, 1280, 800), Grey);
    const QRect before = m_desktop->windowGeometry();
    const QPoint delta(120, 70);
    const QRect moved = before.translated(delta);
    const QPoint from = onScreen(Background);
    // A corner of the desktop the board never covers.
    const QPoint desktopCorner(5, 5);

    m_desktop->drag(from, from + delta, button);
    const QRect after = m_desktop->windowGeometryOnceAt(moved, 10000);
    QVERIFY2(after == moved, under(QStringLiteral("moved by (%1, %2), not by the drag's (%3, %4)")
                                       .arg(after.x() - before.x())
                                       .arg(after.y() - before.y())
                                       .arg(delta.x())
                                       .arg(delta.y()))
                                 .constData());
    // The pointer wanders off with no button held, then clicks the desktop
    // and plays: the board has taken every move before the click, and
    // nothing holds the pointer.
    m_desktop->moveTo(from + delta + QPoint(-200, 150));
    m_desktop->moveTo(desktopCorner);
    m_desktop->click(desktopCorner);
    QVERIFY2(m_desktop->backdropPressesReach(1),
             under(QStringLiteral("a click on the desktop after the drag did not reach it"))
                 .constData());
    QVERIFY2(play(), under(QStringLiteral("the board took no click after the drag")).constData());
    QVERIFY2(
        m_desktop->windowGeometry() == moved,
        under(QStringLiteral("the board followed the free pointer after the drag")).constData());

    // Quick clicks on the background, each a press and its release together.
    const QPoint background = onScreen(Background);
    for (int i = 0; i < 40; ++i)
        m_desktop->quickClick(background, button);
    m_desktop->moveTo(background + QPoint(150, 200));
    m_desktop->moveTo(desktopCorner + QPoint(10, 0));
    m_desktop->click(desktopCorner + QPoint(10, 0));
    QVERIFY2(m_desktop->backdropPressesReach(2),
             under(QStringLiteral("a click on the desktop after the quick clicks did not "
                                  "reach it"))
                 .constData());
    m_desktop->click(onScreen(Answer));
    QVERIFY2(shows([&] { return text(AnswerBand) > 50; }),
             under(QStringLiteral("the board took no click after the quick clicks")).constData());
    const QRect last = m_desktop->windowGeometry();
    QVERIFY2(last == moved, under(QStringLiteral("the quick clicks left the board at (%1, %2), "
                                                 "not (%3, %4)")
                                      .arg(last.x())
                                      .arg(last.y())
                                      .arg(moved.x())
                                      .arg(moved.y()))
                                .constData());
}

void tst_Wine::textsAsTheNativeBuildDrawsThem_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("96 dpi") << 96;
    QTest::newRow("144 dpi") << 144;
}

void tst_Wine::textsAsTheNativeBuildDrawsThem()
{
    QFETCH(int, dpi);
    // The native build on a desktop like it, at the same resolution.
    Ink nativeTitle;
    Ink nativeProblem;
    QSize nativeSize;
    {
        DesktopFixture native;
        DesktopFixture::Options options;
        options.dpi = dpi;
        options.windowManager = m_windowManager;
        QVERIFY2(native.start(options), qPrintable(native.errorString()));
        QVERIFY2(native.launch(), qPrintable(native.errorString()));
        nativeSize = native.windowGeometry().size();
        const double scale = nativeSize.width() / double(DesignGeometry::window().width());
        const auto area = [&](const QRect &design) {
            return QRect((QPointF(design.topLeft()) * scale).toPoint(),
                         (QSizeF(design.size()) * scale).toSize());
        };
        nativeTitle = inkOf(native.settledCaptureWindow(), area(Title));
        native.click(native.windowGeometry().topLeft() + (QPointF(Play) * scale).toPoint());
        QVERIFY2(DesktopFixture::waitUntil(
                     [&] { return inkOf(native.captureWindow(), area(ProblemBand)).pixels > 200; },
                     10000),
                 qPrintable(QStringLiteral("the native build's first problem: ") +
                            describe(inkOf(native.captureWindow(), area(ProblemBand)))));
        nativeProblem = inkOf(native.settledCaptureWindow(), area(ProblemBand));
    }
    QCOMPARE(nativeSize, DesignGeometry::windowSize(dpi));

    QVERIFY(startBoard(QSize(1280, 800), dpi));
    QCOMPARE(m_desktop->windowGeometry().size(), nativeSize);
    const Ink title = inkOf(m_desktop->settledCaptureWindow(), scaled(Title));
    QVERIFY2(play(), textFound(ProblemBand, QStringLiteral("the first problem")));
    const Ink problem = inkOf(m_desktop->settledCaptureWindow(), scaled(ProblemBand));
    qInfo("title: native %s, Wine %s", qPrintable(describe(nativeTitle)),
          qPrintable(describe(title)));
    qInfo("first problem: native %s, Wine %s", qPrintable(describe(nativeProblem)),
          qPrintable(describe(problem)));
    // The same face at the same size, with the same line breaks, centred
    // alike. Windows' FreeType hints the outlines more firmly than the
    // Linux desktop's settings ask, which makes the strokes a little fuller
    // and a line a pixel or so wider in a hundred: a tenth more text pixels
    // here. Another face, Windows' own engine's thin grey strokes, another
    // size or another line break are all far beyond what is allowed.
    const int slack = dpi / 48;
    for (const auto &[name, wine, native] :
         {std::tuple{"the title", title, nativeTitle},
          std::tuple{"the first problem", problem, nativeProblem}}) {
        const QString said = QStringLiteral("%1: Wine %2, native %3")
                                 .arg(QLatin1String(name), describe(wine), describe(native));
        const QRect a = wine.bounds;
        const QRect b = native.bounds;
        QVERIFY2(qAbs(wine.pixels - native.pixels) <= native.pixels / 5, under(said).constData());
        QVERIFY2(qAbs(a.top() - b.top()) <= slack && qAbs(a.bottom() - b.bottom()) <= slack,
                 under(said).constData());
        QVERIFY2(qAbs(a.width() - b.width()) <= b.width() / 50 + slack &&
                     qAbs(a.left() + a.right() - b.left() - b.right()) <= 2 * slack,
                 under(said).constData());
    }
}

QTEST_GUILESS_MAIN(tst_Wine)
#include "tst_wine.moc"
