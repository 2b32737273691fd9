#!/usr/bin/env bash
# Makes sure a Qt for Windows x64 is cached, building it from Debian's own qt6-base source when
# it is missing, and prints its prefix as the last line of standard output.
#
# The Qt is built with the mingw-w64 posix-thread compilers; Debian's qt6-base-dev-tools (the
# same Qt version) serve as its host tools. Only what the program and its tests need is built:
# Core, Gui, Widgets, Test, OpenGL (loaded dynamically), the windows, offscreen and minimal
# platform plugins and the vista style.
#
# The cache lives outside any clone, in a folder named for the Qt version and the target, so
# every clone, CI run and later run reuses it:
#   ${TARVEL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvel-panel}/qt-6.4.2-mingw-w64-x86_64
# It is built in a temporary folder beside it and renamed into place only when complete, so an
# interrupted build never looks cached. The toolchain file the Qt was built with, which its
# qt-cmake keeps using, is kept inside the cached folder.
#
#   scripts/windows-qt.sh --fetch-only DIR
# only fetches and unpacks the source into DIR/source (DIR new or empty), and leaves the cache
# alone.
set -euo pipefail

fetch_only=
case $# in
    0) ;;
    2) [ "$1" = --fetch-only ] && fetch_only=$2 ;;
esac
if [ $# -ne 0 ] && [ -z "$fetch_only" ]; then
    echo "usage: $0 [--fetch-only DIR]" >&2
    exit 2
fi

qt_version=6.4.2
target=mingw-w64-x86_64
cache_root=${TARVEL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvel-panel}
case $cache_root in
    /*) ;;
    *) cache_root=$PWD/$cache_root ;;
esac
prefix=$cache_root/qt-$qt_version-$target
tree=$(cd "$(dirname "$0")/.." && pwd)

say() { echo "windows-qt: $*" >&2; }

if [ -z "$fetch_only" ] && [ -x "$prefix/bin/qt-cmake" ] && [ -f "$prefix/$target.cmake" ]; then
    say "using the cached Qt $qt_version for Windows in $prefix"
    echo "$prefix"
    exit 0
fi

source "$tree/scripts/deps.sh"
ensure_debian_packages "${WINDOWS_QT_PACKAGES[@]}"

host_qt_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
host_qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
case $host_qt_version in
    "$qt_version"+*) ;;
    *)
        echo "error: the host tools are Qt $host_qt_version; this script builds $qt_version" >&2
        exit 1
        ;;
esac

if [ -n "$fetch_only" ]; then
    mkdir -p "$fetch_only"
    work=$(cd "$fetch_only" && pwd)
    if [ -n "$(ls -A "$work")" ]; then
        echo "error: $work is not empty; --fetch-only fetches into a new or empty folder" >&2
        exit 1
    fi
    log=$work/fetch.log
else
    mkdir -p "$cache_root"
    work=$(mktemp -d "$cache_root/.qt-$qt_version-$target.partial.XXXXXX")
    # A failed build leaves its log beside the cache; its half-made tree goes.
    log=$cache_root/qt-$qt_version-$target.log
    trap 'rm -rf "$work"' EXIT
fi
: >"$log"
started=$SECONDS

# Runs one stage with its output in the log; on failure shows the end of the log.
stage() {
    local name=$1
    shift
    say "$name ($((SECONDS - started)) s so far)"
    if ! "$@" >>"$log" 2>&1; then
        echo "error: $name failed; the end of its log ($log):" >&2
        tail -n 40 "$log" >&2
        exit 1
    fi
}

# apt-get source needs deb-src entries for the same archives and suites as the binary packages.
# They are derived from the machine's own apt sources into an apt configuration of this run's
# own: its sources, its lists and its caches live in the work folder, so neither the machine's
# apt configuration nor its package lists change, and no root is needed.
private_apt=()
make_private_apt() {
    local dir=$work/apt
    mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
    : >"$dir/sources.list"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed -e 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$file" >>"$dir/sources.list.d/deb-src.sources"
        echo >>"$dir/sources.list.d/deb-src.sources"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n -e 's/^deb \(.*\)$/deb-src \1/p' "$file" >>"$dir/sources.list"
    done
    private_apt=(
        -o "Dir::Etc::SourceList=$dir/sources.list"
        -o "Dir::Etc::SourceParts=$dir/sources.list.d"
        -o "Dir::State::Lists=$dir/lists"
        -o "Dir::Cache=$dir/cache"
    )
}

fetch_source() {
    make_private_apt
    apt-get "${private_apt[@]}" update -q
    (cd "$work" && apt-get "${private_apt[@]}" source --download-only qt6-base)
    (cd "$work" && dpkg-source --no-check -x qt6-base_*.dsc source)
}

if [ -n "$fetch_only" ]; then
    stage "fetching Debian's qt6-base source" fetch_source
    say "fetched Debian's qt6-base source into $work/source"
    exit 0
fi

# The toolchain Qt is built with and remembers: the project's own, copied into the Qt's folder
# so that it outlives the clone it came from. Qt is installed into a staging copy of its final
# path and configured with the toolchain there; the path it remembers is then pointed at the
# final folder before the staging copy is renamed into place.
staged=$work/prefix$prefix
toolchain=$staged/$target.cmake
mkdir -p "$staged"
cp "$tree/cmake/$target.cmake" "$toolchain"

configure_qt() {
    cmake -S "$work/source" -B "$work/build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR="$host_qt_cmake_dir" \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DINPUT_opengl=dynamic \
        -DFEATURE_tabletevent=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
}

point_at_final_folder() {
    if ! grep -rIqF "$toolchain" "$staged"; then
        echo "the installed Qt names no toolchain file" >&2
        return 1
    fi
    grep -rIlZF "$toolchain" "$staged" | xargs -0 sed -i -e "s|$toolchain|$prefix/$target.cmake|g"
    if grep -rIqF "$work/prefix" "$staged"; then
        echo "the installed Qt still names its staging folder:" >&2
        grep -rIlF "$work/prefix" "$staged" >&2
        return 1
    fi
}

stage "1/5 fetching Debian's qt6-base source" fetch_source
stage "2/5 configuring Qt $qt_version for Windows x64" configure_qt
stage "3/5 building (several minutes)" cmake --build "$work/build" --parallel "$(nproc)"
stage "4/5 installing" env DESTDIR="$work/prefix" cmake --install "$work/build"
stage "5/5 moving into the cache" eval 'point_at_final_folder && mv "$staged" "$prefix"'
say "built Qt $qt_version for Windows in $((SECONDS - started)) s: $prefix"
echo "$prefix"
