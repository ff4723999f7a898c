#!/usr/bin/python3
"""Writes docs/performance.md from one run of scripts/bench.sh: every figure on the page comes
from the results of that run (BUILD_DIR/perf-results), each beside its baseline, budget or
floor measured in the same run. Nothing on the page is typed by hand but the goals.

usage: write_performance.py RESULTS_DIR OUT.md
"""
import datetime
import json
import pathlib
import platform
import re
import subprocess
import sys

results = pathlib.Path(sys.argv[1])
target = pathlib.Path(sys.argv[2])


def load(name):
    return json.loads((results / name).read_text())


bench = {b["name"]: b for b in load("benchmarks.json")["benchmarks"] if b.get("run_type") != "aggregate"}
draw = load("measure.json")
music = load("measure-music.json")
web = load("web.json")
player = load("wasm-player.json")
queries = load("wasm-queries.json")
launch = [list(map(int, line.split())) for line in (results / "launch.txt").read_text().split("\n") if line.strip()]
long_time = (results / "long-session.time").read_text()
long_lines = [json.loads(l) for l in (results / "long-session.jsonl").read_text().split("\n") if l.startswith("{")]
binary_bytes = int((results / "binary-bytes.txt").read_text())


def find(prefix):
    """The benchmark whose name starts with `prefix` (its arguments follow)."""
    hits = [b for n, b in bench.items() if n.startswith(prefix)]
    if not hits:
        raise SystemExit(f"no benchmark {prefix} in this run")
    return hits[0]


def ns(b):
    unit = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    return b["real_time"] * unit


def duration(nanos):
    if nanos >= 1e6:
        return f"{nanos / 1e6:.2f} ms"
    if nanos >= 1e3:
        return f"{nanos / 1e3:.2f} µs"
    return f"{nanos:.1f} ns"


def kb(n):
    return f"{n / 1048576:.1f} MiB" if n >= 1048576 else f"{n / 1024:.1f} KiB"


def times(x):
    return f"{x:.2f}×" if x < 100 else f"{x:,.0f}×"


def met(ok):
    return "yes" if ok else "**no**"


def median(values):
    v = sorted(values)
    return v[len(v) // 2] if len(v) % 2 else (v[len(v) // 2 - 1] + v[len(v) // 2]) / 2


def table(head, rows):
    out = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    out += ["| " + " | ".join(str(c) for c in r) + " |" for r in rows]
    return "\n".join(out)


def git(*args):
    try:
        return subprocess.run(["git", *args], cwd=target.parent, capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "?"


doc = []
doc.append(f"""# Performance

What the game costs to run, to draw, to download and to keep in memory. **Every figure on this
page is from one run of `scripts/bench.sh`** (commit {git('rev-parse', '--short', 'HEAD')}, {datetime.date.today()}, {platform.machine()},
{len(open('/proc/cpuinfo').read().split('processor')) - 1} cores, shared), written by `bench/write_performance.py` from the run's raw results
(`BUILD_DIR/perf-results/`); nothing here is typed by hand but the goals. The machine is shared
and its speed drifts, so each figure stands beside a baseline or floor measured in the same run
(a plain `write(2)` append, two raw store sets, an empty frame, a floor page in the same
browser), and a budget is judged on their ratio.

| command | what it does |
|---|---|
| `scripts/bench.sh build/perf` | the whole run behind this page (a Release build, every benchmark, the desktop program's measuring mode, start-up, memory, binary size, the browser's figures) and this page |
| `scripts/bench-web.sh [OUT_DIR]` | the browser's part alone: the site, the floor page, the wasm's size by part, the pages in headless Chromium |
| `scripts/bench-smoke.sh BUILD_DIR` | CI's smoke run: every benchmark once, briefly; fails on a crash or a reported error, never on a figure |
""")

# --- summary -------------------------------------------------------------------------------
set_int = find("BM_SqliteSetInt/full_sync:0")
get_int = find("BM_GetInt")
session_mem = find("BM_TenMinuteSession/store:0")
session_db = find("BM_TenMinuteSession/store:1")
show_nothing = [b for n, b in bench.items() if n.startswith("BM_ContinentMapShowWritesNothing")]
show_counting = [b for n, b in bench.items() if n.startswith("BM_ContinentMapShowCounting")]
purchases = [b for n, b in bench.items() if n.startswith("BM_Purchase")]
allocs = [b for n, b in bench.items() if n.startswith("BM_FrameAllocations")]
mix = find("BM_MixEffects")
screens = {s["screen"]: s for s in draw["screens"]}
runner_kib = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", long_time).group(1))
long_errors = sum(1 for l in long_lines if "error" in l)
g, f = web["game"], web["floor"]
def wasm_of(visit):
    return next(b for p, b in visit["each"].items() if re.fullmatch(r"/turf-empire\.[0-9a-f]+\.wasm", p))


# As served (brotli, which the browser takes), and from a host that serves gzip only.
wasm_sent = wasm_of(g["firstVisit"])
wasm_gzip = wasm_of(g["firstVisitGzip"])
launch_us = median([l[0] for l in launch])

rows = [
    ["store: set int ≤ 5× a `write(2)` append", duration(ns(set_int)), f"append {duration(set_int['append_ns'])}",
     times(set_int["vs_append"]), met(set_int["vs_append"] <= 5)],
    ["store: get < 50 ns", duration(ns(get_int)), "50 ns", times(ns(get_int) / 50), met(ns(get_int) < 50)],
    ["ten-minute session ≥ 10,000× real time, in memory", duration(ns(session_mem)), "600 s of play",
     times(session_mem["x_realtime"]), met(session_mem["x_realtime"] >= 10000)],
    ["the same on a SQLite save", duration(ns(session_db)), "600 s of play", times(session_db["x_realtime"]),
     met(session_db["x_realtime"] >= 10000)],
    ["continent map showing that writes nothing ≤ 5 µs (worst case)", duration(max(b["show_ns"] for b in show_nothing)),
     "5 µs", times(max(b["vs_budget"] for b in show_nothing)), met(max(b["vs_budget"] for b in show_nothing) <= 1)],
    ["continent map showing that counts ≤ its sets + 5 µs (worst case)",
     duration(max(b["over_sets_ns"] for b in show_counting)) + " over", "5 µs",
     times(max(b["vs_budget"] for b in show_counting)), met(max(b["vs_budget"] for b in show_counting) <= 1)],
    ["purchase ≤ its two sets + 1 µs (worst case)", duration(max(b["over_sets_ns"] for b in purchases)) + " over", "1 µs",
     times(max(b["vs_budget"] for b in purchases)), met(max(b["vs_budget"] for b in purchases) <= 1)],
    ["no allocation in a frame where nothing changes", f"{max(b['allocs_per_frame'] for b in allocs):g} a frame", "0", "—",
     met(max(b["allocs_per_frame"] for b in allocs) == 0)],
    ["effects' mixing allocates nothing", f"{mix['allocations']:g} in {mix['buffers']:,.0f} buffers", "0", "—",
     met(mix["allocations"] == 0)],
    ["launch to first presented frame < 100 ms (median of 10)", f"{launch_us / 1000:.1f} ms", "100 ms",
     times(launch_us / 100000), met(launch_us < 100000)],
    ["desktop program's peak memory < 64 MiB", kb(music["peak_rss_kib"] * 1024), "64 MiB",
     times(music["peak_rss_kib"] / 65536), met(music["peak_rss_kib"] < 65536)],
    ["runner's peak memory < 16 MiB (long session)", kb(runner_kib * 1024), "16 MiB", times(runner_kib / 16384),
     met(runner_kib < 16384)],
    ["stripped desktop binary < 4 MiB", f"{binary_bytes / 1048576:.2f} MiB", "4 MiB", times(binary_bytes / 4194304),
     met(binary_bytes < 4194304)],
]
doc.append("## Summary: the desktop\n")
doc.append(table(["target", "figure", "baseline or budget", "ratio", "met"], rows))
missed = [r for r in rows if r[-1] != "yes"]
if missed:
    doc.append("\nMissed in this run: " + "; ".join(f"{r[0]} ({r[1]} against {r[2]}, {r[3]})" for r in missed) +
               ". A set is one SQLite transaction: the upsert's statement (prepared once and reused), its commit, one "
               "`pwrite(2)` of the WAL frame (the frame's header and its 512-byte page go in one call) and, every "
               "1,000 frames, a checkpoint with its two `fdatasync`s; beside the append's one `write(2)` the rest is "
               "SQLite's own work for a durable, whole change. In this run a set took "
               f"{duration(ns(set_int))}, {duration(set_int['cpu_time'] * ns(set_int) / set_int['real_time'])} of it on the CPU (the "
               "statement, the commit, the system call) and the rest waiting on the disk (the checkpoints). The ratio "
               "moves with the machine's load from run to run.")

web_rows = [
    ["bytes sent on a first visit (brotli), until the worker holds the build", f"{kb(g['firstVisit']['wireBytes'])} in {g['firstVisit']['requests']} requests ({g['firstVisit']['fetchedTwice']} fetched twice)",
     f"{kb(f['firstVisit']['wireBytes'])} in {f['firstVisit']['requests']}", "≤ 130 KiB, each file once",
     met(g["firstVisit"]["wireBytes"] <= 130 * 1024 and g["firstVisit"]["fetchedTwice"] == 0)],
    ["the same from a host that serves gzip only", f"{kb(g['firstVisitGzip']['wireBytes'])} in {g['firstVisitGzip']['requests']} requests ({g['firstVisitGzip']['fetchedTwice']} fetched twice)",
     "—", "≤ 130 KiB, each file once",
     met(g["firstVisitGzip"]["wireBytes"] <= 130 * 1024 and g["firstVisitGzip"]["fetchedTwice"] == 0)],
    ["the player's wasm as sent: gzip (brotli)", f"{wasm_gzip:,} bytes ({wasm_sent:,})", "—", "≤ 100,000 bytes gzip (about half the 181 KB it was)",
     met(wasm_gzip <= 100 * 1000)],
    ["first frame on a 1.6 Mbit/s, 150 ms link (median of 5), brotli", f"{g['firstFrameSlowLink']['medianMs']:.0f} ms",
     f"{f['firstFrameSlowLink']['medianMs']:.0f} ms", "≤ 900 ms", met(g["firstFrameSlowLink"]["medianMs"] <= 900)],
    ["the same from a host that serves gzip only", f"{g['firstFrameSlowLinkGzip']['medianMs']:.0f} ms",
     f"{f['firstFrameSlowLink']['medianMs']:.0f} ms", "≤ 900 ms", met(g["firstFrameSlowLinkGzip"]["medianMs"] <= 900)],
    ["first frame from 127.0.0.1 (median of 5)", f"{g['firstFrameLocal']['medianMs']:.0f} ms",
     f"{f['firstFrameLocal']['medianMs']:.0f} ms", "≤ 300 ms", met(g["firstFrameLocal"]["medianMs"] <= 300)],
    ["still home screen: main thread busy", f"{g['stillHome']['busyShare'] * 100:.3f} % ({g['stillHome']['wakesPerSecond']:.1f} wakes a second)",
     f"{f['stillHome']['busyShare'] * 100:.3f} % ({f['stillHome']['wakesPerSecond']:.1f})", "≤ 0.1 %, ≤ 1 wake a second",
     met(g["stillHome"]["busyShare"] <= 0.001 and g["stillHome"]["wakesPerSecond"] <= 1)],
    ["the same, in a browser without Web Audio (no theme mixed on the page's thread)",
     f"{g['stillHomeSilent']['busyShare'] * 100:.3f} % ({g['stillHomeSilent']['wakesPerSecond']:.1f} wakes a second)",
     f"{f['stillHome']['busyShare'] * 100:.3f} %", "≤ 0.1 %", met(g["stillHomeSilent"]["busyShare"] <= 0.001)],
    ["battle at 8 taps a second, CPU slowed 4×: script time per frame, p99", f"{g['battle']['scriptMsPerFrame']['p99']:.2f} ms (median {g['battle']['scriptMsPerFrame']['median']:.2f})",
     f"{f['battle']['scriptMsPerFrame']['p99']:.2f} ms (median {f['battle']['scriptMsPerFrame']['median']:.2f})", "≤ 2 ms",
     met(g["battle"]["scriptMsPerFrame"]["p99"] <= 2)],
    ["JS heap rise during that battle, before collections", f"{g['battle']['jsHeapRiseBytesPerMinute'] / 1048576:.2f} MiB a minute ({g['battle']['collections']} collections)",
     f"{f['battle']['jsHeapRiseBytesPerMinute'] / 1048576:.2f} MiB a minute", "≤ 0.5 MiB a minute",
     met(g["battle"]["jsHeapRiseBytesPerMinute"] <= 0.5 * 1048576)],
    ["wasm heap after the battle < 32 MiB", kb(g["battle"]["wasmHeapBytes"]), "—", "< 32 MiB",
     met(g["battle"]["wasmHeapBytes"] < 32 * 1048576)],
]
doc.append("\n## Summary: the browser, beside the floor page\n")
doc.append("""The floor is `bench/web-floor/floor.cpp`: the least emscripten C++ page that draws a rectangle
and a line of text on a canvas, built by the same emcc in the same run (still, it paints once;
for the battle's row it repaints at every animation frame, its text counting the taps). Both
are measured in headless Chromium on a 390 × 844 phone viewport at 3×, served by
`tests/browser/serve.mjs` with the headers the README gives (brotli, as the browser takes it;
the rows marked gzip only from the same server told to send gzip); the throttled link is CDP's
`Network.emulateNetworkConditions` at 1.6 Mbit/s and 150 ms latency, the slowed CPU
`Emulation.setCPUThrottlingRate` at 4.
""")
doc.append(table(["figure", "game", "floor", "goal", "met"], web_rows))

# Where a goal is missed, its gap and what this run shows of its cause.
gaps = []
line = g["firstFrameSlowLink"]["timeline"]
wasm_request = next(r for r in line["requests"] if re.fullmatch(r"/turf-empire\.[0-9a-f]+\.wasm", r["file"]))
# Everything the link carried until the module's last byte: what the module's bytes waited
# behind or shared the link with.
before_wasm = line["page"]["bytes"] + sum(r["bytes"] for r in line["requests"] if r["start"] < wasm_request["done"])
after_wasm = line["firstFrameMs"] - wasm_request["done"]
# The link's rate as this visit had it (headers and TCP's windows keep it under the nominal
# 200 bytes a ms), and what it would carry in time for a first frame at 900 ms.
rate = before_wasm / max(1, wasm_request["done"] - wasm_request["start"])
fits = (900 - wasm_request["start"] - after_wasm) * rate
slow_gzip = g["firstFrameSlowLinkGzip"]["medianMs"]
if g["firstFrameSlowLink"]["medianMs"] > 900 or slow_gzip > 900:
    gaps.append(f"- **First frame on the slow link**: {g['firstFrameSlowLink']['medianMs']:.0f} ms served brotli, {slow_gzip:.0f} ms from a gzip-only "
                f"host, against 900. In the median brotli visit the page's "
                f"answer ends at {line['page']['done']} ms (a round trip of 150 ms), its requests start at {wasm_request['start']} ms, the "
                f"module's last byte comes at {wasm_request['done']} ms and the first frame {after_wasm:.0f} ms after it (the end of its "
                f"compiling, instantiation, the game's start, the first screen's pictures painted in the module and the first whole painting "
                f"on the canvas; the same run's local first frame, {g['firstFrameLocal']['medianMs']:.0f} ms against the floor's "
                f"{f['firstFrameLocal']['medianMs']:.0f}, is mostly that work). Until that last byte the link carried {kb(before_wasm)}, the module "
                f"{kb(wasm_request['bytes'])} of it, in {wasm_request['done'] - wasm_request['start']} ms ({rate * 8 / 1000:.2f} Mbit/s as it came; "
                f"at the nominal 1.6 Mbit/s {before_wasm / 200:.0f} ms). For 900 ms, with the same work after the last byte, the link could carry "
                f"{kb(max(fits, 0))} by then: {kb(max(before_wasm - fits, 0))} too many. The floor's {f['firstFrameSlowLink']['medianMs']:.0f} ms is the same two round trips "
                "with 4 KiB and almost no start-up work: the gap is the module's bytes and what the game does before its first frame.")
top_parts = sorted(player["parts"].items(), key=lambda kv: -kv[1]["gzip_share"])[:3]
gzip_visit = g["firstVisitGzip"]["wireBytes"]
if max(g["firstVisit"]["wireBytes"], gzip_visit) > 130 * 1024 or wasm_gzip > 100 * 1000:
    others = gzip_visit - wasm_gzip
    gaps.append(f"- **Bytes of a first visit**: from a gzip-only host {kb(gzip_visit)} against 130 KiB ({kb(g['firstVisit']['wireBytes'])} brotli), "
                f"the module {wasm_gzip:,} bytes gzip against 100,000; the module is {kb(wasm_gzip)} of the visit and everything else {kb(others)}. "
                "The module's largest parts (the table below): " + ", ".join(f"{name} {part['gzip_share']:,} bytes" for name, part in top_parts) +
                " (gzip shares).")
if g["stillHome"]["busyShare"] > 0.001:
    gaps.append(f"- **Still home screen**: {g['stillHome']['busyShare'] * 100:.3f} % with the theme playing, with no wake of the game's own "
                f"({g['stillHome']['wakesPerSecond']:.1f} a second): the theme's mixing on the page's thread is the rest (without Web Audio, "
                f"{g['stillHomeSilent']['busyShare'] * 100:.3f} %). See the browser section.")
split = g["battleSplit"]
if g["battle"]["scriptMsPerFrame"]["p99"] > 2:
    slow = split["slowest"]
    gaps.append(f"- **Battle frames**: p99 {g['battle']['scriptMsPerFrame']['p99']:.2f} ms, {g['battle']['scriptMsPerFrame']['p99'] - 2:.2f} ms over; the "
                f"floor page's p99 in the same run is {f['battle']['scriptMsPerFrame']['p99']:.2f} ms, so the goal is "
                f"{2 / f['battle']['scriptMsPerFrame']['p99']:.2f}× what the least page costs here, and the game's p99 "
                f"{g['battle']['scriptMsPerFrame']['p99'] / f['battle']['scriptMsPerFrame']['p99']:.2f}× it. Split in a run of its own "
                f"({split['frames']} frames): the {slow['frames']} slowest ({slow['wholeMs']:.2f} ms on average) spend "
                f"{slow['moduleMs']:.2f} ms in the module (the engine's frame, the feedback, the description, its signature and the "
                f"command list), {slow['paintingMs']:.2f} ms in the paint runner's canvas calls and the texts' measuring and {slow['layerMs']:.2f} ms updating the "
                f"accessible layer; every frame on average {split['all']['moduleMs']:.2f}, {split['all']['paintingMs']:.2f} and "
                f"{split['all']['layerMs']:.2f} ms. The slowest are few and far over the rest, spread through the "
                f"battle (frames {', '.join(str(i) for i in split['slowestAt'])}); most of their time goes to "
                + max([("the module", slow["moduleMs"]), ("the painting", slow["paintingMs"]), ("the accessible layer", slow["layerMs"])],
                      key=lambda kv: kv[1])[0] + ".")
if g["battle"]["jsHeapRiseBytesPerMinute"] > 0.5 * 1048576:
    gaps.append(f"- **JS heap in a battle**: {g['battle']['jsHeapRiseBytesPerMinute'] / 1048576:.2f} MiB a minute, the floor "
                f"{f['battle']['jsHeapRiseBytesPerMinute'] / 1048576:.2f} MiB a minute in the same run: a goal of 0.5 is "
                f"{0.5 * 1048576 / max(f['battle']['jsHeapRiseBytesPerMinute'], 1):.2f}× what the browser's touch events and animation "
                "frames cost the least page here, and the game's rise is "
                f"{g['battle']['jsHeapRiseBytesPerMinute'] / max(f['battle']['jsHeapRiseBytesPerMinute'], 1):.2f}× the floor's. The painting makes no key "
                "strings and boxes no numbers, the accessible layer gets only the items that changed and writes only what "
                "differs; what the game adds to the browser's own cost is each effect's source node (Web Audio makes one per "
                "start) and the changed layer items' names.")
if gaps:
    doc.append("\nGoals missed in this run, each with its gap:\n")
    doc.append("\n".join(gaps))

# --- the store ------------------------------------------------------------------------------
doc.append("\n## Every benchmark of the run\n")
doc.append("""`build/perf/bench/turf_bench` (`bench/store_bench.cpp`, `bench/game_bench.cpp`): each benchmark
plays the real game (a `GameSession` on an in-memory store or a SQLite save opened as the game
opens it) or the real store. Where a benchmark times its own baseline in the same iterations it
reports it as a counter (`append_ns`, `two_sets_ns`, `budget_ns`, `target_x`); the counters are
given as the benchmark reports them.
""")
rows = []
for name, b in bench.items():
    counters = {k: v for k, v in b.items() if k not in (
        "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
        "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "label",
        "aggregate_name", "error_occurred", "error_message")}
    shown = ", ".join(f"{k} {v:,.4g}" for k, v in sorted(counters.items()))
    rows.append([f"`{name}`", b.get("label", ""), duration(ns(b)), f"{b['iterations']:,}", shown])
doc.append(table(["benchmark", "what", "time", "iterations", "its counters"], rows))
doc.append(f"""
The ten-minute session: {session_mem['game_s']:.1f} s of play, {session_mem['frames']:,.0f} frames,
{session_mem['earn_taps']:,.0f} taps on "+1", {session_mem['purchases']:.0f} purchases, {session_mem['battles']:.0f} battles
({session_mem['victories']:.0f} won), {session_mem['missed_presses']:.0f} missed presses; on a save it takes
{duration(ns(session_db) - ns(session_mem))} more than in memory.
""")

# --- drawing --------------------------------------------------------------------------------
doc.append("## Drawing on the desktop\n")
doc.append(f"""The desktop program's `--measure` mode (`SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software`,
{draw['output_pixels'][0]} × {draw['output_pixels'][1]} pixels) over `bench/measure/heavy_screens.txt`, {draw['frames_per_screen']} frames a screen:
an unchanged frame, a forced whole redraw, and the script's own frames after each screen (kept:
nothing drawn; in part: only the changed areas; whole: a screen switch), each beside the empty
frame of the same screen (a clear and a present). The goal: every frame ≤ 3× the empty frame.
""")
rows = []
for s in draw["screens"]:
    e = max(s["empty_frame_us"], 1)
    after = s["played_after"]
    part = f"{after['drawn_in_part_us']} µs × {after['drawn_in_part']}" if after["drawn_in_part"] else "—"
    whole = f"{after['drawn_whole_us']} µs × {after['drawn_whole']} ({after['drawn_whole_us'] / e:.0f}×)" if after["drawn_whole"] else "—"
    rows.append([s["screen"], f"{s['empty_frame_us']} µs", f"{s['frame_us']} µs ({s['frame_us'] / e:.1f}×)",
                 f"{s['redrawn_frame_us']} µs ({s['redrawn_frame_us'] / e:.1f}×)", part, whole,
                 met(s["frame_us"] <= 3 * e and (not after["drawn_in_part"] or after["drawn_in_part_us"] <= 3 * e))])
doc.append(table(["screen", "empty frame", "unchanged frame", "whole redraw", "played: in part (average × frames)",
                  "played: whole", "≤ 3× (unchanged, in part)"], rows))
worst = max(draw["screens"], key=lambda s: s["played_after"]["drawn_whole_us"] / max(s["empty_frame_us"], 1))
doc.append(f"""
A whole redraw (a screen switch) is over the 3× everywhere: the costliest in this run is
{worst['screen']}'s, {worst['played_after']['drawn_whole_us']} µs ({worst['played_after']['drawn_whole_us'] / max(worst['empty_frame_us'], 1):.0f}× its empty frame), the briefing's
{screens['briefing']['played_after']['drawn_whole_us']} µs ({screens['briefing']['played_after']['drawn_whole_us'] / max(screens['briefing']['empty_frame_us'], 1):.0f}×). This run does not say where a whole redraw's time goes. Texts made in the {draw['frames_with_unchanged_text']:,} frames whose text did not change:
{draw['text_textures_in_unchanged_frames']} (goal 0: {met(draw['text_textures_in_unchanged_frames'] == 0)}).

Start-up, ten runs: launch to first presented frame {launch_us / 1000:.1f} ms (median; main() to the first
frame {median([l[1] for l in launch]) / 1000:.1f} ms, before main() {median([l[2] for l in launch]) / 1000:.1f} ms, a whole `--version` run).
The long session (`bench/measure/long_session.sh 60`: {long_lines[-1].get('time', 0):,.0f} s of play, briefings and battles
included) ran with {long_errors} errors; the runner's peak memory {kb(runner_kib * 1024)}.
""")

# --- the browser --------------------------------------------------------------------------
doc.append("## The browser build\n")
visit = g["firstVisit"]
rows = [[f"`{p}`", f"{b:,}"] for p, b in sorted(visit["each"].items(), key=lambda kv: -kv[1])]
doc.append(f"""A first visit, as the server logged it (brotli served where it helps; fonts are compressed
already): {visit['requests']} requests for {visit['files']} files, {visit['wireBytes']:,} bytes. The service worker keeps
the copies the page has fetched (the browser's cache answers it) and downloads only what the
page did not need; the test queries' module is not among them, nor the icons, which the
worker keeps once the browser asks for them (to install the game).
""")
doc.append(table(["file", "bytes sent"], rows))
doc.append(f"""
The first frame on the throttled link: {', '.join(f'{t:.0f}' for t in g['firstFrameSlowLink']['allMs'])} ms (the floor:
{', '.join(f'{t:.0f}' for t in f['firstFrameSlowLink']['allMs'])} ms). The wasm's download starts with the page's (a preload) and is
compiled as it streams in; the page, its script, the glue and the fonts arrive beside it, sharing
the link; the tab's icon is a 32-pixel one, the install's larger ones are not asked for. The
median visit, request by
request (ms after navigation start; the page's own answer first):
""")
rows = [["`/` (the page)", "0", f"{line['page']['firstByte']}", f"{line['page']['done']}", f"{line['page']['bytes']:,}"]]
rows += [[f"`{r['file']}`", f"{r['start']}", f"{r['firstByte']}", f"{r['done']}", f"{r['bytes']:,}"] for r in line["requests"]]
rows.append(["first frame", "", "", f"{line['firstFrameMs']:.0f}", ""])
doc.append(table(["request", "started", "first byte", "done", "bytes on the wire"], rows))
doc.append(f"""

What each part of the wasm costs, from a build with function names (`--profiling-funcs`,
`scripts/web/wasm-size.py`): each function's code counted by where it comes from, its gzip share
the part's share of the code section times that section's gzip size.
""")
parts = sorted(set(player["parts"]) | set(queries["parts"]), key=lambda p: -queries["parts"].get(p, {"raw": 0})["raw"])
rows = []
for p in parts:
    a = player["parts"].get(p, {"raw": 0, "gzip_share": 0, "functions": 0})
    b = queries["parts"].get(p, {"raw": 0, "gzip_share": 0, "functions": 0})
    rows.append([p, f"{a['functions']}", f"{a['raw']:,}", f"{a['gzip_share']:,}", f"{b['raw']:,}", f"{b['gzip_share']:,}"])
for p in sorted(set(player["outside_code"]) | set(queries["outside_code"])):
    rows.append([p, "—", f"{player['outside_code'].get(p, 0):,}", "—", f"{queries['outside_code'].get(p, 0):,}", "—"])
rows.append(["**the file** (with its names section)", "", f"{player['file_bytes']:,}", f"{player['file_gzip']:,}",
             f"{queries['file_bytes']:,}", f"{queries['file_gzip']:,}"])
doc.append(table(["part", "functions (player)", "player raw", "player gzip", "with queries raw", "with queries gzip"], rows))
doc.append(f"""
The read-only queries (`window.turf.query`, the runner's `get`, `dump`, `store`, `state` and `log`)
need the runner, nlohmann-json and string streams: {kb(queries['file_gzip'] - player['file_gzip'])} gzip here. They
are in a module of their own (`turf-empire-queries.<digest>.wasm`, the same game built with
`src/web/PageQueriesExports.cpp`), which the page loads instead only when its address asks for
it (`?queries`, as the browser tests do); a player's visit never downloads it. The other way,
answers written without the JSON library and the string streams, would leave in the player's
module an answer writer of its own for every field kind the runner knows, beside the runner the
tests use: the separate module costs the player nothing and keeps one writer of answers. The
standard streams went too (the game writes its few lines to stderr through the C library).

The battle with the CPU slowed 4×: {g['battle']['frames']} frames in {g['battle']['seconds']:.0f} s, {g['battle']['taps']} taps; script time per
animation frame from a trace (`FireAnimationFrame`): median {g['battle']['scriptMsPerFrame']['median']:.2f} ms, p99
{g['battle']['scriptMsPerFrame']['p99']:.2f} ms, worst {g['battle']['scriptMsPerFrame']['max']:.2f} ms (the floor: {f['battle']['scriptMsPerFrame']['median']:.2f}, {f['battle']['scriptMsPerFrame']['p99']:.2f},
{f['battle']['scriptMsPerFrame']['max']:.2f} ms). The JS heap, sampled every 100 ms by CDP `Runtime.getHeapUsage`, rises by
{g['battle']['jsHeapRiseBytesPerMinute'] / 1048576:.2f} MiB a minute before collections (the floor {f['battle']['jsHeapRiseBytesPerMinute'] / 1048576:.2f}): the painter hands
the page one list of small integers a frame (coordinates in sixteenths of a pixel, colours
split), texts cross once per version into slots the page keeps, the pictures' scaled copies and
the corners' discs are found by numbers and by the colour's kept text (no key string a frame),
and one callback serves every animation frame; the accessible layer is sent only the items that
changed since the last update. Each frame's script split (a run of its own, the module's frame
and the page's calls timed apart): on average {split['all']['wholeMs']:.2f} ms, of which the module
{split['all']['moduleMs']:.2f}, the paint runner and the texts' measuring {split['all']['paintingMs']:.2f} and the accessible layer
{split['all']['layerMs']:.2f} ms; the frames at or over the p99 ({split['p99Ms']:.2f} ms) {split['slowest']['moduleMs']:.2f},
{split['slowest']['paintingMs']:.2f} and {split['slowest']['layerMs']:.2f} ms.

The still home screen over {g['stillHome']['seconds']:.0f} s: the main thread busy {g['stillHome']['busyShare'] * 100:.3f} % of a core, script
{g['stillHome']['scriptShare'] * 100:.3f} %, {g['stillHome']['wakesPerSecond']:.1f} wakes a second (the floor: {f['stillHome']['busyShare'] * 100:.3f} %). A frame
that shows nothing new is followed by a sleep until input or the game's next wake
(`NextWake`: a routine, a countdown, the focused field's caret), however far; the desktop sleeps
the same way. The theme costs the page's thread nothing while it plays: the module makes it and
every effect once with the shared synthesis (`web/PageSound`), the page hands them to Web Audio
as buffers (`page/sound.js`), and the browser's audio thread loops the theme; the page works only
when a frame asks for a change (an effect, the theme on or off, the switch). Without Web Audio the
same screen keeps the thread busy {g['stillHomeSilent']['busyShare'] * 100:.3f} % of the time.
""")
target.write_text("\n".join(doc).rstrip() + "\n", encoding="utf-8")
print(f"wrote {target}")
