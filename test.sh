#!/usr/bin/env bash
# Builds Orbalon and runs every test suite, headless.
# On a fresh Debian machine it first installs the packages it needs.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
ensure_packages
build_orbalon
# The engine's checks of misuse stop the program in every test run.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORBALON_CHECKS=1
ctest --test-dir "${ORBALON_BUILD_DIR:-build}" --output-on-failure -j"$(nproc)" "$@"
