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

mkdir -p "$folder"/{Database,DBTemplet,Sound,Photos,BackUp}
folder=$(cd "$folder" && pwd)
registry=$folder/registry.dat
export NESTIVA_REGISTRY=$registry
# The machine's registry: an empty file is an empty registry; it may hold settings, so owner only.
if [ ! -e "$registry" ]; then
    (umask 077 && : > "$registry")
fi

# The deliverables the build lists: programs, modules and the libraries they load.
list=$build/deliverables.txt
if [ ! -f "$list" ]; then
    echo "install: $list is missing (configure and build first)" >&2
    exit 1
fi
installed=0
while IFS= read -r f; do
    [ -n "$f" ] || continue
    if [ ! -f "$f" ]; then
        echo "install: $f is not built" >&2
        exit 1
    fi
    install -m 0755 "$f" "$folder/$(basename "$f")"
    installed=$((installed + 1))
done < "$list"
echo "install: $installed files copied into $folder"

# The installation's settings: written once, owner-only, with a random database password that
# every program reads from here. An existing file is never replaced (its databases use it).
install_cfg=$folder/install.cfg
if [ ! -e "$install_cfg" ]; then
    password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
    (
        umask 077
        printf '[Install]\r\nDatabasePassword=%s\r\nPubTitle=\r\nClientPubTitle=\r\n' \
            "$password" > "$install_cfg.new"
        mv "$install_cfg.new" "$install_cfg"
    )
    unset password
    echo "install: $install_cfg written (owner only)"
fi
# The client agent's keys: the key text of its password store (15 characters, the same on every
# PC of the cafe: give it as NESTIVA_CLIENT_KEY to the install of each PC) and its welcome site.
# A key that is missing is added to [Install]; a value already there is kept.
add_install_key() {
    local key=$1 value=$2
    grep -q "^$key=" "$install_cfg" && return 0
    (
        umask 077
        awk -v line="$key=$value" '
            { print }
            /^\[Install\]\r?$/ && !done { printf "%s\r\n", line; done = 1 }
            END { if (!done) printf "[Install]\r\n%s\r\n", line }
        ' "$install_cfg" > "$install_cfg.new"
        mv "$install_cfg.new" "$install_cfg"
    )
}
client_key=${NESTIVA_CLIENT_KEY:-}
if [ -n "$client_key" ] && ! printf '%s' "$client_key" | grep -Eq '^[a-z]{9}[0-9]{4}[a-z]{2}$'; then
    echo "install: NESTIVA_CLIENT_KEY must be 9 lower-case letters, 4 digits and 2 letters" >&2
    exit 1
fi
if [ -z "$client_key" ]; then
    client_key=$(
        letters() { LC_ALL=C tr -dc 'a-z' < /dev/urandom | head -c "$1"; }
        printf '%s%s%s' "$(letters 9)" "$(LC_ALL=C tr -dc '0-9' < /dev/urandom | head -c 4)" \
            "$(letters 2)"
    )
fi
add_install_key ClientKeyText "$client_key"
add_install_key WelcomeSite "${NESTIVA_WELCOME_SITE:-http://localhost}"
unset client_key
chmod 600 "$install_cfg"

# Databases: only the missing ones are made, so a cafe's records are never replaced. The
# password goes to the tool on standard input, never on its command line.
if [ -x "$folder/nestiva-dbcreate" ]; then
    sed -n 's/^DatabasePassword=\(.*\)\r\{0,1\}$/\1/p' "$install_cfg" | tr -d '\r' | head -n 1 |
        "$folder/nestiva-dbcreate" --missing --password-file - "$folder"
else
    echo "install: the database tool is not built yet; no databases made"
fi
# They hold members' identities, passwords and money: owner-only, files made by an older
# installation too, with their WAL and shared-memory files. Where the other programs run as
# other users, NESTIVA_DATABASE_GROUP names the group that may also read and write them.
for db in "$folder"/Database/*.mdb "$folder"/Database/*.mdb-wal "$folder"/Database/*.mdb-shm \
          "$folder"/DBTemplet/*.mdb; do
    [ -e "$db" ] || continue
    if [ -n "${NESTIVA_DATABASE_GROUP:-}" ]; then
        chgrp "$NESTIVA_DATABASE_GROUP" "$db"
        chmod 660 "$db"
    else
        chmod 600 "$db"
    fi
done

# Registration of every in-process module (a module exports DllRegisterServer), by one regsvr
# run: each module lands whole, in one rewrite of the registry, or not at all.
modules=()
if [ -x "$folder/regsvr" ]; then
    for module in "$folder"/*.so; do
        [ -e "$module" ] || continue
        if nm -D --defined-only "$module" 2>/dev/null | grep -q ' DllRegisterServer$'; then
            modules+=("$module")
        fi
    done
    if [ ${#modules[@]} -gt 0 ]; then
        "$folder/regsvr" --registry "$registry" "${modules[@]}"
    fi
fi
echo "install: ${#modules[@]} modules registered in $registry"

# The desk's screen password, for ./run.sh on a machine without a display (x11vnc serves the
# desk): made once, owner-only, in VNC's own password format. The new password is left in an
# owner-only note that ./run.sh shows once, beside the address, and removes.
vnc_password=$folder/vnc.passwd
if [ ! -e "$vnc_password" ] && command -v x11vnc > /dev/null; then
    # Eight letters and digits (all that VNC's password takes), none easily mistaken.
    password=$(head -c 512 /dev/urandom | LC_ALL=C tr -dc 'A-HJ-NP-Za-km-z2-9' | cut -c 1-8)
    (
        umask 077
        x11vnc -storepasswd "$password" "$vnc_password.new" > /dev/null 2>&1
        mv "$vnc_password.new" "$vnc_password"
        printf '%s\n' "$password" > "$folder/vnc-password.once"
    )
    unset password
    echo "install: $vnc_password written (owner only)"
fi
