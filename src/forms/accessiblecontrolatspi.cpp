// SPDX-License-Identifier: GPL-3.0-or-later
// AccessibleControl's part that speaks AT-SPI, the screen readers' bus on
// Linux desktops.
#include "accessiblecontrol.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariant>
#include <QWidget>

namespace {

// Where Qt's AT-SPI bridge puts the program's objects on the accessibility
// bus, and the name of the bus connection it opens there.
const char AccessiblePathPrefix[] = "/org/a11y/atspi/accessible/";
const char AccessibleRootPath[] = "/org/a11y/atspi/accessible/root";
const char BridgeConnection[] = "a11y";

// An AT-SPI object reference, (so): the bus name and the object's path.
QVariant objectReference(const QDBusConnection &bus, const QString &path)
{
    QDBusArgument reference;
    reference.beginStructure();
    reference << bus.baseService() << QDBusObjectPath(path);
    reference.endStructure();
    return QVariant::fromValue(reference);
}

} // namespace

void AccessibleControl::notifyVisible(QWidget *control, bool visible)
{
    if (!QAccessible::isActive())
        return;
    // The signal must come from the bridge's own connection: a reader files
    // each event under the sender's name.
    const QDBusConnection bus(QString::fromLatin1(BridgeConnection));
    if (!bus.isConnected())
        return;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    if (!iface)
        return;
    const QString path =
        QString::fromLatin1(AccessiblePathPrefix) + QString::number(QAccessible::uniqueId(iface));
    QDBusMessage signal = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    signal << QStringLiteral("visible") << int(visible) << 0
           << QVariant::fromValue(QDBusVariant(objectReference(bus, path)))
           << objectReference(bus, QString::fromLatin1(AccessibleRootPath));
    bus.send(signal);
}
