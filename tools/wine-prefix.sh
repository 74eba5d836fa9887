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

# Tests never reach a real browser: the URL recorder of the Win32 build takes
# the named browser's place and handles http and https. Done again whenever
# the recorder changes.
recorder=$RILO_BUILD/win32/tools/urlrecorder/urlrecorder.exe
stamp=$WINEPREFIX/.rilo-urlrecorder
if [ -f "$recorder" ] && ! cmp -s "$recorder" "$stamp"; then
  cp "$recorder" "$WINEPREFIX/drive_c/windows/urlrecorder.exe"
  cp "$recorder" "$WINEPREFIX/drive_c/windows/system32/iexplore.exe"
  cp "$recorder" "$WINEPREFIX/drive_c/Program Files/Internet Explorer/iexplore.exe"
  for scheme in http https; do
    wine reg add "HKCR\\$scheme\\shell\\open\\command" /ve /t REG_SZ \
      /d '"C:\windows\urlrecorder.exe" "%1"' /f >/dev/null 2>&1 </dev/null
  done
  # Wine would start its own program for a system folder's iexplore.exe.
  wine reg add 'HKCU\Software\Wine\DllOverrides' /v iexplore.exe /t REG_SZ /d native /f >/dev/null 2>&1 </dev/null
  wineserver -w
  cp "$recorder" "$stamp"
fi
