#!/usr/bin/env bash
# Regenerates the README's screenshots (docs/screenshots/*.png): builds the
# program when needed and plays tools/screenshots/readme.script headless,
# with a fixed seed and clock, on a fresh data directory.
#
#   tools/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
ensure_packages
build_orbalon orbalon resources
program="$PWD/${ORBALON_BUILD_DIR:-build}/src/orbalon"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" --headless --frame 360x640 \
  --seed 7 --clock 1773144000 --data-dir "$work/data" --script "$OLDPWD/tools/screenshots/readme.script")
mkdir -p docs/screenshots
for shot in title map level dialog; do cp "$work/$shot.png" "docs/screenshots/$shot.png"; done
ls -l docs/screenshots
