#!/usr/bin/env bash
# Shows a walk-in customer's visit from the locked screen to the locked screen, slowly, with the
# real programs on this one machine: the desk (Corvala) opens the account, the customer logs on
# at PC 11 (a client agent with its helper), uses it, changes the use mode, and the desk checks
# the customer out. Both screens are served view-only over VNC on this machine's loopback
# address (x11vnc): the desk on 127.0.0.1:5900, PC 11 on :5901, or the next two free ports when
# those are taken (by the desk of ./run.sh, say).
#   scripts/try-main-road.sh            # NESTIVA_VNC_PORT for another first port
#   NESTIVA_MAINROAD_PACE_MS=3000 ...   # slower still (milliseconds after each step)
#   NESTIVA_MAINROAD_SHOTS=DIR ...      # the screenshots there, not under build/mainroad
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


# Two free ports side by side, from 5900 (or NESTIVA_VNC_PORT) up: beside a desk that ./run.sh
# serves on 5900, the road takes the next free ones and says so.
in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
wanted=${NESTIVA_VNC_PORT:-5900}
port=$wanted
while in_use "$port" || in_use "$((port + 1))"; do
    port=$((port + 1))
    if [ "$port" -gt "$((wanted + 100))" ]; then
        echo "try-main-road: no two free ports on 127.0.0.1 from $wanted to $((wanted + 100))" >&2
        exit 1
    fi
done
if [ "$port" != "$wanted" ]; then
    echo "try-main-road: $wanted or $((wanted + 1)) is in use (a desk of ./run.sh?); using $port and $((port + 1))"
fi

echo "try-main-road: watch the desk on 127.0.0.1:$port and PC 11 on 127.0.0.1:$((port + 1))"
echo "try-main-road: (vncviewer 127.0.0.1::$port, or ssh -L $port:127.0.0.1:$port $(hostname))"
if [ -n "${DISPLAY:-}" ] && command -v vncviewer > /dev/null; then
    (sleep 3; vncviewer -viewonly "127.0.0.1::$port" > /dev/null 2>&1 &
     vncviewer -viewonly "127.0.0.1::$((port + 1))" > /dev/null 2>&1 &) &
fi

shots=${NESTIVA_MAINROAD_SHOTS:-$build/mainroad}
$sudo env TZ=Asia/Shanghai NESTIVA_MAINROAD_PACE_MS="${NESTIVA_MAINROAD_PACE_MS:-1500}" \
    NESTIVA_MAINROAD_VNC_PORT="$port" NESTIVA_MAINROAD_SHOTS="$shots" \
    "$build/bin/mainroad_tests" --gtest_filter='MainRoad.AWalkInCustomer*'
echo "try-main-road: the screenshots of each step are in $shots/"
