#!/usr/bin/env bash
# The whole preset browser in the Standalone app, in a real window on a
# virtual X screen, with a home of its own: opens the browser, loads a preset
# by a click, saves it as a new name, renames it and deletes it, checking the
# preset folder and the desktop trash on disk after each step. Screenshots of
# every step are kept in the artifacts folder.
# Usage: standalone_file_operations.sh <standalone executable> <artifacts folder>
set -euo pipefail

app=$1
artifacts=$2

if [ -z "${K48_FILE_OPERATIONS_SCREEN:-}" ]; then
    K48_FILE_OPERATIONS_SCREEN=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

source "$(dirname "$0")/../support/standalone_app.sh"
standalone_require xdotool import

shots="$artifacts/file-operations"
mkdir -p "$shots"
rm -f "$shots"/*.png

standalone_home

presets="$home/Documents/Quorvan/K48 Vorl/Presets"
trash="$home/.local/share/Trash"

source "$(dirname "$0")/browser_window.sh"
browser_window_open "$app"

click_row() { click_at 483 "$(row_y "$1")"; }
click_check_mark() { click_at 426 215; }
type_name() {
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 30 "$1"
    xdotool key Return
}

# A second preset: the Default preset with DRIVE at 9 dB and the SHARP flavour.
LC_ALL=C sed -e 's/"qv_k48_drive_s" value="0.0"/"qv_k48_drive_s" value="9.0"/' \
             -e 's/"qv_k48_flavor_s" value="1.0"/"qv_k48_flavor_s" value="2.0"/' \
             "$presets/Default.K48Preset" > "$presets/Lead.K48Preset"
grep -aq 'qv_k48_drive_s" value="9.0"' "$presets/Lead.K48Preset" || fail "could not make the Lead preset"

shoot 0_closed

# Open: the list shows Default and Lead.
click_title
shoot 1_open

# Load Lead by a click on its row.
click_row 1
shoot 2_loaded_lead

# Save as "Bass Line": written with Lead's settings and its own name; the browser closes.
click_button 2
shoot 3_save_as_panel
type_name "Bass Line"
wait_for '[ -f "$presets/Bass Line.K48Preset" ]'
grep -aq 'qv_k48_drive_s" value="9.0"' "$presets/Bass Line.K48Preset" || fail "the saved preset lacks the loaded settings"
grep -aq 'qv_k48_presetname" value="Bass Line"' "$presets/Bass Line.K48Preset" || fail "the saved preset lacks its own name"
shoot 4_saved

# Rename it to "Sub Bass": the browser opens on the current preset's row.
click_title
click_button 3
shoot 5_rename_panel
type_name "Sub Bass"
wait_for '[ -f "$presets/Sub Bass.K48Preset" ] && [ ! -e "$presets/Bass Line.K48Preset" ]'
grep -aq 'qv_k48_drive_s" value="9.0"' "$presets/Sub Bass.K48Preset" || fail "the renamed preset changed"
shoot 6_renamed

# Delete it: asked first, then into the desktop trash with its .trashinfo.
click_button 4
shoot 7_delete_question
click_check_mark
wait_for '[ ! -e "$presets/Sub Bass.K48Preset" ]'
[ -f "$trash/files/Sub Bass.K48Preset" ] || fail "the deleted preset is not in the trash"
grep -q "^Path=.*Sub%20Bass.K48Preset$" "$trash/info/Sub Bass.K48Preset.trashinfo" \
    || fail "the trash has no restore information for the preset"
shoot 8_deleted

remaining=$(cd "$presets" && ls -A | sort | tr '\n' ' ')
[ "$remaining" = "Default.K48Preset Lead.K48Preset " ] || fail "unexpected presets left: $remaining"

# Close as an interrupt from the terminal does.
kill -INT "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then fail "the app did not close within 10 s"; fi
wait "$pid" || { cat "$work/app.log" >&2; fail "the app ended with an error"; }
pid=
echo "browser steps checked on disk"
