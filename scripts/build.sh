#!/usr/bin/env bash
# Configures and builds what users get, in build/ with all cores: the VST3
# module, the Standalone app, the render tool, the host check and the
# benchmarks, as a clean Release build (no leak detector, no logged
# assertions, no tests). BUILD_DIR and further CMake arguments may be given;
# later arguments win: scripts/build.sh -DK48_SANITIZE=thread
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"

bash "$root/scripts/deps.sh"

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DK48_JUCE_DIAGNOSTICS=OFF -DK48_BUILD_TESTS=OFF "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
