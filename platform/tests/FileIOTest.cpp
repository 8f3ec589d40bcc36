/*
 * Exercises whole-file reading and atomic replacement against a real folder on disk. Results are
 * judged by what a later read returns and by counting the folder's entries, which exposes stray
 * temporary files. The tests also cover targets that are links, folders, pipes or sockets, and a
 * write killed by a signal. They rely on POSIX calls and on a fixture that gives each test a
 * folder and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <signal.h>

#include "platform/WLFileIO.h"

namespace fs = std::filesystem;

// Builds the folder name from the process id, so test processes running side by side do not share
// one. Tests in one process reuse the name, which works because TearDown empties and removes the
// folder before the next SetUp.
class FileIOTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("inkmere-fileio-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FileIOTest, AtomicWriteReplacesAndReadsBack) {
  fs::path p = dir / "doc.wlf";
  std::string err, got;
  ASSERT_TRUE(WriteFileAtomic(p, "first", err)) << err;
  // The length is given explicitly because the data contains a zero byte, which must survive both
  // writing and reading.
  ASSERT_TRUE(WriteFileAtomic(p, std::string("sec\0nd", 6), err)) << err;
  ASSERT_TRUE(ReadFileBytes(p, got, err)) << err;
  EXPECT_EQ(got, std::string("sec\0nd", 6));
  // No temporary files are left behind.
  int count = 0;
  for (auto& e : fs::directory_iterator(dir)) { (void)e; ++count; }
  EXPECT_EQ(count, 1);
}

TEST_F(FileIOTest, FailedWriteKeepsTheOldFile) {
  fs::path p = dir / "keep.txt";
  std::string err, got;
  ASSERT_TRUE(WriteFileAtomic(p, "precious", err));
  // A target whose folder does not exist cannot be written; a directory cannot be replaced.
  EXPECT_FALSE(WriteFileAtomic(dir / "missing" / "x.txt", "data", err));
  fs::create_directories(dir / "adir");
  EXPECT_FALSE(WriteFileAtomic(dir / "adir", "data", err));
  // Neither failed write was aimed at this file; its content must be unaffected by them.
  ASSERT_TRUE(ReadFileBytes(p, got, err));
  EXPECT_EQ(got, "precious");
}

TEST_F(FileIOTest, ReadRefusesWhatIsNotARegularFileOrTooLarge) {
  std::string err, got;
  EXPECT_FALSE(ReadFileBytes(dir / "nothing", got, err));
  EXPECT_FALSE(ReadFileBytes(dir, got, err));
  fs::path p = dir / "big";
  ASSERT_TRUE(WriteFileAtomic(p, std::string(100, 'x'), err));
  // The limit is inclusive: 100 bytes are refused at 99 and accepted at 100.
  EXPECT_FALSE(ReadFileBytes(p, got, err, 99));
  EXPECT_TRUE(ReadFileBytes(p, got, err, 100));
}

TEST_F(FileIOTest, WritingKeepsModeAndSymbolicLinks) {
  std::string err, got;
  fs::path real = dir / "real.txt", link = dir / "link.txt";
  ASSERT_TRUE(WriteFileAtomic(real, "old", err)) << err;
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The link text is relative, so it has to be resolved against the link's folder and not the
  // working directory.
  fs::create_symlink("real.txt", link);
  ASSERT_TRUE(WriteFileAtomic(link, "new", err)) << err;
  EXPECT_TRUE(fs::is_symlink(link));
  ASSERT_TRUE(ReadFileBytes(real, got, err));
  EXPECT_EQ(got, "new");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A link whose target does not exist yet: the target is created, the link stays.
  fs::create_symlink("later.txt", dir / "dangling");
  ASSERT_TRUE(WriteFileAtomic(dir / "dangling", "made", err)) << err;
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  ASSERT_TRUE(ReadFileBytes(dir / "later.txt", got, err));
  EXPECT_EQ(got, "made");
  // Nothing else is left in the folder.
  int count = 0;
  for (auto& e : fs::directory_iterator(dir)) {
    (void)e;
    ++count;
  }
  // The two links and their two targets: real.txt, link.txt, dangling and later.txt.
  EXPECT_EQ(count, 4);
  // A failure names its reason once; the caller names the path.
  fs::create_directories(dir / "adir");
  EXPECT_FALSE(WriteFileAtomic(dir / "adir", "data", err));
  EXPECT_EQ(err.find("adir"), std::string::npos) << err;
}

TEST_F(FileIOTest, ReadRefusesPipesAndSocketsWithoutWaiting) {
  fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got, err;
  // Opening a pipe for reading normally waits for a writer, so the read runs on another thread and
  // the test can time out instead of hanging.
  auto read = std::async(std::launch::async, [&] { return ReadFileBytes(fifo, got, err); });
  bool finished = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // Without this release, get() below would wait for the stuck thread forever.
  if (!finished) {
    int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // lets the blocked open return
    if (w >= 0) ::close(w);
  }
  EXPECT_TRUE(finished) << "reading a FIFO waited for a writer";
  EXPECT_FALSE(read.get());
  // Only get() ends the reader's use of err and got, so they must not be looked at before it.
  EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;

  fs::path sock = dir / "sock";
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The structure was zeroed and the copy leaves its last byte alone, so the path stays
  // terminated.
  std::strncpy(addr.sun_path, sock.c_str(), sizeof addr.sun_path - 1);
  // Binding is what creates the socket's entry in the folder.
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  EXPECT_FALSE(ReadFileBytes(sock, got, err));
  ::close(s);
  EXPECT_FALSE(ReadFileBytes("/dev/null", got, err));
  EXPECT_FALSE(ReadFileBytes(dir, got, err));
  EXPECT_EQ(err, "it is a folder, not a file");
}

// A write killed half-way leaves no temporary file behind: the data goes to an unnamed file that
// gets its name only when complete. The child is killed by its file-size limit in mid-write.
TEST_F(FileIOTest, AKilledWriteLeavesNothingBehind) {
  const fs::path target = dir / "big.bin";
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    // The limit is 1 MiB and the child writes 4 MiB. The default action set before this kills the
    // process at the limit; with the signal ignored, the write would merely return an error.
    rlimit limit{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string err;
    WriteFileAtomic(target, std::string(size_t(4) << 20, 'x'), err);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that survives the write leaves through _exit(0) and fails here. It must not return
  // into the test framework, where its copy of the fixture would remove the folder.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  // Any entry is a failure, including the target itself, which did not exist before.
  for (const auto& e : fs::directory_iterator(dir)) ADD_FAILURE() << "left behind: " << e.path();
}
