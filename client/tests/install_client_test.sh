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
NESTIVA_CLIENT_KEY=abcdefghi1234xy "$top/scripts/install-client.sh" /opt/nestiva-client \
    --root "$stage" --build "$build" > /dev/null

expect /opt/nestiva-client 755 nestiva nestiva
expect /opt/nestiva-client/Nestiva 755 nestiva nestiva
expect /opt/nestiva-client/nestiva-helper 755 nestiva nestiva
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
check "the key text" grep -q "ClientKeyText=abcdefghi1234xy" "$stage/opt/nestiva-client/install.cfg"
check "the unit runs the agent as its user" grep -q "^User=nestiva$" "$stage/etc/systemd/system/nestiva.service"
check "the unit restarts it except after the exit" \
    grep -q "^RestartPreventExitStatus=10$" "$stage/etc/systemd/system/nestiva.service"
check "the helper's unit runs from the folder" \
    grep -q "^ExecStart=/opt/nestiva-client/nestiva-helper " "$stage/etc/systemd/system/nestiva-helper.service"
check "the helper serves the agent's user" grep -q "^service_user = nestiva$" "$stage/etc/nestiva/helper.conf"
check "the drive table names C:" grep -q "^C = .*, fixed$" "$stage/etc/nestiva/helper.conf"
check "the browser policy has its file" grep -q "^browser_policy = /etc/chromium/policies/managed/nestiva.json$" "$stage/etc/nestiva/helper.conf"
check "the browser policy's folder" test -d "$stage/etc/chromium/policies/managed"
check "autologin of the kiosk user" grep -q "^autologin-user=kiosk$" "$stage/etc/lightdm/lightdm.conf.d/50-nestiva.conf"
check "Ctrl+Alt+Del masked" test "$(readlink "$stage/etc/systemd/system/ctrl-alt-del.target")" = /dev/null
check "agent enabled" test -L "$stage/etc/systemd/system/graphical.target.wants/nestiva.service"
check "helper enabled" test -L "$stage/etc/systemd/system/multi-user.target.wants/nestiva-helper.service"
check "no placeholder left" sh -c "! grep -rq '@[A-Z_]*@' $stage/etc $stage/usr"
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
    /opt/nestiva-client/Nestiva /etc/systemd/system/graphical.target.wants/nestiva.service \
    /etc/tmpfiles.d/nestiva-agent.conf; do
    check "$gone removed" test ! -e "$stage$gone" -a ! -L "$stage$gone"
done
check "settings kept after uninstall" test -e "$stage/opt/nestiva-client/install.cfg"
"$top/scripts/install-client.sh" /opt/nestiva-client --root "$stage" --uninstall --purge > /dev/null
check "purged" test ! -e "$stage/opt/nestiva-client"
check "users removed" sh -c "! grep -q '^nestiva:\|^kiosk:' $stage/etc/passwd"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "install-client.sh: all checks passed"
