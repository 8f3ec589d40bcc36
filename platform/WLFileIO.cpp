#include "platform/WLFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace fs = std::filesystem;

namespace {

std::string Reason(int err) { return std::strerror(err); }

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes, flushes and closes fd. False with errno set on any failure (fd is closed either way).
bool FinishFile(int fd, const std::string& bytes, mode_t mode, bool setMode) {
  bool ok = (!setMode || ::fchmod(fd, mode) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  errno = saved;
  return ok;
}

// A free name beside the target for a temporary file.
fs::path TemporaryName(const fs::path& dir, const fs::path& target, std::random_device& rd) {
  return dir / ("." + target.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
}

// An unnamed file in dir, linked into place only once it is complete: a write killed half-way
// leaves nothing behind. -1 when the filesystem cannot do it (the caller uses a named file).
int OpenUnnamed(const fs::path& dir) {
#ifdef O_TMPFILE
  return ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
  (void)dir;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

// Gives the unnamed file behind fd the name `name`.
bool LinkUnnamed(int fd, const fs::path& name) {
  std::string proc = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// The file a path names: symbolic links are followed (also a dangling one, whose target is then
// created), so that saving through a link replaces its target and keeps the link.
fs::path FollowLinks(fs::path p) {
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
    fs::path link = fs::read_symlink(p, ec);
    if (ec) break;
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p;
}

}  // namespace

bool ReadFileBytes(const fs::path& path, std::string& bytes, std::string& error, uintmax_t maxSize) {
  bytes.clear();
  // Non-blocking, so that a FIFO or a device is refused below instead of waiting in open().
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = Reason(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file (a pipe, socket or device)";
    ::close(fd);
    return false;
  }
  if (static_cast<uintmax_t>(st.st_size) > maxSize) {
    error = "the file is too large";
    ::close(fd);
    return false;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason(errno);
      ::close(fd);
      bytes.clear();
      return false;
    }
    if (n == 0) break;  // the file shrank while we read it
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  ::close(fd);
  return true;
}

bool WriteFileAtomic(const fs::path& path, const std::string& bytes, std::string& error) {
  const fs::path target = FollowLinks(path);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  // Keep the permissions of the file being replaced; refuse to replace a folder.
  struct stat old {};
  bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    error = "it is a folder";
    return false;
  }
  const mode_t mode = exists ? (old.st_mode & 07777) : 0;
  std::random_device rd;

  int fd = OpenUnnamed(dir);
  if (fd >= 0) {
    // The copy is flushed and closed; fd stays open to give the file its name.
    int copy = ::dup(fd);
    if (copy < 0 || !FinishFile(copy, bytes, mode, exists)) {
      error = Reason(errno);
      ::close(fd);
      return false;
    }
    // A new target gets the name directly; an existing one is replaced through a temporary name.
    bool linked = !exists && LinkUnnamed(fd, target);
    if (!linked) {
      for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path tmp = TemporaryName(dir, target, rd);
        if (!LinkUnnamed(fd, tmp)) {
          if (errno == EEXIST) continue;
          break;  // e.g. no /proc: write a named file instead
        }
        if (::rename(tmp.c_str(), target.c_str()) != 0) {
          int saved = errno;
          ::unlink(tmp.c_str());
          ::close(fd);
          error = Reason(saved);
          return false;
        }
        linked = true;
        break;
      }
    }
    ::close(fd);
    if (linked) return true;
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT && errno != ENOTSUP) {
    error = Reason(errno);
    return false;
  }

  // The named scheme: a hidden temporary file beside the target, renamed over it.
  fs::path tmp;
  fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = TemporaryName(dir, target, rd);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot create a temporary file there: " + Reason(errno);
    return false;
  }
  bool ok = FinishFile(fd, bytes, mode, exists) && ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    error = Reason(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}
