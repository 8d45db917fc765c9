/*
 * Exercises the process-wide bundle cache from request to stored file: bundles are packed in
 * memory, offered by a local fault server or written to disk, fetched, then judged by the fetch's
 * status and by what lies in the cache folder. The fixture gives its tests a fresh temporary
 * folder and a server holding one good bundle, and a parameterised suite reuses it for a table of
 * failing replies. Cache, HTTP client and settings are singletons, so folder, limits, local roots
 * and protected slots outlive a test. Network transfers advance while the test polls.
 */
#include "engine/bundle/bundle_cache.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/bundle/bundle_crc.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/net/http_client.h"
#include "tests/net/fault_server.h"
#include "tests/net/net_test_support.h"

namespace {

using engine::BundleCache;
using engine::BundlePacker;
using nettest::FaultServer;

// The picture is stored uncompressed, so the archive is larger than 200000 bytes. Tests lean on
// that size: it exceeds a text cap of 100000, and cutting the file to 1000 bytes is sure to damage
// it.
engine::PackResult GoodBundle() {
  return BundlePacker::Pack({{"Net_Pics.template.json", {'{', '}'}},
                             {"CreateNetDataConfigs/levela_7.json", {'[', '7', ']'}},
                             {"left.png", std::vector<uint8_t>(200000, 3)}});
}

class Cache : public ::testing::Test {
 protected:
  void SetUp() override {
    // One-second timeouts keep the slow-server cases short. The entry cap of 1u << 20 is 1048576
    // bytes: the 200000-byte picture fits, the 2 MiB entry among the failure cases does not.
    auto& s = engine::Settings::Get();
    s.Set("net.timeoutSeconds", "1");
    s.Set("net.connectTimeoutSeconds", "1");
    s.Set("net.maxEntryBytes", std::to_string(1u << 20));
    ASSERT_TRUE(BundleCache::Get().SetFolder(dir_ / "cache").ok());
    good_ = GoodBundle();
    ASSERT_TRUE(good_.ok());
    // The route copies its body from good_, so packing has to succeed before this point.
    server_.Add("/good", {FaultServer::Mode::Reply, 200, nettest::AsString(good_->bytes), ""});
  }
  // Polls until the fetch is done and hands it back whatever its outcome, so callers check
  // status() themselves. It uses EXPECT because gtest's ASSERT macros need a function returning
  // void.
  std::shared_ptr<engine::BundleFetch> Run(const std::string& address, int version, uint32_t crc) {
    auto f = BundleCache::Get().Fetch(address, version, crc);
    EXPECT_TRUE(nettest::PollUntil([&] { return f->IsDone(); }));
    return f;
  }
  // Reads the directory itself rather than asking the cache, so temporary files left behind would
  // show up too.
  std::vector<std::string> Cached() { return nettest::FilesIn(dir_ / "cache"); }

  nettest::TempDir dir_;
  FaultServer server_;
  // Holds an error until SetUp packs the bundle.
  engine::PackResult good_ = engine::Status::Error("not packed yet");
};

TEST_F(Cache, GoodFetchIsStoredAndServedFromTheCacheNextTime) {
  const std::string url = server_.Url("/good");
  EXPECT_FALSE(BundleCache::Get().IsCached(url, 3));
  auto f = BundleCache::Get().Fetch(url, 3, good_->crc);
  // Progress is sampled on each pass of the poll and compared with the sample before, so a step
  // backwards fails the test even if the fetch ends well.
  float last = 0;
  ASSERT_TRUE(nettest::PollUntil([&] {
    EXPECT_GE(f->Progress(), last);
    last = f->Progress();
    return f->IsDone();
  }));
  ASSERT_TRUE(f->status().ok()) << f->status().error();
  EXPECT_EQ(f->Progress(), 1.0f);
  EXPECT_FALSE(f->FromCache());
  ASSERT_TRUE(f->OpenBundle());
  EXPECT_EQ(f->OpenBundle()->LoadText("levela_7"), "[7]");
  EXPECT_EQ(f->OpenBundle()->Origin(), engine::BundleOrigin::Downloaded);
  EXPECT_TRUE(BundleCache::Get().IsCached(url, 3));
  EXPECT_FALSE(BundleCache::Get().IsCached(url, 4)) << "another version is another entry";
  const auto files = Cached();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], BundleCache::CacheFileName(url, 3));
  EXPECT_EQ(files[0].find("good"), std::string::npos) << "file names come from a hash, not the address";
  EXPECT_EQ(nettest::ReadFile(dir_ / ("cache/" + files[0])), nettest::AsString(good_->bytes));

  // The cached copy is answered before Fetch returns: no poll, no frame waited.
  auto again = BundleCache::Get().Fetch(url, 3, good_->crc);
  ASSERT_TRUE(again->IsDone());
  ASSERT_TRUE(again->status().ok()) << again->status().error();
  EXPECT_TRUE(again->FromCache());
  EXPECT_EQ(again->OpenBundle()->Origin(), engine::BundleOrigin::Downloaded);
  EXPECT_EQ(again->Progress(), 1.0f);
  EXPECT_EQ(again->OpenBundle()->LoadText("levela_7"), "[7]");
  // A CRC of 0 means that the caller has none to compare, and the stored copy still answers. With
  // this one, three fetches have cost a single request to the server.
  auto noCrc = Run(url, 3, 0);
  EXPECT_TRUE(noCrc->FromCache());
  EXPECT_EQ(server_.Requests("/good"), 1);
}

TEST_F(Cache, NetPollAloneInALoopIsEnough) {
  // The same reply of over 200000 bytes is asked for twice: as a bundle it passes, as a text it
  // breaks the 100000-byte cap.
  engine::Settings::Get().Set("net.maxTextBytes", "100000");
  auto f = BundleCache::Get().Fetch(server_.Url("/good"), 1, good_->crc);
  auto text = engine::HttpClient::Get().Get(server_.Url("/good"));
  // The loop is written out here, without PollUntil, to show that NetPoll by itself moves both
  // transfers on. The deadline ends the loop if one of them never finishes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((!f->IsDone() || !text->IsDone()) && std::chrono::steady_clock::now() < deadline) engine::NetPoll();
  ASSERT_TRUE(f->IsDone());
  EXPECT_TRUE(f->status().ok());
  EXPECT_FALSE(text->status().ok()) << "texts and bundles have their own caps";
  EXPECT_EQ(text->ErrorKind(), engine::HttpErrorKind::TooLarge);
}

TEST_F(Cache, DamagedCachedCopyIsDroppedAndFetchedAgain) {
  const std::string url = server_.Url("/good");
  ASSERT_TRUE(Run(url, 1, good_->crc)->status().ok());
  const std::string path = BundleCache::Get().CachePath(url, 1);
  // Cutting the stored file to its first 1000 bytes loses the zip directory, which sits at the end
  // of an archive.
  nettest::WriteFile(path, nettest::ReadFile(path).substr(0, 1000));
  // No CRC is passed, so the damage has to be noticed from the file itself. The second request and
  // the restored file show that the bad copy was replaced, not just skipped.
  auto f = Run(url, 1, 0);
  ASSERT_TRUE(f->status().ok()) << f->status().error();
  EXPECT_FALSE(f->FromCache());
  EXPECT_EQ(server_.Requests("/good"), 2);
  EXPECT_EQ(nettest::ReadFile(path), nettest::AsString(good_->bytes));
}

TEST_F(Cache, ReleaseStopsARunningFetch) {
  server_.Add("/slow", {FaultServer::Mode::Slow, 200, nettest::AsString(good_->bytes), ""});
  auto f = BundleCache::Get().Fetch(server_.Url("/slow"), 1, 0);
  // One poll gets the transfer going, so that Release meets a fetch in progress.
  engine::NetPoll();
  f->Release();
  // Release settles the fetch at once, as an error and without a bundle; no poll is needed for the
  // caller to see it.
  EXPECT_TRUE(f->IsDone());
  EXPECT_FALSE(f->status().ok());
  EXPECT_FALSE(f->OpenBundle());
  // The client gets one more poll to let go of the cancelled transfer before its active count is
  // checked.
  engine::NetPoll();
  EXPECT_EQ(engine::HttpClient::Get().ActiveCount(), 0u);
  EXPECT_TRUE(Cached().empty());
}

TEST_F(Cache, SetFolderSweepsLeftoversOfACrash) {
  // SetUp has already chosen this folder, so both files appear afterwards and the second SetFolder
  // call does the sweeping. It goes by name: the .part- file is removed, while keep.bundle stays
  // although "x" is no archive.
  nettest::WriteFile(dir_ / "cache/0123.bundle.part-99-1", "half");
  nettest::WriteFile(dir_ / "cache/keep.bundle", "x");
  ASSERT_TRUE(BundleCache::Get().SetFolder(dir_ / "cache").ok());
  EXPECT_EQ(Cached(), (std::vector<std::string>{"keep.bundle"}));
}

TEST_F(Cache, SizesAndRemoveAllTakeOnlyFinishedBundles) {
  const std::string url = server_.Url("/good");
  ASSERT_TRUE(Run(url, 3, good_->crc)->status().ok());
  EXPECT_EQ(BundleCache::Get().CachedBytes(url, 3), good_->bytes.size());
  EXPECT_EQ(BundleCache::Get().CachedBytes(url, 4), 0u);
  // A transfer under way writes a temporary file; it is neither counted nor deleted.
  nettest::WriteFile(dir_ / "cache/0123.bundle.part-99-1", "half");
  nettest::WriteFile(dir_ / "cache/notes.txt", "not a bundle");
  EXPECT_EQ(BundleCache::Get().TotalBytes(), good_->bytes.size());
  // The return value counts deleted bundles: one here, since the partial file and the text file
  // are passed over.
  EXPECT_EQ(BundleCache::Get().RemoveAll(), 1u);
  EXPECT_FALSE(BundleCache::Get().IsCached(url, 3));
  EXPECT_EQ(BundleCache::Get().TotalBytes(), 0u);
  // Sorted so that the comparison does not depend on the order in which the directory is listed.
  auto left = Cached();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"0123.bundle.part-99-1", "notes.txt"}));
  // The next fetch downloads again.
  auto again = Run(url, 3, good_->crc);
  EXPECT_FALSE(again->FromCache());
  EXPECT_EQ(server_.Requests("/good"), 2);
}

// One way for a fetch to fail: what the server answers, which CRC the caller passes and a piece of
// the error text to look for.
struct FailCase {
  const char* name;
  const char* path;  // "refused": a port nobody listens on
  FaultServer::Route route;
  // A choice instead of a number, because the right CRC depends on the route's body and is worked
  // out in the test.
  enum class Crc { None, Right, Wrong } crc;
  const char* error;  // part of the error text
};

// Builds the archive without BundlePacker, which refuses names such as "../x.txt" and so could not
// produce the bad entries needed here.
std::string Zip(std::vector<std::pair<std::string, std::string>> entries) {
  return nettest::AsString(nettest::RawZip(entries));
}

// The table is built before any fixture object exists, so it packs its own good bundle instead of
// using good_.
std::vector<FailCase> FailCases() {
  const std::string good = nettest::AsString(GoodBundle()->bytes);
  using M = FaultServer::Mode;
  using C = FailCase::Crc;
  // The 404 and 500 replies carry a perfectly good bundle, and the 500 case even passes its right
  // CRC, so the status alone must make them fail. In EntryPastCap the entry is 2097152 bytes
  // against a cap of 1048576.
  return {
      {"Refused", "refused", {}, C::None, "127.0.0.1"},
      {"NotFound", "/404", {M::Reply, 404, good, ""}, C::None, "HTTP status 404"},
      {"ServerError", "/500", {M::Reply, 500, good, ""}, C::Right, "HTTP status 500"},
      {"SlowerThanTimeout", "/slow", {M::Slow, 200, good, ""}, C::None, "timed out"},
      {"TruncatedBody", "/cut", {M::Truncated, 200, good, ""}, C::None, "/cut"},
      {"WrongCrc", "/wrongcrc", {M::Reply, 200, good, ""}, C::Wrong, "CRC mismatch"},
      {"NotAZip",
       "/notzip",
       {M::Reply, 200, "<html>maintenance</html>", ""},
       C::None,
       "not a readable archive"},
      {"DotDotEntry", "/dotdot", {M::Reply, 200, Zip({{"../../evil.txt", "x"}}), ""}, C::None, "\"..\""},
      {"EntryPastCap",
       "/bomb",
       {M::Reply, 200, Zip({{"bomb.txt", std::string(2u << 20, '0')}}), ""},
       C::None,
       "larger than"},
  };
}

// gtest finds this by argument lookup and prints the case's name; otherwise it would dump the
// struct's raw bytes.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter, since Cache already derives from testing::Test and
// TestWithParam would bring in that base a second time.
class CacheFailure : public Cache, public ::testing::WithParamInterface<FailCase> {};

TEST_P(CacheFailure, LeavesNothingBehind) {
  const FailCase& c = GetParam();
  engine::LogCapture log;
  std::string url;
  // "refused" is a marker, not a path: the address then points at a closed port and the route is
  // not used.
  if (std::string(c.path) == "refused") {
    url = "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/level.1";
  } else {
    server_.Add(c.path, c.route);
    url = server_.Url(c.path);
  }
  const uint32_t right =
      engine::Crc32({reinterpret_cast<const uint8_t*>(c.route.body.data()), c.route.body.size()});
  // None becomes 0, which asks for no check. Wrong flips the lowest bit of the true value, so it
  // is certain to differ from it: 0x10 would turn into 0x11.
  const uint32_t crc = c.crc == FailCase::Crc::None ? 0 : c.crc == FailCase::Crc::Right ? right : right ^ 1u;
  auto f = Run(url, 2, crc);
  ASSERT_FALSE(f->status().ok());
  EXPECT_NE(f->status().error().find(c.error), std::string::npos) << f->status().error();
  EXPECT_FALSE(f->OpenBundle());
  // Holds even where the whole body arrived, as with a wrong CRC or a 404, so a progress of 1 is
  // kept for success.
  EXPECT_LT(f->Progress(), 1.0f);
  // The folder must be empty, which rules out half-written temporary files as well as finished
  // bundles.
  EXPECT_TRUE(Cached().empty());
  EXPECT_FALSE(BundleCache::Get().IsCached(url, 2));
  EXPECT_EQ(engine::HttpClient::Get().ActiveCount(), 0u);
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CacheFailure, ::testing::ValuesIn(FailCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cache, LocalFetchIsCachedOnlyWithACrc) {
  nettest::WriteFile(dir_ / "streaming/levela_7.2", nettest::AsString(good_->bytes));
  const std::string address = "file://" + (dir_ / "streaming/levela_7.2");

  // Without a CRC the file is read where it lies: it opens as Shipped and no copy enters the
  // cache.
  auto plain = Run(address, 2, 0);
  ASSERT_TRUE(plain->status().ok()) << plain->status().error();
  EXPECT_EQ(plain->OpenBundle()->LoadText("levela_7"), "[7]");
  EXPECT_EQ(plain->OpenBundle()->Origin(), engine::BundleOrigin::Shipped);
  EXPECT_TRUE(Cached().empty());

  // The same file with one CRC bit flipped is refused, although it just opened without a check.
  auto wrong = Run(address, 2, good_->crc ^ 1u);
  ASSERT_FALSE(wrong->status().ok());
  EXPECT_TRUE(Cached().empty());

  // The right CRC succeeds and leaves an entry, stored under the file address and version.
  auto checked = Run(address, 2, good_->crc);
  ASSERT_TRUE(checked->status().ok()) << checked->status().error();
  EXPECT_TRUE(BundleCache::Get().IsCached(address, 2));

  auto missing = Run("file://" + (dir_ / "streaming/levela_7.3"), 3, 0);
  ASSERT_FALSE(missing->status().ok());
  EXPECT_NE(missing->status().error().find("no bundle"), std::string::npos);
}

// A local request has three outcomes: a bundle with a good status, a good status without a bundle
// when the file is absent, and an error for a damaged file or a remote address. Callers must
// therefore test both status() and OpenBundle().
TEST_F(Cache, LocalRequestTellsMissingFromDamaged) {
  nettest::WriteFile(dir_ / "streaming/good.1", nettest::AsString(good_->bytes));
  nettest::WriteFile(dir_ / "streaming/bad.1", nettest::AsString(good_->bytes).substr(0, 500));
  auto good = engine::RequestLocalBundle("file://" + (dir_ / "streaming/good.1"));
  auto bare = engine::RequestLocalBundle(dir_ / "streaming/good.1");
  // The temporary path already starts with a slash, so this prefix makes four in a row; it must
  // open the same file as the three-slash form and the bare path.
  auto fourSlashes = engine::RequestLocalBundle("file:///" + (dir_ / "streaming/good.1"));
  auto bad = engine::RequestLocalBundle("file://" + (dir_ / "streaming/bad.1"));
  auto missing = engine::RequestLocalBundle("file://" + (dir_ / "streaming/none.1"));
  auto remote = engine::RequestLocalBundle(server_.Url("/good"));
  // Each is answered before the request returns, without a poll: a scene that
  // finds its bundle shipped builds in its first frame.
  for (const auto& r : {good, bare, fourSlashes, bad, missing, remote})
    EXPECT_TRUE(r->IsDone()) << r->Address();
  for (const auto& r : {good, bare, fourSlashes}) {
    EXPECT_TRUE(r->status().ok()) << r->status().error();
    ASSERT_TRUE(r->OpenBundle());
    EXPECT_TRUE(r->OpenBundle()->Has("Net_Pics", engine::AssetKind::Template));
    EXPECT_EQ(r->OpenBundle()->Origin(), engine::BundleOrigin::Shipped);
  }
  EXPECT_FALSE(bad->status().ok());
  EXPECT_FALSE(bad->OpenBundle());
  EXPECT_TRUE(missing->status().ok()) << missing->status().error();
  EXPECT_FALSE(missing->OpenBundle());
  EXPECT_FALSE(remote->status().ok());
  // The http address was turned down without contacting the server.
  EXPECT_EQ(server_.Requests("/good"), 0);
}

TEST_F(Cache, LocalAddressesStayInsideTheAllowedFolders) {
  nettest::WriteFile(dir_ / "streaming/levela_7.2", nettest::AsString(good_->bytes));
  // A valid bundle also lies outside the allowed folder, so a refusal cannot be put down to a
  // missing or broken file.
  nettest::WriteFile(dir_ / "elsewhere/levela_7.2", nettest::AsString(good_->bytes));
  BundleCache::Get().SetLocalRoots({dir_ / "streaming"});
  auto inside = Run("file://" + (dir_ / "streaming/levela_7.2"), 2, 0);
  auto outside = Run("file://" + (dir_ / "elsewhere/levela_7.2"), 2, 0);
  // This address begins with the allowed folder as text, yet leads to the other one. Comparing
  // prefixes without resolving ".." would let it through.
  auto climbing = Run("file://" + (dir_ / "streaming/../elsewhere/levela_7.2"), 2, 0);
  EXPECT_TRUE(inside->status().ok());
  ASSERT_FALSE(outside->status().ok());
  ASSERT_FALSE(climbing->status().ok());
  EXPECT_NE(outside->status().error().find("outside"), std::string::npos) << outside->status().error();
  // The roots belong to the process-wide cache; left in place, they would shut out the temporary
  // folders of later tests.
  BundleCache::Get().SetLocalRoots({});
}

TEST(CacheWithoutFolder, IsNotReadyAndFetchesFail) {
  // The cache is process-wide: take the folder away, whatever ran before.
  EXPECT_FALSE(BundleCache::Get().SetFolder("").ok());
  EXPECT_FALSE(BundleCache::Get().Ready());
  EXPECT_FALSE(BundleCache::Get().IsCached("http://127.0.0.1/x", 1));
  // Fetch still returns an object to poll, and the failure arrives through its status, so callers
  // need no separate path for a cache without a folder.
  auto f = BundleCache::Get().Fetch("http://127.0.0.1/x", 1, 0);
  ASSERT_TRUE(nettest::PollUntil([&] { return f->IsDone(); }));
  EXPECT_FALSE(f->status().ok());
}

}  // namespace

// Four bundles of about 107 KB under a bound of 300 KB, as a child plays four
// downloaded levels in turn beside the level list and the more-apps bundle.
TEST(CacheBound, LeastRecentlyUsedGoFirstAndTheOrderOutlivesARestart) {
  nettest::TempDir dir;
  // Noise, so the bundle keeps its size whatever the packer compresses.
  auto bundle = [](char seed, size_t bytes) {
    std::vector<uint8_t> noise(bytes);
    // The seed character sets the start of a simple generator with wrapping 32-bit arithmetic, and
    // the top byte of each state is used. The same seed gives the same bytes on each run.
    uint32_t x = static_cast<uint32_t>(seed) * 2654435761u;
    for (auto& b : noise) b = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    return BundlePacker::Pack({{"left.webp", std::move(noise)}});
  };
  std::vector<engine::PackResult> packs;
  for (char c : {'1', '2', '3', '4', '5', 'L', 'M'}) {
    // Index 0 to 4 are the levels at 107000 bytes of noise; 5 and 6 are the level list and the
    // more-apps bundle at 2000.
    packs.push_back(bundle(c, c == 'L' || c == 'M' ? 2000 : 107000));
    ASSERT_TRUE(packs.back().ok());
    nettest::WriteFile(dir / (std::string("b") + c), nettest::AsString(packs.back()->bytes));
  }
  auto address = [&](size_t i) { return "file://" + (dir / (std::string("b") + "12345LM"[i])); };
  BundleCache& cache = BundleCache::Get();
  auto fetch = [&](size_t i) {
    // The CRC matters here: a local file fetched without one would not be cached, and there would
    // be nothing to evict.
    auto f = cache.Fetch(address(i), 1, packs[i]->crc);
    EXPECT_TRUE(nettest::PollUntil([&] { return f->IsDone(); }));
    EXPECT_TRUE(f->status().ok()) << f->status().error();
    f->Release();
  };
  engine::LogCapture log;
  cache.SetLocalRoots({});
  ASSERT_TRUE(cache.SetFolder(dir / "cache").ok());
  // Two levels and the two small bundles take about 218000 bytes; a third level would bring that
  // to about 325000, so one level has to go.
  cache.SetMaxBytes(300000);
  // The level list and the more-apps bundle are kept first, so they are the oldest.
  cache.Protect("level list", address(5), 1);
  fetch(5);
  cache.Protect("more apps", address(6), 1);
  fetch(6);
  // The scene slot moves to the new level before its fetch, which leaves the earlier levels open
  // to eviction. Level 3 pushes out level 1 and level 4 pushes out level 2, while the two older
  // small bundles are held by their own slots.
  for (size_t i = 0; i < 4; ++i) {
    cache.Protect("scene", address(i), 1);
    fetch(i);
    EXPECT_LE(cache.TotalBytes(), 300000u) << "after level " << i + 1;
    EXPECT_TRUE(cache.IsCached(address(i), 1)) << "the level being played stays";
  }
  // Levels 1 and 2 went, one line each; the list and the more-apps bundle stay.
  EXPECT_FALSE(cache.IsCached(address(0), 1));
  EXPECT_FALSE(cache.IsCached(address(1), 1));
  EXPECT_TRUE(cache.IsCached(address(2), 1));
  EXPECT_TRUE(cache.IsCached(address(5), 1));
  EXPECT_TRUE(cache.IsCached(address(6), 1));
  size_t evictions = 0;
  // The comparison adds 1 for a log text that starts with the phrase, so one containing it further
  // on is not counted.
  for (const auto& t : log.Texts()) evictions += t.find("bundle cache: evicted ") == 0;
  EXPECT_EQ(evictions, 2u);
  EXPECT_TRUE(log.ContainsSubstring("evicted " + address(0) + " version 1"));

  // Level 3 played again, then a restart and a fifth level: level 4, now the
  // least recently used, goes; level 3 stays.
  fetch(2);
  // Choosing the same folder again stands in for the restart: the order of use has to come back
  // from what was kept on disk.
  ASSERT_TRUE(cache.SetFolder(dir / "cache").ok());
  // Until now the scene slot named level 4; moving it to level 5 makes level 4 removable.
  cache.Protect("scene", address(4), 1);
  fetch(4);
  EXPECT_FALSE(cache.IsCached(address(3), 1));
  EXPECT_TRUE(cache.IsCached(address(2), 1));
  EXPECT_TRUE(cache.IsCached(address(4), 1));
  EXPECT_TRUE(cache.IsCached(address(5), 1));
  EXPECT_LE(cache.TotalBytes(), 300000u);
  // The bound and the three slots live in the singleton, so they are reset for whatever test runs
  // next.
  cache.SetMaxBytes(0);
  for (const char* slot : {"scene", "level list", "more apps"}) cache.Unprotect(slot);
}
