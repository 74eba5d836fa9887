#!/usr/bin/env bash
# Starts or stops the Wine session of a test run: an X display for Wine's
# desktop process and a persistent wineserver. Wine's desktop takes its
# display driver from the process that starts it, so it must start on a
# display that lives as long as the run (GUI tests still get displays of
# their own).  Usage: wine-session.sh start|stop DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
dir=$2
case $1 in
  start)
    mkdir -p "$dir"
    display=$("$here/xvfb-start.sh" "$dir") || exit 1
    echo "$display" >"$dir/session-display"
    wineserver -p >/dev/null 2>&1 </dev/null
    DISPLAY=$display wine cmd /c exit >/dev/null 2>&1 </dev/null
    # The desktop process goes on setting up after the first program ends;
    # a GUI test that starts before it is done can die of an X error.
    sleep 3
    echo "$display"
    ;;
  stop)
    wineserver -k >/dev/null 2>&1 </dev/null
    for f in wm.pid xvfb.pid; do
      [ -f "$dir/$f" ] && kill "$(cat "$dir/$f")" 2>/dev/null
    done
    rm -f "$dir/session-display"
    ;;
esac
exit 0
