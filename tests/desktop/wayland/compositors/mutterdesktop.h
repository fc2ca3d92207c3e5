// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "waylanddesktop.h"

#include <QObject>

// GNOME's mutter, headless with one virtual monitor, in a D-Bus session of
// its own with PipeWire beside it. The pointer goes in through a remote
// desktop session, and the pictures come out of the screen cast linked to
// it, read from PipeWire with GStreamer. mutter paints no desktop of its
// own (GNOME Shell would): the backdrop window is the desktop here.
class MutterDesktop : public QObject, public WaylandDesktop
{
    Q_OBJECT

public:
    MutterDesktop() = default;
    ~MutterDesktop() override;

    QString name() const override { return QStringLiteral("mutter"); }
    bool hasPointer() const override { return true; }

protected:
    bool startCompositor(const Options &options, QString *error) override;
    void stopCompositor() override;
    void pointerMotion(const QPoint &global) override;
    void pointerButton(int button, bool pressed) override;
    QImage grab(const QRect &area, qreal scale) const override;

private slots:
    void streamAdded(uint node);

private:
    bool startRemoteDesktop(QString *error);
    // Calls a method of the remote desktop session and waits for its answer.
    bool callSession(const QString &method, const QVariantList &arguments) const;

    std::unique_ptr<QProcess> m_pipewire;
    std::unique_ptr<QProcess> m_wireplumber;
    std::unique_ptr<QProcess> m_mutter;
    QString m_session;
    QString m_stream;
    uint m_node = 0;
};
