#!/usr/bin/env bash
# Builds in Release and prints the performance figures: this program against three floors
# measured in the same run (an empty window, one label and one button in the panel's fonts,
# and the panel's widget tree with no logic), then the cost of a tick. Figures only; nothing
# here fails on a missed goal.
# BENCH_IDLE_SECONDS (60), BENCH_RUNS (9) and BENCH_LATENCY_RUNS (10) shorten or lengthen it;
# BENCH_BUILD_DIR (build-bench) is where it builds. BENCH_BASELINE names another build's
# tarvel-panel, measured beside this one: a change against the main branch, say.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_debian_packages "${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"

build=${BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVEL_BUILD_TESTS=OFF \
    -DTARVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target tarvel-panel tree-floor text-floor \
    empty-window first_frame_exit bench_panel bench_tick tarvel-io zeltix-sim bench_io_watch \
    bench_io_record >/dev/null

state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
export ZELTIX_SIM_STATE="$state/board.state"
# A private run-time folder for the programs started, as a desktop session gives them.
export XDG_RUNTIME_DIR="$state"

echo "Tarvel Family test panel, $(date -u +%Y-%m-%d), $(nproc) cores, $(uname -m)"
echo
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
    "$build/bin/bench_panel" "$build/lib/libfirst_frame_exit.so" "$build/bin/tarvel-panel" \
    "$build/bin/tree-floor" "$build/bin/text-floor" "$build/bin/empty-window" \
    ${BENCH_BASELINE:+"$BENCH_BASELINE"}
echo
"$build/bin/bench_tick" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# tarvel-io, the command-line companion: a minute of watch at 1 ms on the simulated board.
echo
"$build/bin/bench_io_watch" "$build/bin/tarvel-io"

# record and watch at 1 ms beside their floor, and record against zeltix-sim play.
# BENCH_IO_COST_SECONDS (6), BENCH_IO_ROUNDS (9) and BENCH_IO_PLAY_SECONDS (60) set how long each
# part runs.
echo
"$build/bin/bench_io_record" "$build/bin/tarvel-io" "$build/bin/zeltix-sim"
