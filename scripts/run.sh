#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game (see: build/game/tabula --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tabula tabula_assets 2>/dev/null || cmake --build build
exec build/game/tabula "$@"
