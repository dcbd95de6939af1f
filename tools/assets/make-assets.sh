#!/usr/bin/env bash
# Builds the packaged tables and the flag sheet of assets/ from their sources:
#   - first names: the locales of the npm package @faker-js/faker (MIT);
#   - censored words: the npm package naughty-words (CC BY 4.0) with censor-rules.txt;
#   - flags: Debian's iso-flags-png-320x240 (public domain).
# The npm packages come at the exact versions of package-lock.json (npm ci, into
# build/asset-sources); the Debian package is installed by scripts/setup.sh.
#
#   bash tools/assets/make-assets.sh           writes assets/
#   bash tools/assets/make-assets.sh --check   makes them in a temporary folder and fails unless
#                                              they equal the committed ones byte for byte; with
#                                              no way to the npm registry it says so and skips
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
mode=${1:-write}
flags=/usr/share/iso-flags-png-320x240
files=(txt_first_names.txt txt_flag_info.txt flags.png txt_censored_words.txt)

for tool in node npm; do
    command -v "$tool" >/dev/null || { echo "make-assets: $tool is missing (Node.js 20 and npm)"; exit 1; }
done
[ -d "$flags" ] || { echo "make-assets: $flags is missing (bash scripts/setup.sh installs it)"; exit 1; }

sources=$root/build/asset-sources
mkdir -p "$sources"
cp tools/assets/package.json tools/assets/package-lock.json tools/assets/extract-sources.mjs "$sources/"
if ! (cd "$sources" && npm ci --prefer-offline --no-audit --no-fund --ignore-scripts >npm.log 2>&1); then
    if [ "$mode" = --check ] && ! npm ping >/dev/null 2>&1; then
        echo "make-assets: SKIPPED the asset check: the npm registry cannot be reached and the"
        echo "make-assets: packages are not in npm's cache (see $sources/npm.log)"
        exit 0
    fi
    cat "$sources/npm.log"
    echo "make-assets: npm ci failed"
    exit 1
fi
(cd "$sources" && node extract-sources.mjs names.txt words.txt)

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release --target sprintline-make-assets >/dev/null

out=$root/assets
if [ "$mode" = --check ]; then
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
build/release/tools/sprintline-make-assets --flags "$flags" --names "$sources/names.txt" \
    --words "$sources/words.txt" --rules tools/assets/censor-rules.txt --out "$out"

if [ "$mode" = --check ]; then
    status=0
    for f in "${files[@]}"; do
        if ! cmp -s "$out/$f" "assets/$f"; then
            echo "make-assets: assets/$f differs from what its sources make"
            status=1
        fi
    done
    [ $status -eq 0 ] && echo "make-assets: the committed assets are reproduced byte for byte"
    exit $status
fi
