#!/usr/bin/env bash
# Renders a PNG of every tab page of the main window, of the window as it
# opens (main-window.png), of the item's description as the game shows it
# (item-description*.png), of a made-up hero's saved game and stash in their
# window (save-window-*.png) and of the About box, under xvfb-run:
#   tools/screenshots.sh OUTDIR [item file]
# The item file defaults to an example with values on every page.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANDREL_BUILD:-$root/build}"
out="${1:?usage: tools/screenshots.sh OUTDIR [item file]}"
example="$root/examples/King's Long Sword of the Fox.hif"
item="${2:-$example}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" >&2
fi
cmake --build "$build" --target vandrel-screenshots vandrel_dll -j2 >&2 ||
  cmake --build "$build" --target vandrel-screenshots -j2 >&2
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1024x768x24" "$build/bin/vandrel-screenshots" "$out" "$item"
