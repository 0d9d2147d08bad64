#!/usr/bin/env bash
# Measures the levels' difficulty: the greedy bot and the person-like bot
# play the levels as written and the results go to
# tools/levelgen/BotResults.md, with the chart of the person-like bot along
# the map in <build>/BotResults.png, copied to tools/levelgen/BotResults.png.
# It plays in at most four processes, niced, so that it shares the machine.
#   LEVELBOT_SEEDS   how many seeds (default 5)
#   LEVELBOT_FIRST_SEED  the first of them (default 21: past the twenty the
#                    shots were set from, so the measure is of fresh plays)
#   LEVELBOT_LEVELS  only these levels, e.g. 1-45 or 6,10,21-25 (default: all)
#   LEVELBOT_EVERY   or every N-th level from level 1, e.g. 5
#   LEVELBOT_JOBS    processes (default 4, at most 4)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${ORBALON_BUILD_DIR:-build}"
seeds="${LEVELBOT_SEEDS:-5}"
firstSeed="${LEVELBOT_FIRST_SEED:-21}"
jobs="${LEVELBOT_JOBS:-4}"
[ "$jobs" -gt 4 ] && jobs=4
levels=()
if [ -n "${LEVELBOT_LEVELS:-}" ]; then
  levels=(--levels "$LEVELBOT_LEVELS")
elif [ -n "${LEVELBOT_EVERY:-}" ]; then
  list=$(seq 1 "$LEVELBOT_EVERY" 615 | paste -sd, -)
  levels=(--levels "$list")
fi
. tools/setup.sh
build_orbalon levelbot resources
nice -n 19 "$build/tools/levelbot/levelbot" assets/levels/design.json --seeds "$seeds" --first-seed "$firstSeed" --jobs "$jobs" "${levels[@]}" \
  --compare tools/levelgen/BotResults.md --chart "$build/BotResults.png" | grep -v '^\(person-like: \)\?level '
# The chart beside the results, where tools/levelgen/README.md shows it.
cp "$build/BotResults.png" tools/levelgen/BotResults.png
