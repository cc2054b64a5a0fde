#!/usr/bin/env bash
# Installs what is missing, builds the test build and runs the whole test
# suite: first the cross-thread metering tests under ThreadSanitizer (their
# own build folder), then every test through CTest. GUI tests need a display:
# without one the suite runs under Xvfb.
# The test build lives in build-test/ (TEST_BUILD_DIR), apart from the clean
# build users get in build/: it keeps the framework's leak detector and
# logged assertions on, which the host checks look for. Each folder keeps its
# own objects, so switching between the two rebuilds nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TEST_BUILD_DIR:-$root/build-test}"

BUILD_DIR="$build_dir" bash "$root/scripts/build.sh" -DK48_JUCE_DIAGNOSTICS=ON -DK48_BUILD_TESTS=ON
bash "$root/scripts/tsan.sh"

cd "$build_dir"
# A test that fails is run once more before the suite counts it as failed: the
# real-window tests share one virtual screen with everything else, and their
# failure output is still printed.
run=(ctest --output-on-failure --parallel "$(nproc)" --timeout 900 --repeat until-pass:2)
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" "${run[@]}"
else
    "${run[@]}"
fi
