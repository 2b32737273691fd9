#!/bin/sh
# Runs a command in a Wine session of its own: a private copy of the Wine prefix the tests
# share (SHARED_PREFIX.template, which the wine.prefix test makes once and nothing runs in, so
# that it never changes while it is copied) and a virtual display of its own, so that tests
# with windows can run side by side. Wine's desktop process stays on the display of the
# session that started it, which is why each display needs a prefix and a Wine server of its
# own. The build's Wine wrapper, started by the command, runs in the copy. Ends with the
# command's exit code.
#   wine_session.sh [--unmanaged] SHARED_PREFIX COMMAND...
# --unmanaged keeps Wine from handing its windows to a window manager. A virtual display has
# none, and Wine waits up to 2 s for one to withdraw each managed window it hides, which Qt
# Test's window per test case turns into minutes; the end-to-end test keeps the default, the
# windows as users have them.
set -eu
. "$(dirname "$0")/../support/virtual_display.sh"
. "$(dirname "$0")/wineserver.sh"
unmanaged=false
if [ "${1:-}" = --unmanaged ]; then
    unmanaged=true
    shift
fi
shared=$1
shift
# Beside the prefix, on the same file system, so that its files can be linked.
template=$shared.template
work=$(mktemp -d "$shared.session.XXXXXX")
display_pid=
cleanup() {
    WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
    [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Linked, not copied: Wine's own DLLs make up most of a prefix and are only read. The registry
# files are rewritten, so those are copies.
cp -al "$template" "$work/prefix"
for registry in "$template"/*.reg; do
    cp --remove-destination "$registry" "$work/prefix/"
done
export TARVEL_WINE_PREFIX="$work/prefix"
if $unmanaged; then
    printf '\n[Software\\\\Wine\\\\X11 Driver]\n"Managed"="N"\n' >>"$TARVEL_WINE_PREFIX/user.reg"
fi

start_virtual_display "$work" || exit 1

status=0
"$@" || status=$?
exit $status
