#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; does
# nothing when they are all present. Run as root (CI and users here are), or
# with sudo available.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config ccache
    libsdl2-dev libsdl2-mixer-dev libglew-dev libglm-dev rapidjson-dev
    libfreetype-dev libstb-dev libluajit-5.1-dev
    libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev
    xvfb xauth libgl1-mesa-dri xdotool libxtst6 x11-utils lame fonts-liberation python3
    clang clang-format libclang-rt-14-dev libegl-mesa0
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
