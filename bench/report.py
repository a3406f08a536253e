#!/usr/bin/env python3
"""The performance figures in one table, each beside the floor program measured in the same run.

Usage: bench/report.py BUILD_DIR [--only PART,...]   (run from the repository root, under a
display: `make bench` runs it under xvfb-run). The parts: memory, loop-memory, cold, frames,
paced, headless, web; all by default. The desktop figures come from the game's own frame log (--frame-log),
from cold starts timed to the first presented frame (GOINGUP_FIRST_FRAME_FD) and from the peak
resident size of each run; the floor is bench/desktop/floor_sdl.cpp, a program that only opens a
window like the game's and presents.
"""
import csv
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(ROOT, "bench", "scripts")
COLD_RUNS = 31  # the floor alone moves by tens of milliseconds from run to run
PACED_RUNS = 7  # paced runs through every scene, each followed by a paced run of the floor
PACED_GOAL = 1.5  # the longest gap between two presents, over the floor's longest
FRAMES_AT_CHANGE = 5  # a scene's first frames count as its change; the rest as its play


def spawn(args, env=None, timeout=300):
    """Runs a program; returns (seconds to its 'presented' line or None, peak RSS MB, status)."""
    read_fd, write_fd = os.pipe()
    full_env = dict(os.environ, GOINGUP_FIRST_FRAME_FD=str(write_fd), **(env or {}))
    start = time.perf_counter()
    proc = subprocess.Popen(args, pass_fds=(write_fd,), env=full_env, cwd=ROOT,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    got = b""
    while b"\n" not in got:
        chunk = os.read(read_fd, 64)
        if not chunk:
            break
        got += chunk
    presented = time.perf_counter() - start if got.startswith(b"presented") else None
    os.close(read_fd)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return presented, usage.ru_maxrss / 1024.0, proc.returncode


FRAME_LOG_HEADER = "frame,scene,step_ms,draw_ms,present_ms,presented,wall_ms"


def read_frame_log(path, seen=False, pieces=None):
    """The log's frames as (frame, scene, step, draw, present); with `seen`, each also ends with
    (presented, wall_ms). The game's log goes on with what each frame's work was made of: with
    a list as `pieces`, each frame's (longest_ms, longest) is appended to it."""
    rows = []
    with open(path, newline="") as f:
        header = f.readline().strip()
        assert header.startswith(FRAME_LOG_HEADER), header
        for fields in csv.reader(f):
            frame, scene, step, draw, present, presented, wall = fields[:7]
            row = (int(frame), scene, float(step), float(draw), float(present))
            rows.append(row + (presented == "1", float(wall)) if seen else row)
            if pieces is not None:
                pieces.append((float(fields[9]), fields[10]) if len(fields) > 10 else (0.0, ""))
    return rows


def longest_frame(rows, pieces):
    """(main-thread ms, scene, longest piece ms, what it was) of a log's longest frame."""
    i = max(range(len(rows)), key=lambda i: sum(rows[i][2:5]))
    return (sum(rows[i][2:5]), rows[i][1]) + pieces[i]


def paced_gaps(rows):
    """scene -> (longest wall-time gap between two presents at its change, longest in its play,
    frames held), in ms, from a paced run's log read with `seen`. A gap is the change's when
    any of the frames it spans is among the scene's first frames."""
    out, previous, index, last_shown, at_change = {}, None, 0, None, False
    for frame, scene, _, _, _, presented, wall in rows:
        index = index + 1 if scene == previous else 0
        previous = scene
        change, play, held = out.get(scene, (0.0, 0.0, 0))
        at_change = at_change or index < FRAMES_AT_CHANGE
        if not presented:
            out[scene] = (change, play, held + 1)
            continue
        if last_shown is not None and frame > 1:
            gap = wall - last_shown
            if at_change:
                change = max(change, gap)
            else:
                play = max(play, gap)
        out[scene] = (change, play, held)
        last_shown, at_change = wall, False
    return out


def per_scene(rows, with_present=True):
    """scene -> (longest frame among its first frames, longest frame after them), in ms."""
    out, previous, index = {}, None, 0
    for frame, scene, step, draw, present in rows:
        index = index + 1 if scene == previous else 0
        if frame == 1:
            continue  # the program's first frame is its cold start, measured on its own
        previous = scene
        change, play = out.get(scene, (0.0, 0.0))
        total = step + draw + (present if with_present else 0)
        if index < FRAMES_AT_CHANGE:
            change = max(change, total)
        else:
            play = max(play, total)
        out[scene] = (change, play)
    return out


def script_frames(path):
    """How many 1/60 s frames a scripted run lasts (docs/scripted-runs.md)."""
    frames = 0
    for line in open(path):
        words = line.split("#")[0].split()
        if not words:
            continue
        cmd = words[0]
        if cmd in ("scene", "press", "release"):
            frames += 1
        elif cmd == "tap":
            frames += 2
        elif cmd == "move":
            frames += 10
        elif cmd == "drag":
            frames += 12
        elif cmd == "step":
            frames += int(words[1])
        elif cmd == "wait":
            frames += math.ceil(float(words[1]) * 60 - 1e-6)
        elif cmd == "hold":
            frames += 2 + math.ceil(float(words[-1]) * 60 - 1e-6)
    return frames


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, game, floor, ratio, goal, met):
        self.rows.append((figure, game, floor, ratio, goal, "yes" if met else "NO"))

    def print(self):
        head = ("figure", "game", "floor", "game/floor", "goal", "met")
        widths = [max(len(str(r[i])) for r in self.rows + [head]) for i in range(len(head))]
        line = lambda r: "| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |"
        print(line(head))
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
        for r in self.rows:
            print(line(r))


def scenes():
    return sorted(f[:-5] for f in os.listdir(os.path.join(ROOT, "assets", "scenes"))
                  if f.endswith(".json"))


def ensure_browser_package():
    """The page's measurements drive Debian's chromium through playwright-core (npm), which a
    clean clone has not installed yet: installed as the browser tests install it."""
    subprocess.run(["bash", os.path.join(ROOT, "tools", "web", "test_package.sh")], check=True)


def every_scene_script(path):
    # Title first, then stage 1 as first measured, then every other scene in turn.
    order = ["title", "stage01"] + [s for s in scenes() if s not in ("title", "stage01")]
    with open(path, "w") as f:
        f.write("seed 1\n")
        for s in order:
            f.write(f"scene {s}\nwait 2\n")


def paced_runs(game, floor, script, tmp, env):
    """PACED_RUNS paced runs of `script`, each followed by the floor paced for as many frames
    (the longest of more frames is longer): per run, the game's gaps per scene (paced_gaps) and
    the floor's longest gap."""
    games, floors, longest = [], [], []
    for i in range(PACED_RUNS):
        log = os.path.join(tmp, f"paced{i}.csv")
        store = tempfile.mkdtemp(dir=tmp)
        spawn([game, "--paced", "--script", script, "--frame-log", log, "--store", store], env=env)
        pieces = []
        rows = read_frame_log(log, seen=True, pieces=pieces)
        games.append(paced_gaps(rows))
        longest.append(longest_frame(rows, pieces))
        floor_log = os.path.join(tmp, f"floor_paced{i}.csv")
        spawn([floor, "--paced", "--frames", str(script_frames(script)), "--frame-log", floor_log],
              env=env)
        walls = [r[6] for r in read_frame_log(floor_log, seen=True)]
        floors.append(max(b - a for a, b in zip(walls[1:], walls[2:])))
    return games, floors, longest


def add_paced(table, games, floors, longest):
    """The paced runs' rows: medians over the runs of each run's longest gap."""
    floor = statistics.median(floors)
    goal = f"<= {PACED_GOAL}x floor"
    def row(figure, values):
        med = statistics.median(values)
        table.add(figure, f"{med:.1f} ms ({min(values):.0f}-{max(values):.0f})",
                  f"{floor:.1f} ms ({min(floors):.0f}-{max(floors):.0f})", f"{med / floor:.2f}x",
                  goal, med <= PACED_GOAL * floor)
    n = len(games)
    row(f"paced 60 Hz: longest gap between presents, title -> stage 1 (median of {n})",
        [g.get("stage01", (0, 0, 0))[0] for g in games])
    row(f"paced 60 Hz: longest gap at a scene change, every scene (median of {n})",
        [max(v[0] for v in g.values()) for g in games])
    row(f"paced 60 Hz: longest gap in play, every scene (median of {n})",
        [max(v[1] for v in g.values()) for g in games])
    held = [sum(v[2] for v in g.values()) for g in games]
    table.add(f"  frames held (not presented) in a run through every scene (median of {n})",
              f"{statistics.median(held):.0f} ({min(held)}-{max(held)})", "0", "-", "(none)", True)
    # A stall seen once in many runs is still one the player sees: the longest frame of all the
    # runs, with the longest piece of its work.
    ms, scene, piece_ms, piece = max(longest)
    table.add(f"paced 60 Hz: longest main-thread frame, any of {n} runs ({scene}: "
              f"{piece or '-'} {piece_ms:.1f} ms)", f"{ms:.1f} ms", "-", "-", "<= 16.7 ms",
              ms <= 16.7)
    return {s: (statistics.median(g.get(s, (0, 0, 0))[0] for g in games),
                statistics.median(g.get(s, (0, 0, 0))[1] for g in games)) for s in scenes()}


def play_for(args, seconds, env=None):
    """Peak RSS MB of the game played (its own loop: pictures made on the workers, steps in real
    time) for `seconds` after its first frame, then closed as a player closes the window (SDL
    turns SIGTERM into its quit event)."""
    read_fd, write_fd = os.pipe()
    full_env = dict(os.environ, GOINGUP_FIRST_FRAME_FD=str(write_fd), **(env or {}))
    proc = subprocess.Popen(args, pass_fds=(write_fd,), env=full_env, cwd=ROOT,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    os.read(read_fd, 64)
    os.close(read_fd)
    time.sleep(seconds)
    proc.terminate()
    _, status, usage = os.wait4(proc.pid, 0)
    return usage.ru_maxrss / 1024.0


def loop_memory(game, floor, tmp, env):
    """Peak RSS of each scene in the player's loop, 3 s from its first frame; and the floor
    paced as long."""
    rss = {}
    for s in scenes():
        store = tempfile.mkdtemp(dir=tmp)
        rss[s] = play_for([game, "--scene", s, "--store", store], 3, env)
    _, floor_rss, _ = spawn([floor, "--paced", "--frames", "180"], env=env)
    return rss, floor_rss


def main():
    args = sys.argv[1:]
    only = None
    if "--only" in args:
        at = args.index("--only")
        only = set(args[at + 1].split(","))
        del args[at:at + 2]
    want = lambda part: only is None or part in only
    build = args[0] if args else "build/release"
    game = os.path.join(build, "goingup")
    # GOINGUP_HEADLESS="build/x/goingup --headless" measures another program's headless runs.
    headless = os.environ.get("GOINGUP_HEADLESS", os.path.join(build, "goingup-headless")).split()
    floor = os.path.join(build, "bench", "goingup_floor_sdl")
    engine_bench = os.path.join(build, "bench", "goingup_bench")
    table = Table()
    tmp = tempfile.mkdtemp(prefix="goingup-bench-")
    no_vsync = {"SDL_RENDER_VSYNC": "0", "SDL_AUDIODRIVER": "dummy"}

    figures, rss, paced_scenes, loop_rss = {}, {}, {}, {}
    if want("memory"):
        # Memory first: every scene for 3 s, beside the floor.
        print("measuring peak memory per scene ...", file=sys.stderr)
        _, floor_rss, _ = spawn([floor])
        worst_scene, worst_rss = None, 0.0
        rss = {}
        for s in scenes():
            store = tempfile.mkdtemp(dir=tmp)
            _, mb, status = spawn([game, "--scene", s, "--frames", "180", "--store", store],
                                  env={"SDL_AUDIODRIVER": "dummy"})
            rss[s] = mb
            if mb > worst_rss:
                worst_scene, worst_rss = s, mb
        for s in ("title", "stage16"):
            if s in rss:
                table.add(f"peak RSS, {s}", f"{rss[s]:.1f} MB", f"{floor_rss:.1f} MB",
                          f"+{rss[s] - floor_rss:.1f} MB", "<= +25 MB", rss[s] - floor_rss <= 25)
        table.add(f"peak RSS, worst scene ({worst_scene})", f"{worst_rss:.1f} MB",
                  f"{floor_rss:.1f} MB", f"+{worst_rss - floor_rss:.1f} MB", "<= +25 MB",
                  worst_rss - floor_rss <= 25)
        # For reference, no goal: the floor drawing one picture, what drawing any picture costs a
        # software GL (its shader's compile touches much of libLLVM).
        _, picture_rss, _ = spawn([floor, "--picture"])
        table.add("  reference: floor drawing one picture, peak RSS", f"{picture_rss:.1f} MB",
                  f"{floor_rss:.1f} MB", f"+{picture_rss - floor_rss:.1f} MB", "(none)", True)

    if want("loop-memory"):
        print("measuring peak memory per scene in the player's loop ...", file=sys.stderr)
        loop_rss, loop_floor = loop_memory(game, floor, tmp, no_vsync)
        worst = max(loop_rss, key=loop_rss.get)
        over = loop_rss[worst] - loop_floor
        table.add(f"peak RSS in the player's loop, worst scene ({worst})",
                  f"{loop_rss[worst]:.1f} MB", f"{loop_floor:.1f} MB", f"+{over:.1f} MB",
                  "<= +22 MB", over <= 22)

    if want("cold"):
        # Cold start to the title's first presented frame, alternating game and floor.
        print("measuring cold starts ...", file=sys.stderr)
        game_starts, floor_starts, picture_starts = [], [], []
        for _ in range(COLD_RUNS):
            store = tempfile.mkdtemp(dir=tmp)
            t, _, _ = spawn([game, "--scene", "title", "--frames", "1", "--store", store])
            if t:
                game_starts.append(t * 1000)
            t, _, _ = spawn([floor])
            if t:
                floor_starts.append(t * 1000)
            t, _, _ = spawn([floor, "--picture"])
            if t:
                picture_starts.append(t * 1000)
        g, f = statistics.median(game_starts), statistics.median(floor_starts)
        pic = statistics.median(picture_starts)
        table.add(f"cold start, title (median of {COLD_RUNS})", f"{g:.0f} ms", f"{f:.0f} ms",
                  f"{g / f:.2f}x", "<= 1.2x", g / f <= 1.2)
        table.add("  reference: floor drawing one picture, cold start", f"{pic:.0f} ms", f"{f:.0f} ms",
                  f"{pic / f:.2f}x", "(none)", True)

    if want("frames"):
        # Frames: a scripted run through every scene, logged frame by frame (no vsync, so present is
        # the work of presenting, not the wait for the display).
        print("playing every scene with a frame log ...", file=sys.stderr)
        script = os.path.join(tmp, "every_scene.script")
        every_scene_script(script)
        log = os.path.join(tmp, "frames.csv")
        store = tempfile.mkdtemp(dir=tmp)
        spawn([game, "--script", script, "--frame-log", log, "--store", store], env=no_vsync)
        rows = read_frame_log(log)
        figures = per_scene(rows)
        own = per_scene(rows, with_present=False)
        floor_log = os.path.join(tmp, "floor.csv")
        spawn([floor, "--frames", "120", "--frame-log", floor_log], env=no_vsync)
        floor_frames = [r[3] + r[4] for r in read_frame_log(floor_log)[5:]]
        floor_frame = max(floor_frames)
        change = figures.get("stage01", (0, 0))[0]
        table.add("longest frame at a scene change, title -> stage 1", f"{change:.1f} ms",
                  f"{floor_frame:.1f} ms", f"{change / floor_frame:.1f}x", "<= 16.7 ms", change <= 16.7)
        worst_change = max(figures.items(), key=lambda kv: kv[1][0])
        table.add(f"longest frame at a scene change, worst ({worst_change[0]})",
                  f"{worst_change[1][0]:.1f} ms", f"{floor_frame:.1f} ms",
                  f"{worst_change[1][0] / floor_frame:.1f}x", "<= 16.7 ms", worst_change[1][0] <= 16.7)
        own_change = max(v[0] for v in own.values())
        own_play = max(v[1] for v in own.values())
        table.add("  of which the game's own work (step + draw), worst scene change",
                  f"{own_change:.1f} ms", "-", "-", "<= 16.7 ms", own_change <= 16.7)
        table.add("  of which the game's own work (step + draw), worst frame in play",
                  f"{own_play:.1f} ms", "-", "-", "<= 4 ms", own_play <= 4)
        s16 = figures.get("stage16", (0, 0))[1]
        table.add("longest frame in play, stage 16", f"{s16:.1f} ms", f"{floor_frame:.1f} ms",
                  f"{s16 / floor_frame:.1f}x", "<= 4 ms", s16 <= 4)
        worst_play = max(figures.items(), key=lambda kv: kv[1][1])
        table.add(f"longest frame in play, worst ({worst_play[0]})", f"{worst_play[1][1]:.1f} ms",
                  f"{floor_frame:.1f} ms", f"{worst_play[1][1] / floor_frame:.1f}x", "<= 4 ms",
                  worst_play[1][1] <= 4)

    # Paced: what the player sees, every frame at a 60 Hz display's refresh in real time.
    if want("paced"):
        print(f"playing every scene paced at 60 Hz, {PACED_RUNS} runs beside the floor ...",
              file=sys.stderr)
        script = os.path.join(tmp, "every_scene.script")
        every_scene_script(script)
        paced_scenes = add_paced(table, *paced_runs(game, floor, script, tmp, no_vsync))

    if want("headless"):
        # Headless: the walkthrough title -> stage 1 won, against real time.
        print("timing headless runs ...", file=sys.stderr)
        walk = os.path.join(SCRIPTS, "walk_stage01.script")
        played = script_frames(walk) / 60.0
        walks, versions = [], []
        for _ in range(11):
            start = time.perf_counter()
            subprocess.run(headless + ["--script", walk], cwd=ROOT, stdout=subprocess.DEVNULL, check=True)
            walks.append(time.perf_counter() - start)
            start = time.perf_counter()
            subprocess.run(headless + ["--version"], cwd=ROOT, stdout=subprocess.DEVNULL, check=True)
            versions.append(time.perf_counter() - start)
        # The fastest of eleven: on a shared machine the slower runs measure the other programs.
        w, v = min(walks), min(versions)
        table.add(f"headless walkthrough title -> stage 1 won ({played:.1f} s of play)",
                  f"{played / w:.0f}x real time ({w * 1000:.1f} ms; median "
                  f"{statistics.median(walks) * 1000:.1f} ms)",
                  f"--version {v * 1000:.1f} ms", f"{w / v:.1f}x", ">= 200x", played / w >= 200)

        # Headless frames at 300 / 1,000 / 3,000 objects.
        out = subprocess.run([engine_bench, "--benchmark_filter=BM_HeadlessFrame",
                              "--benchmark_repetitions=5", "--benchmark_format=json"], cwd=ROOT,
                             capture_output=True, text=True, check=True)
        fastest = {}
        for b in json.loads(out.stdout)["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            n = int(b["name"].split("/")[1])
            us = b["cpu_time"] / 1000.0 if b["time_unit"] == "ns" else b["cpu_time"]
            fastest[n] = min(us, fastest.get(n, us))
        for n, us in sorted(fastest.items()):
            goal = "<= 20 us" if n <= 1000 else "(none)"
            table.add(f"headless frame, {n} objects (fastest of 5)", f"{us:.1f} us", "-", "-", goal,
                      n > 1000 or us <= 20)

    if want("web"):
        # The web build, when it has been built (make web).
        site = os.environ.get("GOINGUP_SITE", os.path.join(ROOT, "build", "web", "site"))
        if os.path.exists(os.path.join(site, "index.html")):
            print("measuring the web build ...", file=sys.stderr)
            ensure_browser_package()
            out = subprocess.run(["node", "tests/web/bench.mjs", "--loads", "7"], cwd=ROOT,
                                 capture_output=True, text=True, env=dict(os.environ, GOINGUP_SITE=site))
            if out.returncode != 0:
                # Said in the table, not left out of it: a missing row would read as not asked for.
                print(out.stderr[-2000:], file=sys.stderr)
                table.add("web figures", f"not measured: tests/web/bench.mjs exited {out.returncode}",
                          "-", "-", "-", False)
            for line in out.stdout.splitlines():
                if "game work per frame" in line:
                    worst = float(line.split("max ")[1].split(" ms")[0])
                    table.add("web, stage 1 to its clear: longest frame", f"{worst:.1f} ms", "-", "-",
                              "<= 16.7 ms", worst <= 16.7)
                if line.strip().startswith("median") and "fastest" in line:
                    first = float(line.split("median ")[1].split(" ms")[0])
                    table.add("web, first interactive frame (median of 7)", f"{first:.0f} ms", "-",
                              "-", "<= 200 ms", first <= 200)
                if line.strip().startswith("phone median"):
                    first = float(line.split("median ")[1].split(" ms")[0])
                    table.add("web, low-end phone: first interactive frame (median of 7)",
                              f"{first:.0f} ms", "-", "-", "<= 2200 ms", first <= 2200)
                if "animation frame gaps" in line:
                    change = float(line.split("stage 1 longest ")[1].split(" ms")[0])
                    play = float(line.split("in play longest ")[1].split(" ms")[0])
                    table.add("web, longest animation frame gap, title -> stage 1",
                              f"{change:.1f} ms", "-", "-", "<= 100 ms", change <= 100)
                    table.add("web, longest animation frame gap in stage 1 play", f"{play:.1f} ms",
                              "-", "-", "<= 25 ms", play <= 25)
                if "gzip only: total" in line:
                    total = float(line.split("total ")[1].split(" KiB")[0])
                    table.add("  web, transfer from a host without the Brotli copies (gzip)",
                              f"{total:.0f} KiB", "-", "-", "<= 600 KiB", total <= 600)
                if line.strip().startswith("code ") and "total" in line:
                    total = float(line.split("total ")[1].split(" KiB")[0])
                    table.add("web, transfer (Brotli, else gzip)", f"{total:.0f} KiB", "-", "-",
                              "<= 600 KiB", total <= 600)
        else:
            table.add("web figures", "not measured: build the site with make web", "-", "-", "-", False)

    print()
    table.print()
    print("\nper scene (longest frame at the change / in play, peak RSS; paced: longest gap"
          " between presents at the change / in play, medians; peak RSS in the player's loop):")
    for s in scenes():
        c, p = figures.get(s, (0, 0))
        pc, pp = paced_scenes.get(s, (0, 0))
        print(f"  {s:10} {c:6.1f} ms {p:6.1f} ms {rss.get(s, 0):7.1f} MB   paced {pc:6.1f} ms"
              f" {pp:6.1f} ms {loop_rss.get(s, 0):7.1f} MB")


if __name__ == "__main__":
    main()
