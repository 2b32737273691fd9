#!/bin/sh
# Runs a Qt Test program for Windows under Wine, in a Wine session of its own, and ends with
# its exit code. Arguments: the build's Wine wrapper, the prefix the tests share, any
# NAME=VALUE settings, then the program and its arguments. The settings are made inside Wine,
# because Wine leaves out every variable of the Linux environment whose name begins with QT_.
# Started that way, the test's log reaches no terminal, so it is written to a file and shown
# from there.
set -eu
here=$(dirname "$0")
wine=$1
shared=$2
shift 2
settings=""
while [ $# -gt 0 ]; do
    case $1 in
        *=*) settings="${settings}set $1&& " ;;
        *) break ;;
    esac
    shift
done
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
program=$(windows_path "$1")
shift
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
sh "$here/wine_session.sh" --unmanaged "$shared" \
    "$wine" cmd /c "${settings}${program} $* -o $(windows_path "$output"),txt" || status=$?
cat "$output"
exit $status
