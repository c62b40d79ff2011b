#!/usr/bin/env bash
# Builds every build and runs every test: natively (with AddressSanitizer and
# UndefinedBehaviorSanitizer), the native 32-bit build (directly, or under
# qemu-i386 where the kernel refuses 32-bit processes), then the Windows x86-64
# and 32-bit builds under wine in a headless X server, the static checks of
# both programs, and the benchmark (built with the sanitizers in the linux
# build) once over its in-memory rows. Where this machine cannot start 32-bit
# programs (or QUARIX_NO_32BIT=1), the 32-bit Windows program is built and
# checked, its tests are not built and are counted as skipped.
# Ends with "N passed, N failed, N skipped".
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh || { echo "installing the build packages failed"; exit 1; }

# The phases of the run and the wall time of each, summed up at the end.
phase_name=""
phase_start=$SECONDS
phase_times=()
phase() {
    [ -z "$phase_name" ] || phase_times+=("$phase_name: $((SECONDS - phase_start)) s")
    phase_name=$1
    phase_start=$SECONDS
    [ -z "$1" ] || echo "=== $1"
}

source scripts/wine-env.sh
quarix_probe_32bit

# The linux build holds the benchmark too, built with the sanitizers, so that
# it keeps building and running with the library; its speeds are not judged
# here (the bench preset is the benchmark's optimised build). Where the
# 32-bit Windows tests cannot run, only the 32-bit program is built.
presets=(linux linux32 win64 win32)
for preset in "${presets[@]}"; do
    phase "build $preset"
    mkdir -p build
    cmake --preset "$preset" >"build/$preset-configure.log" 2>&1 || { cat "build/$preset-configure.log"; echo "0 passed, 1 failed, 0 skipped"; exit 1; }
    targets=()
    if [ "$preset" = win32 ] && [ "$QUARIX_32BIT_RUNS" != yes ]; then targets=(--target QUARIX); fi
    cmake --build --preset "$preset" "${targets[@]}" || { echo "0 passed, 1 failed, 0 skipped"; exit 1; }
done

passed=0
failed=0
skipped=0

# The counts of a GoogleTest report: "tests failed skipped".
tally_report() {
    awk '/<testcase /{ n++; open = 1; if ($0 ~ /result="skipped"/) s++ }
         /<failure/{ if (open) { f++; open = 0 } }
         END { print n + 0, f + 0, s + 0 }' "$1"
}

# The counts of a ctest run (its output in $1): "passed failed skipped". An
# entry that ran a group of GoogleTest's tests left its report in the folder
# $2, named after the entry, and counts its tests; one whose process failed
# beyond its tests' failures (a crash, a hang, a sanitizer's report at exit)
# counts one failure more. Any other entry counts as one.
tally_entries() {
    local log=$1 results=$2 p=0 f=0 s=0 name report n nf ns
    local -A failed_entries=() skipped_entries=()
    while read -r name; do failed_entries[$name]=1; done < <(
        sed -n '/^The following tests FAILED:/,/^[^[:space:]]/p' "$log" |
            sed -nE 's/^[[:space:]]+[0-9]+ - ([^ ]+) \(.*\)$/\1/p')
    while read -r name; do skipped_entries[$name]=1; done < <(
        sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+) \((Skipped|Disabled)\)$/\1/p' "$log")
    while read -r name; do
        report="$results/$(sed 's/[^A-Za-z0-9]/_/g' <<<"$name").xml"
        if [ -f "$report" ]; then
            read -r n nf ns <<<"$(tally_report "$report")"
            p=$((p + n - nf - ns))
            f=$((f + nf))
            s=$((s + ns))
            if [ -n "${failed_entries[$name]:-}" ] && [ "$nf" -eq 0 ]; then f=$((f + 1)); fi
        elif [ -n "${failed_entries[$name]:-}" ]; then
            f=$((f + 1))
        elif [ -n "${skipped_entries[$name]:-}" ]; then
            s=$((s + 1))
        else
            p=$((p + 1))
        fi
    done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .*/\1/p' "$log")
    echo "$p $f $s"
}

# Adds the counts of a "N passed, N failed" line.
add_counts() {
    local line=$1
    passed=$((passed + $(sed -E 's/^([0-9]+) passed.*/\1/' <<<"$line")))
    failed=$((failed + $(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")))
}

for preset in win64 win32; do
    phase "static checks $preset"
    log=$(mktemp)
    bash scripts/check-exe.sh "$preset" 2>&1 | tee "$log"
    line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n1)
    rm -f "$log"
    if [ -n "$line" ]; then add_counts "$line"; else echo "the static checks of $preset printed no summary"; failed=$((failed + 1)); fi
done

phase "start the wine session"
trap wine_session_stop EXIT
# One lane for the program's tests, one case at a time: with three lanes at
# once a case's program once failed to start under wine ("ShellExecuteEx
# failed: Internal error"), and on two processors three lanes paid nothing.
wine_session_start 1

for preset in "${presets[@]}"; do
    if [ "$preset" = win32 ] && [ "$QUARIX_32BIT_RUNS" != yes ]; then
        total=$(ctest --preset win32 -N 2>/dev/null | sed -nE 's/^Total Tests: ([0-9]+)/\1/p')
        skipped=$((skipped + ${total:-0}))
        echo "=== test win32: not run, ${total:-0} entries skipped"
        continue
    fi
    phase "test $preset"
    if [ "$preset" = linux32 ]; then
        # The configuration asked the machine how its 32-bit programs run.
        runner=$(sed -nE 's/^QUARIX_LINUX32_RUNNER:[A-Z]+=//p' build/linux32/CMakeCache.txt)
        why=$(sed -nE 's/^QUARIX_LINUX32_WHY:[A-Z]+=//p' build/linux32/CMakeCache.txt)
        case "$runner" in
        direct) echo "linux32 runs directly: $why" ;;
        qemu) echo "linux32 runs under qemu-i386 -cpu max: $why" ;;
        *)
            echo "linux32 cannot run here: ${why:-its configuration found no way to run a 32-bit program}"
            failed=$((failed + 1))
            continue
            ;;
        esac
    fi
    results="build/$preset/test-results"
    rm -rf "$results"
    mkdir -p "$results"
    log=$(mktemp)
    ctest --preset "$preset" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    if ! grep -qE 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log"; then
        echo "ctest for $preset printed no summary"
        failed=$((failed + 1))
        rm -f "$log"
        continue
    fi
    read -r p f s <<<"$(tally_entries "$log" "$results")"
    rm -f "$log"
    echo "$preset: $p passed, $f failed, $s skipped"
    passed=$((passed + p))
    failed=$((failed + f))
    skipped=$((skipped + s))
    if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then
        failed=$((failed + 1))
    fi
done

# Every in-memory row of the benchmark once, ours and its peer, on every
# instruction-set road this processor has, each in its own process: a few
# seconds. It passes when every road ends well and closes its table.
phase "benchmark: every in-memory row once, on every road"
log=$(mktemp)
LSAN_OPTIONS=suppressions=$root/bench/lsan-peers.supp build/linux/bench/quarix_bench --cpu=all --benchmark_filter='^memory/' --benchmark_min_time=0.001 \
    --benchmark_repetitions=1 >"$log" 2>&1
status=$?
roads=$(grep -c '^=== road ' "$log")
tables=$(grep -c '^below 1.0x: ' "$log")
if [ "$status" -eq 0 ] && [ "$roads" -gt 0 ] && [ "$tables" -eq "$roads" ]; then
    echo "the benchmark ran $roads roads"
    passed=$((passed + 1))
else
    tail -n 40 "$log"
    echo "the benchmark ended with status $status, $tables tables closed on $roads roads"
    failed=$((failed + 1))
fi
rm -f "$log"

if [ "$QUARIX_32BIT_RUNS" != yes ]; then
    echo "The 32-bit Windows tests were not run: $QUARIX_32BIT_WHY; the 32-bit Windows program was built with warnings as errors and checked, not run, and its tests were not built."
fi
phase ""
echo "Wall time of the phases: $(IFS=';' && echo "${phase_times[*]}" | sed 's/;/; /g'); in all $SECONDS s."
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
