#!/bin/bash
# A file size limit (ulimit -f) that a save would cross: the program is not killed by SIGXFSZ; the save
# fails cleanly, the user is told why, the store is unchanged and nothing is left beside it but the
# recovery journal, which holds what the store could not take.
source "$(dirname "$0")/lib.sh"

# 200 hidden notes of about 1 KB: a store of about 230 KB, above a limit of 64 KiB
python3 - <<'PY' | seed_ini
n = 200
print("[Settings]\nTotal=%d\nlanguage=0\n" % n)
for i in range(1, n + 1):
    print("[Paplet%%20%d]\ntext=note %d %s\nvisible=False\n" % (i, i, "x" * 1000))
PY
cp "$INI" "$E2E_TMP/seeded.ini"
folder=$(dirname "$INI")

( ulimit -f 64 && exec "$ZOVUZOR" ) >>"$E2E_TMP/limited.log" 2>&1 </dev/null &
ZPID=$!
E2E_PIDS+=("$ZPID")
poll_out 30 tray_icon "$ZPID" >/dev/null || fail "no tray icon"
tray_choose "$ZPID" "$MENU_SAVE" || fail "could not choose save all"
dismiss_message "$ZPID" 30 save-failed || fail "no message about the failed save"
alive "$ZPID" || fail "the program was killed by the file size limit"
cmp -s "$INI" "$E2E_TMP/seeded.ini" || fail "the store changed although the save failed"
left=$(find "$folder" -mindepth 1 -maxdepth 1 \( -name '*.saving' -o -name '.paplt32-*' -o -name 'paplt32.ini.*' \) \
    ! -name paplt32.ini.journal)
[ -z "$left" ] || fail "left beside the store: $left"
# and it goes on working
open_tray_menu "$ZPID" >/dev/null || fail "the tray menu does not open after the failed save"
menu_keys "$ZPID" Escape || fail "Escape does not close the tray menu"
expect_quiet_log limited
