#!/usr/bin/env bash
# The first command: installs what is missing, builds the suite, makes the sample station in station/
# when there is none, schedules tomorrow when it is empty (a new station also gets the few days before,
# so that the history has something to show), and then opens the main menu on a terminal, or prints
# tomorrow's work sheet without one. An existing station is never overwritten.
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)
bin=$top/build/bin
jobs=${KADENTRA_JOBS:-$(nproc 2>/dev/null || echo 4)}

./install-needs.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" >/dev/null

for program in ZANTOR PADRIM MURZEL; do
    if [ ! -x "$bin/$program" ]; then
        echo "run.sh: $program is not built yet, so no day can be scheduled; the build has finished."
        exit 1
    fi
done

new_station=no
if [ ! -e station/11LP.DAT ]; then
    "$bin/mkstation" sample station
    new_station=yes
fi
cd station

# A scheduling run goes ZANTOR, PADRIM, MURZEL ... PADRIM, NIBRO, each starting the next in its place.
schedule() {  # schedule YYYY-MM-DD
    "$bin/ZANTOR" --when-empty "$1" </dev/null >>run.log 2>&1 || {
        echo "run.sh: scheduling $1 failed; run.log in station/ says why:"
        tail -5 run.log
        exit 1
    }
}

if [ "$new_station" = yes ]; then
    for back in 3 2 1 0; do schedule "$(date -d "-$back day" +%F)"; done
fi
tomorrow=$(date -d tomorrow +%F)
schedule "$tomorrow"

# The newest work sheet printed for tomorrow: its hour headings carry the day as mm/dd/yy.
work_sheet() {
    local day sheet
    day=$(date -d tomorrow +%m/%d/%y)
    for sheet in $(ls -t -- *28.PRN 2>/dev/null); do
        if grep -a -q "$day  *W O R K" "$sheet"; then
            echo "run.sh: tomorrow ($tomorrow) is scheduled; its work sheet, station/$sheet:"
            # The print viewer leaves out the printer's control strings; cat as its pager keeps it quiet.
            PAGER=cat "$bin/VIEW" "$sheet"
            return
        fi
    done
    echo "run.sh: tomorrow ($tomorrow) is scheduled, but no work sheet of it is left in station/."
}

if [ -t 0 ] && [ -t 1 ]; then
    if [ -x "$bin/MAIN" ]; then
        exec "$bin/MAIN"
    fi
    echo "run.sh: the main menu (MAIN) is not built yet, so it cannot be opened."
fi
work_sheet
