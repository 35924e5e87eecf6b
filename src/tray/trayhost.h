#pragma once

#include <QString>

// The two kinds of notification area the icon may live in. Qt picks one when a QSystemTrayIcon is made:
// - StatusNotifier: a StatusNotifierItem host on the session bus (KDE Plasma, XFCE, LXQt, MATE, Cinnamon,
//   GNOME with the AppIndicator extension). The host draws the icon and the menu the item exports over
//   D-Bus and reports left clicks as activations; it never reports a double click as such.
// - XEmbed: the X11 system tray (and the native trays elsewhere), which report double clicks and the right
//   button themselves and leave the menu to the program.
enum class TrayKind { XEmbed, StatusNotifier };

// What one activation from a StatusNotifierItem host stands for. Most hosts send one for every left click,
// so a double click arrives as two. GNOME Shell's AppIndicator extension opens the menu on a single click
// and sends one activation only for a double click.
enum class ActivateMeans { Click, DoubleClick };

// Who keeps the StatusNotifierWatcher on the session bus: the host's own process (GNOME Shell's extension,
// KDE's kded, the panels of XFCE, LXQt, MATE...).
struct WatcherOwner {
    QString connection;      // its unique connection name on the bus (":1.23"); empty: no watcher
    QString processName;     // the name of its process, as the system lists it; empty if unknown
    QString gnomeShellOwner; // the unique connection name that owns org.gnome.Shell, if any
};

namespace trayhost {
// The kind Qt chooses when the program's first icon is made: on X11 the D-Bus tray when a
// StatusNotifierHost is registered with the session bus's StatusNotifierWatcher, the X11 tray otherwise.
// Qt decides once for the whole run: a notification area that comes up later gets the icon only through
// the X11 tray protocol (which the panels of XFCE, MATE, LXQt, Cinnamon and KDE Plasma also host).
TrayKind kindForNewIcon();
// Whether any notification area is there to show the icon (either kind).
bool available();

// The watcher's owner as the session bus tells it.
WatcherOwner watcherOwner();
// GNOME Shell is recognised by its connection, which also owns org.gnome.Shell (this holds inside a
// sandbox too, where the process is out of sight), or by its process name.
bool isGnomeShell(const WatcherOwner& owner);
ActivateMeans activateMeans(const WatcherOwner& owner);
} // namespace trayhost
