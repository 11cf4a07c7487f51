#!/usr/bin/env bash
# Builds the Debian package <build-dir>/tabula_<version>_<arch>.deb (default build dir: build),
# reusing what is already built there, and checks it (scripts/check-package.sh).
# Install it with: sudo apt-get install ./build/tabula_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build="${1:-build}"
cmake -S . -B "$build" -G Ninja
cmake --build "$build"
(cd "$build" && cpack -G DEB)
scripts/check-package.sh "$build"
