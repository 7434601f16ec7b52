#!/usr/bin/env bash
# Shows a walk-in customer's visit from the locked screen to the locked screen, slowly, with the
# real programs on this one machine: the desk (Corvala) opens the account, the customer logs on
# at PC 11 (a client agent with its helper), uses it, changes the use mode, and the desk checks
# the customer out. Both screens are served view-only over VNC on this machine's loopback
# address: the desk on 127.0.0.1:5900 (as ./run.sh serves the desk), PC 11 on :5901.
#   scripts/try-main-road.sh            # NESTIVA_VNC_PORT for another first port
#   NESTIVA_MAINROAD_PACE_MS=3000 ...   # slower still (milliseconds after each step)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=${NESTIVA_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja > /dev/null
cmake --build "$build" -j "$(nproc)" --target mainroad_tests

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"  # the helper and the customer's programs need root, as on a cafe PC
fi

# The screens are Xvfb displays; x11vnc serves them. Only this script needs it.
if ! command -v x11vnc > /dev/null; then
    echo "try-main-road: installing x11vnc"
    $sudo apt-get install -y -qq --no-install-recommends x11vnc ||
        echo "try-main-road: no x11vnc; the run goes on unseen, its screenshots are kept" >&2
fi

port=${NESTIVA_VNC_PORT:-5900}
for p in "$port" "$((port + 1))"; do
    if (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
        echo "try-main-road: port $p on 127.0.0.1 is in use; set NESTIVA_VNC_PORT" >&2
        exit 1
    fi
done

echo "try-main-road: watch the desk on 127.0.0.1:$port and PC 11 on 127.0.0.1:$((port + 1))"
echo "try-main-road: (vncviewer 127.0.0.1::$port, or ssh -L $port:127.0.0.1:$port $(hostname))"
if [ -n "${DISPLAY:-}" ] && command -v vncviewer > /dev/null; then
    (sleep 3; vncviewer -viewonly "127.0.0.1::$port" > /dev/null 2>&1 &
     vncviewer -viewonly "127.0.0.1::$((port + 1))" > /dev/null 2>&1 &) &
fi

$sudo env TZ=Asia/Shanghai NESTIVA_MAINROAD_PACE_MS="${NESTIVA_MAINROAD_PACE_MS:-1500}" \
    NESTIVA_MAINROAD_VNC_PORT="$port" \
    "$build/bin/mainroad_tests" --gtest_filter='MainRoad.AWalkInCustomer*'
echo "try-main-road: the screenshots of each step are in $build/mainroad/"
