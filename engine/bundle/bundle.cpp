/*
 * Opens zip archives held in memory and hands out their assets by bare name and kind. OpenFile()
 * reads the bytes and passes them to OpenMemory(), which checks the archive's size, entry names
 * and storage methods, then fills entries_ and two name maps that point into it. Loading goes
 * through Find(), which picks an entry, and Read(), which unpacks it into a new buffer. libzip is
 * reached through a table of function pointers that LoadZip() must have filled before Zip() is
 * used. The open archive reads straight from data_, so both are given up together in Unload().
 */
#include "engine/bundle/bundle.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/log.h"
#include "engine/net/net_config.h"
#include "engine/os/file_access.h"
#include "engine/os/shared_library.h"

namespace engine {
namespace {

// libzip (and the crypto library it links for encrypted archives, which no
// bundle is) is loaded with the first bundle opened: most runs open none.
struct ZipApi {
  // decltype takes only the type from zip.h, so each pointer matches the library's own declaration
  // without the program having to link against the function.
  decltype(&zip_error_init_with_code) error_init_with_code = nullptr;
  decltype(&zip_error_strerror) error_strerror = nullptr;
  decltype(&zip_error_fini) error_fini = nullptr;
  decltype(&zip_error_init) error_init = nullptr;
  decltype(&zip_source_buffer_create) source_buffer_create = nullptr;
  decltype(&zip_open_from_source) open_from_source = nullptr;
  decltype(&zip_source_free) source_free = nullptr;
  decltype(&zip_get_num_entries) get_num_entries = nullptr;
  decltype(&zip_stat_init) stat_init = nullptr;
  decltype(&zip_stat_index) stat_index = nullptr;
  decltype(&zip_discard) discard = nullptr;
  decltype(&zip_fopen_index) fopen_index = nullptr;
  decltype(&zip_strerror) strerror = nullptr;
  decltype(&zip_fread) fread = nullptr;
  decltype(&zip_file_strerror) file_strerror = nullptr;
  decltype(&zip_fclose) fclose = nullptr;
};

ZipApi loadedZip;

// Names the library through the same macro that LoadZip() opens, so the note and the load stay in
// step.
TS_DLOPEN_NOTE(zipNote, "[{\"soname\":[\"" TS_ZIP_LIBRARY
                        "\"],\"feature\":\"bundles\","
                        "\"description\":\"Reading content bundles, shipped and downloaded\","
                        "\"priority\":\"recommended\"}]");

// Loads libzip once; the error (the same every time) when it or one of its calls is missing.
const Status& LoadZip() {
  // A function-local static is initialised once, even with several threads calling, so the binding
  // and the log line belong to the first call and later calls just return the stored status.
  static const Status status = [] {
    SharedLibrary lib(TS_ZIP_LIBRARY);
    ZipApi& z = loadedZip;
    lib.Bind(z.error_init_with_code, "zip_error_init_with_code");
    lib.Bind(z.error_strerror, "zip_error_strerror");
    lib.Bind(z.error_fini, "zip_error_fini");
    lib.Bind(z.error_init, "zip_error_init");
    lib.Bind(z.source_buffer_create, "zip_source_buffer_create");
    lib.Bind(z.open_from_source, "zip_open_from_source");
    lib.Bind(z.source_free, "zip_source_free");
    lib.Bind(z.get_num_entries, "zip_get_num_entries");
    lib.Bind(z.stat_init, "zip_stat_init");
    lib.Bind(z.stat_index, "zip_stat_index");
    lib.Bind(z.discard, "zip_discard");
    lib.Bind(z.fopen_index, "zip_fopen_index");
    lib.Bind(z.strerror, "zip_strerror");
    lib.Bind(z.fread, "zip_fread");
    lib.Bind(z.file_strerror, "zip_file_strerror");
    lib.Bind(z.fclose, "zip_fclose");
    Status loadedLib = lib.status();
    if (!loadedLib.ok()) Log::Error("bundle: " + loadedLib.error());
    return loadedLib;
  }();
  return status;
}

// Only reached once LoadZip() succeeded: every archive comes from it.
const ZipApi& Zip() { return loadedZip; }

zip_t* Archive(void* p) { return static_cast<zip_t*>(p); }

// The text must be longer than the suffix, not equal to it, so what remains after cutting the
// suffix is never empty: ".png" alone does not match ".png".
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// tolower() is undefined for negative values other than EOF, hence the step through unsigned char
// for bytes above 127.
std::string Fold(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Puts the kind in front as one character, so one map can hold the same name for several kinds:
// "Pics" with kind value 1 becomes "1Pics". Folding leaves a digit as it is, so a case-blind
// lookup stays within its kind.
std::string Key(std::string_view name, AssetKind kind) {
  std::string key(1, static_cast<char>('0' + static_cast<int>(kind)));
  key += name;
  return key;
}

// The text belongs to err, so it is copied into a string before error_fini() releases it.
std::string ZipErrorText(int code) {
  zip_error_t err;
  Zip().error_init_with_code(&err, code);
  std::string text = Zip().error_strerror(&err);
  Zip().error_fini(&err);
  return text;
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Template:
      return "template";
    case AssetKind::Texture:
      return "texture";
    case AssetKind::Sound:
      return "sound";
    case AssetKind::Text:
      return "text";
    case AssetKind::UiPackage:
      return "UI package";
    case AssetKind::Atlas:
      return "atlas";
  }
  return "?";
}

std::optional<BundleEntryName> ClassifyEntry(std::string_view entryName) {
  if (entryName.empty() || entryName.back() == '/') return std::nullopt;
  const size_t slash = entryName.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? entryName : entryName.substr(slash + 1);
  // Longer suffixes first: ".template.json" is not a plain text.
  static constexpr std::pair<std::string_view, AssetKind> kSuffixes[] = {
      {".template.json", AssetKind::Template},
      {".uipkg.json", AssetKind::UiPackage},
      {".json", AssetKind::Text},
      {".txt", AssetKind::Text},
      {".png", AssetKind::Texture},
      {".webp", AssetKind::Texture},
      {".ogg", AssetKind::Sound},
      {".wav", AssetKind::Sound},
  };
  // Matching uses the folded name but the cut is made in the original, so "Pics.PNG" gives "Pics"
  // with its case kept. Folding does not change the length, which makes the same cut valid in
  // both.
  const std::string folded = Fold(file);
  for (const auto& [suffix, kind] : kSuffixes) {
    if (EndsWith(folded, suffix))
      return BundleEntryName{std::string(file.substr(0, file.size() - suffix.size())), kind};
  }
  return std::nullopt;
}

Status CheckEntryName(std::string_view name) {
  if (name.empty()) return Status::Error("empty entry name");
  if (name.front() == '/') return Status::Error("absolute entry name \"" + std::string(name) + "\"");
  // Catches "C:x" as well as "C:/x", whatever the first character is.
  if (name.size() >= 2 && name[1] == ':')
    return Status::Error("drive entry name \"" + std::string(name) + "\"");
  for (char c : name) {
    if (c == '\\') return Status::Error("entry name with a backslash \"" + std::string(name) + "\"");
    if (static_cast<unsigned char>(c) < 0x20) return Status::Error("entry name with a control character");
  }
  // Compares whole path parts, so "a..b" passes while "a/../b" fails: the first part is "a", then
  // start is 2, end is 4 and the part is "..". The last part sets start to size + 1, which ends
  // the loop.
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..")
      return Status::Error("entry name with \"..\" \"" + std::string(name) + "\"");
    start = end + 1;
  }
  return Status::Ok();
}

BundleLimits BundleLimits::FromSettings() {
  const NetConfig c = NetConfig::FromSettings();
  return BundleLimits{c.maxBundleBytes, c.maxEntryBytes, c.maxEntries};
}

BundleOpenResult Bundle::OpenMemory(std::vector<uint8_t> data, std::string label) {
  return OpenMemory(std::move(data), std::move(label), BundleLimits::FromSettings());
}

BundleOpenResult Bundle::OpenMemory(std::vector<uint8_t> data, std::string label,
                                    const BundleLimits& limits) {
  auto fail = [&](const std::string& why) {
    return BundleOpenResult(Status::Error("bundle " + label + ": " + why));
  };
  if (data.size() > limits.maxBundleBytes) {
    return fail("larger than " + std::to_string(limits.maxBundleBytes) + " bytes");
  }
  // Shorter than an end-of-archive record: libzip would take it for an empty archive.
  constexpr size_t kMinArchiveBytes = 22;
  if (data.size() < kMinArchiveBytes)
    return fail("not a readable archive (" + std::to_string(data.size()) + " bytes)");
  // Has to come before the first Zip() call, as the function pointers are null until then.
  if (const Status& loaded = LoadZip(); !loaded.ok()) return fail(loaded.error());
  std::shared_ptr<Bundle> bundle(new Bundle());
  bundle->label_ = label;
  bundle->data_ = std::move(data);
  bundle->maxEntryBytes_ = limits.maxEntryBytes;

  zip_error_t err;
  Zip().error_init(&err);
  // The 0 tells libzip not to free the buffer. It still belongs to data_, which must not be
  // resized or changed while the archive is open.
  zip_source_t* source = Zip().source_buffer_create(bundle->data_.data(), bundle->data_.size(), 0, &err);
  if (source == nullptr) {
    std::string why = Zip().error_strerror(&err);
    Zip().error_fini(&err);
    return fail(why);
  }
  // On success the archive takes over the source; on failure it is still ours, so only the error
  // path frees it. ZIP_CHECKCONS adds consistency checks that make a contradictory archive fail
  // here.
  zip_t* za = Zip().open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (za == nullptr) {
    std::string why = Zip().error_strerror(&err);
    Zip().error_fini(&err);
    Zip().source_free(source);
    return fail("not a readable archive (" + why + ")");
  }
  Zip().error_fini(&err);
  // From here the bundle owns the archive: a later return through fail() drops the only pointer to
  // the bundle, and its destructor closes the archive.
  bundle->archive_ = za;

  const zip_int64_t count = Zip().get_num_entries(za, 0);
  if (count == 0) return fail("holds no entries");
  if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries) {
    return fail("too many entries (" + std::to_string(count) + ", at most " +
                std::to_string(limits.maxEntries) + ")");
  }
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    Zip().stat_init(&st);
    if (Zip().stat_index(za, i, 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0) {
      return fail("unreadable entry " + std::to_string(i));
    }
    const std::string path = st.name;
    // Folder entries are checked too, before they are skipped. The check also rejects an empty
    // name, which path.back() below relies on.
    if (auto bad = CheckEntryName(path); !bad.ok()) return fail(bad.error());
    if (path.back() == '/') continue;
    // Read() allocates the stated size in one go, so this limit bounds that buffer. An entry
    // without a stated size is refused as well.
    if ((st.valid & ZIP_STAT_SIZE) == 0 || st.size > limits.maxEntryBytes) {
      return fail("entry \"" + path + "\" is larger than " + std::to_string(limits.maxEntryBytes) + " bytes");
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
      return fail("entry \"" + path + "\" is encrypted");
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) != 0 && st.comp_method != ZIP_CM_STORE &&
        st.comp_method != ZIP_CM_DEFLATE) {
      return fail("entry \"" + path + "\" uses an unsupported compression");
    }
    auto name = ClassifyEntry(path);
    // Unknown extensions are skipped, not refused, but only after the checks above, so such a file
    // can still fail the open.
    if (!name) continue;
    // The slot is the position the entry will get in entries_, so it is taken before push_back.
    // "a/Pics.png" and "b/Pics.webp" are both the texture "Pics": the second finds the key taken
    // and is left out of both maps and of entries_.
    const size_t slot = bundle->entries_.size();
    const std::string key = Key(name->bareName, name->kind);
    if (!bundle->byName_.emplace(key, slot).second) {
      Log::Warning("bundle " + label + ": " + path + " has the same name as an earlier " +
                   AssetKindName(name->kind) + "; the earlier one is used");
      continue;
    }
    // Here too the first one stays. With "Pics.png" and then "pics.png", both are found by their
    // exact spelling, while "PICS" finds the first.
    bundle->byFoldedName_.emplace(Fold(key), slot);
    bundle->entries_.push_back(Entry{i, st.size, path, std::move(*name)});
  }
  return bundle;
}

BundleOpenResult Bundle::OpenFile(const std::string& path, BundleOrigin origin) {
  const BundleLimits limits = BundleLimits::FromSettings();
  FileBytes file = FileAccess::ReadAll(path, limits.maxBundleBytes);
  // The read's own status is passed on, so a caller can still tell a missing file from other
  // errors.
  if (!file.ok()) return file.status();
  BundleOpenResult result = OpenMemory(std::move(*file), path, limits);
  // OpenMemory() leaves the origin at Downloaded; the caller's value is set only on a bundle that
  // opened.
  if (result.ok()) (*result)->origin_ = origin;
  return result;
}

Bundle::~Bundle() { Unload(); }

void Bundle::Unload() {
  // The archive goes first because it still refers to data_. The null test lets the destructor run
  // after an explicit Unload(), and keeps Zip() from being used when libzip was never loaded.
  if (archive_ != nullptr) Zip().discard(Archive(archive_));
  archive_ = nullptr;
  data_.clear();
  data_.shrink_to_fit();
}

// Exact spelling wins over the case-blind match. The result points into entries_, which does not
// change once the bundle is open.
const Bundle::Entry* Bundle::Find(std::string_view name, AssetKind kind) const {
  // An atlas description in a bundle is a plain .json entry.
  if (kind == AssetKind::Atlas) kind = AssetKind::Text;
  const std::string key = Key(name, kind);
  auto it = byName_.find(key);
  if (it != byName_.end()) return &entries_[it->second];
  auto folded = byFoldedName_.find(Fold(key));
  if (folded != byFoldedName_.end()) return &entries_[folded->second];
  return nullptr;
}

bool Bundle::Has(std::string_view name, AssetKind kind) const { return Find(name, kind) != nullptr; }

// Needs an open archive, which LoadBytes() checks beforehand.
Result<std::vector<uint8_t>> Bundle::Read(const Entry& entry) {
  zip_file_t* file = Zip().fopen_index(Archive(archive_), entry.index, 0);
  if (file == nullptr) return Status::Error(Zip().strerror(Archive(archive_)));
  std::vector<uint8_t> out;
  out.resize(static_cast<size_t>(entry.size));
  uint64_t got = 0;
  // One fread() may return less than asked for, so it repeats until the full size is there. A 0
  // means the data ended early, which the size check below reports.
  while (got < entry.size) {
    const zip_int64_t n = Zip().fread(file, out.data() + got, entry.size - got);
    if (n < 0) {
      std::string why = Zip().file_strerror(file);
      Zip().fclose(file);
      return Status::Error(why);
    }
    if (n == 0) break;
    got += static_cast<uint64_t>(n);
  }
  // One more read has to return 0: a positive count means the data is longer than the directory
  // says, and a negative one is an error that shows only at the end of the data.
  uint8_t extra = 0;
  const zip_int64_t more = got == entry.size ? Zip().fread(file, &extra, 1) : 0;
  const int closed = Zip().fclose(file);
  if (got != entry.size || more != 0) return Status::Error("size differs from the archive's directory");
  if (closed != 0) return Status::Error(ZipErrorText(closed));
  return out;
}

// An unknown name or an unloaded bundle gives an empty result silently; an entry that cannot be
// unpacked gives the same result with a warning in the log.
std::optional<std::vector<uint8_t>> Bundle::LoadBytes(std::string_view name, AssetKind kind) {
  if (archive_ == nullptr) return std::nullopt;
  const Entry* entry = Find(name, kind);
  if (entry == nullptr) return std::nullopt;
  auto bytes = Read(*entry);
  if (!bytes.ok()) {
    Log::Warning("bundle " + label_ + ": cannot read \"" + entry->path + "\": " + bytes.error());
    return std::nullopt;
  }
  return std::move(*bytes);
}

std::optional<std::string> Bundle::LoadText(std::string_view name, AssetKind kind) {
  auto bytes = LoadBytes(name, kind);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// Works from entries_, not from the archive, so it still answers after Unload(). A texture and a
// sound with the same name appear here as one.
std::vector<std::string> Bundle::Names() const {
  std::set<std::string> names;
  for (const auto& e : entries_) names.insert(e.name.bareName);
  return {names.begin(), names.end()};
}

std::vector<std::string> Bundle::Names(AssetKind kind) const {
  std::set<std::string> names;
  for (const auto& e : entries_) {
    if (e.name.kind == kind) names.insert(e.name.bareName);
  }
  return {names.begin(), names.end()};
}

}  // namespace engine
