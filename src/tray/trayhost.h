#pragma once

#include <QObject>

// The two kinds of notification area the icon may live in. Qt picks one when a QSystemTrayIcon is made:
// - StatusNotifier: a StatusNotifierItem host on the session bus (KDE Plasma, XFCE, LXQt, MATE, Cinnamon,
//   GNOME with the AppIndicator extension). The host draws the icon and the menu the item exports over
//   D-Bus and reports each left click as one activation; it never reports a double click.
// - XEmbed: the X11 system tray (and the native trays elsewhere), which report double clicks and the right
//   button themselves and leave the menu to the program.
enum class TrayKind { XEmbed, StatusNotifier };

namespace trayhost {
// The kind Qt chooses for an icon made now: on X11 the D-Bus tray when a StatusNotifierHost is registered
// with the session bus's StatusNotifierWatcher, the X11 tray otherwise.
TrayKind kindForNewIcon();
// Whether any notification area is there to show the icon (either kind).
bool available();
} // namespace trayhost

// Reports a StatusNotifierHost that comes up on the session bus after start-up (a panel started later, the
// AppIndicator extension switched on). Qt does not move an icon made for the X11 tray over to it; the
// owner of the icon decides. Does nothing away from X11 or without a session bus.
class StatusNotifierHostWatch : public QObject {
    Q_OBJECT
public:
    explicit StatusNotifierHostWatch(QObject* parent = nullptr);

signals:
    void hostMayHaveAppeared();

private slots:
    void onHostRegistered();
};
