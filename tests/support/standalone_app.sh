# Shared by the real-window tests of the Standalone app (sourced, not run):
# a home of its own for the app, so its settings, presets and trash never
# touch the user's, and a clean-up that ends the app and removes the home
# whatever way the test ends.

# Fails, naming the first of the tools that is missing.
standalone_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" > /dev/null || { echo "missing $tool (x11-apps, imagemagick, xdotool)" >&2; exit 1; }
    done
}

# Makes $home (the app's home) and $work (the test's scratch folder).
standalone_home() {
    home=$(mktemp -d)
    work=$(mktemp -d)
    pid=
    trap standalone_cleanup EXIT
}

standalone_cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2> /dev/null; then
        kill -KILL "$pid" 2> /dev/null || true
    fi
    rm -rf "$home" "$work"
}

# Starts the app with $home as its home; its output goes to $work/app.log.
standalone_start() {
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
        "$1" > "$work/app.log" 2>&1 &
    pid=$!
}
