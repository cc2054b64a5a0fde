#!/usr/bin/env bash
# Names in the Standalone app's real window on a virtual X screen, with a home
# of its own: a preset saved as "Loud Master 3.7 dB" keeps its whole name on
# disk, in the title and in the list (Ctrl+S while the name is typed saves
# nothing), and a folder and a preset with Japanese names show their text in
# the tree and the list. Screenshots of every step are kept in the artifacts
# folder.
# Usage: standalone_names.sh <standalone executable> <artifacts folder>
set -euo pipefail

app=$1
artifacts=$2

if [ -z "${K48_NAMES_SCREEN:-}" ]; then
    K48_NAMES_SCREEN=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

source "$(dirname "$0")/../support/standalone_app.sh"
standalone_require xdotool import convert

shots="$artifacts/names"
mkdir -p "$shots"
rm -f "$shots"/*.png

standalone_home

presets="$home/Documents/Quorvan/K48 Vorl/Presets"
source "$(dirname "$0")/browser_window.sh"
browser_window_open "$app"

click_previous() { click_at 289 25; }
# A screen area given in editor pixels, as a crop geometry.
area() { echo "$3x$4+$(( ex + $1 ))+$(( ey + $2 ))"; }
# The share of bright (text) pixels in an area; row fills stay below.
lit_of() { convert "$1" -crop "$2" +repage -colorspace gray -threshold 60% -format "%[fx:mean]" info:; }
# The width of the bright pixels in an area.
ink_width() { convert "$1" -crop "$2" +repage -colorspace gray -threshold 60% -trim -format "%w" info: 2> /dev/null || echo 0; }
at_least() { awk -v value="$1" -v minimum="$2" 'BEGIN { exit !(value >= minimum) }'; }

# A folder and a preset with Japanese names.
mkdir -p "$presets/日本語"
cp "$presets/Default.K48Preset" "$presets/日本語/日本語プリセット.K48Preset"
default_before=$(md5sum < "$presets/Default.K48Preset")

click_title
shoot 1_open

# Save as, with a name holding dots; Ctrl+S while it is typed saves nothing.
click_button 2
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 "Loud Master 3.7 dB"
xdotool key ctrl+s
shoot 2_typed_and_ctrl_s
[ "$(cd "$presets" && ls -A | sort | tr '\n' '|')" = "Default.K48Preset|日本語|" ] || fail "Ctrl+S under the panel wrote a file"
[ "$(md5sum < "$presets/Default.K48Preset")" = "$default_before" ] || fail "Ctrl+S under the panel overwrote the Default preset"
xdotool key Return
wait_for '[ -f "$presets/Loud Master 3.7 dB.K48Preset" ]'
grep -aq 'qv_k48_presetname" value="Loud Master 3.7 dB"' "$presets/Loud Master 3.7 dB.K48Preset" \
    || fail "the saved preset does not carry its whole name"
[ ! -e "$presets/Loud Master 3.K48Preset" ] || fail "the name was cut at its last dot"
shoot 3_saved

# The previous arrow loads Default and lists the tree afresh (the Japanese
# folder appears); the title click opens the browser on the root's list.
click_previous
click_title
shoot 4_listed
# Row 1 ("Loud Master 3.7 dB", 18 characters) is more than twice as wide as
# row 0 ("Default"); cut at its dot it would be 13 characters.
list_x=$(( 156 + 187 + 24 ))
default_width=$(ink_width "$shots/4_listed.png" "$(area $list_x $(( $(row_y 0) - 7 )) 250 14)")
loud_width=$(ink_width "$shots/4_listed.png" "$(area $list_x $(( $(row_y 1) - 7 )) 250 14)")
echo "ink widths: Default $default_width, Loud Master 3.7 dB $loud_width"
at_least "$loud_width" "$(( default_width * 22 / 10 ))" || fail "the list does not show the whole name"

# The Japanese folder (tree row 2) and its preset show their text.
click_at 256 "$(row_y 2)"
shoot 5_japanese
tree_lit=$(lit_of "$shots/5_japanese.png" "$(area 190 $(( $(row_y 2) - 7 )) 140 14)")
list_lit=$(lit_of "$shots/5_japanese.png" "$(area $list_x $(( $(row_y 0) - 7 )) 200 14)")
echo "bright share of the Japanese rows: tree $tree_lit, list $list_lit"
at_least "$tree_lit" 0.03 || fail "the Japanese folder's row shows no text"
at_least "$list_lit" 0.03 || fail "the Japanese preset's row shows no text"

kill -INT "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then fail "the app did not close within 10 s"; fi
wait "$pid" || { cat "$work/app.log" >&2; fail "the app ended with an error"; }
pid=
echo "names checked on disk and on screen"
