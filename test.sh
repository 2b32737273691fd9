#!/usr/bin/env bash
# Builds everything and runs every test, three times over:
#   1. as built for use, with Ninja Multi-Config in Release, with the static checks;
#   2. the whole tree cross-built for Windows x64 against a Qt for Windows made from Debian's
#      own source (scripts/windows-qt.sh builds it once and caches it outside the clone), its
#      tests, the end-to-end test and the installer's run under Wine;
#   3. under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
# Needs no display: the window tests use Qt's offscreen platform, or under Wine a virtual
# display of their own, and the end-to-end tests start their own virtual displays.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_debian_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${A11Y_TEST_PACKAGES[@]}" \
    "${WINDOWS_TEST_PACKAGES[@]}" "${WINDOWS_QT_PACKAGES[@]}"

jobs=$(nproc)
echo "== Qt for Windows =="
windows_qt=$(scripts/windows-qt.sh | tail -n 1)

# One configuration is all the tests need; the static checks read its compile commands.
cmake -S . -B build-test -G "Ninja Multi-Config" -DCMAKE_CONFIGURATION_TYPES=Release \
    -DTARVEL_BUILD_TESTS=ON >/dev/null
cmake --build build-test --config Release --parallel "$jobs"
# The tree's own toolchain file, not the copy the Qt was built with; the Windows build's
# end-to-end test is the Linux one, driving the Windows program.
"$windows_qt/bin/qt-cmake" -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DTARVEL_BUILD_TESTS=ON \
    -DTARVEL_LINUX_END_TO_END_TEST="$PWD/build-test/bin/Release/tst_end_to_end" >/dev/null
cmake --build build-win --parallel "$jobs"
cmake -S . -B build-asan -DTARVEL_BUILD_TESTS=ON -DTARVEL_SANITIZE=ON >/dev/null
cmake --build build-asan --parallel "$jobs"

status=0
echo "== Tests =="
(cd build-test && ctest -C Release --output-on-failure --parallel "$jobs" --timeout 600) ||
    status=1

echo "== Windows x64 tests under Wine =="
source tests/windows/wineserver.sh
stop_wine() { wineserver -k 2>/dev/null || true; }
# A prefix made afresh for each run, after the server of any earlier run's has gone; the tests
# with windows each work in a copy of it.
export WINEPREFIX="$PWD/build-win/wine-prefix" WINEDEBUG=-all
stop_wine
rm -rf build-win/wine-prefix build-win/wine-prefix.*
# No Mono or Gecko prompts, and no menu entries on this machine for what the tests start.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
(cd build-win && ctest --output-on-failure --parallel "$jobs" --timeout 600) || status=1
stop_wine
unset WINEPREFIX WINEDEBUG WINEDLLOVERRIDES

echo "== Tests under the sanitizers =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
(cd build-asan && ctest --output-on-failure --parallel "$jobs" --timeout 900) || status=1
exit $status
