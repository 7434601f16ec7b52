#!/usr/bin/env bash
# Installs what is missing, builds, installs the program folder and starts the server. It stays
# in the foreground until the desk is closed.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

build=${NESTIVA_BUILD_DIR:-build}
folder=${1:-${NESTIVA_HOME:-$HOME/Nestiva}}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
runtime=$folder/Runtime
address=$runtime/desk-address

# One desk per program folder: the desk holds this lock while it runs.
if [ -e "$runtime/JUSTONE.lock" ] && ! flock -n "$runtime/JUSTONE.lock" true; then
    echo "run: the desk already runs from $folder." >&2
    [ -s "$address" ] && echo "run: $(cat "$address")" >&2
    exit 1
fi

cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j "$(nproc)"
scripts/install.sh "$folder" "$build"

if [ ! -x "$folder/Corvala" ]; then
    echo "run: the server program Corvala is not built; the program folder $folder is ready."
    exit 1
fi

cd "$folder"
export NESTIVA_REGISTRY="$folder/registry.dat"
mkdir -p "$runtime"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: starting the server from $folder (close its window to stop it)"
    echo "the desk runs on this machine's display" > "$address"
    exec ./Corvala
fi

# No display (a fresh server machine, an ssh session): the desk gets an X display of its own with
# a window manager, as the tests see it, served by x11vnc on the loopback address only, behind
# the folder's VNC password.
port=${NESTIVA_VNC_PORT:-5900}
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "run: port $port on 127.0.0.1 is in use; set NESTIVA_VNC_PORT to another port" >&2
    exit 1
fi
if [ ! -s "$folder/vnc.passwd" ]; then
    echo "run: $folder/vnc.passwd is missing (x11vnc makes it at install); nothing is served" >&2
    exit 1
fi

helpers=()
stop_helpers() {
    local pid
    for pid in "${helpers[@]}"; do kill "$pid" 2> /dev/null || true; done
    for pid in "${helpers[@]}"; do wait "$pid" 2> /dev/null || true; done
}
trap stop_helpers EXIT
trap 'exit 130' INT TERM

# A free display number; the cookie lets only this user's programs on it.
display=
for n in $(seq 20 99); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    display=:$n
    break
done
if [ -z "$display" ]; then
    echo "run: no free X display number between 20 and 99" >&2
    exit 1
fi
export XAUTHORITY=$runtime/Xauthority
(umask 077 && : > "$XAUTHORITY")
xauth -q -f "$XAUTHORITY" add "$display" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp -auth "$XAUTHORITY" \
    > "$runtime/xvfb.log" 2>&1 &
helpers+=($!)
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
export DISPLAY=$display
# openbox with its usual frames, title bars and buttons, and the dialogs in the middle of the
# screen, where the operator looks; its start-up command says it is ready.
openbox_config=()
if [ -r /etc/xdg/openbox/rc.xml ]; then
    sed 's|^<applications>$|<applications><application type="dialog"><position force="yes"><x>center</x><y>center</y></position></application>|' \
        /etc/xdg/openbox/rc.xml > "$runtime/openbox-rc.xml"
    openbox_config=(--config-file "$runtime/openbox-rc.xml")
fi
rm -f "$runtime/openbox.ready"
openbox "${openbox_config[@]}" --startup "touch '$runtime/openbox.ready'" \
    > "$runtime/openbox.log" 2>&1 &
helpers+=($!)
for _ in $(seq 100); do
    [ -e "$runtime/openbox.ready" ] && break
    sleep 0.1
done
x11vnc -display "$display" -auth "$XAUTHORITY" -localhost -noipv6 -rfbport "$port" \
    -rfbauth "$folder/vnc.passwd" -forever -shared -add_keysyms -noxdamage -quiet \
    -o "$runtime/x11vnc.log" > /dev/null 2>&1 &
helpers+=($!)

echo "open 127.0.0.1:$port with a VNC viewer (vncviewer 127.0.0.1::$port on this machine, or" \
    "through ssh -L $port:127.0.0.1:$port $(hostname) from another)" > "$address"
echo "run: no display here; the desk runs on an X display of its own ($display)."
echo "run: $(cat "$address")"
if [ -s "$folder/vnc-password.once" ]; then
    echo "run: the desk's VNC password is $(cat "$folder/vnc-password.once")" \
        "(shown this once; remove $folder/vnc.passwd and run again for a new one)"
    rm -f "$folder/vnc-password.once"
else
    echo "run: the desk's VNC password is the one shown at its first start"
fi
echo "run: close the desk's window (or press Ctrl+C here) to stop it"
set +e
QT_QPA_PLATFORM=xcb ./Corvala
status=$?
rm -f "$address"
exit $status
