#!/usr/bin/env python3
"""Runs the engine's moving-sprites benchmarks (one or more builds) and SDL2's
reference program alternately, several rounds in one run, and prints per case
the median wall time per frame and the median cpu_all_ms of each, and the
engine/reference ratios. A loaded machine disturbs single runs a lot;
alternating rounds spread the disturbance over every program alike.

Run it under an X server for the windowed cases, e.g.
  xvfb-run -a -s "-screen 0 640x960x24" python3 bench/compare_moving_sprites.py \\
      --engine before=/path/to/old/bench --engine after=build/bench/bench \\
      --reference build/bench/bench/moving_sprites_sdl_bench --rounds 6
Each --engine folder holds moving_sprites_bench and moving_sprites_window_bench.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

CASES = [
    ("headless per sprite", 500, "BM_HeadlessPerSprite/500", "BM_SdlHeadlessPerSprite/500/0"),
    ("headless per sprite", 2000, "BM_HeadlessPerSprite/2000", "BM_SdlHeadlessPerSprite/2000/0"),
    ("headless batched", 500, "BM_HeadlessBatched/500", "BM_SdlHeadlessBatched/500/0"),
    ("headless batched", 2000, "BM_HeadlessBatched/2000", "BM_SdlHeadlessBatched/2000/0"),
    ("windowed per sprite", 500, "BM_WindowedPerSprite/500", "BM_SdlWindowedPerSprite/500/0"),
    ("windowed per sprite", 2000, "BM_WindowedPerSprite/2000", "BM_SdlWindowedPerSprite/2000/0"),
    ("windowed batched", 500, "BM_WindowedBatched/500", "BM_SdlWindowedBatched/500/0"),
    ("windowed batched", 2000, "BM_WindowedBatched/2000", "BM_SdlWindowedBatched/2000/0"),
]


def run(program, min_time, out_dir, tag, extra=()):
    """Runs one benchmark program; answers {case name: (ms, cpu_all_ms)}."""
    out = os.path.join(out_dir, tag + ".json")
    cmd = [program, "--benchmark_min_time=%s" % min_time, "--benchmark_out=" + out,
           "--benchmark_out_format=json", *extra]
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    results = {}
    try:
        with open(out) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("error_occurred") or "cpu_all_ms" not in b:
                    continue
                results[b["run_name"].replace("/real_time", "")] = (b["real_time"], b["cpu_all_ms"])
    except (OSError, ValueError, KeyError):
        pass
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--engine", action="append", required=True, metavar="LABEL=FOLDER")
    parser.add_argument("--reference", required=True)
    parser.add_argument("--rounds", type=int, default=6)
    parser.add_argument("--min-time", default="0.5")
    args = parser.parse_args()
    engines = [e.split("=", 1) for e in args.engine]
    samples = {}  # (label, case) -> [(ms, cpu)]
    out_dir = tempfile.mkdtemp(prefix="moving_sprites_")
    for r in range(args.rounds):
        order = [(label, folder) for label, folder in engines] + [("reference", None)]
        if r % 2:
            order.reverse()
        for label, folder in order:
            if folder is None:
                runs = [run(args.reference, args.min_time, out_dir, "ref%d" % r,
                            ["--benchmark_filter=/0/"])]
            else:
                runs = [run(os.path.join(folder, name), args.min_time, out_dir,
                            "%s_%s%d" % (label, name, r))
                        for name in ("moving_sprites_bench", "moving_sprites_window_bench")]
            for results in runs:
                for case, value in results.items():
                    samples.setdefault((label, case), []).append(value)
        print("round %d of %d done (load %s)" % (r + 1, args.rounds, os.getloadavg()[0]),
              file=sys.stderr)

    def median(label, case):
        values = samples.get((label, case))
        if not values:
            return None
        return (statistics.median(v[0] for v in values), statistics.median(v[1] for v in values))

    print("median per frame over %d rounds: wall ms / cpu_all ms; ratio engine/reference" % args.rounds)
    for what, count, engine_case, ref_case in CASES:
        ref = median("reference", ref_case)
        line = "%-20s %5d |" % (what, count)
        line += " reference %6.2f / %6.2f |" % ref if ref else " reference    n/a |"
        for label, _ in engines:
            value = median(label, engine_case)
            if not value:
                line += " %s n/a |" % label
                continue
            line += " %s %6.2f / %6.2f" % (label, value[0], value[1])
            if ref:
                line += " (x%.2f / x%.2f)" % (value[0] / ref[0], value[1] / ref[1])
            line += " |"
        print(line)
    print("load average at the end: %.1f %.1f %.1f" % os.getloadavg())


if __name__ == "__main__":
    main()
