# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under Wine.
#   start_wine PREFIX   makes PREFIX a Wine prefix if it is not one yet
#                       and starts one server, with its services, for
#                       the programs run after it
#   stop_wine           ends that server
# The server and its background services are started here with their
# output going nowhere: a service started by a program under test would
# hold that program's output pipe open, and whoever reads it (CMake's
# test discovery, a check reading the output) would wait for it to close.
start_wine() {
  export WINEPREFIX="$1" WINEDEBUG=-all
  # No .NET or browser engine is needed; don't offer to install them.
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init >&2 2>/dev/null
    wineserver -w
  fi
  wineserver -k 2>/dev/null || true  # a server left over from an earlier run
  wineserver -w
  wineserver -p
  wine cmd.exe /c exit </dev/null >/dev/null 2>&1
}

stop_wine() {
  wineserver -k 2>/dev/null || true
}
