/*
 * Builds a zip archive in memory from named byte buffers and returns it with its checksum.
 * PackFolder reads a folder tree into entries and hands them to Pack, which checks the names, adds
 * the entries to a libzip archive backed by a buffer source, and reads that buffer back once the
 * archive is closed. Failures come back as an error status, never as a partial archive.
 */
#include "engine/bundle/bundle_packer.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_crc.h"

namespace engine {
namespace {

// 2020-01-01 00:00 in MS-DOS form; any fixed value would do.
constexpr zip_uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
// A regular file with rw-r--r--; shifted left by 16 it becomes 0x81A40000, since zip keeps Unix
// modes in the upper half of the external attributes.
constexpr zip_uint32_t kUnixFileMode = 0100644u;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool BundlePacker::IsStored(const std::string& name) {
  const std::string ext = Lower(std::filesystem::path(name).extension().string());
  return ext == ".png" || ext == ".webp" || ext == ".ogg";
}

PackResult BundlePacker::Pack(std::vector<PackEntry> entries) {
  if (entries.empty()) {
    return Status::Error("nothing to pack");
  }
  std::sort(entries.begin(), entries.end(),
            [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
  // Keys join kind and bare name, so entries in different folders are refused when ClassifyEntry
  // gives them the same kind and bare name; names it does not classify skip this check.
  std::set<std::string> seen;
  for (const auto& e : entries) {
    if (auto bad = CheckEntryName(e.name); !bad.ok()) {
      return Status::Error(bad.error());
    }
    if (e.name.back() == '/') {
      return Status::Error("entry name ends with a slash: " + e.name);
    }
    if (auto name = ClassifyEntry(e.name)) {
      const std::string key = std::string(AssetKindName(name->kind)) + ":" + name->bareName;
      if (!seen.insert(key).second) {
        return Status::Error("two " + std::string(AssetKindName(name->kind)) + " assets named \"" +
                             name->bareName + "\"");
      }
    }
  }

  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* sink = zip_source_buffer_create(nullptr, 0, 0, &err);
  zip_t* za = sink != nullptr ? zip_open_from_source(sink, ZIP_TRUNCATE, &err) : nullptr;
  if (za == nullptr) {
    Status failed = Status::Error(std::string("cannot start an archive: ") + zip_error_strerror(&err));
    zip_error_fini(&err);
    if (sink != nullptr) zip_source_free(sink);
    return failed;
  }
  zip_error_fini(&err);
  // The archive takes over one reference to the sink and drops it on close or discard; this extra
  // one keeps the buffer readable afterwards and must be freed on each path below.
  zip_source_keep(sink);

  // The message is built first because zip_discard destroys za and its error text.
  auto abandon = [&](const std::string& why) {
    Status failed = Status::Error(why + ": " + zip_strerror(za));
    zip_discard(za);
    zip_source_free(sink);
    return PackResult(std::move(failed));
  };
  for (const auto& e : entries) {
    // The last 0 leaves the bytes owned by entries, so entries must stay unchanged until zip_close
    // has read them.
    zip_source_t* src = zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0);
    if (src == nullptr) return abandon("cannot add " + e.name);
    const zip_int64_t index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    // libzip owns src only once zip_file_add succeeds, so a failed add has to free it here.
    if (index < 0) {
      zip_source_free(src);
      return abandon("cannot add " + e.name);
    }
    const auto i = static_cast<zip_uint64_t>(index);
    const bool stored = IsStored(e.name);
    if (zip_set_file_compression(za, i, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, stored ? 0 : 9) != 0 ||
        zip_file_set_dostime(za, i, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, kUnixFileMode << 16) != 0) {
      return abandon("cannot set attributes of " + e.name);
    }
  }
  // The entry data is read and compressed here; a failed close leaves za open, so abandon can
  // still discard it.
  if (zip_close(za) != 0) return abandon("cannot write the archive");

  zip_stat_t st;
  if (zip_source_stat(sink, &st) != 0 || zip_source_open(sink) != 0) {
    zip_source_free(sink);
    return Status::Error("cannot read the written archive");
  }
  PackedBundle result;
  result.bytes.resize(static_cast<size_t>(st.size));
  const zip_int64_t n = zip_source_read(sink, result.bytes.data(), st.size);
  zip_source_close(sink);
  zip_source_free(sink);
  if (n < 0 || static_cast<zip_uint64_t>(n) != st.size)
    return Status::Error("cannot read the written archive");
  result.crc = engine::Crc32(result.bytes);
  return result;
}

PackResult BundlePacker::PackFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    return Status::Error(folder + " is not a folder");
  }
  std::vector<PackEntry> entries;
  fs::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(folder);
    const std::string leaf = it->path().filename().string();
    // Hidden names are tested before links, so a hidden link is skipped, not refused; a hidden
    // folder is not entered either.
    if (!leaf.empty() && leaf.front() == '.') {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    // is_regular_file follows links, so this test has to come first.
    if (it->is_symlink(ec)) {
      return Status::Error("links are not packed: " + rel.generic_string());
    }
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    if (!in) {
      return Status::Error("cannot read " + it->path().string());
    }
    PackEntry entry{rel.generic_string(), {}};
    entry.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    entries.push_back(std::move(entry));
  }
  if (ec) {
    return Status::Error("cannot list " + folder + ": " + ec.message());
  }
  return Pack(std::move(entries));
}

}  // namespace engine
