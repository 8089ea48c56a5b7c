#!/usr/bin/env bash
# Installs the Debian packages of the named groups, when missing:
#   bash scripts/install-deps.sh GROUP...
# A group is an array NAME_packages below; add a group by adding a line.
set -euo pipefail

# Building and playing the game (console-setup-linux holds the text fonts;
# libncurses-dev the terminfo library the terminal's program reads).
play_packages=(g++ cmake ninja-build pkg-config console-setup-linux libsdl2-dev libncurses-dev)
# The printouts as PDFs (libharu) and sent to a printer queue (CUPS's library).
play_packages+=(libhpdf-dev libcups2-dev)
# Party mode's web server for the players' phones and its QR code.
play_packages+=(libcpp-httplib-dev libqrencode-dev)
# Building the Debian package with debhelper (scripts/package.sh).
package_packages=("${play_packages[@]}" build-essential dpkg-dev debhelper fakeroot)
# Building everything and running every test and benchmark. The package test
# builds the Debian package, checks it (lintian, appstreamcli,
# desktop-file-validate, man, rsvg-convert for the scalable icon), installs
# it and starts it on a virtual display; the transcript test reads a whole
# card through espeak-ng; the window's display test types on a virtual display
# and closes the window.
test_packages=("${package_packages[@]}" googletest libgtest-dev libbenchmark-dev
    lintian appstream desktop-file-utils man-db librsvg2-bin xvfb x11-utils xdotool imagemagick espeak-ng)
# The window's party test sends the phones' requests with curl.
test_packages+=(curl)
# The printouts' test reads the PDFs' pages (pdftotext, pdfinfo, pdftoppm),
# prints to a queue of a CUPS server of its own, and makes locales of its
# own for the paper (localedef's sources).
test_packages+=(poppler-utils cups-daemon cups-client locales)
# The terminal's journal test kills the program between two renames (strace's fault injection).
test_packages+=(strace)
# The window's display test shows SDL's own start dialog on Xvfb, whose text needs a proportional X font.
test_packages+=(xfonts-100dpi)
# The window's speech test starts a speech-dispatcher of its own, which the
# game reaches through libspeechd.
test_packages+=(speech-dispatcher libspeechd-dev)
# bench/window-costs.sh: the window under a virtual display and a sound server's null sink.
window_bench_packages=(gcc python3 xvfb x11-utils xdotool pulseaudio pulseaudio-utils)
# Building the web page with Emscripten, and Chromium with node and npm to
# test it. Some builds of node bring their own npm, which Debian's npm cannot
# be installed beside. Where a normal user may not make the namespaces
# Chromium's own sandbox needs (in a chroot, or where the system forbids
# them), it starts through chromium-sandbox's setuid helper.
web_packages=(cmake ninja-build console-setup-linux emscripten)
browser_packages=(chromium chromium-sandbox nodejs)
command -v npm >/dev/null || browser_packages+=(npm)
# The Windows build (scripts/windows.sh): the mingw-w64 cross compilers,
# dpkg-dev to unpack the libraries' Debian sources, python3 for cpp-httplib's
# splitting of its header, NSIS for the installer, and Wine with a virtual
# display to test it all here (curl for the party's requests).
windows_packages=(cmake ninja-build console-setup-linux g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    dpkg-dev python3 googletest nsis wine wine64 xvfb x11-utils xdotool imagemagick curl)

groups=$(compgen -A arrayvar | sed -n 's/_packages$//p' | tr '\n' ' ')
if [ $# -eq 0 ]; then
    echo "usage: $0 GROUP... (groups: ${groups% })" >&2
    exit 2
fi
packages=()
for group in "$@"; do
    if [[ "$(declare -p "${group}_packages" 2>/dev/null)" != "declare -a"* ]]; then
        echo "$0: no package group '$group' (groups: ${groups% })" >&2
        exit 2
    fi
    declare -n group_packages="${group}_packages"
    packages+=("${group_packages[@]}")
    unset -n group_packages
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" &&
        [[ " ${missing[*]} " != *" $package "* ]]; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Recommends are left out: they add nothing the build needs, and kbd's bring
# in console-setup, which asks questions. The frontend is set inside the sudo
# command because sudo drops the caller's environment; waiting for the dpkg
# lock lets an install that is already running finish first.
apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null || ! sudo -v; then
        {
            echo "$0: these Debian packages are missing: ${missing[*]}"
            echo "Installing them needs root or sudo. As root, run:"
            echo "    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
            echo "then run this command again."
        } >&2
        exit 1
    fi
    apt_get=(sudo "${apt_get[@]}")
fi

echo "Installing: ${missing[*]}"
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
