"""For every test source: the module gives what the command gives."""

import pathlib

import pytest

import zelvik
from conftest import SOURCES, fields, result_database, run_command, stored_rows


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
