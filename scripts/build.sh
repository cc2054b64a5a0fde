#!/usr/bin/env bash
# Configures and builds everything (plug-in, Standalone, tools, tests,
# benchmarks) in build/ with all cores. BUILD_DIR and CMake arguments may be
# given: scripts/build.sh -DK48_SANITIZE=thread
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"

bash "$root/scripts/deps.sh"

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DK48_JUCE_DIAGNOSTICS=ON "$@"
cmake --build "$build_dir" --parallel "$(nproc)"
