#include "engine/app/net_poll.h"

#include "engine/bundle/bundle_cache.h"
#include "engine/net/http_client.h"

namespace engine {

void NetPoll() {
  BundleCache& cache = BundleCache::Get();
  cache.Poll();
  if (HttpClient* client = HttpClient::IfStarted()) client->Poll();
  // Collects transfers that just finished, so a fetch ends in the same frame as its reply.
  cache.Poll();
}

void NetWait(int maxMs) {
  if (HttpClient* client = HttpClient::IfStarted()) client->Wait(maxMs);
}

bool NetBusy() {
  const HttpClient* client = HttpClient::IfStarted();
  return client != nullptr && client->ActiveCount() > 0;
}

}  // namespace engine
