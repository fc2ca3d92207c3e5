// SPDX-License-Identifier: GPL-3.0-or-later
// What one stroke of chalk costs. A move with the left button held goes to
// the real window as the platform would send it: Qt routes it to the pad,
// the pad's handler draws the segment into the pad's image, and the window
// repaints the changed area into its backing store. The floor is the least
// any program must do for the same segment: draw it into an image of the
// pad's size and copy that area once. Both run the same path, interleaved
// repetitions of Google Benchmark, medians compared.
//
// Then the area repainted per move against the segment's bounding box
// widened by the pen, and the resident memory before and after a million
// segments through the window.
//
// With --count-moves=N, under callgrind, it runs N pad moves and N floor
// moves instead, each set dumped by itself, for the instructions a move
// costs: a count that holds on any machine.
#include "form1.h"
#include "picturebox.h"
#include "programplaces.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr qreal PenWidth = Form1::PenWidth;

// A looping, hand-like curve over the open part of the pad (clear of the
// toolbar) in whole pixels, as a mouse reports them, steps of about four
// pixels: a pointer drawing briskly at the rate a mouse reports.
std::vector<QPointF> strokePath()
{
    std::vector<QPointF> points;
    // The pad's middle: the curve stays clear of the toolbar.
    const QPointF centre = QRectF(QPointF(0, 0), QSizeF(ProgramPlaces::pad().size())).center();
    qreal t = 0;
    while (points.size() < 4096) {
        const QPointF p = QPointF(centre + QPointF(250 * std::sin(t) + 30 * std::sin(7 * t),
                                                   80 * std::sin(1.7 * t + 0.4)))
                              .toPoint();
        if (points.empty() || QLineF(points.back(), p).length() >= 4.0)
            points.push_back(p);
        t += 0.0005;
    }
    return points;
}

// The area a segment may change: its bounding box widened by half the pen
// on every side, in whole pixels.
QRect reachOf(const QPointF &from, const QPointF &to)
{
    const qreal half = PenWidth / 2;
    return QRectF(from, to).normalized().adjusted(-half, -half, half, half).toAlignedRect();
}

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Sums what each widget of the window repaints, in window pixels.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *pad, QWidget *window) : m_pad(pad), m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~PaintCounter() override { qApp->removeEventFilter(this); }

    QRegion pad;    // this move's repaint of the pad, in pad pixels
    QRegion window; // everything repainted for this move, in window pixels

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->window() != m_window)
            return false;
        const QRegion region = static_cast<QPaintEvent *>(event)->region();
        if (widget == m_pad)
            pad += region;
        window += region.translated(widget->mapTo(m_window, QPoint(0, 0)));
        return false;
    }

private:
    QWidget *m_pad;
    QWidget *m_window;
};

qint64 area(const QRegion &region)
{
    qint64 sum = 0;
    for (const QRect &rect : region)
        sum += qint64(rect.width()) * rect.height();
    return sum;
}

// The quiz screen, reached as a child reaches it: a click on the play label.
struct Scene
{
    Form1 form;
    PictureBox *pad = nullptr;
    QWindow *window = nullptr;
    std::vector<QPointF> path = strokePath();
    size_t next = 1;
    int timestamp = 0;

    Scene()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("the window was not exposed");
        window = form.windowHandle();
        QWidget *play = form.findChild<QWidget *>(QStringLiteral("Label4"));
        pad = form.findChild<PictureBox *>(QStringLiteral("Picture1"));
        if (!play || !pad)
            qFatal("no play label or pad");
        QTest::mouseClick(window, Qt::LeftButton, {}, play->mapTo(&form, play->rect().center()));
        if (!pad->isVisible())
            qFatal("the pad did not show");
        timestamp = QTest::lastMouseTimestamp + 1000;
        send(QEvent::MouseButtonPress, path[0], Qt::LeftButton);
    }

    void send(QEvent::Type type, const QPointF &padPos, Qt::MouseButton button)
    {
        const QPointF at = pad->mapTo(&form, padPos);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        qt_handleMouseEvent(window, at, window->mapToGlobal(at), held, button, type, Qt::NoModifier,
                            ++timestamp);
    }

    // One move of the pointer, handled and repainted as the event loop does.
    void move()
    {
        send(QEvent::MouseMove, path[next], Qt::NoButton);
        QCoreApplication::processEvents();
        // At the path's end the pointer leaps back to its start: one long
        // segment in four thousand, for the floor as well.
        next = next + 1 < path.size() ? next + 1 : 0;
    }
};

Scene *scene = nullptr;

// The floor: the same segments, straight into an image of the pad's size,
// then that area copied once into an image of the window's size.
struct Floor
{
    QImage padImage;
    QImage screen;
    QPoint padOffset;
    QRect padRect;
    QPen pen{Qt::white, PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
    size_t next = 1;

    Floor()
    {
        padImage = scene->pad->image().copy();
        screen = QImage(scene->form.size() * padImage.devicePixelRatio(), QImage::Format_RGB32);
        screen.fill(Qt::black);
        padOffset = scene->pad->mapTo(&scene->form, QPoint(0, 0));
        padRect = scene->pad->rect();
    }

    void move()
    {
        const auto &path = scene->path;
        const QPointF from = path[next ? next - 1 : path.size() - 1] + QPointF(0.5, 0.5);
        const QPointF to = path[next] + QPointF(0.5, 0.5);
        {
            QPainter painter(&padImage);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(pen);
            painter.drawLine(from, to);
        }
        const QRect dirty = reachOf(from, to) & padRect;
        const int bytes = dirty.width() * 4;
        for (int y = dirty.top(); y <= dirty.bottom(); ++y)
            std::memcpy(screen.scanLine(y + padOffset.y()) + (dirty.left() + padOffset.x()) * 4,
                        padImage.constScanLine(y) + dirty.left() * 4, bytes);
        benchmark::DoNotOptimize(screen.constBits());
        next = next + 1 < path.size() ? next + 1 : 0;
    }
};

Floor *floorScene = nullptr;

void BM_PadMove(benchmark::State &state)
{
    for (auto _ : state)
        scene->move();
}
BENCHMARK(BM_PadMove)->Unit(benchmark::kMicrosecond);

void BM_Floor(benchmark::State &state)
{
    for (auto _ : state)
        floorScene->move();
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

// Parts of a pad move, for the breakdown: a pass of the event loop with
// nothing to do, a move that the pad receives but draws nothing for (the
// right button held too), and the repaint of an area the size of a
// segment's through the event loop, with nothing drawn.
void BM_EventLoop(benchmark::State &state)
{
    for (auto _ : state)
        QCoreApplication::processEvents();
}
BENCHMARK(BM_EventLoop)->Unit(benchmark::kMicrosecond);

void BM_PadDelivery(benchmark::State &state)
{
    for (auto _ : state) {
        const QPointF at = scene->pad->mapTo(&scene->form, scene->path[scene->next]);
        qt_handleMouseEvent(scene->window, at, scene->window->mapToGlobal(at),
                            Qt::LeftButton | Qt::RightButton, Qt::NoButton, QEvent::MouseMove,
                            Qt::NoModifier, ++scene->timestamp);
        QCoreApplication::processEvents();
        scene->next = scene->next + 1 < scene->path.size() ? scene->next + 1 : 0;
    }
}
BENCHMARK(BM_PadDelivery)->Unit(benchmark::kMicrosecond);

void BM_PadRepaint(benchmark::State &state)
{
    size_t i = 1;
    for (auto _ : state) {
        scene->pad->update(
            reachOf(scene->path[i - 1] + QPointF(0.5, 0.5), scene->path[i] + QPointF(0.5, 0.5)));
        QCoreApplication::processEvents();
        i = i + 1 < scene->path.size() ? i + 1 : 1;
    }
}
BENCHMARK(BM_PadRepaint)->Unit(benchmark::kMicrosecond);

// Google Benchmark's console report, keeping the medians for the summary.
class Reporter : public benchmark::ConsoleReporter
{
public:
    Reporter() : ConsoleReporter(OO_None) {}

    std::map<std::string, double> medianMicroseconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medianMicroseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char *argv[])
{
    // The pipeline of Qt itself, without a display server's noise.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    long countMoves = 0;
    std::vector<std::string> options{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--count-moves=", 14) == 0)
            countMoves = std::atol(argv[i] + 14);
        else
            options.emplace_back(argv[i]);
    }
    if (countMoves > 0) {
        if (!RUNNING_ON_VALGRIND)
            qFatal("--count-moves counts instructions under valgrind --tool=callgrind");
        Scene theScene;
        scene = &theScene;
        Floor theFloor;
        // Both paths warm first, so neither pays for the other's first use.
        for (int i = 0; i < 256; ++i) {
            theScene.move();
            theFloor.move();
        }
        CALLGRIND_ZERO_STATS;
        for (long i = 0; i < countMoves; ++i)
            theScene.move();
        CALLGRIND_DUMP_STATS_AT("pad moves");
        for (long i = 0; i < countMoves; ++i)
            theFloor.move();
        CALLGRIND_DUMP_STATS_AT("floor moves");
        return 0;
    }

    // Interleaved repetitions, so that a shared machine's noise falls on
    // both alike; medians of them.
    options.insert(options.begin() + 1,
                   {"--benchmark_repetitions=15", "--benchmark_enable_random_interleaving=true",
                    "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.1"});
    std::vector<char *> args;
    for (std::string &option : options)
        args.push_back(option.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());

    Scene theScene;
    scene = &theScene;
    Floor theFloor;
    floorScene = &theFloor;

    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double pad = reporter.medianMicroseconds["BM_PadMove"];
    const double floor = reporter.medianMicroseconds["BM_Floor"];
    const double delivery = reporter.medianMicroseconds["BM_PadDelivery"];
    const double repaint = reporter.medianMicroseconds["BM_PadRepaint"];
    const double loop = reporter.medianMicroseconds["BM_EventLoop"];

    // What a move repaints: one pass over the whole path, counted. The
    // moves that drew nothing left the pen behind; one move catches up.
    qint64 padPixels = 0, windowPixels = 0, allowedPixels = 0, beyond = 0;
    const size_t moves = scene->path.size();
    scene->move();
    {
        PaintCounter counter(scene->pad, &scene->form);
        for (size_t i = 0; i < moves; ++i) {
            const size_t from = scene->next ? scene->next - 1 : moves - 1;
            const QRect allowed = reachOf(scene->path[from] + QPointF(0.5, 0.5),
                                          scene->path[scene->next] + QPointF(0.5, 0.5)) &
                                  scene->pad->rect();
            counter.pad = counter.window = QRegion();
            scene->move();
            padPixels += area(counter.pad);
            windowPixels += area(counter.window);
            allowedPixels += qint64(allowed.width()) * allowed.height();
            beyond += area(counter.pad.subtracted(allowed));
        }
    }

    // Memory: after a warm-up, a million more segments through the window.
    for (int i = 0; i < 20000; ++i)
        scene->move();
    const long before = residentKiB();
    for (int i = 0; i < 1000000; ++i)
        scene->move();
    const long after = residentKiB();
    scene->send(QEvent::MouseButtonRelease, scene->path[scene->next], Qt::LeftButton);

    std::printf(
        "\nScratch pad (offscreen platform, device pixel ratio %.0f, %zu-point looping path, "
        "segments of about 4 px)\n",
        scene->pad->devicePixelRatioF(), moves);
    std::printf("  one move event: delivered, drawn, repainted   %8.2f us\n", pad);
    std::printf("  floor: segment into a QImage, area copied     %8.2f us\n", floor);
    std::printf("  ratio                                         %8.2f    goal <= 1.5\n",
                pad / floor);
    std::printf("  of it: an event-loop pass with nothing to do  %8.2f us\n", loop);
    std::printf("  of it: delivered, nothing drawn (with a pass) %8.2f us\n", delivery);
    std::printf("  of it: the area repainted alone (with a pass) %8.2f us\n", repaint);
    std::printf("  pad pixels repainted per move                 %8.1f\n",
                double(padPixels) / moves);
    std::printf("  segment's box widened by the pen, per move    %8.1f    repainted beyond it: "
                "%lld px in all\n",
                double(allowedPixels) / moves, static_cast<long long>(beyond));
    std::printf("  window pixels repainted per move              %8.1f\n",
                double(windowPixels) / moves);
    std::printf("  resident memory before a million segments     %8ld KiB\n", before);
    std::printf("  resident memory after them                    %8ld KiB    change %+ld KiB, "
                "goal: no growth\n",
                after, after - before);
    std::fflush(stdout);
    return 0;
}
