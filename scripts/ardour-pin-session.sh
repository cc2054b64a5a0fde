#!/usr/bin/env bash
# A manual host check, not part of CI: runs Ardour's headless Lua session on
# its Dummy backend with the VST3 module on a stereo track whose second
# input and output pin are left unconnected, so that Ardour reconfigures the
# plug-in to mono from its own process thread, then restores the pins, saves
# and closes. Repeats that RUNS times and counts the runs that crash.
#
#   scripts/ardour-pin-session.sh [path/to/K48 Vorl.vst3] [RUNS]
#
# Needs Debian's ardour package (apt-get install ardour). Everything the
# session writes goes to a temporary folder with a home of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bundle="${1:-$root/build/K48Vorl_artefacts/Release/VST3/K48 Vorl.vst3}"
runs="${2:-20}"
ardour_lib=/usr/lib/ardour7

if [ ! -x "$ardour_lib/luasession" ]; then
    echo "Ardour 7 is not installed (apt-get install ardour)" >&2
    exit 2
fi
if [ ! -d "$bundle" ]; then
    echo "no VST3 bundle at $bundle (build it with scripts/build.sh)" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/vst3"
cp -a "$bundle" "$work/vst3/"

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export VST3_PATH="$work/vst3"
export LD_LIBRARY_PATH="$ardour_lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export ARDOUR_DATA_PATH=/usr/share/ardour7 ARDOUR_CONFIG_PATH=/etc/ardour7 ARDOUR_DLL_PATH="$ardour_lib"

# Ardour's session finds a VST3 module only through the scanner's cache.
"$ardour_lib/ardour-vst3-scanner" -q -f "$work/vst3/$(basename "$bundle")"

cat > "$work/pin-session.lua" << 'EOF'
AudioEngine:set_backend ("None (Dummy)", "", "")
assert (create_session (os.getenv ("SESSION_DIR"), "pins", 48000))

local track = Session:new_audio_track (2, 2, nil, 1, "Bus", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front ()
local plugin = ARDOUR.LuaAPI.new_plugin (Session, "K48 Vorl", ARDOUR.PluginType.VST3, "")
assert (not plugin:isnil (), "the module was not found")
track:add_processor_by_index (plugin, 0, nil, true)
local insert = plugin:to_insert ()

local audio = ARDOUR.DataType ("audio")
local two = ARDOUR.ChanCount (audio, 2)
assert (track:customize_plugin_insert (plugin, 1, two, two))

-- Pin 2 left out on both sides: Ardour takes the plug-in down to mono.
local firstPinOnly = ARDOUR.ChanMapping ()
firstPinOnly:set (audio, 0, 0)
insert:set_input_map (0, firstPinOnly)
insert:set_output_map (0, firstPinOnly)
ARDOUR.LuaAPI.usleep (500000)

-- Both pins again before closing.
local bothPins = ARDOUR.ChanMapping ()
bothPins:set (audio, 0, 0)
bothPins:set (audio, 1, 1)
insert:set_input_map (0, bothPins)
insert:set_output_map (0, bothPins)
ARDOUR.LuaAPI.usleep (200000)

Session:save_state ("", false, false, false, false, false)
close_session ()
print ("session closed")
EOF

crashes=0
for run in $(seq 1 "$runs"); do
    log="$work/run-$run.log"
    status=0
    SESSION_DIR="$work/session-$run" timeout 120 "$ardour_lib/luasession" "$work/pin-session.lua" > "$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] || ! grep -q "session closed" "$log" \
        || grep -qE "free\(\)|munmap_chunk|double free|corrupted|Segmentation" "$log"; then
        crashes=$((crashes + 1))
        echo "run $run: exit status $status"
        grep -vE "Reasonable Synth" "$log" | tail -n 3 | sed 's/^/    /'
    fi
done

echo "$crashes of $runs runs crashed"
[ "$crashes" -eq 0 ]
