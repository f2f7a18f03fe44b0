/*
 * Checks the three path helpers against real files made in a scratch folder. It checks which texts
 * NamedDescriptor takes for a descriptor, and how FollowLinks resolves relative, absolute,
 * chained, dangling and looping links. It also checks what FindOutputTarget makes of a new file,
 * an existing one, a link, a FIFO, a socket, a folder and the two ends of a pipe. The last test
 * runs only as root and checks that a file granting no one write is refused, even though root
 * passes faccessat.
 */
#include "running/output_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "io/testing/scratch_folder.h"

namespace quorvel::running {
namespace {

namespace fs = std::filesystem;

TEST(NamedDescriptorTest, OnlyTheDescriptorNamesMeanADescriptor) {
  // The refused cases are an empty number, trailing text, either sign, a number past int's range,
  // /dev/stdin, the relative "dev/stdout" (normalizing does not make it absolute) and ordinary
  // paths.
  const struct {
    const char* path;
    std::optional<int> descriptor;
  } cases[] = {
      {"/dev/stdout", 1},
      {"/dev/stderr", 2},
      {"/dev/fd/0", 0},
      {"/dev/fd/12", 12},
      {"//dev/./fd/3", 3},
      {"/dev/fd/", std::nullopt},
      {"/dev/fd/1x", std::nullopt},
      {"/dev/fd/+1", std::nullopt},
      {"/dev/fd/-1", std::nullopt},
      {"/dev/fd/99999999999", std::nullopt},
      {"/dev/stdin", std::nullopt},
      {"dev/stdout", std::nullopt},
      {"/dev/null", std::nullopt},
      {"out.csv", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NamedDescriptor(c.path), c.descriptor);
  }
}

TEST(FollowLinksTest, FollowsTheLastComponentToAFileOrAMissingOne) {
  testing::ScratchFolder folder;
  const std::string base = folder.path().string() + "/";
  fs::create_directory(folder.path() / "data");
  std::ofstream(base + "data/real.csv") << "x";
  // The relative text is resolved from the link's folder, the scratch folder, not from data/.
  fs::create_symlink("data/real.csv", base + "relative");
  fs::create_symlink(base + "data/real.csv", base + "absolute");
  // This is a chain of two links, with "chained" pointing at "relative" and "relative" pointing at
  // the real file.
  fs::create_symlink("relative", base + "chained");
  // The text "new.csv" is taken from data/, so the expected result is data/new.csv, a file that
  // does not exist.
  fs::create_symlink("new.csv", base + "data/dangling");
  // A link to itself is followed until the limit is reached, which gives ELOOP.
  fs::create_symlink("loop", base + "loop");
  // The last case uses a regular file as a folder, so lstat fails with ENOTDIR rather than ENOENT,
  // and that error is returned.
  const struct {
    std::string path;
    std::expected<std::string, int> followed;
  } cases[] = {
      {base + "data/real.csv", base + "data/real.csv"},
      {base + "relative", base + "data/real.csv"},
      {base + "absolute", base + "data/real.csv"},
      {base + "chained", base + "data/real.csv"},
      {base + "data/dangling", base + "data/new.csv"},
      {base + "missing.csv", base + "missing.csv"},
      {base + "loop", std::unexpected(ELOOP)},
      {base + "data/real.csv/x", std::unexpected(ENOTDIR)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FollowLinks(c.path), c.followed);
  }
}

TEST(FindOutputTargetTest, TellsWhatThePathNamesAndRefusesWhatCannotBeWritten) {
  testing::ScratchFolder folder;
  const std::string base = folder.path().string() + "/";
  std::ofstream(base + "old.csv") << "x";
  // The mode 0640 is checked further down through the link, as the replaced file's mode.
  ASSERT_EQ(::chmod((base + "old.csv").c_str(), 0640), 0);
  fs::create_symlink("old.csv", base + "link");
  ASSERT_EQ(::mkfifo((base + "fifo").c_str(), 0666), 0);
  // Binding creates a socket file in the folder, which stays there after the descriptor is closed.
  const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, (base + "socket").c_str());
  ASSERT_EQ(
      ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address),
      0);
  ::close(socketFd);
  // The read end is refused as read-only, while the write end is taken as a descriptor target.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const std::string readEnd = "/dev/fd/" + std::to_string(pipeFds[0]);
  const std::string writeEnd = "/dev/fd/" + std::to_string(pipeFds[1]);

  using enum OutputTarget::Kind;
  // base ends in a slash and names the scratch folder itself. A descriptor target leaves path
  // empty, which is why its detail is "". Descriptor 999 is expected to be unopened, so fcntl
  // fails.
  const struct {
    std::string path;
    std::optional<OutputTarget::Kind> kind;  // empty: refused
    std::string detail;                      // the path followed, or the reason
  } cases[] = {
      {base + "new.csv", kFile, base + "new.csv"},
      {base + "old.csv", kFile, base + "old.csv"},
      {base + "link", kFile, base + "old.csv"},
      {base + "fifo", kDevice, base + "fifo"},
      {base + "missing/new.csv", kFile, base + "missing/new.csv"},
      {writeEnd, kDescriptor, ""},
      {base + "socket", std::nullopt, "it is a socket"},
      {base, std::nullopt, "Is a directory"},
      {readEnd, std::nullopt, "Bad file descriptor"},
      {"/dev/fd/999", std::nullopt, "Bad file descriptor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto target = FindOutputTarget(c.path);
    if (!c.kind) {
      ASSERT_FALSE(target.has_value());
      EXPECT_EQ(target.error(), c.detail);
      continue;
    }
    ASSERT_TRUE(target.has_value()) << target.error();
    EXPECT_EQ(target->kind, *c.kind);
    EXPECT_EQ(target->path, c.detail);
    if (*c.kind == kDescriptor) {
      // The descriptor is taken from the name as it is, with no duplicate made.
      EXPECT_EQ(target->descriptor, pipeFds[1]);
    }
  }
  // Through the link, the replaced data are those of old.csv, its 0640 mode and the owner that
  // created it, while a file not yet there has none.
  const auto old = FindOutputTarget(base + "link");
  ASSERT_TRUE(old.has_value() && old->replaced.has_value());
  EXPECT_EQ(old->replaced->mode, 0640u);
  EXPECT_EQ(old->replaced->owner, ::geteuid());
  EXPECT_FALSE(FindOutputTarget(base + "new.csv")->replaced.has_value());
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

// A read-only file is refused even to its owner, and even to root, whom
// the kernel would let write it: the manual promises the refusal. Root may
// still replace another user's writable file, as a shell's redirect would.
TEST(FindOutputTargetTest, RefusesAReadOnlyFileEvenToRoot) {
  // For other users, faccessat alone already refuses a file they may not write.
  if (::geteuid() != 0) {
    GTEST_SKIP() << "root alone passes the kernel's permission checks";
  }
  testing::ScratchFolder folder;
  const std::string base = folder.path().string() + "/";
  // Files with modes 0444, 0400 and 0000 grant no write bit and are refused by the mode check.
  // Files with mode 0644 pass, including one owned by another user, because root passes faccessat.
  const struct {
    std::string name;
    mode_t mode;
    bool otherOwner;
    bool refused;
  } cases[] = {
      {"own-444.csv", 0444, false, true},  {"own-400.csv", 0400, false, true},
      {"own-000.csv", 0000, false, true},  {"own-644.csv", 0644, false, false},
      {"other-444.csv", 0444, true, true}, {"other-644.csv", 0644, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = base + c.name;
    std::ofstream(path) << "x";
    if (c.otherOwner) {
      // chown comes before chmod, so the mode that is checked is the one set last.
      ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const auto target = FindOutputTarget(path);
    if (c.refused) {
      ASSERT_FALSE(target.has_value());
      // The refusal uses EACCES's wording, the same reason faccessat gives a user without root.
      EXPECT_EQ(target.error(), std::strerror(EACCES));
    } else {
      EXPECT_TRUE(target.has_value()) << target.error();
    }
  }
}

}  // namespace
}  // namespace quorvel::running
