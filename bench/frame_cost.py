#!/usr/bin/env python3
"""Frame cost: instructions per frame of a timed demo, measured with callgrind.

Runs the engine on a demo of the sample game with drawing (-timedemo, SDL's
dummy video and audio drivers) under valgrind's callgrind and prints the
average instructions per presented frame of

  - the engine's frame: the 3-D view (R_RenderPlayerView), the status bar
    (ST_Drawer) and the heads-up display (HU_Erase, HU_Drawer);
  - the presentation path (I_FinishUpdate), split into the engine's own part
    (the 8-bit to 32-bit conversion) and SDL's calls (texture locking and
    upload, renderer clear, copy and present).

Instruction counts do not depend on the machine's load, unlike timings.

  bench/frame_cost.py build-bench                 # DEMO1..DEMO3
  bench/frame_cost.py build-bench DEMO2 --keep out.callgrind
  bench/frame_cost.py build-bench --bench BM_RenderSamplePlaza
  bench/frame_cost.py build-bench --native 100    # every 100th frame, natively

With --native EVERY, the engine's frame is counted on the processor itself
instead (tavlin_stepcount single-steps R_RenderPlayerView, ST_Drawer,
HU_Erase and HU_Drawer), for every EVERY-th call of each from call EVERY/2
on, the demos running side by side. Callgrind's own processor lacks AVX-512, so it always counts
the AVX2 (or SSE2) paths of the drawers; the native count is of the path the
machine takes. Stepping costs some 10,000 times the normal speed: a sample
of frames, not all of them.

With --bench, the named renderer benchmark of tavlin_bench runs instead, and
the figure is the instructions per R_RenderPlayerView (its warm-up, timed
and digest frames together).

The build directory must hold `tavlin` and `data/tavlin.wad` (any build type;
a Release build gives the figures of the README).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict

ENGINE_PARTS = {
    "3-D view": ["R_RenderPlayerView"],
    "status bar": ["ST_Drawer"],
    "heads-up display": ["HU_Erase", "HU_Drawer"],
}
PRESENT = "I_FinishUpdate"


def parse_callgrind(path):
    """Returns (self cost, inclusive cost, calls) per function name."""
    names = {}
    selfcost = defaultdict(int)
    inclusive = defaultdict(int)
    calls = defaultdict(int)
    fn = None
    pending_call = None  # (callee, count): the next cost line is that call's
    name_re = re.compile(r"\((\d+)\)(?: (.*))?")

    def name_of(desc):
        m = name_re.match(desc)
        if not m:
            return desc
        if m.group(2) is not None:
            names[m.group(1)] = m.group(2)
        return names.get(m.group(1), desc)

    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            c = line[0]
            if c.isdigit() or c in "+-*":
                parts = line.split()
                cost = int(parts[1]) if len(parts) > 1 else 0
                if pending_call:
                    callee, n = pending_call
                    if fn is not None:
                        inclusive[fn] += cost
                    calls[callee] += n
                    pending_call = None
                elif fn is not None:
                    selfcost[fn] += cost
                    inclusive[fn] += cost
                continue
            if line.startswith("fn="):
                fn = name_of(line[3:])
            elif line.startswith("cfn="):
                callee = name_of(line[4:])
            elif line.startswith("calls="):
                pending_call = (callee, int(line[6:].split()[0]))
    return selfcost, inclusive, calls


def total_of(table, short):
    """Sum over the functions whose name (without arguments) is `short`."""
    pat = re.compile(r"(^|::)" + re.escape(short) + r"(\(|$)")
    return sum(v for k, v in table.items() if pat.search(k.split(" [")[0]))


def measure(build, demo, keep=None):
    exe = os.path.join(build, "tavlin")
    wad = os.path.join(build, "data", "tavlin.wad")
    out = keep or tempfile.mktemp(prefix="tavlin_frame_cost_", suffix=".callgrind")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
           exe, "-iwad", wad, "-timedemo", demo]
    res = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    timed = [l for l in res.stdout.splitlines() if l.startswith("Timed ")]
    if res.returncode != 0 or not os.path.exists(out):
        sys.exit("the demo run failed:\n" + res.stdout[-2000:])
    _, incl, calls = parse_callgrind(out)
    if not keep:
        os.remove(out)

    frames = total_of(calls, PRESENT)
    if not frames:
        sys.exit("no frame was presented")
    row = {"demo": demo, "frames": frames, "timed": timed[0] if timed else ""}
    engine = 0
    for part, fns in ENGINE_PARTS.items():
        v = sum(total_of(incl, f) for f in fns)
        row[part] = v / frames
        engine += v
    row["engine frame"] = engine / frames
    present = total_of(incl, PRESENT)
    # SDL's renderer: its texture and drawing entry points, which only the
    # presentation path calls. Everything else below I_FinishUpdate (the
    # conversion of the 8-bit screen, also when SDL's surface blit does it)
    # counts as the presentation path outside SDL's renderer.
    sdl = sum(total_of(incl, f) for f in SDL_RENDERER_CALLS)
    row["presentation"] = present / frames
    row["presentation (SDL)"] = sdl / frames
    row["presentation (engine)"] = (present - sdl) / frames
    return row


SDL_RENDERER_CALLS = ["SDL_LockTexture", "SDL_UnlockTexture", "SDL_UpdateTexture", "SDL_RenderClear",
                      "SDL_RenderCopy", "SDL_RenderPresent"]


def measure_bench(build, name):
    out = tempfile.mktemp(prefix="tavlin_frame_cost_", suffix=".callgrind")
    cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, os.path.join(build, "tavlin_bench"),
           "--benchmark_filter=" + name, "--benchmark_min_time=0.001"]
    res = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if res.returncode != 0 or not os.path.exists(out):
        sys.exit("the benchmark run failed:\n" + res.stdout[-2000:])
    _, incl, calls = parse_callgrind(out)
    os.remove(out)
    frames = total_of(calls, "R_RenderPlayerView")
    print("%s: %d frames, %.0f instructions per frame" % (name, frames, total_of(incl, "R_RenderPlayerView") / frames))


def native_offsets(exe):
    """Offsets of the functions counted natively in the executable."""
    out = subprocess.run(["nm", "-C", exe], stdout=subprocess.PIPE, text=True, check=True).stdout
    want = [f for fns in ENGINE_PARTS.values() for f in fns] + [PRESENT]
    found = {}
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in "Tt":
            name = parts[2].split("(")[0]
            if name in want and name not in found:
                found[name] = parts[0]
    missing = [f for f in want if f not in found]
    if missing:
        sys.exit("not found in %s: %s" % (exe, ", ".join(missing)))
    return found


def measure_native(build, demos, every):
    exe = os.path.join(build, "tavlin")
    wad = os.path.join(build, "data", "tavlin.wad")
    counter = os.path.join(build, "tavlin_stepcount")
    offsets = native_offsets(exe)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    procs = []
    for d in demos:
        # Sampling starts half a period in: the first frames of a demo build
        # composite textures and draw the whole status bar.
        cmd = [counter, "--every", str(every), "--first", str(every // 2)]
        for fns in ENGINE_PARTS.values():
            for f in fns:
                cmd += ["--fn", offsets[f], f]
        cmd += ["--count", offsets[PRESENT], PRESENT, "--", exe, "-iwad", wad, "-timedemo", d, "-nosound"]
        procs.append((d, subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)))
    rows = []
    for d, p in procs:
        out, _ = p.communicate()
        stats = {}
        for line in out.splitlines():
            w = line.split()
            if len(w) >= 3 and w[1] == "calls":
                calls = int(w[2])
                stepped = int(w[4]) if len(w) >= 7 else 0
                instr = int(w[6]) if len(w) >= 7 else 0
                stats[w[0]] = (calls, stepped, instr)
        if p.returncode != 0 or PRESENT not in stats:
            sys.exit("the native count of %s failed:\n%s" % (d, out[-2000:]))
        frames = stats[PRESENT][0]
        row = {"demo": d, "frames": frames, "sampled": stats["R_RenderPlayerView"][1]}
        engine = 0.0
        for part, fns in ENGINE_PARTS.items():
            v = 0.0
            for f in fns:
                calls, stepped, instr = stats[f]
                if stepped:
                    v += instr / stepped * calls  # the sample's mean for every call
            row[part] = v / frames
            engine += v
        row["engine frame"] = engine / frames
        rows.append(row)
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("build", help="build directory holding tavlin and data/tavlin.wad")
    ap.add_argument("demos", nargs="*", default=["DEMO1", "DEMO2", "DEMO3"])
    ap.add_argument("--keep", help="keep the callgrind output of the (single) demo in this file")
    ap.add_argument("--bench", action="append", help="a renderer benchmark of tavlin_bench instead of demos")
    ap.add_argument("--native", type=int, metavar="EVERY",
                    help="count on the processor itself (tavlin_stepcount), every EVERY-th frame")
    args = ap.parse_args()
    if args.native:
        cols = ["frames", "sampled", "3-D view", "status bar", "heads-up display", "engine frame"]
        print("instructions per presented frame (native, every %d-th call stepped)" % args.native)
        print("%-6s " % "demo" + " ".join("%18s" % c for c in cols))
        rows = measure_native(args.build, args.demos, args.native)
        for r in rows:
            print("%-6s " % r["demo"] + " ".join("%18.0f" % r[c] for c in cols))
        if len(rows) > 1:
            tot = sum(r["frames"] for r in rows)
            avg = {c: sum(r[c] * r["frames"] for r in rows) / tot for c in cols[2:]}
            print("%-6s " % "all" + "%18d %18d " % (tot, sum(r["sampled"] for r in rows)) +
                  " ".join("%18.0f" % avg[c] for c in cols[2:]))
        return
    if args.bench:
        for b in args.bench:
            measure_bench(args.build, b)
        return
    cols = ["frames", "3-D view", "status bar", "heads-up display", "engine frame",
            "presentation (engine)", "presentation (SDL)"]
    print("instructions per presented frame (callgrind)")
    print("%-6s " % "demo" + " ".join("%22s" % c for c in cols))
    rows = []
    for d in args.demos:
        r = measure(args.build, d, args.keep if len(args.demos) == 1 else None)
        rows.append(r)
        print("%-6s " % d + " ".join("%22.0f" % r[c] for c in cols), flush=True)
    if len(rows) > 1:
        tot = sum(r["frames"] for r in rows)
        avg = {c: sum(r[c] * r["frames"] for r in rows) / tot for c in cols[1:]}
        print("%-6s " % "all" + "%22d " % tot + " ".join("%22.0f" % avg[c] for c in cols[1:]))


if __name__ == "__main__":
    main()
