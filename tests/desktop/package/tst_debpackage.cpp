// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package as a parent meets it: what it depends on and carries,
// and, where the test may change the machine (as root), installing it,
// starting the installed program on X11 and natively on Wayland, and
// removing it again without a trace.
#include "desktopfixture.h"
#include "testprocesses.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>

namespace {

// Examines a .deb at two levels: dpkg-deb reads its fields and file list without installing it,
// and a last test installs it, starts it and purges it. External commands that end by themselves
// go through run, which turns any outcome into an exit code and text; weston and the program under
// test stay alive meanwhile and are held as QProcess objects until stop ends them. The package's
// path comes from the environment in initTestCase, so that has to succeed before the archive can
// be read. The Wayland check is shared by the built binary and the installed one.
const QString AppId = QStringLiteral("org.cifrelia.Cifrelia");
const QString InstalledBinary = QStringLiteral("/usr/bin/cifrelia");

// The exit code stays -1 unless the program ended normally, so a failed start, a timeout and a
// crash all differ from success; for the first two the output says what went wrong.
struct Run
{
    int exitCode = -1;
    QString output;
};

// Blocks until the program ends or the timeout passes, with both output channels merged so that
// error text can go straight into a test's failure message.
Run run(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps debconf from asking questions nobody is there to answer, which would hold dpkg until
    // the timeout.
    env.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted(10000)) {
        result.output = program + QStringLiteral(": ") + process.errorString();
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        // The second wait collects the killed process, so that the QProcess is not destroyed while
        // it still runs.
        process.kill();
        process.waitForFinished(5000);
        result.output = program + QStringLiteral(" did not finish");
        return result;
    }
    result.output = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

// dpkg again while another dpkg or apt holds its lock, for a minute at most.
Run dpkg(const QStringList &arguments)
{
    // The deadline is looked at after a run, so dpkg is tried at least once, and it limits the
    // retries, not the length of one run. A failure for another reason than the lock is returned
    // at once.
    QDeadlineTimer deadline(60000);
    while (true) {
        Run result = run(QStringLiteral("dpkg"), arguments);
        if (result.exitCode == 0 ||
            !result.output.contains(QLatin1String("locked by another process")) ||
            deadline.hasExpired())
            return result;
        QThread::msleep(1000);
    }
}

bool packageInstalled()
{
    const Run query =
        run(QStringLiteral("dpkg-query"),
            {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), QStringLiteral("cifrelia")});
    // The status is three words, such as "install ok installed". After a removal it can read
    // "unknown ok not-installed", which contains "installed" too, hence the second condition.
    return query.exitCode == 0 && query.output.contains(QLatin1String("installed")) &&
           !query.output.contains(QLatin1String("not-installed"));
}

// The value of a key in the desktop entry's main group.
QString desktopEntryValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The equals sign belongs to the prefix, so looking for "Exec" passes over "TryExec=" and
    // "ExecStart=". The first match in the file wins, which is the main group's as long as that
    // group comes first; a file that can't be opened and a missing key both give an empty string.
    const QString prefix = key + QLatin1Char('=');
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

// The class half of an X window's WM_CLASS, as xprop prints it.
QString windowClass(const QString &display, std::uint32_t window)
{
    const Run xprop =
        run(QStringLiteral("xprop"), {QStringLiteral("-display"), display, QStringLiteral("-id"),
                                      QString::number(window), QStringLiteral("WM_CLASS")});
    // From WM_CLASS(STRING) = "one", "Two" the second capture, "Two", is the class; the first is
    // the instance name. An unset property doesn't match and gives an empty string.
    static const QRegularExpression pattern(
        QStringLiteral("WM_CLASS\\(STRING\\) = \"([^\"]*)\", \"([^\"]*)\""));
    const QRegularExpressionMatch match = pattern.match(xprop.output);
    return match.hasMatch() ? match.captured(2) : QString();
}

// Stops a process this test started, politely first.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Starts the program natively on a private headless weston and waits until
// it has named itself to the compositor by its application id and put a
// picture on its surface. The protocol log (WAYLAND_DEBUG) is the witness:
// nothing of X11 is there to fall back on.
void runsUnderWayland(const QString &binary)
{
    // The QVERIFY macros return from this function alone, so a caller with more to do has to ask
    // QTest::currentTestFailed() afterwards.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // A Wayland runtime directory is expected to be open to its owner only.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = QStringLiteral("wayland-cifrelia");

    // One environment serves both processes: weston starts with neither display variable, and the
    // program's own settings are added once weston runs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));

    QProcess weston;
    TestProcesses::endWithTest(weston);
    weston.setProcessEnvironment(env);
    weston.setStandardOutputFile(QProcess::nullDevice());
    weston.setStandardErrorFile(runtime.filePath(QStringLiteral("weston.log")));
    weston.start(QStringLiteral("weston"),
                 {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                  QStringLiteral("--socket=") + socket, QStringLiteral("--width=1280"),
                  QStringLiteral("--height=800"), QStringLiteral("--idle-time=0")});
    QVERIFY2(weston.waitForStarted(10000), qPrintable(weston.errorString()));
    // An early exit of weston also ends the wait, so that a failed start doesn't cost the full 15
    // seconds. True therefore doesn't yet mean a socket, and the state is asked again below.
    const bool listening = DesktopFixture::waitUntil(
        [&] {
            return QFileInfo::exists(runtime.filePath(socket)) ||
                   weston.state() == QProcess::NotRunning;
        },
        15000);
    if (!listening || weston.state() == QProcess::NotRunning) {
        stop(weston);
        // weston's errors went to a file in the temporary directory, so they have to be read
        // before the function returns and removes it.
        QFile log(runtime.filePath(QStringLiteral("weston.log")));
        log.open(QIODevice::ReadOnly);
        QFAIL(qPrintable(QStringLiteral("weston did not start: ") +
                         QString::fromLocal8Bit(log.readAll())));
    }

    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Makes libwayland print each request the client sends, which is what the search below reads.
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    QProcess program;
    TestProcesses::endWithTest(program);
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(binary, {});
    QByteArray log;
    const QByteArray appId = "set_app_id(\"" + AppId.toLatin1() + "\")";
    const bool shown = DesktopFixture::waitUntil(
        [&] {
            // readAll hands over only what is new, so the pieces are joined; a message cut between
            // two reads is still found whole. The search for a buffer starts at the application
            // id, so one attached earlier doesn't count.
            log += program.readAll();
            const qsizetype named = log.indexOf(appId);
            return (named >= 0 && log.indexOf("attach(wl_buffer", named) >= 0) ||
                   program.state() == QProcess::NotRunning;
        },
        20000);
    // Has to be read before stop, which ends the program. The wait is also satisfied by a program
    // that exited, so both values are needed: it showed its window and was still alive.
    const bool running = program.state() == QProcess::Running;
    stop(program);
    stop(weston);
    QVERIFY2(shown && running, qPrintable(QStringLiteral("no window with its id on Wayland:\n") +
                                          QString::fromLocal8Bit(log.right(3000))));
}

} // namespace

class tst_DebPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dependsOnWhatItLoadsAndNoMore();
    void carriesTheDesktopIntegration();
    void buildRunsNativelyUnderWayland();
    void installsRunsAndRemovesCleanly();

private:
    // Path of the package file, set by initTestCase before the test functions run.
    QString m_deb;
};

// When this fails, QTest runs none of the test functions. An unset variable leaves the path empty,
// which counts as a missing file.
void tst_DebPackage::initTestCase()
{
    m_deb = qEnvironmentVariable("CIFRELIA_DEB");
    QVERIFY2(QFileInfo::exists(m_deb), qPrintable(QStringLiteral("no package at ") + m_deb));
    QVERIFY(QFileInfo(m_deb).fileName().startsWith(QLatin1String("cifrelia_1.0.0_")));
}

void tst_DebPackage::dependsOnWhatItLoadsAndNoMore()
{
    // Asked for several fields, dpkg-deb puts each name before its value, as the checks below
    // expect; asked for a single one, as further down, it prints the bare value.
    const Run fields =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Package"),
                                         QStringLiteral("Version"), QStringLiteral("Depends")});
    QCOMPARE(fields.exitCode, 0);
    QVERIFY2(fields.output.contains(QLatin1String("Package: cifrelia\n")),
             qPrintable(fields.output));
    QVERIFY2(fields.output.contains(QLatin1String("Version: 1.0.0\n")), qPrintable(fields.output));

    // The names in a relation field, without their versions.
    const auto names = [this](const char *field) {
        const Run value =
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QLatin1String(field)});
        QStringList packages;
        // "libc6 (>= 2.34), libstdc++6 (>= 11)" becomes libc6 and libstdc++6: split at the commas,
        // then cut at the first space.
        for (const QString &item :
             value.output.trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts))
            packages.append(item.trimmed().section(QLatin1Char(' '), 0, 0));
        return packages;
    };
    const QStringList depends = names("Depends");

    // The linked libraries, named as dpkg-shlibdeps names them on this
    // system, with the versions it computes: their packages' names differ
    // from release to release. It runs on the packaged binary, in a folder
    // of its own, as CPack runs it.
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, tree.path()}).exitCode,
             0);
    QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("debian")));
    // dpkg-shlibdeps refuses to work without a debian/control in its current directory; an empty
    // one is enough here.
    QFile control(tree.filePath(QStringLiteral("debian/control")));
    QVERIFY(control.open(QIODevice::WriteOnly));
    control.close();
    // The shell receives the tree as $0 and the binary's path as $1, so "$0$1" is the unpacked
    // copy, as in /tmp/x/usr/bin/cifrelia, and no path needs quoting inside the script. With -O
    // the result goes to standard output instead of a substvars file.
    const Run shlibs =
        run(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("cd \"$0\" && dpkg-shlibdeps -O -e \"$0$1\""),
             tree.path(), InstalledBinary});
    QCOMPARE(shlibs.exitCode, 0);
    QStringList expected;
    for (const QString &line : shlibs.output.split(QLatin1Char('\n'))) {
        // Warnings share the merged output, so only the line with the variable counts. Taking all
        // sections from the first on keeps later equals signs: "shlibs:Depends=libc6 (>= 2.34)"
        // yields "libc6 (>= 2.34)".
        if (line.startsWith(QLatin1String("shlibs:Depends=")))
            for (const QString &item : line.section(QLatin1Char('='), 1).split(QLatin1Char(',')))
                expected.append(item.trimmed());
    }
    QStringList actual;
    for (const QString &item :
         run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")})
             .output.trimmed()
             .split(QLatin1Char(','), Qt::SkipEmptyParts))
        actual.append(item.trimmed());
    expected.sort();
    actual.sort();
    // Two empty lists would compare equal, so the computed one has to hold something first.
    QVERIFY2(!expected.isEmpty(), qPrintable(shlibs.output));
    QCOMPARE(actual, expected);
    // The Wayland platform plugin is loaded at run time, so no linker names
    // it; it is recommended, as a machine running X11 alone does without it.
    QVERIFY2(!depends.contains(QLatin1String("qt6-wayland")), qPrintable(depends.join(u',')));
    QCOMPARE(names("Recommends"), QStringList{QStringLiteral("qt6-wayland")});
    for (const QString &package : depends) {
        QVERIFY2(!package.endsWith(QLatin1String("-dev")), qPrintable(package));
        QVERIFY2(!package.startsWith(QLatin1String("fonts-")),
                 qPrintable(package)); // the font is built in
        for (const char *tool :
             {"cmake", "ninja-build", "g++", "gcc", "build-essential", "qt6-base-dev-tools"})
            QVERIFY2(package != QLatin1String(tool), qPrintable(package));
    }
}

void tst_DebPackage::carriesTheDesktopIntegration()
{
    const Run listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_deb});
    QCOMPARE(listing.exitCode, 0);
    QStringList files;
    for (const QString &line : listing.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // A line of the listing reads "-rw-r--r-- root/root 1234 2024-01-01 12:00
        // ./usr/bin/cifrelia": the owner is column 1, the path the last one. Dropping the leading
        // dot makes it an absolute path to compare with.
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        QVERIFY2(columns.value(1) == QLatin1String("root/root"), qPrintable(line));
        const QString path = columns.last();
        QVERIFY2(path.startsWith(QLatin1String("./usr/")) || path == QLatin1String("./usr/"),
                 qPrintable(path));
        if (!path.endsWith(QLatin1Char('/')))
            files.append(path.mid(1));
    }
    QStringList expected{
        InstalledBinary,
        QStringLiteral("/usr/share/applications/") + AppId + QStringLiteral(".desktop"),
        QStringLiteral("/usr/share/metainfo/") + AppId + QStringLiteral(".metainfo.xml"),
        QStringLiteral("/usr/share/man/man1/cifrelia.1.gz"),
        QStringLiteral("/usr/share/man/es/man1/cifrelia.1.gz"),
        QStringLiteral("/usr/share/doc/cifrelia/copyright"),
        QStringLiteral("/usr/share/doc/cifrelia/changelog.gz")};
    // Both %1 marks take the same number, so 32 gives 32x32.
    for (int size : {32, 64, 128, 256})
        expected.append(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/").arg(size) + AppId +
                        QStringLiteral(".png"));
    // Only absences fail here; further files below /usr are accepted.
    for (const QString &file : expected)
        QVERIFY2(files.contains(file), qPrintable(file));
}

void tst_DebPackage::buildRunsNativelyUnderWayland()
{
    // The binary from the build tree is used, so this needs neither root nor an installation.
    runsUnderWayland(qEnvironmentVariable("CIFRELIA_BINARY"));
}

void tst_DebPackage::installsRunsAndRemovesCleanly()
{
    if (geteuid() != 0)
        QSKIP("installing a package needs root");
    // One installation at a time on this machine, whichever build tree runs it.
    QLockFile lock(QDir::temp().filePath(QStringLiteral("cifrelia-debpackage.lock")));
    // Zero stops the lock from going stale by age; by default that happens after 30 seconds, and
    // an installation with its two program runs may take longer.
    lock.setStaleLockTime(0);
    QVERIFY2(lock.tryLock(300000), "another run of this test holds the machine");
    // Asked only once the lock is held, or the package of a parallel run could be taken for the
    // machine's own. It also comes before the purge guard exists, so skipping leaves an existing
    // installation alone.
    if (packageInstalled())
        QSKIP("cifrelia is installed on this machine already: the test would remove it");

    // Whatever happens below, the machine is left as it was found.
    struct Purge
    {
        // Runs on each return below, including those inside the QVERIFY macros. As it is declared
        // after the lock, it is destroyed first, and the package is gone before another run may
        // begin.
        ~Purge() { dpkg({QStringLiteral("--purge"), QStringLiteral("cifrelia")}); }
    } purge;

    const Run install = dpkg({QStringLiteral("--install"), m_deb});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    QVERIFY(packageInstalled());

    const QString entry =
        QStringLiteral("/usr/share/applications/") + AppId + QStringLiteral(".desktop");
    QCOMPARE(desktopEntryValue(entry, QStringLiteral("Exec")), QStringLiteral("cifrelia"));
    QCOMPARE(desktopEntryValue(entry, QStringLiteral("Icon")), AppId);
    QVERIFY(QFileInfo::exists(QStringLiteral("/usr/share/icons/hicolor/32x32/apps/") + AppId +
                              QStringLiteral(".png")));
    const QString wmClass = desktopEntryValue(entry, QStringLiteral("StartupWMClass"));
    QVERIFY(!wmClass.isEmpty());

    {
        // The inner block destroys this desktop before the Wayland run starts.
        DesktopFixture desktop;
        QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
        QVERIFY2(desktop.launch({}, InstalledBinary), qPrintable(desktop.errorString()));
        // The desktop matches the window to its menu entry by this class.
        QCOMPARE(windowClass(desktop.display(), desktop.window()), wmClass);
    }
    runsUnderWayland(InstalledBinary);
    // A failure in the function above doesn't leave this one by itself; returning here still
    // purges through the guard.
    if (QTest::currentTestFailed())
        return;

    // Purged explicitly because the guard ignores dpkg's result, while here the removal itself is
    // under test.
    const Run remove = dpkg({QStringLiteral("--purge"), QStringLiteral("cifrelia")});
    QVERIFY2(remove.exitCode == 0, qPrintable(remove.output));
    QVERIFY(!packageInstalled());
    QVERIFY(!QFileInfo::exists(InstalledBinary));
    QVERIFY(!QFileInfo::exists(entry));
    QVERIFY(!QDir(QStringLiteral("/usr/share/doc/cifrelia")).exists());
}

// A guiless main creates only a QCoreApplication, so the test itself needs no display; the
// programs it starts get theirs from the desktops above.
QTEST_GUILESS_MAIN(tst_DebPackage)
#include "tst_debpackage.moc"
