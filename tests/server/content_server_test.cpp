#include <gtest/gtest.h>

#include "engine/bundle/bundle_cache.h"
#include "engine/core/settings.h"
#include "engine/net/http_client.h"
#include "tests/server/serve_process.h"

namespace {

using engine::BundleCache;
using nettest::PollUntil;
using nettest::WriteFile;

class ContentServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping returns from SetUp with no server made, and TearDown still runs, which is why it
    // tests the pointer.
    if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
    engine::Settings::Get().Set("net.timeoutSeconds", "5");
    WriteFile(dir_ / "src/level/Assets/GameApp/Net_Pics.template.json", R"({"name":"Net_Pics"})");
    WriteFile(dir_ / "src/level/Assets/GameApp/CreateNetDataConfigs/levela_7.json",
              R"({"group1_count":"3"})");
    std::string picture(120000, '\0');
    // The bytes vary along the picture, so compression could not shrink it to almost nothing as it
    // could a run of zeros.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i * 2654435761u) >> 13);
    WriteFile(dir_ / "src/level/Assets/GameApp/pics/left.png", picture);
    WriteFile(dir_ / "src/list/levelsInitData_5.json", R"({"Ver":5})");
    const std::string tree = dir_ / "tree";
    auto levelCrc = servetest::Pack(dir_ / "src/level", tree + "/levels/levela_7.2");
    auto listCrc = servetest::Pack(dir_ / "src/list", tree + "/levels/list/5.bundle");
    ASSERT_TRUE(levelCrc && listCrc) << "bundle tool failed";
    // The same level again under the test address's folder. Its CRC is not kept, as that fetch
    // passes 0.
    ASSERT_TRUE(servetest::Pack(dir_ / "src/level", tree + "/levelDetail/levela_7.1"));
    levelCrc_ = *levelCrc;
    listCrc_ = *listCrc;
    // The spaces and newline are there to show that the text arrives unchanged.
    WriteFile(tree + "/HW_TS.json", " 7 \n");
    WriteFile(tree + "/HW/AppsList/HW_AppList3.json", R"({"apps":[]})");
    WriteFile(tree + "/probe.html", "<html>ok</html>");
    server_ = std::make_unique<servetest::Server>(std::string(TS_SOURCE_DIR) + "/scripts/serve", tree,
                                                  dir_ / "prefix");
    ASSERT_TRUE(server_->Ok()) << "scripts/serve did not start nginx";
    ASSERT_TRUE(BundleCache::Get().SetFolder(dir_ / "cache").ok());
  }
  void TearDown() override {
    // A test that stops the server itself must also reset the pointer; a second Stop returns -1
    // and would fail the check below.
    if (server_) {
      EXPECT_EQ(server_->Stop(), 0) << "scripts/serve stops cleanly on SIGTERM";
    }
  }

  // Waits for the end but does not judge the outcome, because some callers expect a failure.
  std::shared_ptr<engine::BundleFetch> Fetch(const std::string& address, int version, uint32_t crc) {
    auto f = BundleCache::Get().Fetch(address, version, crc);
    EXPECT_TRUE(PollUntil([&] { return f->IsDone(); }));
    return f;
  }
  std::shared_ptr<engine::HttpRequest> Get(const std::string& address) {
    auto r = engine::HttpClient::Get().Get(address);
    EXPECT_TRUE(PollUntil([&] { return r->IsDone(); }));
    return r;
  }

  // Members are destroyed in reverse order, so the server goes before the folder it serves from.
  nettest::TempDir dir_;
  std::unique_ptr<servetest::Server> server_;
  uint32_t levelCrc_ = 0;
  uint32_t listCrc_ = 0;
};

TEST_F(ContentServer, LevelIsDownloadedOnceThenComesFromTheCache) {
  const std::string address = server_->Base() + "levels/levela_7.2";
  EXPECT_FALSE(BundleCache::Get().IsCached(address, 2));
  // Calls the cache directly, not the waiting helper, so that progress can be watched on every
  // poll and must never fall.
  auto f = BundleCache::Get().Fetch(address, 2, levelCrc_);
  float last = 0;
  ASSERT_TRUE(PollUntil([&] {
    EXPECT_GE(f->Progress(), last);
    last = f->Progress();
    return f->IsDone();
  }));
  ASSERT_TRUE(f->status().ok()) << f->status().error();
  EXPECT_EQ(f->Progress(), 1.0f);
  ASSERT_TRUE(f->OpenBundle());
  EXPECT_EQ(f->OpenBundle()->LoadText("levela_7"), R"({"group1_count":"3"})");
  EXPECT_TRUE(f->OpenBundle()->Has("Net_Pics", engine::AssetKind::Template));
  EXPECT_EQ(server_->Hits("/levels/levela_7.2"), 1);

  // The next run of the game: the same folder, a fresh cache object state.
  ASSERT_TRUE(BundleCache::Get().SetFolder(dir_ / "cache").ok());
  EXPECT_TRUE(BundleCache::Get().IsCached(address, 2));
  auto again = Fetch(address, 2, levelCrc_);
  ASSERT_TRUE(again->status().ok()) << again->status().error();
  EXPECT_TRUE(again->FromCache());
  // Still one hit in the server's log, so the second fetch sent no request for the bundle.
  EXPECT_EQ(server_->Hits("/levels/levela_7.2"), 1) << server_->AccessLog();

  // And without any server at all.
  EXPECT_EQ(server_->Stop(), 0);
  server_.reset();
  auto offline = Fetch(address, 2, levelCrc_);
  ASSERT_TRUE(offline->status().ok()) << offline->status().error();
  EXPECT_EQ(offline->OpenBundle()->LoadText("levela_7"), R"({"group1_count":"3"})");
}

TEST_F(ContentServer, GameAddressesMapOntoTheTree) {
  const std::string base = server_->Base();
  auto version = Get(base + "HW_TS.json");
  EXPECT_EQ(version->StatusCode(), 200);
  EXPECT_EQ(version->Text(), " 7 \n");
  EXPECT_EQ(Get(base + "probe.html")->StatusCode(), 200);
  EXPECT_EQ(Get(base + "HW/AppsList/HW_AppList3.json")->Text(), R"({"apps":[]})");

  auto list = Fetch(base + "levels/list?app=" + "&ver=5", 5, listCrc_);
  ASSERT_TRUE(list->status().ok()) << list->status().error();
  EXPECT_EQ(list->OpenBundle()->LoadText("levelsInitData_5"), R"({"Ver":5})");
  auto listWithApp = Fetch(base + "levels/list?app=1234567&ver=5", 5, listCrc_);
  EXPECT_TRUE(listWithApp->status().ok());

  auto test =
      Fetch(base + "index.php?c=appFDLevelData&m=levelDetail&appId=1234567&levelName=levela_7&ver=1", 6, 0);
  ASSERT_TRUE(test->status().ok()) << test->status().error();
  EXPECT_TRUE(test->OpenBundle()->Has("levela_7", engine::AssetKind::Text));

  for (const std::string bad : {"levels/list?app=&ver=6", "levels/list?app=&ver=../5",
                                "index.php?c=appFDLevelData&m=levelDetail&levelName=../levels/levela_7&ver=2",
                                "index.php?c=other&m=levelDetail&levelName=levela_7&ver=1", "levels/"}) {
    auto f = Fetch(base + bad, 9, 0);
    ASSERT_FALSE(f->status().ok()) << bad;
    EXPECT_NE(f->status().error().find("HTTP status 404"), std::string::npos)
        << bad << ": " << f->status().error();
  }
  EXPECT_EQ(nettest::FilesIn(dir_ / "cache").size(), 3u) << "the list (twice, by address) and the test level";
}

}  // namespace
