#include "engine/core/file_read.h"

#include <atomic>
#include <cerrno>
#include <cstring>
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
    if (bytes.size() + n > maxBytes) {
      return Status::Error(path + " is larger than " + std::to_string(maxBytes) + " bytes");
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (in.bad()) return Status::Error("cannot read " + path);
  return bytes;
}

std::atomic<FileReader>& Reader() {
  static std::atomic<FileReader> reader{nullptr};
  return reader;
}

}  // namespace

void SetFileReader(FileReader reader) { Reader() = reader; }

FileBytes ReadFileBytes(const std::string& path, uint64_t maxBytes) {
  const FileReader reader = Reader();
  return reader ? reader(path, maxBytes) : ReadPlainFile(path, maxBytes);
}

}  // namespace engine
