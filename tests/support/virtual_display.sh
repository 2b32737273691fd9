# The one way the tests get a virtual display: Xvfb picks a free display number itself
# (-displayfd), so tests side by side never race for one and need no lock against each other.
#
# Sourced: start_virtual_display FOLDER starts one in the background, with its files in FOLDER,
# sets DISPLAY, and display_pid for the caller to stop it with.
# Run:     sh virtual_display.sh COMMAND... runs the command on a display of its own, stops the
#          display after it, and ends with the command's exit code.
start_virtual_display() {
    # -noreset: an X server resets when its last client leaves, refusing whoever connects
    # meanwhile, and test programs come and go.
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$1/display" \
        >"$1/xvfb.log" 2>&1 &
    display_pid=$!
    # Many displays may start at once: wait as long as the server lives, up to a minute.
    for _ in $(seq 1 600); do
        [ -s "$1/display" ] && break
        kill -0 "$display_pid" 2>/dev/null || break
        sleep 0.1
    done
    display_number=$(head -n 1 "$1/display")
    if [ -z "$display_number" ]; then
        echo "Xvfb did not start: $(cat "$1/xvfb.log")" >&2
        return 1
    fi
    export DISPLAY=":$display_number"
}

if [ "$#" -gt 0 ] && [ "$(basename "$0")" = virtual_display.sh ]; then
    set -eu
    display_folder=$(mktemp -d)
    display_pid=
    stop_virtual_display() {
        [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
        rm -rf "$display_folder"
    }
    trap stop_virtual_display EXIT
    start_virtual_display "$display_folder" || exit 1
    status=0
    "$@" || status=$?
    exit $status
fi
