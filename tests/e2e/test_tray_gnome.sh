#!/bin/bash
# desktop: --gnome
# The tray on GNOME Shell with the AppIndicator extension. The extension opens the item's menu on a single
# left click and sends one Activate for a double click: that one Activate opens the about box. The menu's
# "new" and exit are chosen as the shell does when the user clicks them in the menu it draws (the item's
# exported D-Bus menu: AboutToShow, then a "clicked" event); exit writes the store. The shell's panel
# itself is out of xdotool's reach.
source "$(dirname "$0")/lib.sh"

seed_ini <<STORE
[Settings]
Total=1

[Paplet%201]
text=first note
left=1500
top=1500
height=1800
oldheight=1800
width=2400
visible=True
STORE

# menu_item_id LABEL: the id of the exported menu's item with that label
menu_item_id() {
    local name path
    name=$(sni_item "$ZPID") || return 1
    path=$(dbus_get "$name" /StatusNotifierItem org.kde.StatusNotifierItem Menu | tr -d '"') || return 1
    dbus_call "$name" "$path" com.canonical.dbusmenu.GetLayout int32:0 int32:-1 array:string: | python3 -c '
import json, sys
revision, (root_id, root_props, children) = json.load(sys.stdin)
ids = [cid for cid, props, _ in children if dict(props).get("label") == sys.argv[1]]
if not ids:
    sys.exit(1)
print(ids[0])' "$1"
}

# shell_clicks LABEL: the user clicks the item in the menu the shell draws
shell_clicks() {
    local name path id
    name=$(sni_item "$ZPID") || return 1
    path=$(dbus_get "$name" /StatusNotifierItem org.kde.StatusNotifierItem Menu | tr -d '"') || return 1
    id=$(poll_out 5 menu_item_id "$1") || return 1
    dbus_call "$name" "$path" com.canonical.dbusmenu.AboutToShow int32:0 >/dev/null || return 1
    dbus_call "$name" "$path" com.canonical.dbusmenu.Event "int32:$id" string:clicked variant:int32:0 uint32:0 >/dev/null
}

# close_window ID: ask the window manager to close the window, as its title bar's close button does (the
# shell does not hand the keyboard focus to xdotool's choice)
close_window() {
    python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
class Msg(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("msg", Msg), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
e = Event()
e.msg.type = 33  # ClientMessage
e.msg.window = int(sys.argv[1])
e.msg.message_type = x.XInternAtom(d, b"_NET_CLOSE_WINDOW", 0)
e.msg.format = 32
e.msg.l[0] = 0  # now
e.msg.l[1] = 2  # from a pager or tool
root = x.XDefaultRootWindow(d)
x.XSendEvent(d, root, 0, (1 << 20) | (1 << 19), ctypes.byref(e))  # SubstructureRedirect | SubstructureNotify
x.XFlush(d)
x.XCloseDisplay(d)
PY
}

start_zovuzor
item=$(poll_out 30 sni_item "$ZPID") || fail "the item did not register with GNOME Shell's watcher"
poll 20 count_is 1 || fail "expected the one visible note, got $(client_windows "$ZPID" | wc -l) windows"

# a double click: the shell sends one Activate
dbus_call "$item" /StatusNotifierItem org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null ||
    fail "could not call Activate"
about=$(wait_titled "$ZPID" '^about Zovuzor\.\.\.$' 10) || fail "one Activate from GNOME Shell did not open the about box"
screenshot about
close_window "$about"
poll 5 gone "$about" || fail "the about box does not close"
# the exported items are choosable again at once, before the shell asks for the menu
exit_choosable() { sni_menu "$ZPID" | grep -qxF "E_xit"; }
poll 5 exit_choosable || fail "the exported menu stays inert after the about box:
$(sni_menu "$ZPID")"

shell_clicks new || fail "could not choose new"
poll 10 count_is 2 || fail "new made no note window"

shell_clicks E_xit || fail "could not choose exit"
wait_exit "$ZPID" 15 || fail "exit did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"
expect_eq "Total after exit" 2 "$(ini_get Settings Total)"
expect_eq "note 1's text" "first note" "$(ini_get 'Paplet 1' text)"
expect_eq "the new note is saved shown" True "$(ini_get 'Paplet 2' visible)"
