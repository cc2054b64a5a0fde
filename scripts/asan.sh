#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ (float-cast-overflow included, which GCC's "undefined" leaves
# out) and runs every test through CTest; the first report stops the test
# that made it. The SSE2-only tests are left out: qemu-user runs out of
# memory on sanitized programs. Reports of the framework and of system
# libraries that are harmless are suppressed by name in tests/sanitizers/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${ASAN_BUILD_DIR:-$root/build-asan}"
jobs="${ASAN_JOBS:-$(nproc)}"

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DK48_SANITIZE=address,undefined -DK48_JUCE_DIAGNOSTICS=ON -DK48_BUILD_TESTS=ON
cmake --build "$build_dir" --parallel "$jobs"

suppressions="$root/tests/sanitizers"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$suppressions/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
asan_options="halt_on_error=1:abort_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

cd "$build_dir"
run_ctest() {
    local run=(ctest --output-on-failure --parallel "$jobs" --timeout 900 "$@")
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" "${run[@]}"
    else
        "${run[@]}"
    fi
}

# The test programs take the full unwinder at every allocation: leak reports
# then reach through system libraries built without frame pointers, so the
# suppressions can name the calls inside them. The Standalone app and the
# host check run against their scripts' clocks and keep the fast one.
real_windows='standalone|hostcheck'
ASAN_OPTIONS="$asan_options:fast_unwind_on_malloc=0" run_ctest --label-exclude "baseline_cpu|$real_windows"
ASAN_OPTIONS="$asan_options" run_ctest --label-regex "$real_windows"
