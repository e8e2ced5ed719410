/* The least work that finds the nulls of an .xlsx workbook: inflate each
 * worksheet part with zlib in 256 KiB pieces and look at each cell only for
 * its r= and t= and whether it holds a non-empty <v> or <is>. Prints for
 * each sheet what the bench's other counting programs print for the first:
 * the data rows after the header row, then per header column the data rows
 * without a value. One thread, no checks beyond what finding the cells
 * needs: the limit that a reader of the format can approach, not a reader.
 * Shared string indices count as values. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zip.h>
#include <zlib.h>

enum { kPiece = 256 * 1024, kMaxColumns = 16384 };

static long long filled[kMaxColumns]; /* of the sheet being read */
static int columns;                   /* header cells: the table's width */
static long lastRow;                  /* the last row number seen, from 1 */
static long row;                      /* the current row number */

/* The column of an A1 reference, from 0. */
static int ColumnOf(const char* ref, const char* end) {
  int column = 0;
  for (; ref < end && *ref >= 'A' && *ref <= 'Z'; ++ref) column = column * 26 + (*ref - 'A' + 1);
  return column - 1;
}

/* The value of attribute `name` (with its '=' and quote) inside [tag, end). */
static const char* Attribute(const char* tag, const char* end, const char* name, size_t length) {
  for (const char* at = tag; at + length < end; ++at) {
    if (at[-1] == ' ' && memcmp(at, name, length) == 0) return at + length;
  }
  return NULL;
}

/* Whether the element that starts at `open` inside [body, end) holds text. */
static int HoldsText(const char* body, const char* end, const char* open, size_t length) {
  const char* at = body;
  while ((at = memchr(at, '<', (size_t)(end - at))) != NULL && at + length < end) {
    if (memcmp(at, open, length) == 0) {
      const char* text = memchr(at, '>', (size_t)(end - at));
      if (text != NULL && text[-1] != '/' && text + 1 < end && text[1] != '<') return 1;
    }
    ++at;
  }
  return 0;
}

/* One cell from "<c" to the end of "</c>" or "/>". */
static void Cell(const char* cell, const char* tagEnd, const char* end) {
  const char* ref = Attribute(cell, tagEnd, "r=\"", 3);
  const char* type = Attribute(cell, tagEnd, "t=\"", 3);
  int column = ref != NULL ? ColumnOf(ref, tagEnd) : -1;
  int value = 0;
  if (tagEnd[-1] != '/') {
    value = type != NULL && memcmp(type, "inlineStr", 9) == 0 ? HoldsText(tagEnd, end, "<t", 2)
                                                              : HoldsText(tagEnd, end, "<v", 2);
  }
  if (row == 1) {
    if (column + 1 > columns) columns = column + 1;
  } else if (value && column >= 0 && column < columns) {
    ++filled[column];
  }
}

/* Looks at every whole cell and row start in [data, end); returns where the
 * first one that is not whole yet begins. */
static const char* Scan(const char* data, const char* end) {
  const char* at = data;
  while ((at = memchr(at, '<', (size_t)(end - at))) != NULL) {
    if (end - at < 6) return at;
    if (at[1] == 'c' && (at[2] == ' ' || at[2] == '>' || at[2] == '/')) {
      const char* tagEnd = memchr(at, '>', (size_t)(end - at));
      if (tagEnd == NULL) return at;
      const char* cellEnd = tagEnd + 1;
      if (tagEnd[-1] != '/') {
        const char* close = at;
        do {
          close = memchr(close + 1, '<', (size_t)(end - close - 1));
        } while (close != NULL && end - close >= 4 && memcmp(close, "</c>", 4) != 0);
        if (close == NULL || end - close < 4) return at;
        cellEnd = close + 4;
      }
      Cell(at, tagEnd, cellEnd);
      at = cellEnd;
    } else if (memcmp(at, "<row", 4) == 0 && (at[4] == ' ' || at[4] == '>')) {
      const char* tagEnd = memchr(at, '>', (size_t)(end - at));
      if (tagEnd == NULL) return at;
      const char* number = Attribute(at, tagEnd, "r=\"", 3);
      row = number != NULL ? atol(number) : row + 1;
      lastRow = row;
      at = tagEnd + 1;
    } else {
      ++at;
    }
  }
  return end;
}

/* Reads one sheet part and prints its counts; nonzero when it cannot. */
static int Sheet(zip_t* zip, zip_uint64_t index) {
  zip_file_t* file = zip_fopen_index(zip, index, ZIP_FL_COMPRESSED);
  if (file == NULL) return 2;
  memset(filled, 0, sizeof filled);
  columns = 0;
  lastRow = row = 0;
  z_stream inflater;
  memset(&inflater, 0, sizeof inflater);
  if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK) return 2;
  static unsigned char input[kPiece];
  char* text = malloc(2 * kPiece);
  size_t kept = 0, capacity = 2 * kPiece;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    if (inflater.avail_in == 0) {
      zip_int64_t got = zip_fread(file, input, sizeof input);
      if (got <= 0) break;
      inflater.next_in = input;
      inflater.avail_in = (uInt)got;
    }
    if (capacity - kept < kPiece) text = realloc(text, capacity *= 2);
    inflater.next_out = (unsigned char*)text + kept;
    inflater.avail_out = kPiece;
    status = inflate(&inflater, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) return 2;
    const char* end = text + kept + (kPiece - inflater.avail_out);
    const char* rest = Scan(text, end);
    kept = (size_t)(end - rest);
    memmove(text, rest, kept);
  }
  printf("%ld", lastRow > 1 ? lastRow - 1 : 0);
  for (int c = 0; c < columns; ++c) printf(" %lld", (lastRow > 1 ? lastRow - 1 : 0) - filled[c]);
  printf("\n");
  inflateEnd(&inflater);
  zip_fclose(file);
  free(text);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s WORKBOOK.xlsx\n", argv[0]);
    return 64;
  }
  int error = 0;
  zip_t* zip = zip_open(argv[1], ZIP_RDONLY, &error);
  if (zip == NULL) {
    fprintf(stderr, "cannot open %s\n", argv[1]);
    return 2;
  }
  /* The worksheet parts, by the names writers give them. */
  const char* folder = "xl/worksheets/";
  const size_t prefix = strlen(folder);
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    const char* name = zip_get_name(zip, (zip_uint64_t)i, 0);
    const size_t length = name != NULL ? strlen(name) : 0;
    if (length > prefix + 4 && strncmp(name, folder, prefix) == 0 &&
        strchr(name + prefix, '/') == NULL && strcmp(name + length - 4, ".xml") == 0 &&
        Sheet(zip, (zip_uint64_t)i) != 0) {
      fprintf(stderr, "cannot read %s from %s\n", name, argv[1]);
      return 2;
    }
  }
  zip_close(zip);
  return 0;
}
