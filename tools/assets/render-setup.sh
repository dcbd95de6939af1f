# Sourced by the scripts that make pictures from the game's own render: from the project's
# root, installs the packages and Debian's ImageMagick 6 when missing, sets `convert` to it
# and builds the game (release preset).
bash scripts/setup.sh
if ! dpkg-query -W -f='${Status}' imagemagick 2>/dev/null | grep -q 'install ok installed'; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        imagemagick
fi
# Debian's ImageMagick 6, by its own path: a `convert` earlier on PATH may be another program.
convert=/usr/bin/convert

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release --target sprintline
