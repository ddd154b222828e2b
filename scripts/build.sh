#!/usr/bin/env bash
# Configures and builds Quillmore into build/ (Ninja, RelWithDebInfo). Programs land in build/bin/.
#
#   scripts/build.sh            build; warnings are errors when CI=true
#   scripts/build.sh --werror   build with warnings as errors
#
# Extra arguments after -- go to the CMake configure step, e.g.
#   scripts/build.sh -- -DQUILLMORE_BUILD_BENCH=OFF
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$root/build"

werror=OFF
[[ "${CI:-}" == true ]] && werror=ON
extra=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --werror) werror=ON; shift ;;
    --) shift; extra=("$@"); break ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "build.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
done

cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLMORE_WERROR="$werror" \
  "${extra[@]}"
cmake --build "$build_dir" -j "$(nproc)"
echo "build.sh: built into $build_dir (programs in $build_dir/bin)"
