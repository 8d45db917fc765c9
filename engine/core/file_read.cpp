/*
 * Reads whole files and asks their sizes through two replaceable function pointers, falling back
 * to the plain file system when a pointer is null. Each call loads its atomic pointer once, so a
 * swap on another thread cannot change it between the test and the call.
 */
#include "engine/core/file_read.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

FileBytes ReadPlainFile(const std::string& path, uint64_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::Missing("cannot open " + path + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes;
  char chunk[64 * 1024];
  while (in) {
    in.read(chunk, sizeof chunk);
    const auto n = static_cast<size_t>(in.gcount());
    // Tested before the chunk is added, so the bytes kept stay within the bound; a file of exactly
    // maxBytes passes.
    if (bytes.size() + n > maxBytes) {
      return Status::Error(path + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // A normal end of file sets the fail bit too, so only the bad bit tells a broken read from a
  // finished one.
  if (in.bad()) return Status::Error("cannot read " + path);
  return bytes;
}

std::atomic<FileReader>& Reader() {
  static std::atomic<FileReader> reader{nullptr};
  return reader;
}

std::atomic<FileSizer>& Sizer() {
  static std::atomic<FileSizer> sizer{nullptr};
  return sizer;
}

std::optional<uint64_t> PlainFileSize(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  return static_cast<uint64_t>(size);
}

}  // namespace

void SetFileReader(FileReader reader) { Reader() = reader; }

FileBytes ReadFileBytes(const std::string& path, uint64_t maxBytes) {
  const FileReader reader = Reader();
  return reader ? reader(path, maxBytes) : ReadPlainFile(path, maxBytes);
}

void SetFileSizer(FileSizer sizer) { Sizer() = sizer; }

std::optional<uint64_t> FileSizeOf(const std::string& path) {
  const FileSizer sizer = Sizer();
  return sizer ? sizer(path) : PlainFileSize(path);
}

}  // namespace engine
