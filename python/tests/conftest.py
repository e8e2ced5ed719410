"""What every test of the module shares: the command beside it, a registry
of the session's own, the test sources and the workbooks made for them."""

import atexit
import json
import os
import pathlib
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import zipfile

import pytest

COMMAND = os.environ["ZELVIK_COMMAND"]
SOURCE_DIR = pathlib.Path(os.environ["ZELVIK_SOURCE_DIR"])
# As the C++ tests look: ZELVIK_TESTDATA_DIR, the shared folder beside the
# checkout, or what scripts/fetch-testdata wrote into tests/data/files.
TESTDATA = pathlib.Path(os.environ.get("ZELVIK_TESTDATA_DIR") or next(
    (folder for folder in (SOURCE_DIR / "../shared/testdata", SOURCE_DIR / "tests/data/files")
     if folder.is_dir()), SOURCE_DIR / "tests/data/files"))
RESULT_TABLE = ("CREATE TABLE Zelvik_ErrInfo (Type TEXT, TypeValue TEXT, TableName TEXT, "
                "ColumnName TEXT, ErrInfo TEXT)")


@pytest.fixture(scope="session", autouse=True)
def registry(tmp_path_factory):
    """The components registered into a folder of the session's own, which
    every thread's checks find through the environment."""
    folder = tmp_path_factory.mktemp("registry")
    subprocess.run([COMMAND, "register", "--registry-dir", str(folder), "--quiet"], check=True)
    os.environ["ZELVIK_REGISTRY_DIR"] = str(folder)
    return folder


def run_command(*args):
    """`zelvik ARGS --format json`: (exit status, the JSON document)."""
    done = subprocess.run([COMMAND, *args, "--format", "json", "--quiet"], capture_output=True,
                          text=True)
    return done.returncode, json.loads(done.stdout)


def result_database(path, rows=()):
    """A result database with Zelvik_ErrInfo holding `rows`; its connection string."""
    path.unlink(missing_ok=True)
    with sqlite3.connect(path) as db:
        db.execute(RESULT_TABLE)
        db.executemany("INSERT INTO Zelvik_ErrInfo VALUES (?, ?, ?, ?, ?)", rows)
    db.close()
    return f"Provider=SQLite;Data Source={path}"


def stored_rows(path):
    with sqlite3.connect(path) as db:
        rows = db.execute("SELECT Type, TypeValue, TableName, ColumnName, ErrInfo "
                          "FROM Zelvik_ErrInfo").fetchall()
    db.close()
    return [tuple("" if value is None else value for value in row) for row in rows]


def fields(record):
    return (record.type, record.type_value, record.table, record.column, record.text)


class Source:
    """One test source: its type, its description and the folder whose
    ETLConfig.xml it is checked against."""

    def __init__(self, name, type, description, system_dir):
        self.name, self.type, self.description, self.system_dir = (name, type, description,
                                                                   system_dir)

    def __repr__(self):
        return self.name


def demo_sources(folder):
    """The demo's two sources, made as scripts/demo makes them."""
    sales = folder / "sales.db"
    with sqlite3.connect(sales) as db:
        for script in sorted((SOURCE_DIR / "samples/demo/sales").glob("*.sql")):
            db.executescript(script.read_text(encoding="utf-8"))
    db.close()
    orders = folder / "orders.xlsx"
    subprocess.run([sys.executable, SOURCE_DIR / "samples/demo/orders/make_workbook.py", orders],
                   check=True)
    return [Source("demo sales", 1, f"Demo;Data Source={sales}", SOURCE_DIR / "samples/demo/sales"),
            Source("demo orders", 2, f"Demo;Data Source={orders}",
                   SOURCE_DIR / "samples/demo/orders")]


# For the shared test files, which have no configuration of their own: names
# that some of them hold, so that they give records of every kind.
GENERIC_CONFIGURATION = """<ETLConfig><facts>
  <fact OuterSourcetable="Orders">
    <field caltype="" outersource="OrderID" sourcetype="INT" isnull="0" length=""/>
    <field caltype="" outersource="ShipRegion" sourcetype="CHAR" isnull="0" length="15"/>
    <field caltype="" outersource="Freight" sourcetype="DEC" isnull="1" length="19,4"/>
  </fact>
  <fact OuterSourcetable="Sheet1">
    <field caltype="" outersource="Name" sourcetype="CHAR" isnull="0" length=""/>
  </fact>
  <fact OuterSourcetable="Table1">
    <field caltype="" outersource="ID" sourcetype="INT" isnull="0" length=""/>
  </fact>
</facts></ETLConfig>"""

SQL_SERVER_CONFIGURATION = """<ETLConfig><facts>
  <fact OuterSourcetable="Customers">
    <field caltype="" outersource="CustomerID" sourcetype="INT" isnull="0" length=""/>
    <field caltype="" outersource="Name" sourcetype="CHAR" isnull="0" length="40"/>
    <field caltype="" outersource="Region" sourcetype="CHAR" isnull="0" length="20"/>
    <field caltype="" outersource="Balance" sourcetype="DEC" isnull="1" length="18,2"/>
  </fact>
  <fact OuterSourcetable="Missing"/>
</facts></ETLConfig>"""


def testdata_sources(folder):
    """Every shared test file, the broken ones too, against the generic
    configuration; none without the shared folder."""
    if not TESTDATA.is_dir():
        return []
    generic = folder / "generic"
    generic.mkdir()
    (generic / "ETLConfig.xml").write_text(GENERIC_CONFIGURATION, encoding="utf-8")
    types = {".mdb": 1, ".accdb": 1, ".xls": 2, ".xlsx": 2}
    sources = []
    for path in sorted(TESTDATA.glob("*/*")):
        type = types.get(path.suffix.lower())
        if type is not None:
            sources.append(Source(f"{path.parent.name}/{path.name}", type,
                                  f"Source;Data Source={path}", generic))
    return sources


def sql_server_source(folder):
    """The TDS test server that scripts/test starts, when it runs."""
    port = os.environ.get("ZELVIK_TEST_TDS_PORT")
    if not port:
        return []
    system = folder / "sqlserver"
    system.mkdir()
    (system / "ETLConfig.xml").write_text(SQL_SERVER_CONFIGURATION, encoding="utf-8")
    description = (f"Source;Server=127.0.0.1,{port};Database={os.environ['ZELVIK_TEST_TDS_DATABASE']}"
                   f";User={os.environ['ZELVIK_TEST_TDS_USER']}"
                   f";Password={os.environ['ZELVIK_TEST_TDS_PASSWORD']}")
    return [Source("sql server", 0, description, system)]


# Made when the tests are collected, since they are parametrized over them;
# in a new build tree these tests may be the first to want its test-tmp.
if os.environ.get("ZELVIK_TEST_TMP_DIR"):
    os.makedirs(os.environ["ZELVIK_TEST_TMP_DIR"], exist_ok=True)
_folder = pathlib.Path(tempfile.mkdtemp(prefix="zelvik-python-",
                                        dir=os.environ.get("ZELVIK_TEST_TMP_DIR")))
atexit.register(shutil.rmtree, _folder, True)
SOURCES = demo_sources(_folder) + testdata_sources(_folder) + sql_server_source(_folder)


def source_of_each_type():
    """The first source of each type and file kind the session has, of the
    files that open."""
    chosen = {}
    for source in SOURCES:
        if source.name.startswith("broken/"):
            continue
        path = source.description.partition("Data Source=")[2]
        kind = (source.type, pathlib.PurePath(path).suffix.lower())
        chosen.setdefault(kind, source)
    return list(chosen.values())


def write_large_workbook(path, rows=1_000_000, columns="ABCDEF"):
    """One sheet 'Big' of `rows` rows of whole numbers, whose read takes a
    good part of a second; without a dimension, it reports how far it got
    every so many rows."""
    parts = {
        "[Content_Types].xml":
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
            'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.'
            'openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override '
            'PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats'
            '-officedocument.spreadsheetml.worksheet+xml"/></Types>',
        "_rels/.rels":
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/'
            '2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml":
            '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheets><sheet name="Big" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/'
            '2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=1) as book:
        for name, text in parts.items():
            book.writestr(name, text)
        with book.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
            sheet.write(b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/'
                        b'2006/main"><sheetData><row r="1">')
            sheet.write(b"".join(b'<c r="%s1" t="inlineStr"><is><t>%s</t></is></c>'
                                 % (c.encode(), c.encode()) for c in columns))
            sheet.write(b"</row>")
            chunk = []
            for row in range(2, rows + 2):
                chunk.append(b'<row r="%d">' % row + b"".join(
                    b'<c r="%s%d"><v>%d</v></c>' % (c.encode(), row, row) for c in columns)
                    + b"</row>")
                if len(chunk) == 10_000:
                    sheet.write(b"".join(chunk))
                    chunk = []
            sheet.write(b"".join(chunk) + b"</sheetData></worksheet>")


@pytest.fixture(scope="session")
def large_workbook(tmp_path_factory):
    folder = tmp_path_factory.mktemp("large")
    write_large_workbook(folder / "big.xlsx")
    (folder / "ETLConfig.xml").write_text(
        '<ETL><fact OuterSourcetable="Big"><field caltype="" outersource="A" sourcetype="DEC" '
        'isnull="0" length=""/></fact></ETL>', encoding="utf-8")
    return Source("large workbook", 2, f"Big;Data Source={folder / 'big.xlsx'}", folder)

