#!/usr/bin/env python3
"""The commands that a want of memory met while the stack unwound, or let through the event loop,
ended, each given once at 1,000,000 rows in a child of bench_commands started under `ulimit -v`,
the limit stepped from too small upwards: what became of each (told, completed, crashed, hung).

Usage: oom_walk.py BENCH_COMMANDS WORK_FOLDER [command:limitKiB,limitKiB,... ...]

Commands: csv (File > Import of the 1,000,000-row CSV file into a catalog of 1,000 rows), dup
(the Duplicates Finder's Find by Title), group (the groups panel's Artists), find (Find of "a"),
tagname (Tag to File Name opened with every row). The others run over the generated catalog of
1,000,000 rows, made in the child under the same limit. With DISPLAY set the children draw on it
(QT_QPA_PLATFORM=xcb; start Xvfb and a window manager first), else offscreen. One child at a time.
"""

import os
import re
import signal
import subprocess
import sys
import time

DEFAULT_LIMITS = {
    "csv": [900000, 1100000, 1300000, 1600000, 2000000, 2600000],
    "dup": [2150000, 2250000, 2400000, 2600000, 2900000, 3300000],
    "group": [2150000, 2250000, 2400000, 2600000, 2900000, 3300000],
    "find": [2150000, 2250000, 2400000, 2600000, 2900000, 3300000],
    "tagname": [2150000, 2250000, 2400000, 2600000, 2900000, 3300000],
}


def load():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def run(bench, folder, command, limit, rows):
    started = time.monotonic()
    env = dict(os.environ)
    if env.get("DISPLAY"):
        env["QT_QPA_PLATFORM"] = "xcb"
    script = f"ulimit -v {limit}; exec '{bench}' --run walk-{command} '{folder}' {rows}"
    load_before = load()
    try:
        p = subprocess.run(["bash", "-c", script], capture_output=True, text=True, env=env, timeout=900)
        out, code = p.stdout + p.stderr, p.returncode
    except subprocess.TimeoutExpired as e:
        out = (e.stdout or b"").decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")
        code = None
    seconds = time.monotonic() - started
    made = re.search(r"the catalog made: (\d+) rows, address space (\d+) MiB", out)
    result = re.search(r"RESULT (told|completed): ?(.*)", out)
    if code is None:
        verdict = "hung (killed after 900 s)"
    elif code < 0 or code > 128:
        sig = -code if code < 0 else code - 128
        verdict = f"crashed ({signal.Signals(sig).name})"
        if not made:
            verdict += ", before the catalog was made"
    elif not made:
        verdict = "catalog not made (too small)"
    elif result:
        verdict = f"{result.group(1)}: {result.group(2).strip()}"
    else:
        verdict = f"ended {code} without a result"
    extra = [line.strip() for line in out.splitlines() if line.startswith("  the ") or line.startswith("  after")]
    print(f"{command:8} {limit:>9} KiB  load {load_before:>5}  {seconds:6.1f} s  {verdict}")
    for line in extra:
        print(f"{'':30}{line}")
    if code is not None and (code < 0 or code > 128 or not result):
        tail = [l for l in out.splitlines() if l.strip()][-6:]
        for line in tail:
            print(f"{'':30}| {line}")
    sys.stdout.flush()


def main():
    bench, folder = sys.argv[1], sys.argv[2]
    plan = {}
    for arg in sys.argv[3:]:
        name, _, limits = arg.partition(":")
        plan[name] = [int(x) for x in limits.split(",")] if limits else DEFAULT_LIMITS[name]
    if not plan:
        plan = DEFAULT_LIMITS
    if "csv" in plan and not os.path.exists(os.path.join(folder, "catalog.csv")):
        subprocess.run([bench, "--run", "savecsv", folder, "1000000"], check=True)
    for command, limits in plan.items():
        for limit in limits:
            run(bench, folder, command, limit, 1000 if command == "csv" else 1000000)


if __name__ == "__main__":
    main()
