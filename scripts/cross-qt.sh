#!/usr/bin/env bash
# Builds Qt 6.4.2 for Windows (x86_64, static, mingw-w64) once, into a cache
# folder outside the clone, so that every clone on this machine reuses it.
#
#   cross-qt.sh build   builds it unless the cache already holds it; prints the prefix
#   cross-qt.sh prefix  prints the prefix when the cache holds it, else fails quietly
#   cross-qt.sh key     prints the cache key
#   cross-qt.sh folder  prints the folder the build goes to
#
# The cache is ${METER_WIN_QT_CACHE:-/var/cache/meter/win-qt-6.4.2}/<key>, where
# <key> is a hash of everything the build depends on: the recipe (configure
# flags, toolchain file, recipe_revision, which is raised whenever the steps
# change), the source archives' checksums, the Debian version of qtbase's source,
# the cross compiler's and the host Qt's versions. A finished build holds prefix/ (the
# installed Qt, about 108 MB) and the stamp file complete; anything else in the
# cache is an unfinished or stale build and may be removed.
#
# Sources: qtbase with `apt-get source qt6-base` (a deb-src entry for bookworm is
# added when missing); qtsvg from shared/third_party beside the clone (or
# METER_THIRD_PARTY), checked against its sha256 below. Only the modules the
# program links are built.
# The build runs at the lowest priority and with at most METER_JOBS (2) jobs;
# it takes about 2,000 CPU seconds (20 minutes on two idle cores, up to 80 on a
# busy machine). Qt's own output goes to <key>.log beside the cache folder;
# only its last lines are shown, when the build fails. One build runs at a
# time: a second waits for the first (a lock on <key>.lock) and then uses it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)

qt_version=6.4.2
qtbase_debian_version=6.4.2+dfsg-10
declare -A module_sha256=(
    [qtsvg]=98d874779f95292e2669a7350892b7d1590d7cf64609b835f014bdb56c04ff24
)
modules=(qtsvg)

# Raise when the build steps below change in a way the flags do not show.
recipe_revision=1
qtbase_flags=(
    -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32-
    -qt-host-path /usr
    -release -static -static-runtime
    -nomake examples -nomake tests
    -no-pkg-config -no-dbus -no-opengl -no-feature-vulkan -no-freetype
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz
    -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-tabletevent
)

cache_root=${METER_WIN_QT_CACHE:-/var/cache/meter/win-qt-$qt_version}
third_party=${METER_THIRD_PARTY:-$top/../shared/third_party}
jobs=${METER_JOBS:-2}
cross=x86_64-w64-mingw32

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

tool_versions() {
    # Only what changes the built Qt: the compilers and the host Qt's tools.
    "$cross-g++-posix" --version 2>/dev/null | head -n 1 || echo "no $cross-g++-posix"
    dpkg-query -W -f='${Package} ${Version}\n' qt6-base-dev qt6-base-dev-tools 2>/dev/null || true
}

cache_key() {
    {
        echo "recipe $recipe_revision ${qtbase_flags[*]}"
        write_toolchain /dev/stdout
        echo "qtbase $qtbase_debian_version"
        for m in "${modules[@]}"; do echo "$m ${module_sha256[$m]}"; done
        tool_versions
    } | sha256sum | cut -c1-16
}

cached_prefix() {
    local dir
    dir="$cache_root/$(cache_key)"
    [ -f "$dir/complete" ] && [ -x "$dir/prefix/bin/qt-cmake" ] || return 1
    echo "$dir/prefix"
}

install_tools() {
    bash "$here/install-deps.sh" cross-qt
}

# Adds a deb-src entry for bookworm's main component when apt has none.
ensure_deb_src() {
    if apt-get source --print-uris -qq "qt6-base=$qtbase_debian_version" >/dev/null 2>&1; then
        return
    fi
    echo "Adding a deb-src entry for bookworm (/etc/apt/sources.list.d/meter-deb-src.sources)"
    as_root tee /etc/apt/sources.list.d/meter-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    as_root apt-get update -qq -o DPkg::Lock::Timeout=900
}

write_toolchain() {
    cat >"$1" <<EOF
# mingw-w64 (posix threads) for 64-bit Windows, used by the cross Qt and by
# programs built with its qt-cmake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $cross-gcc-posix)
set(CMAKE_CXX_COMPILER $cross-g++-posix)
set(CMAKE_RC_COMPILER $cross-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$cross)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

build() {
    if cached_prefix; then return; fi
    # Everything but the prefix goes to stderr, so that callers can take it
    # from stdout.
    exec 3>&1 1>&2
    install_tools
    local key dir work prefix log
    key=$(cache_key)
    dir="$cache_root/$key"
    work="$dir/work"
    prefix="$dir/prefix"
    log="$cache_root/$key.log"
    as_root mkdir -p "$cache_root"
    [ -w "$cache_root" ] || { echo "cannot write $cache_root (set METER_WIN_QT_CACHE)" >&2; exit 1; }
    # Another run building the same key: wait for it, then take its build.
    exec 4>"$cache_root/$key.lock"
    if ! flock -n 4; then
        echo "Another run is building the cross Qt into $dir; waiting for it"
        flock 4
    fi
    if cached_prefix >&3; then return; fi
    rm -rf "$dir"
    mkdir -p "$work"
    echo "Building the cross Qt $qt_version into $dir (key $key) at $(date +%T)."
    echo "This is done once per machine: about 20 minutes on two idle cores, up to 80 on a"
    echo "busy machine. Qt's own output goes to $log."
    : >"$log"
    trap 'echo "The cross Qt build failed; the end of $log:"; tail -n 40 "$log"' ERR

    for m in "${modules[@]}"; do
        local archive="$third_party/$m-$qt_version.tar.xz"
        echo "${module_sha256[$m]}  $archive" | sha256sum -c --quiet - ||
            { echo "$archive: missing or not the expected archive" >&2; exit 1; }
    done

    ensure_deb_src
    (cd "$work" && apt-get source -qq "qt6-base=$qtbase_debian_version" >/dev/null)
    local qtbase_src
    qtbase_src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    [ -n "$qtbase_src" ] || { echo "apt-get source qt6-base left no source folder" >&2; exit 1; }

    write_toolchain "$dir/toolchain.cmake"

    local run=(nice -n 19)
    command -v ionice >/dev/null && run+=(ionice -c 3)

    mkdir -p "$work/qtbase-build"
    echo "  qtbase at $(date +%T)"
    (
        cd "$work/qtbase-build"
        "${run[@]}" "$qtbase_src/configure" -prefix "$prefix" "${qtbase_flags[@]}" \
            -- -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$dir/toolchain.cmake" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
        "${run[@]}" cmake --build . --parallel "$jobs"
        cmake --install .
    ) >>"$log" 2>&1
    for m in "${modules[@]}"; do
        echo "  $m at $(date +%T)"
        tar -C "$work" -xJf "$third_party/$m-$qt_version.tar.xz"
        local src
        src=$(find "$work" -maxdepth 1 -type d -name "$m*" ! -name '*-build' | head -n 1)
        mkdir -p "$work/$m-build"
        (
            cd "$work/$m-build"
            "${run[@]}" "$prefix/bin/qt-configure-module" "$src"
            "${run[@]}" cmake --build . --parallel "$jobs"
            cmake --install .
        ) >>"$log" 2>&1
    done
    trap - ERR
    rm -rf "$work"
    date -u +%FT%TZ >"$dir/complete"
    echo "Cross Qt ready in $prefix ($(du -sh "$prefix" | cut -f1)) at $(date +%T)"
    echo "$prefix" >&3
}

case "${1:-}" in
build) build ;;
prefix) cached_prefix ;;
key) cache_key ;;
folder) echo "$cache_root/$(cache_key)" ;;
*) echo "usage: $0 build|prefix|key|folder" >&2; exit 2 ;;
esac
