#!/usr/bin/env bash
# The ZIP cannot look for a board maker's driver, so the program at its top must come without
# the stand-in, which would otherwise take the driver's place, and the simulated copy must come
# whole in a folder of its own.
#   zip_layout_test.sh ZIP TOP_FOLDER
set -euo pipefail
zip=$1
top=$2

listing=$(cmake -E tar tf "$zip")
has() { grep -qxF "$top/$1" <<<"$listing"; }

program_files=(tarvel-panel.exe tarvel-io.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll
    platforms/qwindows.dll styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll
    libwinpthread-1.dll)
status=0
for file in "${program_files[@]}"; do
    has "$file" || { echo "missing: $file"; status=1; }
    has "Simulated board/$file" || { echo "missing: Simulated board/$file"; status=1; }
done
for file in ZELTIX.dll zeltix-sim.exe; do
    has "$file" && { echo "beside the program: $file"; status=1; }
    has "Simulated board/$file" || { echo "missing: Simulated board/$file"; status=1; }
done
[ $status -eq 0 ] || { echo "$listing"; exit 1; }
echo "the ZIP keeps the stand-in in its own folder"
