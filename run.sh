#!/usr/bin/env bash
# Builds the panel and opens it. Without the board maker's driver it runs on the simulated
# board; steer that with build/bin/zeltix-sim, or script it with build/bin/tarvel-io.
set -euo pipefail
cd "$(dirname "$0")"

# Without a display Qt can only abort once the build is done; say so at once instead. A
# QT_QPA_PLATFORM of the user's own (offscreen, vnc, ...) is a display of its own.
if [ -z "${DISPLAY-}" ] && [ -z "${WAYLAND_DISPLAY-}" ] && [ -z "${QT_QPA_PLATFORM-}" ]; then
    echo "run.sh: there is no display to open the panel on (neither DISPLAY nor WAYLAND_DISPLAY" \
        "is set)." >&2
    echo "To run it anyway, on a virtual display: xvfb-run -a ./run.sh" >&2
    exit 1
fi

source scripts/deps.sh
ensure_debian_packages "${BUILD_PACKAGES[@]}"

cmake -S . -B build -DTARVEL_BUILD_TESTS=OFF >/dev/null
cmake --build build --parallel "$(nproc)" --target tarvel-panel zeltix-sim tarvel-io
exec build/bin/tarvel-panel
