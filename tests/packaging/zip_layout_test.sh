#!/usr/bin/env bash
# The ZIP cannot look for a board maker's driver, so the program at its top must come without
# the stand-in, which would otherwise take the driver's place, and the simulated copy must come
# whole in a folder of its own.
#   zip_layout_test.sh ZIP TOP_FOLDER PROGRAM_FILES_LIST STAND_IN_FILES_LIST
# The lists name what the program's folder and the stand-in hold, a path a line.
set -euo pipefail
zip=$1
top=$2
mapfile -t program_files <"$3"
mapfile -t stand_in_files <"$4"
[ ${#program_files[@]} -gt 0 ] && [ ${#stand_in_files[@]} -gt 0 ] || {
    echo "empty file lists: $3, $4"
    exit 1
}

listing=$(cmake -E tar tf "$zip")
has() { grep -qxF "$top/$1" <<<"$listing"; }

status=0
for file in "${program_files[@]}"; do
    has "$file" || { echo "missing: $file"; status=1; }
    has "Simulated board/$file" || { echo "missing: Simulated board/$file"; status=1; }
done
for file in "${stand_in_files[@]}"; do
    has "$file" && { echo "beside the program: $file"; status=1; }
    has "Simulated board/$file" || { echo "missing: Simulated board/$file"; status=1; }
done
[ $status -eq 0 ] || { echo "$listing"; exit 1; }
echo "the ZIP keeps the stand-in in its own folder"
