# Shared by the preset browser's real-window tests (sourced, not run, after
# standalone_app.sh and standalone_home): waiting, screenshots into $shots,
# and clicks at points of the editor and the browser given in editor pixels.

fail() { echo "FAILED: $*" >&2; exit 1; }

# Waits up to 10 s for a shell condition.
wait_for() {
    for _ in $(seq 1 100); do
        if eval "$1"; then return 0; fi
        sleep 0.1
    done
    fail "timed out waiting for: $1"
}

shoot() {
    sleep 0.6   # the button flash and the repaint
    import -window root "$shots/$1.png"
    echo "screenshot: $shots/$1.png"
}

# Starts the app, waits for its Default preset in $presets and its window,
# and sets $ex and $ey to the screen position of the editor's top left: the
# editor (780 x 577 design pixels at its default size) fills the bottom of
# the window's content, inside the window's border.
browser_window_open() {
    standalone_start "$1"
    wait_for '[ -f "$presets/Default.K48Preset" ]'
    wait_for 'window=$(xdotool search --name "^K48 Vorl$" 2> /dev/null | head -1) && [ -n "$window" ]'
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    border=$(( (WIDTH - 780) / 2 ))
    ex=$(( X + border ))
    ey=$(( Y + HEIGHT - border - 577 ))
}

# Points of the browser, in editor pixels: the panel sits at (156, 13) and
# measures 468 x 323; its title, rows and bottom buttons follow from its layout.
click_at() {
    xdotool mousemove $(( ex + $1 )) $(( ey + $2 ))
    sleep 0.2
    xdotool click 1
    # Time for the click's work and the repaint, with room for a busy machine.
    sleep 0.8
}
click_title() { click_at 390 25; }
row_y() { echo $(( 13 + 28 + 19 * $1 + 9 )); }
click_button() {   # 0 New Folder, 1 Save, 2 Save as, 3 Rename, 4 Delete, 5 Close
    click_at $(( 156 + 78 * $1 + 39 )) 324
}
