#!/usr/bin/env python3
"""Every job a user starts, on two or more builds (or settings) of the allocator, alternated job by job.

Each job runs in a fresh child process of one of the bench programs (their child modes), which makes
the program's windows as at start-up, puts its catalog in place and then waits as a user does before
each command (QUAVREL_BENCH_IDLE_MS, 10 s unless --idle says otherwise: the allocator's handing back
of idle pages happens there, as between a user's commands) before it measures it: the time until the
window has painted, the longest pause of the event loop inside the progress window and outside it
and during the pause before it, and the process's peak resident size during the command (what it held
when the command was given plus the peak growth over that; a window's closing, which follows its
commands with no pause, has no peak). The choices run in turn for each job (A B A B ...), each run
with the load average beside it, and the table at the end gives each choice's figures and its ratio
to the better choice, job by job.

    bench/allocator/allocator_jobs.py [--work DIR] [--pairs N] [--idle S] [--jobs NAME,...] [--quick]
                                      [--choice NAME=BUILD[:VARIABLE=VALUE]]...
    bench/allocator/allocator_jobs.py --table DIR/runs.jsonl [--run START]   (a run's table again)

Choices default to A=build (jemalloc, as the program is built) and B=build-glibc (the same tree
configured with -DQUAVREL_ALLOCATOR=glibc); a choice may set one environment variable for its runs, for
example jemalloc's settings: --choice 'J60=build:MALLOC_CONF=background_thread:true,dirty_decay_ms:60000'.
The bench programs a build needs: bench_commands, bench_exportpauses, bench_importover,
bench_largelists, bench_dupfinder, bench_allocator. The generated files (a saved catalog, its CSV, .xlsx, .xls and
binary grid files, playlists, a folder of audio files) are made once in the work folder by the first
choice's build and kept for the next run. --quick runs every job once on small sizes, with short
pauses: a smoke run of the script and the builds. The raw figures of every run go to DIR/runs.jsonl.
"""

import argparse
import csv
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXTURES = os.path.join(TOP, "tests", "fixtures", "audio")
AUDIO = ["both.mp3", "tagged.flac", "tagged.ogg", "tagged.m4a"]
# What prepare() makes in the work folder.
# (The bench_commands jobs work in its folders session and exports: their exports come and go there.)
MADE = ["session", "exports", "saved.qv", "export.csv", "short.csv", "import.xlsx", "import.bin", "import.xls", "long.m3u",
        "line.m3u", "many.m3u"]


class Sizes:
    def __init__(self, quick):
        self.rows = 20000 if quick else 1000000  # catalogs and imports
        self.exported = 20000 if quick else 200000  # exports
        self.binary = 5000 if quick else 65534  # the binary grid file holds 65,535 rows with its header
        self.xls = 5000 if quick else 65535  # an .xls sheet holds 65,536 rows with its header
        self.files = 200 if quick else 10000  # audio files of a folder
        self.entries = 1000 if quick else 10000  # long playlist entries of about 4,000 characters
        self.line = (5 if quick else 50) << 20  # the playlist of one line
        self.playlist = 20000 if quick else 200000  # ordinary playlist entries


def load():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def run(cmd, env, timeout=3600):
    """Runs cmd; returns (exit code, stdout, stderr)."""
    p = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=timeout)
    return p.returncode, p.stdout, p.stderr


NUMBER = r"(-?\d+(?:\.\d+)?)"
COMMAND_LINE = re.compile(r"^(\S.*?|\s+\S.*?)\s+" + r"\s+".join([NUMBER] * 4) + r"\s*$")
IDLE_LINE = re.compile(r"idle (\d+) ms: resident " + NUMBER + " -> " + NUMBER + r" MiB, longest pause " + NUMBER)


NO_IDLE = (None, None, 0.0)


def idles(err):
    """The user's pauses a child told on stderr, in order: (resident before, resident after, longest pause)."""
    return [(float(m.group(2)), float(m.group(3)), float(m.group(4))) for m in IDLE_LINE.finditer(err)]


def figures(step, ms, inside, outside, growth, start):
    """One step's figures. Its peak is the process's peak resident size during the step: its resident size at
    the start (after the user's pause, start) and the peak growth over it that the bench gives. The growth
    alone is not comparable between allocators: its base is what the allocator kept through the pause, so an
    allocator that handed its free pages back then counts them again as growth when it takes them anew. With
    no start known (no pause told before the step), the peak is left out (None)."""
    return {"step": step, "ms": float(ms), "inside": float(inside), "outside": float(outside), "growth": growth,
            "start": start, "peak": None if start is None else start + growth}


def parse_commands(out, err):
    """bench_commands: a line a command (name, time, inside, outside, peak growth MiB). Every command comes after
    a pause of its own but a window's closing right after its commands; one more pause ends the child."""
    found, top, seen = [], "", {}
    for line in out.splitlines():
        m = COMMAND_LINE.match(line)
        if not m or line.startswith("command"):
            continue
        # An indented step belongs to the step above it ("group Artists > All Files again").
        step = m.group(1).strip()
        if m.group(1).startswith(" "):
            step = top + " > " + step
        else:
            top = step
        seen[step] = seen.get(step, 0) + 1
        if seen[step] > 1:
            step += " #%d" % seen[step]
        found.append((step, m.groups()[1:]))
    gaps = idles(err)
    paused = [not step.endswith("and closed again") for step, _ in found]
    if found and len(gaps) != sum(paused) + 1:
        # The pauses cannot be matched to their commands: no peak is told rather than one from another base.
        print("    ! %d pauses told for %d commands: the peaks are left out" % (len(gaps), sum(paused)), flush=True)
        gaps = []
    steps, used = [], 0
    for (step, (ms, inside, outside, growth)), has_pause in zip(found, paused):
        gap = NO_IDLE
        if has_pause and used < len(gaps):
            gap = gaps[used]
            used += 1
        steps.append(dict(figures(step, ms, inside, outside, float(growth), gap[1]), idle=gap))
    if steps and used < len(gaps):
        # The pause after the last command: what it left running aside (its rows freed) meets it.
        steps.append(dict(figures("(the pause after)", 0, 0, 0, 0.0, None), idle=gaps[used]))
    return steps


def parse_child(out, err):
    """A child that ends with EndChildWithFigures: ms inside outside peak-KiB on its first line."""
    first = out.split("\n", 1)[0].split()
    if len(first) < 4:
        return []
    gap = (idles(err) or [NO_IDLE])[0]
    return [dict(figures("", first[0], first[1], first[2], float(first[3]) / 1024, gap[1]), idle=gap)]


def parse_importover(out, err):
    """bench_importover --run: ms freed-ms inside outside freeing peak-KiB before-KiB after-KiB cancel-ms."""
    v = out.split()
    if len(v) != 9:
        return []
    # (its own resident size at the start: settled after the pause)
    gap = (idles(err) or [NO_IDLE])[0]
    return [dict(figures("", v[0], v[2], v[3], (float(v[5]) - float(v[6])) / 1024, float(v[6]) / 1024), idle=gap)]


def bench(build, name):
    return os.path.join(build, "bench", name, "bench_" + name)


def make_jobs(work, sizes):
    """(job name, bench program, its arguments, the parser of its output, environment variables of its own)."""
    rows, exported = str(sizes.rows), str(sizes.exported)
    session, exports = os.path.join(work, "session"), os.path.join(work, "exports")
    # The commands' sessions open the saved catalog as the program opens the last one at start-up.
    opened = {"QUAVREL_BENCH_CATALOG": os.path.join(session, "catalog.qv")}
    commands = lambda group: ("commands", ["--run", group, session, rows], parse_commands, opened)
    no = {}
    # Three sessions of commands on the catalog; a New Catalog of a folder of audio files over it, with the tag
    # editor and Tag to File Name on them; every export, one after the other.
    jobs = [
        ("catalog", *commands("open,save2,sort")),
        ("views", *commands("find,artists,folders")),
        ("selection", *commands("select,tageditor,preview")),
        ("files", *commands("files")),
        ("exports", "commands", ["--run", "everyexport", exports, exported], parse_commands,
         {"QUAVREL_BENCH_CATALOG": os.path.join(exports, "catalog.qv")}),
        ("duplicates", "dupfinder", ["--run", "find", rows], parse_child, no),
    ]
    saved = os.path.join(work, "saved.qv")
    for name, file, count in [("CSV", "export.csv", sizes.rows), ("XLSX", "import.xlsx", sizes.rows),
                              ("XLS", "import.xls", sizes.xls), ("BIN", "import.bin", sizes.binary)]:
        jobs.append(("import " + name, "importover", ["--run", saved, os.path.join(work, file), rows, "0", str(count)],
                     parse_importover, no))
    jobs += [
        ("player long entries", "largelists", ["--run", "player", os.path.join(work, "long.m3u"), str(sizes.entries)],
         parse_child, no),
        ("import playlist line", "largelists", ["--run", "scan", os.path.join(work, "line.m3u"), "1"], parse_child,
         no),
        ("import playlist", "largelists", ["--run", "scan", os.path.join(work, "many.m3u"), str(sizes.playlist)],
         parse_child, no),
        # The window's thread while a catalog's rows freed aside give their memory back.
        ("give-back", "allocator", [os.path.join(session, "catalog.qv")], parse_child, no),
    ]
    return jobs


def prepare(work, build, sizes, env):
    """The generated files every choice reads, made once by build."""
    os.makedirs(work, exist_ok=True)

    def made(name, how, also=()):
        path = os.path.join(work, name)
        if not all(os.path.exists(os.path.join(work, n)) for n in (name,) + also):
            print("making", name, *also, flush=True)
            code, out, err = how(path)
            if code != 0 or not os.path.exists(path):
                sys.exit("cannot make %s: %s%s" % (name, out, err))
        return path

    # Files made for other sizes are made anew.
    marker = os.path.join(work, "sizes")
    text = repr(sorted(vars(sizes).items()))
    if not os.path.exists(marker) or open(marker).read() != text:
        for name in MADE:
            full = os.path.join(work, name)
            if os.path.isdir(full):
                shutil.rmtree(full)
            elif os.path.exists(full):
                os.remove(full)
        with open(marker, "w") as f:
            f.write(text)
    rows = str(sizes.rows)
    for folder, count in [("session", rows), ("exports", str(sizes.exported))]:
        os.makedirs(os.path.join(work, folder), exist_ok=True)
        made(folder + "/catalog.qv", lambda p: run([bench(build, "commands"), "--run", "save", os.path.dirname(p),
                                                     count], env))
    made("saved.qv", lambda p: run([bench(build, "importover"), "--write", p, os.path.join(work, "export.csv"),
                                    os.path.join(work, "short.csv"), rows], env), ("export.csv", "short.csv"))
    made("import.xlsx", lambda p: run([bench(build, "exportpauses"), "--run", "7", "0", p, rows], env))
    made("import.bin", lambda p: run([bench(build, "exportpauses"), "--run", "1", "0", p, str(sizes.binary)], env))

    def xls(path):
        part = os.path.join(work, "part.csv")
        with open(os.path.join(work, "export.csv"), newline="", encoding="utf-8-sig") as src, \
                open(part, "w", newline="", encoding="utf-8") as dst:
            reader, writer = csv.reader(src), csv.writer(dst)
            for i, row in enumerate(reader):
                if i > sizes.xls:
                    break
                writer.writerow(cell[:32767] for cell in row)
        result = run(["ssconvert", "-I", "Gnumeric_stf:stf_csvtab", "-T", "Gnumeric_Excel:excel_biff8", part, path],
                     env)
        os.remove(part)
        return result

    made("import.xls", xls)

    def lines(path, count, line, head=b"", tail=b""):
        with open(path, "wb") as f:
            f.write(head)
            for i in range(count):
                f.write(line(i) + b"\n")
            f.write(tail)
        return 0, "", ""

    # 10,000 entries of about 4,000 characters (40 MB); one line of 50 MiB; ordinary entries.
    made("long.m3u", lambda p: lines(p, sizes.entries, lambda i: b"/music/%06d/" % i + b"n" * 3980 + b".mp3"))
    made("line.m3u", lambda p: lines(p, 1, lambda i: b"/music/" + b"a" * sizes.line + b".mp3"))
    made("many.m3u", lambda p: lines(p, sizes.playlist, lambda i: b"/music/library/artist %03d/album %03d/"
                                     b"track-%07d-some-title.mp3" % (i % 1000, i % 100, i)))

    def files(path):
        os.makedirs(path + ".part", exist_ok=True)
        for i in range(sizes.files):
            src = AUDIO[i % len(AUDIO)]
            shutil.copyfile(os.path.join(FIXTURES, src), os.path.join(path + ".part", "f%05d%s" %
                                                                        (i, os.path.splitext(src)[1])))
        os.rename(path + ".part", path)
        return 0, "", ""

    made("session/files", files)


def fmt_ms(v):
    return "%.1f s" % (v / 1000) if v >= 10000 else "%.2f s" % (v / 1000) if v >= 1000 else "%.0f ms" % v


def span(values, f):
    lo, hi = min(values), max(values)
    return f(lo) if f(lo) == f(hi) else f(lo) + "-" + f(hi)


# Figures below these are taken as these in the ratios: a difference there is noise, not a cost.
TIME_FLOOR_MS = 100.0
PEAK_FLOOR_MIB = 8.0


def table(results, choices, limit=1.25, pause_limit=1000.0):
    """The Markdown table: each job step, each choice's figures, its ratio to the better choice."""
    steps = []
    for r in results:
        key = (r["job"], r["step"])
        if key not in steps:
            steps.append(key)
    head = "| job | " + " | ".join("%s: time, pause inside / outside / before, peak (load)" % c for c in choices)
    head += " | " + " | ".join("%s ratio time, peak" % c for c in choices) + " |"
    lines = [head, "|" + "---|" * (1 + 2 * len(choices))]
    worst = {}
    flags = []
    for job, step in steps:
        cells, medians = [], {}
        for c in choices:
            mine = [r for r in results if (r["job"], r["step"]) == (job, step) and r["choice"] == c]
            if not mine:
                cells.append("-")
                continue
            ms = [r["ms"] for r in mine]
            peak = [r["peak"] for r in mine if r["peak"] is not None] or [None]
            inside = max(r["inside"] for r in mine)
            outside = max(r["outside"] for r in mine)
            idle = max(r["idle"][2] for r in mine)
            loads = [r["load"] for r in mine]
            medians[c] = (statistics.median(ms), statistics.median(peak) if peak[0] is not None else None)
            cells.append("%s, %.0f / %.0f / %.0f ms, %s (%s)" % (
                span(ms, fmt_ms), inside, outside, idle,
                span(peak, lambda v: "%.0f MiB" % v) if peak[0] is not None else "-", span(loads, lambda v: "%.0f" % v)))
            if max(inside, outside, idle) > pause_limit:
                flags.append("%s %s %s: a pause of %.0f ms" % (c, job, step, max(inside, outside, idle)))
        ratios = []
        if medians:
            best_ms = max(TIME_FLOOR_MS, min(m[0] for m in medians.values()))
            # Peaks are set beside each other only where every choice has one (all measured from the same base).
            peaks = [m[1] for m in medians.values()]
            best_peak = max(PEAK_FLOOR_MIB, min(peaks)) if None not in peaks else None
        for c in choices:
            if c not in medians:
                ratios.append("-")
                continue
            t = max(TIME_FLOOR_MS, medians[c][0]) / best_ms
            p = max(PEAK_FLOOR_MIB, medians[c][1]) / best_peak if best_peak else 1.0
            ratios.append("%.2fx, %s" % (t, "%.2fx" % p if best_peak else "-"))
            w = worst.setdefault(c, {})
            w[job] = max(w.get(job, 1.0), t, p)
            if t > limit or p > limit:
                flags.append("%s %s %s: %.2fx time, %.2fx peak" % (c, job, step, t, p))
        name = job + (" / " + step if step else "")
        lines.append("| " + name + " | " + " | ".join(cells) + " | " + " | ".join(ratios) + " |")
    return "\n".join(lines), worst, flags


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--work", default=os.path.join(os.environ.get("TMPDIR", "/tmp"), "quavrel-allocator-jobs"))
    parser.add_argument("--pairs", type=int, default=None, help="runs of each choice a job (2; --quick 1)")
    parser.add_argument("--idle", type=float, default=None, help="seconds of a user's pause before each command")
    parser.add_argument("--jobs", default="", help="the jobs whose names begin with one of these, comma separated, "
                        "in that order")
    parser.add_argument("--quick", action="store_true", help="small sizes, short pauses, one run each")
    parser.add_argument("--choice", action="append", default=[], help="NAME=BUILD[:VARIABLE=VALUE]")
    parser.add_argument("--table", metavar="RUNS", help="print the table of the last run in RUNS (a runs.jsonl) again")
    parser.add_argument("--run", default="", help="with --table: the run of this start time (as the table gives it)")
    args = parser.parse_args()
    if args.table:
        # One run's figures alone (every run appends to the file; figures of another run, other choices, another
        # load or an earlier measure are not set beside them).
        with open(args.table) as f:
            records = [json.loads(line) for line in f if line.strip()]
        runs = list(dict.fromkeys(r["run"] for r in records if "run" in r))
        if not runs or (args.run and args.run not in runs):
            sys.exit("no run %sin %s; its runs: %s" % (args.run + " " if args.run else "", args.table,
                                                       ", ".join(runs) or "none"))
        run_id = args.run or runs[-1]
        results = [r for r in records if r.get("run") == run_id]
        print("run of %s UTC, %d figures\n" % (run_id, len(results)))
        report(results, list(dict.fromkeys(r["choice"] for r in results)))
        return
    sizes = Sizes(args.quick)
    pairs = args.pairs or (1 if args.quick else 2)
    idle = args.idle if args.idle is not None else (1.0 if args.quick else 10.0)
    named = args.choice or ["A=build", "B=build-glibc"]
    choices = []
    for given in named:
        name, _, rest = given.partition("=")
        build, _, variable = rest.partition(":")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QUAVREL_BENCH_IDLE_MS=str(int(idle * 1000)))
        env.pop("MALLOC_CONF", None)
        if variable:
            key, _, value = variable.partition("=")
            env[key] = value
        build = build if os.path.isabs(build) else os.path.join(TOP, build)
        choices.append((name, build, env, variable))
    work = os.path.abspath(args.work)
    prepare(work, choices[0][1], sizes, dict(choices[0][2], QUAVREL_BENCH_IDLE_MS="0"))
    # The jobs named, in the order named (every job unless some are named).
    every = make_jobs(work, sizes)
    wanted = [w for w in args.jobs.split(",") if w]
    order = [i for w in wanted for i, j in enumerate(every) if j[0].startswith(w)]
    jobs = [every[i] for i in dict.fromkeys(order)] if wanted else every
    print("%d jobs, %d run(s) of each of %s, a pause of %.0f s before each command; load %.1f" %
          (len(jobs), pairs, ", ".join(c[0] for c in choices), idle, load()), flush=True)
    for c in choices:
        print("  %s: %s %s" % (c[0], c[1], c[3]), flush=True)
    results = []
    log = open(os.path.join(work, "runs.jsonl"), "a")
    started = time.time()
    run_id = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(started))
    # Every job once on each choice, then again: a run cut short has every job of its first pair.
    for pair in range(pairs):
        for job, program, jargs, parse, own in jobs:
            for name, build, env, _ in choices:
                before = load()
                t0 = time.time()
                code, out, err = run([bench(build, program)] + jargs, dict(env, **own))
                after = load()
                found = parse(out, err) if code == 0 else []
                if not found:
                    print("  %s on %s failed (exit %d):\n%s%s" % (job, name, code, out, err[-2000:]), flush=True)
                    continue
                for f in found:
                    f.update(run=run_id, job=job, choice=name, pair=pair, load=max(before, after), loads=(before, after),
                             wall=time.time() - t0, raw=out if parse is not parse_commands else "")
                    results.append(f)
                    log.write(json.dumps(f) + "\n")
                    log.flush()
                    print("  %-22s %-3s %-40s %9.0f ms %8.0f / %-8.0f ms %9s MiB (%+.1f)  load %.1f-%.1f  idle: %s"
                          % (job, name, f["step"][:40], f["ms"], f["inside"], f["outside"],
                             "-" if f["peak"] is None else "%.1f" % f["peak"], f["growth"], before, after,
                             "-" if f["idle"][0] is None else "%.0f -> %.0f MiB, %.0f ms" % f["idle"]), flush=True)
                for line in err.splitlines():
                    if "not what was due" in line or "expected" in line or "failed" in line:
                        print("    ! " + line, flush=True)
    print("\n%d runs in %.0f min, %s to %s UTC\n" % (
        len({(r["job"], r["choice"], r["pair"]) for r in results}), (time.time() - started) / 60, run_id,
        time.strftime("%H:%M:%S", time.gmtime())))
    report(results, [c[0] for c in choices])


def report(results, choices):
    """The table and, below it, each choice's worst ratio and what passes the bounds."""
    text, worst, flags = table(results, choices)
    print(text)
    print()
    for c, jobs_worst in worst.items():
        print("%s: worst ratio %.2fx; jobs over 1.25x: %s" % (
            c, max(jobs_worst.values()), ", ".join("%s %.2fx" % (j, v) for j, v in jobs_worst.items() if v > 1.25)
            or "none"))
    for f in flags:
        print("over:", f)


if __name__ == "__main__":
    main()
