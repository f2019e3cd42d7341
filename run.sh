#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it from the
# repository root, where Assets/ lives.
set -euo pipefail
cd "$(dirname "$0")"
./cmake/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMG_BUILD_TESTS=OFF -DMG_BUILD_BENCH=OFF
cmake --build build --target marrowgale
exec ./build/marrowgale "$@"
