#!/usr/bin/env bash
# Builds the optimised game and starts it; extra arguments go to the game (sprintline --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset release >/dev/null
cmake --build --preset release --target sprintline
exec build/release/app/sprintline "$@"
