// What --output may replace, from outside: devices, FIFOs, sockets, links
// and descriptor names; the permissions of the file replaced; the files a
// signal leaves behind; long names; and the targets refused before any row
// is computed. Devices are made with mknod in scratch folders, and
// /dev/stdout is met only in a child's private /dev: a fault must not reach
// the machine's own files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "io/testing/scratch_folder.h"
#include "program_runner.h"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

std::vector<std::string> Sweep(const std::string& output) {
  return {QUORVEL_BINARY, "sweep", "--weight", "1500,2000", "--output", output};
}

// What Sweep writes.
const std::string& SweepRows() {
  static const std::string rows =
      RunQuorvel({"sweep", "--weight", "1500,2000"}).stdoutText;
  return rows;
}

ProgramResult RunArgv(std::vector<std::string> argv) {
  ProgramOptions options;
  options.argv = std::move(argv);
  return RunProgram(options);
}

mode_t TypeOf(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & S_IFMT;
}

// A Unix socket bound at `path`; closed, the socket file stays.
void MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

// A character device or a FIFO is written in place, as `> FILE` would
// write it; a socket is refused. None is replaced by a regular file.
TEST(OutputSpecialFileTest, DevicesAndFifosAreWrittenInPlaceSocketsRefused) {
  ScratchFolder folder;
  const std::string null = folder.File("null");
  const std::string full = folder.File("full");
  ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  const ProgramResult toNull = RunArgv(Sweep(null));
  EXPECT_EQ(toNull.exitStatus, 0) << toNull.stderrText;
  EXPECT_EQ(TypeOf(null), S_IFCHR);
  const ProgramResult toFull = RunArgv(Sweep(full));
  EXPECT_EQ(toFull.stderrText,
            "quorvel: cannot write '" + full + "': No space left on device\n");
  EXPECT_EQ(toFull.exitStatus, 3);
  EXPECT_EQ(TypeOf(full), S_IFCHR);

  const std::string fifo = folder.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  // The reader is there before the writer: the rows (less than a pipe
  // holds) wait in the FIFO until read.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const ProgramResult toFifo = RunArgv(Sweep(fifo));
  EXPECT_EQ(toFifo.exitStatus, 0) << toFifo.stderrText;
  std::string read(65536, '\0');
  const ssize_t got = ::read(reader, read.data(), read.size());
  close(reader);
  read.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  EXPECT_EQ(read, SweepRows());
  EXPECT_EQ(TypeOf(fifo), S_IFIFO);

  const std::string socketPath = folder.File("socket");
  MakeSocket(socketPath);
  const ProgramResult toSocket = RunArgv(Sweep(socketPath));
  EXPECT_EQ(toSocket.stderrText,
            "quorvel: cannot write '" + socketPath + "': it is a socket\n");
  EXPECT_EQ(toSocket.exitStatus, 3);
  EXPECT_EQ(TypeOf(socketPath), S_IFSOCK);
  EXPECT_EQ(FilesIn(folder.path()),
            (std::vector<std::string>{"fifo", "full", "null", "socket"}));
}

// A link stays a link: the file it resolves to is replaced, and a link to a
// missing file creates it.
TEST(OutputSpecialFileTest, LinksAreKeptAndTheFileTheyNameReplaced) {
  ScratchFolder folder;
  fs::create_directory(folder.path() / "data");
  const std::string real = folder.File("data/real.csv");
  const struct {
    const char* link;
    std::string text;  // what the link holds
    std::string file;  // the file written
  } cases[] = {
      {"relative", "data/real.csv", real},
      {"absolute", real, real},
      {"chained", "relative", real},
      {"dangling", "data/new.csv", folder.File("data/new.csv")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    WriteText(real, "old\n");
    const std::string link = folder.File(c.link);
    fs::create_symlink(c.text, link);
    const ProgramResult result = RunArgv(Sweep(link));
    EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link).string(), c.text);
    EXPECT_EQ(ReadFile(c.file), SweepRows());
  }
  EXPECT_EQ(FilesIn(folder.path() / "data"),
            (std::vector<std::string>{"new.csv", "real.csv"}));
}

// /dev/fd/N is the descriptor itself, whatever it is: a pipe, or a file
// opened for appending, which is appended to and not truncated.
TEST(OutputSpecialFileTest, DevFdNamesTheDescriptorItself) {
  const ProgramResult toPipe = RunArgv(Sweep("/dev/fd/1"));
  EXPECT_EQ(toPipe.exitStatus, 0) << toPipe.stderrText;
  EXPECT_EQ(toPipe.stdoutText, SweepRows());
  const ProgramResult toError = RunArgv(Sweep("/dev/fd/2"));
  EXPECT_EQ(toError.exitStatus, 0);
  EXPECT_EQ(toError.stderrText, SweepRows());

  ScratchFolder folder;
  const std::string log = folder.File("log.csv");
  WriteText(log, "before\n");
  ProgramOptions appended;
  appended.argv = Sweep("/dev/fd/1");
  appended.stdoutPath = log;
  appended.stdoutAppend = true;
  const ProgramResult toFile = RunProgram(appended);
  EXPECT_EQ(toFile.exitStatus, 0) << toFile.stderrText;
  EXPECT_EQ(ReadFile(log), "before\n" + SweepRows());

  const ProgramResult closed = RunArgv(Sweep("/dev/fd/7"));
  EXPECT_EQ(closed.stderrText,
            "quorvel: cannot write '/dev/fd/7': Bad file descriptor\n");
  EXPECT_EQ(closed.exitStatus, 3);
  EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"log.csv"});
}

// /dev/stdout and /dev/stderr are descriptors 1 and 2. Run with a /dev of
// the child's own, where a program that replaced the link would harm
// nothing.
TEST(OutputSpecialFileTest, DevStdoutAndDevStderrAreTheDescriptors) {
  if (!PrivateDevAvailable()) {
    GTEST_SKIP() << "no mount namespace for a private /dev";
  }
  ProgramOptions options;
  options.privateDev = true;
  options.argv = Sweep("/dev/stdout");
  const ProgramResult toStdout = RunProgram(options);
  EXPECT_EQ(toStdout.exitStatus, 0) << toStdout.stderrText;
  EXPECT_EQ(toStdout.stdoutText, SweepRows());
  options.argv = Sweep("/dev/stderr");
  const ProgramResult toStderr = RunProgram(options);
  EXPECT_EQ(toStderr.exitStatus, 0);
  EXPECT_EQ(toStderr.stdoutText, "");
  EXPECT_EQ(toStderr.stderrText, SweepRows());

  ScratchFolder folder;
  const std::string log = folder.File("log.csv");
  WriteText(log, "before\n");
  options.argv = Sweep("/dev/stdout");
  options.stdoutPath = log;
  options.stdoutAppend = true;
  const ProgramResult toFile = RunProgram(options);
  EXPECT_EQ(toFile.exitStatus, 0) << toFile.stderrText;
  EXPECT_EQ(ReadFile(log), "before\n" + SweepRows());
}

// A folder that the unprivileged user owns, and a copy of the program that
// the user may run wherever the build lies.
class UnprivilegedOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(geteuid(), 0u) << "the test drops to an unprivileged user";
    fs::copy_file(QUORVEL_BINARY, program_);
    ASSERT_EQ(chmod(programFolder_.path().c_str(), 0755), 0);
    ASSERT_EQ(chown(folder_.path().c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(chmod(folder_.path().c_str(), 0755), 0);
  }

  // A file of the user's with `text` and `mode`.
  std::string UsersFile(const std::string& name, const std::string& text,
                        mode_t mode) {
    const std::string path = folder_.File(name);
    WriteText(path, text);
    EXPECT_EQ(chown(path.c_str(), kNobody, kNogroup), 0);
    EXPECT_EQ(chmod(path.c_str(), mode), 0);
    return path;
  }

  ProgramOptions AsUser(const std::string& output) const {
    ProgramOptions options;
    options.argv = Sweep(output);
    options.argv[0] = program_;
    options.runAs = {{kNobody, kNogroup}};
    return options;
  }

  ScratchFolder folder_;
  ScratchFolder programFolder_;
  const std::string program_ = programFolder_.File("quorvel");
};

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

// A file the user may not write is refused (status 3) and kept; one the
// user may write keeps its mode.
TEST_F(UnprivilegedOutputTest, ReadOnlyFilesAreRefusedAndModesKept) {
  const std::string readOnly = UsersFile("read-only.csv", "old\n", 0444);
  const ProgramResult refused = RunProgram(AsUser(readOnly));
  EXPECT_EQ(refused.stderrText,
            "quorvel: cannot write '" + readOnly + "': Permission denied\n");
  EXPECT_EQ(refused.exitStatus, 3);
  EXPECT_EQ(ReadFile(readOnly), "old\n");
  EXPECT_EQ(ModeOf(readOnly), 0444u);

  const std::string secret = UsersFile("secret.csv", "old\n", 0600);
  const ProgramResult written = RunProgram(AsUser(secret));
  EXPECT_EQ(written.exitStatus, 0) << written.stderrText;
  EXPECT_EQ(ReadFile(secret), SweepRows());
  EXPECT_EQ(ModeOf(secret), 0600u);
  EXPECT_EQ(FilesIn(folder_.path()),
            (std::vector<std::string>{"read-only.csv", "secret.csv"}));
}

// Run as root, the new file also keeps the old one's owner and group.
TEST(OutputPermissionTest, RootKeepsTheOwnerAndGroup) {
  ASSERT_EQ(geteuid(), 0u);
  ScratchFolder folder;
  const std::string path = folder.File("shared.csv");
  WriteText(path, "old\n");
  ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const ProgramResult result = RunArgv(Sweep(path));
  EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
  EXPECT_EQ(ReadFile(path), SweepRows());
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 1234u);
  EXPECT_EQ(status.st_gid, 5678u);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Root passes the kernel's permission checks, yet a read-only file of its
// own is refused as the manual says (status 3, the file kept); the test
// needs root, as the others here do.
TEST(OutputPermissionTest, RootIsRefusedItsOwnReadOnlyFile) {
  if (geteuid() != 0)
    GTEST_SKIP() << "a user other than root is refused by the kernel";
  ScratchFolder folder;
  const std::string path = folder.File("mine.csv");
  WriteText(path, "old\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  const ProgramResult result = RunArgv(Sweep(path));
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_EQ(result.stderrText,
            "quorvel: cannot write '" + path + "': Permission denied\n");
  EXPECT_EQ(ReadFile(path), "old\n");
  EXPECT_EQ(ModeOf(path), 0444u);
}

struct SignalRoute {
  const char* name;
  bool unprivileged;
  bool refuseTmpfile;  // the named temporary file's route
  std::vector<int> signals;
};

// A sweep ended by a signal while it writes --output leaves nothing: on the
// unnamed file's route not even after SIGKILL, as root or not; on the named
// file's route (a file system without O_TMPFILE) after any signal that can
// be caught.
TEST_F(UnprivilegedOutputTest, NoSignalLeavesAFileBehind) {
  const SignalRoute routes[] = {
      {"unnamed file",
       false,
       false,
       {SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU, SIGKILL}},
      {"unnamed file, unprivileged", true, false, {SIGUSR1, SIGKILL}},
      {"named file",
       false,
       true,
       {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
        SIGVTALRM, SIGPROF, SIGRTMIN, SIGRTMAX}},
  };
  const std::string output = folder_.File("out.csv");
  for (const SignalRoute& route : routes) {
    for (const int signalNumber : route.signals) {
      SCOPED_TRACE(std::string(route.name) + ", signal " +
                   std::to_string(signalNumber));
      ProgramOptions options = AsUser(output);
      if (!route.unprivileged) options.runAs.reset();
      options.argv = {options.argv[0], "sweep",  "--weight", "1500:4500:0.001",
                      "--yes",         "--jobs", "1",        "--output",
                      output};
      options.refuseTmpfile = route.refuseTmpfile;
      options.noCoreFile = true;
      ChildProcess child(options);
      ASSERT_TRUE(WaitForFileBeingWritten(child.pid(), folder_.path()));
      child.Signal(signalNumber);
      const ProgramResult result = child.Finish();
      EXPECT_EQ(result.termSignal, signalNumber) << result.stderrText;
      EXPECT_EQ(FilesIn(folder_.path()), std::vector<std::string>{});
    }
    // And a run that ends well leaves the output alone.
    SCOPED_TRACE(route.name);
    ProgramOptions options = AsUser(output);
    if (!route.unprivileged) options.runAs.reset();
    options.refuseTmpfile = route.refuseTmpfile;
    const ProgramResult result = RunProgram(options);
    EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
    EXPECT_EQ(ReadFile(output), SweepRows());
    EXPECT_EQ(FilesIn(folder_.path()), std::vector<std::string>{"out.csv"});
    fs::remove(output);
  }
}

// The temporary name does not grow with the target's: a name as long as
// the file system allows is written on either route.
TEST(OutputNameTest, NamesUpToTheFileSystemsLimitAreWritten) {
  ScratchFolder folder;
  const long longest = pathconf(folder.path().c_str(), _PC_NAME_MAX);
  ASSERT_GE(longest, 250);
  for (const bool refuseTmpfile : {false, true}) {
    for (const long length : {250L, longest}) {
      SCOPED_TRACE(std::to_string(length) + (refuseTmpfile ? ", named" : ""));
      const std::string name(static_cast<std::size_t>(length), 'n');
      const std::string path = folder.File(name);
      WriteText(path, "old\n");
      ProgramOptions options;
      options.argv = Sweep(path);
      options.refuseTmpfile = refuseTmpfile;
      const ProgramResult result = RunProgram(options);
      EXPECT_EQ(result.exitStatus, 0) << result.stderrText;
      EXPECT_EQ(ReadFile(path), SweepRows());
      EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{name});
      fs::remove(path);
    }
  }
}

// A target that cannot be written is refused before any row is computed:
// no row reaches a file (under a file size limit of one byte, a row written
// first would fail as "File too large") or standard output.
TEST(OutputBeforeWorkTest, UnwritableTargetsAreRefusedFirst) {
  ScratchFolder folder;
  const std::string aFolder = folder.File("taken");
  fs::create_directory(aFolder);
  const std::string missing = folder.File("missing/chart.svg");
  const struct {
    std::vector<std::string> arguments;
    std::string input;
    std::string message;
  } cases[] = {
      {{"batch", "--output", aFolder},
       "name,horsepower\na,300\n",
       "cannot write '" + aFolder + "': Is a directory"},
      {{"sweep", "--weight", "1500:4500:500", "--output", aFolder},
       "",
       "cannot write '" + aFolder + "': Is a directory"},
      {{"sweep", "--weight", "1500:4500:500", "--plot", aFolder},
       "",
       "cannot write '" + aFolder + "': Is a directory"},
      {{"sweep", "--weight", "1500:4500:500", "--plot", missing},
       "",
       "cannot write '" + missing + "': No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    ProgramOptions options;
    options.argv = {QUORVEL_BINARY};
    options.argv.insert(options.argv.end(), c.arguments.begin(),
                        c.arguments.end());
    options.input = c.input;
    options.fileSizeLimit = 1;
    const ProgramResult result = RunProgram(options);
    EXPECT_EQ(result.stderrText, "quorvel: " + c.message + "\n");
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.stdoutText, "");
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"taken"});
    EXPECT_EQ(FilesIn(aFolder), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace quorvel::testing
