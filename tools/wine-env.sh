# Environment shared by everything that runs Wine for this project (sourced).
# The prefix lives in the build tree, never in ~/.wine.
: "${RILO_BUILD:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}"
export WINEPREFIX=${WINEPREFIX:-$RILO_BUILD/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No browser or .NET add-on: nothing prompts or downloads.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
# ANSI code page 936.
export LC_ALL=zh_CN.UTF-8
