// SPDX-License-Identifier: GPL-3.0-or-later
// The program on machines that are not like the developer's: no Comic font,
// unusual resolutions, the toolkit's high-DPI scaling switched off, screens
// of few colours, and no display at all.
#include "designcolours.h"
#include "designgeometry.h"
#include "desktopfixture.h"
#include "testprocesses.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The machine's own fontconfig set-up, rendering options included, with
// every Comic font of any kind taken out. The glob is absolute: fontconfig
// may take a relative one as relative to the working folder.
QString writeFontConfigWithoutComic(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    // An empty path tells the caller that nothing was written.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The machine's set-up is included first and must exist. The pattern leaves out the first
    // letter, so that it matches both "Comic" and "comic" in a font's path.
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
               "  <include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>\n"
               "  <selectfont><rejectfont><glob>/*omic*</glob></rejectfont></selectfont>\n");
    file.write(QStringLiteral("  <cachedir>%1</cachedir>\n")
                   .arg(dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
    file.write("</fontconfig>\n");
    // The file lives in the caller's temporary directory, which must outlast every process that is
    // given this path.
    return path;
}

// What one run of play() saw, the size being in real screen pixels. After a failed run the later
// members may still be empty.
struct Screens
{
    QImage start;
    QImage problem;
    QSize size;
};

// Starts the program, takes the start screen, plays, takes the first problem.
bool play(DesktopFixture &desktop, const QStringList &environment, Screens &screens, QString &error)
{
    if (!desktop.launch(environment)) {
        error = desktop.errorString();
        return false;
    }
    const QRect geometry = desktop.windowGeometry();
    screens.size = geometry.size();
    // Design places are multiplied by this: in a window 1.5 times the design's width, a label
    // designed at x = 100 is looked for at 150.
    const double scale = geometry.width() / double(DesignGeometry::window().width());
    screens.start = desktop.captureWindow();
    // The play label where the design has it, gone after the click.
    const QRectF design = DesignGeometry::inWindow("Label4");
    const QRect play(QPointF(design.topLeft() * scale).toPoint(), (design.size() * scale).toSize());
    const QString playLabel = QStringLiteral("the play label, ") + DesignGeometry::named("Label4");
    // The label has to be found here first. On a bare place the check for its absence after the
    // click would pass without the click doing anything.
    if (DesignColours::textPixels(screens.start, play) <= 30) {
        error = DesignColours::textFound(screens.start, play, playLabel);
        return false;
    }
    desktop.click(geometry.topLeft() + play.center());
    // The result of the wait is not needed: the capture taken after it is both checked and handed
    // to the caller, so a timeout is reported there with what was found.
    DesktopFixture::waitUntil(
        [&] { return DesignColours::textPixels(desktop.captureWindow(), play) == 0; }, 5000);
    screens.problem = desktop.captureWindow();
    if (DesignColours::textPixels(screens.problem, play) != 0) {
        error = QStringLiteral("the click on play did not play: ") +
                DesignColours::textFound(screens.problem, play, playLabel);
        return false;
    }
    return true;
}

} // namespace

// QtTest runs the private slots in this order, and takes a test's rows from the slot of the same
// name ending in _data.
class tst_Hostile : public QObject
{
    Q_OBJECT

private slots:
    void withoutAnyComicFont();
    void unusualResolutions_data();
    void unusualResolutions();
    void fewColours_data();
    void fewColours();
    void withoutADisplay();
};

// Lets fc-list prove that the configuration really hides the fonts, then plays once with the usual
// fonts and once without, and compares the captures pixel by pixel.
void tst_Hostile::withoutAnyComicFont()
{
    QTemporaryDir dir;
    const QString fontConfig = writeFontConfigWithoutComic(dir);
    QVERIFY(!fontConfig.isEmpty());
    QProcess fcList;
    QProcessEnvironment fcEnvironment = QProcessEnvironment::systemEnvironment();
    fcEnvironment.insert(QStringLiteral("FONTCONFIG_FILE"), fontConfig);
    fcList.setProcessEnvironment(fcEnvironment);
    fcList.start(QStringLiteral("fc-list"), {});
    QVERIFY(fcList.waitForFinished(20000));
    const QString fonts = QString::fromUtf8(fcList.readAllStandardOutput());
    // DejaVu shows that the list was read at all; an empty list would also have no Comic font in
    // it.
    QVERIFY2(fonts.contains(QLatin1String("DejaVu")) && !fonts.contains(QLatin1String("omic")),
             qPrintable(fonts));

    Screens usual;
    Screens bare;
    QString error;
    {
        // The block ends this fixture before the next one starts, while the captures outlive both.
        DesktopFixture desktop;
        QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
        QVERIFY2(play(desktop, {}, usual, error), qPrintable(error));
    }
    {
        DesktopFixture desktop;
        QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
        QVERIFY2(play(desktop, {QStringLiteral("FONTCONFIG_FILE=") + fontConfig}, bare, error),
                 qPrintable(error));
    }
    // The program carries its font: the same pixels either way, wrapping included.
    const QRect problemText = DesignGeometry::inWindow("Label6");
    // Two captures that both lack the text would be equal too, so the text must be there before
    // they are compared.
    QVERIFY2(DesignColours::textPixels(bare.problem, problemText) > 200,
             qPrintable(DesignColours::textFound(
                 bare.problem, problemText, QStringLiteral("the problem text in its own font"))));
    QCOMPARE(bare.start, usual.start);
    QCOMPARE(bare.problem, usual.problem);
}

void tst_Hostile::unusualResolutions_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("toolkitScaling");
    // Against the design's 96 dpi, 144 is a factor of 1.5, 168 of 1.75 and 120 of 1.25.
    QTest::newRow("144 dpi") << 144 << true;
    QTest::newRow("168 dpi") << 168 << true;
    QTest::newRow("120 dpi, no toolkit scaling") << 120 << false;
    QTest::newRow("144 dpi, no toolkit scaling") << 144 << false;
}

void tst_Hostile::unusualResolutions()
{
    QFETCH(int, dpi);
    QFETCH(bool, toolkitScaling);
    // Worked out from the resolution alone, so the window must come out the same size with the
    // toolkit's scaling on or off.
    const QSize windowSize = DesignGeometry::windowSize(dpi);
    DesktopFixture desktop;
    DesktopFixture::Options options;
    options.dpi = dpi;
    options.screenSize = QSize(1600, 1000);
    QVERIFY2(desktop.start(options), qPrintable(desktop.errorString()));
    QStringList environment;
    if (!toolkitScaling)
        environment << QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0");
    Screens screens;
    QString error;
    QVERIFY2(play(desktop, environment, screens, error), qPrintable(error));
    QCOMPARE(screens.size, windowSize);
    const QRect design = DesignGeometry::inWindow("Label6");
    const double scale = windowSize.width() / double(DesignGeometry::window().width());
    const QRect problemBand = QRect(design.topLeft() * scale, design.size() * scale);
    // Only the band's upper half, since the title shares its rows on the start screen. A band 101
    // pixels high loses 50 and keeps 51.
    const QRect aboveTitle = problemBand.adjusted(0, 0, 0, -problemBand.height() / 2);
    QVERIFY2(DesignColours::textPixels(screens.start, aboveTitle) == 0,
             qPrintable(DesignColours::textFound(
                 screens.start, aboveTitle, QStringLiteral("the problem band's top before play"))));
    QVERIFY2(DesignColours::textPixels(screens.problem, problemBand) > 200,
             qPrintable(DesignColours::textFound(screens.problem, problemBand,
                                                 QStringLiteral("the problem text after play"))));
    // Captures alone would not show that the program ended after the last one.
    QCOMPARE(desktop.process()->state(), QProcess::Running);
}

// Both rows have the same depth and differ in the kind of visual: -cc sets the server's default
// class, and 4 is TrueColor in X's numbering.
void tst_Hostile::fewColours_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QStringList>("serverArguments");
    QTest::newRow("8-bit colour") << 8 << QStringList();
    QTest::newRow("8-bit true colour")
        << 8 << QStringList{QStringLiteral("-cc"), QStringLiteral("4")};
}

// The toolkit cannot draw on these screens: the program says so and ends,
// rather than leave an empty window that takes clicks.
void tst_Hostile::fewColours()
{
    QFETCH(int, depth);
    QFETCH(QStringList, serverArguments);
    DesktopFixture desktop;
    DesktopFixture::Options options;
    options.depth = depth;
    options.serverArguments = serverArguments;
    QVERIFY2(desktop.start(options), qPrintable(desktop.errorString()));
    // Run directly, as the test needs the exit code and the error output and expects no window to
    // work with.
    QProcess program;
    TestProcesses::endWithTest(program);
    program.setProcessEnvironment(desktop.environment());
    program.start(qEnvironmentVariable("CIFRELIA_BINARY"), {});
    QVERIFY(program.waitForFinished(20000));
    // The exit code means something only after a normal exit, so a crash has to be ruled out
    // first.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString message = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(message.contains(QLatin1String("cifrelia: cannot draw on this screen (8-bit colour)")),
             qPrintable(message));
}

// Starts no fixture, and so no X server. The variables are taken out of a copy, which leaves the
// test's own environment as it was.
void tst_Hostile::withoutADisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Naming the platform keeps the toolkit from picking another one that could start without an X
    // display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    TestProcesses::endWithTest(program);
    program.setProcessEnvironment(env);
    program.start(qEnvironmentVariable("CIFRELIA_BINARY"), {});
    // Also false when the program never started or still runs after 10 s, so a hang fails here.
    QVERIFY(program.waitForFinished(10000));
    // A plain failure with the toolkit's message, not a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Any failure code will do, where fewColours() asks for exactly 1.
    QVERIFY(program.exitCode() != 0);
    const QString message = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(message.contains(QLatin1String("could not connect to display")), qPrintable(message));
}

// A main without a GUI application: the test process needs no display of its own, and QImage works
// without one.
QTEST_GUILESS_MAIN(tst_Hostile)
#include "tst_hostile.moc"
