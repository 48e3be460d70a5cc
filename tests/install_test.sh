#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed
# program there, unattended, as a user would after `cmake --install`.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d /tmp/tavlin_install_XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/tavlin share/tavlin/tavlin.wad share/tavlin/tavlin-bench.wad \
         share/applications/tavlin.desktop share/icons/hicolor/64x64/apps/tavlin.png; do
  [ -f "$tmp/prefix/$f" ] || fail "not installed: $f"
done
grep -q '^Exec=tavlin$' "$tmp/prefix/share/applications/tavlin.desktop" || fail "desktop entry"

# A user with an empty home and working directory: the installed program
# finds its sample game, plays a demo, and writes its configuration to the
# per-user directory, not beside the program.
mkdir -p "$tmp/home" "$tmp/run"
cd "$tmp/run"
out=$(env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_DATA_DIRS -u VORNWADDIR HOME="$tmp/home" \
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      "$tmp/prefix/bin/tavlin" -timedemo DEMO1 -nodraw -nosound -unattended 2>&1) || fail "exit status $?: $out"
grep -q "IWAD found: $tmp/prefix/bin/../share/tavlin/tavlin.wad" <<<"$out" || fail "sample IWAD not found: $out"
grep -q "^Timed [0-9]* gametics" <<<"$out" || fail "demo not played: $out"
[ -f "$tmp/home/.config/tavlin/tavlin.cfg" ] || fail "no per-user configuration"
[ ! -e "$tmp/prefix/bin/tavlin.cfg" ] || fail "configuration written beside the installed program"

# The program in the build tree finds the sample game beside it.
out=$(env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_DATA_DIRS -u VORNWADDIR HOME="$tmp/home" \
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      "$build/tavlin" -config "$tmp/build.cfg" -timedemo DEMO1 -nodraw -nosound -unattended 2>&1) \
  || fail "build tree: exit status $?: $out"
grep -q "IWAD found: $build/data/tavlin.wad" <<<"$out" || fail "build tree: sample IWAD not found: $out"

# Help and version need no display and start nothing.
out=$("$tmp/prefix/bin/tavlin" --help) || fail "--help exit status"
grep -q "^Usage: tavlin" <<<"$out" || fail "--help text"
grep -q -- "-shotat" <<<"$out" || fail "--help lacks the options beyond the classic set"
[ "$("$tmp/prefix/bin/tavlin" -HELP | head -1)" = "Usage: tavlin [options]" ] || fail "-help"
[ "$("$tmp/prefix/bin/tavlin" --version)" = "Tavlin 3.02" ] || fail "--version"
echo "install test passed"
