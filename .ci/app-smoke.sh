#!/usr/bin/env bash
# Plays the first run of the desktop program without a display and checks its screenshots:
# the window's size, not blank, and every screen different from the others; then checks that
# a second copy refuses a save that a running copy holds.
# Usage: .ci/app-smoke.sh BUILD_DIR [DOCS_DIR]
# With DOCS_DIR, also writes the README's small screenshots (270 x 585, a tall phone's shape) there.
set -euo pipefail

build=${1:?usage: app-smoke.sh BUILD_DIR [DOCS_DIR]}
build=$(cd "$build" && pwd)
docs=${2:-}
if [ -n "$docs" ]; then
  mkdir -p "$docs"
  docs=$(cd "$docs" && pwd)
fi
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export SDL_RENDER_DRIVER=software

mkdir "$work/shots" "$work/save"
cd "$work/shots"
"$build/turf-empire" --script "$here/tests/app/first_run.txt" --save-dir "$work/save" \
    --mute > "$work/replies.jsonl"
if grep -q '"error"' "$work/replies.jsonl"; then
  cat "$work/replies.jsonl"
  echo "app-smoke: the script gave errors" >&2
  exit 1
fi
grep -q '"Loading.screennum":0' "$work/replies.jsonl" || {
  cat "$work/replies.jsonl"
  echo "app-smoke: the run did not end on the home screen" >&2
  exit 1
}
test -f "$work/save/save.db" || { echo "app-smoke: no save.db was written" >&2; exit 1; }
"$build/turf-pngcheck" --size 450x800 loading.png name-entry.png welcome.png home.png splash.png

# A second copy on the same save must refuse to start and leave the save alone. The first
# copy holds the save while it waits for its script on a pipe.
mkfifo "$work/held"
"$build/turf-empire" --mute --script "$work/held" --save-dir "$work/save" > /dev/null &
holder=$!
exec 3> "$work/held"
sleep 0.5
status=0
"$build/turf-empire" --mute --save-dir "$work/save" 2> "$work/second.err" || status=$?
echo "frames 1" >&3
exec 3>&-
wait "$holder"
if [ "$status" -eq 0 ] || ! grep -q "already running" "$work/second.err"; then
  cat "$work/second.err"
  echo "app-smoke: a second copy did not refuse the locked save" >&2
  exit 1
fi

# Driven through a pipe, the program answers each line while its input is still open, so a
# tool can play it answer by answer.
mkdir "$work/pipe-save"
coproc GAME { "$build/turf-empire" --mute --script - --save-dir "$work/pipe-save"; }
echo "state" >&"${GAME[1]}"
answer=""
read -r -t 30 answer <&"${GAME[0]}" || true
eval "exec ${GAME[1]}>&-"
wait "$GAME_PID" || true
case "$answer" in
  *'"frame"'*) ;;
  *) echo "app-smoke: --script - gave no answer while its input was open: '$answer'" >&2
     exit 1 ;;
esac

if [ -n "$docs" ]; then
  mkdir "$work/docs-save"
  (cd "$docs" && "$build/turf-empire" --script "$here/tests/app/first_run.txt" --mute \
      --window 270x585 --save-dir "$work/docs-save" > /dev/null)
  "$build/turf-pngcheck" --size 270x585 "$docs"/{splash,loading,name-entry,welcome,home}.png
fi
echo "app-smoke: ok"
