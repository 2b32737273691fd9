#!/usr/bin/env bash
# Run by hand, not by the test command: the board shared between Windows programs under Wine.
# Three clients of ZELTIX.dll poll the board in tight loops; a fourth makes CALLS calls; then
# zeltix-sim.exe writes WRITES times. Prints the wineserver's descriptors on the state file and
# how long the writes took.
#   tests/stand_in/attack_the_state_file_under_wine.sh BUILD_WIN [CALLS [WRITES]]
# BUILD_WIN is the cross-build's folder (build-win); its bin/ holds ZELTIX.dll and zeltix-sim.exe.
set -uo pipefail
build=$(realpath "$1")
calls=${2:-100000}
writes=${3:-20}
bin=$build/bin
wine=$build/wine/wine
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; WINEPREFIX=$work/prefix /usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
cp -a "$build/wine/prefix" "$work/prefix"
export TARVEL_WINE_PREFIX=$work/prefix WINEPATH=$bin
ZELTIX_SIM_STATE='Z:'$(echo "$work/board.state" | tr / '\\')
export ZELTIX_SIM_STATE
cat >"$work/client.c" <<'C'
#include <stdlib.h>
unsigned __stdcall RelInPort(unsigned, unsigned);
int main(int argc, char** argv) {
    for (long i = 0, n = atol(argv[1]); i < n; ++i) RelInPort(0, 0);
    return 0;
}
C
x86_64-w64-mingw32-gcc -O2 -o "$work/client.exe" "$work/client.c" "$bin/ZELTIX.dll" || exit 1
ms() { echo $(($(date +%s%N) / 1000000)); }
descriptors() {
    local n=0 p
    for p in $(pgrep wineserver); do
        n=$((n + $(ls -l /proc/"$p"/fd 2>/dev/null | grep -c "$work/board.state")))
    done
    echo $n
}
"$wine" "$bin/zeltix-sim.exe" reset
start=$(ms)
"$wine" "$bin/zeltix-sim.exe" input 1 on
echo "a write alone: $(($(ms) - start)) ms"
for _ in 1 2 3; do "$wine" "$work/client.exe" 1000000000 2>>"$work/said" & done
sleep 5
echo "wineserver descriptors on the state file with three clients polling: $(descriptors)"
start=$(ms)
"$wine" "$work/client.exe" "$calls" 2>>"$work/said" &
caller=$!
peak=0
while kill -0 $caller 2>/dev/null; do
    n=$(descriptors)
    [ "$n" -gt $peak ] && peak=$n
    sleep 0.5
done
echo "$calls calls in $(($(ms) - start)) ms; descriptors at the peak: $peak, after: $(descriptors)"
slowest=0 total=0 failed=0
for ((i = 0; i < writes; ++i)); do
    start=$(ms)
    "$wine" "$bin/zeltix-sim.exe" input $((i % 16)) on 2>>"$work/said" || failed=$((failed + 1))
    took=$(($(ms) - start))
    total=$((total + took))
    [ $took -gt $slowest ] && slowest=$took
done
echo "writes while three clients poll: slowest $slowest ms, mean $((total / writes)) ms, failed $failed of $writes"
echo "what the programs said: $(grep -v '^fixme\|^err:' "$work/said" | sort | uniq -c | cut -c 1-200)"
