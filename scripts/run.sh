#!/usr/bin/env bash
# Installs what is needed, builds, and runs the game. Where no game server is configured
# (VELISSE_SERVER_URL unset), the local test server is started and the game talks to it.
# Extra arguments go to the game (e.g. --headless --frames 30 --screenshot out.png).
set -euo pipefail
cd "$(dirname "$0")/.."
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
  # The server's stdin is a pipe this script holds open: it ends with the script, however the
  # script ends (a background job's own stdin would be /dev/null, ending the server at once).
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
  exec 4>"$hold"
  trap 'kill $server 2>/dev/null || true; rm -f "$fifo" "$hold"' EXIT
  exec 3<"$fifo"
  read -r port <&3
  base="http://127.0.0.1:$port"
  export VELISSE_SERVER_URL="$base/s1/"
  export VELISSE_UPDATE_URL="$base/" VELISSE_ADSRV_URL="$base/" VELISSE_HOME_URL="$base/"
  export VELISSE_LOAD_LIST_URL="$base/load_info.txt"
  echo "local test server on $VELISSE_SERVER_URL (requests logged to $log)"
fi
build/velisse "$@"
