// SPDX-License-Identifier: GPL-3.0-or-later
// A whole session as a child plays it, on a real X server: the start screen,
// drawing, every answer, every problem, the end banner, moving the window,
// and the toolbar's exit. Input through XTest only; the screen is read back.
#include "designcolours.h"
#include "designgeometry.h"
#include "designoutline.h"
#include "designspots.h"
#include "desktopfixture.h"
#include "problemcatalogue.h"

#include <QTest>

#include <functional>

namespace {

class Session
{
public:
    explicit Session(DesktopFixture &desktop) : m_desktop(desktop) { refresh(); }

    void refresh()
    {
        m_geometry = m_desktop.windowGeometry();
        m_scale = m_geometry.width() / double(DesignGeometry::window().width());
    }

    // A point given in window pixels at 96 dpi, on the screen.
    QPoint onScreen(QPointF design) const
    {
        return m_geometry.topLeft() + (design * m_scale).toPoint();
    }
    QRect scaled(const QRect &design) const
    {
        return QRect((QPointF(design.topLeft()) * m_scale).toPoint(),
                     (QSizeF(design.size()) * m_scale).toSize());
    }

    void click(QPointF design) { m_desktop.click(onScreen(design)); }

    int text(const QRect &design) const
    {
        return DesignColours::textPixels(m_desktop.captureWindow(), scaled(design));
    }
    int chalk(const QRect &design) const
    {
        return DesignColours::chalkPixels(m_desktop.captureWindow(), scaled(design));
    }
    QByteArray textFound(const QRect &design, const QString &name) const
    {
        return DesignColours::textFound(m_desktop.captureWindow(), scaled(design), name).toUtf8();
    }
    QByteArray chalkFound(const QRect &design, const QString &name) const
    {
        return DesignColours::chalkFound(m_desktop.captureWindow(), scaled(design), name).toUtf8();
    }

    QImage capture(const QRect &design) const
    {
        return m_desktop.captureWindow().copy(scaled(design));
    }
    QRect geometry() const { return m_geometry; }

    // Whether what a check expects shows within 5 s: the settle after a
    // click or a drag is short of what a busy machine, or a sanitizer's
    // build, may take to paint its result.
    bool shows(const std::function<bool()> &expected) const
    {
        return DesktopFixture::waitUntil(expected, 5000);
    }

private:
    DesktopFixture &m_desktop;
    QRect m_geometry;
    double m_scale = 1.0;
};

// Places on the window, in pixels at 96 dpi.
using DesignGeometry::centre;
using DesignGeometry::inWindow;
const QPointF Play = centre("Label4");
const QPointF Next = centre("Label7");
const QPointF Answer = centre("Label10");
const QPointF ToolbarExit = centre("Label11");
const QRect PlayLabel = inWindow("Label4");
const QRect ProblemBand = inWindow("Label6");
const QRect AnswerBand = inWindow("Label9");
const QRect Banner = inWindow("Label12");
const QRect Title = inWindow("Label1");
// A stroke across the pad's lower part, clear of the answer and the toolbar.
const QPointF StrokeFrom = DesignGeometry::LowStroke.from;
const QPointF StrokeTo = DesignGeometry::LowStroke.to;
const QRect StrokeArea = DesignGeometry::LowStroke.area;

} // namespace

class tst_Session : public QObject
{
    Q_OBJECT

private slots:
    void wholeSession_data();
    void wholeSession();
};

void tst_Session::wholeSession_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("96 dpi") << 96;
    QTest::newRow("120 dpi") << 120;
}

void tst_Session::wholeSession()
{
    QFETCH(int, dpi);
    DesktopFixture desktop;
    DesktopFixture::Options options;
    options.dpi = dpi;
    QVERIFY2(desktop.start(options), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.launch(), qPrintable(desktop.errorString()));
    Session s(desktop);
    // Twips are 1440 to the inch.
    QCOMPARE(s.geometry().size(), DesignGeometry::windowSize(dpi));

    // Start screen: the title, and no problem yet.
    QVERIFY2(s.shows([&] { return s.text(Title) > 50; }),
             s.textFound(Title, QStringLiteral("the title")));
    // The play label where the design has it: a label elsewhere leaves the
    // design's place bare, which would pass for a label gone after the click.
    QVERIFY2(s.shows([&] { return s.text(PlayLabel) > 30; }),
             s.textFound(PlayLabel,
                         QStringLiteral("the play label, ") + DesignGeometry::named("Label4")));
    s.click(Play);
    // The play label goes, the problem shows (the title shared its rows).
    DesktopFixture::waitUntil([&] { return s.text(PlayLabel) == 0 && s.text(ProblemBand) > 200; },
                              5000);
    QVERIFY2(s.shows([&] { return s.text(PlayLabel) == 0; }),
             s.textFound(PlayLabel, QStringLiteral("the play label after a click on it, ") +
                                        DesignGeometry::named("Label4")));
    QVERIFY2(s.shows([&] { return s.text(ProblemBand) > 200; }),
             s.textFound(ProblemBand, QStringLiteral("the problem text after play, ") +
                                          DesignGeometry::named("Label6")));
    QVERIFY2(s.shows([&] { return s.chalk(StrokeArea) == 0; }),
             s.chalkFound(StrokeArea, QStringLiteral("the stroke area before the stroke")));

    // Chalk on the pad.
    desktop.drag(s.onScreen(StrokeFrom), s.onScreen(StrokeTo));
    QVERIFY2(s.shows([&] { return s.chalk(StrokeArea) > 100; }),
             s.chalkFound(StrokeArea, QStringLiteral("the stroke area")));

    QImage lastProblem = s.capture(ProblemBand);
    const int last = ProblemCatalogue::PROBLEM_COUNT;
    for (int n = 1; n <= last; ++n) {
        s.click(Answer);
        QVERIFY2(s.shows([&] { return s.text(AnswerBand) > 50; }),
                 s.textFound(AnswerBand, QStringLiteral("answer %1").arg(n)));
        // The answer wipes the pad.
        QVERIFY2(
            s.shows([&] { return s.chalk(StrokeArea) == 0; }),
            s.chalkFound(StrokeArea, QStringLiteral("the stroke area after answer %1").arg(n)));

        s.click(Next);
        if (n < last)
            s.shows([&] { return s.capture(ProblemBand) != lastProblem; });
        const QImage problem = s.capture(ProblemBand);
        if (n < last) {
            QVERIFY2(
                s.shows([&] { return s.text(AnswerBand) == 0; }),
                s.textFound(AnswerBand, QStringLiteral("the answer after Siguiente %1").arg(n)));
            QVERIFY2(problem != lastProblem,
                     qPrintable(QStringLiteral("problem %1 stayed").arg(n)));
            QVERIFY2(s.shows([&] { return s.text(ProblemBand) > 100; }),
                     s.textFound(ProblemBand, QStringLiteral("problem %1").arg(n + 1)));
        }
        lastProblem = problem;
        // Draw now and then, to see the next answer wipe it again.
        if (n % 6 == 0) {
            desktop.drag(s.onScreen(StrokeFrom), s.onScreen(StrokeTo));
            QVERIFY2(s.shows([&] { return s.chalk(StrokeArea) > 100; }),
                     s.chalkFound(StrokeArea, QStringLiteral("the stroke area")));
        }
    }

    // The end: the banner inside the pad, no problem text.
    QVERIFY2(s.shows([&] { return s.text(Banner) > 100; }),
             s.textFound(Banner, QStringLiteral("the end banner")));
    QVERIFY2(s.shows([&] { return s.text(ProblemBand) == 0; }),
             s.textFound(ProblemBand, QStringLiteral("the problem text at the end")));

    // The ledge moves the window, and it stays where it was left.
    const QRect before = s.geometry();
    const QPoint ledge = s.onScreen(QPointF(DesignOutline::ledge().center()));
    desktop.drag(ledge, ledge + QPoint(60, 40));
    desktop.windowGeometryOnceAt(before.translated(60, 40));
    s.refresh();
    QCOMPARE(s.geometry().topLeft(), before.topLeft() + QPoint(60, 40));
    QVERIFY2(s.shows([&] { return s.text(Banner) > 100; }),
             s.textFound(Banner, QStringLiteral("the moved end banner")));

    s.click(ToolbarExit);
    int exitCode = -1;
    QVERIFY2(desktop.waitForEnd(&exitCode), "the program did not end");
    QCOMPARE(exitCode, 0);
}

QTEST_GUILESS_MAIN(tst_Session)
#include "tst_session.moc"
