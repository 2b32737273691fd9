#!/usr/bin/env bash
# Builds everything and runs every test: once as built for use, with the static checks; once
# cross-built for Windows x64 (the Qt-free layers and the stand-in DLL) and run under Wine;
# and once more under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer. Needs
# no display: the window tests use Qt's offscreen platform and the end-to-end tests start
# their own virtual display.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_debian_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${A11Y_TEST_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}"

jobs=$(nproc)
cmake -S . -B build-test -DTARVEL_BUILD_TESTS=ON >/dev/null
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DTARVEL_BUILD_WINDOW=OFF -DTARVEL_BUILD_TESTS=ON >/dev/null
cmake -S . -B build-asan -DTARVEL_BUILD_TESTS=ON -DTARVEL_SANITIZE=ON >/dev/null
cmake --build build-test --parallel "$jobs"
cmake --build build-win --parallel "$jobs"
cmake --build build-asan --parallel "$jobs"

status=0
echo "== Tests =="
(cd build-test && ctest --output-on-failure --parallel "$jobs" --timeout 600) || status=1

echo "== Windows x64 tests under Wine =="
export WINEPREFIX="$PWD/build-win/wine-prefix" WINEDEBUG=-all
(cd build-win && ctest --output-on-failure --parallel "$jobs" --timeout 600) || status=1
for wineserver in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
    [ -x "$wineserver" ] && { "$wineserver" -k 2>/dev/null || true; break; }
done

echo "== Tests under the sanitizers =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
(cd build-asan && ctest --output-on-failure --parallel "$jobs" --timeout 900) || status=1
exit $status
