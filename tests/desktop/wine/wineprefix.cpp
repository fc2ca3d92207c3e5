// SPDX-License-Identifier: GPL-3.0-or-later
#include "wineprefix.h"

#include "testprocesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

WinePrefix::WinePrefix(const QString &wine)
    : m_wine(wine), m_server(QFileInfo(wine).dir().filePath(QStringLiteral("wineserver")))
{
}

WinePrefix::~WinePrefix()
{
    stopServer();
}

QString WinePrefix::path() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("prefix")) : QString();
}

QString WinePrefix::logPath() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("wine.log")) : QString();
}

QString WinePrefix::logTail() const
{
    QFile log(logPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(log.readAll().right(3000));
}

QStringList WinePrefix::environment() const
{
    // No prompts to install Wine's .NET and HTML engines, which nothing here
    // uses, and none of Wine's own chatter.
    return {QStringLiteral("WINEPREFIX=") + path(), QStringLiteral("WINEDEBUG=-all"),
            QStringLiteral("WINEDLLOVERRIDES=mscoree,mshtml=")};
}

bool WinePrefix::create(QString *error)
{
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid() || !QDir(m_dir->path()).mkdir(QStringLiteral("prefix"))) {
        *error = QStringLiteral("cannot make a folder for the Wine prefix");
        return false;
    }
    // Made with no display: nothing it shows is needed. The server that
    // wineboot starts for itself is ended again, for each desktop to start
    // one of its own.
    QProcessEnvironment none = QProcessEnvironment::systemEnvironment();
    none.remove(QStringLiteral("DISPLAY"));
    none.remove(QStringLiteral("WAYLAND_DISPLAY"));
    int exitCode = -1;
    const bool made =
        run({QStringLiteral("wineboot"), QStringLiteral("--init")}, none, &exitCode, error);
    stopServer();
    if (made && exitCode != 0) {
        *error = QStringLiteral("wineboot ended with %1: %2").arg(exitCode).arg(logTail());
        return false;
    }
    return made;
}

bool WinePrefix::run(const QStringList &arguments, const QProcessEnvironment &desktop,
                     int *exitCode, QString *error)
{
    std::unique_ptr<QProcess> process =
        TestProcesses::startProgram(m_wine, arguments, desktop, environment(), logPath(), error);
    if (!process)
        return false;
    if (!TestProcesses::waitForProcessExit(process.get(), 120000, exitCode)) {
        *error = QStringLiteral("wine %1 did not end: %2")
                     .arg(arguments.join(QLatin1Char(' ')), logTail());
        TestProcesses::stopProcess(process);
        return false;
    }
    return true;
}

bool WinePrefix::runServerTool(const QStringList &arguments, QString *error)
{
    std::unique_ptr<QProcess> process =
        TestProcesses::startProgram(m_server, arguments, QProcessEnvironment::systemEnvironment(),
                                    environment(), logPath(), error);
    int exitCode = -1;
    if (!process || !TestProcesses::waitForProcessExit(process.get(), 30000, &exitCode)) {
        TestProcesses::stopProcess(process);
        return false;
    }
    return exitCode == 0;
}

bool WinePrefix::startServer(const QProcessEnvironment &desktop, int dotsPerInch, QString *error)
{
    stopServer();
    // In the foreground, persistent: it stays until it is ended, and it is
    // this test's own child, ending with it.
    m_serverProcess = TestProcesses::startProgram(
        m_server, {QStringLiteral("--foreground"), QStringLiteral("--persistent")}, desktop,
        environment(), logPath(), error);
    if (!m_serverProcess)
        return false;
    // The first program connects once the server listens, retrying until it
    // does; Windows' resolution is read by each program as it starts.
    int exitCode = -1;
    if (!run({QStringLiteral("reg"), QStringLiteral("add"),
              QStringLiteral("HKCU\\Control Panel\\Desktop"), QStringLiteral("/v"),
              QStringLiteral("LogPixels"), QStringLiteral("/t"), QStringLiteral("REG_DWORD"),
              QStringLiteral("/d"), QString::number(dotsPerInch), QStringLiteral("/f")},
             desktop, &exitCode, error))
        return false;
    if (exitCode != 0) {
        *error = QStringLiteral("reg add LogPixels ended with %1: %2").arg(exitCode).arg(logTail());
        return false;
    }
    if (m_serverProcess->state() != QProcess::Running) {
        *error = QStringLiteral("the Wine server did not stay: ") + logTail();
        return false;
    }
    return true;
}

void WinePrefix::stopServer()
{
    if (!m_dir)
        return;
    // wineserver -k ends the prefix's server, whoever started it, and with
    // it every Windows process of the prefix.
    QString ignored;
    runServerTool({QStringLiteral("-k")}, &ignored);
    if (m_serverProcess &&
        !TestProcesses::waitForProcessExit(m_serverProcess.get(), 10000, nullptr))
        qWarning("the Wine server did not end when asked to");
    TestProcesses::stopProcess(m_serverProcess);
    // And wait until it is gone, the one wineboot started too.
    runServerTool({QStringLiteral("-w")}, &ignored);
}
