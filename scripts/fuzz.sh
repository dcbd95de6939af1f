#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for a short, bounded time: the
# racer text reader from a few valid ghost texts, and the reader of a downloaded board entry (the
# service's JSON, the names, dates and flags kept from it, its ghost) from a page and a player's
# data. FUZZ_SECONDS sets each run's time (30 by default). Exits 0 when nothing is found; a
# finding is kept in build/fuzz/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

out=build/fuzz
mkdir -p "$out"
corpus=$(mktemp -d)
entries=$(mktemp -d)
trap 'rm -rf "$corpus" "$entries"' EXIT

# Only what the reader needs: it holds no racer object, so no scene, physics or store.
sources=(game/core/NumberForms.cpp game/core/RacerFields.cpp game/core/PathFields.cpp
         game/core/GhostText.cpp)
flags=(-std=c++20 -g -O1 -I. -Wall -Wextra -Werror -fno-omit-frame-pointer
       -fno-sanitize-recover=undefined)

clang++ "${flags[@]}" -fsanitize=address,undefined tools/fuzz/MakeSeeds.cpp "${sources[@]}" \
    -o "$out/make-seeds"
clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined tools/fuzz/RacerTextFuzz.cpp \
    "${sources[@]}" -o "$out/racer-text-fuzz"

# The entry reader: the backend's JSON, the board texts and the racer readers beneath them.
entry_sources=("${sources[@]}" backend/protocol/Json.cpp backend/protocol/ApiError.cpp
               game/online/BoardText.cpp game/core/RaceVocabulary.cpp engine/text/Utf8.cpp
               engine/random/Random.cpp engine/log/Log.cpp)
clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined tools/fuzz/DownloadedEntryFuzz.cpp \
    "${entry_sources[@]}" -o "$out/downloaded-entry-fuzz"

"$out/make-seeds" "$corpus" "$entries"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$out/racer-text-fuzz" \
    -max_total_time="${FUZZ_SECONDS:-30}" -timeout=10 -rss_limit_mb=2048 \
    -dict=tools/fuzz/racer_text.dict -artifact_prefix="$out/" -print_final_stats=1 "$corpus"
"$out/downloaded-entry-fuzz" \
    -max_total_time="${FUZZ_SECONDS:-30}" -timeout=10 -rss_limit_mb=2048 \
    -dict=tools/fuzz/downloaded_entry.dict -artifact_prefix="$out/entry-" -print_final_stats=1 \
    "$entries"
