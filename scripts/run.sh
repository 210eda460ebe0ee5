#!/usr/bin/env bash
# Installs what is needed, builds, and runs the game. Where no game server is configured
# (VELISSE_SERVER_URL unset), the local test server is started and the game talks to it.
# Extra arguments go to the game (e.g. --headless --frames 30 --screenshot out.png); --help
# prints the game's help (src/usage.txt) and does nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
for arg in "$@"; do
  if [ "$arg" = --help ] || [ "$arg" = -h ]; then
    cat src/usage.txt
    exit 0
  fi
done
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target velisse_app
if [ -z "${VELISSE_SERVER_URL:-}" ]; then
  # The local server and the game share these; made up for this run when not given.
  export VELISSE_SIGN_KEY="${VELISSE_SIGN_KEY:-$(python3 -c 'import secrets; print(secrets.token_hex(12)[:23])')}"
  export VELISSE_AUTO_PASSWORD="${VELISSE_AUTO_PASSWORD:-$(python3 -c 'import secrets; print(secrets.randbelow(900000) + 100000)')}"
  # Requests go to a file: a log on the pipe, which is read only for the port, stalls the server.
  log=build/testserver-requests.log
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  # The server reads its stdin from a pipe whose only writer is this script and then the game
  # (fd 4 stays open across the exec below): the server ends when the game ends, however it
  # ends, even killed outright. A background job's own stdin would be /dev/null, ending the
  # server at once.
  hold=$(mktemp -u)
  mkfifo "$hold"
  # One recommended server, one busy, one under maintenance and one hidden, each with accounts
  # of its own that the state database keeps for the next run (the JSON state file of earlier
  # runs is read into it when it is made).
  servers="1,一区,5,false,1;2,二区,0,false,4;3,三区,0,false,-1;4,测试区,0,true,0"
  python3 tools/testserver/testserver.py --root assets --lifetime 86400 --watch-stdin \
    --servers "$servers" --state build/testserver-state.db \
    --import-state build/testserver-state.json --log "$log" <"$hold" >"$fifo" &
  server=$!
  # Until the game takes over, stopping the script stops the server (a signal ends the script
  # through its exit, and so through this trap).
  trap 'kill $server 2>/dev/null || true; rm -f "$fifo" "$hold"' EXIT
  trap 'exit 1' INT TERM HUP
  exec 4>"$hold"
  exec 3<"$fifo"
  read -r port <&3
  exec 3<&-
  rm -f "$fifo" "$hold"
  base="http://127.0.0.1:$port"
  export VELISSE_SERVER_URL="$base/s1/"
  export VELISSE_UPDATE_URL="$base/" VELISSE_ADSRV_URL="$base/" VELISSE_HOME_URL="$base/"
  export VELISSE_LOAD_LIST_URL="$base/load_info.txt"
  echo "local test server on $VELISSE_SERVER_URL (requests logged to $log)"
  # No trap survives the exec; from here the pipe on fd 4 ties the server to the game.
  trap - EXIT INT TERM HUP
fi
# The game replaces the script, so a signal meant for the script (Ctrl-C, kill) reaches the game.
exec build/velisse "$@"
