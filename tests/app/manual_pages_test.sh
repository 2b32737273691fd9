#!/usr/bin/env bash
# Every program the build installs in bin/ has its manual page in section 1, as Debian expects,
# and groff and man format each without a warning.
#   manual_pages_test.sh BUILD_DIR CONFIGURATION GROFF
set -euo pipefail
build=$1
configuration=$2
groff=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --config "$configuration" --prefix "$work" >/dev/null
status=0
for program in "$work"/bin/*; do
    name=$(basename "$program")
    page=$work/share/man/man1/$name.1
    if [ ! -f "$page" ]; then
        echo "no manual page for bin/$name"
        status=1
        continue
    fi
    said=$("$groff" -man -ww -z "$page" 2>&1) || true
    if command -v man >/dev/null; then
        said+=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || true
    fi
    if [ -n "$said" ]; then
        echo "$name.1:"
        echo "$said"
        status=1
    fi
done
[ "$status" -ne 0 ] || echo "every program in bin/ has a manual page, formatted without a warning"
exit "$status"
