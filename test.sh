#!/usr/bin/env bash
# Builds everything and runs every test: once as built for use, with the static checks, and
# once more under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer. Needs no
# display: the window tests use Qt's offscreen platform and the end-to-end test starts its
# own virtual display.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_debian_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
cmake -S . -B build-test -DTARVEL_BUILD_TESTS=ON >/dev/null
cmake -S . -B build-asan -DTARVEL_BUILD_TESTS=ON -DTARVEL_SANITIZE=ON >/dev/null
cmake --build build-test --parallel "$jobs"
cmake --build build-asan --parallel "$jobs"

status=0
echo "== Tests =="
(cd build-test && ctest --output-on-failure --parallel "$jobs" --timeout 600) || status=1

echo "== Tests under the sanitizers =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
(cd build-asan && ctest --output-on-failure --parallel "$jobs" --timeout 600) || status=1
exit $status
