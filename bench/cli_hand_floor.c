/* The floor of quorvel batch with its digits written by hand: reads the
 * nine numbers of each row of a vehicle file with its own decimal reader,
 * computes nothing, and writes 23 numbers a row with three decimals each,
 * formed by integer arithmetic into a buffer written out in large blocks.
 * Rows are plain (no quoting). What is left of a batch row's cost beside
 * this is the model's and the program's own. */

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static char out[1 << 16];
static size_t used;

static void flush_out(void) {
  size_t done = 0;
  while (done < used) {
    const ssize_t written = write(1, out + done, used - done);
    if (written <= 0) return;
    done += (size_t)written;
  }
  used = 0;
}

/* A decimal text as thousandths, rounded down; stops at the first byte
 * that is neither a digit nor the point. */
static int64_t read_thousandths(const char **cursor) {
  const char *c = *cursor;
  int negative = *c == '-';
  if (negative) ++c;
  int64_t whole = 0;
  while (*c >= '0' && *c <= '9') whole = whole * 10 + (*c++ - '0');
  int64_t fraction = 0;
  int decimals = 0;
  if (*c == '.') {
    ++c;
    while (*c >= '0' && *c <= '9') {
      if (decimals < 3) {
        fraction = fraction * 10 + (*c - '0');
        ++decimals;
      }
      ++c;
    }
  }
  while (decimals++ < 3) fraction *= 10;
  *cursor = c;
  const int64_t value = whole * 1000 + fraction;
  return negative ? -value : value;
}

/* Writes thousandths as "-12.345" and the separator after it. */
static void write_thousandths(int64_t value, char separator) {
  char digits[24];
  char *end = digits + sizeof digits;
  char *start = end;
  const int negative = value < 0;
  uint64_t magnitude =
      negative ? (uint64_t)0 - (uint64_t)value : (uint64_t)value;
  for (int i = 0; i < 3; ++i) {
    *--start = (char)('0' + magnitude % 10);
    magnitude /= 10;
  }
  *--start = '.';
  do {
    *--start = (char)('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (negative) *--start = '-';
  const size_t length = (size_t)(end - start);
  if (used + length + 1 > sizeof out) flush_out();
  memcpy(out + used, start, length);
  used += length;
  out[used++] = separator;
}

int main(void) {
  char line[4096];
  if (!fgets(line, sizeof line, stdin)) return 0; /* the header */
  while (fgets(line, sizeof line, stdin)) {
    int64_t values[9];
    const char *cursor = line;
    for (int i = 0; i < 9; ++i) {
      values[i] = read_thousandths(&cursor);
      if (*cursor == ',') ++cursor;
    }
    for (int i = 0; i < 23; ++i) {
      write_thousandths(values[i % 9], i < 22 ? ',' : '\n');
    }
  }
  flush_out();
  return 0;
}
