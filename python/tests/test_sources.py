"""For every test source: the module gives what the command gives."""

import pathlib
import subprocess

import pytest

import zelvik
from conftest import COMMAND, SOURCES, fields, result_database, run_command, stored_rows


def command_records(document, with_detail):
    return [(e["Type"], e["TypeValue"], e["TableName"], e["ColumnName"], e["ErrInfo"])
            + ((e.get("Detail", ""),) if with_detail else ()) for e in document["errors"]]


@pytest.mark.parametrize("source", SOURCES, ids=repr)
def test_validate_gives_the_commands_records(source):
    status, document = run_command("validate", "--source", source.description, "--type",
                                   str(source.type), "--system-dir", str(source.system_dir))
    result = zelvik.validate(source.description, source.type, system_dir=source.system_dir)
    assert [fields(r) + (r.detail,) for r in result.records] == command_records(document, True)
    assert result.verdict == document["verdict"]
    # The same configuration given as its file and as its text.
    config = source.system_dir / "ETLConfig.xml"
    for given in (config, config.read_text(encoding="utf-8")):
        again = zelvik.validate(source.description, source.type, config=given)
        assert again.records == result.records


@pytest.mark.parametrize("source", SOURCES, ids=repr)
def test_check_stores_the_rows_the_command_stores(source, tmp_path):
    with zelvik.settings(system_dir=source.system_dir):
        run = zelvik.check(result_database(tmp_path / "module.db", [("X", "", "old", "", "")]),
                           source.description, source.type)
    assert stored_rows(tmp_path / "module.db") == [fields(r) for r in run.records]
    assert run.write_failure is None
    status, document = run_command(
        "check", "--result", result_database(tmp_path / "command.db"), "--source",
        source.description, "--type", str(source.type), "--system-dir", str(source.system_dir))
    assert [fields(r) for r in run.records] == command_records(document, False)
    assert (run.verdict, run.exit_status) == (document["verdict"], status)


def test_the_shared_test_files_are_among_the_sources():
    from conftest import TESTDATA
    if not TESTDATA.is_dir():
        pytest.skip(f"no shared test files in {TESTDATA} (ZELVIK_TESTDATA_DIR names another "
                    "folder): only the demo's sources are checked")
    kinds = {pathlib.PurePath(s.description).suffix.lower() for s in SOURCES}
    assert {".mdb", ".accdb", ".xls", ".xlsx"} <= kinds


def describe_command(source, *options):
    done = subprocess.run([COMMAND, "describe", "--source", source.description, "--type",
                           str(source.type), "--quiet", *options], capture_output=True)
    return done.returncode, done.stdout


@pytest.mark.parametrize("source", SOURCES, ids=repr)
def test_describe_writes_what_the_command_writes(source):
    status, written = describe_command(source)
    if not written:  # the source does not open: nothing is described
        assert status == 3
        with pytest.raises(zelvik.Error):
            zelvik.describe(source.description, source.type)
        return
    described = zelvik.describe(source.description, source.type)
    assert described.configuration == written
    assert described.complete == (status == 0)


def test_describe_updates_a_configuration_as_the_command_does():
    sales = SOURCES[0]
    config = sales.system_dir / "ETLConfig.xml"
    status, document = run_command("describe", "--source", sales.description, "--type", "1",
                                   "--update", str(config), "--dry-run")
    for given in (config, config.read_bytes()):
        updated = zelvik.describe(sales.description, sales.type, update=given)
        assert [(c.fact, c.field, c.what, c.old, c.new) for c in updated.changes] == [
            (c["fact"], c["field"], c["change"], c["from"], c["to"]) for c in document["changes"]]
        assert (updated.tables, updated.columns) == (document["tables"], document["columns"])
    assert updated.changes and status == 1
