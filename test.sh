#!/usr/bin/env bash
# Builds everything and runs every test, three times over, one workflow preset of
# CMakePresets.json each (cmake --workflow --preset NAME runs one of them alone):
#   release     as built for use, with Ninja Multi-Config in Release, with the static checks;
#   windows     the whole tree cross-built for Windows x64 against a Qt for Windows made from
#               Debian's own source (scripts/windows-qt.sh builds it once and caches it outside
#               the clone), its tests, the end-to-end test and the installer's run under Wine,
#               in a Wine prefix of the build's own;
#   sanitizers  under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
# Needs no display: the window tests use Qt's offscreen platform, or under Wine a virtual
# display of their own, and the end-to-end tests start their own virtual displays.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_debian_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${A11Y_TEST_PACKAGES[@]}" \
    "${WINDOWS_TEST_PACKAGES[@]}" "${WINDOWS_QT_PACKAGES[@]}"

echo "== Qt for Windows =="
scripts/windows-qt.sh >/dev/null

# Tests side by side, as many as there are cores; the presets leave that to the machine.
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
status=0
# The Windows build's end-to-end test is the release build's, driving the Windows program, so
# release goes first.
for preset in release windows sanitizers; do
    echo "== $preset =="
    cmake --workflow --preset "$preset" || status=1
done
exit $status
