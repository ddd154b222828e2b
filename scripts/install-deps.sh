#!/usr/bin/env bash
# Installs everything Quillmore needs to build, test and benchmark on Debian 12 (bookworm).
#
#   scripts/install-deps.sh          install whatever is missing (no-op when all is present)
#   scripts/install-deps.sh --force  run apt-get update and install even if all is present
#
# Installing needs root: the script re-executes itself through sudo when started as another
# user and something is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config git
  # the sanitizer runtimes g++ 12 links with -fsanitize=address,undefined / thread
  # (libgcc-12-dev pulls them in as well; listed so a missing one is obvious)
  libasan8 liblsan0 libtsan2 libubsan1
  # Qt 6.4
  qt6-base-dev qt6-base-dev-tools
  # ICU for relative dates ("yesterday", "2 hours ago")
  libicu-dev
  # the icon theme the charts fall back to, and the SVG engine that draws it
  breeze-icon-theme libqt6svg6
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # formatting
  clang-format
  # peers and tools used by the tests and benchmarks
  ncdu gdu hyperfine time python3
  # setpriv/runuser (dropping root in tests), setarch (ASLR off for the sanitizer runs)
  util-linux
  # looking at the real window without a display: a private X server, a window manager, key
  # presses and screen captures
  xvfb openbox xdotool imagemagick
)

force=0
for arg in "$@"; do
  case "$arg" in
    --force) force=1 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "install-deps.sh: unknown argument: $arg" >&2; exit 2 ;;
  esac
done

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == installed ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 && $force -eq 0 ]]; then
  echo "install-deps: all ${#PACKAGES[@]} packages already installed"
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    exec sudo --preserve-env=CI bash "$0" "$@"
  fi
  echo "install-deps.sh: must run as root (and sudo is not installed)" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [[ $force -eq 1 ]]; then
  missing=("${PACKAGES[@]}")
fi
echo "install-deps: installing ${missing[*]}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps: apt-get failed" >&2
  exit 1
fi

# Check that every package really is there now (apt-get can succeed on a partial set
# when run with unusual configuration).
still_missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == installed ]] || still_missing+=("$pkg")
done
if [[ ${#still_missing[@]} -ne 0 ]]; then
  echo "install-deps: still missing after apt-get install: ${still_missing[*]}" >&2
  exit 1
fi
echo "install-deps: done (${#PACKAGES[@]} packages present)"
