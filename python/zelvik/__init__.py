"""Checks that an ETL source still matches its ETL configuration.

Before a pipeline loads a source (a SQL Server database, a desktop database
file or a workbook), ``zelvik.check`` finds every place where the source no
longer matches ``ETLConfig.xml``, stores one row per problem in the result
table ``Zelvik_ErrInfo`` and returns the verdict; ``zelvik.validate`` runs the
checks alone, without a result database.

A check releases the GIL while it runs, so that checks on several threads run
at once. Settings given to ``zelvik.settings()`` hold for the thread that
entered it.
"""

from __future__ import annotations

import contextlib
import os
from typing import Callable, Iterable, Iterator, Optional, Union

# The error type comes first: the extension raises it.


class Error(Exception):
    """A check that ended with an error instead of a verdict.

    ``number`` follows the HRESULT convention (as ``zelvik ... --format json``
    prints it), ``description`` says what failed and ``source`` names the
    component that failed. No text of it shows a password.
    """

    def __init__(self, number: int, description: str, source: str) -> None:
        super().__init__(number, description, source)
        self.number = number
        self.description = description
        self.source = source

    def __str__(self) -> str:
        return self.description


from ._zelvik import Change, Description, LeftOut, Record, Result, Run, Step  # noqa: E402
from . import _zelvik  # noqa: E402

__version__: str = _zelvik.version
__all__ = ["Error", "Record", "Result", "Run", "Step", "Description", "LeftOut", "Change",
           "check", "validate", "describe", "settings",
           "get_setting", "SQL_SERVER", "DESKTOP_DATABASE", "WORKBOOK", "__version__"]

PathText = Union[str, "os.PathLike[str]"]
Listener = Callable[[Step], object]

# Source types.
SQL_SERVER = 0
DESKTOP_DATABASE = 1
WORKBOOK = 2


def check(result: str, source: str, type: int, language: str = "zh-CN", show: bool = False,
          progress: Optional[Listener] = None) -> Run:
    """Checks a source and stores its records in the result database.

    ``result`` is the result database's connection string
    (``"Provider=SQLite;Data Source=/data/results.db"``), whose
    ``Zelvik_ErrInfo`` the host created; ``source`` the source description
    (``"Source;Data Source=/data/sales.mdb"``); ``type`` 0 for SQL Server, 1
    for a desktop database file, 2 for a workbook; ``language`` the language
    identifier the check is given (the texts follow ``zelvik.settings``).
    ``show=True`` shows the progress window and, when the check fails, the
    error list, and returns once they are closed.

    ``progress(step)`` is called on this thread with each ``Step``; what it
    raises stops the check, leaves the result table as it was and is raised
    here. Ctrl-C on the main thread does the same with KeyboardInterrupt.
    A result database that does not open raises ``zelvik.Error``.
    """
    return _zelvik._check(result, source, type, language, show, progress)


def _configuration(config: Optional[PathText]) -> "tuple[str, str]":
    """(file, text) of a configuration given as a path or as its XML text."""
    if config is None:
        return "", ""
    if isinstance(config, os.PathLike):
        return os.fspath(config), ""
    if not isinstance(config, str):
        raise TypeError(f"config must be a path or the configuration's text, not {config!r}")
    if config.lstrip().startswith("<"):
        return "", config
    return config, ""


def validate(source: str, type: int, config: Optional[PathText] = None,
             system_dir: Optional[PathText] = None,
             progress: Optional[Listener] = None) -> Result:
    """Checks a source against its configuration, without a result database.

    ``config`` is the configuration file's path or the configuration's XML
    text; without it the check reads ``ETLConfig.xml`` of ``system_dir``, or
    of the system directory of the settings. ``progress`` as for ``check``.
    """
    config_file, config_text = _configuration(config)
    directory = os.fspath(system_dir) if system_dir is not None else ""
    return _zelvik._validate(source, type, config_file, config_text, directory, progress)


def describe(source: str, type: int, tables: Optional[Iterable[str]] = None,
             nulls: str = "data", encoding: Optional[str] = None,
             update: Optional[Union[PathText, bytes]] = None, keep_missing: bool = False,
             progress: Optional[Listener] = None) -> Description:
    """The configuration that describes a source as the checks see it.

    As ``zelvik describe`` takes them: ``tables`` only these tables or sheets,
    in this order (all of them without it); ``nulls="allow"`` writes
    ``isnull="1"`` everywhere instead of what the data holds; ``encoding``
    ``"utf-8"``, ``"gb2312"`` or ``"gbk"``; ``update`` a configuration (its
    path, or its bytes) to change only where the source contradicts it, and
    ``keep_missing`` keeps its facts whose table is gone. The ``Description``
    holds the file's bytes in its encoding (``configuration``) and what was
    written, left out or changed; nothing is written to disk. A source that
    does not open raises ``zelvik.Error``.
    """
    if nulls not in ("data", "allow"):
        raise ValueError(f"nulls must be 'data' or 'allow', not {nulls!r}")
    if update is not None and not isinstance(update, bytes):
        with open(os.fspath(update), "rb") as file:
            update = file.read()
    return _zelvik._describe(source, type, list(tables or []), nulls == "allow",
                             (encoding or "").upper(), update, keep_missing, progress)


def _text(value: Optional[PathText]) -> Optional[str]:
    return os.fspath(value) if value is not None else None


@contextlib.contextmanager
def settings(registry_dir: Optional[PathText] = None, system_dir: Optional[PathText] = None,
             language: Optional[str] = None) -> Iterator[None]:
    """Settings of the library for the checks this thread runs in the block.

    ``registry_dir`` is where the registered components are (as
    ``ZELVIK_REGISTRY_DIR``), ``system_dir`` where ``ETLConfig.xml`` is
    (``ZELVIK_SYSTEM_DIR``), ``language`` the language of the message texts
    (``ZELVIK_LANGUAGE``: ``zh-CN`` or ``en-US``). What is not given stays as
    it was; on leaving the block the settings before it hold again. Other
    threads are not affected.
    """
    layer = _zelvik._SettingsLayer(_text(registry_dir), _text(system_dir), language)
    try:
        yield
    finally:
        layer.close()


def get_setting(name: str) -> str:
    """The value a check on this thread would use now: ``registry_dir``,
    ``system_dir`` or ``language``."""
    return _zelvik._setting(name)
