"""Whole-process timing of two commands against each other, run in turn."""

import os
import statistics
import subprocess
import time


def run_once(command, env=None):
    """Runs a command to its end; returns (wall seconds, peak RSS in MB)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=env)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code not in (0, 1):  # 1 is a False verdict, a normal answer
        raise RuntimeError(f"{command[0]} ended with status {code}")
    return wall, usage.ru_maxrss / 1024.0


def compare(title, ours, peer, runs=5, env=None):
    """Runs ours and peer alternately; prints and returns the median ratio ours/peer."""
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
    print(f"{title}: ours {statistics.median(ours_times):.3f} s, peer "
          f"{statistics.median(peer_times):.3f} s, ratio {ratio:.2f} "
          f"(peak memory ours {max(ours_peaks):.0f} MB)")
    return ratio
