#!/usr/bin/env bash
# Installs the Debian packages that are missing for one use, and for the tests
# generates the locales they check. Uses sudo when not run as root; installs
# nothing when everything is there already.
#   install-deps.sh run    building, running and packaging (scripts/packages-run.txt)
#   install-deps.sh test   that and the tests (scripts/packages-test.txt on top, with
#                          what the Windows edition's build and installer need)
#   install-deps.sh cross-qt   building Qt for Windows (scripts/packages-cross-qt.txt)
#   install-deps.sh windows    that and the Windows editions' installers
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

case "${1:-}" in
run) lists=("$here/packages-run.txt") ;;
test) lists=("$here/packages-run.txt" "$here/packages-cross-qt.txt" "$here/packages-windows.txt"
    "$here/packages-test.txt") ;;
cross-qt) lists=("$here/packages-cross-qt.txt") ;;
windows) lists=("$here/packages-run.txt" "$here/packages-cross-qt.txt" "$here/packages-windows.txt") ;;
*) echo "usage: $0 run|test|cross-qt|windows" >&2; exit 2 ;;
esac

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

mapfile -t wanted < <(cat "${lists[@]}" | grep -v '^\s*#' | grep -v '^\s*$')
missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    # Another apt on the machine holds the lock for a while at most: wait for it.
    as_root apt-get update -qq -o DPkg::Lock::Timeout=900
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        -o DPkg::Lock::Timeout=900 \
        "${missing[@]}" >/dev/null
fi

[ "$1" = test ] || exit 0
# Locales for the date, time and number formats the tests check.
need_locales=()
for loc in en_US.UTF-8 de_DE.UTF-8 tr_TR.UTF-8; do
    short=$(echo "$loc" | sed 's/UTF-8/utf8/')
    locale -a 2>/dev/null | grep -qx "$short" || need_locales+=("$loc")
done
if [ ${#need_locales[@]} -gt 0 ]; then
    for loc in "${need_locales[@]}"; do
        as_root sed -i "s/^# *\($loc UTF-8\)/\1/" /etc/locale.gen
        grep -q "^$loc UTF-8" /etc/locale.gen || echo "$loc UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    done
    as_root locale-gen >/dev/null
fi
