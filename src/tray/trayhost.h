#pragma once

// The two kinds of notification area the icon may live in. Qt picks one when a QSystemTrayIcon is made:
// - StatusNotifier: a StatusNotifierItem host on the session bus (KDE Plasma, XFCE, LXQt, MATE, Cinnamon,
//   GNOME with the AppIndicator extension). The host draws the icon and the menu the item exports over
//   D-Bus and reports each left click as one activation; it never reports a double click.
// - XEmbed: the X11 system tray (and the native trays elsewhere), which report double clicks and the right
//   button themselves and leave the menu to the program.
enum class TrayKind { XEmbed, StatusNotifier };

namespace trayhost {
// The kind Qt chooses when the program's first icon is made: on X11 the D-Bus tray when a
// StatusNotifierHost is registered with the session bus's StatusNotifierWatcher, the X11 tray otherwise.
// Qt decides once for the whole run: a notification area that comes up later gets the icon only through
// the X11 tray protocol (which the panels of XFCE, MATE, LXQt, Cinnamon and KDE Plasma also host).
TrayKind kindForNewIcon();
// Whether any notification area is there to show the icon (either kind).
bool available();
} // namespace trayhost
