#!/usr/bin/env bash
# Installs the dependencies, then builds and runs every test of Quillmore in three builds:
#   1. build/       the normal build (RelWithDebInfo, warnings are errors) and all its tests
#   2. build-tsan/  the scanning libraries and their tests under ThreadSanitizer
#   3. build-asan/  everything under AddressSanitizer (with LeakSanitizer) and
#                   UndefinedBehaviorSanitizer
# Any test failure or sanitizer report fails the run; it stops at the first failing stage.
#
# Environment:
#   QUILLMORE_SKIP_DEPS=1   do not run scripts/install-deps.sh (e.g. without root)
#   QUILLMORE_TEST_JOBS=N   build and test parallelism (default: nproc)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

jobs=${QUILLMORE_TEST_JOBS:-$(nproc)}
arch=$(uname -m)
# Per-test limit, so that a hanging test fails its stage instead of using up the CI time.
test_timeout=900

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

log_dir="$root/build-logs"
mkdir -p "$log_dir"
probe_dir=$(mktemp -d)

stage="start"
stage_log=""
total_passed=0
total_failed=0
results=()
notes=()

say() { printf '\n=== test.sh: %s\n' "$*"; }

# Prints "passed failed" from a ctest log ("100% tests passed, 0 tests failed out of 42").
ctest_counts() {
  local line total failed
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1 || true)
  if [[ -z "$line" ]]; then
    echo "0 0"
    return
  fi
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
  total=$(sed -E 's/.*failed out of ([0-9]+).*/\1/' <<<"$line")
  echo "$((total - failed)) $failed"
}

on_exit() {
  local rc=$?
  rm -rf "$probe_dir"
  if [[ $rc -ne 0 ]]; then
    local p=0 f=0
    if [[ -n "$stage_log" && -f "$stage_log" ]]; then
      read -r p f < <(ctest_counts "$stage_log")
    fi
    echo
    for r in "${results[@]}"; do echo "  passed: $r"; done
    echo "test.sh: FAILED in stage '$stage' (exit code $rc); later stages were not run"
    [[ ${#notes[@]} -gt 0 ]] && printf '  note: %s\n' "${notes[@]}"
    # Counts of the stages that ran, including the failing stage's ctest if it got that far.
    echo "summary: $((total_passed + p)) passed, $((total_failed + f)) failed"
  fi
  exit "$rc"
}
trap on_exit EXIT

# Runs ctest for one build directory (under the given wrapper) and adds up its counts.
run_ctest() {
  local name=$1 dir=$2
  shift 2
  stage_log="$log_dir/ctest-$name.log"
  "$@" ctest --test-dir "$dir" --output-on-failure --no-tests=error \
    -j "$jobs" --timeout "$test_timeout" 2>&1 | tee "$stage_log"
  local p f
  read -r p f < <(ctest_counts "$stage_log")
  total_passed=$((total_passed + p))
  total_failed=$((total_failed + f))
  results+=("$name: $p tests")
}

# --- 0. dependencies -------------------------------------------------------------------------
stage="install dependencies"
if [[ "${QUILLMORE_SKIP_DEPS:-0}" != 1 ]]; then
  say "installing dependencies"
  bash "$root/scripts/install-deps.sh"
else
  say "skipping dependency installation (QUILLMORE_SKIP_DEPS=1)"
fi

# --- the unprivileged test user --------------------------------------------------------------
# Tests of refused access must meet the kernel's own refusal, which root never does: when run
# as root they drop to this user (falling back to "nobody" where it cannot be made).
stage="test user"
if [[ $(id -u) -eq 0 ]] && ! id quillmore-test >/dev/null 2>&1; then
  say "creating the unprivileged test user quillmore-test"
  useradd --system --no-create-home --shell /usr/sbin/nologin quillmore-test ||
    notes+=("could not create the user quillmore-test; access tests run as nobody")
fi

# --- sanitizer environment checks ------------------------------------------------------------
# GCC 12's ThreadSanitizer (and, now and then, AddressSanitizer) cannot cope with the address
# layout that high mmap ASLR entropy (vm.mmap_rnd_bits > 28) produces: TSan dies with
# "unexpected memory mapping", ASan can hang in an endless DEADLYSIGNAL loop. The sanitizer
# builds therefore run with ASLR off for their processes (setarch -R), or, where that is not
# allowed, with vm.mmap_rnd_bits lowered to 28.
stage="sanitizer checks"
say "checking that the sanitizers work on this machine"
cxx=${CXX:-c++}
cat >"$probe_dir/race.cpp" <<'EOF'
#include <cstdio>
#include <thread>
int counter = 0;
int main() {
  std::thread a([] { for (int i = 0; i < 100000; ++i) ++counter; });
  std::thread b([] { for (int i = 0; i < 100000; ++i) ++counter; });
  a.join();
  b.join();
  std::printf("%d\n", counter);
}
EOF
cat >"$probe_dir/clean.cpp" <<'EOF'
#include <atomic>
#include <cstdio>
#include <thread>
std::atomic<int> counter{0};
int main() {
  std::thread a([] { for (int i = 0; i < 100000; ++i) ++counter; });
  std::thread b([] { for (int i = 0; i < 100000; ++i) ++counter; });
  a.join();
  b.join();
  std::printf("%d\n", counter.load());
  return counter.load() == 200000 ? 0 : 1;
}
EOF
cat >"$probe_dir/leak.cpp" <<'EOF'
#include <cstdio>
#include <cstdlib>
int main() {
  void* volatile p = std::malloc(4321);
  std::printf("%p\n", p);
  p = nullptr;
  return 0;
}
EOF
cat >"$probe_dir/overflow.cpp" <<'EOF'
#include <climits>
#include <cstdio>
int main(int argc, char**) {
  int x = INT_MAX;
  x += argc;
  std::printf("%d\n", x);
  return 0;
}
EOF
"$cxx" -std=c++20 -g -O1 -pthread -fsanitize=thread "$probe_dir/race.cpp" -o "$probe_dir/tsan-race"
"$cxx" -std=c++20 -g -O1 -pthread -fsanitize=thread "$probe_dir/clean.cpp" -o "$probe_dir/tsan-clean"
"$cxx" -std=c++20 -g -O0 -fsanitize=address,undefined -fno-sanitize-recover=all \
  "$probe_dir/leak.cpp" -o "$probe_dir/asan-leak"
"$cxx" -std=c++20 -g -O0 -pthread -fsanitize=address,undefined -fno-sanitize-recover=all \
  "$probe_dir/clean.cpp" -o "$probe_dir/asan-clean"
"$cxx" -std=c++20 -g -O0 -fsanitize=address,undefined -fno-sanitize-recover=all \
  "$probe_dir/overflow.cpp" -o "$probe_dir/ubsan-overflow"

# Runs a probe a few times (the address-layout failures are random) under the wrapper;
# succeeds only if every run exits 0. The last output is left in $probe_dir/out. Leak
# checking has a check of its own below: it fails for reasons of its own (ptrace).
probe_clean() {
  local _
  for _ in 1 2 3 4 5 6 7 8; do
    if ! ( timeout 20 "$@" >"$probe_dir/out" 2>&1; exit $? ) 2>/dev/null; then
      return 1
    fi
  done
}

# Runs a program that is expected to fail, output to $probe_dir/out; the subshell keeps the
# shell's "Aborted" notice for it off the terminal.
probe_run() {
  ( "$@" >"$probe_dir/out" 2>&1; exit $? ) 2>/dev/null
}

noaslr=()
rnd_bits=$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo unknown)
if setarch "$arch" -R true 2>/dev/null; then
  noaslr=(setarch "$arch" -R)
fi
if ! probe_clean "${noaslr[@]}" "$probe_dir/tsan-clean" ||
   ! probe_clean "${noaslr[@]}" env ASAN_OPTIONS=detect_leaks=0 "$probe_dir/asan-clean"; then
  if [[ "$rnd_bits" =~ ^[0-9]+$ && $rnd_bits -gt 28 && -w /proc/sys/vm/mmap_rnd_bits ]]; then
    echo "sanitizers fail with vm.mmap_rnd_bits=$rnd_bits; lowering it to 28"
    echo 28 >/proc/sys/vm/mmap_rnd_bits
    notes+=("vm.mmap_rnd_bits lowered from $rnd_bits to 28 for the sanitizer runs")
  fi
  if ! probe_clean "${noaslr[@]}" "$probe_dir/tsan-clean" ||
     ! probe_clean "${noaslr[@]}" env ASAN_OPTIONS=detect_leaks=0 "$probe_dir/asan-clean"; then
    cat "$probe_dir/out" >&2
    echo "test.sh: a race-free program fails under ThreadSanitizer/AddressSanitizer on this" \
      "machine (vm.mmap_rnd_bits=$rnd_bits, ASLR off: ${noaslr[*]:-not possible})" >&2
    exit 1
  fi
fi

# ThreadSanitizer must report a data race and fail the program.
if probe_run "${noaslr[@]}" "$probe_dir/tsan-race" ||
   ! grep -q 'ThreadSanitizer: data race' "$probe_dir/out"; then
  cat "$probe_dir/out" >&2
  echo "test.sh: ThreadSanitizer did not report the data race in its check program" >&2
  exit 1
fi

# UndefinedBehaviorSanitizer must report a signed overflow and fail the program.
if probe_run "${noaslr[@]}" "$probe_dir/ubsan-overflow" ||
   ! grep -q 'runtime error: signed integer overflow' "$probe_dir/out"; then
  cat "$probe_dir/out" >&2
  echo "test.sh: UndefinedBehaviorSanitizer did not report the overflow in its check program" >&2
  exit 1
fi

# LeakSanitizer must report a leak and fail the program. It cannot run where the process is
# traced or ptrace is refused; then the ASan stage runs without leak checking, and says so.
lsan="on"
if probe_run "${noaslr[@]}" "$probe_dir/asan-leak" ||
   ! grep -q 'LeakSanitizer: detected memory leaks' "$probe_dir/out"; then
  if grep -qE 'LeakSanitizer (has encountered a fatal error|does not work under ptrace)' \
       "$probe_dir/out"; then
    lsan="UNAVAILABLE"
    echo "WARNING: LeakSanitizer cannot run on this machine:" >&2
    sed -n '1,5p' "$probe_dir/out" >&2
    echo "WARNING: the AddressSanitizer stage runs WITHOUT leak detection" >&2
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
    notes+=("LeakSanitizer unavailable on this machine: leaks were NOT checked")
  else
    cat "$probe_dir/out" >&2
    echo "test.sh: LeakSanitizer did not report the leak in its check program" >&2
    exit 1
  fi
fi
echo "sanitizers OK: ThreadSanitizer, AddressSanitizer, UndefinedBehaviorSanitizer," \
  "LeakSanitizer $lsan; vm.mmap_rnd_bits=$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null ||
  echo unknown); ASLR off for sanitizer runs: ${noaslr[*]:-no}"

# --- 1. normal build -------------------------------------------------------------------------
stage="normal build (build/)"
say "$stage"
stage_log=""
SECONDS=0
bash "$root/scripts/build.sh" --werror
stage="normal tests (build/)"
say "$stage"
run_ctest normal build
echo "normal build and tests took ${SECONDS}s"

# --- 2. ThreadSanitizer build of the scanning libraries ---------------------------------------
# Built and run with ASLR off: the build runs the test programs to list their tests.
stage="ThreadSanitizer build (build-tsan/)"
say "$stage"
stage_log=""
SECONDS=0
"${noaslr[@]}" cmake -S "$root" -B "$root/build-tsan" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLMORE_SCANNING_ONLY=ON \
  -DQUILLMORE_SANITIZE=thread \
  -DQUILLMORE_WERROR=ON
"${noaslr[@]}" cmake --build "$root/build-tsan" -j "$jobs"
stage="ThreadSanitizer tests (build-tsan/)"
say "$stage"
run_ctest tsan build-tsan "${noaslr[@]}"
echo "ThreadSanitizer build and tests took ${SECONDS}s"

# --- 3. AddressSanitizer + UndefinedBehaviorSanitizer build of everything ---------------------
# Debug, so that assertions are checked too.
stage="AddressSanitizer+UBSan build (build-asan/)"
say "$stage"
stage_log=""
SECONDS=0
"${noaslr[@]}" cmake -S "$root" -B "$root/build-asan" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DQUILLMORE_SANITIZE=address,undefined
"${noaslr[@]}" cmake --build "$root/build-asan" -j "$jobs"
stage="AddressSanitizer+UBSan tests (build-asan/)"
say "$stage"
run_ctest asan-ubsan build-asan "${noaslr[@]}"
echo "AddressSanitizer+UBSan build and tests took ${SECONDS}s"

# --- summary ---------------------------------------------------------------------------------
stage="summary"
echo
for r in "${results[@]}"; do echo "  passed: $r"; done
[[ ${#notes[@]} -gt 0 ]] && printf '  note: %s\n' "${notes[@]}"
echo "test.sh: ALL STAGES PASSED (normal, ThreadSanitizer, AddressSanitizer+UBSan; LeakSanitizer $lsan)"
echo "summary: $total_passed passed, $total_failed failed"
