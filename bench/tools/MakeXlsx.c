/* Writes a large .xlsx for the workbook benchmarks: on each sheet ("Data",
 * then "Data2", "Data3", ...) a header row, then rows of text, numbers and
 * dates with a few blanks, streamed row by row. */
#include <stdio.h>
#include <stdlib.h>
#include <xlsxwriter.h>

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    fprintf(stderr, "usage: %s OUT.xlsx ROWS COLUMNS [SHEETS]\n", argv[0]);
    return 64;
  }
  long rows = atol(argv[2]);
  int columns = atoi(argv[3]);
  int sheets = argc == 5 ? atoi(argv[4]) : 1;
  lxw_workbook_options options = {.constant_memory = LXW_TRUE, .tmpdir = NULL};
  lxw_workbook* workbook = workbook_new_opt(argv[1], &options);
  lxw_format* date = workbook_add_format(workbook);
  format_set_num_format(date, "yyyy-mm-dd");
  char text[64];
  for (int s = 1; s <= sheets; ++s) {
    char name[32];
    if (s == 1) {
      snprintf(name, sizeof name, "Data");
    } else {
      snprintf(name, sizeof name, "Data%d", s);
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name);
    for (int c = 0; c < columns; ++c) {
      snprintf(text, sizeof text, "col%d", c);
      worksheet_write_string(sheet, 0, (lxw_col_t)c, text, NULL);
    }
    for (long r = 1; r <= rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        if ((r * 7 + c) % 97 == 0) continue; /* a blank now and then */
        switch (c % 4) {
          case 0:
            snprintf(text, sizeof text, "item %ld-%d", r % 5000, c);
            worksheet_write_string(sheet, (lxw_row_t)r, (lxw_col_t)c, text, NULL);
            break;
          case 1:
            worksheet_write_number(sheet, (lxw_row_t)r, (lxw_col_t)c, (double)(r * 31 % 100000),
                                   NULL);
            break;
          case 2:
            worksheet_write_number(sheet, (lxw_row_t)r, (lxw_col_t)c, 40000.0 + (double)(r % 3000),
                                   date);
            break;
          default:
            worksheet_write_number(sheet, (lxw_row_t)r, (lxw_col_t)c, (double)r / 7.0, NULL);
        }
      }
    }
  }
  return workbook_close(workbook) == LXW_NO_ERROR ? 0 : 1;
}
