"""Whole-process timing of two commands against each other, run in turn.

Each run goes through zelvik-bench-measure (set MEASURE), a small C program
that forks the command and reports its wall time, processor time and peak
memory: a child's peak counts what its parent held at the fork, and this
Python holds some 20 MB."""

import os
import statistics
import subprocess
import tempfile

MEASURE = None  # the path of zelvik-bench-measure, set by bench/run
# A line whose runs take less than this is run more often, up to MOST_PAIRS
# times, so that its runs fill about this much time: the median of a few runs
# of a command that takes milliseconds is left to chance.
SHORT_LINE_SECONDS = 3.0
MOST_PAIRS = 101


class Run:
    def __init__(self, wall, cpu, peak_mb):
        self.wall, self.cpu, self.peak_mb = wall, cpu, peak_mb


def run_once(command, env=None):
    """Runs a command to its end; returns its Run."""
    report_read, report_write = os.pipe()
    with tempfile.TemporaryFile() as errors, os.fdopen(report_read) as report:
        try:
            subprocess.run([MEASURE, str(report_write)] + list(command),
                           stdout=subprocess.DEVNULL, stderr=errors, env=env, check=True,
                           pass_fds=(report_write,))
        finally:
            os.close(report_write)
        status, wall, peak_kib, cpu = report.read().split()
        errors.seek(0)
        message = errors.read().decode(errors="replace").strip()
    code = os.waitstatus_to_exitcode(int(status))
    if code not in (0, 1):  # 1 is a False verdict, a normal answer
        raise RuntimeError(f"{command[0]} ended with status {code}: {message}")
    return Run(float(wall), float(cpu), int(peak_kib) / 1024.0)


def measure(title, command, runs=5, env=None, cpu_target_ms=None):
    """Runs one command alone, at least `runs` times and more when it is short;
    prints its median wall and processor time."""
    seconds = run_once(command, env).wall
    runs = max(runs, min(MOST_PAIRS, int(SHORT_LINE_SECONDS / seconds)))
    results = [run_once(command, env) for _ in range(runs)]
    cpu_ms = statistics.median(r.cpu for r in results) * 1000
    line = (f"{title}: wall {statistics.median(r.wall for r in results) * 1000:.1f} ms, "
            f"cpu {cpu_ms:.1f} ms")
    if cpu_target_ms is not None:
        line += f" [target <= {cpu_target_ms} ms: {'met' if cpu_ms <= cpu_target_ms else 'MISSED'}]"
    line += f", peak memory {max(r.peak_mb for r in results):.1f} MB"
    print(line, flush=True)
    return cpu_ms


def compare(title, ours, peer, runs=5, env=None, target=None, memory_target_mb=None,
            warm_up=True, figure="wall"):
    """Runs ours and peer alternately, after one warm-up each unless the files
    are known to be in the page cache already; prints and returns the median
    ratio ours/peer of `figure` ("wall" or "cpu" time) and our peak memory. At least `runs` pairs, more for a
    short line (after a warm-up says how long a pair takes). The targets are
    printed beside the figures, never enforced."""
    pairs = runs
    if warm_up:
        pair_seconds = run_once(ours, env).wall + run_once(peer, env).wall
        pairs = max(runs, min(MOST_PAIRS, int(SHORT_LINE_SECONDS / pair_seconds)))
    ours_runs, peer_runs, ratios = [], [], []
    for _ in range(pairs):
        ours_runs.append(run_once(ours, env))
        peer_runs.append(run_once(peer, env))
        ratios.append(getattr(ours_runs[-1], figure) / getattr(peer_runs[-1], figure))
    ratio = statistics.median(ratios)
    peak = max(run.peak_mb for run in ours_runs)

    def median(runs_of):
        seconds = statistics.median(getattr(r, figure) for r in runs_of)
        # A command of milliseconds shows them.
        return f"{seconds * 1000:.2f} ms" if seconds < 0.1 else f"{seconds:.3f} s"
    line = (f"{title}: ours {median(ours_runs)}, peer {median(peer_runs)} "
            f"({figure}, {pairs} pairs), ratio {ratio:.2f}")
    if target is not None:
        line += f" [target <= {target}: {'met' if ratio <= target else 'MISSED'}]"
    line += (f", peak memory ours {peak:.0f} MB, peer "
             f"{max(run.peak_mb for run in peer_runs):.0f} MB")
    if memory_target_mb is not None:
        verdict = "met" if peak <= memory_target_mb else "MISSED"
        line += f" [target <= {memory_target_mb} MB: {verdict}]"
    print(line, flush=True)
    return ratio, peak
