#!/usr/bin/env bash
# Builds in Release and prints the performance figures: this program against an empty Qt
# window measured in the same run. Figures only; nothing here fails on a missed goal.
# BENCH_IDLE_SECONDS (60), BENCH_RUNS (9) and BENCH_LATENCY_RUNS (10) shorten or lengthen it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_debian_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev libxcb1-dev xvfb xauth

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTARVEL_BUILD_TESTS=OFF \
    -DTARVEL_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --parallel "$(nproc)" \
    --target tarvel-panel empty-window bench_panel bench_tick >/dev/null

state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
export ZELTIX_SIM_STATE="$state/board.state"

echo "Tarvel Family test panel, $(date -u +%Y-%m-%d), $(nproc) cores, $(uname -m)"
echo
echo "| Figure | tarvel-panel | empty window | ratio | goal | |"
echo "|---|---|---|---|---|---|"
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
    build-bench/bin/bench_panel build-bench/bin/tarvel-panel build-bench/bin/empty-window
echo
build-bench/bin/bench_tick --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
