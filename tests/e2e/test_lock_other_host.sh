#!/bin/bash
# A home shared between machines: a lock left by Zovuzor on another machine (a live process number there,
# in the place earlier versions kept it and under that machine's name) never blocks a start here; the
# guard still refuses a second instance on this machine, also without a runtime folder.
source "$(dirname "$0")/lib.sh"

seed_ini <<'EOF2'
[Settings]
Total=1
language=0

[Paplet%201]
text=shared home
left=1500
top=1500
height=1800
oldheight=1800
width=3000
visible=True
EOF2
folder=$(dirname "$INI")
for lock in zovuzor.lock zovuzor-otherhost.lock; do
    printf '%s\nzovuzor\notherhost\n' "$$" >"$folder/$lock"
done

start_zovuzor
poll_out 20 client_windows "$ZPID" >/dev/null || fail "the lock of another machine kept the program from starting"
find_message "$ZPID" >/dev/null && fail "a message came up at the start"
tray_exit "$ZPID" || fail "could not choose exit"
wait_exit "$ZPID" 15 || fail "exit did not end the program"
expect_eq "exit status" 0 "$EXIT_STATUS"

# without a runtime folder (a start from a plain ssh session): the lock in the store's folder, named
# after this machine, still keeps one instance
unset XDG_RUNTIME_DIR
start_zovuzor first
first=$ZPID
poll_out 20 client_windows "$first" >/dev/null || fail "no start without a runtime folder"
ls "$folder" | grep -q "^zovuzor-$(hostname | tr -c 'A-Za-z0-9.\n-' _).lock$" ||
    fail "no lock named after this machine in $folder: $(ls "$folder")"
start_zovuzor second
dismiss_message "$ZPID" 15 second-instance || fail "the second instance did not say Zovuzor runs"
wait_exit "$ZPID" 10 || fail "the second instance did not end"
alive "$first" || fail "the first instance ended"
ZPID=$first
tray_exit "$first" || fail "could not choose exit"
wait_exit "$first" 15 || fail "exit did not end the program"
expect_quiet_log first
