#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer (clang's, from the
# Debian packages): builds the fuzzing build in build-fuzz/ and runs the
# targets, a few at a time, each for the given seconds.
#
#   tools/fuzz.sh                  # every target for 60 s, 4 at a time
#   tools/fuzz.sh 3600 4           # every target for an hour, 4 at a time
#   tools/fuzz.sh 600 2 layout json
#
# New inputs go to build-fuzz/corpus/<target>/ (the seeds in fuzz/corpus/
# are only read); a crash is written to build-fuzz/artifacts/<target>/ and
# named in build-fuzz/logs/<target>.log. Keep every crash as a test: copy it
# to fuzz/crashes/<target>/, where the replay tests (ctest -R fuzz.) feed it
# to the reader in every build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-4}
shift $(( $# > 2 ? 2 : $# )) || true
dir=${ORBALON_FUZZ_BUILD_DIR:-build-fuzz}
. tools/setup.sh
ensure_packages
ensure_packages "${ORBALON_FUZZ_PACKAGES[@]}"

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORBALON_FUZZ=ON -DORBALON_TESTS=OFF -DORBALON_BENCH=OFF ${ORBALON_CMAKE_ARGS:-} >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/targets/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
cmake --build "$dir" -j"${ORBALON_BUILD_JOBS:-8}" --target "${targets[@]/#/fuzz_}"

mkdir -p "$dir/logs"
run_one() {
  local t=$1
  mkdir -p "$dir/corpus/$t" "$dir/artifacts/$t" "fuzz/corpus/$t"
  nice "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$dir/artifacts/$t/" -print_final_stats=1 \
    "$dir/corpus/$t" "fuzz/corpus/$t" >"$dir/logs/$t.log" 2>&1
  local rc=$?
  echo "$t: exit $rc, $(grep -o 'stat::number_of_executed_units: [0-9]*' "$dir/logs/$t.log" | tail -1)"
}
export -f run_one
export dir seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
