#!/usr/bin/env bash
# install-client.sh staged into a folder of the test's own: every file, owner and mode, then
# the uninstall. Needs root (it sets owners); skipped otherwise.
set -euo pipefail
top=$1
build=$2
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: install-client.sh needs root"
    exit 0
fi
stage=$(mktemp -d /tmp/nestiva-stage-XXXXXX)
trap 'rm -rf "$stage"' EXIT
failures=0
expect() {  # path mode owner group
    local path=$stage$1
    if [ ! -e "$path" ] && [ ! -L "$path" ]; then
        echo "missing: $1"; failures=$((failures + 1)); return
    fi
    local actual
    actual=$(stat -c '%a %U %G' "$path" 2>/dev/null || true)
    local uid gid
    uid=$(stat -c '%u' "$path"); gid=$(stat -c '%g' "$path")
    local owner group
    owner=$(awk -F: -v id="$uid" '$3 == id { print $1; exit }' "$stage/etc/passwd" /etc/passwd)
    group=$(awk -F: -v id="$gid" '$3 == id { print $1; exit }' "$stage/etc/group" /etc/group)
    if [ "$(stat -c '%a' "$path") $owner $group" != "$2 $3 $4" ]; then
        echo "wrong: $1 is $(stat -c '%a' "$path") $owner $group, not $2 $3 $4"
        failures=$((failures + 1))
    fi
}
# The README's command, into the stage, with nothing set: the key text is made here.
build_option=()
[ "$(cd "$build" && pwd)" = "$(cd "$top" && pwd)/build" ] || build_option=(--build "$build")
status=0
(cd "$top" && env -u NESTIVA_CLIENT_KEY -u NESTIVA_SERVICE_USER -u NESTIVA_KIOSK_USER \
    scripts/install-client.sh /opt/nestiva-client --root "$stage" "${build_option[@]}" \
    > "$stage.log" 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
    cat "$stage.log"; rm -f "$stage.log"
    echo "failed: the README's command exited $status"
    exit 1
fi
rm -f "$stage.log"

expect /opt/nestiva-client 755 nestiva nestiva
expect /opt/nestiva-client/Nestiva 755 nestiva nestiva
expect /usr/lib/nestiva/helper 755 root root
expect /usr/lib/nestiva/helper/nestiva-helper 755 root root
expect /opt/nestiva-client/install.cfg 600 nestiva nestiva
expect /home/kiosk 700 kiosk kiosk
expect /home/kiosk/Temp 700 kiosk kiosk
expect /etc/nestiva/helper.conf 640 root nestiva
expect /etc/nestiva/openbox-rc.xml 644 root root
expect /etc/systemd/system/nestiva.service 644 root root
expect /etc/systemd/system/nestiva-helper.service 644 root root
expect /etc/lightdm/lightdm.conf.d/50-nestiva.conf 644 root root
expect /etc/X11/xorg.conf.d/50-nestiva-serverflags.conf 644 root root
expect /usr/share/xsessions/nestiva-kiosk.desktop 644 root root
expect /usr/lib/nestiva/nestiva-session 755 root root

check() {  # description command...
    local what=$1; shift
    if ! "$@"; then echo "failed: $what"; failures=$((failures + 1)); fi
}
check "no server folders" test ! -e "$stage/opt/nestiva-client/Database"
check "no server program" test ! -e "$stage/opt/nestiva-client/Corvala"
check "the agent's libraries came along" \
    sh -c "! LD_LIBRARY_PATH=$stage/opt/nestiva-client ldd $stage/opt/nestiva-client/Nestiva | grep -q 'not found'"
check "a new key text" grep -Eq "^ClientKeyText=[a-z]{9}[0-9]{4}[a-z]{2}"$'\r'"$" \
    "$stage/opt/nestiva-client/install.cfg"

# Every file of the stage, and nothing else.
expected_files=$(sort <<'FILES'
etc/X11/xorg.conf.d/50-nestiva-serverflags.conf
etc/chromium/policies/managed
etc/group
etc/lightdm/lightdm.conf.d/50-nestiva.conf
etc/nestiva/helper.conf
etc/nestiva/openbox-rc.xml
etc/passwd
etc/systemd/system/ctrl-alt-del.target
etc/systemd/system/graphical.target.wants/nestiva.service
etc/systemd/system/multi-user.target.wants/nestiva-helper.service
etc/systemd/system/nestiva-helper.service
etc/systemd/system/nestiva.service
etc/tmpfiles.d/nestiva-agent.conf
home/kiosk/Temp
opt/nestiva-client/Nestiva
opt/nestiva-client/install.cfg
usr/lib/nestiva/helper/nestiva-helper
usr/lib/nestiva/nestiva-session
usr/share/xsessions/nestiva-kiosk.desktop
FILES
)
actual_files=$(cd "$stage" && find . \( -type f -o -type l -o -type d -empty \) -printf '%P\n' |
    grep -Ev '^(opt/nestiva-client|usr/lib/nestiva/helper)/lib[^/]*\.so[.0-9]*$' | sort)
if [ "$actual_files" != "$expected_files" ]; then
    echo "wrong: the staged files differ:"
    diff <(echo "$expected_files") <(echo "$actual_files") || true
    failures=$((failures + 1))
fi

# Nothing the helper executes or maps can be changed by anyone but root: the program, each
# library it loads, and every folder above them in the stage (which stands for /).
root_only() {  # path: root's, and no write for group or others; then its folders up to the stage
    local path=$1
    while [ "$path" != "$stage" ]; do
        local owner mode
        owner=$(stat -c '%u' "$path"); mode=$(stat -c '%a' "$path")
        if [ "$owner" != 0 ] || [ $((8#$mode & 8#022)) -ne 0 ]; then
            echo "writable by others: ${path#"$stage"} ($owner, $mode)"; return 1
        fi
        path=$(dirname "$path")
    done
}
helper_path=$stage/usr/lib/nestiva/helper/nestiva-helper
check "the helper is root's" root_only "$helper_path"
helper_libraries=$(env -u LD_LIBRARY_PATH ldd "$helper_path" | awk '/=> \// { print $3 }')
check "the helper's libraries resolve" sh -c "! env -u LD_LIBRARY_PATH ldd $helper_path | grep -q 'not found'"
check "the helper maps its own libraries" test -n "$(echo "$helper_libraries" | grep "^$stage/")"
for library in $helper_libraries; do
    case $library in
        "$stage"/*) check "$library is root's" root_only "$library" ;;
        *) check "$library is root's" test "$(stat -L -c '%u' "$library")" = 0 -a \
            $((8#$(stat -L -c '%a' "$library") & 8#022)) -eq 0 ;;
    esac
done
check "no helper in the service user's folder" test ! -e "$stage/opt/nestiva-client/nestiva-helper"
check "the unit runs the agent as its user" grep -q "^User=nestiva$" "$stage/etc/systemd/system/nestiva.service"
check "the unit restarts it except after the exit" \
    grep -q "^RestartPreventExitStatus=10$" "$stage/etc/systemd/system/nestiva.service"
check "the helper's unit runs root's copy" \
    grep -q "^ExecStart=/usr/lib/nestiva/helper/nestiva-helper " "$stage/etc/systemd/system/nestiva-helper.service"
check "the helper serves the agent's user" grep -q "^service_user = nestiva$" "$stage/etc/nestiva/helper.conf"
check "the drive table names C:" grep -q "^C = .*, fixed$" "$stage/etc/nestiva/helper.conf"
check "the browser policy has its file" grep -q "^browser_policy = /etc/chromium/policies/managed/nestiva.json$" "$stage/etc/nestiva/helper.conf"
check "the browser policy's folder" test -d "$stage/etc/chromium/policies/managed"
check "autologin of the kiosk user" grep -q "^autologin-user=kiosk$" "$stage/etc/lightdm/lightdm.conf.d/50-nestiva.conf"
check "Ctrl+Alt+Del masked" test "$(readlink "$stage/etc/systemd/system/ctrl-alt-del.target")" = /dev/null
check "agent enabled" test -L "$stage/etc/systemd/system/graphical.target.wants/nestiva.service"
check "helper enabled" test -L "$stage/etc/systemd/system/multi-user.target.wants/nestiva-helper.service"
check "no placeholder left" sh -c "! grep -rIq '@[A-Z_]*@' $stage/etc $stage/usr"
check "the session starts the boot instance" grep -q "Nestiva -o" "$stage/usr/lib/nestiva/nestiva-session"
# Every sub-folder of the program folder is a shortcut page: the runtime folder lies outside.
check "the boot instance's runtime folder" \
    grep -q "NESTIVA_RUNTIME=/run/nestiva-agent " "$stage/usr/lib/nestiva/nestiva-session"
check "the agent's runtime folder" \
    grep -q "^Environment=NESTIVA_RUNTIME=/run/nestiva-agent$" "$stage/etc/systemd/system/nestiva.service"
check "the runtime folder made at boot" \
    grep -q "^d /run/nestiva-agent 0755 nestiva nestiva -$" "$stage/etc/tmpfiles.d/nestiva-agent.conf"
check "no folder in the program folder" \
    test -z "$(find "$stage/opt/nestiva-client" -mindepth 1 -type d)"
check "openbox has no key bindings" grep -q "<keyboard></keyboard>" "$stage/etc/nestiva/openbox-rc.xml"

# A second run changes nothing it should keep.
sed -i 's/AgentAddress=/AgentAddress=192.168.0.21/' "$stage/opt/nestiva-client/install.cfg"
"$top/scripts/install-client.sh" /opt/nestiva-client --root "$stage" --build "$build" > /dev/null
check "install.cfg kept" grep -q "AgentAddress=192.168.0.21" "$stage/opt/nestiva-client/install.cfg"
check "users once" test "$(grep -c '^nestiva:' "$stage/etc/passwd")" = 1

"$top/scripts/install-client.sh" /opt/nestiva-client --root "$stage" --uninstall > /dev/null
for gone in /etc/systemd/system/nestiva.service /etc/nestiva/helper.conf \
    /usr/lib/nestiva/nestiva-session /etc/systemd/system/ctrl-alt-del.target \
    /opt/nestiva-client/Nestiva /usr/lib/nestiva/helper/nestiva-helper \
    /etc/systemd/system/graphical.target.wants/nestiva.service \
    /etc/tmpfiles.d/nestiva-agent.conf; do
    check "$gone removed" test ! -e "$stage$gone" -a ! -L "$stage$gone"
done
check "settings kept after uninstall" test -e "$stage/opt/nestiva-client/install.cfg"
"$top/scripts/install-client.sh" /opt/nestiva-client --root "$stage" --uninstall --purge > /dev/null
check "purged" test ! -e "$stage/opt/nestiva-client"
check "users removed" sh -c "! grep -q '^nestiva:\|^kiosk:' $stage/etc/passwd"
check "the helper's folder removed" test ! -e "$stage/usr/lib/nestiva"

# The cafe's own key text, the same on every PC.
NESTIVA_CLIENT_KEY=abcdefghi1234xy "$top/scripts/install-client.sh" /opt/nestiva-client \
    --root "$stage" --build "$build" > /dev/null
check "the cafe's key text" grep -q "ClientKeyText=abcdefghi1234xy" "$stage/opt/nestiva-client/install.cfg"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "install-client.sh: all checks passed"
