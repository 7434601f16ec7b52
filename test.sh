#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
scripts/check-layers.sh
scripts/check-format.sh

build=${NESTIVA_BUILD_DIR:-build}
jobs=${NESTIVA_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
