# Sourced by the scripts that run Wine. wineserver ARGS... runs Wine's server program, which
# Debian keeps off PATH, in /usr/lib/wine.
wineserver() {
    for server in /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
        if [ -x "$server" ]; then
            "$server" "$@"
            return
        fi
    done
    echo "no wineserver in /usr/lib/wine" >&2
    return 1
}
