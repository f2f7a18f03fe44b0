#include "running/output_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "io/testing/refused_call.h"
#include "io/testing/scratch_folder.h"

namespace quorvel::running {
namespace {

using ::testing::HasSubstr;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The names in `folder`: what a failure or a success left behind.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

// A whole file written the way the subcommands write one.
[[nodiscard]] std::expected<void, WriteError> WriteWhole(
    const std::string& path, std::string_view bytes) {
  auto output = Output::Open(path);
  if (!output) return std::unexpected(output.error());
  if (auto written = output->Write(bytes); !written) return written;
  return output->Commit();
}

TEST(OutputFileTest, CreatesAFileWithTheUmasksMode) {
  testing::ScratchFolder folder;
  const std::string path = folder.File("chart.svg");
  const mode_t previous = ::umask(022);
  const auto written = WriteWhole(path, "<svg/>\n");
  ::umask(previous);
  ASSERT_TRUE(written.has_value()) << written.error();
  EXPECT_EQ(Contents(path), "<svg/>\n");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"chart.svg"});
}

TEST(OutputFileTest, ReplacesAnExistingFileWhole) {
  testing::ScratchFolder folder;
  const std::string path = folder.File("chart.svg");
  std::ofstream(path) << std::string(10000, 'x');
  ASSERT_TRUE(WriteWhole(path, "short").has_value());
  EXPECT_EQ(Contents(path), "short");
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"chart.svg"});
}

TEST(OutputFileTest, FailuresNameTheFileAndLeaveNothingBehind) {
  testing::ScratchFolder folder;
  std::filesystem::create_directory(folder.path() / "taken");
  const struct {
    const char* name;
    std::string path;
    const char* reason;
  } cases[] = {
      {"missing folder", folder.File("missing/chart.svg"),
       ": No such file or directory"},
      {"target is a folder", folder.File("taken"), ": Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto written = WriteWhole(c.path, "<svg/>\n");
    ASSERT_FALSE(written.has_value());
    EXPECT_THAT(written.error(),
                HasSubstr("cannot write '" + c.path + "'" + c.reason));
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"taken"});
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "taken"));
  }
}

// The file written has the mode a plain create gives (0666 less the umask)
// when new, and the old file's when it replaces one, whatever the umask:
// on the unnamed file's route and on the named one's (a file system
// without O_TMPFILE), whose temporary file mkostemp makes 0600. In a child
// process: the umask and the refusal of O_TMPFILE are the process's.
TEST(OutputFileTest, TheModeIsACreatesOrTheReplacedFilesOnEitherRoute) {
  const struct {
    const char* name;
    mode_t umask;
    std::optional<mode_t> oldMode;  // none: the path names no file yet
    mode_t mode;
  } cases[] = {
      {"new, umask 022", 022, std::nullopt, 0644},
      {"new, umask 027", 027, std::nullopt, 0640},
      {"new, umask 002", 002, std::nullopt, 0664},
      {"replacing 0640", 022, 0640, 0640},
      {"replacing 0604, umask 077", 077, 0604, 0604},
  };
  for (const bool named : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(named ? "named, " : "unnamed, ") + c.name);
      testing::ScratchFolder folder;
      const std::string path = folder.File("out.csv");
      if (c.oldMode) {
        std::ofstream(path) << "old";
        ASSERT_EQ(::chmod(path.c_str(), *c.oldMode), 0);
      }
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::umask(c.umask);
        if (named && !testing::RefuseCall(testing::RefusedCall::kTmpfileOpen,
                                          EOPNOTSUPP)) {
          ::_exit(2);
        }
        ::_exit(WriteWhole(path, "new").has_value() ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_NE(WEXITSTATUS(status), 2) << "no seccomp filter";
      ASSERT_EQ(WEXITSTATUS(status), 0) << "the write failed";
      EXPECT_EQ(Contents(path), "new");
      struct stat written {};
      ASSERT_EQ(::stat(path.c_str(), &written), 0);
      EXPECT_EQ(written.st_mode & 07777, c.mode)
          << std::oct << "0" << (written.st_mode & 07777) << " for 0" << c.mode;
      EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"out.csv"});
    }
  }
}

// An output dropped before Commit (a failure on the way) leaves the target
// as it was. Until the commit, the file written has no name.
TEST(OutputFileTest, AnOutputNotCommittedLeavesTheOldFile) {
  testing::ScratchFolder folder;
  const std::string path = folder.File("chart.svg");
  std::ofstream(path) << "old";
  {
    auto output = Output::Open(path);
    ASSERT_TRUE(output.has_value());
    ASSERT_TRUE(output->Write("new").has_value());
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"chart.svg"});
  }
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"chart.svg"});
}

// A write that fails part-way (here a file size limit, as a full disk
// would) keeps the old file and leaves no partial one. In a child process:
// the limit is the process's.
TEST(OutputFileTest, AWriteFailingPartWayKeepsTheOldFile) {
  testing::ScratchFolder folder;
  const std::string path = folder.File("chart.svg");
  std::ofstream(path) << "old";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto written = WriteWhole(path, std::string(1000, 'x'));
    const bool asExpected =
        !written &&
        written.error() == "cannot write '" + path + "': File too large";
    ::_exit(asExpected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail as expected";
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"chart.svg"});
}

// The descriptors this process has open.
std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::ranges::distance(
      std::filesystem::directory_iterator("/proc/self/fd")));
}

// A flush to the disk that fails (fsync, as a failing disk makes it) is a
// failed write: the old file stays, nothing is left beside it, and the
// file's descriptor is closed, on the unnamed file's route and on the named
// one's. In a child process: the refusal is the process's.
TEST(OutputFileTest, AFailedFlushKeepsTheOldFileAndClosesTheNewOne) {
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named" : "unnamed");
    testing::ScratchFolder folder;
    const std::string path = folder.File("chart.svg");
    std::ofstream(path) << "old";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!testing::RefuseCall(testing::RefusedCall::kFsync, EIO) ||
          (named && !testing::RefuseCall(testing::RefusedCall::kTmpfileOpen,
                                         EOPNOTSUPP))) {
        ::_exit(2);
      }
      const std::size_t before = OpenDescriptors();
      const auto written = WriteWhole(path, "new");
      const bool asExpected =
          !written &&
          written.error() == "cannot write '" + path + "': Input/output error";
      ::_exit(!asExpected ? 1 : OpenDescriptors() != before ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "the write did not fail as expected";
    EXPECT_NE(WEXITSTATUS(status), 2) << "no seccomp filter";
    EXPECT_NE(WEXITSTATUS(status), 3) << "a descriptor is left open";
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"chart.svg"});
  }
}

}  // namespace
}  // namespace quorvel::running
