#!/usr/bin/env bash
# Installs the built system into a program folder: programs and modules, the folders the system
# expects, the databases that are missing, and the modules registered in the folder's registry.
# usage: scripts/install.sh DIR [BUILD_DIR]
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 DIR [BUILD_DIR]" >&2
    exit 2
fi
top=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
build=${2:-$top/build}
bin=$build/bin

if [ ! -d "$bin" ]; then
    echo "install: nothing built in $build (run ./test.sh or cmake --build first)" >&2
    exit 1
fi

mkdir -p "$folder"/{Database,DBTemplet,Sound,Photos}
folder=$(cd "$folder" && pwd)
registry=$folder/registry.dat
export NESTIVA_REGISTRY=$registry

# Programs and shared libraries; test and benchmark programs stay in the build tree.
installed=0
for f in "$bin"/*; do
    name=$(basename "$f")
    case "$name" in
        *_test|*_tests|*_bench|*.a) continue ;;
    esac
    [ -f "$f" ] || continue
    install -m 0755 "$f" "$folder/$name"
    installed=$((installed + 1))
done
echo "install: $installed files copied into $folder"

# Databases: only the missing ones are made, so a cafe's records are never replaced.
if [ -x "$folder/nestiva-dbcreate" ]; then
    "$folder/nestiva-dbcreate" --missing "$folder"
else
    echo "install: the database tool is not built yet; no databases made"
fi

# Registration of every in-process module (a module exports DllRegisterServer).
registered=0
if [ -x "$folder/regsvr" ]; then
    for module in "$folder"/*.so; do
        [ -e "$module" ] || continue
        if nm -D --defined-only "$module" 2>/dev/null | grep -q ' DllRegisterServer$'; then
            "$folder/regsvr" --registry "$registry" "$module"
            registered=$((registered + 1))
        fi
    done
fi
echo "install: $registered modules registered in $registry"
