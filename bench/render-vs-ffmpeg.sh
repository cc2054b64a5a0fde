#!/usr/bin/env bash
# The render tool against ffmpeg's 8x-oversampled tanh soft clipper, on one
# core each, driven 12 dB (the render's MODERN flavour, ffmpeg's volume=12dB),
# in 7.1.4 and in stereo, on two materials of 60 s of 48 kHz pink noise:
#   pink: amplitude 0.25 (-13 dBFS peaks), its own noise on every channel;
#   hot:  amplitude 0.5 (-7 dBFS peaks), the same noise on every channel,
#         loud enough for the clipper's gain reduction to work much of
#         the time on every channel.
# Each command runs RUNS times in turn (A B A B ...) under /usr/bin/time; the
# script prints the median CPU seconds (user + system) of each and their ratio.
#
#   bash bench/render-vs-ffmpeg.sh [path/to/k48vorl-render]
#   RUNS=9 CPU=3 bash bench/render-vs-ffmpeg.sh
#
# ffmpeg is only the yardstick, not a build dependency: apt-get install ffmpeg.
set -euo pipefail
render="${1:-build/tools/render/k48vorl-render}"
runs="${RUNS:-5}"
cpu="${CPU:-0}"
# The files live on a RAM disk where there is one, so that the figures are the
# processing and not the disk (the render tool syncs its output to disk before
# it renames it into place; ffmpeg does not).
work="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One pink-noise source per channel, merged in the render tool's order for
# the layout (its --help lists it); with "same", every channel's source has
# the first channel's seed.
make_input() {
    local channels="$1" layout="$2" amplitude="$3" seeds="$4" out="$5" inputs=() labels="" map=""
    for ((c = 0; c < channels; ++c)); do
        local seed=$((c + 1))
        [[ "$seeds" == same ]] && seed=1
        inputs+=(-f lavfi -i "anoisesrc=color=pink:r=48000:d=60:a=$amplitude:seed=$seed")
        labels+="[$c:a]"
        map+="${map:+|}$c"
    done
    ffmpeg -hide_banner -loglevel error -y "${inputs[@]}" \
        -filter_complex "${labels}amerge=inputs=$channels,channelmap=map=$map:channel_layout=$layout[a]" \
        -map "[a]" -c:a pcm_f32le "$out"
}

cpu_seconds() {
    /usr/bin/time -f "%U %S" -o "$work/time" taskset -c "$cpu" "$@" > /dev/null 2>&1
    awk '{ print $1 + $2 }' "$work/time"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

compare() {
    local name="$1" input="$2"
    : > "$work/a"
    : > "$work/b"
    for ((run = 0; run < runs; ++run)); do
        cpu_seconds "$render" --drive 12 --flavor modern "$input" "$work/render.wav" >> "$work/a"
        cpu_seconds ffmpeg -hide_banner -loglevel error -y -threads 1 -filter_threads 1 -i "$input" \
            -af volume=12dB,asoftclip=type=tanh:oversample=8 -c:a pcm_f32le "$work/ffmpeg.wav" >> "$work/b"
    done
    local a b
    a="$(median < "$work/a")"
    b="$(median < "$work/b")"
    awk -v n="$name" -v a="$a" -v b="$b" \
        'BEGIN { printf "%-12s render %.2f s, ffmpeg %.2f s CPU (medians): ffmpeg / render = %.2f\n", n, a, b, b / a }'
}

for material in pink hot; do
    amplitude=0.25 seeds=own
    [[ "$material" == hot ]] && amplitude=0.5 seeds=same
    make_input 12 FL+FR+FC+LFE+BL+BR+SL+SR+TFL+TFR+TBL+TBR "$amplitude" "$seeds" "$work/$material-7.1.4.wav"
    make_input 2 FL+FR "$amplitude" "$seeds" "$work/$material-stereo.wav"
    compare "$material 7.1.4" "$work/$material-7.1.4.wav"
    compare "$material stereo" "$work/$material-stereo.wav"
    rm -f "$work/$material-7.1.4.wav" "$work/$material-stereo.wav"
done
