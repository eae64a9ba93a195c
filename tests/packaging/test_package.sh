#!/usr/bin/env bash
# Builds the Debian package of a configured and built tree, checks what it
# holds, unpacks it into a scratch root (the real system is not touched) and
# runs the unpacked program against the simulated meter for a few seconds.
# Usage: test_package.sh <build dir>. Exits 0 when every check passes, 1 on
# the first failure, 77 when a tool it needs is missing.
set -uo pipefail

[ $# -eq 1 ] || { echo "usage: $0 <build dir>"; exit 2; }
build=$(cd "$1" && pwd) || exit 1

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }

for tool in cpack dpkg dpkg-deb dpkg-query dpkg-shlibdeps file desktop-file-validate readelf fc-query; do
    command -v "$tool" >/dev/null 2>&1 ||
        skip "$tool is not installed (packages cmake, dpkg-dev, file, desktop-file-utils, binutils, fontconfig)"
done
[ -f "$build/CPackConfig.cmake" ] || fail "$build has no CPackConfig.cmake"
sim="$build/tools/meter-sim"
[ -x "$sim" ] || fail "$sim is not built"

work=$(mktemp -d)
sim_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null
    [ -n "$sim_pid" ] && kill -TERM "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# --- the package -----------------------------------------------------------
echo "building the package with cpack"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack did not build the package"; }
shopt -s nullglob
debs=("$work"/out/*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || fail "expected one .deb, found ${#debs[@]}"
deb=${debs[0]}
ok "built $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = meter ] || fail "package name is '$(field Package)', not meter"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "architecture '$(field Architecture)' is not $(dpkg --print-architecture)"
[[ "$(field Section)" =~ ^(science|electronics)$ ]] || fail "section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
[ -n "$(field Description)" ] || fail "no description"
depends=$(field Depends)
for lib in libqt6core6 libqt6widgets6; do
    [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
ok "control fields (meter, $(field Architecture), $(field Section), Qt 6 runtime in Depends)"

# --- Debian's own check ------------------------------------------------------
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
        { cat "$work/lintian.log"; fail "lintian reports errors"; }
    grep -E '^[EW]: ' "$work/lintian.log" | sed 's/^/  /'
    ok "lintian reports no error"
else
    echo "lintian is not installed (package lintian): the package's Debian check is left out"
fi

# --- the faces it draws in -------------------------------------------------
# The captions, the graph's title, the meter's digits and the toolbar's words
# ask for Arial or SimSun and fall back to Liberation Sans and Serif, which have
# their measures (ui/captionstyle.cpp, graph/frmgraphshow.cpp,
# app/tableshow.cpp, app/toolbarpictures.cpp); the fields and the clock are set
# in the default face, DejaVu Sans on Debian. A package that does not bring
# these faces shows another face whose lines do not fit the labels. Each face
# must be in a font package the package depends on.
mapfile -t depended < <(echo "$depends" | tr ',|' '\n' | sed -E 's/^ *//; s/[ (:].*//' | grep -E '^fonts-')
[ ${#depended[@]} -gt 0 ] || fail "Depends names no font package: $depends"
brought=
for package in "${depended[@]}"; do
    [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ] ||
        skip "$package is not installed here to read its faces (scripts/test.sh installs it)"
    while read -r path; do
        brought+="$(fc-query -f '%{family[0]}|%{style[0]}\n' "$path")"$'\n'
    done < <(dpkg-query -L "$package" | grep -E '\.(ttf|otf)$')
done
for face in "Liberation Sans|Bold" "Liberation Sans|Italic" "Liberation Serif|Regular" \
    "DejaVu Sans|Book"; do
    grep -qxF "$face" <<<"$brought" ||
        fail "no package in Depends (${depended[*]}) brings the face ${face/|/ }"
done
ok "Depends brings the faces: ${depended[*]}"

# --- Qt's own texts in the editions' languages ------------------------------
# The German and Turkish editions load qtbase_de and qtbase_tr
# (app/qttranslations.cpp) for the buttons of their message boxes.
[[ "$depends" == *qt6-translations-l10n* ]] || fail "Depends lacks qt6-translations-l10n: $depends"
if [ "$(dpkg-query -W -f='${Status}' qt6-translations-l10n 2>/dev/null)" = "install ok installed" ]; then
    translations=$(dpkg-query -L qt6-translations-l10n)
    for qm in qtbase_de.qm qtbase_tr.qm; do
        grep -q "/$qm\$" <<<"$translations" || fail "qt6-translations-l10n does not bring $qm"
    done
    ok "Depends brings Qt's German and Turkish texts"
fi

# --- its contents ----------------------------------------------------------
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
expected=(./usr/bin/meter
    ./usr/share/applications/meter.desktop
    ./usr/share/icons/hicolor/scalable/apps/meter.svg)
for size in 16 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/meter.png")
done
for path in "${expected[@]}"; do
    grep -qx -- "$path" "$work/contents" || fail "the package lacks $path"
done
rule_path=$(grep -E '^\./(usr/)?lib/udev/rules\.d/[0-9]+-meter\.rules$' "$work/contents")
[ -n "$rule_path" ] || fail "the package has no udev rule under /lib/udev/rules.d or /usr/lib/udev/rules.d"
ok "files: program, desktop entry, icons, $rule_path"

root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
[ -x "$root/usr/bin/meter" ] || fail "usr/bin/meter is not executable"
for size in 16 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/meter.png"
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [ "$w $h" = "$size $size" ] || fail "$png is ${w}x${h}"
done
ok "icon PNGs have the size of their folder"
if readelf -d "$root/usr/bin/meter" | grep -E 'RPATH|RUNPATH' | grep -qF "$build"; then
    fail "the installed program still looks for libraries in the build tree"
fi
ok "the installed program does not refer to the build tree"

# The tag only takes effect when the rule runs before 73-seat-late.rules; the
# vendor and product are attributes of the parent USB device, hence ATTRS.
rule_file=$(basename "$rule_path")
[ "${rule_file%%-*}" -lt 73 ] || fail "$rule_file sorts after 73-seat-late.rules"
grep -v '^[[:space:]]*#' "$root/$rule_path" | grep -F 'SUBSYSTEM=="tty"' |
    grep -F 'ATTRS{idVendor}=="10c4"' | grep -F 'ATTRS{idProduct}=="ea60"' |
    grep -qF 'TAG+="uaccess"' || fail "no rule line matches tty 10c4:ea60 with TAG+=\"uaccess\""
ok "udev rule: tty of 10c4:ea60 tagged uaccess, before 73-seat-late.rules"

desktop="$root/usr/share/applications/meter.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects meter.desktop"
grep -qx 'Exec=meter' "$desktop" || fail "the desktop entry does not start meter"
grep -qx 'Icon=meter' "$desktop" || fail "the desktop entry does not name the icon meter"
ok "desktop entry valid, Exec=meter, Icon=meter"

# The postinst must never fail the installation, even when udevadm fails.
dpkg-deb -e "$deb" "$work/control" || fail "dpkg-deb -e failed"
postinst="$work/control/postinst"
[ -x "$postinst" ] || fail "no executable postinst"
mkdir "$work/stub"
printf '#!/bin/sh\necho "$*" >>"%s"\nexit 1\n' "$work/udevadm.calls" >"$work/stub/udevadm"
chmod +x "$work/stub/udevadm"
PATH="$work/stub:/usr/bin:/bin" sh "$postinst" configure || fail "postinst fails when udevadm fails"
grep -q 'control --reload-rules' "$work/udevadm.calls" || fail "postinst does not reload the rules"
ok "postinst reloads the udev rules and survives a failing udevadm"

# --- the unpacked program against the simulated meter ----------------------
"$sim" >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
pty=
for _ in $(seq 50); do
    pty=$(head -n1 "$work/sim.out")
    [ -n "$pty" ] && break
    sleep 0.1
done
[ -c "$pty" ] || { cat "$work/sim.err"; fail "meter-sim gave no terminal"; }
ok "meter-sim on $pty"

# Its recovery file goes to a data folder of the test's, not the user's.
METER_PORT="$pty" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen "$root/usr/bin/meter" \
    >"$work/meter.log" 2>&1 &
app_pid=$!
sleep 3
kill -0 "$app_pid" 2>/dev/null || { cat "$work/meter.log"; app_pid=; fail "meter ended within 3 s"; }
holds_port=no
for fd in /proc/"$app_pid"/fd/*; do
    [ "$(readlink "$fd")" = "$pty" ] && holds_port=yes
done
[ "$holds_port" = yes ] || { cat "$work/meter.log"; fail "meter runs but has not opened $pty"; }
ok "meter runs after 3 s with $pty open"

kill -TERM "$app_pid"
for _ in $(seq 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "meter did not end within 5 s of SIGTERM"
wait "$app_pid"
status=$?
app_pid=
# SIGTERM ends the program politely: status 0, the recording kept for the next start.
[ "$status" -eq 0 ] || { cat "$work/meter.log"; fail "meter ended with status $status after SIGTERM"; }
[ -s "$work/data/meter/recovery.csv" ] || fail "meter kept no recovery file after SIGTERM"
ok "meter ended on SIGTERM (status 0, recording kept)"
echo "PASS"
