#!/usr/bin/env bash
# scripts/check-layers.sh on a scratch copy of the tree: it passes on the tree as it is, and
# fails, naming the file, on each include planted below its layer and on a planted cycle.
set -euo pipefail
source_dir=$1
if ! git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "not a git checkout: check-layers checks nothing there"
    exit 0
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cd "$source_dir"
git ls-files -z | tar --null --ignore-failed-read -T - -cf - 2>/dev/null | tar -xf - -C "$scratch"
cd "$scratch"
git init -q
git add -A

failures=0
check() {  # expectation (pass|fail), what the output must name, the case
    local output status=0
    output=$(scripts/check-layers.sh 2>&1) || status=$?
    if [ "$1" = pass ] && [ $status -ne 0 ]; then
        echo "FAIL ($3): check-layers refused the tree: $output"; failures=$((failures + 1))
    elif [ "$1" = fail ] && { [ $status -eq 0 ] || ! grep -qF -- "$2" <<<"$output"; }; then
        echo "FAIL ($3): check-layers did not refuse $2: $output"; failures=$((failures + 1))
    else
        echo "ok ($3)"
    fi
}
plant() {  # file, the line planted after its first line, expectation, case
    [ -f "$1" ] || { echo "FAIL ($4): $1 is gone; choose another file"; failures=$((failures + 1)); return; }
    cp "$1" "$1.kept"
    sed -i "1a $2" "$1"
    check fail "$1" "$4"
    mv "$1.kept" "$1"
}

check pass "" "the tree as it is"

# Below the frame: the desk's windowless steps, a desk dialog, the network service, a settings
# page, the duty's dialogs.
for file in server/desk/DeskCalls.cpp server/desk/CMemberDesk.cpp server/network/LockNotice.cpp \
    server/settings/CNetSettingPage.cpp server/duty/DutyDialogs.cpp; do
    plant "$file" '#include "CMainFrame.h"' fail "the frame's header below it: $file"
done
# The windowless core includes a dialog of the desk.
plant server/CServerContext.cpp '#include "PaymentDialogs.h"' fail "a desk dialog in the core"
# The client agent's windowless classes include a dialog of its own.
plant "$(git ls-files 'client/utility/*.cpp' | head -1)" '#include "password/AdminPswdDlg.h"' fail \
    "a client dialog in the client's core"

# common/ includes a header of a program: the server's frame, the client agent's skin.
common_file=$(git ls-files 'common/*.cpp' | head -1)
plant "$common_file" '#include "CMainFrame.h"' fail "the server's frame in common/"
plant "$common_file" '#include "skin/BitmapDialog.h"' fail "the client's skin in common/"

# A library below the frame that links the frame closes a cycle.
cp server/CMakeLists.txt server/CMakeLists.txt.kept
echo 'target_link_libraries(corvala_core PUBLIC corvala_frame)' >>server/CMakeLists.txt
check fail "corvala_core links itself in a cycle" "a cycle of the server's targets"
mv server/CMakeLists.txt.kept server/CMakeLists.txt

check pass "" "the tree restored"
[ $failures -eq 0 ] || { echo "$failures cases failed"; exit 1; }
