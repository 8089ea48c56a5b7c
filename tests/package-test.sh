#!/usr/bin/env bash
# Builds the Debian source and binary packages (scripts/package.sh), holds
# the .deb, the .dsc and the .changes against what Debian expects of a game
# (lintian, no error and no warning), builds them again from the unpacked
# source package, a tree without git, installs the .deb
# with apt-get, checks the installed desktop and AppStream entries, manual
# pages and icons, starts the installed game under a virtual X display until
# its first screen shows (a screenshot with lit pixels), and removes the
# package again, checking that it leaves nothing behind.
#   tests/package-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
work=$(mktemp -d)
game_pid=""
xvfb_pid=""
cleanup() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    if dpkg-query -W -f='${Status}' hoofbeat 2>/dev/null | grep -q "install ok installed"; then
        "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 remove -y -qq hoofbeat >/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "package test: $*" >&2
    exit 1
}

bash scripts/package.sh >"$work/built.txt"
deb=$(realpath "$(tail -n 1 "$work/built.txt")")
changes=$(realpath "$(tail -n 2 "$work/built.txt" | head -n 1)")
dsc=$(dirname "$deb")/$(awk '/^Files:/ { files = 1; next } files && /\.dsc$/ { print $5 }' "$changes")
[ -f "$dsc" ] || fail "the .changes names no source package"
for file in "$deb" "$dsc" "$changes"; do
    lintian --fail-on error,warning --show-overrides "$file" 2>&1 | grep -v '^running with root privileges' || true
    lintian --fail-on error,warning "$file" >/dev/null 2>&1 || fail "lintian finds errors or warnings in $file"
done

# The source package unpacked is a plain tree, without git, that builds the
# same packages again.
dpkg-source --no-check -x "$dsc" "$work/unpacked" >/dev/null
[ ! -e "$work/unpacked/.git" ] || fail "the source package holds a git folder"
(cd "$work/unpacked" && bash scripts/package.sh >"$work/rebuilt.txt" 2>"$work/rebuilt.log") ||
    { cat "$work/rebuilt.log"; fail "the unpacked source package does not build"; }
version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
for built in .dsc .tar.xz "_$(dpkg --print-architecture).deb"; do
    [ -f "$work/unpacked/build/package/hoofbeat_$version$built" ] ||
        fail "the unpacked source package built no $built"
done

icon_sizes=(16 32 48 64 128 256)
files=(games/hoofbeat games/hoofbeat-term share/applications/hoofbeat.desktop
    share/metainfo/org.hoofbeat.hoofbeat.metainfo.xml share/icons/hicolor/scalable/apps/hoofbeat.svg
    share/man/man6/hoofbeat.6.gz share/man/man6/hoofbeat-term.6.gz
    share/doc/hoofbeat/copyright share/doc/hoofbeat/changelog.gz)
for size in "${icon_sizes[@]}"; do files+=("share/icons/hicolor/${size}x${size}/apps/hoofbeat.png"); done
contents=$(dpkg-deb --contents "$deb")
for file in "${files[@]}"; do
    grep -q "\./usr/$file\$" <<<"$contents" || fail "the package lacks /usr/$file"
done

DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >/dev/null
installed=$(dpkg-query -L hoofbeat)
desktop-file-validate /usr/share/applications/hoofbeat.desktop
# --no-net: the screenshots' addresses are not fetched; this machine may have no way out.
appstreamcli validate --no-net /usr/share/metainfo/org.hoofbeat.hoofbeat.metainfo.xml >"$work/appstream.log" ||
    { cat "$work/appstream.log"; fail "appstreamcli validate refuses the metainfo"; }
/usr/games/hoofbeat --version
# The licence where a user and a packager look for it.
grep -qx 'License: GPL-2+' /usr/share/doc/hoofbeat/copyright || fail "the copyright file grants no GPL-2+"
grep -q '<project_license>GPL-2.0-or-later</project_license>' /usr/share/metainfo/org.hoofbeat.hoofbeat.metainfo.xml ||
    fail "the metainfo names no project licence"
/usr/games/hoofbeat --version | grep -q 'GNU GPL version 2 or later' || fail "--version names no licence"

# Each manual page renders without a warning and names every option of its
# program's usage line.
for program in hoofbeat hoofbeat-term; do
    page=$(MANWIDTH=100 man --warnings 6 "$program" 2>"$work/man.log") || fail "man 6 $program fails"
    [ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "man 6 $program warns"; }
    usage=$({ "/usr/games/$program" --help 2>&1 || true; } | grep -m 1 '^usage:') || fail "$program shows no usage line"
    for option in $(grep -o -- '--[a-z-]*' <<<"$usage"); do
        grep -q -- "$option" <<<"$page" || fail "man 6 $program lacks $option"
    done
    statuses=$(awk '/^[A-Z]/ { section = $0; next } section == "EXIT STATUS" && /^       [0-9]+( |$)/ { print $1 }' <<<"$page")
    for status in 0 1 2 3 130 143; do
        grep -qx "$status" <<<"$statuses" || fail "man 6 $program lacks exit status $status"
    done
done

# Every icon at its size on a transparent background (its corner clear),
# and the scalable one the same horse: drawn at 256 pixels, its lit pixels
# span what the 256 one's do and are about as many.
for size in "${icon_sizes[@]}"; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/hoofbeat.png
    got=$(identify -format '%wx%h %[opaque] %[fx:p{0,0}.a]' "$icon")
    [ "$got" = "${size}x$size false 0" ] || [ "$got" = "${size}x$size False 0" ] ||
        fail "the ${size}x$size icon is $got, not of that size with a transparent background"
done
rsvg-convert -w 256 -h 256 /usr/share/icons/hicolor/scalable/apps/hoofbeat.svg -o "$work/scalable.png"
[ "$(convert "$work/scalable.png" -format '%[fx:p{0,0}.a]' info:)" = 0 ] ||
    fail "the scalable icon's background is not transparent"
# Lit: the white figure on black, its dark outline and the clear background alike unlit.
lit() { convert "$1" -background black -alpha remove -colorspace gray -threshold 50% -format '%[fx:mean*w*h] %@' info:; }
read -r svg_lit svg_box <<<"$(lit "$work/scalable.png")"
read -r png_lit png_box <<<"$(lit /usr/share/icons/hicolor/256x256/apps/hoofbeat.png)"
awk -v a="$svg_lit" -v b="$png_lit" -v s="${svg_box%%+*}" -v p="${png_box%%+*}" 'BEGIN {
    split(s, sv, "x"); split(p, pv, "x")
    ok = a > 0.8 * b && a < 1.25 * b
    for (i = 1; i <= 2; ++i) ok = ok && sv[i] > 0.95 * pv[i] && sv[i] < 1.05 * pv[i]
    exit !ok }' || fail "the scalable icon ($svg_lit lit in $svg_box) is not the 256 one's horse ($png_lit lit in $png_box)"

# A display of its own, free of the others on this machine.
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
(cd "$work" && exec /usr/games/hoofbeat) 2>"$work/game.log" &
game_pid=$!
# The first screen: the title box and its question, in lit pixels.
lit=0
for _ in $(seq 100); do
    sleep 0.1
    import -display "$display" -window root "$work/screen.png" 2>/dev/null || continue
    lit=$(convert "$work/screen.png" -threshold 10% -format '%[fx:int(mean*w*h)]' info:)
    [ "$lit" -gt 1000 ] && break
done
kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.log"; fail "the installed game ended before its first screen"; }
[ "$lit" -gt 1000 ] || { cat "$work/game.log"; fail "no first screen (lit pixels: $lit)"; }
[ -f "$work/data/hoofbeat/hoofbeat" ] || fail "the installed game made no game folder"
# Told to terminate, it ends with the conventional status.
kill "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 143 ] || { cat "$work/game.log"; fail "the game ended with status $status on SIGTERM, not 143"; }

"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 remove -y -qq hoofbeat >/dev/null
while read -r path; do
    [ -d "$path" ] || [ ! -e "$path" ] || fail "removing the package left $path"
done <<<"$installed"
echo "package lintian-clean; installed game showed its first screen ($lit lit pixels); files in \$XDG_DATA_HOME/hoofbeat"
