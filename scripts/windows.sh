#!/usr/bin/env bash
# Builds the Windows editions of the program, statically linked with the cross
# Qt that scripts/cross-qt.sh keeps in its cache (building it first when the
# cache lacks it), and one installer per edition.
#
#   windows.sh                    all three editions and their installers
#   windows.sh installer EDITION  one edition and its installer
#
# With METER_WIN_TESTS=ON the build folder of an edition also holds the test
# suites that run under Wine (ctest runs them through wine).
# Installers go to ${METER_WIN_OUT:-build/windows}/meter-<version>-<edition>-setup.exe.
# Each holds the program, Qt's own texts in the edition's language, a
# start-menu entry, an uninstaller, the licence texts and, for the LGPL of the
# statically linked Qt, the program's object files with the command that links
# them again.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

out=${METER_WIN_OUT:-$top/build/windows}
jobs=${METER_JOBS:-2}
third_party=${METER_THIRD_PARTY:-$top/../shared/third_party}
cross=x86_64-w64-mingw32
max_installer_bytes=$((25 * 1024 * 1024))

bash scripts/install-deps.sh windows
prefix=$(bash scripts/cross-qt.sh build | tail -n 1)
version=$(sed -nE 's/^project\(meter VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)

# configure_and_build DIR TARGET [cmake arguments...]: fails on any warning.
configure_and_build() {
    local dir=$1 target=$2
    shift 2
    mkdir -p "$dir"
    "$prefix/bin/qt-cmake" -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_EXE_LINKER_FLAGS=-static -DMETER_BUILD_BENCH=OFF "$@" \
        >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; return 1; }
    if ! cmake --build "$dir" -j "$jobs" --target "$target" >"$dir.build.log" 2>&1; then
        grep -E 'error|FAILED' "$dir.build.log" | head -n 40
        echo "$dir: the build failed (see $dir.build.log)" >&2
        return 1
    fi
    if grep -E ': warning:|warning: ' "$dir.build.log"; then
        echo "$dir: the build has warnings (see $dir.build.log)" >&2
        return 1
    fi
}

# The licence texts: the program's notice, Qt's LGPL and the GPL it builds
# on, the notices of the parts inside Qt and of the compiler's runtime.
stage_licences() {
    local dest=$1
    mkdir -p "$dest"
    cp packaging/windows/NOTICE.txt "$dest/NOTICE.txt"
    tar -C "$dest" -xJf "$third_party/qtsvg-6.4.2.tar.xz" --strip-components=2 \
        qtsvg-6.4.2/LICENSES/LGPL-3.0-only.txt qtsvg-6.4.2/LICENSES/GPL-3.0-only.txt
    cp /usr/share/doc/libqt6core6/copyright "$dest/qtbase-copyright.txt"
    cp /usr/share/doc/mingw-w64-common/copyright "$dest/mingw-w64-copyright.txt"
    cp /usr/share/doc/gcc-mingw-w64-base/copyright "$dest/gcc-runtime-copyright.txt"
    # Notepad wants CR LF.
    sed -i 's/\r*$/\r/' "$dest"/*.txt
}

# The program's object files and libraries and the command that links them,
# with Qt's libraries named from QTDIR: what relinking with another Qt needs.
stage_relink() {
    local dir=$1 dest=$2
    mkdir -p "$dest"
    local command
    command=$(cd "$dir" && ninja -t commands app/meter.exe | tail -n 1)
    command=${command#*&& }
    local file
    for file in $(echo "$command" | tr ' ' '\n' | grep -E '^[^-/].*\.(obj|a|res)$' | sort -u); do
        [ -f "$dir/$file" ] || continue
        mkdir -p "$dest/$(dirname "$file")"
        cp "$dir/$file" "$dest/$file"
    done
    echo "$command" | sed -e "s#$prefix#\$QTDIR#g" -e "s#/usr/bin/$cross-#$cross-#g" \
        >"$dest/link-command.txt"
    cp packaging/windows/RELINK.txt "$dest/README.txt"
    sed -i 's/\r*$/\r/' "$dest/README.txt"
}

# Qt's own texts (the Yes and No of a question, OK) in the edition's
# language, which the program looks for in translations\ beside itself: the
# same catalogues as the Linux package's, from Debian's Qt of the same version.
stage_translations() {
    local edition=$1 dest=$2 language
    case "$edition" in
    German) language=de ;;
    Turkish) language=tr ;;
    *) return 0 ;;
    esac
    mkdir -p "$dest"
    cp "/usr/share/qt6/translations/qtbase_$language.qm" "$dest/"
}

installer() {
    local edition=$1
    local dir="$out/$edition"
    echo "=== Windows $edition edition: build"
    local tests=${METER_WIN_TESTS:-OFF} target=meter
    [ "$tests" = ON ] && target=all
    configure_and_build "$dir" "$target" -DMETER_EDITION="$edition" -DMETER_BUILD_TESTS="$tests" \
        -DCMAKE_CROSSCOMPILING_EMULATOR=wine
    local stage="$dir/stage"
    rm -rf "$stage"
    mkdir -p "$stage"
    "$cross-strip" -o "$stage/meter.exe" "$dir/app/meter.exe"
    stage_licences "$stage/licences"
    stage_relink "$dir" "$stage/relink"
    stage_translations "$edition" "$stage/translations"
    local file="$out/meter-$version-$edition-setup.exe"
    echo "=== Windows $edition edition: installer"
    makensis -V2 -INPUTCHARSET UTF8 -DEDITION="$edition" -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$file" \
        -DICON="$top/packaging/windows/meter.ico" packaging/windows/meter.nsi >"$dir.nsis.log" 2>&1 ||
        { cat "$dir.nsis.log"; return 1; }
    local size
    size=$(stat -c %s "$file")
    if [ "$size" -gt "$max_installer_bytes" ]; then
        echo "$file: $size bytes, more than 25 MB" >&2
        return 1
    fi
    echo "$file ($((size / 1024)) KiB)"
}

case "${1:-all}" in
all)
    for edition in English German Turkish; do installer "$edition"; done
    ;;
installer)
    installer "${2:?edition}"
    ;;
*)
    echo "usage: $0 [all | installer EDITION]" >&2
    exit 2
    ;;
esac
