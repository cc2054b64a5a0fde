#!/usr/bin/env bash
# A manual host check, not part of CI: bounces the same two seconds three
# times in one headless Ardour session (Dummy backend) and compares the
# 32-bit float files sample for sample. A tone bound to the timeline, loud
# enough to be clipped hard, feeds the VST3 module; the first export follows
# a stretch of idle playback, the later ones follow Ardour's own re-prepare
# after each export.
#
#   scripts/ardour-bounce-check.sh [path/to/K48 Vorl.vst3]
#
# Needs Debian's ardour package (apt-get install ardour).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bundle="${1:-$root/build/K48Vorl_artefacts/Release/VST3/K48 Vorl.vst3}"
ardour_lib=/usr/lib/ardour7
ardour_data=/usr/share/ardour7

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
mkdir -p "$work/home/.config/ardour7/scripts" "$work/home/.config/ardour7/export" "$work/vst3"
cp -a "$bundle" "$work/vst3/"

export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export VST3_PATH="$work/vst3"
export LD_LIBRARY_PATH="$ardour_lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export ARDOUR_DATA_PATH="$ardour_data" ARDOUR_CONFIG_PATH=/etc/ardour7 ARDOUR_DLL_PATH="$ardour_lib"

"$ardour_lib/ardour-vst3-scanner" -q -f "$work/vst3/$(basename "$bundle")"

# The source: silent until 0.1 s into the timeline, then a 220 Hz tone at
# +3.5 dBFS with a slow swell, the same at every timeline position.
cat > "$HOME/.config/ardour7/scripts/timeline-tone.lua" << 'EOF'
ardour { ["type"] = "dsp", name = "Timeline Tone", category = "Utility", license = "MIT",
         author = "K48 Vorl host check", description = [[A clipped-hard tone bound to the timeline]] }
function dsp_ioconfig () return { { audio_in = 2, audio_out = 2 } } end
function dsp_run (ins, outs, n_samples)
  local rolling = Session:transport_rolling ()
  local start = Session:transport_sample ()
  for c = 1, #outs do
    local out = outs[c]:array ()
    for i = 1, n_samples do
      local p = start + i - 1
      if rolling and p >= 4800 then
        out[i] = 1.5 * math.sin (2 * math.pi * 220 * p / 48000) * (1 + 0.5 * math.sin (2 * math.pi * 3 * p / 48000))
      else
        out[i] = 0
      end
    end
  end
end
EOF

# Ardour's own 32-bit float Broadcast WAV format, without dither.
sed -e 's/75969a1c-3133-4694-864b-a1fa50e43348/0c4f7d2e-5b1a-4c3e-9a8d-48b0a0c0b0c1/' \
    -e 's/dd4f6f30-f054-4e0a-8d91-67eed5d79153/20b4ab09-6452-4cb3-bd66-b921cdbd2942/' \
    -e 's/WAV @ session-rate/32-bit float check/' \
    "$ardour_data/export/wav.preset" > "$HOME/.config/ardour7/export/float-check.preset"

cat > "$work/bounce.lua" << 'EOF'
AudioEngine:set_backend ("None (Dummy)", "", "")
local dir = os.getenv ("SESSION_DIR")
assert (create_session (dir, "bounces", 48000))
local track = Session:new_audio_track (2, 2, nil, 1, "Bus", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front ()
local tone = ARDOUR.LuaAPI.new_luaproc (Session, "Timeline Tone")
assert (not tone:isnil (), "the tone script was not found")
track:add_processor_by_index (tone, 0, nil, true)
local plugin = ARDOUR.LuaAPI.new_plugin (Session, "K48 Vorl", ARDOUR.PluginType.VST3, "")
assert (not plugin:isnil (), "the module was not found")
track:add_processor_by_index (plugin, 1, nil, true)
ARDOUR.LuaAPI.usleep (300000)
for i = 1, 3 do
  local export = Session:simple_export ()
  export:set_range (0, 96000)
  export:set_folder (dir)
  export:set_name ("bounce" .. i)
  export:set_preset ("0c4f7d2e-5b1a-4c3e-9a8d-48b0a0c0b0c1")
  assert (export:run_export (), "export " .. i .. " failed")
  ARDOUR.LuaAPI.usleep (300000)
end
close_session ()
EOF

session="$work/session"
SESSION_DIR="$session" timeout 300 "$ardour_lib/luasession" "$work/bounce.lua" > "$work/session.log" 2>&1 || {
    tail -n 5 "$work/session.log" >&2
    exit 1
}

# The sample data is the files' last chunk: 2 s of two 32-bit channels.
data_bytes=$((96000 * 2 * 4))
status=0
for i in 2 3; do
    if cmp -s <(tail -c "$data_bytes" "$session/bounce1.wav") <(tail -c "$data_bytes" "$session/bounce$i.wav"); then
        echo "bounce $i equals bounce 1 sample for sample"
    else
        echo "bounce $i differs from bounce 1"
        status=1
    fi
done
exit "$status"
