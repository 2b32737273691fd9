#!/usr/bin/env bash
# ./run.sh without a display stops at once, before installing or building anything, with a
# message that says how to run it anyway; with a display of any kind it goes on to build.
# run.sh runs from a copy in a folder of its own, beside a deps.sh and on a PATH whose cmake
# only note that they were reached.
#   run_sh_display_test.sh RUN_SH
set -euo pipefail
run_sh=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/bin"
cp "$run_sh" "$work/tree/run.sh"
cat >"$work/tree/scripts/deps.sh" <<STUB
ensure_debian_packages() { touch "$work/reached-packages"; }
STUB
cat >"$work/bin/cmake" <<STUB
#!/bin/sh
touch "$work/reached-cmake"
STUB
chmod +x "$work/bin/cmake"

failures=0
fail() {
    echo "FAIL ($1): $2" >&2
    failures=$((failures + 1))
}

# name | environment given to run.sh (beyond no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM) |
# whether it goes on to build
cases=(
    "NoDisplay||no"
    "EmptyDisplay|DISPLAY=|no"
    "X11|DISPLAY=:99|yes"
    "Wayland|WAYLAND_DISPLAY=wayland-0|yes"
    "PlatformOfTheUsersOwn|QT_QPA_PLATFORM=offscreen|yes"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name given builds <<<"$entry"
    rm -f "$work/reached-packages" "$work/reached-cmake"
    status=0
    # shellcheck disable=SC2086 # $given is one NAME=VALUE word or none
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" $given \
        bash "$work/tree/run.sh" >"$work/out" 2>"$work/err" </dev/null || status=$?
    if [ "$builds" = no ]; then
        [ "$status" -eq 1 ] || fail "$name" "exit status $status, not 1"
        grep -qF "there is no display" "$work/err" || fail "$name" "no word of the display"
        grep -qF "xvfb-run -a ./run.sh" "$work/err" || fail "$name" "no way to run it anyway"
        [ ! -s "$work/out" ] || fail "$name" "wrote on standard output: $(cat "$work/out")"
        for step in packages cmake; do
            [ ! -e "$work/reached-$step" ] || fail "$name" "reached $step before stopping"
        done
    else
        [ -e "$work/reached-cmake" ] || fail "$name" "stopped before building (status $status)"
        if grep -qF "no display" "$work/err"; then
            fail "$name" "said there is no display"
        fi
    fi
    if [ -s "$work/err" ] && [ "$builds" = no ]; then
        echo "$name said: $(cat "$work/err")"
    fi
done
exit $((failures > 0))
