#!/usr/bin/env bash
# Starts Xvfb on a free display with evilwm on it; prints the display name and
# leaves the pids in DIR/xvfb.pid and DIR/wm.pid.  Usage: xvfb-start.sh DIR
# (RILO_SCREEN sets the screen, 1280x1024x24 by default.)
# (evilwm's default font may be missing; "fixed" comes with xfonts-base.)
set -u
dir=$1
: >"$dir/display"
Xvfb -displayfd 3 -screen 0 "${RILO_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 </dev/null &
echo $! >"$dir/xvfb.pid"
for _ in $(seq 1 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null || exit 1
  sleep 0.02
done
[ -s "$dir/display" ] || exit 1
display=":$(head -n1 "$dir/display")"
DISPLAY=$display evilwm -fn fixed >/dev/null 2>&1 </dev/null &
echo $! >"$dir/wm.pid"
echo "$display"
