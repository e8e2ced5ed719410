"""Checks on several threads at once, and Ctrl-C during a long read."""

import concurrent.futures
import os
import signal
import threading
import time

import pytest

import zelvik
from conftest import fields, result_database, source_of_each_type, stored_rows

THREADS = 4


def outcome(source, folder, index):
    """Both calls on one source: what validate found, and what check stored."""
    found = zelvik.validate(source.description, source.type, system_dir=source.system_dir)
    with zelvik.settings(system_dir=source.system_dir):
        run = zelvik.check(result_database(folder / f"{index}.db"), source.description,
                           source.type)
    return ([fields(r) + (r.detail,) for r in found.records], found.verdict,
            [fields(r) for r in run.records], stored_rows(folder / f"{index}.db"))


def test_four_threads_check_every_source_type_as_one_thread_does(tmp_path):
    sources = source_of_each_type()
    alone = [outcome(source, tmp_path, f"alone-{i}") for i, source in enumerate(sources)]
    # Every thread checks every source, each starting at another one.
    jobs = [(t, (t + k) % len(sources)) for t in range(THREADS) for k in range(len(sources))]
    with concurrent.futures.ThreadPoolExecutor(THREADS) as pool:
        together = list(pool.map(
            lambda job: outcome(sources[job[1]], tmp_path, f"{job[0]}-{job[1]}"), jobs))
    for (thread, index), got in zip(jobs, together):
        assert got == alone[index], (thread, sources[index])


def test_a_check_lets_other_threads_run(large_workbook):
    finished = threading.Event()
    ran = 0

    def check():
        try:
            zelvik.validate(large_workbook.description, large_workbook.type,
                            system_dir=large_workbook.system_dir)
        finally:
            finished.set()

    thread = threading.Thread(target=check)
    thread.start()
    while not finished.is_set():
        ran += 1
        time.sleep(0.001)
    thread.join()
    # Under a held GIL this thread would not have run at all while the read went on.
    assert ran > 20


def uninterrupted_seconds(source):
    """How long a check takes, on a thread of its own: a thread keeps the
    last workbook it read."""
    took = []

    def check():
        start = time.monotonic()
        zelvik.validate(source.description, source.type, system_dir=source.system_dir)
        took.append(time.monotonic() - start)

    thread = threading.Thread(target=check)
    thread.start()
    thread.join()
    return took[0]


# With a listener of its own, the signal is sent once the read has begun;
# without one, a quarter into the time the whole check takes, so that only
# the module's own look at the signals can stop it.
@pytest.mark.parametrize("listening", [True, False], ids=["with listener", "without"])
def test_ctrl_c_during_a_long_read_stops_it_within_a_second(large_workbook, tmp_path, listening):
    if threading.current_thread() is not threading.main_thread():
        pytest.skip("signals reach the main thread only")
    delay = 0.0
    if not listening:
        whole = uninterrupted_seconds(large_workbook)
        if whole < 0.3:
            pytest.skip(f"the read takes only {whole:.2f} s here")
        delay = whole / 4
    before = [("X", "", "old", "", "kept")]
    result = result_database(tmp_path / "r.db", before)
    reading = threading.Event()
    if not listening:
        reading.set()
    sent = []

    def interrupt():
        reading.wait(30)
        time.sleep(delay)
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    def listen(step):
        if step.done:
            reading.set()

    sender = threading.Thread(target=interrupt)
    sender.start()
    with zelvik.settings(system_dir=large_workbook.system_dir):
        with pytest.raises(KeyboardInterrupt):
            zelvik.check(result, large_workbook.description, large_workbook.type,
                         progress=listen if listening else None)
    raised = time.monotonic()
    sender.join()
    assert raised - sent[0] < 1.0
    assert stored_rows(tmp_path / "r.db") == before
