#pragma once

#include <cstdint>
#include <span>

// One input of a fuzz target each. A harness may fail only by crashing,
// hanging or tripping a sanitizer: every error the library reports for bad
// input is expected. The normal suite replays kept inputs through them too.
namespace zelvik::fuzz {

using Input = std::span<const uint8_t>;

// A whole workbook file (.xls or .xlsx, chosen by content) read through the
// workbook provider: tables, columns, row and null counts.
void FuzzWorkbookFile(Input input);
// One part of an otherwise valid .xlsx package; the first byte says which.
void FuzzXlsxPart(Input input);
// A worksheet part's XML through the scanner, in pieces whose size the first
// byte gives, against libxml2: whatever the scanner reads, it must read as
// libxml2 does (the harness aborts when it does not).
void FuzzSheetScanner(Input input);
// A desktop database file of SQLite through its provider: catalogue,
// schema rowsets and the checks' queries.
void FuzzSqliteFile(Input input);
// An ETLConfig.xml as the configuration loader reads it.
void FuzzConfiguration(Input input);
// A source description (the first byte picks the source type) turned into
// the provider's connection string and parsed back.
void FuzzSourceDescription(Input input);
// An Access file's pages as the reader process walks them from bytes
// alone: each table's definition chain, usage map, data pages, rows and the
// memo or OLE values they could hold.
void FuzzMdbPages(Input input);

}  // namespace zelvik::fuzz
