# Sourced by ./run and ./test: installs the Debian packages Vandrel needs
# (only those missing), then configures and builds incrementally.
set -euo pipefail

VANDREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VANDREL_BUILD="${VANDREL_BUILD:-$VANDREL_ROOT/build}"

VANDREL_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev libxkbcommon-dev fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth
  binutils-mingw-w64-x86-64
  libstorm-dev
  libsqlite3-dev
  clang libclang-rt-14-dev
)

vandrel_install_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Options given here are set again on a folder configured before, so that
# ./test keeps warnings as errors in the build/ it shares with ./run; ./run
# gives none and keeps what the folder has.
vandrel_build() {
  if [ ! -f "$VANDREL_BUILD/CMakeCache.txt" ] || [ $# -gt 0 ]; then
    cmake -S "$VANDREL_ROOT" -B "$VANDREL_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >&2
  fi
  cmake --build "$VANDREL_BUILD" -j"$(nproc)" >&2
}
