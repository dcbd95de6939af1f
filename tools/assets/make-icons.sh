#!/usr/bin/env bash
# Makes the desktop icon, at the usual hicolor sizes, from the game's own render: a scripted
# 100 m (seed 1, a new user's first race) drawn offscreen at 2560x1440, frame 380 (about 1.3 s
# after the gun), cropped to a sprinter in stride with the stands behind, then scaled with
# ImageMagick. Writes packaging/icons/sprintline-SIZE.png; the PNGs are committed, so run this
# only to remake them (after a change to how the game looks, the crop may need moving).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/assets/render-setup.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/release/app/sprintline --offline \
    --player scripted --seed 1 --size 2560x1440 --data-dir "$work/data" --frames 380 \
    --screenshot "$work/frame.png"
"$convert" "$work/frame.png" -crop 440x440+760+610 +repage "$work/crop.png"
for size in 16 22 24 32 48 64 128 256; do
    # -strip and no date chunks: the same frame gives the same bytes.
    "$convert" "$work/crop.png" -filter Lanczos -resize "${size}x${size}" -strip \
        -define png:exclude-chunks=date,time "packaging/icons/sprintline-$size.png"
done
echo "make-icons: wrote packaging/icons/sprintline-{16,22,24,32,48,64,128,256}.png"
