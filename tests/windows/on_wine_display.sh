#!/bin/sh
# Runs a Windows program under Wine on a virtual display of its own, and ends with its exit
# code. Arguments: the Wine launcher, any NAME=VALUE settings, then the program and its
# arguments. The settings are made inside Wine, because Wine leaves out every variable of the
# Linux environment whose name begins with QT_.
set -eu
wine=$1
shift
settings=""
while [ $# -gt 0 ]; do
    case $1 in
        *=*) settings="${settings}set $1&& " ;;
        *) break ;;
    esac
    shift
done
program="Z:$(printf '%s' "$1" | tr / '\\')"
shift
exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
    "$wine" cmd /c "${settings}${program} $*"
