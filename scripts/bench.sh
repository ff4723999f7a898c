#!/usr/bin/env bash
# The full performance run behind docs/performance.md: a Release build, every benchmark, the
# desktop program's measuring mode over the heaviest screens, start-up time, peak memory of the
# desktop program and of the runner, the size of a stripped desktop binary, and the browser
# build's figures beside a floor page (scripts/bench-web.sh). Every figure is printed with the
# baseline or budget it is judged against; raw results go to BUILD_DIR/perf-results/, and
# bench/write_performance.py writes docs/performance.md from them, so every figure there is
# from this one run. Fails when a measured session reports an error.
# Usage: scripts/bench.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: scripts/bench.sh BUILD_DIR}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build"
build=$(cd "$build" && pwd)
out="$build/perf-results"
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  echo "\$ $*" >&2
  "$@"
}

echo "== Release build"
run cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTURF_WERROR=ON >/dev/null
run cmake --build "$build" -j"${TURF_JOBS:-$(nproc)}" --target turf_bench turf-script turf-empire \
    >"$out/build.log" 2>&1 || { tail -n 60 "$out/build.log"; exit 1; }

echo "== benchmarks (game logic and store)"
run "$build/bench/turf_bench" --benchmark_out="$out/benchmarks.json" \
    --benchmark_out_format=json | tee "$out/benchmarks.txt"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

echo "== drawing: the desktop program's measuring mode at the default window size"
(cd "$work" && run "$build/turf-empire" --measure --mute \
    --script "$here/bench/measure/heavy_screens.txt" >"$out/measure.json" 2>"$out/measure.log")
awk '
  /"draw_cost_us"/ { cost = $2 + 0 }
  /"empty_frame_us"/ { empty = $2 + 0 }
  /"frame_us"/ { frame = $2 + 0 }
  /"textures_created"/ && !/text_textures|picture_textures/ { textures = $2 + 0 }
  /"screen":/ { gsub(/[",]/, "", $2); name = $2 }
  /^    }/ { printf "  %-16s frame %6d us  empty frame %4d us  ratio %5.1f (target <= 3)  textures %d\n",
               name, frame, empty, frame / empty, textures }
  /"text_textures_in_unchanged_frames"/ { gsub(/,/, "", $2); steady = $2 }
  /"frames_with_unchanged_text"/ { gsub(/,/, "", $2); frames = $2 }
  END { printf "  text textures made in %d frames whose text had not changed: %d (target 0)\n",
        frames, steady }
' "$out/measure.json"

echo "== start-up: launch to the first presented frame, ten runs (music on, as a player has it)"
# The program times main() to its first presented frame itself. What comes before main() (exec,
# loading SDL and the other libraries, static set-up) is taken as the whole run of
# `turf-empire --version`, which loads the same libraries and quits at once; the sum is the
# launch, slightly over-counted by that run's exit.
: >"$out/launch.txt"
for i in $(seq 10); do
  start=$(date +%s%N)
  "$build/turf-empire" --version >/dev/null
  end=$(date +%s%N)
  (cd "$work" && "$build/turf-empire" --measure --script "$here/bench/measure/first_frame.txt" \
      >"$work/launch.json" 2>/dev/null)
  first=$(awk '/"first_frame_us"/ { gsub(/,/, "", $2); print $2 }' "$work/launch.json")
  before=$(( (end - start) / 1000 ))
  echo "$(( before + first )) $first $before" >>"$out/launch.txt"
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
launch_median=$(awk '{ print $1 }' "$out/launch.txt" | median)
first_median=$(awk '{ print $2 }' "$out/launch.txt" | median)
before_median=$(awk '{ print $3 }' "$out/launch.txt" | median)
echo "  launch to first presented frame: median $launch_median us (target < 100000 us)"
echo "    of which main() to first frame: median $first_median us;" \
     "before main() (a whole --version run): median $before_median us"

echo "== peak memory"
(cd "$work" && run "$build/turf-empire" --measure >"$out/measure-music.json" 2>/dev/null)
desktop_kib=$(awk '/"peak_rss_kib"/ { gsub(/,/, "", $2); print $2 }' "$out/measure-music.json")
echo "  desktop program, first-run tour with music: $desktop_kib KiB (target < 65536 KiB)"
"$here/bench/measure/long_session.sh" 60 >"$work/long.txt"
run /usr/bin/time -v "$build/turf-script" --store "$work/long.db" "$work/long.txt" \
    >"$out/long-session.jsonl" 2>"$out/long-session.time" || true
runner_kib=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' \
    "$out/long-session.time")
played=$(tail -n 1 "$out/long-session.jsonl")
errors=$(grep -c '"error"' "$out/long-session.jsonl" || true)
echo "  runner, long session on a save file: $runner_kib KiB (target < 16384 KiB); $errors errors"
echo "    final state: $played"
if [ "$errors" -gt 0 ]; then
  echo "bench: the long session reported $errors errors: it did not play what it measures" >&2
  grep '"error"' "$out/long-session.jsonl" | head -n 5 >&2
  exit 1
fi

echo "== stripped desktop binary"
cp "$build/turf-empire" "$work/turf-empire"
strip "$work/turf-empire"
bytes=$(stat -c %s "$work/turf-empire")
echo "$bytes" >"$out/binary-bytes.txt"
echo "  $bytes bytes (target < 4194304 bytes)"

echo "== the browser build and its floor page"
"$here/scripts/bench-web.sh" "$out"

echo "== docs/performance.md, written from this run's results"
/usr/bin/python3 "$here/bench/write_performance.py" "$out" "$here/docs/performance.md"

echo "== done; raw results in $out"
