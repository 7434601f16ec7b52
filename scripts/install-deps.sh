#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, only those that are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev
    libssl-dev
    qt6-base-dev qt6-qpa-plugins qt6-webengine-dev
    libcurl4-openssl-dev
    pure-ftpd
    fonts-wqy-microhei
    ccache mold
    libx11-dev libxrandr-dev libxres-dev libxtst-dev libxext-dev libxfixes-dev
    xvfb xauth openbox xdotool xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils x11vnc
    iproute2 nftables
    wakeonlan
    clang-format git
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: every package is installed"
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
