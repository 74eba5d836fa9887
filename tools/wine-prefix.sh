#!/usr/bin/env bash
# Makes the project's 32-bit Wine prefix once; later calls reuse it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
if [ ! -f "$WINEPREFIX/.rilo-ready" ]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i >/dev/null 2>&1 </dev/null
  # No sound device here: keep the audio driver quiet.
  wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d "" /f >/dev/null 2>&1 </dev/null
  wineserver -w
  touch "$WINEPREFIX/.rilo-ready"
fi
