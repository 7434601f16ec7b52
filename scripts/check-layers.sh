#!/usr/bin/env bash
# Checks that the layers depend one way: platform/ <- libraries <- programs.
#   (1) No Qt in the libraries, the database layer, the protocol code and the shared rules
#       (dbobjects/, busobjects/, control/, database/, common/net/, common/binding/,
#       common/members/): no Qt header, no Qt target.
#   (2) Nothing of the system in platform/: no header of the libraries, the database layer,
#       common/ or the programs (their own, their include prefixes, the headers generated from
#       their descriptions), and no target of theirs.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check-layers: not a git checkout, nothing to check"
    exit 0
fi

failures=0
fail() {
    echo "check-layers: $*" >&2
    failures=$((failures + 1))
}

qt_free=(dbobjects busobjects control database common/net common/binding common/members)

# (1)
while IFS= read -r line; do
    fail "Qt in a library: $line"
done < <(git ls-files -- "${qt_free[@]/%//*.cpp}" "${qt_free[@]/%//*.h}" |
    xargs -r grep -nE '^\s*#\s*include\s*[<"]Qt?[A-Za-z]' || true)
while IFS= read -r line; do
    fail "a Qt target in a library: $line"
done < <(git ls-files -- "${qt_free[@]/%//CMakeLists.txt}" "${qt_free[@]/%//*.cmake}" |
    xargs -r grep -nE 'Qt6|nestiva_ui|nestiva_common_ui' || true)

# (2) What belongs to the system: headers outside platform/ (and the tools' own), the include
# prefixes of its include folders, the headers generated from its descriptions, its targets.
system_files=$(git ls-files -- '*.h' | grep -vE '^(platform|tools|bench)/' || true)
platform_files=$(git ls-files -- 'platform/*.h')
system_prefixes=$(printf '%s\n' "$system_files" | sed -nE 's#^.*/include/([^/]+)/.*$#\1#p' | sort -u)
generated=$(git ls-files -- '*.idl' | grep -vE '^(platform|tools)/' |
    sed -E 's#^.*/([^/]+)\.idl$#\1.h\n\1Ptr.h#')
targets=$(git ls-files -- '*CMakeLists.txt' '*.cmake' | grep -vE '^(platform|tools|bench|cmake)/' |
    xargs -r grep -hoE '^\s*(add_library|add_executable|nestiva_idl|nestiva_module|nestiva_dbmodule)\(\s*[A-Za-z0-9_]+' |
    sed -E 's/.*\(\s*//' | sort -u)

# Every include of a platform file, as file:line:name, checked in one pass.
while IFS= read -r line; do
    fail "platform/ includes a header of the system: $line"
done < <(git ls-files -- 'platform/*.cpp' 'platform/*.h' |
    xargs -r grep -noE '^\s*#\s*include\s*[<"][^">]+[">]' |
    sed -E 's/^([^:]+):([0-9]+):.*[<"]([^">]+)[">]$/\1:\2:\3/' |
    awk -v systemList="$system_files" -v platformList="$platform_files" -v prefixes="$system_prefixes" \
        -v generated="$generated" '
        function suffixes(list, into,    n, i, paths, parts, k, j, s) {
            n = split(list, paths, "\n")
            for (i = 1; i <= n; i++) {
                k = split(paths[i], parts, "/")
                s = parts[k]
                into[s] = 1
                for (j = k - 1; j >= 1; j--) { s = parts[j] "/" s; into[s] = 1 }
            }
        }
        BEGIN {
            suffixes(systemList, inSystem)
            suffixes(platformList, inPlatform)
            split(prefixes, list, "\n"); for (i in list) if (list[i] != "") prefix[list[i]] = 1
            split(generated, list, "\n"); for (i in list) if (list[i] != "") made[list[i]] = 1
        }
        {
            name = $0; sub(/^[^:]*:[^:]*:/, "", name)
            first = name; slash = index(name, "/")
            if (slash) first = substr(name, 1, slash - 1)
            if ((name in made) || (slash && (first in prefix)) ||
                ((name in inSystem) && !(name in inPlatform)))
                print $0
        }')

if [ -n "$targets" ]; then
    pattern="\\b($(printf '%s\n' "$targets" | paste -sd '|'))\\b"
    while IFS= read -r line; do
        fail "platform/ uses a target of the system: $line"
    done < <(git ls-files -- 'platform/*CMakeLists.txt' 'platform/*.cmake' |
        xargs -r grep -nE "$pattern" || true)
fi

if [ $failures -ne 0 ]; then
    echo "check-layers: $failures problems" >&2
    exit 1
fi
echo "check-layers: the layers depend one way"
