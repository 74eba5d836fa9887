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

# Copies the prepared prefix FROM to TO for one session of its own. Programs
# and code-page tables, which Wine only reads, are hard links; everything a
# test can write to (the registry, ini and log files) is a copy of its own.
copy_prefix() {
  local from=$1 to=$2
  cp -a --link "$from" "$to" || return 1
  (cd "$to" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.nls' -o -iname '*.sys' \
    -o -iname '*.drv' -o -iname '*.vxd' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.tlb' \
    -o -iname '*.ds' -o -iname '*.ax' -o -iname '*.com' -o -iname '*.msstyles' \) -print0) |
    while IFS= read -r -d '' f; do
      cp -a --remove-destination "$from/$f" "$to/$f" || exit 1
    done
}
