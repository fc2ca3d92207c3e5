// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under a Wayland compositor, weston on its headless
// backend: a mask there only says where input lands, so what shows outside
// the board's silhouette is up to the program's own transparency.
#include "desktopfixture.h"
#include "outline.h"
#include "outlinecompare.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

constexpr QRgb Backdrop = 0xffff00ff;

// A private weston with a plain magenta desktop and no panel; screenshots
// through weston-screenshooter, which the compositor allows in debug mode.
class Weston
{
public:
    ~Weston()
    {
        DesktopFixture::stopProcess(m_client);
        DesktopFixture::stopProcess(m_weston);
    }

    bool start(QString *error)
    {
        if (!m_dir.isValid()) {
            *error = QStringLiteral("no temporary directory");
            return false;
        }
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile config(m_dir.filePath(QStringLiteral("weston.ini")));
        if (!config.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write weston.ini");
            return false;
        }
        config.write("[core]\nidle-time=0\n\n"
                     "[shell]\nbackground-color=0xffff00ff\npanel-position=none\nlocking=false\n"
                     "animation=none\nstartup-animation=none\n");
        config.close();

        m_weston = std::make_unique<QProcess>();
        m_weston->setProcessEnvironment(environment());
        m_weston->setStandardOutputFile(m_dir.filePath(QStringLiteral("weston.log")));
        m_weston->setStandardErrorFile(m_dir.filePath(QStringLiteral("weston.log")),
                                       QIODevice::Append);
        m_weston->start(
            QStringLiteral("weston"),
            {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
             QStringLiteral("--shell=desktop-shell.so"), QStringLiteral("--socket=") + Socket,
             QStringLiteral("--width=1280"), QStringLiteral("--height=900"),
             QStringLiteral("--config=") + config.fileName(), QStringLiteral("--debug")});
        if (!m_weston->waitForStarted(5000)) {
            *error = QStringLiteral("weston did not start: ") + m_weston->errorString();
            return false;
        }
        if (!poll([&] { return QFile::exists(m_dir.filePath(Socket)); }, 15000)) {
            *error = QStringLiteral("weston opened no socket: ") + log();
            return false;
        }
        // The desktop is ready once its backdrop can be seen.
        if (!poll([&] { return screenshot().pixel(512, 400) == Backdrop; }, 15000)) {
            *error = QStringLiteral("weston's desktop never showed: ") + log();
            return false;
        }
        return true;
    }

    bool launch(const QStringList &extraEnvironment, QString *error)
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        for (const QString &entry : extraEnvironment)
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        m_client = std::make_unique<QProcess>();
        m_client->setProcessEnvironment(env);
        m_client->setProcessChannelMode(QProcess::ForwardedChannels);
        m_client->start(qEnvironmentVariable("CIFRELIA_BINARY"), {});
        if (!m_client->waitForStarted(5000)) {
            *error = QStringLiteral("cannot start the program");
            return false;
        }
        return true;
    }

    QProcess *client() const { return m_client.get(); }

    QImage screenshot()
    {
        QDir dir(m_dir.path());
        for (const QString &old : dir.entryList({QStringLiteral("*.png")}))
            dir.remove(old);
        QProcess shooter;
        shooter.setProcessEnvironment(environment());
        shooter.setWorkingDirectory(m_dir.path());
        shooter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
            return {};
        const QStringList shots = dir.entryList({QStringLiteral("*.png")});
        if (shots.isEmpty())
            return {};
        return QImage(dir.filePath(shots.first())).convertToFormat(QImage::Format_ARGB32);
    }

    static bool poll(const std::function<bool()> &condition, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QThread::msleep(100);
        }
        return true;
    }

private:
    static inline const QString Socket = QStringLiteral("wayland-cifrelia");

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), Socket);
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
        env.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
        env.remove(QStringLiteral("QT_FONT_DPI"));
        return env;
    }

    QString log() const
    {
        QFile file(m_dir.filePath(QStringLiteral("weston.log")));
        file.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(file.readAll().right(2000));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_weston;
    std::unique_ptr<QProcess> m_client;
};

} // namespace

class tst_WaylandShape : public QObject
{
    Q_OBJECT

private slots:
    void desktopShowsOutsideTheSilhouette_data();
    void desktopShowsOutsideTheSilhouette();
};

void tst_WaylandShape::desktopShowsOutsideTheSilhouette_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("exact");
    // Weston's outputs have whole scales only: other resolutions come from
    // the toolkit, scaling a 96-dpi window (which may differ by a pixel
    // where the outline steps), or with its scaling off, from the
    // resolution it is told.
    QTest::newRow("96 dpi") << 96 << QStringList() << true;
    QTest::newRow("120 dpi") << 120 << QStringList{QStringLiteral("QT_SCALE_FACTOR=1.25")} << false;
    QTest::newRow("144 dpi") << 144 << QStringList{QStringLiteral("QT_SCALE_FACTOR=1.5")} << false;
    QTest::newRow("120 dpi, no toolkit scaling")
        << 120
        << QStringList{QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0"),
                       QStringLiteral("QT_FONT_DPI=120")}
        << true;
    QTest::newRow("144 dpi, no toolkit scaling")
        << 144
        << QStringList{QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0"),
                       QStringLiteral("QT_FONT_DPI=144")}
        << true;
}

void tst_WaylandShape::desktopShowsOutsideTheSilhouette()
{
    QFETCH(int, dpi);
    QFETCH(QStringList, environment);
    QFETCH(bool, exact);

    Weston weston;
    QString error;
    QVERIFY2(weston.start(&error), qPrintable(error));
    QVERIFY2(weston.launch(environment, &error), qPrintable(error));

    // The compositor places the window; find it by what covers the desktop,
    // and wait until two shots in a row agree, so the window is fully painted.
    QImage shot;
    QRect covered;
    const bool shown = Weston::poll(
        [&] {
            const QImage next = weston.screenshot();
            QRect area;
            for (int y = 0; y < next.height(); ++y)
                for (int x = 0; x < next.width(); ++x)
                    if (next.pixel(x, y) != Backdrop)
                        area |= QRect(x, y, 1, 1);
            const bool settled = !area.isEmpty() && next == shot;
            shot = next;
            covered = area;
            return settled;
        },
        20000);
    QVERIFY2(shown, "the window never showed");
    QCOMPARE(weston.client()->state(), QProcess::Running);

    const double twipsPerPixel = 1440.0 / dpi;
    const QSize windowSize(qRound(10140 / twipsPerPixel), qRound(6300 / twipsPerPixel));
    const QRegion outline =
        Outline::BuildOutlineRegion(1.0f, 1.0f, 0, 0, twipsPerPixel, twipsPerPixel);
    // The ledge's right end and the feet's bottom stand on the window's edges.
    const QPoint origin =
        covered.bottomRight() + QPoint(1, 1) - QPoint(windowSize.width(), windowSize.height());
    const QRect window(origin, windowSize);
    QVERIFY(shot.rect().contains(window));
    QVERIFY2(window.contains(covered), "the window covers more than its own area");

    // What the window paints, run by run, in its own pixels.
    QRegion painted;
    for (int y = window.top(); y <= window.bottom(); ++y)
        for (int x = window.left(); x <= window.right();) {
            int end = x;
            while (end <= window.right() && shot.pixel(end, y) != Backdrop)
                ++end;
            if (end > x)
                painted += QRect(x - origin.x(), y - origin.y(), end - x, 1);
            x = end + 1;
        }
    const QString difference = outlineDifference(painted, outline, exact);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_GUILESS_MAIN(tst_WaylandShape)
#include "tst_waylandshape.moc"
