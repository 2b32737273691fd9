# Sourced by the commands of the tree (run.sh, test.sh, bench.sh, scripts/windows-qt.sh): makes
# sure the Debian packages named in "$@" are installed. As root it installs what is missing;
# otherwise it prints the exact command and stops.
ensure_debian_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing missing Debian packages: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        # Another install may hold dpkg's lock (two builds started side by side): wait for it.
        local wait_for_lock=(-o DPkg::Lock::Timeout=900)
        apt-get "${wait_for_lock[@]}" update -q &&
            apt-get "${wait_for_lock[@]}" install -y -q --no-install-recommends "${missing[@]}" || {
            echo "error: could not install ${missing[*]}" >&2
            exit 1
        }
    else
        echo "These Debian packages are missing. Install them, then run this again:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}

# What building the program needs, and the fonts its layout is measured against.
BUILD_PACKAGES=(cmake g++ make qt6-base-dev qt6-qpa-plugins libqt6svg6 libgl-dev
    fonts-liberation fonts-cantarell)

# What the tests need besides: Ninja, which the presets build with, GoogleTest, a virtual
# display and pointer events for it, the static checks, groff to check the manual pages, an X
# client library for Python to ping the window as a window manager does, strace to make the
# state file's system calls fail, and sigrok-cli and GTKWave to read the recordings of
# tarvel-io record.
TEST_PACKAGES=(ninja-build googletest libgtest-dev xvfb xdotool libxcb1-dev
    clang-format clang-tidy cppcheck python3 desktop-file-utils groff-base python3-xlib strace
    sigrok-cli gtkwave)

# The screen-reader test: the accessibility bus and its registry, a session bus of its own to
# find them through, and the AT-SPI client library for Python that Orca reads the bus with.
A11Y_TEST_PACKAGES=(at-spi2-core dbus-daemon python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng)

# What ./bench.sh needs besides the build: Google Benchmark, Valgrind to count instructions,
# and a virtual display with a client library to watch it.
BENCH_PACKAGES=(libbenchmark-dev valgrind xvfb xauth libxcb1-dev)

# The Windows cross-build and Wine to run what it builds; the look-alikes of the Windows fonts
# the layout names, for the window under Wine; makensis for the installer.
WINDOWS_TEST_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 ninja-build
    fonts-wine nsis)

# What scripts/windows-qt.sh needs to build Qt for Windows from Debian's source: apt-get source
# and dpkg-source, the cross compilers, Debian's own Qt tools of the same version as host
# tools, and Qt's build tools.
WINDOWS_QT_PACKAGES=(dpkg-dev xz-utils g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    qt6-base-dev-tools qt6-base-dev cmake ninja-build perl python3)
