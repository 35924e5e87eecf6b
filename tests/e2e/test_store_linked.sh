#!/bin/bash
# The store kept in a dotfiles folder, linked into the configuration folder (as GNU Stow, chezmoi or
# home-manager do it): a save writes the link's target, the link stays a link, nothing lands beside the
# link, and the dotfiles folder keeps its mode.
source "$(dirname "$0")/lib.sh"

dots=$HOME/dotfiles/zovuzor
mkdir -p "$dots"
chmod 755 "$HOME/dotfiles" "$dots"
cat >"$dots/paplt32.ini" <<'EOF2'
[Settings]
Total=1
language=0

[Paplet%201]
text=kept in dotfiles
left=1500
top=1500
height=1800
oldheight=1800
width=3000
visible=True
EOF2
chmod 644 "$dots/paplt32.ini"
mkdir -p "$(dirname "$INI")"
chmod 755 "$(dirname "$INI")"
ln -s "$dots/paplt32.ini" "$INI"

start_zovuzor
note=$(poll_out 20 client_windows "$ZPID") || fail "the linked store's note is not shown"
click_into_text "$note" || fail "the note did not take the focus"
xdotool key ctrl+End
xdotool type --delay 30 ' and typed'
poll 10 journal_holds_at "$dots/paplt32.ini.journal" 'kept in dotfiles and typed' ||
    fail "the journal is not beside the link's target"
tray_exit "$ZPID" || fail "could not choose exit"
wait_exit "$ZPID" 15 || fail "exit did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"

[ -L "$INI" ] || fail "the store's link was replaced"
expect_eq "the link's target" "$dots/paplt32.ini" "$(readlink "$INI")"
expect_eq "the text in the target" "kept in dotfiles and typed" "$(ini_get 'Paplet 1' text)"
expect_eq "dotfiles folder mode" 755 "$(stat -c %a "$dots")"
expect_eq "the configuration folder's mode" 755 "$(stat -c %a "$(dirname "$INI")")"
expect_eq "the target's mode" 600 "$(stat -c %a "$dots/paplt32.ini")"
left=$(ls -A "$(dirname "$INI")" | grep -v '^zovuzor-.*\.lock$')
expect_eq "beside the link" "paplt32.ini" "$left"
ls "$dots" | grep -q '^paplt32\.ini\.[0-9-]*$' || fail "no daily copy beside the target"
expect_quiet_log
