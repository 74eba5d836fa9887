#!/usr/bin/env bash
# Starts or stops a Wine session: a copy of the prepared prefix in DIR/prefix,
# an X display with a window manager, a persistent wineserver and Wine's
# desktop process on that display. Wine's desktop takes its display driver
# from the process that starts it, and a process on another X display that
# shares its wineserver can be handed the desktop's X windows and die of
# BadWindow: so every program of a session runs on the session's display.
# A test run has one session for its console tests; every GUI test has one
# of its own (tools/wine-test.sh), so GUI tests can run side by side.
# Usage: wine-session.sh start|stop DIR; start prints the display.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
dir=$2
template=$WINEPREFIX
export WINEPREFIX=$dir/prefix
case $1 in
  start)
    mkdir -p "$dir"
    rm -rf "$WINEPREFIX"
    if [ ! -f "$template/.rilo-ready" ] || ! copy_prefix "$template" "$WINEPREFIX"; then
      echo "wine-session: no prepared prefix in $template (tools/wine-prefix.sh makes it)" >&2
      exit 1
    fi
    display=$("$here/xvfb-start.sh" "$dir") || exit 1
    echo "$display" >"$dir/session-display"
    wineserver -p >/dev/null 2>&1 </dev/null
    DISPLAY=$display wine cmd /c exit >/dev/null 2>&1 </dev/null
    # The desktop process goes on setting up after the first program ends;
    # a GUI program that starts before it is done can die of an X error.
    sleep 3
    echo "$display"
    ;;
  stop)
    # The wineserver writes the registry into the prefix as it ends.
    if [ -d "$WINEPREFIX" ]; then
      wineserver -k >/dev/null 2>&1 </dev/null
      wineserver -w >/dev/null 2>&1 </dev/null
      # This Wine keeps the server's socket folder under the /tmp folder
      # that the prefix's wineserver file names.
      if [ -s "$WINEPREFIX/wineserver" ]; then
        rm -rf "/tmp/$(cat "$WINEPREFIX/wineserver")/server-$(stat -c %D "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")"
      fi
    fi
    for f in wm.pid xvfb.pid; do
      [ -f "$dir/$f" ] && kill "$(cat "$dir/$f")" 2>/dev/null
    done
    rm -rf "$WINEPREFIX" "$dir/session-display"
    ;;
esac
exit 0
