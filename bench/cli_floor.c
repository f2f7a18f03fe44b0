/* The floor that quorvel batch is measured against: reads the nine numbers
 * of each row of a vehicle file with strtof, computes nothing, and prints
 * 23 numbers a row with printf("%.9g"). Rows are plain (no quoting). */

#include <stdio.h>
#include <stdlib.h>

int main(void) {
  char line[4096];
  if (!fgets(line, sizeof line, stdin)) return 0; /* the header */
  while (fgets(line, sizeof line, stdin)) {
    float values[9];
    char *cursor = line;
    for (int i = 0; i < 9; ++i) {
      values[i] = strtof(cursor, &cursor);
      if (*cursor == ',') ++cursor;
    }
    for (int i = 0; i < 23; ++i) {
      printf(i < 22 ? "%.9g," : "%.9g\n", (double)values[i % 9]);
    }
  }
  return 0;
}
