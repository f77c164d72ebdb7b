#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build folder build-fuzz) and runs
# each from its seed corpus in fuzz/corpus for a bounded time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 60 seconds, every target)
#
# New inputs go to a fresh folder that is removed afterwards, so the corpus in
# the repository never changes.  A crash, a failed property, a hang or a huge
# allocation fails the run; the input that did it is kept under
# build-fuzz/findings/TARGET/ and its path printed.
source "$(dirname "$0")/setup.sh"
vandrel_install_packages "${VANDREL_PACKAGES[@]}"
FUZZ_BUILD="${VANDREL_FUZZ_BUILD:-$VANDREL_ROOT/build-fuzz}"
seconds="${1:-60}"
shift $(( $# > 0 ? 1 : 0 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(itemfile referencedata reslib numbers saves savearchive implode cel regenerate vaultquery itemcode heroconvert)

# Configured every time, so that a folder made before keeps warnings as errors.
cmake -S "$VANDREL_ROOT" -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DVANDREL_FUZZ=ON -DVANDREL_GUI=OFF -DVANDREL_WERROR=ON >&2
cmake --build "$FUZZ_BUILD" --target vandrel_fuzzers -j"$(nproc)" >&2

# Options per target.  The two that go through files skip libFuzzer's leak
# check after each input (it scans the whole editor's heap every time and
# slows them tenfold); leaks are the sanitizer test suite's job.  Reference
# data files find no more paths past a few kilobytes.
options_for() {
  case "$1" in
    itemfile|reslib) echo "-detect_leaks=0" ;;
    referencedata) echo "-max_len=4096" ;;
    vaultquery) echo "-max_len=512" ;;
  esac
}

passed=0 failed=0
for target in "${targets[@]}"; do
  # Two targets write a file for every input: a folder in memory, where there
  # is one, spares the disk and runs about a fifth more inputs.
  work="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
  findings="$FUZZ_BUILD/findings/$target"
  mkdir -p "$work/corpus" "$work/tmp" "$findings"
  status=0
  # A small quarantine and no allocation stacks keep the sanitizers' cost
  # per input low; a finding is reproduced with the full reports anyway.
  ASAN_OPTIONS="malloc_context_size=0:quarantine_size_mb=16" TMPDIR="$work/tmp" \
    "$FUZZ_BUILD/fuzz/fuzz_$target" $(options_for "$target") \
      -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work/corpus" "$VANDREL_ROOT/fuzz/corpus/$target" \
      > "$work/log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")"
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$target: ${runs:-?} inputs in ${seconds} s, no finding"
    passed=$((passed + 1))
  else
    tail -n 40 "$work/log" >&2
    echo "fuzz_$target: FAILED after ${runs:-?} inputs; the input is in $findings" >&2
    failed=$((failed + 1))
  fi
  rm -rf "$work"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
