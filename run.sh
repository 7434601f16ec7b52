#!/usr/bin/env bash
# Installs what is missing, builds, installs the program folder and starts the server.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

build=${NESTIVA_BUILD_DIR:-build}
folder=${1:-${NESTIVA_HOME:-$HOME/Nestiva}}
cmake -S . -B "$build" -G Ninja
cmake --build "$build" -j "$(nproc)"
scripts/install.sh "$folder" "$build"

if [ ! -x "$folder/Corvala" ]; then
    echo "run: the server program Corvala is not built; the program folder $folder is ready."
    exit 1
fi

cd "$folder"
export NESTIVA_REGISTRY="$folder/registry.dat"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: starting the server from $folder"
    exec ./Corvala
fi

# No display (a fresh server machine): the window is served over VNC, on the loopback address
# only, so the desk's screen is not open to the cafe's network.
port=${NESTIVA_VNC_PORT:-5900}
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "run: port $port on 127.0.0.1 is in use; set NESTIVA_VNC_PORT to another port" >&2
    exit 1
fi
echo "run: no display here; the server runs on Qt's VNC platform."
echo "run: open 127.0.0.1:$port with a VNC viewer on this machine (vncviewer 127.0.0.1::$port),"
echo "run: or from another one through ssh: ssh -L $port:127.0.0.1:$port $(hostname)"
export QT_QPA_PLATFORM="vnc:size=1280x800:port=$port"
export NESTIVA_LOOPBACK_PORT=$port
export LD_PRELOAD="$folder/libnestiva_loopback_bind.so${LD_PRELOAD:+:$LD_PRELOAD}"
exec ./Corvala
