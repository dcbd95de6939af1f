#!/usr/bin/env bash
# Makes the loading pictures (assets/loading/*.jpg) from the game's own render: scripted races
# drawn offscreen at 1920x1080 with the interface hidden (--hide-interface), one frame each,
# scaled to 1280x720 and written as JPEG with Debian's ImageMagick 6. The pictures are
# committed, so run this only to remake them (after a change to how the game looks).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/assets/render-setup.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
game=(build/release/app/sprintline --offline --seed 1 --size 1920x1080 --data-dir "$work/data")
# The first start answers the name window; the races come after it, each from the setup
# screen, so the gun fires at frame 353.
"${game[@]}" --name Tester --frames 100 >/dev/null

shoot() {  # NAME EVENT FRAME
    "${game[@]}" --hide-interface --player scripted --event "$2" --frames "$3" \
        --screenshot "$work/$1.png" >/dev/null
    "$convert" "$work/$1.png" -filter Lanczos -resize 1280x720 -strip -quality 82 \
        -sampling-factor 4:2:0 "assets/loading/$1.jpg"
}
mkdir -p assets/loading
shoot marks 100m 300   # the player in its blocks, set for the gun
shoot stride 100m 480  # two seconds after the gun, in full stride
shoot hurdles 110mH 560
shoot bend 400m 500    # round the first bend
echo "make-loading-pictures: wrote assets/loading/{marks,stride,hurdles,bend}.jpg"
