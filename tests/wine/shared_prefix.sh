#!/bin/sh
# The Wine prefix that the Windows tests share.
#   shared_prefix.sh make WINE PREFIX   makes it afresh, once, before the tests start side by
#                                       side, and keeps a copy, PREFIX.template, that Wine
#                                       sessions of their own copy in turn (wine_session.sh);
#   shared_prefix.sh stop WINE PREFIX   stops its Wine server once they are done.
# WINE is the build's Wine wrapper, whose own prefix PREFIX is.
#
# The prefix gets the fonts a Windows machine has for dialogs: Wine's own look-alike of Tahoma,
# from Debian's fonts-wine, which Wine does not load from where Debian puts it.
set -eu
. "$(dirname "$0")/wineserver.sh"
action=$1
wine=$2
prefix=$3
case $action in
    make | stop) ;;
    *)
        echo "usage: shared_prefix.sh make|stop WINE PREFIX" >&2
        exit 2
        ;;
esac
export WINEPREFIX="$prefix" TARVEL_WINE_PREFIX="$prefix"

# The server of an earlier run's prefix or session must be gone before its files are.
for earlier in "$prefix" "$prefix".session.*/prefix; do
    [ -d "$earlier" ] || continue
    WINEPREFIX="$earlier" wineserver -k 2>/dev/null || true
    WINEPREFIX="$earlier" wineserver -w 2>/dev/null || true
done
if [ "$action" = stop ]; then
    exit 0
fi

rm -rf "$prefix" "$prefix.template" "$prefix".session.*
mkdir -p "$(dirname "$prefix")"
"$wine" wineboot --init
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/"
# Written out whole before anything copies it.
wineserver -w
cp -a "$prefix" "$prefix.template"
