/* The floor that a dialogue session's CPU cost is measured against: a plain
 * C program that makes the same system calls as a session that accepts
 * every default (11 Enters), and nothing else. It writes the session's
 * transcript record by record, one write(2) per record as the program
 * does, and reads a line with read(2) wherever the program waits for one:
 * after each of the nine prompts and the two questions. */

#include <string.h>
#include <unistd.h>

#include "startup_transcript.h" /* kTranscript: the session's output */

static char input[4096];
static size_t inputStart = 0;
static size_t inputEnd = 0;

/* Consumes one line of standard input. */
static void ReadLine(void) {
  for (;;) {
    for (size_t i = inputStart; i < inputEnd; ++i) {
      if (input[i] == '\n') {
        inputStart = i + 1;
        return;
      }
    }
    const ssize_t count = read(0, input, sizeof input);
    if (count <= 0) return;
    inputStart = 0;
    inputEnd = (size_t)count;
  }
}

static int StartsWith(const char* text, size_t size, const char* prefix) {
  const size_t length = strlen(prefix);
  return size >= length && memcmp(text, prefix, length) == 0;
}

/* The length of the record at `text`: up to its CR LF, or, for a prompt or
 * a question, up to where the answer is typed. */
static size_t RecordLength(const char* text, size_t size, int* waits) {
  *waits = 0;
  if (StartsWith(text, size, "  Enter car ") && size >= 56) {
    *waits = 1;
    return 56;
  }
  if (StartsWith(text, size, "  Print the results?") ||
      StartsWith(text, size, "  Re-run program?")) {
    const char* end = memchr(text, ')', size);
    if (end != NULL) {
      *waits = 1;
      return (size_t)(end - text) + 2;
    }
  }
  for (size_t i = 0; i + 1 < size; ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n') return i + 2;
  }
  return size;
}

int main(void) {
  const char* text = kTranscript;
  size_t left = sizeof kTranscript - 1;
  while (left > 0) {
    int waits = 0;
    const size_t length = RecordLength(text, left, &waits);
    if (write(1, text, length) != (ssize_t)length) return 1;
    if (waits) ReadLine();
    text += length;
    left -= length;
  }
  return 0;
}
