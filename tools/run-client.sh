#!/usr/bin/env bash
# Builds everything; the client's start-up does not exist yet, so there is
# nothing to start against the local stand-ins.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" native win32
echo "run: everything is built; there is no client to start yet."
