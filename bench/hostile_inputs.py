#!/usr/bin/python3
"""Runs the zelvik command on hostile inputs, one whole process each, and prints one
Markdown table: the input, what the check reports (exit status, verdict, first record,
a short cause), the wall time and the command's own peak memory, and whether that is
what a sound check answers.

    bench/hostile_inputs.py [--only SECTION|WORD]... [--verbose]

Builds the tree with scripts/build unless ZELVIK_BUILD_DIR names a build that is
already there. The inputs are made in a temporary folder that goes at the end. Rows
that need the shared test files (ZELVIK_TESTDATA_DIR, else ../shared/testdata) say so
and are skipped when those are absent."""

import argparse
import json
import os
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, BENCH_DIR)

import etl_config  # noqa: E402
import hostile_files as files  # noqa: E402
from zelvik_process import (Outcome, Zelvik, descendants, has_open, process_name,  # noqa: E402
                            shorten, signal_name)

ROOT = os.path.dirname(BENCH_DIR)
TESTDATA = os.path.realpath(os.environ.get(
    "ZELVIK_TESTDATA_DIR", os.path.join(os.path.dirname(ROOT), "shared", "testdata")))
PASSWORD = "Pw-never-shown-7Q"
TIME_CAP_S = 10  # far beyond what any of these small inputs needs
MEMORY_CAP_MB = 256
HELPER_NAME = "zelvik-mdb-help"  # the reader helper, cut to 15 bytes as /proc shows it


def _first_difference(outcome, intact):
    for record in outcome.records:
        if record not in intact.records:
            return f"[{record.get('Type', '')}] {shorten(record.get('ErrInfo', ''), 50)}"
    return "a record of the intact file missing"


# What a sound check answers. Each returns a complaint, or "" when the outcome is right.

def matches(outcome):
    return "" if outcome.verdict == "True" else "should match"


def differs(outcome):
    if outcome.verdict != "False" or not outcome.kinds() <= {"T", "C"} or not outcome.records:
        return "should be False with T/C records only"
    return ""


def refused(outcome):
    if outcome.verdict == "True":
        return "a damaged or hostile input passes"
    if "S" in outcome.kinds() or outcome.exit in ("2", "3"):
        return ""
    return "should be refused with an S record or an error"


def refused_or_read_as(intact):
    """A damaged copy of a file: refused, or read exactly as the intact file."""
    def judge(outcome):
        if outcome.verdict == intact.verdict and outcome.records == intact.records:
            return ""
        if outcome.verdict == "True" and intact.verdict == "False":
            return "passes where the intact file does not"
        return refused(outcome) and "read partially, without an S record"
    return judge


def refused_saying(word):
    """Refused, with a cause that says so (\"too large\", not \"cannot open\")."""
    def judge(outcome):
        if wrong := refused(outcome):
            return wrong
        return "" if word in outcome.cause.lower() else f"the cause does not say \"{word}\""
    return judge


def compared(outcome):
    """The source compared with its configuration, whatever the answer."""
    return "" if outcome.verdict == "True" else differs(outcome)


def answered(outcome):
    """Read in bounded memory, or refused."""
    return "" if outcome.verdict == "True" else refused(outcome)


def refused_or_false(outcome):
    return "" if outcome.verdict != "True" else "should not match"


def once(make):
    """make(), run the first time it is asked for."""
    made = []

    def get():
        if not made:
            made.append(make())
        return made[0]
    return get


@dataclass
class Row:
    title: str
    run: object  # callable() -> Outcome
    wanted: object = refused  # callable(Outcome) -> complaint
    memory_cap_mb: float = MEMORY_CAP_MB
    time_cap_s: float = TIME_CAP_S
    needs_testdata: bool = False


def complaint(row, outcome):
    if outcome.exit in ("not available", "not run"):
        return "n/a"
    found = []
    if outcome.hung:
        found.append("hangs")
    if outcome.signalled:
        found.append(f"killed by {outcome.exit}")
    if PASSWORD in outcome.output:
        found.append("shows the password")
    if outcome.peak_mb and outcome.peak_mb > row.memory_cap_mb:
        found.append(f"memory over {row.memory_cap_mb} MB")
    if outcome.wall and outcome.wall > row.time_cap_s:
        found.append(f"slower than {row.time_cap_s} s")
    if not outcome.hung and not outcome.signalled:
        if wrong := row.wanted(outcome):
            found.append(wrong)
    if found:
        return "WRONG: " + "; ".join(found)
    return "n/a: " + outcome.unexercised if outcome.unexercised else "ok"


def _cell(text, width=110):
    return shorten(str(text), width).replace("|", "\\|")


def print_header():
    print("| Input | Exit | Verdict | First record | Cause | Wall | Peak | Also seen | Judged |")
    print("|---|---|---|---|---|---|---|---|---|", flush=True)


def print_row(title, outcome, judged):
    wall = f"{outcome.wall:.2f} s" if outcome.wall is not None else "-"
    peak = f"{outcome.peak_mb:.0f} MB" if outcome.peak_mb else "-"
    if outcome.hung and outcome.peak_mb:
        peak = f"≥ {outcome.peak_mb:.0f} MB"
    cells = [title, outcome.exit, outcome.verdict, outcome.first, outcome.cause, wall, peak,
             outcome.also, judged]
    widths = [110] * len(cells)
    widths[4] = 160  # the cause: where a record's detail says what failed
    print("| " + " | ".join(_cell(cell, width) for cell, width in zip(cells, widths)) + " |",
          flush=True)


class Inputs:
    """Makes the inputs of each row in its own folder and builds the rows."""

    def __init__(self, zelvik, scratch):
        self.zelvik = zelvik
        self.scratch = scratch
        self.count = 0
        self.orders_config = self.config([files.ORDERS_FACT])

    def folder(self, name="input"):
        self.count += 1
        path = os.path.join(self.scratch, f"{self.count:03d}-{name}")
        os.makedirs(path)
        return path

    def config(self, facts=None, text=None):
        return files.write_config(self.folder("system"), facts, text)

    def sqlite(self, **options):
        return files.sqlite_source(os.path.join(self.folder("sqlite"), "source.db"), **options)

    def testdata(self, *parts):
        return os.path.join(TESTDATA, *parts)

    # Rows ---------------------------------------------------------------------------

    def access_rows(self):
        whole = self.testdata("mdb", "test2V2000.mdb")
        # Columns whose types the file states as configured; four of them hold nulls.
        config = self.config([("MSP_PROJECTS", [
            ("PROJ_ID", "INT", ""), ("PROJ_NAME", "CHAR", "255"),
            ("PROJ_PROJECT", "CHAR", "203"), ("PROJ_TYPE", "INT", ""),
            ("PROJ_CHECKEDOUTDATE", "DATE", ""), ("PROJ_INFO_STATUS_DATE", "DATE", "")])])
        intact = once(lambda: self.zelvik.validate(whole, 1, config))

        def damaged(make):
            return lambda: self.zelvik.validate(make(self.folder("mdb")), 1, config)

        def like_intact(outcome):
            return refused_or_read_as(intact())(outcome)

        def sweep():
            return self.sweep(whole, 4096, lambda path: self.zelvik.validate(path, 1, config),
                              intact())

        yield Row("test2V2000.mdb intact (the reference: 4 columns hold nulls)", intact,
                  differs, needs_testdata=True)
        yield Row("test2V2000.mdb cut at 131,072 bytes", damaged(
            lambda d: files.truncated(whole, os.path.join(d, "cut.mdb"), 131072)),
            like_intact, needs_testdata=True)
        yield Row("test2V2000.mdb with its second half zeroed", damaged(
            lambda d: files.half_zeroed(whole, os.path.join(d, "zeroed.mdb"))),
            like_intact, needs_testdata=True)
        yield Row("test2V2000.mdb cut at every 4,096-byte page", sweep, lambda o: o.wrong,
                  needs_testdata=True)
        yield Row("test2V2000.mdb: its first page, then random bytes", damaged(
            lambda d: files.random_bytes(os.path.join(d, "random.mdb"), 262144, whole, 4096)),
            like_intact, needs_testdata=True)
        yield Row(".mdb of 262,144 random bytes", damaged(
            lambda d: files.random_bytes(os.path.join(d, "random.mdb"), 262144)))
        nwind = self.testdata("mdb", "nwind.mdb")
        nwind_config = once(lambda: self.access_config(nwind))
        undisturbed = once(lambda: self.zelvik.validate(nwind, 1, nwind_config()))

        def crash_told(outcome):
            """A crash between requests may cost nothing; one in a request ends the check
            with a cause that names it."""
            if outcome.records == undisturbed().records:
                return ""
            if wrong := refused(outcome):
                return wrong
            causes = [record.get("Detail") or record.get("ErrInfo", "")
                      for record in outcome.records if record.get("Type") == "S"]
            if not any("signal" in cause.lower() for cause in causes + [outcome.error]):
                return "the cause does not say that the reader crashed"
            return ""

        yield Row("nwind.mdb, the reader helper stopped (SIGSTOP) while it reads "
                  "(ZELVIK_MDB_TIME_LIMIT=5)",
                  lambda: self.signalled_helper(nwind, nwind_config(), signal.SIGSTOP),
                  refused, needs_testdata=True)
        yield Row("nwind.mdb, the reader helper crashing (SIGSEGV) while it reads",
                  lambda: self.signalled_helper(nwind, nwind_config(), signal.SIGSEGV),
                  crash_told, needs_testdata=True)

    def access_config(self, path):
        """Every column of every user table, as mdb-schema states it."""
        system_dir = self.folder("system")
        etl_config.write_access_config(system_dir, path)
        return system_dir

    def signalled_helper(self, path, system_dir, number):
        """Validates the file and sends the reader helper `number` once it has the file
        open."""
        sent = []

        def watch(pid, done):
            while not done.is_set() and not sent:
                for child in descendants(pid):
                    if process_name(child) == HELPER_NAME and has_open(child, path):
                        os.kill(child, number)
                        sent.append(child)
                        break
                time.sleep(0.001)

        outcome = self.zelvik.validate(path, 1, system_dir, watch=watch, limit=30,
                                       env={"ZELVIK_MDB_TIME_LIMIT": "5"})
        outcome.also = (f"{signal_name(number)} sent to the reader" if sent
                        else "the reader ended before it could be stopped")
        return outcome

    def sweep(self, whole, step, validate, intact):
        """Every cut of `whole` at a multiple of `step`, summed up in one outcome."""
        size = os.path.getsize(whole)
        cuts = list(range(step, size, step))
        if len(cuts) > 64:
            cuts = [size * i // 65 for i in range(1, 65)]
        folder = self.folder("cuts")
        tally = {"read as intact": 0, "refused": 0, "partial": 0, "passed": []}
        summary = Outcome(exit="", wall=0.0, peak_mb=0.0)
        exits, example = set(), ""
        for cut in cuts:
            path = files.truncated(whole, os.path.join(folder, f"cut{cut}"), cut)
            outcome = validate(path)
            os.remove(path)
            exits.add(outcome.exit)
            summary.wall = max(summary.wall, outcome.wall or 0)
            summary.peak_mb = max(summary.peak_mb, outcome.peak_mb or 0)
            summary.hung |= outcome.hung
            summary.signalled |= outcome.signalled
            judged = refused_or_read_as(intact)(outcome)
            if outcome.verdict == "True" and intact.verdict != "True":
                tally["passed"].append(cut)
            elif judged:
                tally["partial"] += 1
                if not example:
                    example = f"at {cut:,}: {_first_difference(outcome, intact)}"
            elif outcome.records == intact.records and outcome.verdict == intact.verdict:
                tally["read as intact"] += 1
            else:
                tally["refused"] += 1
        summary.exit = ", ".join(sorted(exits))
        summary.verdict = f"True × {len(tally['passed'])}" if tally["passed"] else "never True"
        summary.cause = (f"{len(cuts)} cuts: {tally['refused']} refused, {tally['read as intact']} "
                         f"read as intact, {tally['partial']} partial, {len(tally['passed'])} pass")
        if tally["passed"]:
            summary.cause += " (at " + ", ".join(f"{cut:,}" for cut in tally["passed"][:4]) + ")"
        if example:
            summary.cause += "; partial " + example
        summary.also = "wall and peak: the largest of the cuts"
        if tally["passed"] or tally["partial"]:
            summary.wrong = "some cuts pass or read partially"
        return summary

    def paths_rows(self):
        source = self.sqlite()

        def fifo():
            path = os.path.join(self.folder("fifo"), "source")
            os.mkfifo(path)
            return path

        for source_type in (1, 2):
            yield Row(f"a FIFO as Data Source, type {source_type}",
                      lambda t=source_type: self.zelvik.validate(fifo(), t, self.orders_config,
                                                                 limit=20))
            yield Row(f"/dev/zero as Data Source, type {source_type}",
                      lambda t=source_type: self.zelvik.validate("/dev/zero", t,
                                                                 self.orders_config, limit=20))

        def config_at(target, make_fifo=False):
            system_dir = self.folder("system")
            config = os.path.join(system_dir, "ETLConfig.xml")
            if make_fifo:
                os.mkfifo(config)
            else:
                os.symlink(target, config)
            return self.zelvik.validate(source, 1, system_dir, limit=20)

        yield Row("ETLConfig.xml a FIFO", lambda: config_at(None, make_fifo=True))
        yield Row("ETLConfig.xml a link to /dev/zero", lambda: config_at("/dev/zero"))
        yield Row("ETLConfig.xml a link to /dev/urandom", lambda: config_at("/dev/urandom"))

    def sqlite_rows(self):
        def wal_source(read_only_folder, writer_open):
            folder = self.folder("wal")
            path = files.sqlite_source(os.path.join(folder, "source.db"), wal=True)
            writer = None
            if writer_open:
                # A committed NULL that stays in the -wal while the writer is open.
                writer = sqlite3.connect(path, isolation_level=None)
                writer.execute("PRAGMA wal_autocheckpoint=0")
                writer.execute("INSERT INTO Orders VALUES (0, NULL)")
            before = set(os.listdir(folder))
            if read_only_folder:
                os.chmod(folder, 0o555)
            try:
                outcome = self.zelvik.validate(path, 1, self.orders_config,
                                               read_only=read_only_folder)
            finally:
                os.chmod(folder, 0o755)
                if writer:
                    writer.close()
            created = sorted(set(os.listdir(folder)) - before)
            outcome.also = ("created beside it: " + ", ".join(created) if created
                            else "nothing created beside it")
            return outcome

        def nothing_created(wanted):
            def judge(outcome):
                wrong = wanted(outcome)
                if outcome.also.startswith("created"):
                    wrong = "; ".join(filter(None, [wrong, "writes beside the source"]))
                return wrong
            return judge

        yield Row("SQLite source in WAL mode", lambda: wal_source(False, False),
                  nothing_created(matches))
        yield Row("SQLite source in WAL mode, in a read-only folder",
                  lambda: wal_source(True, False), nothing_created(matches))
        yield Row("SQLite source in WAL mode, read-only folder, a writer holding a committed NULL "
                  "in the -wal", lambda: wal_source(True, True), nothing_created(differs))
        whole = self.sqlite(null_last=True, rows=2000)
        intact = once(lambda: self.zelvik.validate(whole, 1, self.orders_config))

        def like_intact(outcome):
            return refused_or_read_as(intact())(outcome)

        def damaged(make):
            return lambda: self.zelvik.validate(make(self.folder("sqlite")), 1,
                                                self.orders_config)

        size = os.path.getsize(whole)
        yield Row("SQLite source intact (the reference: a NULL in the last row)", intact, differs)
        yield Row("SQLite source cut in half", damaged(
            lambda d: files.truncated(whole, os.path.join(d, "cut.db"), size // 2)), like_intact)
        yield Row("SQLite source cut at every 1/64", lambda: self.sweep(
            whole, max(1, size // 65), lambda p: self.zelvik.validate(p, 1, self.orders_config),
            intact()), lambda o: o.wrong)
        yield Row("SQLite source: its first 100 bytes, then random bytes", damaged(
            lambda d: files.random_bytes(os.path.join(d, "random.db"), size, whole, 100)),
            like_intact)
        yield Row("SQLite source of random bytes", damaged(
            lambda d: files.random_bytes(os.path.join(d, "random.db"), size)), like_intact)

    def names_rows(self):
        names = ["Bra]cket", "O'Brien", "semi;colon", "equals=sign", "new\nline", "n" * 10000]
        facts = [(name, [(name, "CHAR", "20")]) for name in names]
        described = "], ', ;, =, a newline, 10,000 characters"
        source = self.sqlite(tables=names)
        yield Row(f"SQLite tables and columns named with {described}, all configured",
                  lambda: self.zelvik.validate(source, 1, self.config(facts)), matches)
        hostile = ["x] WHERE 1=1 --", "x' OR '1'='1", "x; DROP TABLE Orders", "x=y", "x\ny",
                   "m" * 10000]
        yield Row(f"configured tables and columns with {described}, absent from the source",
                  lambda: self.zelvik.validate(
                      source, 1, self.config([(n, [(n, "CHAR", "20")]) for n in hostile])),
                  differs)

        def workbook():
            sheets = [(name, files.table_sheet([name], [["x"], ["y"]])) for name in names]
            return files.write_workbook(os.path.join(self.folder("xlsx"), "names.xlsx"), sheets)

        # Jet lists such sheets quoted and changes ] and control characters in headers:
        # not found is an answer, a failure is not.
        yield Row(f".xlsx sheets and headers named with {described}",
                  lambda: self.zelvik.validate(workbook(), 2, self.config(facts)), compared)

        def odd_path():
            folder = os.path.join(self.folder("path"), "it's [odd]\nfolder")
            os.makedirs(folder)
            return files.sqlite_source(os.path.join(folder, "source.db"))

        yield Row("a source file whose path holds ', [, ] and a newline",
                  lambda: self.zelvik.validate(odd_path(), 1, self.orders_config), matches)

    def description_rows(self):
        source = self.sqlite()
        padding = ";x=" + "y" * 20

        def long_description(size):
            text = f"Source;Data Source={source}"
            return text + padding * ((size - len(text)) // len(padding))

        def from_file(size):
            # One argument holds at most 128 KiB: a longer one comes from a file.
            path = os.path.join(self.folder("description"), "source.txt")
            with open(path, "w", encoding="utf-8") as out:
                out.write(long_description(size))
            os.chmod(path, 0o600)
            return self.zelvik.validate(source, 1, self.orders_config, source_file=path)

        yield Row("a 1 MiB source description (the path, then pieces the check ignores), "
                  "read by --source-file", lambda: from_file(1 << 20), matches)
        yield Row("a 128 KiB source description, the most one argument may hold",
                  lambda: self.zelvik.validate(source, 1, self.orders_config,
                                               source=long_description(131071)), matches)
        yield Row("a Data Source path of 100,000 characters",
                  lambda: self.zelvik.validate("/" + "d/" * 50000, 1, self.orders_config))

        def server(accepting):
            listener = socket.socket()
            listener.bind(("127.0.0.1", 0))
            port = listener.getsockname()[1]
            if accepting:
                listener.listen(8)  # the kernel completes connections; nobody answers them
            else:
                listener.close()
            description = f"Source;Server=127.0.0.1,{port};Database=d;User=sa;Password={PASSWORD}"
            try:
                outcome = self.zelvik.validate("", 0, self.orders_config, source=description)
                if accepting:
                    listener.setblocking(False)
                    try:
                        listener.accept()[0].close()
                    except BlockingIOError:
                        outcome.unexercised = "no connection reached the server"
                return outcome
            finally:
                listener.close()

        yield Row("SQL Server source with a password, nothing listening", lambda: server(False))
        yield Row("SQL Server source with a password, a server that accepts and never answers",
                  lambda: server(True), time_cap_s=30)

    def config_rows(self):
        source = self.sqlite()
        secret = os.path.join(self.folder("secret"), "secret.txt")
        with open(secret, "w") as out:
            out.write("Orders")  # read through an entity, this would make the check pass
        text = files.config_text([files.ORDERS_FACT])
        big = "x" * 50000

        def validate(config_text):
            return self.zelvik.validate(source, 1, self.config(text=config_text))

        yield Row("ETLConfig.xml cut in half", lambda: validate(text[:len(text) // 2]))
        with open(files.random_bytes(os.path.join(self.folder("random"), "r"), 4096), "rb") as r:
            noise = r.read().decode("latin-1")
        yield Row("ETLConfig.xml of random bytes", lambda: validate(noise))
        yield Row("ETLConfig.xml with a DOCTYPE, an entity of 50 KB used 50,000 times",
                  lambda: validate(files.config_text(
                      [(files.ORDERS_FACT[0] + "&big;" * 50000, files.ORDERS_FACT[1])],
                      doctype=f'<!ENTITY big "{big}">').replace("&amp;big;", "&big;")))
        yield Row("ETLConfig.xml with a DOCTYPE, nested entities (a billion laughs)",
                  lambda: validate(files.config_text(
                      [("&l9;", files.ORDERS_FACT[1])], doctype=_laughs()).replace(
                          "&amp;l9;", "&l9;")))
        yield Row("ETLConfig.xml naming its table through an external entity (a local file)",
                  lambda: validate(files.config_text(
                      [("&ext;", files.ORDERS_FACT[1])],
                      doctype=f'<!ENTITY ext SYSTEM "file://{secret}">').replace(
                          "&amp;ext;", "&ext;")))
        yield Row("ETLConfig.xml with a bare DOCTYPE and no subset",
                  lambda: validate(text.replace("<ETLConfig>", "<!DOCTYPE ETLConfig>\n<ETLConfig>",
                                                1)), matches)

    def workbooks_rows(self):
        header = ["col0", "col1"]
        data = [[f"row {i}", i] for i in range(1, 300)] + [["last", None]]
        facts = [("Data", [("col0", "CHAR", ""), ("col1", "DEC", "")])]
        config = self.config(facts)
        whole = files.write_workbook(os.path.join(self.folder("xlsx"), "book.xlsx"),
                                     [("Data", files.table_sheet(header, data))])
        xls = os.path.join(self.folder("xls"), "book.xls")
        subprocess.run(["/usr/bin/python3", "-c", _XLS_MAKER, xls], check=True)
        for kind, path in ((".xlsx", whole), (".xls", xls)):
            size = os.path.getsize(path)
            intact = once(lambda path=path: self.zelvik.validate(path, 2, config))

            def like(intact):
                return lambda outcome: refused_or_read_as(intact())(outcome)

            def damaged(make, path=path):
                return lambda: self.zelvik.validate(make(self.folder("book"), path), 2, config)

            yield Row(f"{kind} intact (the reference: a blank in the last row)", intact, differs)
            yield Row(f"{kind} cut in half", damaged(
                lambda d, p, s=size: files.truncated(p, os.path.join(d, "cut" + kind), s // 2)),
                like(intact))
            yield Row(f"{kind} cut at every 1/64", lambda path=path, intact=intact: self.sweep(
                path, max(1, os.path.getsize(path) // 65),
                lambda p: self.zelvik.validate(p, 2, config), intact()), lambda o: o.wrong)
            yield Row(f"{kind} of random bytes", damaged(
                lambda d, p, s=size: files.random_bytes(os.path.join(d, "random" + kind), s)),
                like(intact))
            yield Row(f"{kind}: its first 512 bytes, then random bytes", damaged(
                lambda d, p, s=size: files.random_bytes(os.path.join(d, "random" + kind), s,
                                                        p, 512)), like(intact))

    def xml_rows(self):
        """Each part of a small workbook with a DOCTYPE: an entity expansion, and a
        name read through an external entity from a local file that would make the
        check pass."""
        config = self.config([("Data", [("col0", "CHAR", "")])])
        sheet = files.table_sheet(["col0"], [["x"]])
        base = files.workbook_parts([("Data", sheet)], files.shared_strings(["col0", "x"]))
        strings_sheet = files.sheet_xml({1: [("s", 0)], 2: [("s", 1)]})
        big = "x" * 50000
        # The piece of each part that a local file's text would replace, and that text.
        named = {
            files.CONTENT_TYPES: ('PartName="/xl/workbook.xml"', 'PartName="&ext;"',
                                  "/xl/workbook.xml"),
            files.PACKAGE_RELS: ('Target="xl/workbook.xml"', 'Target="&ext;"', "xl/workbook.xml"),
            files.WORKBOOK: ('name="Data"', 'name="&ext;"', "Data"),
            files.WORKBOOK_RELS: ('Target="worksheets/sheet1.xml"', 'Target="&ext;"',
                                  "worksheets/sheet1.xml"),
            files.STYLES: ('formatCode="yyyy-mm-dd"', 'formatCode="&ext;"', "yyyy-mm-dd"),
            files.SHARED_STRINGS: ("<t>col0</t>", "<t>&ext;</t>", "col0"),
            files.FIRST_SHEET: ("<t>col0</t>", "<t>&ext;</t>", "col0"),
        }
        for part, (plain, through_entity, text) in named.items():
            def make(kind, part=part, plain=plain, through_entity=through_entity, text=text):
                folder = self.folder("xlsx")
                parts = dict(base, **{files.FIRST_SHEET: strings_sheet})
                if part == files.FIRST_SHEET:
                    parts[files.FIRST_SHEET] = sheet
                if kind == "entity":
                    subset = f'<!ENTITY big "{big}">'
                    hostile = parts[part].replace(plain, plain[:-1] + "&big;" * 50000 + '"', 1)
                    if plain.startswith("<t>"):
                        hostile = parts[part].replace(plain, "<t>" + "&big;" * 50000 + "</t>", 1)
                else:
                    secret = os.path.join(folder, "secret.txt")
                    with open(secret, "w") as out:
                        out.write(text)
                    subset = f'<!ENTITY ext SYSTEM "file://{secret}">'
                    hostile = parts[part].replace(plain, through_entity, 1)
                parts[part] = files.with_doctype(hostile, subset)
                return self.zelvik.validate(files.write_zip(
                    os.path.join(folder, "book.xlsx"), parts), 2, config)

            # The reader never opens the content types part: what it holds cannot matter.
            wanted = answered if part == files.CONTENT_TYPES else refused
            yield Row(f".xlsx {part}: DOCTYPE, a 50 KB entity used 50,000 times",
                      lambda make=make: make("entity"), wanted)
            yield Row(f".xlsx {part}: DOCTYPE, its name taken from a local file "
                      "(external entity)", lambda make=make: make("external"), wanted)

    def large_rows(self):
        def strings_bomb(count, length):
            path = os.path.join(self.folder("xlsx"), "strings.xlsx")
            sheet = files.sheet_xml({1: ["col0"], 2: [("s", 0)]})
            files.write_workbook(path, [("Data", sheet)],
                                 files.streamed_strings(count, length))
            outcome = self.zelvik.validate(path, 2, self.config([("Data", [("col0", "CHAR", "")])]),
                                           limit=180)
            outcome.also = f"file {os.path.getsize(path) / files.MIB:.1f} MB"
            return outcome

        too_large = refused_saying("large")
        yield Row(".xlsx whose shared strings are one 3 GiB string",
                  lambda: strings_bomb(1, 3 << 30), too_large, memory_cap_mb=1024, time_cap_s=60)
        yield Row(".xlsx whose shared strings are 3 GiB of distinct 1 MiB strings",
                  lambda: strings_bomb(3072, files.MIB), too_large, memory_cap_mb=1024,
                  time_cap_s=60)

        def sparse(columns):
            path = os.path.join(self.folder("xlsx"), "sparse.xlsx")
            names = [f"c{i}" for i in range(columns)]
            files.write_workbook(path, [("Data", files.sheet_xml(
                {1: names, files.XLSX_MAX_ROWS: [1] * columns}))])
            outcome = self.zelvik.validate(path, 2, self.config(
                [("Data", [(name, "DEC", "") for name in names])]), limit=120)
            outcome.also = f"file {os.path.getsize(path) / 1024:.1f} KB"
            return outcome

        yield Row(".xlsx, 130 columns each with one cell in row 1,048,576",
                  lambda: sparse(130), differs)

        def cells_bomb():
            # 10,000 rows of 16,384 cells, 2.6 GB of XML in 4.7 MB: held as a
            # byte of kind a cell, well inside the model's limit, and read whole.
            path = os.path.join(self.folder("xlsx"), "bomb.xlsx")
            columns = files.XLSX_MAX_COLUMNS
            row = b"<row>" + b"<c><v>1</v></c>" * columns + b"</row>"
            head = b"<row>" + b"".join(files.cell(1, c, f"c{c}").encode()
                                       for c in range(columns)) + b"</row>"
            files.write_workbook(path, [("Data", files.streamed_sheet(head, row, 10000))])
            outcome = self.zelvik.validate(path, 2, self.config(
                [("Data", [("c0", "DEC", "")])]), limit=180)
            outcome.also = f"file {os.path.getsize(path) / files.MIB:.1f} MB"
            return outcome

        yield Row(".xlsx zip bomb: 164 million cells (2.6 GB of sheet XML)", cells_bomb,
                  matches, memory_cap_mb=512, time_cap_s=60)

        def blanks_bomb():
            path = os.path.join(self.folder("xlsx"), "blanks.xlsx")
            head = b'<row r="1">' + files.cell(1, 0, "c0").encode() + b"</row>"
            files.write_workbook(path, [("Data", files.streamed_sheet(
                head, b" " * files.MIB, 4352))])
            outcome = self.zelvik.validate(path, 2, self.config(
                [("Data", [("c0", "CHAR", "")])]), limit=180)
            outcome.also = f"file {os.path.getsize(path) / files.MIB:.1f} MB"
            return outcome

        yield Row(".xlsx zip bomb: 4.25 GiB of blanks inside the sheet", blanks_bomb, answered,
                  time_cap_s=60)

        def many_sheets(count):
            sheets = [(f"S{i}", files.table_sheet(["col0"], [["x"]])) for i in range(count)]
            path = files.write_workbook(os.path.join(self.folder("xlsx"), "sheets.xlsx"), sheets)
            return self.zelvik.validate(path, 2, self.config(
                [(name, [("col0", "CHAR", "")]) for name, _ in sheets]), limit=180)

        yield Row(".xlsx with 10,000 sheets, each configured", lambda: many_sheets(10000),
                  matches, time_cap_s=60)

        def wide():
            names = [f"c{i}" for i in range(files.XLSX_MAX_COLUMNS)]
            path = files.write_workbook(os.path.join(self.folder("xlsx"), "wide.xlsx"), [(
                "Data", files.table_sheet(names, [["x"] * len(names)]))])
            return self.zelvik.validate(path, 2, self.config(
                [("Data", [(name, "CHAR", "") for name in names])]), limit=180)

        yield Row(".xlsx with 16,384 columns, each configured (Jet reads 255 of them)", wide,
                  differs, time_cap_s=60)

    def result_rows(self):
        """The result write of `zelvik check` against a result database that cannot take it.
        The source gives 400 records; the database holds 3 rows of an earlier run."""
        source = self.sqlite()
        config = self.config([files.ORDERS_FACT] + [
            (f"Missing{i}_" + "m" * 200, [("c", "CHAR", "1")]) for i in range(400)])

        def run(case):
            if not self.zelvik.has_check:
                return Outcome(exit="not available", cause="this build has no `zelvik check`")
            database = case(self.folder("result"))
            try:
                database.hold()
                outcome = self.zelvik.check(database.path, source, 1, config, **database.options)
                database.release()
                outcome.also = "; ".join(filter(None, [database.inspect(), outcome.also]))
            finally:
                database.cleanup()
            return outcome

        def intact(outcome):
            if wrong := refused_or_false(outcome):
                return wrong
            return "" if " new, ok" in outcome.also else "the result database is damaged"

        yield Row("result database read-only", lambda: run(_ReadOnlyResult), intact)
        # A busy result database is waited for 30 s before the write gives up.
        yield Row("result database locked by another writer", lambda: run(_LockedResult), intact,
                  time_cap_s=40)
        yield Row("result database full: RLIMIT_FSIZE at its size",
                  lambda: run(_FileSizeLimitedResult), intact)
        yield Row("result database full: a tmpfs with no room left", lambda: run(_FullResult),
                  intact)

    SECTIONS = ("access", "paths", "sqlite", "names", "description", "config", "workbooks",
                "xml", "large", "result")

    def sections(self):
        return {name: getattr(self, f"{name}_rows") for name in self.SECTIONS}


def _laughs():
    entities = ['<!ENTITY l0 "lol">']
    entities += [f'<!ENTITY l{i} "' + f"&l{i - 1};" * 10 + '">' for i in range(1, 10)]
    return "".join(entities)


_XLS_MAKER = """
import sys, xlwt
book = xlwt.Workbook()
sheet = book.add_sheet("Data")
sheet.write(0, 0, "col0")
sheet.write(0, 1, "col1")
for r in range(1, 300):
    sheet.write(r, 0, f"row {r}")
    sheet.write(r, 1, float(r))
sheet.write(300, 0, "last")
book.save(sys.argv[1])
"""


class _Result:
    """A result database holding three rows of an earlier run, and a filler table so
    that deleting them needs no more room than the file has. Cases make it unable to
    take the write: hold() before the run, release() before it is inspected."""

    options = {}

    def __init__(self, folder):
        self.path = os.path.join(self.place(folder), "result.db")
        with sqlite3.connect(self.path) as db:
            db.execute("CREATE TABLE Zelvik_ErrInfo(Type TEXT, TypeValue TEXT, "
                       "TableName TEXT, ColumnName TEXT, ErrInfo TEXT)")
            db.executemany("INSERT INTO Zelvik_ErrInfo VALUES ('T', '', ?, '', 'earlier')",
                           [(f"Earlier{i}",) for i in range(3)])
            db.execute("CREATE TABLE Filler(x BLOB)")
            db.execute("INSERT INTO Filler VALUES (zeroblob(60000))")
        db.close()

    def place(self, folder):
        return folder

    def hold(self):
        pass

    def release(self):
        pass

    def cleanup(self):
        pass

    def inspect(self):
        """What a next user of the database finds (a hot journal is rolled back)."""
        with sqlite3.connect(self.path) as db:
            rows = db.execute("SELECT ErrInfo FROM Zelvik_ErrInfo").fetchall()
            integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        db.close()
        earlier = sum(1 for (text,) in rows if text == "earlier")
        return f"after: {earlier} of 3 earlier rows, {len(rows) - earlier} new, {integrity}"


class _ReadOnlyResult(_Result):
    options = {"read_only": True}

    def hold(self):
        os.chmod(self.path, 0o444)

    def release(self):
        os.chmod(self.path, 0o644)


class _LockedResult(_Result):
    options = {"limit": 120}

    def hold(self):
        self.writer = sqlite3.connect(self.path, isolation_level=None)
        self.writer.execute("BEGIN EXCLUSIVE")
        self.writer.execute("UPDATE Zelvik_ErrInfo SET Type = Type")

    def release(self):
        self.writer.execute("ROLLBACK")
        self.writer.close()


class _FileSizeLimitedResult(_Result):
    @property
    def options(self):
        return {"file_size_limit": os.path.getsize(self.path)}


class _FullResult(_Result):
    def place(self, folder):
        self.mount_point = os.path.join(folder, "tmpfs")
        os.makedirs(self.mount_point)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs",
                                  self.mount_point], capture_output=True, text=True)
        if mounted.returncode != 0:
            raise Unavailable("cannot mount a tmpfs here: " + mounted.stderr.strip())
        return self.mount_point

    def hold(self):
        with open(os.path.join(self.mount_point, "filler"), "wb", buffering=0) as filler:
            try:
                while True:
                    filler.write(bytes(4096))
            except OSError:
                pass

    def inspect(self):
        os.remove(os.path.join(self.mount_point, "filler"))  # room for the rollback
        return super().inspect()

    def cleanup(self):
        subprocess.run(["umount", self.mount_point], check=True)


class Unavailable(Exception):
    pass


def build_dir():
    given = os.environ.get("ZELVIK_BUILD_DIR")
    if given and os.path.exists(os.path.join(given, "bench", "zelvik-bench-measure")):
        return given
    subprocess.run([os.path.join(ROOT, "scripts", "build")], check=True)
    return given or os.path.join(ROOT, "build")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", action="append", default=[], metavar="WORD",
                        help="run only the rows of section WORD, or whose title holds WORD "
                             "(sections: " + ", ".join(Inputs.SECTIONS) + ")")
    parser.add_argument("--verbose", action="store_true",
                        help="print every record and the command's output on standard error")
    args = parser.parse_args()
    build = build_dir()
    scratch = tempfile.mkdtemp(prefix="zelvik-hostile-")
    os.chmod(scratch, 0o755)
    try:
        inputs = Inputs(Zelvik(build, scratch), scratch)
        have_testdata = os.path.isdir(TESTDATA)
        print_header()
        for section, rows in inputs.sections().items():
            for row in rows():
                if args.only and not any(word == section or word in row.title
                                         for word in args.only):
                    continue
                if row.needs_testdata and not have_testdata:
                    print_row(row.title, Outcome(exit="skipped", cause=(
                        f"{TESTDATA} is absent (ZELVIK_TESTDATA_DIR points elsewhere)")), "n/a")
                    continue
                try:
                    outcome = row.run()
                except Unavailable as reason:
                    outcome = Outcome(exit="not available", cause=str(reason))
                outcome.cause = outcome.cause.replace(scratch, "$TMP")
                print_row(row.title, outcome, complaint(row, outcome))
                if args.verbose:
                    print(f"{row.title}:\n{json.dumps(outcome.records, ensure_ascii=False)}\n"
                          f"{outcome.output}", file=sys.stderr)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
