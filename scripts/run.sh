#!/usr/bin/env bash
# Builds Inkmere (release) and starts it with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DINKMERE_TESTS=OFF -DINKMERE_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target inkmere
exec "$root/build/release/app/inkmere" "$@"
