/*
 * Answers, from the platform name and the session bus, which kind of tray a new icon gets and how
 * to read the host's activations. kindForNewIcon repeats Qt's own StatusNotifierHost check on X11,
 * while watcherOwner gathers the watcher's connection, the owner of org.gnome.Shell and the
 * watcher's process name, which isGnomeShell and activateMeans then judge. Built without D-Bus
 * support, every query falls back to XEmbed, an empty owner and single-click activations.
 */
#include "trayhost.h"

#include <QFile>
#include <QGuiApplication>
#include <QSystemTrayIcon>

#ifdef ZOVUZOR_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#endif

namespace {
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

const QString gnomeShellService = QStringLiteral("org.gnome.Shell");

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

#ifdef ZOVUZOR_HAVE_DBUS
QString ownerOf(QDBusConnectionInterface* bus, const QString& service) {
    const QDBusReply<QString> owner = bus->serviceOwner(service);
    // A failed reply, as for a service nobody owns, gives an empty string, which callers read as
    // no owner.
    return owner.isValid() ? owner.value() : QString();
}

QString processName(uint pid) {
    // The process's short command name from /proc; empty when that file cannot be opened.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

// The same question Qt asks before it makes a tray icon on X11.
bool statusNotifierHostRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(watcherService, watcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Blocks for at most five seconds; no reply, an error reply or an empty answer all count as no
    // host registered.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}
#endif
} // namespace

namespace trayhost {
TrayKind kindForNewIcon() {
#ifdef ZOVUZOR_HAVE_DBUS
    // Off X11 the icon goes to the X11 tray path.
    if (onX11())
        return statusNotifierHostRegistered() ? TrayKind::StatusNotifier : TrayKind::XEmbed;
#endif
    return TrayKind::XEmbed;
}

bool available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

WatcherOwner watcherOwner() {
    WatcherOwner owner;
#ifdef ZOVUZOR_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* busd = bus.isConnected() ? bus.interface() : nullptr;
    if (!busd)
        return owner;
    owner.connection = ownerOf(busd, watcherService);
    // Without a watcher the other fields stay empty, so isGnomeShell returns false and activations
    // mean single clicks.
    if (owner.connection.isEmpty())
        return owner;
    owner.gnomeShellOwner = ownerOf(busd, gnomeShellService);
    if (const QDBusReply<uint> pid = busd->servicePid(owner.connection); pid.isValid())
        owner.processName = processName(pid.value());
#endif
    return owner;
}

bool isGnomeShell(const WatcherOwner& owner) {
    if (owner.connection.isEmpty())
        return false;
    return owner.connection == owner.gnomeShellOwner || owner.processName == QLatin1String("gnome-shell");
}

ActivateMeans activateMeans(const WatcherOwner& owner) {
    return isGnomeShell(owner) ? ActivateMeans::DoubleClick : ActivateMeans::Click;
}
} // namespace trayhost
