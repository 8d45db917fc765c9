#include "engine/net/net_poll.h"

#include "engine/bundle/bundle_cache.h"
#include "engine/net/http_client.h"

namespace engine {

void NetPoll() {
  BundleCache& cache = BundleCache::Get();
  cache.Poll();
  HttpClient::Get().Poll();
  // Collects transfers that just finished, so a fetch ends in the same frame as its reply.
  cache.Poll();
}

void NetWait(int maxMs) {
  if (BundleCache::Get().HasPendingLocalWork()) return;
  HttpClient::Get().Wait(maxMs);
}

bool NetBusy() { return HttpClient::Get().ActiveCount() > 0 || BundleCache::Get().HasPendingLocalWork(); }

}  // namespace engine
