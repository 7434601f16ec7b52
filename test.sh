#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   ./test.sh             the ordinary build in build/
#   ./test.sh --sanitize  AddressSanitizer and UndefinedBehaviorSanitizer over everything, in
#                         build-sanitize/
set -euo pipefail
cd "$(dirname "$0")"

sanitize=OFF
build=${NESTIVA_BUILD_DIR:-build}
for argument in "$@"; do
    case "$argument" in
        --sanitize) sanitize=ON; build=${NESTIVA_BUILD_DIR:-build-sanitize} ;;
        *) echo "test.sh: unknown option $argument (only --sanitize)" >&2; exit 2 ;;
    esac
done

scripts/install-deps.sh
scripts/check-layers.sh
scripts/check-format.sh

jobs=${NESTIVA_JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DNESTIVA_SANITIZE="$sanitize"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
