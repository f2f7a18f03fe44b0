/*
 * Drives CsvReader through StringSource, which hands the text over in pieces of a chosen size, so
 * each behaviour is checked both when a record crosses refills and when the whole text sits in the
 * reader's buffer. The cases cover quoting, line ends, spaces, byte-order marks, the separator,
 * line counting, the record limits, the end of input and a failed read. The helpers call Next
 * until it returns false and copy what they need after each call.
 */
#include "formats/csv_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "io/testing/console_doubles.h"

namespace quorvel::formats {
namespace {

using quorvel::testing::StringSource;
using Records = std::vector<std::vector<std::string>>;

// Every record of `text`, read in pieces of `chunk` bytes, or the error.
[[nodiscard]] std::expected<Records, CsvError> ReadAll(const std::string& text,
                                                       std::size_t chunk) {
  StringSource source(text, chunk);
  CsvReader reader(source);
  Records records;
  while (true) {
    auto next = reader.Next();
    if (!next) return std::unexpected(next.error());
    if (!*next) return records;
    // fields() views the reader's own strings, which the next Next overwrites, so each record is
    // copied out before the loop goes on.
    records.emplace_back(reader.fields().begin(), reader.fields().end());
  }
}

struct ReadCase {
  std::string name;
  std::string text;
  Records records;
};

TEST(CsvReaderTest, ReadsRecordsInAnyPieces) {
  // Two traced cases: in "text after a closing quote is kept" the quotes go and the c joins the
  // field, giving abc; in "spaces around fields dropped" the second row's last comma is followed
  // only by spaces and LF, so that row ends in an empty field.
  const ReadCase cases[] = {
      {"empty", "", {}},
      {"plain", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"crlf", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"empty fields", ",a,\n,\n", {{"", "a", ""}, {"", ""}}},
      {"trailing comma at the end", "a,", {{"a", ""}}},
      {"blank lines skipped", "\na\n\r\n\nb\n\n", {{"a"}, {"b"}}},
      {"quoted comma and quote",
       "\"x,y\",\"say \"\"hi\"\"\"\n",
       {{"x,y", "say \"hi\""}}},
      {"quoted line breaks",
       "\"two\nlines\",\"cr\r\nlf\"\nnext\n",
       {{"two\nlines", "cr\r\nlf"}, {"next"}}},
      {"empty quoted field", "\"\",x\n", {{"", "x"}}},
      {"byte-order mark",
       "\xEF\xBB\xBFname,weight_lb\n",
       {{"name", "weight_lb"}}},
      {"mark only at the start",
       "a\n\xEF\xBB\xBF\n",
       {{"a"}, {"\xEF\xBB\xBF"}}},
      {"lone cr is data", "a\rb,c\n", {{"a\rb", "c"}}},
      {"quote inside a field is data", "ab\"c,d\n", {{"ab\"c", "d"}}},
      {"text after a closing quote is kept", "\"ab\"c,d\n", {{"abc", "d"}}},
      {"spaces around fields dropped",
       "name, horsepower \r\n A , 300 , \n",
       {{"name", "horsepower"}, {"A", "300", ""}}},
      {"spaces inside a field kept", "big  car ,x\n", {{"big  car", "x"}}},
      {"a quote after spaces opens a quoted field",
       "a, \" b, c \" ,d\n",
       {{"a", " b, c ", "d"}}},
      {"spaces at the end of the input", "a,b  ", {{"a", "b"}}},
  };
  for (const ReadCase& c : cases) {
    // A piece of 1 byte makes every byte a separate read, so a CR LF, a doubled quote or the
    // byte-order mark is split across refills; 4096 hands over each text at once.
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
      SCOPED_TRACE(c.name + ", pieces of " + std::to_string(chunk));
      const auto records = ReadAll(c.text, chunk);
      ASSERT_TRUE(records.has_value());
      EXPECT_EQ(*records, c.records);
    }
  }
}

// A line held whole in the buffer is taken at once when it is plain; a
// line that arrives a byte at a time never is. Over random texts of plain
// lines, blank lines, spaces, quotes and CRs, both read the same records
// starting on the same lines.
TEST(CsvReaderTest, ReadsPlainLinesAtOnceAsByteByByte) {
  // Each piece is balanced on its own, but after other text in a field the first quote of the
  // quote piece is data and its second, after the comma, opens a quoted field that may never
  // close; the comma and LF pieces appear twice to weigh them.
  const std::string pieces[] = {"a", "12.5", "x y", " ",  "\"q,\"", ",",
                                ",", ";",    "\n",  "\n", "\r\n",   "\r"};
  std::mt19937 random(5);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  for (int i = 0; i < 2000; ++i) {
    std::string text;
    for (int p = 0; p < 40; ++p) text += pieces[piece(random)];
    // read[0] gathers the byte-by-byte read and read[1] the read in pieces of 65536; at most 40
    // pieces of up to 4 bytes make a text of at most 160 bytes, which arrives there in one piece,
    // so plain lines can be taken whole.
    std::vector<std::pair<std::vector<std::string>, std::int64_t>> read[2];
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{65536}}) {
      StringSource source(text, chunk);
      CsvReader reader(source);
      auto& records = read[chunk == 1 ? 0 : 1];
      while (true) {
        const auto next = reader.Next();
        // The assertion admits an unclosed quote as the only error; the loop then stops, and both
        // reads must have produced the same records before it.
        ASSERT_TRUE(next.has_value() ||
                    next.error().kind == CsvError::Kind::kUnterminatedQuote);
        if (!next || !*next) break;
        records.emplace_back(std::vector<std::string>(reader.fields().begin(),
                                                      reader.fields().end()),
                             reader.recordLine());
      }
    }
    EXPECT_EQ(read[0], read[1]) << text;
  }
}

// A first line of semicolons and no comma makes a file of semicolons, as
// spreadsheets save CSV where the comma is the decimal mark; commas in it
// are then data.
TEST(CsvReaderTest, ReadsSemicolonsWhenTheFirstLineHasNoComma) {
  // The separator depends only on whether the first non-blank line holds a comma, quoted or not:
  // in a;"b,c" that comma makes the file comma-separated, so the quote after a; is data in an
  // unquoted field and the record splits into a;"b and c".
  const struct {
    std::string name;
    std::string text;
    char separator;
    Records records;
  } cases[] = {
      {"semicolons", "a;b\n1,5;2\n", ';', {{"a", "b"}, {"1,5", "2"}}},
      {"after blank lines and crlf",
       "\r\n\na ; b ;\r\n3,5;\r\n",
       ';',
       {{"a", "b", ""}, {"3,5", ""}}},
      {"after a byte-order mark",
       "\xEF\xBB\xBFname;hp\n",
       ';',
       {{"name", "hp"}}},
      {"quoted semicolons and commas",
       "\"x;y\";z\n\"1,5\";2\n",
       ';',
       {{"x;y", "z"}, {"1,5", "2"}}},
      {"a comma on the first line",
       "a,b;c\n1;2\n",
       ',',
       {{"a", "b;c"}, {"1;2"}}},
      {"a comma in a quoted field", "a;\"b,c\"\n", ',', {{"a;\"b", "c\""}}},
      {"no semicolon on the first line", "a\nb;c\n", ',', {{"a"}, {"b;c"}}},
      {"no line end", "a;b", ';', {{"a", "b"}}},
  };
  for (const auto& c : cases) {
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
      SCOPED_TRACE(c.name + ", pieces of " + std::to_string(chunk));
      StringSource source(c.text, chunk);
      CsvReader reader(source);
      Records records;
      while (*reader.Next()) {
        records.emplace_back(reader.fields().begin(), reader.fields().end());
      }
      EXPECT_EQ(reader.separator(), c.separator);
      EXPECT_EQ(records, c.records);
    }
  }
}

TEST(CsvReaderTest, NamesTheLineOfAnUnclosedQuote) {
  const auto records = ReadAll("a,b\n1,2\n3,\"open\n\nstill open", 3);
  ASSERT_FALSE(records.has_value());
  EXPECT_EQ(records.error(),
            (CsvError{CsvError::Kind::kUnterminatedQuote, 0, 3}));
}

TEST(CsvReaderTest, CountsLinesInsideQuotedFields) {
  StringSource source("h\n\"a\nb\"\n\nc\n");
  CsvReader reader(source);
  std::vector<std::int64_t> lines;
  while (*reader.Next()) lines.push_back(reader.recordLine());
  EXPECT_EQ(lines, (std::vector<std::int64_t>{1, 2, 5}));
}

TEST(CsvReaderTest, ReadsNoMoreAfterTheEnd) {
  // Each text reaches the end a different way: nothing, only a byte-order mark, or one record; a
  // further Next must answer false without asking the source again, which reads() would show.
  for (const std::string text : {"", "\xEF\xBB\xBF", "a\n"}) {
    StringSource source(text);
    CsvReader reader(source);
    while (*reader.Next()) {
    }
    const int reads = source.reads();
    EXPECT_FALSE(*reader.Next());
    EXPECT_EQ(source.reads(), reads) << text;
  }
}

// What Next gave for one record: its fields' sizes and first bytes, its
// line and the limit it passed.
struct LimitedRecord {
  std::vector<std::size_t> sizes;
  std::int64_t line = 0;
  std::optional<RecordLimit> limit;
  std::size_t heldBytes = 0;

  friend bool operator==(const LimitedRecord&, const LimitedRecord&) = default;
};

std::vector<LimitedRecord> ReadLimited(const std::string& text,
                                       std::size_t chunk) {
  StringSource source(text, chunk);
  CsvReader reader(source);
  std::vector<LimitedRecord> records;
  while (*reader.Next()) {
    LimitedRecord record{{}, reader.recordLine(), reader.passedLimit(), 0};
    for (const std::string& field : reader.fields()) {
      record.sizes.push_back(field.size());
      record.heldBytes += field.size();
    }
    records.push_back(record);
  }
  return records;
}

// A record past a limit ends at the field that passes it, cut to the limit;
// the rest of the record is read past, quoted line breaks counted, and the
// next record is read whole.
TEST(CsvReaderTest, StopsARecordAtItsLimits) {
  // big passes the field limit by 10 bytes; half is 100 short of it, so two halves fit a record
  // but the third passes kMaxRecordBytes. A byte is counted per field for its separator: 2 *
  // 1048476 + 3 leaves 197 bytes for the third field.
  const std::string big(kMaxFieldBytes + 10, 'x');
  const std::string half(kMaxFieldBytes - 100, 'y');
  const std::string after = "\nnext,row\n";
  const struct {
    const char* name;
    std::string record;
    std::vector<std::size_t> sizes;
    RecordLimit limit;
    std::int64_t nextLine;
  } cases[] = {
      {"a field too long",
       "a," + big + ",\"skipped\nover\",b",
       {1, kMaxFieldBytes},
       RecordLimit::kFieldBytes,
       3},
      {"a quoted field too long",
       "a,\"" + big + "\",b",
       {1, kMaxFieldBytes},
       RecordLimit::kFieldBytes,
       2},
      {"a record too long",
       half + "," + half + "," + half + ",\"\n\"",
       {half.size(), half.size(), kMaxRecordBytes - 2 * half.size() - 3},
       RecordLimit::kRecordBytes,
       3},
      {"too many fields", std::string(3 * kMaxRecordFields, ','),
       std::vector<std::size_t>(kMaxRecordFields, 0), RecordLimit::kFieldCount,
       2},
  };
  for (const auto& c : cases) {
    for (const std::size_t chunk : {std::size_t{7}, std::size_t{65536}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " +
                   std::to_string(chunk));
      const auto records = ReadLimited("h\n" + c.record + after, chunk);
      ASSERT_EQ(records.size(), 3u);
      EXPECT_EQ(records[1].sizes, c.sizes);
      EXPECT_EQ(records[1].limit, c.limit);
      EXPECT_EQ(records[1].line, 2);
      EXPECT_LE(records[1].heldBytes, kMaxRecordBytes);
      EXPECT_EQ(records[2],
                (LimitedRecord{{4, 3}, c.nextLine + 1, std::nullopt, 7}));
    }
  }
  // Right at the limits a record is whole.
  const auto whole =
      ReadLimited(std::string(kMaxFieldBytes, 'z') + "," +
                      std::string(kMaxRecordBytes - kMaxFieldBytes - 2, 'z') +
                      "\n" + std::string(kMaxRecordFields - 1, ','),
                  65536);
  ASSERT_EQ(whole.size(), 2u);
  EXPECT_EQ(whole[0].limit, std::nullopt);
  EXPECT_EQ(whole[0].heldBytes, kMaxRecordBytes - 2);
  EXPECT_EQ(whole[1].limit, std::nullopt);
  EXPECT_EQ(whole[1].sizes.size(), kMaxRecordFields);
  EXPECT_EQ(DescribeRecordLimit(7, RecordLimit::kFieldBytes),
            "line 7 holds a field of more than 1048576 bytes");
}

TEST(CsvReaderTest, PassesOnAFailedRead) {
  // The source is given -EIO: the first record reads, then the next Next returns a kRead error
  // carrying EIO, with line left at 0.
  StringSource source("a,b\n1,", 4096, -EIO);
  CsvReader reader(source);
  ASSERT_TRUE(*reader.Next());
  const auto next = reader.Next();
  ASSERT_FALSE(next.has_value());
  EXPECT_EQ(next.error(), (CsvError{CsvError::Kind::kRead, EIO, 0}));
}

}  // namespace
}  // namespace quorvel::formats
