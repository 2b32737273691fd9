#!/usr/bin/env bash
# Builds the panel and opens it. Without the board maker's driver it runs on the simulated
# board; steer that with build/bin/zeltix-sim, or script it with build/bin/tarvel-io.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_debian_packages "${BUILD_PACKAGES[@]}"

cmake -S . -B build -DTARVEL_BUILD_TESTS=OFF >/dev/null
cmake --build build --parallel "$(nproc)" --target tarvel-panel zeltix-sim tarvel-io
exec build/bin/tarvel-panel
