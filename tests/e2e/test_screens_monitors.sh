#!/bin/bash
# desktop: --no-tray
# Two monitors side by side: a note on either of them, or across the seam between them, stays exactly
# where it was; one beyond the outer edge comes onto the nearer monitor. When the second monitor is
# unplugged while the program runs, its notes come onto the first. With no window manager and under
# openbox.
[ -n "${SCREENS_DISPLAY:-}" ] ||
    exec bash "$(dirname "$0")/screens.sh" --monitors 1280x1024,1280x1024 -- bash "$0" "$@"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screenlib.sh"

# 15 twips a pixel; the widths (200 + n pixels) tell the notes apart.
seed() {
    {
        printf '[Settings]\nTotal=6\n\n'
        note_section 1 1500 1500 3000 2250      # on the first monitor
        note_section 2 22500 4500 3015 2250     # on the second
        note_section 3 18000 7500 3030 2250     # across the seam
        note_section 4 35355 13110 3045 2250    # in the second's lower right corner
        note_section 5 37500 1500 3060 2250     # beyond the second's right edge
        note_section 6 18000 14250 3075 2250    # across the seam, below the bottom, more on the second
    } | seed_ini
}
side_by_side="100 100 200 150
1500 300 201 150
1200 500 202 150
2357 874 203 150
2356 100 204 150
1280 874 205 150"
unplugged="100 100 200 150
1079 300 201 150
1078 500 202 150
1077 874 203 150
1076 100 204 150
1075 874 205 150"

two_screens_then_one() {
    local what=$1
    seed
    start_zovuzor "$what"
    expect_geometries "$what, two monitors" "$side_by_side"
    screenshot "$what-two"
    bash "$(dirname "$0")/screens.sh" unplug M2 || fail "could not unplug M2"
    expect_geometries "$what, the second monitor unplugged" "$unplugged"
    screenshot "$what-one"
    stop_zovuzor
    expect_stored 'Paplet 1' "1500 1500 3000 2250"
    expect_stored 'Paplet 2' "16185 4500 3015 2250"
    expect_stored 'Paplet 3' "16170 7500 3030 2250"
    expect_stored 'Paplet 6' "16125 13110 3075 2250"
    expect_quiet_log "$what"
}

two_screens_then_one bare
bash "$(dirname "$0")/screens.sh" plug M2 1280x1024+1280+0 || fail "could not plug M2 back"
start_wm
two_screens_then_one openbox
