#include "trayhost.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

#ifdef ZOVUZOR_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace {
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

#ifdef ZOVUZOR_HAVE_DBUS
// The same question Qt asks before it makes a tray icon on X11.
bool statusNotifierHostRegistered() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(watcherService, watcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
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
    if (onX11())
        return statusNotifierHostRegistered() ? TrayKind::StatusNotifier : TrayKind::XEmbed;
#endif
    return TrayKind::XEmbed;
}

bool available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}
} // namespace trayhost
