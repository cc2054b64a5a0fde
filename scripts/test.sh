#!/usr/bin/env bash
# Installs what is missing, builds the test build and runs the whole test
# suite: first the cross-thread metering tests under ThreadSanitizer, then
# every test under AddressSanitizer and UndefinedBehaviorSanitizer (each in
# its own build folder), then every test through CTest. GUI tests need a
# display: without one the suite runs under Xvfb.
# The test build lives in build-test/ (TEST_BUILD_DIR), apart from the clean
# build users get in build/: it keeps the framework's leak detector and
# logged assertions on, which the host checks look for. Each folder keeps its
# own objects, so switching between the two rebuilds nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TEST_BUILD_DIR:-$root/build-test}"

BUILD_DIR="$build_dir" bash "$root/scripts/build.sh" -DK48_JUCE_DIAGNOSTICS=ON -DK48_BUILD_TESTS=ON
bash "$root/scripts/tsan.sh"
bash "$root/scripts/asan.sh"

cd "$build_dir"
# Every test runs once: a test that fails now and then is a fault to find,
# not one to retry.
run=(ctest --output-on-failure --parallel "$(nproc)" --timeout 900)
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" "${run[@]}"
else
    "${run[@]}"
fi
