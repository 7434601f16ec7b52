#!/usr/bin/env bash
# Checks that every tracked C++ source file is formatted by the checked-in .clang-format.
# With --fix, formats the files that drift instead.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
[ "${1:-}" = "--fix" ] && fix=1

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check-format: not a git checkout, nothing to check"
    exit 0
fi
if ! command -v clang-format >/dev/null; then
    echo "check-format: clang-format is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
fi

# One file a call, over the processors; each name is one short write, so none interleave.
mapfile -t drift < <(git ls-files -z -- '*.cpp' '*.h' |
    xargs -0 -r -n 1 -P "$(nproc)" sh -c \
        '[ ! -f "$1" ] || clang-format --style=file --dry-run -Werror "$1" >/dev/null 2>&1 ||
         echo "$1"' check-format | sort)

if [ ${#drift[@]} -eq 0 ]; then
    echo "check-format: every tracked source file is formatted"
    exit 0
fi
if [ $fix -eq 1 ]; then
    clang-format --style=file -i "${drift[@]}"
    echo "check-format: formatted ${#drift[@]} files"
    exit 0
fi
echo "check-format: ${#drift[@]} files differ from .clang-format (scripts/check-format.sh --fix):" >&2
printf '  %s\n' "${drift[@]}" >&2
exit 1
