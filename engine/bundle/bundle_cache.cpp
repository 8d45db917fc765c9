/*
 * Keeps bundles in one folder, under names made from address and version, and fetches absent ones
 * from a local file or over HTTP. Fetch() tries the cached copy first, then the source; a download
 * still running waits in fetches_ until Poll() sees it end. Bytes from a source go through
 * Store(), which checks, opens and perhaps keeps them. order_ lists the bundles from least to most
 * recently used, is saved beside the folder and decides what EvictFor() deletes. SetFolder() must
 * succeed before Fetch() can deliver anything, while RequestLocalBundle() uses neither folder nor
 * cache.
 */
#include "engine/bundle/bundle_cache.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/bundle/bundle_crc.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/net/http_client.h"
#include "engine/net/net_config.h"
#include "engine/os/file_access.h"

namespace engine {
namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool IsFileAddress(const std::string& address) { return StartsWithNoCase(address, "file://"); }
bool IsHttpAddress(const std::string& address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

// FNV-1a: xor in a byte, then multiply, with unsigned overflow wrapping as intended. Cache file
// names are built from the result, so a change here would leave the bundles already kept
// unfindable.
uint64_t Fnv1a64(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string CrcText(uint32_t crc) { return std::to_string(crc); }

// Declared early because LoadOrder() needs it before its definition further down.
bool IsCacheFile(const std::string& name);

}  // namespace

// The one place where a fetch becomes done. The status is taken by value because Complete() passes
// on the request's own status, and the reset below may destroy that request.
void BundleFetch::Finish(std::shared_ptr<Bundle> bundle, Status status) {
  done_ = true;
  request_.reset();
  bundle_ = std::move(bundle);
  status_ = std::move(status);
  if (status_.ok()) progress_ = 1.0f;
}

// Cancelling comes before Finish(), which lets go of the request. A fetch still running ends with
// an error, and since it is then done, the next Poll() drops it without touching its request.
void BundleFetch::Release() {
  if (request_) request_->Cancel();
  if (!done_) Finish(nullptr, Status::Error("fetch released before it finished: " + address_));
  bundle_.reset();
}

BundleCache& BundleCache::Get() {
  static BundleCache instance;
  return instance;
}

Status BundleCache::SetFolder(const std::string& folder) {
  // Cleared first, so a failure below leaves the cache off even if an earlier folder was working.
  ready_ = false;
  folder_ = folder;
  if (folder.empty()) return Status::Error("no cache folder given");
  if (auto err = FileAccess::MakeFolders(folder); !err.ok()) {
    Log::Error("bundle cache: " + err.error());
    return err;
  }
  // Files with the temporary marker are leftovers of writes that never completed; they would
  // otherwise stay, as neither eviction nor RemoveAll() touches them.
  for (const auto& name : FileAccess::ListFiles(folder)) {
    if (name.find(FileAccess::kTempMarker) != std::string::npos) FileAccess::Remove(folder + "/" + name);
  }
  ready_ = true;
  LoadOrder();
  return Status::Ok();
}

namespace {

// Beside the folder, so the folder holds bundles only.
constexpr const char* kOrderSuffix = ".use-order";
// 64 MiB, which is 67108864 bytes.
constexpr uint64_t kDefaultMaxBytes = 64ull << 20;
// The order file lists one bundle a line; more lines than this are not ours.
constexpr size_t kMaxOrderLines = 100000;

}  // namespace

// An explicit maxBytes_ wins, then the setting, then the default; 0 in maxBytes_ means not set. A
// setting of zero or less falls back to the default, as -1 cast to unsigned would allow nearly any
// size.
uint64_t BundleCache::MaxBytes() const {
  if (maxBytes_ != 0) return maxBytes_;
  const long long set = Settings::Get().GetInt("cache.maxBytes", static_cast<long long>(kDefaultMaxBytes));
  return set > 0 ? static_cast<uint64_t>(set) : kDefaultMaxBytes;
}

// Each slot guards one file: protecting another bundle under the same slot gives up the earlier
// one. The bundle need not be cached yet, since only its file name is stored.
void BundleCache::Protect(const std::string& slot, const std::string& address, int version) {
  protected_[slot] = CacheFileName(address, version);
}

void BundleCache::Unprotect(const std::string& slot) { protected_.erase(slot); }

// Tests each file because Remove() and RemoveAll() delete files without updating order_.
std::vector<std::string> BundleCache::UseOrder() const {
  std::vector<std::string> out;
  for (const Use& u : order_)
    if (FileAccess::IsFile(folder_ + "/" + u.file)) out.push_back(u.file);
  return out;
}

// "<file> <version> <address>" a line, least recently used first. A bundle the
// file does not name (kept before the order was written) counts as the oldest.
void BundleCache::LoadOrder() {
  order_.clear();
  // When the file cannot be read, listed stays empty and the cached bundles all enter as unlisted
  // ones below.
  FileBytes bytes = FileAccess::ReadAll(folder_ + kOrderSuffix, 16u << 20);
  std::vector<Use> listed;
  if (bytes.ok()) {
    std::string text(bytes->begin(), bytes->end());
    size_t pos = 0;
    while (pos < text.size() && listed.size() < kMaxOrderLines) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(pos, end - pos);
      pos = end + 1;
      // Splits at the first two spaces only, so the address may contain spaces itself: "f 3 a b"
      // gives file "f", version 3 and address "a b".
      const size_t a = line.find(' '), b = a == std::string::npos ? a : line.find(' ', a + 1);
      if (b == std::string::npos) continue;
      Use u{line.substr(0, a), 0, line.substr(b + 1)};
      try {
        // stoi() throws on text that is no number and on one too large for an int; either way just
        // this line is skipped.
        u.version = std::stoi(line.substr(a + 1, b - a - 1));
      } catch (...) {
        continue;
      }
      // Only a name this cache would give, so a line never reaches outside the folder.
      if (u.file != CacheFileName(u.address, u.version)) continue;
      if (!FileAccess::IsFile(folder_ + "/" + u.file)) continue;
      // If a file is listed twice, the later line counts, because it stands for the more recent
      // use.
      std::erase_if(listed, [&](const Use& o) { return o.file == u.file; });
      listed.push_back(std::move(u));
    }
  }
  // Unlisted bundles go in ahead of the listed ones, with version 0 and no address, so they are
  // the first to be evicted.
  for (const auto& name : FileAccess::ListFiles(folder_)) {
    if (!IsCacheFile(name)) continue;
    if (std::none_of(listed.begin(), listed.end(), [&](const Use& u) { return u.file == name; }))
      order_.push_back({name, 0, {}});
  }
  for (auto& u : listed) order_.push_back(std::move(u));
}

void BundleCache::SaveOrder() {
  std::string text;
  for (const Use& u : order_) {
    // Without an address LoadOrder() could not match the line to its file name. Such a bundle is
    // found again by listing the folder.
    if (u.address.empty()) continue;
    text += u.file + " " + std::to_string(u.version) + " " + u.address + "\n";
  }
  if (Status err = FileAccess::WriteAtomically(folder_ + kOrderSuffix,
                                               {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
      !err.ok())
    Log::Warning("bundle cache: cannot keep the order of use: " + err.error());
}

void BundleCache::Touch(const std::string& address, int version) {
  // A line break would split the entry over two lines of the order file, so such an address is not
  // recorded.
  if (address.find('\n') != std::string::npos) return;
  const std::string file = CacheFileName(address, version);
  // Removing the old entry and appending a new one moves the bundle to the recently used end, and
  // fills in the address of one that was known by file name only.
  std::erase_if(order_, [&](const Use& u) { return u.file == file; });
  order_.push_back({file, version, address});
  SaveOrder();
}

// Deletes from the oldest end until the total fits. With a limit of 100 and files of 40, 50 and
// 30, oldest first, the total is 120; deleting the first leaves 80 and the loop stops.
void BundleCache::EvictFor(const std::string& keepFile) {
  const uint64_t limit = MaxBytes();
  uint64_t total = TotalBytes();
  if (total <= limit) return;
  std::erase_if(order_, [&](const Use& u) { return !FileAccess::IsFile(folder_ + "/" + u.file); });
  bool changed = false;
  for (auto it = order_.begin(); it != order_.end() && total > limit;) {
    // Kept files are passed over but still count in the total, so the cache can stay above its
    // limit when they alone exceed it.
    const bool keep =
        it->file == keepFile || std::any_of(protected_.begin(), protected_.end(),
                                            [&](const auto& p) { return p.second == it->file; });
    if (keep) {
      ++it;
      continue;
    }
    const std::string path = folder_ + "/" + it->file;
    // The size has to be read before the file is gone.
    const uint64_t bytes = FileAccess::FileSize(path).value_or(0);
    // A file that cannot be deleted keeps its place in order_, so a later eviction tries it again.
    if (!FileAccess::Remove(path)) {
      Log::Error("bundle cache: cannot evict " + it->file);
      ++it;
      continue;
    }
    Log::Info("bundle cache: evicted " + (it->address.empty() ? it->file : it->address) + " version " +
              std::to_string(it->version) + " (" + std::to_string(bytes) + " bytes, least recently used; " +
              std::to_string(limit) + " bytes allowed)");
    // The subtraction is capped so that a file which grew since the total was taken cannot wrap
    // the unsigned value round to a huge one.
    total -= std::min(total, bytes);
    it = order_.erase(it);
    changed = true;
  }
  if (changed) SaveOrder();
}

void BundleCache::SetLocalRoots(std::vector<std::string> roots) { localRoots_ = std::move(roots); }

std::string BundleCache::CacheFileName(const std::string& address, int version) {
  // Hash only: an address may hold any text, and none of it may become a path.
  const uint32_t crc = Crc32({reinterpret_cast<const uint8_t*>(address.data()), address.size()});
  char name[64];
  // At most 16 + 8 hex digits, "-v", 11 characters of version and ".bundle", 44 in all, so 64 is
  // enough. Two addresses share a name only if both hashes and the version agree.
  std::snprintf(name, sizeof name, "%016llx%08x-v%d.bundle",
                static_cast<unsigned long long>(Fnv1a64(address)), crc, version);
  return name;
}

std::string BundleCache::CachePath(const std::string& address, int version) const {
  return folder_ + "/" + CacheFileName(address, version);
}

// Tells only that the file exists; its content is checked when TryCached() opens it.
bool BundleCache::IsCached(const std::string& address, int version) const {
  return ready_ && FileAccess::IsFile(CachePath(address, version));
}

bool BundleCache::Remove(const std::string& address, int version) {
  return ready_ && FileAccess::Remove(CachePath(address, version));
}

uint64_t BundleCache::CachedBytes(const std::string& address, int version) const {
  if (!ready_) return 0;
  return FileAccess::FileSize(CachePath(address, version)).value_or(0);
}

namespace {

// Cached bundles only: temporary files of running transfers are not ours to count or delete.
bool IsCacheFile(const std::string& name) {
  constexpr std::string_view kSuffix = ".bundle";
  return name.find(FileAccess::kTempMarker) == std::string::npos && name.size() > kSuffix.size() &&
         name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

}  // namespace

uint64_t BundleCache::TotalBytes() const {
  if (!ready_) return 0;
  uint64_t total = 0;
  for (const auto& name : FileAccess::ListFiles(folder_))
    if (IsCacheFile(name)) total += FileAccess::FileSize(folder_ + "/" + name).value_or(0);
  return total;
}

// Deletes protected bundles too. A file that cannot be deleted is logged and left out of the
// count, and the loop goes on.
size_t BundleCache::RemoveAll() {
  if (!ready_) return 0;
  size_t removed = 0;
  for (const auto& name : FileAccess::ListFiles(folder_)) {
    if (!IsCacheFile(name)) continue;
    if (FileAccess::Remove(folder_ + "/" + name)) {
      ++removed;
    } else {
      Log::Error("bundle cache: cannot delete " + name);
    }
  }
  Log::Info("bundle cache: deleted " + std::to_string(removed) + " cached bundles");
  return removed;
}

Result<std::string> BundleCache::LocalPath(const std::string& address) const {
  namespace fs = std::filesystem;
  std::string path = IsFileAddress(address) ? address.substr(7) : address;
  if (path.empty() || IsHttpAddress(address)) {
    return Status::Error("not a local address: " + address);
  }
  // Normalising resolves inner steps first: "a/../b" becomes "b" and is accepted, while
  // "a/../../b" becomes "../b" and is refused.
  const fs::path normal = fs::path(path).lexically_normal();
  for (const auto& part : normal) {
    if (part == "..") {
      return Status::Error("local address leaves its folder: " + address);
    }
  }
  // With no roots set, this test is skipped.
  if (!localRoots_.empty()) {
    const bool inside = std::any_of(localRoots_.begin(), localRoots_.end(), [&](const std::string& root) {
      const fs::path r = fs::path(root).lexically_normal();
      // For root "/data/b", "/data/b/x" gives "x" and is inside, while "/data/c/x" gives "../c/x"
      // and is not. The result is empty when one path is absolute and the other relative, which
      // also counts as outside.
      const fs::path rel = normal.lexically_relative(r);
      return !rel.empty() && *rel.begin() != "..";
    });
    if (!inside) {
      return Status::Error("local address outside the allowed folders: " + address);
    }
  }
  return normal.string();
}

std::shared_ptr<BundleFetch> BundleCache::Fetch(const std::string& address, int version, uint32_t crc) {
  auto fetch = std::make_shared<BundleFetch>();
  fetch->address_ = address;
  fetch->version_ = version;
  fetch->crc_ = crc;
  // What is on this device is read now; only a download is left to the polls.
  Start(*fetch);
  // The list shares ownership, so a download goes on even if the caller drops its pointer.
  if (!fetch->done_) fetches_.push_back(fetch);
  return fetch;
}

std::shared_ptr<LocalBundleRequest> BundleCache::RequestLocalBundle(const std::string& address) {
  auto request = std::make_shared<LocalBundleRequest>();
  request->address_ = address;
  RunLocalRequest(*request);
  return request;
}

std::shared_ptr<LocalBundleRequest> RequestLocalBundle(const std::string& address) {
  return BundleCache::Get().RequestLocalBundle(address);
}

void BundleCache::Poll() {
  if (fetches_.empty()) return;
  // Only downloads are left here; one released meanwhile is done.
  for (auto& f : fetches_)
    if (!f->done_) Complete(*f);
  std::erase_if(fetches_, [](const auto& f) { return f->done_; });
}

void BundleCache::RunLocalRequest(LocalBundleRequest& request) {
  // Set before the work, so each early return below leaves a finished request.
  request.done_ = true;
  auto path = LocalPath(request.address_);
  if (!path.ok()) {
    request.status_ = path.status();
    return;
  }
  BundleOpenResult opened = Bundle::OpenFile(*path);
  // A missing file is no error here: the request ends without a bundle and its status is left
  // alone.
  if (opened.missing()) {
    Log::Debug("no local bundle at " + *path);
    return;
  }
  if (!opened.ok()) {
    request.status_ = opened.status();
    return;
  }
  request.bundle_ = std::move(*opened);
}

void BundleCache::Start(BundleFetch& fetch) {
  if (!ready_) {
    fetch.Finish(nullptr, Status::Error("bundle cache has no folder yet: " + fetch.address_));
    return;
  }
  // Comes before the look at the address type, so a kept copy of a local file is also used without
  // reading its source.
  if (TryCached(fetch)) return;
  if (IsFileAddress(fetch.address_)) {
    FetchLocal(fetch);
    return;
  }
  if (!IsHttpAddress(fetch.address_)) {
    fetch.Finish(nullptr, Status::Error("unsupported bundle address: " + fetch.address_));
    return;
  }
  HttpOptions options;
  options.maxBytes = NetConfig::FromSettings().maxBundleBytes;
  fetch.request_ = HttpClient::Get().Get(fetch.address_, options);
  // Called at once so that a request which has already ended is finished without waiting for a
  // poll.
  Complete(fetch);
}

bool BundleCache::TryCached(BundleFetch& fetch) {
  const std::string path = CachePath(fetch.address_, fetch.version_);
  if (!FileAccess::IsFile(path)) return false;
  FileBytes file = FileAccess::ReadAll(path, NetConfig::FromSettings().maxBundleBytes);
  // An empty text means nothing has gone wrong so far; the steps below go on only while it stays
  // empty.
  std::string why = file.error();
  // A CRC of 0 means none was given, so the copy is used without comparing.
  if (file.ok() && fetch.crc_ != 0) {
    const uint32_t crc = Crc32(*file);
    if (crc != fetch.crc_) why = "CRC " + CrcText(crc) + " where " + CrcText(fetch.crc_) + " was asked for";
  }
  if (why.empty()) {
    // The origin stays Downloaded, even for a copy first taken from a local file.
    BundleOpenResult opened = Bundle::OpenMemory(std::move(*file), fetch.address_);
    if (opened.ok()) {
      fetch.fromCache_ = true;
      Touch(fetch.address_, fetch.version_);
      fetch.Finish(std::move(*opened), Status::Ok());
      return true;
    }
    why = opened.error();
  }
  // A damaged or outdated copy is dropped and fetched again from its source.
  Log::Warning("bundle cache: dropping cached copy of " + fetch.address_ + ": " + why);
  FileAccess::Remove(path);
  return false;
}

void BundleCache::FetchLocal(BundleFetch& fetch) {
  auto path = LocalPath(fetch.address_);
  if (!path.ok()) {
    fetch.Finish(nullptr, Status::Error(path.error()));
    return;
  }
  FileBytes file = FileAccess::ReadAll(*path, NetConfig::FromSettings().maxBundleBytes);
  if (!file.ok()) {
    fetch.Finish(nullptr, Status::Error(file.missing() ? "no bundle at " + *path : file.error()));
    return;
  }
  // Without a CRC there is nothing to vouch for the copy, so it is opened but not kept.
  Store(fetch, std::move(*file), fetch.crc_ != 0);
  // bundle_ is null if Store() failed, so the origin is set only after a successful open.
  if (fetch.bundle_) fetch.bundle_->SetOrigin(BundleOrigin::Shipped);
}

void BundleCache::Complete(BundleFetch& fetch) {
  HttpRequest& request = *fetch.request_;
  if (!request.IsDone()) {
    // Never backwards (a redirect starts a new length), and 1 only once it is stored.
    fetch.progress_ = std::max(fetch.progress_, std::min(request.Progress(), 0.999f));
    return;
  }
  // The transfer's own error is looked at first, as a status code means something only after a
  // completed exchange.
  if (!request.status().ok()) {
    fetch.Finish(nullptr, request.status());
    return;
  }
  if (request.StatusCode() != 200) {
    fetch.Finish(nullptr, Status::Error("HTTP status " + std::to_string(request.StatusCode()) + " from " +
                                        fetch.address_));
    return;
  }
  std::string body = request.TakeText();
  Store(fetch, std::vector<uint8_t>(body.begin(), body.end()), true);
}

// Checks the CRC on the raw bytes, before they are moved into the bundle. Writing comes only after
// a successful open, so an archive that does not open is never kept.
void BundleCache::Store(BundleFetch& fetch, std::vector<uint8_t>&& bytes, bool keepCopy) {
  if (fetch.crc_ != 0) {
    const uint32_t crc = Crc32(bytes);
    if (crc != fetch.crc_) {
      fetch.Finish(nullptr, Status::Error("CRC mismatch for " + fetch.address_ + ": got " + CrcText(crc) +
                                          ", expected " + CrcText(fetch.crc_)));
      return;
    }
  }
  BundleOpenResult opened = Bundle::OpenMemory(std::move(bytes), fetch.address_);
  if (!opened.ok()) {
    fetch.Finish(nullptr, Status::Error(opened.error()));
    return;
  }
  if (keepCopy) {
    if (Status err =
            FileAccess::WriteAtomically(CachePath(fetch.address_, fetch.version_), (*opened)->Data());
        !err.ok()) {
      // The bundle is good; it just is not kept for next time.
      Log::Warning("bundle cache: cannot keep " + fetch.address_ + ": " + err.error());
    } else {
      Touch(fetch.address_, fetch.version_);
      // The new file is named as the one to keep; otherwise a bundle larger than the whole limit
      // would be deleted right after it was written.
      EvictFor(CacheFileName(fetch.address_, fetch.version_));
    }
  }
  fetch.Finish(std::move(*opened), Status::Ok());
}

}  // namespace engine
