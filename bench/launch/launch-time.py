#!/usr/bin/env python3
"""Launch time of the windowed game: from starting the process to the first frame it shows, and
with --level N to the first frame of the level. Run it under a display, e.g.

  xvfb-run -a -s "-screen 0 1280x720x24" bench/launch/launch-time.py build/relwithtests/src/app/vornhallow

The game writes a debug line with the monotonic clock when it first shows each scene; this script
takes the clock just before it starts the process and subtracts. Each configuration gets a data
folder of its own and one warm-up run first (a returning player's start, files in the page
cache); the figures are the median, minimum and maximum of the counted runs."""
import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"first frame of scene (-?\d+) shown at ([0-9.]+) s \(monotonic\)")


def one_run(binary, data_dir, extra, want_level):
    start = time.monotonic()
    proc = subprocess.Popen([binary, "--verbose", "--data-dir", data_dir, "--frames", "600"] + extra,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    first = level = None
    try:
        for line in proc.stdout:
            m = LINE.search(line)
            if not m:
                continue
            index, at = int(m.group(1)), (float(m.group(2)) - start) * 1000
            if first is None:
                first = at
            # Scenes 0 and 1 are the start and menu scenes; a level plays in a later one.
            if index >= 2:
                level = at
            if not want_level or level is not None:
                break
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    return first, level


def report(name, values):
    values = [v for v in values if v is not None]
    if not values:
        print(f"{name}: no figure (the line never came)")
        return
    print(f"{name}: median {statistics.median(values):.0f} ms, min {min(values):.0f}, "
          f"max {max(values):.0f} ({len(values)} runs)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("-n", "--runs", type=int, default=9)
    parser.add_argument("--level", type=int, default=0, help="the level of the second configuration")
    parser.add_argument("--vs", metavar="OTHER", help="a second binary, run in turn with the first "
                        "(A B A B ...), so that both see the same machine load")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        sys.exit("launch-time: no display; run it under xvfb-run")
    binaries = [args.binary] + ([args.vs] if args.vs else [])
    for label, extra, want_level in (("first frame", [], False),
                                     (f"--level {args.level}", ["--level", str(args.level)], True)):
        runs = {b: [] for b in binaries}
        with tempfile.TemporaryDirectory(prefix="vh-launch-") as data:
            dirs = {b: os.path.join(data, str(i)) for i, b in enumerate(binaries)}
            for b in binaries:
                one_run(b, dirs[b], extra, want_level)  # warm-up
            for _ in range(args.runs):
                for b in binaries:
                    runs[b].append(one_run(b, dirs[b], extra, want_level))
        for i, b in enumerate(binaries):
            name = label if len(binaries) == 1 else f"{label} [{'AB'[i]}]"
            report(f"{name}: first frame shown", [r[0] for r in runs[b]])
            if want_level:
                report(f"{name}: first level frame shown", [r[1] for r in runs[b]])
        if len(binaries) == 2:
            pick = 1 if want_level else 0
            ratios = [a[pick] / b[pick] for a, b in zip(*runs.values()) if a[pick] and b[pick]]
            if ratios:
                print(f"{label}: A/B pair by pair: median {statistics.median(ratios):.2f}, "
                      f"min {min(ratios):.2f}, max {max(ratios):.2f}")


if __name__ == "__main__":
    main()
