#!/usr/bin/env bash
# Builds Orbalon and runs every test suite, headless.
# On a fresh Debian machine it first installs the packages it needs.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
ensure_packages
build_orbalon
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "${ORBALON_BUILD_DIR:-build}" --output-on-failure -j"$(nproc)" "$@"
