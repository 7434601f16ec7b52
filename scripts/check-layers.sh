#!/usr/bin/env bash
# Checks that the layers depend one way: platform/ <- libraries <- programs.
#   (1) No Qt in the libraries, the database layer, the protocol code and the shared rules
#       (dbobjects/, busobjects/, control/, database/, common/net/, common/binding/,
#       common/members/): no Qt header, no Qt target.
#   (2) Nothing of the system in platform/: no header of the libraries, the database layer,
#       common/ or the programs (their own, their include prefixes, the headers generated from
#       their descriptions), and no target of theirs.
#   (3) Nothing of a program in common/: no header of server/, client/, helper/, the other
#       programs' folders or the programs among the tools.
#   (4) The targets of the server and of the client agent link without a cycle, and a file of
#       one of them includes a header of another only when its target links that one: a header
#       belongs to the target that builds its .cpp; a header without one (DeskFrame.h,
#       SettingsFrame.h, FrameServices.h, ...) is an interface anyone may take. So nothing below
#       the server's frame includes CMainFrame.h.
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

# Every include of the given files, as file:line:name.
includes_of() {
    xargs -r grep -noE '^\s*#\s*include\s*[<"][^">]+[">]' |
        sed -E 's/^([^:]+):([0-9]+):.*[<"]([^">]+)[">]$/\1:\2:\3/'
}

# The includes read on stdin (file:line:name) that name a header of the forbidden list (by any
# tail of its path) and none of the allowed list, or a forbidden include prefix or generated
# header; checked in one pass.
forbidden_includes() {
    awk -v forbiddenList="$1" -v allowedList="$2" -v prefixes="$3" -v generated="$4" '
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
            suffixes(forbiddenList, forbidden)
            suffixes(allowedList, allowed)
            split(prefixes, list, "\n"); for (i in list) if (list[i] != "") prefix[list[i]] = 1
            split(generated, list, "\n"); for (i in list) if (list[i] != "") made[list[i]] = 1
        }
        {
            name = $0; sub(/^[^:]*:[^:]*:/, "", name)
            first = name; slash = index(name, "/")
            if (slash) first = substr(name, 1, slash - 1)
            if ((name in made) || (slash && (first in prefix)) ||
                ((name in forbidden) && !(name in allowed)))
                print $0
        }'
}

while IFS= read -r line; do
    fail "platform/ includes a header of the system: $line"
done < <(git ls-files -- 'platform/*.cpp' 'platform/*.h' | includes_of |
    forbidden_includes "$system_files" "$platform_files" "$system_prefixes" "$generated")

if [ -n "$targets" ]; then
    pattern="\\b($(printf '%s\n' "$targets" | paste -sd '|'))\\b"
    while IFS= read -r line; do
        fail "platform/ uses a target of the system: $line"
    done < <(git ls-files -- 'platform/*CMakeLists.txt' 'platform/*.cmake' |
        xargs -r grep -nE "$pattern" || true)
fi

# (3) The programs' headers; a header of the same path outside them (common/'s own) is allowed.
program_folders='^(server|client|helper|cashier|members|goods|records|shiftview|query|tools/diagram|tools/sendril|tools/setup)/'
program_files=$(git ls-files -- '*.h' | grep -E "$program_folders" || true)
shared_files=$(git ls-files -- '*.h' | grep -vE "$program_folders" || true)
program_prefixes=$(printf '%s\n' "$program_files" | sed -nE 's#^.*/include/([^/]+)/.*$#\1#p' | sort -u)
while IFS= read -r line; do
    fail "common/ includes a header of a program: $line"
done < <(git ls-files -- 'common/*.cpp' 'common/*.h' | includes_of |
    forbidden_includes "$program_files" "$shared_files" "$program_prefixes" "")

# (4) The targets of server/ and client/ as their CMakeLists.txt (tests apart) declare them:
# "S target source" (a source may be a glob of file(GLOB)) and "L target linked".
declared=$(git ls-files -- 'server/*CMakeLists.txt' 'client/*CMakeLists.txt' | grep -v '/tests/' |
    while IFS= read -r list; do
        awk -v dir="$(dirname "$list")" '
            function path(item) {
                sub(/^\$\{CMAKE_CURRENT_SOURCE_DIR\}\//, dir "/", item)
                sub(/^\$\{PROJECT_SOURCE_DIR\}\//, "", item)
                sub(/^\$\{CMAKE_SOURCE_DIR\}\//, "", item)
                if (item !~ /^\$/ && index(item, dir "/") != 1 && item !~ /^(control|common|platform)\//)
                    item = dir "/" item
                return item
            }
            { sub(/#.*/, ""); text = text " " $0 }
            END {
                gsub(/\(/, " ( ", text); gsub(/\)/, " ) ", text)
                n = split(text, word, /[ \t]+/)
                for (i = 1; i <= n; i++) {
                    if (word[i + 1] != "(") continue
                    command = word[i]; i += 2; count = 0
                    delete args
                    for (depth = 1; i <= n; i++) {
                        if (word[i] == "(") depth++
                        else if (word[i] == ")" && --depth == 0) break
                        else if (word[i] != "") args[++count] = word[i]
                    }
                    if (command == "file" && args[1] == "GLOB") {
                        for (k = 3; k <= count; k++)
                            if (args[k] != "CONFIGURE_DEPENDS") glob[args[2]] = glob[args[2]] " " path(args[k])
                    } else if (command == "add_library" || command == "add_executable") {
                        for (k = 2; k <= count; k++) {
                            if (args[k] ~ /^(STATIC|SHARED|MODULE|OBJECT)$/) continue
                            if (args[k] ~ /^\$\{[A-Za-z_0-9]+\}$/) {
                                name = substr(args[k], 3, length(args[k]) - 3)
                                m = split(glob[name], globbed, " ")
                                for (g = 1; g <= m; g++) print "S", args[1], globbed[g]
                            } else if (args[k] ~ /\.(cpp|c)$/) print "S", args[1], path(args[k])
                        }
                    } else if (command == "target_link_libraries") {
                        for (k = 2; k <= count; k++)
                            if (args[k] !~ /^(PUBLIC|PRIVATE|INTERFACE)$/) print "L", args[1], args[k]
                    }
                }
            }' "$list"
    done)

# Each source of the targets with its target ("path target"), the globs expanded.
owned=$(printf '%s\n' "$declared" | awk '$1 == "S" { print $3, $2 }' |
    while read -r source target; do
        case "$source" in
            *'*'*) git ls-files -- ":(glob)$source" | sed "s#\$# $target#" ;;
            *) echo "$source $target" ;;
        esac
    done)
links=$(printf '%s\n' "$declared" | awk '$1 == "L" { print $2, $3 }')

while IFS= read -r line; do
    fail "$line"
done < <(printf '%s\n' "$owned" | awk '{ sub(/\.(cpp|c)$/, "", $1); print $1 ".h", $2 }' |
    while read -r header target; do git ls-files --error-unmatch -- "$header" >/dev/null 2>&1 &&
        echo "$header $target"; done |
    { cat; echo "--"; printf '%s\n' "$owned"; echo "--"; printf '%s\n' "$links"; echo "--"
      printf '%s\n' "$owned" | while read -r source _; do
          echo "$source"; header="${source%.*}.h"; [ -f "$header" ] && echo "$header"; done |
          sort -u | includes_of; } |
    awk '
        # The headers by their target, then the sources, the links, then the includes.
        $0 == "--" { part++; next }
        part == 0 { headerTarget[$1] = $2; next }
        part == 1 { target[$1] = $2; known[$2] = 1; next }
        part == 2 { if ($2 != $1) { edge[$1, $2] = 1; from[$1] = from[$1] " " $2 } next }
        part == 3 {
            if (!closed) { close_links(); closed = 1 }
            split($0, field, ":"); file = field[1]; name = field[3]
            own = target[file]
            if (own == "") { stem = file; sub(/\.h$/, ".cpp", stem); own = target[stem] }
            if (own == "") { stem = file; sub(/\.h$/, ".c", stem); own = target[stem] }
            header = resolve(file, name)
            if (header == "" || !(header in headerTarget)) next
            other = headerTarget[header]
            if (other != own && !((own, other) in reach))
                print "a file of " own " includes a header of " other ", which it does not link: " $0
        }
        function resolve(file, name,    dir, best, h, k) {
            dir = file; sub(/\/[^\/]*$/, "", dir)
            if ((dir "/" name) in headerTarget) return dir "/" name
            best = ""
            for (h in headerTarget) {
                if (h == name || substr(h, length(h) - length(name)) == "/" name) {
                    # A header of the same program before one of the other.
                    if (substr(h, 1, index(h, "/")) == substr(file, 1, index(file, "/"))) return h
                    best = h
                }
            }
            return best
        }
        function close_links(    t, u, v, changed) {
            for (t in known) for (u in known) if ((t, u) in edge) reach[t, u] = 1
            do {
                changed = 0
                for (t in known) for (u in known) if ((t, u) in reach)
                    for (v in known) if (((u, v) in reach) && !((t, v) in reach)) {
                        reach[t, v] = 1; changed = 1
                    }
            } while (changed)
            for (t in known) if ((t, t) in reach) print "the target " t " links itself in a cycle"
        }
        END { if (!closed) close_links() }
    ')

if [ $failures -ne 0 ]; then
    echo "check-layers: $failures problems" >&2
    exit 1
fi
echo "check-layers: the layers depend one way"
