#!/bin/bash
# desktop: --no-tray
# Notes stored beyond each edge of the screen, far away or larger than it come up wholly on the screen,
# with no window manager and under openbox; a note on the screen stays exactly where it was. The screen
# made smaller while the program runs brings every note that no longer fits back onto it.
[ -n "${SCREENS_DISPLAY:-}" ] || exec bash "$(dirname "$0")/screens.sh" --monitors 1280x1024 -- bash "$0" "$@"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screenlib.sh"

# 15 twips a pixel; the widths (200 + n pixels) tell the notes apart.
seed() {
    {
        printf '[Settings]\nTotal=9\n\n'
        note_section 1 1500 1500 3000 2250          # on the screen
        note_section 2 18000 3000 3015 2250         # beyond the right edge
        note_section 3 4500 14250 3030 2250         # beyond the bottom edge
        note_section 4 -7500 -4500 3045 2250        # at a negative place
        note_section 5 450000 450000 3060 2250      # far away
        note_section 6 -450000 7500 3075 2250       # far away to the left
        note_section 7 1500 1500 30000 24000        # larger than the screen
        note_section 8 18000 3000 3090 2250 False   # hidden, beyond the right edge
        note_section 9 9000 -150 3105 2250          # just above the top edge
    } | seed_ini
}
on_screen="100 100 200 150
1079 200 201 150
300 874 202 150
0 0 203 150
1076 874 204 150
0 500 205 150
0 0 1280 1024
600 0 207 150"

# ---- no window manager; then the screen shrinks from 1280x1024 to 1024x768 ----
seed
start_zovuzor bare
expect_geometries "no window manager" "$on_screen"
screenshot bare
bash "$(dirname "$0")/screens.sh" resize 1024x768 || fail "could not resize the screen"
expect_geometries "screen shrunk to 1024x768" "100 100 200 150
823 200 201 150
300 618 202 150
0 0 203 150
820 618 204 150
0 500 205 150
0 0 1024 768
600 0 207 150"
screenshot shrunk
stop_zovuzor
expect_stored 'Paplet 1' "1500 1500 3000 2250"
expect_stored 'Paplet 2' "12345 3000 3015 2250"
expect_stored 'Paplet 3' "4500 9270 3030 2250"
expect_stored 'Paplet 7' "0 0 15360 11520"
expect_stored 'Paplet 8' "12270 3000 3090 2250"
expect_eq "the hidden note stays hidden" False "$(ini_raw 'Paplet 8' visible)"

# ---- openbox, on the full screen again ----
bash "$(dirname "$0")/screens.sh" resize 1280x1024 || fail "could not resize the screen"
start_wm
seed
start_zovuzor openbox
expect_geometries "under openbox" "$on_screen"
screenshot openbox
stop_zovuzor
expect_stored 'Paplet 1' "1500 1500 3000 2250"
expect_stored 'Paplet 2' "16185 3000 3015 2250"
expect_stored 'Paplet 4' "0 0 3045 2250"
expect_stored 'Paplet 5' "16140 13110 3060 2250"
expect_stored 'Paplet 7' "0 0 19200 15360"
expect_stored 'Paplet 8' "16110 3000 3090 2250"
expect_stored 'Paplet 9' "9000 0 3105 2250"
expect_quiet_log bare
expect_quiet_log openbox
