#!/usr/bin/env bash
# Plays every level with the level bot, sets the levels' shots and star
# scores from its plays and writes the results table:
#   1. both bots play each board with shots to spare, the greedy bot with
#      five seeds, the person-like bot with twenty (assets/levels/plays.json);
#   2. the build writes the levels again from those plays (levelgen);
#   3. the bot plays the levels as written; it fails when a level is not
#      won within its shots from the first seed;
#   4. both bots measure the levels' difficulty (measure.sh:
#      tools/levelgen/BotResults.md).
# Run it after a change of the design or of the rules; then commit the two
# files.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${ORBALON_BUILD_DIR:-build}"
seeds="${LEVELBOT_SEEDS:-5}"
personSeeds="${LEVELBOT_PERSON_SEEDS:-20}"
. tools/setup.sh
build_orbalon levelbot resources
nice -n 19 "$build/tools/levelbot/levelbot" assets/levels/design.json --seeds "$seeds" --person-seeds "$personSeeds" \
  --jobs 4 --plays assets/levels/plays.json >/dev/null
build_orbalon resources
nice -n 19 "$build/tools/levelbot/levelbot" assets/levels/design.json --seeds "$seeds" --jobs 4 | tail -n 50
tools/levelbot/measure.sh
