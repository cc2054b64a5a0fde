#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# first the cross-thread metering tests under ThreadSanitizer (their own
# build folder), then every test through CTest. GUI tests need a display:
# without one the suite runs under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh"
bash "$root/scripts/tsan.sh"

cd "$build_dir"
run=(ctest --output-on-failure --parallel "$(nproc)" --timeout 900)
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" "${run[@]}"
else
    "${run[@]}"
fi
