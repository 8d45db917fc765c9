/*
 * Gives the network tests their common tools: small file helpers, archives built directly with
 * libzip, a port that refuses connections, and a loop that drives the engine's network. The
 * helpers pass file contents around as plain strings, and archive bytes can be turned into such a
 * string before they are written to a folder. Network work moves on while PollUntil runs, so a
 * test starts a request and then waits there for its result.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/net_poll.h"
#include "tests/support/temp_dir.h"

namespace nettest {

using TempDir = testing_support::TempDir;

inline std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code a folder that does not exist gives an empty list instead of an exception.
  // Subfolders are listed too, as entries of their own, and the order is whatever the file system
  // gives.
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
    names.push_back(e.path().lexically_relative(folder).string());
  }
  return names;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file can be read right after. Earlier contents are replaced.
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A zip with exactly these entry names, unchecked, for archives our packer refuses to make.
inline std::vector<uint8_t> RawZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* sink = zip_source_buffer_create(nullptr, 0, 0, &err);
  zip_t* za = zip_open_from_source(sink, ZIP_TRUNCATE, &err);
  // The archive takes over the source and lets go of it in zip_close. This extra reference keeps
  // the finished bytes readable afterwards, and zip_source_free below gives it back.
  zip_source_keep(sink);
  for (const auto& [name, data] : entries) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it when the archive is
    // closed, so entries must stay alive until then.
    zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
    zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_RAW);
  }
  // Closing is what writes the archive into the sink, so its size is asked for after this.
  zip_close(za);
  zip_error_fini(&err);
  zip_stat_t st;
  zip_source_stat(sink, &st);
  std::vector<uint8_t> out(static_cast<size_t>(st.size));
  zip_source_open(sink);
  zip_source_read(sink, out.data(), st.size);
  zip_source_close(sink);
  zip_source_free(sink);
  return out;
}

inline std::string AsString(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A loopback port nobody listens on now: connecting is refused, and a server may take it.
inline int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, which lets the kernel choose a free one; getsockname then reads back which
  // it was.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Runs the network the way the frame loop does until done() holds or time runs out.
template <class Done>
bool PollUntil(Done done, double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the clock, so something already done counts as success even
  // with no time left.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine::NetPoll();
    engine::NetWait(5);
  }
  return true;
}

}  // namespace nettest
