# Sourced by the scripts that run programs under Wine. start_virtual_display FOLDER starts a
# virtual display of their own in the background, with its files in FOLDER; Xvfb picks a free
# display number itself, so sessions side by side never race for one. It sets DISPLAY, and
# display_pid for the caller to stop it with.
start_virtual_display() {
    # -noreset: an X server resets when its last client leaves, refusing whoever connects
    # meanwhile, and Wine's processes come and go.
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$1/display" \
        >"$1/xvfb.log" 2>&1 &
    display_pid=$!
    # Many sessions may start at once: wait as long as the server lives, up to a minute.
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
