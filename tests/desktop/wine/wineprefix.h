// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A Wine prefix of a test's own, made once (wineboot takes seconds) and used
// for every program the test runs through Wine, and the prefix's server.
// The server is started here, with its output and that of the services it
// brings up written to the prefix's log: Wine's services keep the output of
// whoever started them open for as long as they run. One server a desktop,
// for Wine's services connect to the X server of the first program; ending
// it ends every Windows process of the prefix, and no other.
class WinePrefix
{
public:
    // wine: Wine's loader (wine64); its server, wineserver, lies beside it.
    explicit WinePrefix(const QString &wine);
    ~WinePrefix();
    WinePrefix(const WinePrefix &) = delete;
    WinePrefix &operator=(const WinePrefix &) = delete;

    // Makes the prefix in a temporary folder; false with the error on failure.
    bool create(QString *error);
    QString path() const;
    QString wine() const { return m_wine; }
    // Where Wine's output goes, and its last lines, for a failure to show.
    QString logPath() const;
    QString logTail() const;
    // What a process run through Wine in this prefix needs in its environment.
    QStringList environment() const;

    // Starts the server for programs on the desktop whose environment is
    // given, with Windows' resolution (LogPixels) set to dotsPerInch first.
    bool startServer(const QProcessEnvironment &desktop, int dotsPerInch, QString *error);
    // Ends the server and every Windows process of the prefix.
    void stopServer();

private:
    // Runs a Windows program (or Wine's own) to its end; its exit code.
    bool run(const QStringList &arguments, const QProcessEnvironment &desktop, int *exitCode,
             QString *error);
    bool runServerTool(const QStringList &arguments, QString *error);

    QString m_wine;
    QString m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_serverProcess;
};
