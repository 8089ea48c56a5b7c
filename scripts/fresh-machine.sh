#!/usr/bin/env bash
# Tries the README's set-up on a fresh Debian 12, as a new contributor meets
# it: a minimal root made with debootstrap, git and sudo added, a user
# "player" with password-less sudo, this repository cloned into the user's
# home, then the test command (with no terminal input) and the play
# command's build step, each run as that user. Prints each step's status and
# time, and removes the root again.
#   sudo bash scripts/fresh-machine.sh [--keep] [--mirror URL]
# --keep leaves the root in place for a look inside (its path is printed).
# It needs root, debootstrap and Debian's mirror; it takes some minutes.
set -euo pipefail
repository=$(cd "$(dirname "$0")/.." && pwd)
mirror=http://deb.debian.org/debian
keep=no
while [ $# -gt 0 ]; do
    case $1 in
    --keep) keep=yes ;;
    --mirror) mirror=$2 && shift ;;
    *) echo "usage: $0 [--keep] [--mirror URL]" >&2 && exit 2 ;;
    esac
    shift
done
[ "$(id -u)" = 0 ] || { echo "$0: needs root (it builds a Debian root with debootstrap)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "$0: needs debootstrap (apt-get install debootstrap)" >&2; exit 1; }

started=$(date +%s)
root=$(mktemp -d /var/tmp/hoofbeat-fresh-XXXXXX)
chmod 0755 "$root"  # it is the new system's /
unmount() {
    for point in dev/shm dev/pts dev sys proc; do
        mountpoint -q "$root/$point" && umount -l "$root/$point"
    done
    return 0
}
cleanup() {
    unmount
    if [ "$keep" = yes ]; then echo "the root is kept in $root"; else rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT
trap "exit 130" INT TERM

step() {  # step NAME COMMAND...: runs and times one step, keeping its status
    local name=$1 start status=0
    shift
    start=$(date +%s)
    "$@" || status=$?
    printf '%s: status %d in %d s\n' "$name" "$status" "$(($(date +%s) - start))" | tee -a "$root/summary"
    return 0
}

echo "making a fresh Debian 12 root in $root"
debootstrap --variant=minbase --include=git,sudo,ca-certificates bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -20 "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
# A machine whose connections go through a proxy with its own certificate
# authority gives the root the same trust, as a player's machine trusts the
# registries as shipped; npm is told to use the system's store.
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    chroot "$root" update-ca-certificates >/dev/null
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm"

chroot "$root" useradd --create-home --shell /bin/bash player
echo 'player ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/player"
chmod 0440 "$root/etc/sudoers.d/player"
echo 'cafile=/etc/ssl/certs/ca-certificates.crt' >"$root/home/player/.npmrc"
git clone --quiet --no-hardlinks "$repository" "$root/home/player/hoofbeat"
chroot "$root" chown -R player:player /home/player

as_player() { chroot "$root" su - player -c "cd hoofbeat && $1 </dev/null"; }
: >"$root/summary"
step "test command (bash scripts/test.sh)" as_player 'bash scripts/test.sh'
step "play command's build (bash scripts/play.sh --build-only)" \
    as_player 'bash scripts/play.sh --build-only && test -x build/default/hoofbeat'
echo "--- on a fresh Debian 12 as a user with sudo ($(($(date +%s) - started)) s in all):"
cat "$root/summary"
! grep -qv ': status 0 in' "$root/summary"
