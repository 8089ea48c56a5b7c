#!/usr/bin/env bash
# Runs scripts/install-deps.sh against stand-ins for id, dpkg-query, sudo and
# apt-get, on a PATH that holds nothing else of the system's but a few text
# tools, and checks what it installs, through what, and what it says.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# make_bin SUDO UID: makes $work/bin, where id -u says UID and dpkg-query
# knows as installed the packages listed in $work/installed (* for all).
# SUDO none: there is no sudo; refuse: sudo will not run anything for this
# user; yes: sudo runs the command with a reset environment, as Debian's does.
# apt-get and sudo log their calls, with the DEBIAN_FRONTEND that apt-get saw,
# to $work/log.
make_bin() {
    rm -rf "$work/bin" && mkdir "$work/bin" && : >"$work/log"
    for tool in env grep sed tr; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
    printf '#!/bin/bash\n[ "$1" = -u ] && echo %q\n' "$2" >"$work/bin/id"
    printf '#!/bin/bash\nif grep -qxF -e "${@: -1}" -e "*" %q; then echo "install ok installed"; else exit 1; fi\n' \
        "$work/installed" >"$work/bin/dpkg-query"
    printf '#!/bin/bash\necho "apt-get DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >>%q\n' "$work/log" >"$work/bin/apt-get"
    case $1 in
    refuse) printf '#!/bin/bash\necho "sudo $*" >>%q\nexit 1\n' "$work/log" >"$work/bin/sudo" ;;
    yes) printf '#!/bin/bash\necho "sudo $*" >>%q\n[ "$1" = -v ] || exec /usr/bin/env -i PATH="$PATH" "$@"\n' \
        "$work/log" >"$work/bin/sudo" ;;
    esac
    chmod +x "$work"/bin/*
}

# check NAME WANTED_STATUS UID SUDO "INSTALLED PACKAGES" GROUP...: runs the
# script, leaving its status in $status, its output in $out, and the calls in $log.
check() {
    current=$1
    local wanted=$2
    make_bin "$4" "$3"
    tr ' ' '\n' <<<"$5" >"$work/installed"
    shift 5
    out=$(PATH="$work/bin" /bin/bash "$script" "$@" 2>&1)
    status=$?
    log=$(<"$work/log")
    [ "$status" -eq "$wanted" ] || fail "status $status, wanted $wanted"
}
fail() {
    echo "FAIL $current: $1"
    echo "  output: $out"
    echo "  calls: $log"
    failures=$((failures + 1))
}
has() { [[ "$1" == *"$2"* ]] || fail "no '$2' in: $1"; }
has_line() { grep -Fxq -- "$2" <<<"$1" || fail "no line '$2' in: $1"; }
lacks() { [[ "$1" != *"$2"* ]] || fail "unwanted '$2' in: $1"; }

# after TEXT PREFIX: the rest of the first line of TEXT that holds PREFIX.
after() { sed -n "s/.*$2//p" <<<"$1" | head -1; }

check "no group" 2 1000 none ""
has "$out" "usage:"
check "unknown group" 2 1000 none "" no-such-group
has "$out" "no package group 'no-such-group' (groups: "
has "$out" " play "

check "nothing missing needs neither root nor sudo" 0 1000 none "*" test
[ -z "$out$log" ] || fail "said or ran something"

# Without root and sudo: one message with the missing packages and the
# command for root that installs just those, status 1, and nothing run.
for sudo in none refuse; do
    check "missing, not root, sudo $sudo" 1 1000 $sudo "g++ cmake" play
    missing=$(after "$out" "these Debian packages are missing: ")
    has " $missing " " libsdl2-dev "
    lacks " $missing " " cmake "
    has "$out" "Installing them needs root or sudo. As root, run:"
    [ "$(after "$out" "apt-get update \&\& DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ")" = "$missing" ] ||
        fail "the command for root does not install exactly: $missing"
    lacks "$log" "apt-get"
    lacks "$out" "command not found"
done

# Through sudo, which resets the environment, apt-get still runs
# noninteractively, and installs only what is missing.
check "missing, through sudo" 0 1000 yes "libsdl2-dev" test
has_line "$log" "sudo -v"
has_line "$log" "apt-get DEBIAN_FRONTEND=noninteractive -o DPkg::Lock::Timeout=600 update -qq"
installed=$(after "$log" "apt-get DEBIAN_FRONTEND=noninteractive -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends ")
has " $installed " " libgtest-dev "
lacks " $installed " " libsdl2-dev "

# As root, apt-get runs directly; the play group leaves the test libraries out
# and naming a group twice installs each package once.
check "missing, as root" 0 0 none "" play play
lacks "$log" "sudo"
installed=$(after "$log" "apt-get DEBIAN_FRONTEND=noninteractive -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends ")
has " $installed " " libsdl2-dev "
has " $installed " " console-setup-linux "
lacks "$installed" "gtest"
lacks "$installed" "benchmark"
[ -z "$(tr ' ' '\n' <<<"$installed" | sort | uniq -d)" ] || fail "a package named twice: $installed"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install-deps.sh: all checks passed"
