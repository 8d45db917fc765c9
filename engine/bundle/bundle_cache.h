#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/core/status.h"
#include "engine/scene/routine.h"

namespace engine {

class HttpRequest;

// One fetch of a bundle by address and version through the cache. A cached
// copy or a local file is answered before Fetch returns; a download completes
// on a later NetPoll() and never blocks.
class BundleFetch {
 public:
  const std::string& Address() const { return address_; }
  int Version() const { return version_; }
  // 0..1; 1 once done without error.
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  // Ok while running and after success; the error once it failed.
  const Status& status() const { return status_; }
  // True when the cached copy was used and nothing was transferred.
  bool FromCache() const { return fromCache_; }
  // The fetched bundle, or none while running or after an error.
  std::shared_ptr<Bundle> OpenBundle() const { return bundle_; }
  // Stops a running transfer and lets go of the bundle (what was loaded from it stays).
  void Release();

 private:
  friend class BundleCache;
  void Finish(std::shared_ptr<Bundle> bundle, Status status);

  std::string address_;
  int version_ = 0;
  uint32_t crc_ = 0;
  float progress_ = 0;
  bool done_ = false;
  bool fromCache_ = false;
  Status status_;
  std::shared_ptr<Bundle> bundle_;
  std::shared_ptr<HttpRequest> request_;
};

// A request for a bundle at a local address ("file:///...", or a path inside the
// app package), answered before the request returns: a scene that finds its
// bundle shipped is built in its first frame. A missing file is no bundle and
// no error; a damaged one is an error.
class LocalBundleRequest {
 public:
  bool IsDone() const { return done_; }
  // Ok for a bundle and for no file; the error for a damaged one or a bad address.
  const Status& status() const { return status_; }
  std::shared_ptr<Bundle> OpenBundle() const { return bundle_; }
  const std::string& Address() const { return address_; }

 private:
  friend class BundleCache;
  std::string address_;
  bool done_ = false;
  Status status_;
  std::shared_ptr<Bundle> bundle_;
};

// The bundle cache: bundles stored under (address, version) in files named from
// a hash of the address. Only a checked bundle is ever renamed into the folder.
class BundleCache {
 public:
  static BundleCache& Get();

  // The per-user cache folder; created when missing; leftovers of a crash are swept.
  Status SetFolder(const std::string& folder);
  const std::string& Folder() const { return folder_; }
  bool Ready() const { return ready_; }
  // co_await cache.WhenReady(): resumes a routine once the cache has its folder.
  static auto WhenReady() {
    return WaitUntil{[] { return Get().Ready(); }};
  }
  // When not empty, local addresses must lie inside one of these folders.
  void SetLocalRoots(std::vector<std::string> roots);

  bool IsCached(const std::string& address, int version) const;
  // crc 0: no check. "file://" addresses are read locally; with a crc they are cached too.
  std::shared_ptr<BundleFetch> Fetch(const std::string& address, int version, uint32_t crc = 0);
  std::shared_ptr<LocalBundleRequest> RequestLocalBundle(const std::string& address);
  // Deletes the cached copy of one address and version.
  bool Remove(const std::string& address, int version);
  // Bytes of the cached copy of one address and version; 0 when none is cached.
  uint64_t CachedBytes(const std::string& address, int version) const;
  // Bytes of every cached bundle in the folder.
  uint64_t TotalBytes() const;
  // Deletes every cached bundle; a transfer still running finishes into the
  // folder afterwards. Returns how many were deleted.
  size_t RemoveAll();

  std::string CachePath(const std::string& address, int version) const;
  static std::string CacheFileName(const std::string& address, int version);
  // The local path of a "file://" address (or of a bare path), or why it is not allowed.
  Result<std::string> LocalPath(const std::string& address) const;

  // The most bytes the cached bundles may take; when a new bundle passes it the
  // least recently used go first. 0: the setting "cache.maxBytes" (64 MiB unless set).
  void SetMaxBytes(uint64_t bytes) { maxBytes_ = bytes; }
  uint64_t MaxBytes() const;
  // A bundle that is never evicted while it holds this slot ("scene", "level list",
  // "more apps"); a slot holds one bundle at a time.
  void Protect(const std::string& slot, const std::string& address, int version);
  void Unprotect(const std::string& slot);
  // Cache file names, least recently used first (what the order file says).
  std::vector<std::string> UseOrder() const;

  void Poll();

  BundleCache(const BundleCache&) = delete;
  BundleCache& operator=(const BundleCache&) = delete;

 private:
  BundleCache() = default;
  void Start(BundleFetch& fetch);
  bool TryCached(BundleFetch& fetch);
  void FetchLocal(BundleFetch& fetch);
  void Complete(BundleFetch& fetch);
  void Store(BundleFetch& fetch, std::vector<uint8_t>&& bytes, bool keepCopy);
  void RunLocalRequest(LocalBundleRequest& request);
  struct Use {
    std::string file;
    int version = 0;
    std::string address;
  };
  void LoadOrder();
  void SaveOrder();
  void Touch(const std::string& address, int version);
  void EvictFor(const std::string& keepFile);

  std::string folder_;
  bool ready_ = false;
  std::vector<std::string> localRoots_;
  std::vector<std::shared_ptr<BundleFetch>> fetches_;
  uint64_t maxBytes_ = 0;
  std::vector<Use> order_;                        // least recently used first
  std::map<std::string, std::string> protected_;  // slot -> cache file name
};

// Shorthand for BundleCache::Get().RequestLocalBundle(address).
std::shared_ptr<LocalBundleRequest> RequestLocalBundle(const std::string& address);

// co_await fetch / co_await request: resumes a routine once the fetch or the
// local request is done. Await a named handle, as for HTTP requests.
inline WaitDone<BundleFetch> operator co_await(const std::shared_ptr<BundleFetch>& fetch) { return {&fetch}; }
WaitDone<BundleFetch> operator co_await(std::shared_ptr<BundleFetch>&& fetch) = delete;
inline WaitDone<LocalBundleRequest> operator co_await(const std::shared_ptr<LocalBundleRequest>& request) {
  return {&request};
}
WaitDone<LocalBundleRequest> operator co_await(std::shared_ptr<LocalBundleRequest>&& request) = delete;

}  // namespace engine
