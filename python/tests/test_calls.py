"""Errors, progress, the settings block and what the package says of itself."""

import pathlib
import threading

import pytest

import zelvik
from conftest import SOURCES, fields, result_database, stored_rows

SALES = SOURCES[0]
ORDERS = SOURCES[1]


def test_a_result_database_that_never_opens_is_an_error_without_the_password(tmp_path):
    result = f"Provider=SQLite;Data Source={tmp_path}/none/results.db;Password=Sekret-42"
    with pytest.raises(zelvik.Error) as raised:
        with zelvik.settings(system_dir=SALES.system_dir):
            zelvik.check(result, SALES.description, SALES.type)
    error = raised.value
    assert not isinstance(error, RuntimeError)
    assert error.number < 0 and error.description and error.source
    assert error.args == (error.number, error.description, error.source)
    assert "results.db" in error.description, error.description
    for text in (str(error), repr(error), error.description, error.source):
        assert "Sekret-42" not in text


@pytest.mark.parametrize("call", [
    lambda: zelvik.check("Provider=SQLite;Data Source=/x.db", SALES.description, 70000),
    lambda: zelvik.validate(SALES.description, -40000),
], ids=["check", "validate"])
def test_a_source_type_out_of_range_is_an_error(call):
    with pytest.raises(zelvik.Error) as raised:
        call()
    assert raised.value.number == -2147024809  # E_INVALIDARG


def test_a_sql_server_password_never_shows(tmp_path):
    source = "Source;Server=127.0.0.1,1;Database=db;User=u;Password=Pw-7731"
    run = zelvik.check(result_database(tmp_path / "r.db"), source, 0)
    assert run.records and run.exit_status == 3
    for record in run.records:
        assert "Pw-7731" not in record.text + record.detail


def test_progress_is_heard_on_the_calling_thread(tmp_path):
    heard = []
    caller = threading.get_ident()

    def listen(step):
        assert threading.get_ident() == caller
        heard.append(step)

    with zelvik.settings(system_dir=SALES.system_dir):
        zelvik.check(result_database(tmp_path / "r.db"), SALES.description, SALES.type,
                     progress=listen)
    items = [f"{s.item} {s.index}/{s.count}" for s in heard if s.count]
    assert items == ["Customers 1/4", "Orders 2/4", "Order Details 3/4",
                     "Shipments 4/4"], items
    reads = [s for s in heard if s.total]
    workbook = zelvik.validate(ORDERS.description, ORDERS.type, system_dir=ORDERS.system_dir,
                               progress=reads.append)
    assert workbook.verdict
    assert reads and all(s.done <= s.total for s in reads)


class Refused(Exception):
    pass


@pytest.mark.parametrize("source", [SALES, ORDERS], ids=repr)
def test_what_the_listener_raises_stops_the_check_and_is_raised(source, tmp_path):
    before = [("X", "", "old", "", "kept")]
    result = result_database(tmp_path / "r.db", before)
    steps = []

    def refuse(step):
        steps.append(step)
        if len(steps) % 3 == 0:
            raise Refused(step.item)

    with zelvik.settings(system_dir=source.system_dir):
        with pytest.raises(Refused):
            zelvik.check(result, source.description, source.type, progress=refuse)
        assert stored_rows(tmp_path / "r.db") == before
        with pytest.raises(Refused):
            zelvik.validate(source.description, source.type, progress=lambda step: refuse(step))
        # The thread checks on as before.
        run = zelvik.check(result, source.description, source.type)
    assert stored_rows(tmp_path / "r.db") == [fields(r) for r in run.records]


def test_settings_hold_for_the_block_and_the_thread_and_nest():
    before = {name: zelvik.get_setting(name) for name in ("registry_dir", "system_dir", "language")}
    with zelvik.settings(system_dir=SALES.system_dir, language="en-US"):
        assert zelvik.get_setting("system_dir") == str(SALES.system_dir)
        english = zelvik.validate(SALES.description, SALES.type)
        with zelvik.settings(system_dir=pathlib.Path(ORDERS.system_dir)):
            assert zelvik.get_setting("system_dir") == str(ORDERS.system_dir)
            assert zelvik.get_setting("language") == "en-US"
        assert zelvik.get_setting("system_dir") == str(SALES.system_dir)
        elsewhere = []
        thread = threading.Thread(target=lambda: elsewhere.append(zelvik.get_setting("system_dir")))
        thread.start()
        thread.join()
        assert elsewhere == [before["system_dir"]]
    assert {name: zelvik.get_setting(name) for name in before} == before
    chinese = zelvik.validate(SALES.description, SALES.type, system_dir=SALES.system_dir)
    assert [r.table for r in english.records] == [r.table for r in chinese.records]
    assert "does not exist" in english.records[-1].text
    assert "不存在" in chinese.records[-1].text


def test_a_block_left_on_error_restores_the_settings():
    before = zelvik.get_setting("system_dir")
    with pytest.raises(Refused):
        with zelvik.settings(system_dir="/srv/elsewhere"):
            raise Refused()
    assert zelvik.get_setting("system_dir") == before


def test_the_package_describes_itself():
    import subprocess
    from conftest import COMMAND
    version = subprocess.run([COMMAND, "--version"], capture_output=True, text=True).stdout
    assert version.startswith(f"zelvik {zelvik.__version__} ")
    for name in zelvik.__all__:
        if not name.startswith("__") and not name.isupper():
            assert getattr(zelvik, name).__doc__, name
    package = pathlib.Path(zelvik.__file__).parent
    assert (package / "py.typed").is_file() and (package / "_zelvik.pyi").is_file()


@pytest.mark.parametrize("source, status", [(ORDERS, 0), (SALES, 1)], ids=repr)
def test_the_readmes_pipeline_step_loads_only_a_matching_source(source, status, tmp_path):
    import subprocess
    import sys
    from conftest import SOURCE_DIR
    done = subprocess.run(
        [sys.executable, SOURCE_DIR / "examples/check_before_load.py",
         result_database(tmp_path / "r.db"), source.description, str(source.type),
         source.system_dir], capture_output=True, text=True)
    assert done.returncode == status, done.stderr
    assert ("loading" in done.stdout) == (status == 0)
    if status:
        assert "[T] Shipments.: " in done.stderr
