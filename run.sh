#!/usr/bin/env bash
# Installs what is missing, builds, installs the program folder and starts the server.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

build=${NESTIVA_BUILD_DIR:-build}
folder=${1:-${NESTIVA_HOME:-$HOME/Nestiva}}
cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j "$(nproc)"
scripts/install.sh "$folder" "$build"

if [ -x "$folder/Corvala" ]; then
    echo "run: starting the server from $folder"
    cd "$folder"
    NESTIVA_REGISTRY="$folder/registry.dat" exec ./Corvala
else
    echo "run: the server program Corvala is not built yet; the program folder $folder is ready."
fi
