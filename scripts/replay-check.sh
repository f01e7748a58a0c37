#!/usr/bin/env bash
# Records bot games with one build and replays them with others: every replay must come to the result
# it recorded, bit for bit (the builds differ in optimisation, profile, link-time optimisation and
# sanitizers, not in results). Games of several seeds, at a human's reaction time, with ads watched and
# closed and the in-game bonuses bought.
# Usage: scripts/replay-check.sh RECORDING_BINARY|FOLDER REPLAYER…
# A folder instead of a binary holds games recorded elsewhere (*.llr: the page's, from its end-to-end
# test). A replayer is a lumberlanes binary, or the WebAssembly replayer
# (build/web-build/lumberlanes_replay.js, run under Node).
set -euo pipefail
cd "$(dirname "$0")/.."
recorder=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

record() {  # folder, then the bot's options
  local folder=$work/$1
  shift
  mkdir -p "$folder"
  "$recorder" bot --scene data/scenes/Game.json --prefs "$folder/save/prefs.dat" --record "$folder" \
    --games 3 --reaction 0.25 --max-seconds 150 --bonuses "$@" >/dev/null
}
if [[ -d $recorder ]]; then
  games=("$recorder"/*.llr)
  [[ -f ${games[0]} ]] || { echo "replay-check: no games in $recorder" >&2; exit 1; }
else
  record watched --seed 1 --ads watch
  record closed --seed 2 --ads close
  record plain --seed 3
  games=("$work"/*/game-*.llr)
fi

failed=0
for replayer in "$@"; do
  for file in "${games[@]}"; do
    if [[ $replayer == *.js ]]; then
      command=(node "$replayer" "$file" data/scenes/Game.json)
    else
      command=("$replayer" replay "$file" --scene data/scenes/Game.json)
    fi
    # Exit 0 and the line's own word that it matches: a replayer that stopped early says neither.
    if ! line=$("${command[@]}") || ! grep -Eq '"matches": ?true' <<<"$line"; then
      echo "replay-check: $replayer does not reproduce ${file#"$work"/}: $line" >&2
      failed=1
    fi
  done
  echo "replay-check: $replayer replayed ${#games[@]} games of $recorder" >&2
done
exit $failed
