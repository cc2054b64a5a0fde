#!/usr/bin/env bash
# The preset browser in the Standalone app's real window on a virtual X
# screen: a click on the title opens it over the editor (the dark backdrop,
# the tree and the list show) with the list holding the keyboard focus (Down
# loads the next preset), a second click closes it, and while it is closed a
# drag on the DRIVE dial under its area still reaches the editor.
# Screenshots are kept in the artifacts folder.
# Usage: standalone_browser.sh <standalone executable> <artifacts folder>
set -euo pipefail

app=$1
artifacts=$2

if [ -z "${K48_BROWSER_SCREEN:-}" ]; then
    K48_BROWSER_SCREEN=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

source "$(dirname "$0")/../support/standalone_app.sh"
standalone_require import convert compare xdotool

mkdir -p "$artifacts"
standalone_home
standalone_start "$app"

shoot() { import -window root "$artifacts/$1.png"; }
at_least() { awk -v value="$1" -v minimum="$2" 'BEGIN { exit !(value >= minimum) }'; }

# The editor is the area painted in the theme's background colour.
editor_bounds() {
    convert "$1" -alpha off -fuzz 1% -fill white -opaque "#0a0800" -fill black +opaque white -format "%@" info:
}

ready=no
for _ in $(seq 1 30); do
    sleep 1
    kill -0 "$pid" 2> /dev/null || { echo "the app ended early:" >&2; cat "$work/app.log" >&2; exit 1; }
    import -window root "$work/probe.png" 2> /dev/null || continue
    bounds=$(editor_bounds "$work/probe.png")
    width=${bounds%%x*}
    if [ "${width:-0}" -ge 400 ]; then
        ready=yes
        break
    fi
done
[ "$ready" = yes ] || { echo "the editor's window never appeared" >&2; exit 1; }
sleep 1

# Editor geometry: WxH+X+Y; design points scale with W / 700.
bounds=$(editor_bounds "$work/probe.png")
size=${bounds%%+*}
origin=${bounds#*+}
ew=${size%%x*}
eh=${size#*x}
ex=${origin%%+*}
# The area's top may take in a dark window bar: the editor is the part of
# the fixed aspect ratio that ends at the area's bottom.
ey=$(awk -v y="${origin#*+}" -v h="$eh" -v w="$ew" 'BEGIN { printf "%d", y + h - w * 518 / 700 }')
echo "editor at ${ew}x? +$ex+$ey (area $bounds)"

# A design-area point of the editor on the screen.
point() { awk -v ex="$ex" -v ey="$ey" -v s="$ew" -v x="$1" -v y="$2" \
    'BEGIN { printf "%d %d", ex + x * s / 700, ey + y * s / 700 }'; }
# An area of the editor, given in design units, as a crop geometry.
area() { awk -v ex="$ex" -v ey="$ey" -v s="$ew" -v x="$1" -v y="$2" -v w="$3" -v h="$4" \
    'BEGIN { printf "%dx%d+%d+%d", w * s / 700, h * s / 700, ex + x * s / 700, ey + y * s / 700 }'; }
mean_of() { convert "$1" -crop "$2" +repage -colorspace gray -format "%[fx:mean]" info:; }
amber_of() { convert "$1" -crop "$2" +repage -alpha off \
    -fx "(r > 0.35 && g > 0.25 && b < 0.45 * g && r >= g) ? 1 : 0" -format "%[fx:mean]" info:; }
lit_of() { convert "$1" -crop "$2" +repage -colorspace gray -threshold 25% -format "%[fx:mean]" info:; }
changed_pixels() {
    convert "$1" -crop "$3" +repage "$work/a.png"
    convert "$2" -crop "$3" +repage "$work/b.png"
    compare -metric AE -fuzz 5% "$work/a.png" "$work/b.png" null: 2>&1 || true
}

# The browser's area below its title row, the tree and the list (design
# units: the browser spans 140..560 x 12..302 at the editor's design size).
# The darkening is measured below the first rows, whose selection fills are
# bright by design.
below_title=$(area 150 80 400 165)
tree=$(area 142 40 165 200)
list=$(area 310 40 245 200)
dial_value=$(area 160 200 150 80)

click_at() {
    # shellcheck disable=SC2046
    xdotool mousemove $(point "$1" "$2") click 1
    sleep 1
}

# Two more presets beside the Default one the app has written.
presets=$(find "$home" -name "Default.K48Preset" -printf "%h" -quit)
[ -n "$presets" ] || { echo "the app wrote no Default preset" >&2; exit 1; }
cp "$presets/Default.K48Preset" "$presets/Alpha.K48Preset"
cp "$presets/Default.K48Preset" "$presets/Beta.K48Preset"

shoot browser_window_closed
closed_mean=$(mean_of "$artifacts/browser_window_closed.png" "$below_title")

click_at 350 23
shoot browser_window_open
open_mean=$(mean_of "$artifacts/browser_window_open.png" "$below_title")
tree_amber=$(amber_of "$artifacts/browser_window_open.png" "$tree")
list_lit=$(lit_of "$artifacts/browser_window_open.png" "$list")

# The list has the keyboard focus: Down loads the next row, whose name the
# title then shows.
title=$(area 269 12 161 22)
xdotool key Down
sleep 1
shoot browser_window_after_down
title_changed=$(changed_pixels "$artifacts/browser_window_open.png" "$artifacts/browser_window_after_down.png" "$title")

click_at 350 23
shoot browser_window_closed_again
again_mean=$(mean_of "$artifacts/browser_window_closed_again.png" "$below_title")

# While closed, a drag on the DRIVE dial inside the browser's area turns it.
start=$(point 236 250)
xdotool mousemove $start mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(point 236 $((250 - step * 12)))
    sleep 0.05
done
xdotool mouseup 1
sleep 1
shoot browser_window_after_drag
dial_changed=$(changed_pixels "$artifacts/browser_window_closed_again.png" \
    "$artifacts/browser_window_after_drag.png" "$dial_value")

echo "mean brightness below the title: closed $closed_mean, open $open_mean, closed again $again_mean"
echo "title pixels changed by Down in the list: $title_changed"
echo "amber share of the tree $tree_amber, lit share of the list $list_lit; dial pixels changed by the drag: $dial_changed"

status=0
at_least "$closed_mean" "$(awk -v m="$open_mean" 'BEGIN { print m * 1.5 + 0.001 }')" \
    || { echo "the open browser does not darken the editor" >&2; status=1; }
at_least "$tree_amber" 0.003 || { echo "no tree text in the open browser" >&2; status=1; }
at_least "$list_lit" 0.01 || { echo "no list rows in the open browser" >&2; status=1; }
at_least "${title_changed%% *}" 20 || { echo "Down in the list loaded nothing: the list has no focus" >&2; status=1; }
awk -v a="$again_mean" -v c="$closed_mean" 'BEGIN { d = a - c; exit !(d < 0.01 && d > -0.01) }' \
    || { echo "the second click did not close the browser" >&2; status=1; }
at_least "${dial_changed%% *}" 50 || { echo "the drag on the dial did not reach the editor" >&2; status=1; }

kill -INT "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then
    echo "the app did not close within 10 s" >&2
    status=1
else
    wait "$pid" || { echo "the app ended with an error:" >&2; cat "$work/app.log" >&2; status=1; }
fi
pid=
exit $status
