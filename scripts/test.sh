#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test: the three language
# editions, a build with AddressSanitizer and UndefinedBehaviorSanitizer, the
# receive path under libFuzzer (clang), and a compile of the Windows port
# lookup with the mingw-w64 cross compiler.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

bash scripts/install-deps.sh test

jobs=$(nproc)
out=${METER_TEST_OUT:-$top/build/test}
status=0
summary=()
passed_total=0
failed_total=0

run_suite() { # name, cmake arguments...
    local name=$1
    shift
    local dir="$out/$name"
    echo "=== $name: configure and build"
    cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
    local clean=0
    cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1 || clean=1
    if grep -E ': warning:|: error:|FAILED:' "$dir.build.log"; then
        echo "$name: the build has warnings or errors (see $dir.build.log)"
        clean=1
    fi
    echo "=== $name: test"
    local tested=0
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" 2>&1 | tee "$dir.test.log" || tested=1
    # "100% tests passed, 0 tests failed out of 21"
    local line
    line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$dir.test.log" | tail -n 1)
    if [ -n "$line" ]; then
        local failed total
        failed=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
        total=$(echo "$line" | sed -E 's/.* tests failed out of ([0-9]+).*/\1/')
        passed_total=$((passed_total + total - failed))
        failed_total=$((failed_total + failed))
    else
        failed_total=$((failed_total + 1))
    fi
    [ $tested -eq 0 ] || return 1
    return $clean
}

# count_ctest LOG: adds the closing line of a ctest run to the totals; false
# when it has none.
count_ctest() {
    local line failed total
    line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$1" | tail -n 1)
    [ -n "$line" ] || { failed_total=$((failed_total + 1)); return 1; }
    failed=$(echo "$line" | sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/')
    total=$(echo "$line" | sed -E 's/.* tests failed out of ([0-9]+).*/\1/')
    passed_total=$((passed_total + total - failed))
    failed_total=$((failed_total + failed))
}

# The Windows edition: the suites without Linux-only parts built with the
# cross Qt and run under Wine (in a prefix of their own), then the English
# installer, installed and run under Wine by test_wine of the English suite,
# which also installs the German one beside it.
windows_stage() {
    local dir="$out/windows"
    rm -rf "$dir/wineprefix"
    mkdir -p "$dir"
    METER_WIN_OUT="$dir" METER_WIN_TESTS=ON bash scripts/windows.sh installer English || return 1
    METER_WIN_OUT="$dir" bash scripts/windows.sh installer German || return 1
    echo "=== Windows edition: test under Wine"
    local tested=0
    # The suites' prefix, made before they run side by side.
    WINEPREFIX="$dir/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        wineboot --init >/dev/null 2>&1 || true
    WINEPREFIX="$dir/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        ctest --test-dir "$dir/English" --output-on-failure -j "$jobs" 2>&1 |
        tee "$dir/tests.test.log" || tested=1
    WINEPREFIX="$dir/wineprefix" wineserver -k 2>/dev/null || true
    count_ctest "$dir/tests.test.log" || tested=1
    local installer beside
    installer=$(ls "$dir"/meter-*-English-setup.exe)
    beside=$(ls "$dir"/meter-*-German-setup.exe)
    echo "=== Windows edition: the installed program under Wine"
    # Its whole output: how soon the window showed, and whether PRINT was tried.
    METER_WIN_INSTALLER="$installer" METER_WIN_INSTALLER_BESIDE="$beside" ctest --test-dir "$out/English" -R '^test_wine$' \
        --verbose 2>&1 | tee "$dir/wine.test.log" || tested=1
    count_ctest "$dir/wine.test.log" || tested=1
    return $tested
}

mkdir -p "$out"
for edition in English German Turkish; do
    if run_suite "$edition" -DMETER_EDITION="$edition"; then
        summary+=("$edition: passed")
    else
        summary+=("$edition: FAILED"); status=1
    fi
done

# ASAN_OPTIONS: the system's fonts and X libraries keep caches for the life of
# the process, which the leak checker would report as leaks of ours.
if ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite sanitize -DMETER_EDITION=English -DMETER_SANITIZE=ON -DMETER_BUILD_BENCH=OFF; then
    summary+=("sanitizers: passed")
else
    summary+=("sanitizers: FAILED"); status=1
fi

# The receive path under libFuzzer, for a bounded number of inputs.
if run_suite fuzz -DCMAKE_CXX_COMPILER=clang++ -DMETER_FUZZ=ON; then
    summary+=("fuzz: passed")
else
    summary+=("fuzz: FAILED"); status=1
fi

echo "=== Windows port lookup: cross compile"
if x86_64-w64-mingw32-g++ -std=c++17 -Wall -Wextra -Werror -c link/registrylookup_win.cpp \
    -o "$out/registrylookup_win.o" && x86_64-w64-mingw32-g++ -std=c++17 -Wall -Wextra -Werror \
    -c link/comport.cpp -o "$out/comport.o"; then
    summary+=("windows lookup: compiles")
else
    summary+=("windows lookup: FAILED"); status=1
fi

# The Windows edition, when the cross Qt is in its cache (scripts/cross-qt.sh
# build makes it once; it takes too long for every run): its test suites under
# Wine, and its installer and program under Wine against the simulated meter.
if cross_qt=$(bash scripts/cross-qt.sh prefix); then
    echo "=== Windows edition (cross Qt in $cross_qt)"
    if windows_stage; then
        summary+=("windows: passed")
    else
        summary+=("windows: FAILED"); status=1
    fi
else
    echo "Windows edition: not tested; the cross Qt is not in $(bash scripts/cross-qt.sh folder) (make it once with scripts/cross-qt.sh build: 20 to 80 minutes)"
    summary+=("windows: not tested (no cross Qt)")
fi

echo
printf '%s\n' "${summary[@]}"
echo "tests: $passed_total passed, $failed_total failed"
exit $status
