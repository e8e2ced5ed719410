"""Whole-process timing of two commands against each other, run in turn."""

import os
import statistics
import subprocess
import tempfile
import time


def run_once(command, env=None):
    """Runs a command to its end; returns (wall seconds, peak RSS in MB)."""
    with tempfile.TemporaryFile() as errors:  # a file, so a chatty command cannot block
        start = time.perf_counter()
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=errors, env=env)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        errors.seek(0)
        message = errors.read().decode(errors="replace").strip()
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 1):  # 1 is a False verdict, a normal answer
        raise RuntimeError(f"{command[0]} ended with status {code}: {message}")
    return wall, usage.ru_maxrss / 1024.0


def compare(title, ours, peer, runs=5, env=None, target=None, memory_target_mb=None,
            warm_up=True):
    """Runs ours and peer alternately, after one warm-up each unless the files
    are known to be in the page cache already; prints and returns the median
    ratio ours/peer and our peak memory. The targets are printed beside the
    figures, never enforced."""
    if warm_up:
        run_once(ours, env)
        run_once(peer, env)
    ours_times, peer_times, ratios, ours_peaks = [], [], [], []
    for _ in range(runs):
        ours_wall, ours_peak = run_once(ours, env)
        peer_wall, _ = run_once(peer, env)
        ours_times.append(ours_wall)
        peer_times.append(peer_wall)
        ours_peaks.append(ours_peak)
        ratios.append(ours_wall / peer_wall)
    ratio = statistics.median(ratios)
    peak = max(ours_peaks)
    line = (f"{title}: ours {statistics.median(ours_times):.3f} s, peer "
            f"{statistics.median(peer_times):.3f} s, ratio {ratio:.2f}")
    if target is not None:
        line += f" [target <= {target}: {'met' if ratio <= target else 'MISSED'}]"
    line += f", peak memory ours {peak:.0f} MB"
    if memory_target_mb is not None:
        verdict = "met" if peak < memory_target_mb else "MISSED"
        line += f" [target < {memory_target_mb} MB: {verdict}]"
    print(line, flush=True)
    return ratio, peak
