#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the game and its Debian package need, only
# when missing.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config clang-format
    libbullet-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libstb-dev
    fonts-dejavu-core fonts-wqy-microhei iso-flags-png-320x240
    libsqlite3-dev libicu-dev libpq-dev libhiredis-dev libboost-dev nlohmann-json3-dev libcpp-httplib-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libgl1-mesa-dri xvfb xauth postgresql redis-server strace
    clang libclang-rt-14-dev
    help2man file dpkg-dev lintian desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
