#!/bin/sh
# Makes the Wine prefix the Windows tests share ($WINEPREFIX), once, before they start side by
# side, and gives it the fonts a Windows machine has for dialogs: Wine's own look-alike of
# Tahoma, from Debian's fonts-wine, which Wine does not load from where Debian puts it. Then
# keeps a copy of it, $WINEPREFIX.template, that the tests with windows copy for sessions of
# their own, while the others run in the prefix itself.
set -eu
. "$(dirname "$0")/wineserver.sh"
wine=$1
prefix=${WINEPREFIX:-$HOME/.wine}
"$wine" wineboot --init
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/"
# Written out whole before anything copies it.
wineserver -w
rm -rf "$prefix.template"
cp -a "$prefix" "$prefix.template"
