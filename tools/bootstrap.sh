#!/usr/bin/env bash
# Installs what is missing, builds, and then either starts the game or runs
# the whole test suite (normal and sanitizer builds).
#
#   bash tools/bootstrap.sh run [game options...]
#   bash tools/bootstrap.sh test
set -euo pipefail

cd "$(dirname "$0")/.."
mode=${1:-run}
shift || true

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-net-dev
          libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
          timgm6mb-soundfont xdotool)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q || true
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)

build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

case "$mode" in
  run)
    build build
    # The game starts on its title loop, which plays the sample game's
    # demos (options such as -warp 1 are passed on).
    exec ./build/tavlin -iwad build/data/tavlin.wad "$@"
    ;;
  test)
    build build
    (cd build && ctest --output-on-failure -j "$jobs")
    build build-asan -DTAVLIN_SANITIZE=ON
    (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
       ctest --output-on-failure -j "$jobs")
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
