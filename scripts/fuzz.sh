#!/usr/bin/env bash
# Builds the fuzz target of the racer text reader with clang's libFuzzer and runs it for a short,
# bounded time from a few valid ghost texts. FUZZ_SECONDS sets the time (30 by default). Exits 0
# when nothing is found; a finding is kept in build/fuzz/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

out=build/fuzz
mkdir -p "$out"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT

# Only what the reader needs: it holds no racer object, so no scene, physics or store.
sources=(game/core/NumberForms.cpp game/core/RacerFields.cpp game/core/PathFields.cpp
         game/core/GhostText.cpp)
flags=(-std=c++20 -g -O1 -I. -Wall -Wextra -Werror -fno-omit-frame-pointer
       -fno-sanitize-recover=undefined)

clang++ "${flags[@]}" -fsanitize=address,undefined tools/fuzz/MakeSeeds.cpp "${sources[@]}" \
    -o "$out/make-seeds"
clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined tools/fuzz/RacerTextFuzz.cpp \
    "${sources[@]}" -o "$out/racer-text-fuzz"

"$out/make-seeds" "$corpus"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$out/racer-text-fuzz" \
    -max_total_time="${FUZZ_SECONDS:-30}" -timeout=10 -rss_limit_mb=2048 \
    -dict=tools/fuzz/racer_text.dict -artifact_prefix="$out/" -print_final_stats=1 "$corpus"
