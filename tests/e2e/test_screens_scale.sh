#!/bin/bash
# desktop: --no-tray
# Notes keep their stored place and size exactly at any scale of the desktop: a start and an exit under
# openbox write back the very twips that were read, at 100, 125, 150 and 200 % (Xft.dpi 96, 120, 144,
# 192), also for sizes that are no whole number of pixels and for a rolled-up note. A note stored at
# 1000,400 pixels at 100 % lies beyond the screen at a larger scale (a place in twips is a physical
# one): it comes up wholly on the screen.
[ -n "${SCREENS_DISPLAY:-}" ] || exec bash "$(dirname "$0")/screens.sh" --monitors 1280x1024 -- bash "$0" "$@"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screenlib.sh"

# Every note but the last fits the screen even at 200 % (640 x 512 scaled pixels).
kept=("1500 1500 2400 1800" "4500 1500 3000 4500" "1510 4500 2410 1790" "7800 1500 1500 390")
seed() {
    {
        printf '[Settings]\nTotal=5\n\n'
        local i=1 note
        for note in "${kept[@]}"; do
            # shellcheck disable=SC2086
            note_section $i $note
            i=$((i + 1))
        done
        note_section 5 15000 6000 2250 1800
    } | seed_ini
    # the rolled-up note keeps the height it rolls down to
    sed -i '/^\[Paplet%204\]/,/^$/ s/^oldheight=.*/oldheight=1800/' "$INI"
}

start_wm
for dpi in 96 120 144 192; do
    set_scale "$dpi"
    seed
    start_zovuzor "dpi$dpi"
    wait_settled 5
    all_within 1280 1024 || error "at Xft.dpi $dpi a note is off the screen:
$(note_geometries)"
    if [ "$dpi" = 144 ]; then
        screenshot scale150
        # 1800 and 4500 twips are 120 and 300 pixels at 100 %, 180 and 450 device pixels at 150 %
        heights=$(note_geometries | awk '$3 == 240 || $3 == 300 {print $3 "x" $4}' | sort | tr '\n' ' ')
        [ "$heights" = "240x180 300x450 " ] || error "at 150 % the notes are $heights, not 240x180 300x450"
    fi
    stop_zovuzor
    for i in 1 2 3 4; do
        expect_stored "Paplet $i" "${kept[$((i - 1))]}"
    done
    expect_eq "rolled-up note's full height at Xft.dpi $dpi" 1800 "$(ini_raw 'Paplet 4' oldheight)"
    expect_quiet_log "dpi$dpi"
done
