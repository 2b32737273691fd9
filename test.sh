#!/usr/bin/env bash
# Builds everything and runs every test. Needs no display: the window tests use Qt's
# offscreen platform and the end-to-end test starts its own virtual display.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_debian_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake -S . -B build-test -DTARVEL_BUILD_TESTS=ON >/dev/null
cmake --build build-test --parallel "$(nproc)"
cd build-test
exec ctest --output-on-failure --parallel "$(nproc)" --timeout 300
