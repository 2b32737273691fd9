#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the installed program there, against
# the simulated board, on a virtual display of its own.
#   install_test.sh BUILD_DIR LIBDIR CONFIGURATION
set -euo pipefail
build=$1
libdir=$2
configuration=$3
# shellcheck source=../support/virtual_display.sh
. "$(dirname "$0")/../support/virtual_display.sh"
work=$(mktemp -d)
prefix=$work/prefix
display_pid=
cleanup() {
    [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --config "$configuration" --prefix "$prefix" >/dev/null

for file in bin/tarvel-panel bin/zeltix-sim "$libdir/libZELTIX.so" \
    share/applications/tarvel-panel.desktop \
    share/icons/hicolor/scalable/apps/tarvel-panel.svg; do
    [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/tarvel-panel.desktop"

# The installed program binds the installed library, not the build tree's.
bound=$(env -u LD_LIBRARY_PATH ldd "$prefix/bin/tarvel-panel" | awk '/libZELTIX.so/ {print $3}')
if [ "$(realpath "$bound")" != "$(realpath "$prefix/$libdir/libZELTIX.so")" ]; then
    echo "the installed program binds $bound"
    exit 1
fi

export ZELTIX_SIM_STATE="$prefix/board.state"
"$prefix/bin/zeltix-sim" inputs 0x0001 >/dev/null
start_virtual_display "$work"
"$prefix/bin/tarvel-panel" &
panel=$!
if ! timeout 20 xdotool search --sync --onlyvisible --name "^Tarvel Family Sample Program$" \
    >/dev/null; then
    echo "the installed program opened no window"
    exit 1
fi
kill -0 $panel
kill $panel
echo "installed and started from $prefix"
