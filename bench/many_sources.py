"""zelvik run over many sources of mixed kinds: the run file, the same checks
as single commands one after the other and under xargs, and the peak memory
of a run's processes together (a child's own peak says nothing of its
siblings)."""

import os
import shlex
import subprocess
import time

import datasets
import etl_config

SQLITE_TABLES = [("t", [("id", "INTEGER"), ("c", "VARCHAR(40)"), ("n", "DOUBLE")])]


def sources(bench, nwind):
    """The kinds a run mixes: (name, type, path, system dir), each configured."""
    data = bench.data
    maker = bench.program("zelvik-bench-make-xlsx")
    kinds = []
    sqlite = datasets.sqlite_file(data, 200_000)
    system = os.path.join(data, "system-many-sqlite")
    etl_config.write_sqlite_config(system, SQLITE_TABLES)
    kinds.append(("sqlite", 1, sqlite, system))
    xlsx = datasets.xlsx_file(data, maker, 50_000, 20)
    system = os.path.join(data, "system-many-xlsx")
    etl_config.write_workbook_config(system, "Data", 20)
    kinds.append(("xlsx", 2, xlsx, system))
    xls = datasets.xls_file(data, 20_000, 20)
    system = os.path.join(data, "system-many-xls")
    etl_config.write_workbook_config(system, "Data", 20)
    kinds.append(("xls", 2, xls, system))
    if os.path.isfile(nwind):
        system = os.path.join(data, "system-many-nwind")
        etl_config.write_access_config(system, nwind)
        kinds.append(("mdb", 1, nwind, system))
    return kinds


def checks(bench, nwind, count):
    """`count` checks taking the kinds in turn; every fourth stores its records
    into a result database of its own (check), the rest are validated."""
    kinds = sources(bench, nwind)
    results = os.path.join(bench.data, "many-results")
    os.makedirs(results, exist_ok=True)
    made = []
    for i in range(count):
        kind, source_type, path, system = kinds[i % len(kinds)]
        result = None
        if i % 4 == 3:
            result = f"Provider=SQLite;Data Source={os.path.join(results, f'{i}.db')}"
        made.append((f"{kind}-{i:03}", source_type, path, system, result))
    return made


def run_file(bench, made):
    path = os.path.join(bench.data, f"many-{len(made)}.yaml")
    with open(path, "w", encoding="utf-8") as out:
        out.write("checks:\n")
        for name, source_type, source, system, result in made:
            out.write(f"  - name: {name}\n    type: {source_type}\n"
                      f"    source: \"Source;Data Source={source}\"\n"
                      f"    config: {os.path.join(system, 'ETLConfig.xml')}\n")
            if result:
                out.write(f"    result: \"{result}\"\n")
    return path


def _command(bench, check):
    """One check as the single command that `zelvik run` gives it."""
    _, source_type, source, system, result = check
    command = [bench.tool, "check" if result else "validate", "--source",
               f"Source;Data Source={source}", "--type", str(source_type),
               "--system-dir", system, "--format", "json", "--quiet"]
    if result:
        command[2:2] = ["--result", result]
    return command


def one_after_another(bench, made):
    """A shell script of the same checks as single commands, in turn; it ends
    with status 0 or 1 as long as each check did."""
    path = os.path.join(bench.data, f"many-{len(made)}.sh")
    lines = ["status=0"]
    for check in made:
        lines.append(f"{shlex.join(_command(bench, check))} >/dev/null; s=$?; "
                     "[ $s -le 1 ] || status=$s")
    lines.append("exit $status")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    return path


def under_xargs(bench, made, jobs):
    """A shell script that hands the same single commands to xargs, `jobs` at
    once: a scheduler of the system's own, no more than a fork and exec per
    check. xargs says only that some command ended otherwise than with 0
    (123), so the script ends with 1 then; the run beside it shows whether
    each check ended with 0 or 1."""
    lines = os.path.join(bench.data, f"many-{len(made)}.lines")
    with open(lines, "w", encoding="utf-8") as out:
        for check in made:
            out.write(shlex.join(_command(bench, check)[1:]) + "\n")
    path = os.path.join(bench.data, f"many-{len(made)}-xargs.sh")
    with open(path, "w", encoding="utf-8") as out:
        out.write(f"xargs -P {jobs} -L 1 -a {shlex.quote(lines)} {shlex.quote(bench.tool)} "
                  ">/dev/null\ns=$?\n[ $s -eq 123 ] && exit 1\nexit $s\n")
    return path


def _tree_rss_kib(root):
    """The resident memory of root and every process below it."""
    parents, rss = {}, {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{name}/statm") as statm:
                pages = int(statm.read().split()[1])
        except (OSError, IndexError, ValueError):
            continue
        parents[int(name)] = int(fields[1])
        rss[int(name)] = pages * os.sysconf("SC_PAGE_SIZE") // 1024
    total = 0
    for pid in rss:
        walk = pid
        while walk not in (0, 1) and walk != root:
            walk = parents.get(walk, 0)
        if walk == root:
            total += rss[pid]
    return total


def peak_memory_mb(command, env):
    """Runs the command once, sampling the memory of its processes together."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=env)
    peak = 0
    while process.poll() is None:
        peak = max(peak, _tree_rss_kib(process.pid))
        time.sleep(0.01)
    return peak / 1024.0
