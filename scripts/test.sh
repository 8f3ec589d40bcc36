#!/usr/bin/env bash
# Builds and runs every test: a sanitizer build with Qt, then the Qt-free configuration.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "== sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer, with Qt)"
cmake -S "$root" -B "$root/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DINKMERE_SANITIZE=ON -DINKMERE_WITH_QT=ON -DINKMERE_BENCH=OFF >/dev/null
cmake --build "$root/build/asan" -j "$jobs"
ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs"

echo "== Qt-free build"
cmake -S "$root" -B "$root/build/noqt" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DINKMERE_WITH_QT=OFF -DINKMERE_BENCH=ON >/dev/null
cmake --build "$root/build/noqt" -j "$jobs"
ctest --test-dir "$root/build/noqt" --output-on-failure -j "$jobs"
echo "== all tests passed"
