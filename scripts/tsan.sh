#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer in build-tsan/ and runs the ones where
# threads meet: the snapshot publisher's readers, every engine test, a host
# that changes the layout and prepares the plug-in on its own thread while the
# message thread runs the timers, the state saves and an open editor's meter
# refresh, and the editor in a real window beside an audio thread (under Xvfb
# when there is no display). Any report ends the run with an error.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${TSAN_BUILD_DIR:-$root/build-tsan}"
jobs="${TSAN_JOBS:-8}"

cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK48_SANITIZE=thread
cmake --build "$build_dir" --parallel "$jobs" --target k48_dsp_tests k48_engine_tests k48_gui_tests

export TSAN_OPTIONS="halt_on_error=1${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
"$build_dir/tests/k48_dsp_tests" --gtest_brief=1 --gtest_filter='SnapshotPublisher*'
"$build_dir/tests/k48_engine_tests" --gtest_brief=1

gui_tests=("$build_dir/tests/k48_gui_tests" --gtest_brief=1 --gtest_filter='HostThreadLayout*:WholeEditorLive*')
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" "${gui_tests[@]}"
else
    "${gui_tests[@]}"
fi
