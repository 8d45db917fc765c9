/*
 * Reads content through SDL and writes per-user files through POSIX calls. ReadAll and
 * ReadableSize become the engine's reader and sizer once UseForAllReads has installed them.
 * WriteAtomically fills a fresh temporary file, syncs and closes it, renames it over the target
 * and then syncs the folder, so another reader of the path sees the old content or the new, never
 * a mix. Failures come back as values: a Status, an empty optional or false.
 */
#include "engine/os/file_access.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_rwops.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

bool WriteFully(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    // write may take fewer bytes than asked: of 10 bytes it may take 4, and the next turn starts 4
    // further on with 6 left.
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      // A signal came before a byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A rename is only durable once the folder entry itself is on disk.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileBytes FileAccess::ReadAll(const std::string& path, uint64_t maxBytes) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) return Status::Missing("cannot open " + path + ": " + SDL_GetError());
  const auto tooLarge = [&] {
    return Status::Error(path + " is larger than " + std::to_string(maxBytes) + " bytes");
  };
  std::vector<uint8_t> bytes;
  const Sint64 size = SDL_RWsize(rw);
  // A negative size means SDL cannot tell it; the loop below then enforces the limit alone.
  if (size > 0) {
    if (static_cast<uint64_t>(size) > maxBytes) {
      SDL_RWclose(rw);
      return tooLarge();
    }
    bytes.reserve(static_cast<size_t>(size));
  }
  uint8_t chunk[64 * 1024];
  for (;;) {
    const size_t n = SDL_RWread(rw, chunk, 1, sizeof chunk);
    if (n == 0) break;
    // Needed when the size was unknown or the file grew since: with a limit of 100000, a first
    // chunk of 65536 bytes leaves room for 34464.
    if (bytes.size() + n > maxBytes) {
      SDL_RWclose(rw);
      return tooLarge();
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  SDL_RWclose(rw);
  // SDL_RWread returns 0 both at the end and on an error, so the size known beforehand tells them
  // apart.
  if (size > 0 && bytes.size() != static_cast<size_t>(size)) return Status::Error("short read of " + path);
  return bytes;
}

void FileAccess::UseForAllReads() {
  SetFileReader(&FileAccess::ReadAll);
  SetFileSizer(&FileAccess::ReadableSize);
}

std::optional<uint64_t> FileAccess::ReadableSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
  }
  // Not in the file system: SDL may still find it inside the package.
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) return std::nullopt;
  const Sint64 size = SDL_RWsize(rw);
  SDL_RWclose(rw);
  if (size < 0) return std::nullopt;
  return static_cast<uint64_t>(size);
}

SDL_RWops* FileAccess::OpenRead(const std::string& path) { return SDL_RWFromFile(path.c_str(), "rb"); }

Status FileAccess::WriteAtomically(const std::string& path, std::span<const uint8_t> data) {
  // A folder or a link at the path is refused: a link could lead the write
  // out of the per-user folders, and replacing it would hide what was there.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return Status::Error(path + (S_ISLNK(st.st_mode) ? " is a symbolic link" : " is not a plain file") +
                         "; nothing written");
  static std::atomic<unsigned> counter{0};
  // The process id keeps processes apart and the counter keeps calls within one apart: save.json
  // becomes save.json.part-4711-0, then save.json.part-4711-1.
  const std::string temp =
      path + kTempMarker + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  // A fresh file of our own: never through a link planted at the name.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Status::Error(ErrnoText("cannot create", temp));
  if (!WriteFully(fd, data.data(), data.size())) {
    // The text is built first because close and unlink may change errno.
    std::string err = ErrnoText("cannot write", temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return Status::Error(err);
  }
  // The data must be on disk before the rename, or a crash could leave the new name on an empty or
  // partial file.
  if (::fsync(fd) != 0) {
    std::string err = ErrnoText("cannot sync", temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return Status::Error(err);
  }
  if (::close(fd) != 0) {
    std::string err = ErrnoText("cannot close", temp);
    ::unlink(temp.c_str());
    return Status::Error(err);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string err = ErrnoText("cannot rename into", path);
    ::unlink(temp.c_str());
    return Status::Error(err);
  }
  SyncFolder(std::filesystem::path(path).parent_path().string());
  return Status::Ok();
}

bool FileAccess::IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<uint64_t> FileAccess::FileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

// A file that is already gone counts as removed.
bool FileAccess::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

Status FileAccess::MakeFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return Status::Error("cannot create folder " + path + ": " + ec.message());
  if (!std::filesystem::is_directory(path, ec)) return Status::Error(path + " is not a folder");
  return Status::Ok();
}

std::vector<std::string> FileAccess::ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list, as the iterator then starts at its end.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (e.is_regular_file(ec)) names.push_back(e.path().filename().string());
  }
  return names;
}

}  // namespace engine
