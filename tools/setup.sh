# Sourced by run.sh and test.sh: installs the Debian packages the build
# needs when any is missing (as root, or through sudo), and nothing otherwise.

ORBALON_PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev
  libssl-dev libsqlite3-dev libcairo2-dev libpng-dev fonts-dejavu-core ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev
)

# tools/fuzz.sh builds with clang and libFuzzer (in the compiler runtime).
ORBALON_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# The packages named, or ORBALON_PACKAGES.
ensure_packages() {
  local missing=()
  local p
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${ORBALON_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
      return 1
    fi
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds into ${ORBALON_BUILD_DIR:-build} (all targets, or
# the ones named); extra CMake arguments come from ORBALON_CMAKE_ARGS
# (e.g. -DORBALON_SANITIZE=ON).
build_orbalon() {
  local dir="${ORBALON_BUILD_DIR:-build}"
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  # The test files take up to about 700 MB each to compile: as many jobs as
  # the free memory holds (at most one per core), so that a machine shared
  # with other builds is not driven out of memory. ORBALON_JOBS overrides.
  local jobs="${ORBALON_JOBS:-}"
  if [ -z "$jobs" ]; then
    local avail_kb
    avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null)
    jobs=$(nproc)
    if [ -n "$avail_kb" ]; then
      local by_memory=$(( avail_kb / (768 * 1024) ))
      [ "$by_memory" -lt 1 ] && by_memory=1
      [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
    fi
  fi
  # shellcheck disable=SC2086
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORBALON_TESTS=ON -DORBALON_BENCH=ON ${ORBALON_CMAKE_ARGS:-} >/dev/null
  cmake --build "$dir" -j "$jobs" "${targets[@]}"
}
