"""The zelvik command run as a whole process under zelvik-bench-measure, with a wall-clock
limit and a memory guard, and what it answered."""

import json
import os
import resource
import shutil
import signal
import subprocess
import threading
from dataclasses import dataclass, field

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_LIMIT = 60
# Past this the command is killed, so that an input read without end cannot take the
# machine down with it.
MEMORY_GUARD_MB = 6144


@dataclass
class Outcome:
    exit: str = ""
    verdict: str = "-"
    first: str = "-"
    cause: str = ""
    wall: float = None
    peak_mb: float = None
    also: str = ""
    hung: bool = False
    signalled: bool = False
    records: list = field(default_factory=list)
    error: str = ""
    output: str = ""
    wrong: str = ""  # the complaint of a row that sums up several runs
    unexercised: str = ""  # why the row did not reach what it is about

    def kinds(self):
        return {record.get("Type") for record in self.records}


def shorten(text, width=110):
    text = " ".join(text.split())
    return text if len(text) <= width else text[:width - 1] + "…"


def signal_name(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return f"signal {number}"


def descendants(pid):
    found, todo = [], [pid]
    while todo:
        parent = todo.pop()
        try:
            tasks = os.listdir(f"/proc/{parent}/task")
        except OSError:
            continue
        for task in tasks:
            try:
                with open(f"/proc/{parent}/task/{task}/children") as children:
                    todo.extend(int(child) for child in children.read().split())
            except OSError:
                pass
        if parent != pid:
            found.append(parent)
    return found


def session_members(session):
    members = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if int(fields[3]) == session and int(entry) != session and fields[0] != "Z":
            members.append(int(entry))
    return members


def process_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as comm:
            return comm.read().strip()
    except OSError:
        return ""


def status_mb(pid, key):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(key + ":"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return 0


def has_open(pid, path):
    try:
        return any(os.readlink(f"/proc/{pid}/fd/{fd}") == path
                   for fd in os.listdir(f"/proc/{pid}/fd"))
    except OSError:
        return False


class _Guard(threading.Thread):
    """Watches the processes of a running command: keeps their peak so far, and kills
    them when together they hold more than MEMORY_GUARD_MB."""

    def __init__(self, pid):
        super().__init__()
        self.pid = pid
        self.done = threading.Event()
        self.peak_mb = 0
        self.stopped_at_mb = None

    def run(self):
        while not self.done.wait(0.02):
            pids = descendants(self.pid)
            self.peak_mb = max(self.peak_mb, sum(status_mb(pid, "VmHWM") for pid in pids))
            resident = sum(status_mb(pid, "VmRSS") for pid in pids)
            if resident > MEMORY_GUARD_MB:
                self.stopped_at_mb = resident
                kill(pids + [self.pid])
                return


def kill(pids):
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


class Zelvik:
    """The zelvik command of one build, run under the measuring launcher."""

    def __init__(self, build, scratch):
        self.tool = os.path.join(build, "tools", "zelvik", "zelvik")
        self.measure = os.path.join(build, "bench", "zelvik-bench-measure")
        registry = os.path.join(scratch, "registry")
        subprocess.run([self.tool, "register", "--registry-dir", registry], check=True,
                       stdout=subprocess.DEVNULL)
        # The library reads the zh-CN catalogue; the English texts under that name
        # keep the table readable.
        messages = os.path.join(scratch, "messages")
        os.makedirs(messages)
        shutil.copy(os.path.join(ROOT, "src", "maker", "messages", "en-US.txt"),
                    os.path.join(messages, "zh-CN.txt"))
        self.env = dict(os.environ, ZELVIK_REGISTRY_DIR=registry, ZELVIK_MESSAGES_DIR=messages)
        usage = subprocess.run([self.tool, "--help"], capture_output=True, text=True).stdout
        self.has_check = "zelvik check" in usage

    def validate(self, path, source_type, system_dir, source=None, source_file=None, **options):
        """source_file names a file holding the source description instead."""
        if source_file is not None:
            given = ["--source-file", source_file]
        else:
            given = ["--source", source if source is not None else f"Source;Data Source={path}"]
        return self.run(["validate"] + given + ["--type", str(source_type),
                         "--system-dir", system_dir, "--format", "json"], **options)

    def check(self, result, path, source_type, system_dir, **options):
        return self.run(["check", "--result", f"Provider=SQLite;Data Source={result}",
                         "--source", f"Source;Data Source={path}", "--type", str(source_type),
                         "--system-dir", system_dir, "--format", "json", "--quiet"], **options)

    def run(self, args, limit=DEFAULT_LIMIT, env=None, watch=None, read_only=False,
            file_size_limit=None):
        """Runs the command to its end or for `limit` seconds. `watch(launcher pid, done
        event)` runs beside it on a thread. With read_only, root runs it without the
        capabilities that let it write past permissions; file_size_limit is RLIMIT_FSIZE."""
        command = [self.tool] + args
        if read_only and os.geteuid() == 0:
            command = ["setpriv", "--bounding-set=-dac_override,-dac_read_search"] + command

        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

        report_read, report_write = os.pipe()
        try:
            process = subprocess.Popen(
                [self.measure, str(report_write)] + command, stdin=subprocess.DEVNULL,
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, pass_fds=[report_write],
                start_new_session=True, env=dict(self.env, **(env or {})),
                preexec_fn=limit_file_size if file_size_limit is not None else None)
        except OSError as error:
            os.close(report_read)
            return Outcome(exit="not run", cause=f"the kernel refuses to start it: {error}")
        finally:
            os.close(report_write)
        guard = _Guard(process.pid)
        guard.start()
        watcher = threading.Thread(target=watch, args=(process.pid, guard.done)) if watch else None
        if watcher:
            watcher.start()
        outcome = Outcome()
        try:
            stdout, stderr = process.communicate(timeout=limit)
        except subprocess.TimeoutExpired:
            outcome.hung = True
            kill(descendants(process.pid) + [process.pid])
            stdout, stderr = process.communicate()
        guard.done.set()
        guard.join()
        if watcher:
            watcher.join()
        left = [] if outcome.hung or guard.stopped_at_mb else session_members(process.pid)
        if left:
            outcome.also = "left running: " + ", ".join(sorted(map(process_name, left)))
            kill(left)
        with os.fdopen(report_read) as report:
            measured = report.read().split()
        outcome.output = (stdout + stderr).decode(errors="replace")
        if outcome.hung or guard.stopped_at_mb or not measured:
            outcome.peak_mb = guard.stopped_at_mb or guard.peak_mb or None
            outcome.exit = (f"hung after {limit} s" if outcome.hung else
                            f"killed at {guard.stopped_at_mb:.0f} MB")
            outcome.cause = "killed"
            return outcome
        status, wall, peak_kib = int(measured[0]), float(measured[1]), int(measured[2])
        outcome.wall, outcome.peak_mb = wall, peak_kib / 1024
        if os.WIFSIGNALED(status):
            outcome.signalled = True
            outcome.exit = signal_name(os.WTERMSIG(status))
        else:
            outcome.exit = str(os.WEXITSTATUS(status))
        self._read_answer(outcome, stdout.decode(errors="replace"),
                          stderr.decode(errors="replace"))
        return outcome

    @staticmethod
    def _read_answer(outcome, stdout, stderr):
        try:
            answer = json.loads(stdout)
        except ValueError:
            answer = {}
        if answer.get("verdict") is not None:
            outcome.verdict = "True" if answer["verdict"] else "False"
        outcome.records = answer.get("errors", [])
        if answer.get("error"):
            error = answer["error"]
            outcome.error = error.get("detail") or error.get("description", "")
        lines = [line for line in stderr.splitlines() if line.strip()]
        if outcome.exit not in ("0", "1") and lines:
            if outcome.records:
                outcome.also = "said: " + lines[-1]
            elif not outcome.error:
                outcome.error = lines[-1]
        if outcome.records:
            first = outcome.records[0]
            outcome.first = " ".join(filter(None, (first.get("Type"), first.get("TypeValue"))))
            outcome.cause = first.get("Detail") or first.get("ErrInfo", "")
            if len(outcome.records) > 1:
                outcome.cause += f" (+{len(outcome.records) - 1} more)"
        elif outcome.error:
            outcome.cause = outcome.error
        elif outcome.signalled:
            outcome.cause = "no answer"
