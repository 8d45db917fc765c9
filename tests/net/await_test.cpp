/*
 * Tests what happens to a coroutine that waits on a network transfer: it resumes when the transfer
 * ends, well or badly, and is dropped together with its request when its component is removed.
 * Small waiter components start the transfer and record what they saw, while the tests step the
 * simulation and a local fault server answers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/simulation.h"
#include "engine/bundle/bundle_cache.h"
#include "engine/core/settings.h"
#include "engine/net/http_client.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/type_registry.h"
#include "tests/net/fault_server.h"

namespace {

using engine::SceneObject;
using nettest::FaultServer;

// What a waiting routine saw, kept outside the component so it can be read
// after the component is gone.
struct Seen {
  // Weak, so the test can tell when the request is gone without keeping it alive or adding to the
  // count in holders.
  std::weak_ptr<engine::HttpRequest> request;
  bool resumed = false;
  std::string text;
  long holders = 0;
};

class HttpWaiter : public engine::Component {
  TS_COMPONENT(HttpWaiter)
 public:
  // The url is taken by value so that the coroutine frame owns its copy, even when the caller's
  // temporary is gone. seen is a bare pointer, so its target has to outlive the routine.
  engine::Routine Fetch(std::string url, Seen* seen) {
    auto request = engine::HttpClient::Get().Get(url);
    seen->request = request;
    co_await request;
    seen->resumed = true;
    seen->text = request->Text();
    seen->holders = request.use_count();
  }
};

class FetchWaiter : public engine::Component {
  TS_COMPONENT(FetchWaiter)
 public:
  bool resumed = false;
  bool failed = false;
  engine::Routine Fetch(std::string url) {
    co_await engine::BundleCache::Get().WhenReady();
    auto fetch = engine::BundleCache::Get().Fetch(url, 1, 0);
    co_await fetch;
    // Both flags are set with no suspension between them, so a test that sees resumed can read
    // failed at once.
    resumed = true;
    failed = !fetch->status().ok();
  }
};

class Await : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = engine::Settings::Get();
    s.Set("net.timeoutSeconds", "5");
    s.Set("net.connectTimeoutSeconds", "1");
    s.Set("net.maxTextBytes", "1000");
    engine::TypeRegistry::Get().Type<HttpWaiter>();
    engine::TypeRegistry::Get().Type<FetchWaiter>();
  }
  // The simulation's runtime limits local bundle reads to the shipped folder;
  // other tests of this process read bundles elsewhere.
  void TearDown() override { engine::BundleCache::Get().SetLocalRoots({}); }

  template <class T>
  T* Spawn() {
    return SceneObject::Create("Waiter")->Add<T>();
  }

  // Declared before the simulation, so it is destroyed after it.
  FaultServer server_;
  engine::Simulation sim_;
};

TEST_F(Await, RoutineResumesWhenTheRequestIsDoneAndTheWaitLetsGo) {
  server_.Add("/hello", {FaultServer::Mode::Reply, 200, "hello", ""});
  Seen seen;
  auto* w = Spawn<HttpWaiter>();
  w->StartRoutine(w->Fetch(server_.Url("/hello"), &seen));
  EXPECT_FALSE(seen.resumed) << "a transfer is never done before its first poll";
  ASSERT_TRUE(sim_.RunUntil([&] { return seen.resumed; }, 10));
  EXPECT_EQ(seen.text, "hello");
  // Only the routine's own handle is left: the wait kept no copy.
  EXPECT_EQ(seen.holders, 1);
  EXPECT_EQ(sim_.world().RoutineCount(), 0u);
}

TEST_F(Await, ComponentRemovedMidWaitDropsTheRoutineAndTheRequest) {
  server_.Add("/slow", {FaultServer::Mode::Slow, 200, "late", ""});
  Seen seen;
  auto* w = Spawn<HttpWaiter>();
  w->StartRoutine(w->Fetch(server_.Url("/slow"), &seen));
  sim_.Step(2);
  // Shows that the transfer was really under way; otherwise the checks after the removal would
  // prove nothing.
  ASSERT_FALSE(seen.request.expired());
  ASSERT_EQ(engine::HttpClient::Get().ActiveCount(), 1u);
  SceneObject::Remove(w->sceneObject());
  sim_.Step(3);
  EXPECT_FALSE(seen.resumed);
  EXPECT_EQ(sim_.world().RoutineCount(), 0u);
  // Nothing holds the request any more, so its transfer is ended.
  EXPECT_TRUE(seen.request.expired());
  EXPECT_EQ(engine::HttpClient::Get().ActiveCount(), 0u);
}

// No reply was added for this path, so the fetch fails, yet the routine must still resume: a wait
// that ended on success alone would run into the 10 second limit.
TEST_F(Await, RoutineResumesWhenTheFetchEnds) {
  auto* w = Spawn<FetchWaiter>();
  w->StartRoutine(w->Fetch(server_.Url("/missing.bundle")));
  ASSERT_TRUE(sim_.RunUntil([&] { return w->resumed; }, 10));
  EXPECT_TRUE(w->failed) << "the server has no such bundle";
  EXPECT_EQ(server_.Requests("/missing.bundle"), 1);
}

}  // namespace
