#!/usr/bin/env bash
# Builds what is missing and starts Orbalon in a window. Options are passed
# to the program (see README.md), e.g. ./run.sh --frame 1080x2340
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
ensure_packages
build_orbalon orbalon
exec "${ORBALON_BUILD_DIR:-build}/src/orbalon" "$@"
