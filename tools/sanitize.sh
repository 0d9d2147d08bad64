#!/usr/bin/env bash
# Runs the whole program under AddressSanitizer and UndefinedBehaviorSanitizer
# (the ORBALON_SANITIZE build, in build-asan/): every scenario of
# tests/scenarios/, then the level bot over all 615 levels with the seed CI
# replays. A report of either sanitizer ends the run that made it, and the
# script fails.
#
#   tools/sanitize.sh            # everything
#   tools/sanitize.sh 1-45       # the scenarios and only these levels
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-1-615}
export ORBALON_BUILD_DIR=${ORBALON_BUILD_DIR:-build-asan}
export ORBALON_CMAKE_ARGS="-DORBALON_SANITIZE=ON ${ORBALON_CMAKE_ARGS:-}"
. tools/setup.sh
ensure_packages
build_orbalon orbalon record_check levelbot resources
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORBALON_CHECKS=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
jobs=${ORBALON_JOBS:-$(nproc)}
ctest --test-dir "$ORBALON_BUILD_DIR" -R '^scenario\.' --output-on-failure -j "$jobs"
"$ORBALON_BUILD_DIR/tools/levelbot/levelbot" assets/levels/design.json --seeds 1 --levels "$levels" --jobs "$jobs" | tail -n 5
