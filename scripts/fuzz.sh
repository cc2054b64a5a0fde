#!/usr/bin/env bash
# Builds the libFuzzer target of the state bytes with Clang in build-fuzz/
# and runs it for FUZZ_SECONDS (default 300) on all cores but one, from a
# corpus in build-fuzz/corpus/ that starts with a state the plug-in writes.
# Crashing inputs land in build-fuzz/ as crash-*; replay one with
#   build-fuzz/tests/fuzz/k48_state_fuzzer build-fuzz/crash-<hash>
# Not part of the test suite (the deterministic StateFuzzTest is). Needs
# Debian's clang-14 and libclang-rt-14-dev.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-300}"
jobs="${FUZZ_JOBS:-$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))}"

for tool in clang-14 clang++-14; do
    command -v "$tool" > /dev/null || { echo "missing $tool (apt-get install clang-14 libclang-rt-14-dev)" >&2; exit 1; }
done

# The project's warning flags are GCC's; under Clang they only inform.
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DK48_FUZZ=ON -DK48_BUILD_TESTS=OFF -DK48_JUCE_DIAGNOSTICS=OFF -DK48_WARNINGS_AS_ERRORS=OFF
cmake --build "$build_dir" --parallel "${FUZZ_BUILD_JOBS:-$(nproc)}" --target k48_state_fuzzer

# The seed: a small state as the framework writes it ("VC2!", the text's
# byte count, the text, a zero byte).
corpus="$build_dir/corpus"
mkdir -p "$corpus"
if [ -z "$(ls -A "$corpus")" ]; then
    text='<?xml version="1.0" encoding="UTF-8"?><K48Vorl><PARAM id="qv_k48_drive_s" value="6.0"/><PARAM id="qv_k48_flavor_s" value="2.0"/><PARAM id="qv_k48_trim_s" value="1.5"/><PARAM id="qv_k48_bypass_btn" value="0.0"/><PARAM id="qv_k48_match_btn" value="0.0"/><EXTRA id="qv_k48_presetname" value="Live/Bass"/><EXTRA id="qv_k48_wwidth" value="812"/></K48Vorl>'
    length=${#text}
    {
        printf 'VC2!'
        printf "\\x$(printf %02x $((length & 255)))\\x$(printf %02x $(((length >> 8) & 255)))\\x00\\x00"
        printf '%s' "$text"
        printf '\0'
    } > "$corpus/seed-state"
fi

export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizers/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cd "$build_dir"
"$build_dir/tests/fuzz/k48_state_fuzzer" -max_total_time="$seconds" -max_len=70000 -timeout=10 \
    -jobs="$jobs" -workers="$jobs" "$corpus"
