#!/usr/bin/env bash
# Opens the Standalone app's editor in a real window on a virtual X screen,
# takes a screenshot, checks that it shows the amber phosphor display on its
# dark background, and closes the app the way a user's interrupt does.
# Usage: standalone_screenshot.sh <standalone executable> <artifacts folder>
set -euo pipefail

app=$1
artifacts=$2

# A virtual X screen of its own: other tests open and close windows on a
# shared display, and a screenshot of the root window taken while one of them
# goes away fails.
if [ -z "${K48_SCREENSHOT_SCREEN:-}" ]; then
    K48_SCREENSHOT_SCREEN=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

source "$(dirname "$0")/../support/standalone_app.sh"
standalone_require xwd convert

mkdir -p "$artifacts"
shot="$artifacts/standalone_editor.png"
rm -f "$shot"

# A home of its own: the app's settings and the preset root land there.
standalone_home
standalone_start "$app"

# Share of the screen in the theme's background colour, and in amber.
background_share() {
    convert "$1" -alpha off -fuzz 1% -fill white -opaque "#0a0800" -fill black +opaque white \
        -format "%[fx:mean]" info:
}
amber_share() {
    convert "$1" -alpha off -fx "(r > 0.35 && g > 0.25 && b < 0.45 * g && r >= g) ? 1 : 0" \
        -format "%[fx:mean]" info:
}
at_least() { awk -v value="$1" -v minimum="$2" 'BEGIN { exit !(value >= minimum) }'; }

ready=no
for _ in $(seq 1 30); do
    sleep 1
    kill -0 "$pid" 2> /dev/null || { echo "the app ended early:" >&2; cat "$work/app.log" >&2; exit 1; }
    xwd -root -silent > "$work/screen.xwd" || continue
    convert "xwd:$work/screen.xwd" "$work/screen.png" || continue
    if at_least "$(background_share "$work/screen.png")" 0.15; then
        ready=yes
        break
    fi
done

# One more second for every strip to finish its first paint.
sleep 1
xwd -root -silent > "$work/screen.xwd"
convert "xwd:$work/screen.xwd" "$shot"

background=$(background_share "$shot")
amber=$(amber_share "$shot")
spread=$(convert "$shot" -format "%[fx:standard_deviation]" info:)
echo "background share $background, amber share $amber, standard deviation $spread"
echo "screenshot: $shot"

status=0
[ "$ready" = yes ] || { echo "the editor's window never appeared" >&2; status=1; }
at_least "$spread" 0.02 || { echo "the screenshot is blank" >&2; status=1; }
at_least "$background" 0.15 || { echo "too little of the theme's background colour" >&2; status=1; }
at_least "$amber" 0.003 || { echo "too little amber" >&2; status=1; }

# Close it as an interrupt from the terminal does: the app quits, its window
# and the editor are deleted and the process ends by itself.
kill -INT "$pid"
exit_code=
for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2> /dev/null; then
        wait "$pid" && exit_code=0 || exit_code=$?
        break
    fi
    sleep 0.1
done

if [ -z "$exit_code" ]; then
    echo "the app did not close within 10 s" >&2
    status=1
elif [ "$exit_code" -ne 0 ]; then
    echo "the app ended with status $exit_code:" >&2
    cat "$work/app.log" >&2
    status=1
fi
pid=
exit $status
