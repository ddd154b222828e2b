#!/usr/bin/env bash
# Times quillmore-scan against the bare-walk floor and against peer disk-usage tools (gdu, ncdu,
# du) on one folder tree with a warm cache, all in one hyperfine run so that the ratios come
# from the same conditions, then measures peak RSS per item.
#
#   bench/compare-peers.sh [-b BIN_DIR] [-t TREE] [-r RUNS] [-g GEN_TREE_PY] [-o JSON]
#
#   -b  folder holding quillmore-scan and bare-walk (default: build/bin under the repository);
#       this script builds nothing
#   -t  tree to scan (default /var/tmp/qmbench/large); made with gen-tree.py when missing
#   -r  timed runs per command (default 5, after one warm-up run each)
#   -g  gen-tree.py (default ../shared/bench/gen-tree.py relative to the repository root)
#   -o  where hyperfine's JSON goes (default compare-peers.json in the current folder)
#
# Needs hyperfine, GNU time (/usr/bin/time), gdu, ncdu, du, find, jq.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin="$repo/build/bin"
tree=/var/tmp/qmbench/large
runs=5
gen="$repo/../shared/bench/gen-tree.py"
json="$PWD/compare-peers.json"
while getopts "b:t:r:g:o:h" option; do
  case $option in
    b) bin=$OPTARG ;;
    t) tree=$OPTARG ;;
    r) runs=$OPTARG ;;
    g) gen=$OPTARG ;;
    o) json=$OPTARG ;;
    *) sed -n '2,16p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done
bin=$(cd "$bin" && pwd)
scan="$bin/quillmore-scan"
floor="$bin/bare-walk"

for tool in hyperfine /usr/bin/time gdu ncdu du find jq "$scan" "$floor"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

if [[ ! -e $tree ]]; then
  # The parameters of the reference tree: about 1.1 million entries.
  echo "generating $tree with $gen" >&2
  mkdir -p "$(dirname "$tree")"
  python3 "$gen" --files 1000000 --dirs 80000 --big-dir-files 20000 --sparse-files 100 --seed 2 \
    --quiet "$tree"
fi
tree=$(cd "$tree" && pwd)

# Files and folders below the root (what all three tools hold), counted without trusting
# newlines in names.
items=$(find "$tree" -mindepth 1 \( -type f -o -type d \) -printf . | wc -c)
entries=$(find "$tree" -mindepth 1 -printf . | wc -c)
echo "tree: $tree"
echo "files+folders below the root: $items   (all entries: $entries)"
echo "machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# Warm the page and dentry caches so that every command sees the same cached tree.
du -s "$tree" >/dev/null
"$floor" "$tree" >/dev/null

hyperfine -N --warmup 1 --runs "$runs" --export-json "$json" \
  -n quillmore-scan "$scan --json $tree" \
  -n bare-walk "$floor $tree" \
  -n gdu "gdu -n -p -s --no-prefix $tree" \
  -n ncdu "ncdu -0 -o /dev/null $tree" \
  -n du "du -s --block-size=1 $tree"

median() { jq -r --arg n "$1" '.results[] | select(.command == $n) | .median' "$json"; }
q=$(median quillmore-scan); b=$(median bare-walk); g=$(median gdu); n=$(median ncdu); d=$(median du)
echo
echo "wall-time ratios (medians of this run):"
awk -v q="$q" -v b="$b" -v g="$g" -v n="$n" -v d="$d" 'BEGIN {
  printf "  quillmore-scan %.3f s   bare-walk %.3f s   gdu %.3f s   ncdu %.3f s   du %.3f s\n", q, b, g, n, d
  printf "  gdu / quillmore-scan        %.2f\n", g / q
  printf "  ncdu / quillmore-scan       %.2f\n", n / q
  printf "  du / quillmore-scan         %.2f\n", d / q
  printf "  quillmore-scan / bare-walk  %.2f\n", q / b
}'

echo
echo "peak RSS (max of GNU time's %M over 3 runs) per file or folder:"
measured=$(mktemp)
trap 'rm -f "$measured"' EXIT
peak() {
  local most=0 kb
  for _ in 1 2 3; do
    /usr/bin/time -f '%M' -o "$measured" "$@" >/dev/null 2>&1
    kb=$(tail -n 1 "$measured")
    (( kb > most )) && most=$kb
  done
  echo "$most"
}
for name in quillmore-scan gdu ncdu bare-walk; do
  case $name in
    quillmore-scan) kb=$(peak "$scan" --json "$tree") ;;
    gdu) kb=$(peak gdu -n -p -s --no-prefix "$tree") ;;
    ncdu) kb=$(peak ncdu -0 -o /dev/null "$tree") ;;
    bare-walk) kb=$(peak "$floor" "$tree") ;;
  esac
  awk -v kb="$kb" -v n="$items" -v c="$name" \
    'BEGIN { printf "  %-15s %8.1f MiB  %6.1f bytes/item\n", c, kb / 1024, kb * 1024 / n }'
done

echo
echo "hyperfine JSON: $json"
echo "reproduce: $repo/bench/compare-peers.sh -b $bin -t $tree -r $runs -o $json"
