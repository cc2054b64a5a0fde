#!/usr/bin/env bash
# Builds the DSP tests with ThreadSanitizer in build-tsan/ and runs the tests
# where the metering is read from another thread while it measures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TSAN_BUILD_DIR:-$root/build-tsan}"

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK48_SANITIZE=thread
cmake --build "$build_dir" --parallel "$(nproc)" --target k48_dsp_tests

export TSAN_OPTIONS="halt_on_error=1${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
"$build_dir/tests/k48_dsp_tests" --gtest_filter='SnapshotPublisher*'
