/*
 * Tests PrintReport and PrinterDeviceFor on real files in a fresh scratch folder per test, plus a
 * few system files: the error number each failed open maps to, creation under the umask and
 * appending, truncation after a write that fails part-way, the read-only retry, and how the
 * environment variable chooses the path and whether it may be created. Some tests change
 * process-wide state (umask, file size limit, signal disposition, environment) and set it back
 * inside the same test. The read-only test depends on /sys/kernel/notes and skips when it cannot
 * be read.
 */
#include "io/printer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "io/testing/scratch_folder.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  // Binary mode keeps CR LF and form feeds exactly as written, so the comparisons see the raw
  // bytes.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder for printer files, removed afterwards.
class PrinterTest : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch_;
  // Declared after `scratch_`, so the folder exists before this reference to its path is bound.
  const fs::path& dir_ = scratch_.path();
};

struct OpenCase {
  const char* what;
  std::string path;
  bool createIfMissing;
  int number;
};

TEST_F(PrinterTest, FailedOpensMapToTheirErrors) {
  std::ofstream(dir_ / "plain") << "x";
  fs::create_directory(dir_ / "folder");
  // A link to itself makes open fail with ELOOP, which has no case of its own and so falls to 30.
  fs::create_symlink(dir_ / "loop", dir_ / "loop");
  // A socket file cannot be opened: ENXIO.
  const fs::path socketPath = dir_ / "socket";
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address struct starts zeroed and at most size - 1 bytes are copied, so sun_path stays
  // terminated.
  std::strncpy(address.sun_path, socketPath.c_str(),
               sizeof address.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address),
            0);

  // The "missing device" case opens without O_CREAT and so gets ENOENT (29), while a missing
  // folder gives ENOENT even with O_CREAT; a folder opened for writing gives EISDIR and a 300-byte
  // name gives ENAMETOOLONG, both 43.
  const OpenCase cases[] = {
      {"missing folder", dir_ / "missing" / "out.txt", true, 29},
      {"file as folder", dir_ / "plain" / "out.txt", true, 29},
      {"missing device", dir_ / "lp0", false, 29},
      {"folder", dir_ / "folder", true, 43},
      {"name too long", dir_ / std::string(300, 'n'), true, 43},
      {"socket", socketPath, true, 42},
      {"symlink loop", dir_ / "loop", true, 30},
  };
  for (const OpenCase& c : cases) {
    const IoStatus status = PrintReport({c.path, c.createIfMissing}, "x\r\n");
    ASSERT_FALSE(status.has_value()) << c.what;
    // Unit 1 is the printer unit, and the file named in the error is the path exactly as given.
    EXPECT_EQ(status.error(), (IoError{c.number, 1, c.path})) << c.what;
  }
  close(sock);
  EXPECT_FALSE(fs::exists(dir_ / "lp0")) << "a device path is never created";
}

TEST_F(PrinterTest, MissingFileIsCreatedAndReportsAreAppended) {
  const fs::path path = dir_ / "printer.txt";
  // With mask 022 the 0666 that PrintReport passes becomes 0644, which the permission check below
  // expects.
  const mode_t oldMask = umask(022);
  // The second report must land after the first, showing O_APPEND rather than an overwrite.
  for (const char* report : {"first\r\n\f", "second\r\n\f"}) {
    ASSERT_TRUE(PrintReport({path, true}, report).has_value());
  }
  umask(oldMask);
  EXPECT_EQ(ReadWhole(path), "first\r\n\fsecond\r\n\f");
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write |
                fs::perms::group_read | fs::perms::others_read);
}

TEST_F(PrinterTest, ExistingDeviceIsAppendedToNotTruncated) {
  const fs::path path = dir_ / "device";
  std::ofstream(path) << "kept\n";
  // createIfMissing false still opens an existing file, and its earlier contents stay.
  ASSERT_TRUE(PrintReport({path, false}, "added\n").has_value());
  EXPECT_EQ(ReadWhole(path), "kept\nadded\n");
}

TEST(PrintReportTest, FullDeviceFailsWith38) {
  // Every write to /dev/full fails, giving 38; it is not a regular file, so no truncation is
  // tried.
  const IoStatus status = PrintReport({"/dev/full", false}, "record\r\n");
  ASSERT_FALSE(status.has_value());
  EXPECT_EQ(status.error(), (IoError{38, 1, "/dev/full"}));
}

// A printer that fills up in the middle of a report: the write fails with
// error 38 and the file is cut back to what it held before, so no half
// report stays behind. The file size limit makes the file full after
// `kLimit` bytes.
TEST_F(PrinterTest, PrinterThatFillsUpKeepsNoHalfReport) {
  const std::string path = dir_ / "printer.txt";
  // Twenty bytes, well under the limit, so only the later 2000-byte report can overrun it.
  const std::string earlier = "an earlier report\r\n\f";
  ASSERT_TRUE(PrintReport({path, true}, earlier).has_value());
  const std::string report(2000, 'r');
  constexpr rlim_t kLimit = 500;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process when the size limit is passed; ignoring it makes the write
  // fail with an error instead.
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = kLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const IoStatus status = PrintReport({path, true}, report);
  // The limit and handler go back before any assertion, so a failing check cannot leave them in
  // place for later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);

  ASSERT_FALSE(status.has_value());
  EXPECT_EQ(status.error(), (IoError{kErrorDuringWrite, kPrinterUnit, path}));
  EXPECT_EQ(ReadWhole(path), earlier);
}

TEST(PrintReportTest, ReadOnlyFileFailsWith47) {
  // sysfs refuses writing this file even to root, but lets anyone read it.
  const std::string path = "/sys/kernel/notes";
  if (access(path.c_str(), R_OK) != 0) GTEST_SKIP() << path << " unreadable";
  // The file exists, so createIfMissing plays no part: the write open is refused, the read-only
  // retry succeeds, and the result is 47.
  const IoStatus status = PrintReport({path, true}, "record\r\n");
  ASSERT_FALSE(status.has_value());
  EXPECT_EQ(status.error(), (IoError{47, 1, path}));
}

// Sets or removes QUORVEL_PRINTER for one test and puts it back afterwards.
class ScopedPrinterVariable {
 public:
  explicit ScopedPrinterVariable(const char* value) {
    // The old value is copied because setenv may invalidate the pointer getenv returned.
    if (const char* old = std::getenv(kName)) old_ = old;
    if (value)
      setenv(kName, value, 1);
    else
      unsetenv(kName);
  }
  ~ScopedPrinterVariable() {
    if (old_)
      setenv(kName, old_->c_str(), 1);
    else
      unsetenv(kName);
  }

 private:
  static constexpr const char* kName = "QUORVEL_PRINTER";
  std::optional<std::string> old_;
};

TEST(PrinterDeviceTest, VariableNamesAFileThatMayBeCreated) {
  // A path with spaces and a semicolon is passed through unchanged as the device path.
  ScopedPrinterVariable variable("/tmp/my printer;rm -rf x");
  const PrinterDevice device = PrinterDeviceFromEnvironment();
  EXPECT_EQ(device.path, "/tmp/my printer;rm -rf x");
  EXPECT_TRUE(device.createIfMissing);
}

// Which printer paths may be created, decided without opening any of them:
// every way of naming the parallel port is never created.
TEST_F(PrinterTest, ThePortIsNeverCreatedHoweverItIsNamed) {
  // A folder link to /dev lets a path reach /dev/lp0 through a different folder name.
  fs::create_directory_symlink("/dev", dir_ / "devices");
  struct Case {
    std::string variable;
    bool created;
  };
  const Case cases[] = {
      {"/dev/lp0", false},
      {"/dev//lp0", false},
      {"/dev/./../dev/lp0", false},
      {fs::relative("/dev/lp0").string(), false},
      {(dir_ / "devices" / "lp0").string(), false},
      {(dir_ / "printer.txt").string(), true},
      {"/dev/lp0.txt", true},
  };
  for (const Case& c : cases) {
    // The decision resolves paths without opening them, so it holds on a machine with no /dev/lp0
    // at all.
    const PrinterDevice device = PrinterDeviceFor(c.variable.c_str());
    EXPECT_EQ(device.path, c.variable);
    EXPECT_EQ(device.createIfMissing, c.created) << c.variable;
  }
}

TEST(PrinterDeviceTest, UnsetOrEmptyVariableMeansTheParallelPort) {
  // The cast gives the list one element type, const char*, for both null and the empty string.
  for (const char* value : {static_cast<const char*>(nullptr), ""}) {
    ScopedPrinterVariable variable(value);
    const PrinterDevice device = PrinterDeviceFromEnvironment();
    EXPECT_EQ(device.path, "/dev/lp0");
    EXPECT_FALSE(device.createIfMissing);
  }
}

}  // namespace
}  // namespace quorvel
