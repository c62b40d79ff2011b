#!/usr/bin/env bash
# Builds all three builds and runs every test: natively (with AddressSanitizer
# and UndefinedBehaviorSanitizer), then the Windows x86-64 and 32-bit builds
# under wine in a headless X server. Ends with "N passed, N failed".
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh || { echo "installing the build packages failed"; exit 1; }

presets=(linux win64 win32)
for preset in "${presets[@]}"; do
    echo "=== build $preset"
    mkdir -p build
    cmake --preset "$preset" >"build/$preset-configure.log" 2>&1 || { cat "build/$preset-configure.log"; echo "0 passed, 1 failed"; exit 1; }
    cmake --build --preset "$preset" || { echo "0 passed, 1 failed"; exit 1; }
done

source scripts/wine-env.sh
trap wine_session_stop EXIT
wine_session_start

passed=0
failed=0
for preset in "${presets[@]}"; do
    echo "=== test $preset"
    log=$(mktemp)
    ctest --preset "$preset" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n1)
    rm -f "$log"
    if [ -z "$line" ]; then
        echo "ctest for $preset printed no summary"
        failed=$((failed + 1))
        continue
    fi
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
        failed=$((failed + 1))
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
