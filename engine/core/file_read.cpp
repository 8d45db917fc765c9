#include "engine/core/file_read.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

FileReadResult ReadPlainFile(const std::string& path, uint64_t maxBytes) {
  FileReadResult result;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.missing = true;
    result.error = "cannot open " + path + ": " + std::strerror(errno);
    return result;
  }
  char chunk[64 * 1024];
  while (in) {
    in.read(chunk, sizeof chunk);
    const auto n = static_cast<size_t>(in.gcount());
    if (result.bytes.size() + n > maxBytes) {
      result.bytes.clear();
      result.error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
      return result;
    }
    result.bytes.insert(result.bytes.end(), chunk, chunk + n);
  }
  if (in.bad()) {
    result.bytes.clear();
    result.error = "cannot read " + path;
  }
  return result;
}

std::atomic<FileReader>& Reader() {
  static std::atomic<FileReader> reader{nullptr};
  return reader;
}

}  // namespace

void SetFileReader(FileReader reader) { Reader() = reader; }

FileReadResult ReadFileBytes(const std::string& path, uint64_t maxBytes) {
  const FileReader reader = Reader();
  return reader ? reader(path, maxBytes) : ReadPlainFile(path, maxBytes);
}

}  // namespace engine
