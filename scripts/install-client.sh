#!/usr/bin/env bash
# Installs the client agent on a customer PC: only the agent Nestiva (with the libraries it
# loads) into DIR, the service user that owns DIR and the kiosk user the customer uses, the
# helper with its own libraries into /usr/lib/nestiva/helper (root's, writable by nobody else:
# the helper runs as root), the helper's configuration, both units, and the kiosk session
# (client/session/).
# usage: scripts/install-client.sh DIR [--root STAGE] [--uninstall] [--build BUILD_DIR]
#   --root STAGE  writes everything below STAGE (users into STAGE/etc/passwd and group); for
#                 tests and images; nothing of the running system is touched
#   --uninstall   undoes it (the users and DIR's settings files stay unless --purge)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
stage=
uninstall=0
purge=0
folder=
while [ $# -gt 0 ]; do
    case $1 in
        --root) stage=${2:?--root needs a folder}; shift 2 ;;
        --build) build=${2:?--build needs a folder}; shift 2 ;;
        --uninstall) uninstall=1; shift ;;
        --purge) purge=1; shift ;;
        -*) echo "install-client: unknown option $1" >&2; exit 2 ;;
        *) folder=$1; shift ;;
    esac
done
if [ -z "$folder" ] || [ "${folder#/}" = "$folder" ]; then
    echo "usage: $0 DIR (absolute) [--root STAGE] [--uninstall] [--build BUILD_DIR]" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "install-client: run it as root (it creates users and system units)" >&2
    exit 1
fi
service_user=${NESTIVA_SERVICE_USER:-nestiva}
kiosk_user=${NESTIVA_KIOSK_USER:-kiosk}
root=${stage%/}
target=$root$folder
helper_folder=/usr/lib/nestiva/helper
helper_target=$root$helper_folder
units=$root/etc/systemd/system

# --- users -------------------------------------------------------------------------------------
# A staged tree gets its users in its own passwd and group, with ids free in both.
free_id() {
    local id=$1
    while grep -q "^[^:]*:[^:]*:$id:" "$root/etc/passwd" "$root/etc/group" /etc/passwd /etc/group \
        2>/dev/null; do
        id=$((id + 1))
    done
    echo "$id"
}
ensure_user() {  # name system(0/1) home shell
    local name=$1 system=$2 home=$3 shell=$4
    if [ -n "$stage" ]; then
        mkdir -p "$root/etc"
        touch "$root/etc/passwd" "$root/etc/group"
        grep -q "^$name:" "$root/etc/passwd" && return 0
        local id
        id=$(free_id "$([ "$system" = 1 ] && echo 900 || echo 1900)")
        echo "$name:x:$id:$id::$home:$shell" >> "$root/etc/passwd"
        echo "$name:x:$id:" >> "$root/etc/group"
    else
        id -u "$name" >/dev/null 2>&1 && return 0
        if [ "$system" = 1 ]; then
            useradd --system --user-group --home-dir "$home" --no-create-home --shell "$shell" "$name"
        else
            useradd --user-group --create-home --home-dir "$home" --shell "$shell" "$name"
        fi
    fi
}
uid_of() {
    if [ -n "$stage" ]; then awk -F: -v n="$1" '$1 == n { print $3 }' "$root/etc/passwd"
    else id -u "$1"; fi
}
remove_user() {
    if [ -n "$stage" ]; then
        sed -i "/^$1:/d" "$root/etc/passwd" "$root/etc/group"
    elif id -u "$1" >/dev/null 2>&1; then
        userdel "$1" || true
    fi
}

installed_files=(
    "$units/nestiva.service"
    "$units/nestiva-helper.service"
    "$units/graphical.target.wants/nestiva.service"
    "$units/multi-user.target.wants/nestiva-helper.service"
    "$units/ctrl-alt-del.target"
    "$root/etc/nestiva/helper.conf"
    "$root/etc/chromium/policies/managed/nestiva.json"
    "$root/etc/nestiva/openbox-rc.xml"
    "$root/etc/lightdm/lightdm.conf.d/50-nestiva.conf"
    "$root/etc/X11/xorg.conf.d/50-nestiva-serverflags.conf"
    "$root/usr/share/xsessions/nestiva-kiosk.desktop"
    "$root/usr/lib/nestiva/nestiva-session"
    "$root/etc/tmpfiles.d/nestiva-agent.conf"
)

if [ "$uninstall" = 1 ]; then
    if [ -z "$stage" ] && command -v systemctl >/dev/null; then
        systemctl disable --now nestiva.service nestiva-helper.service 2>/dev/null || true
    fi
    rm -f "${installed_files[@]}"
    # The programs go; the cafe's settings in DIR stay unless purged.
    rm -f "$target/Nestiva" "$target/nestiva-helper" "$target"/lib*.so*
    rm -rf "$helper_target"
    rmdir "$root/usr/lib/nestiva" "$root/etc/nestiva" 2>/dev/null || true
    if [ "$purge" = 1 ]; then
        rm -rf "$target"
        remove_user "$service_user"
        remove_user "$kiosk_user"
    fi
    [ -z "$stage" ] && command -v systemctl >/dev/null && systemctl daemon-reload || true
    echo "install-client: removed from $target"
    exit 0
fi

# --- programs ----------------------------------------------------------------------------------
agent=$build/bin/Nestiva
helper=$build/bin/nestiva-helper
for program in "$agent" "$helper"; do
    if [ ! -x "$program" ]; then
        echo "install-client: $program is not built (configure and build first)" >&2
        exit 1
    fi
done
kiosk_home=/home/$kiosk_user
ensure_user "$service_user" 1 "$folder" /usr/sbin/nologin
ensure_user "$kiosk_user" 0 "$kiosk_home" /bin/bash
service_uid=$(uid_of "$service_user")
kiosk_uid=$(uid_of "$kiosk_user")

install -d -m 0755 -o "$service_uid" -g "$service_uid" "$target"
install -d -m 0700 -o "$kiosk_uid" -g "$kiosk_uid" "$root$kiosk_home" "$root$kiosk_home/Temp"
# A helper left in DIR by an older installation goes: DIR is the service user's.
rm -f "$target/nestiva-helper"
# The build's own libraries a program loads (the system's come from Debian), beside it.
install_with_libraries() {  # program folder owner
    local program=$1 into=$2 owner=$3 library
    install -m 0755 -o "$owner" -g "$owner" "$program" "$into/"
    while read -r library; do
        case $library in
            "$build"/*) install -m 0755 -o "$owner" -g "$owner" "$library" "$into/" ;;
        esac
    done < <(ldd "$program" | awk '/=> \// { print $3 }')
}
install_with_libraries "$agent" "$target" "$service_uid"
# The helper runs as root: it, every library it maps and every folder above it are root's and
# writable by nobody else, so the service user cannot swap one under it.
install -d -m 0755 -o 0 -g 0 "$root/usr" "$root/usr/lib" "$root/usr/lib/nestiva"
rm -rf "$helper_target"
install -d -m 0755 -o 0 -g 0 "$helper_target"
install_with_libraries "$helper" "$helper_target" 0

# Nine letters, four digits, two letters, from random bytes read at once: a reader cut off by
# a pipe's end would fail the script under pipefail. Bytes above the last whole multiple of 26
# (or 10) are skipped so every letter (or digit) is as likely.
new_key_text() {
    local letters=abcdefghijklmnopqrstuvwxyz bytes byte text=
    while [ ${#text} -lt 15 ]; do
        bytes=$(od -An -v -tu1 -N64 /dev/urandom)
        for byte in $bytes; do
            if [ ${#text} -lt 9 ] || [ ${#text} -ge 13 ]; then
                [ ${#text} -lt 15 ] && [ "$byte" -lt 234 ] || continue
                text+=${letters:byte % 26:1}
            else
                [ "$byte" -lt 250 ] || continue
                text+=$((byte % 10))
            fi
        done
    done
    printf '%s' "$text"
}

# The key text of the password store: the cafe's (NESTIVA_CLIENT_KEY, the same on every PC) or
# a new one; an install.cfg already there is kept.
install_cfg=$target/install.cfg
if [ ! -e "$install_cfg" ]; then
    key=${NESTIVA_CLIENT_KEY:-}
    if [ -n "$key" ] && ! printf '%s' "$key" | grep -Eq '^[a-z]{9}[0-9]{4}[a-z]{2}$'; then
        echo "install-client: NESTIVA_CLIENT_KEY must be 9 lower-case letters, 4 digits and 2 letters" >&2
        exit 1
    fi
    if [ -z "$key" ]; then
        key=$(new_key_text)
    fi
    (umask 077 && printf '[Install]\r\nClientKeyText=%s\r\nAgentAddress=\r\n' "$key" > "$install_cfg")
    unset key
fi
chown "$service_uid:$service_uid" "$install_cfg"
chmod 0600 "$install_cfg"

# --- configuration and session ----------------------------------------------------------------
fill() {  # source destination mode
    install -d -m 0755 "$(dirname "$2")"
    sed -e "s#@DIR@#$folder#g" -e "s#@SERVICE_USER@#$service_user#g" \
        -e "s#@KIOSK_USER@#$kiosk_user#g" -e "s#/opt/nestiva#$folder#g" "$1" > "$2"
    chown 0:0 "$2"
    chmod "$3" "$2"
}
session=$top/client/session
install -d -m 0755 "$root/etc/nestiva"
cat > "$root/etc/nestiva/helper.conf" <<CONF
# Written by install-client.sh: the helper serves only $service_user, for the customer $kiosk_user.
socket = /run/nestiva/helper.sock
service_user = $service_user
kiosk_user = $kiosk_user
state_folder = /var/lib/nestiva-helper
# The kiosk browser's managed policy, rewritten from the agent's browser options.
browser_policy = /etc/chromium/policies/managed/nestiva.json
agent_unit = nestiva.service

# The customer's drives: C: is the home; add the cafe's game and data drives here, e.g.
# D = /srv/games, fixed
[Drives]
C = $kiosk_home, fixed

[Folders]
temp = $kiosk_home/Temp
browser_cache = $kiosk_home/.cache/chromium
CONF
# The browser reads its managed policy from here; only the helper writes it.
install -d -m 0755 "$root/etc/chromium/policies/managed"
# Readable by the agent for its drives, by nobody else.
chown "0:$service_uid" "$root/etc/nestiva/helper.conf"
chmod 0640 "$root/etc/nestiva/helper.conf"
fill "$session/nestiva.service" "$units/nestiva.service" 0644
fill "$top/helper/nestiva-helper.service" "$units/nestiva-helper.service" 0644
fill "$session/openbox-rc.xml" "$root/etc/nestiva/openbox-rc.xml" 0644
fill "$session/50-nestiva.conf" "$root/etc/lightdm/lightdm.conf.d/50-nestiva.conf" 0644
fill "$session/50-nestiva-serverflags.conf" "$root/etc/X11/xorg.conf.d/50-nestiva-serverflags.conf" 0644
fill "$session/nestiva-kiosk.desktop" "$root/usr/share/xsessions/nestiva-kiosk.desktop" 0644
fill "$session/nestiva-session" "$root/usr/lib/nestiva/nestiva-session" 0755
# The agent's runtime folder, outside DIR (every sub-folder of DIR is a shortcut page), made at
# boot so the session's boot instance finds it before the agent's unit starts.
install -d -m 0755 "$root/etc/tmpfiles.d"
printf 'd /run/nestiva-agent 0755 %s %s -\n' "$service_user" "$service_user" \
    > "$root/etc/tmpfiles.d/nestiva-agent.conf"
chmod 0644 "$root/etc/tmpfiles.d/nestiva-agent.conf"
# Ctrl+Alt+Del does nothing.
ln -sfn /dev/null "$units/ctrl-alt-del.target"

# --- units -------------------------------------------------------------------------------------
if [ -z "$stage" ] && command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
    systemctl daemon-reload
    systemctl enable nestiva-helper.service nestiva.service
else
    install -d -m 0755 "$units/graphical.target.wants" "$units/multi-user.target.wants"
    ln -sfn ../nestiva.service "$units/graphical.target.wants/nestiva.service"
    ln -sfn ../nestiva-helper.service "$units/multi-user.target.wants/nestiva-helper.service"
fi
echo "install-client: the agent and its helper are in $target"
