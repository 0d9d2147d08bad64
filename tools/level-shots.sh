#!/usr/bin/env bash
# Pictures of level boards as the player meets them (top bar, board after
# its intro scroll, launcher), for a person to judge after the boards
# change: one level of each range of 50 and every hard level (hard_Level_<n>
# .png), or the levels given. Builds what it needs and writes
# <build>/level-shots/.
#
#   tools/level-shots.sh                   the ranges and the hard levels
#   tools/level-shots.sh 450 300-305       only these levels
#   LEVEL_SHOTS_FRAME=720x1280 tools/level-shots.sh   another frame (default 360x640)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
ensure_packages
build_orbalon test_levelgen
build="$PWD/${ORBALON_BUILD_DIR:-build}"
out="$build/level-shots"
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ORBALON_LEVEL_SHOTS="$out" \
  ORBALON_LEVEL_SHOTS_LEVELS="$*" ORBALON_LEVEL_SHOTS_FRAME="${LEVEL_SHOTS_FRAME:-360x640}" \
  ./tests/test_levelgen --gtest_filter='LevelShots.*' --gtest_brief=1)
ls "$out" | wc -l | xargs echo "pictures in $out:"
