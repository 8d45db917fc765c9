// The more-apps screen against hostile bundles served on loopback: every
// refused package ends in the shipped list, with its line in the log and
// the process's peak memory small; huge texts in the list's data are cut.

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_widgets.h"
#include "game/core/global_variable.h"
#include "game/parents/apps_list_control.h"
#include "game/services/game_utility.h"
#include "tests/pages/pages_fixture.h"
#include "tests/support/process_memory.h"

namespace parentstest {
namespace {

using testsupport::PeakMemory;
using testsupport::Repeat;

// Expected titles in the order ListTitles reads them, top to bottom; a refused bundle must give
// exactly these five, so a partly shown download fails the comparison as well.
const std::vector<std::string> kShippedTitles = {"宝宝拼图", "小鱼数数", "颜色气球", "动物唱歌", "星星连线"};

// The shipped bundle's files, so a case changes only what it means to.
struct ShippedParts {
  // All stay empty when the shipped bundle cannot be opened, and a missing asset also becomes an
  // empty value instead of an error. The fixture's SetUp checks `package` for that reason before a
  // case runs.
  std::string package, data, atlas;
  std::vector<uint8_t> picture;
  ShippedParts() {
    auto b = engine::Bundle::OpenFile(Shipped("appslist.3"));
    if (!b.ok()) return;
    package = (*b)->LoadText("AppsList", engine::AssetKind::UiPackage).value_or("");
    data = (*b)->LoadText("AppsList_Data").value_or("");
    atlas = (*b)->LoadText("appslist", engine::AssetKind::Atlas).value_or("");
    picture = (*b)->LoadBytes("appslist", engine::AssetKind::Texture).value_or(std::vector<uint8_t>{});
  }
  // Packs the three given texts under the asset names the shipped bundle uses, always with the
  // shipped picture, so a refusal can come only from the text a case changed. A failed packing
  // gives an empty string.
  std::string Pack(const std::string& pkg, const std::string& listData, const std::string& atlasText) const {
    auto bytes = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
    auto packed = engine::BundlePacker::Pack({{"AppsList.uipkg.json", bytes(pkg)},
                                              {"AppsList_Data.json", bytes(listData)},
                                              {"appslist.json", bytes(atlasText)},
                                              {"appslist.webp", picture}});
    return packed.ok() ? std::string(packed->bytes.begin(), packed->bytes.end()) : std::string();
  }
};

// Wraps one node as the component Main and closes both outer objects itself: Main("{}") gives
// {"atlas":"appslist","components":{"Main":{}}}. The node must therefore be a complete value, or
// the case turns into one about broken JSON.
std::string Main(const std::string& node) {
  return R"({"atlas":"appslist","components":{"Main":)" + node + "}}";
}

class HostileApps : public ParentsTest {
 protected:
  void SetUp() override {
    ParentsTest::SetUp();
    // A skip or a fatal failure in SetUp keeps the test body from running, so the cases may take
    // the server and the shipped parts for granted.
    if (!servetest::HaveNginx()) GTEST_SKIP() << "nginx is not installed; scripts/setup installs it";
    ASSERT_TRUE(tree.Ok());
    ASSERT_FALSE(parts.package.empty());
    // The list data holds its texts per language; kShippedTitles and the "-sc" keys of the huge
    // data are the Simplified Chinese ones.
    game::GlobalVariable::osLanguage = game::GlobalVariable::OSLanguage::SimplifiedChinese;
  }
  // Serves the bundle under a name of its own (no CRC check) and opens the screen.
  std::unique_ptr<engine::Simulation> Open(const std::string& name, const std::string& bundle) {
    // The bundle and the descriptor naming it must both be in place before Start. Later cases
    // reuse the same name, as Write replaces the old contents.
    tree.Write("HW/AppsList/" + name, bundle);
    tree.Write("HW/AppsList/HW_AppList3.json", R"({"A": {"ab": ")" + name + R"(", "crc": "0", "web": ")" +
                                                   tree.AppsWeb() + R"(", "Ver": "7"}})");
    auto sim = MakeSim(tree.Base());
    EXPECT_TRUE(sim->Start("AppsList"));
    // Ends on either outcome, a first item or the log line saying that nothing can be shown, so a
    // failure does not use up the ten seconds. The result is not checked here: the callers compare
    // the titles.
    sim->RunUntil(
        [&] { return ListItem(*sim, 0) != nullptr || sim->log().ContainsSubstring("no list can be shown"); },
        10);
    sim->Step(2);
    return sim;
  }
  // One server and one set of shipped parts last for the whole test; the cases replace files in
  // the tree instead of starting nginx again.
  ServedTree tree;
  ShippedParts parts;
};

TEST_F(HostileApps, ARefusedBundleEndsInTheShippedList) {
  // Fifteen texts of 63 * 1024 = 64,512 characters make 967,680 bytes. The expected line speaks of
  // the bytes in all, so the sum is what has to be refused, not a single text.
  std::string fifteen;
  for (int i = 0; i < 15; ++i)
    fifteen += std::string(i ? "," : "") + R"({"kind":"text","text":")" + std::string(63 * 1024, 'a') + "\"}";
  // Six components, C0 to C5, where the first five hold 16 references to the next and C5 holds 16
  // empty nodes. Only 6 * 16 = 96 children are written, yet expanding them would give 16^6 =
  // 16,777,216 leaves, so the limit has to count expanded nodes and not written ones.
  std::string fan;
  for (int level = 0; level < 6; ++level) {
    std::string children;
    for (int i = 0; i < 16; ++i)
      children += std::string(i ? "," : "") +
                  (level < 5 ? R"({"kind":"component","item":"C)" + std::to_string(level + 1) + "\"}" : "{}");
    fan += ",\"C" + std::to_string(level) + "\":{\"children\":[" + children + "]}";
  }
  // With Main these make 301 components against a limit of 256, and 5,000 nodes against 4,096. The
  // components start with a comma because they follow Main's entry; the nodes open an array, so
  // the first has none.
  std::string manyComponents, manyNodes;
  for (int i = 0; i < 300; ++i) manyComponents += ",\"X" + std::to_string(i) + "\":{}";
  for (int i = 0; i < 5000; ++i) manyNodes += std::string(i ? "," : "") + "{}";
  // Still a whole bundle at this point; the last case cuts it to half its bytes.
  const std::string truncated = parts.Pack(parts.package, parts.data, parts.atlas);
  struct Case {
    const char* what;
    std::string bundle;
    // Part of the log line that must give the reason. The cut bundle has no text here, and then
    // only the fallback, the memory and the way home are checked.
    const char* says;
  } cases[] = {
      {"children nested 30,000 deep",
       parts.Pack(Main(Repeat(R"({"children":[)", 30000) + "{}" + Repeat("]}", 30000)), parts.data,
                  parts.atlas),
       "JSON nested deeper than"},
      {"a component field nested 300,000 deep",
       parts.Pack(Main(R"({"components":[{"type":"UIImage","color":)" + Repeat("[", 300000) +
                       Repeat("]", 300000) + "}]}"),
                  parts.data, parts.atlas),
       "JSON nested deeper than"},
      {"rich text nested 20,000 deep",
       parts.Pack(Main(R"({"children":[{"kind":"richtext","html":")" + Repeat("<b>", 20000) + "\"}]}"),
                  parts.data, parts.atlas),
       "the page nests its elements 20000 deep"},
      {"components 16 wide and 6 deep",
       parts.Pack(
           R"({"atlas":"appslist","components":{"Main":{"children":[{"kind":"component","item":"C0"}]})" +
               fan + "}}",
           parts.data, parts.atlas),
       "expands to more than 4096 nodes"},
      {"15 texts of 63 KB", parts.Pack(Main(R"({"children":[)" + fifteen + "]}"), parts.data, parts.atlas),
       "bytes in all"},
      {"an unsafe component type",
       parts.Pack(Main(R"({"components":[{"type":"Camera"}]})"), parts.data, parts.atlas),
       "not allowed in downloaded content"},
      {"an unknown node kind",
       parts.Pack(Main(R"({"children":[{"kind":"video"}]})"), parts.data, parts.atlas), "unknown node kind"},
      {"300 components",
       parts.Pack(R"({"components":{"Main":{})" + manyComponents + "}}", parts.data, parts.atlas),
       "more than 256 components"},
      {"5,000 nodes", parts.Pack(Main(R"({"children":[)" + manyNodes + "]}"), parts.data, parts.atlas),
       "more than 4096 nodes"},
      {"not JSON", parts.Pack("{\"components\":", parts.data, parts.atlas), "not a JSON object"},
      {"a broken atlas", parts.Pack(parts.package, parts.data, "{\"image\":"), "atlas \"appslist\""},
      {"a bundle whose size lies", truncated.substr(0, truncated.size() / 2), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Started after the table has been built, so the big strings made for the cases do not count
    // as growth; what is measured is the download, the refusal and the shipped list.
    PeakMemory peak;
    auto sim = Open("hostile.bundle", c.bundle);
    EXPECT_EQ(ListTitles(*sim), kShippedTitles);
    if (*c.says) {
      EXPECT_TRUE(sim->log().ContainsSubstring(c.says));
    }
    EXPECT_LT(peak.GrowthMiB(), 200) << "MiB over the start of the case";
    // The screen must still work after a refusal: its close button leads home, and the next case
    // starts from a new simulation.
    ASSERT_TRUE(sim->TapObject("btnClose"));
    EXPECT_TRUE(Arrived(*sim, "Home"));
  }
}

// The list's own data may hold texts of 300,000 characters: each is cut to
// what a text holds, the list shows, and memory stays small.
TEST_F(HostileApps, HugeTextsInTheListDataAreCut) {
  // The character takes three bytes in UTF-8, so one text is 900,000 bytes and the five copies in
  // the data are about 4.5 MB. The third title is short, to show that texts within the limit pass
  // unchanged.
  const std::string huge = Repeat("游", 300000);
  const std::string data = R"({"ShowAppIds":["a","b","c"],"Apps":{)"
                           R"("a":{"title-sc":")" +
                           huge + R"(","desc-sc":")" + huge +
                           R"(","pic":"puzzle","appId":"x"},)"
                           R"("b":{"title-sc":")" +
                           huge + R"(","desc-sc":")" + huge +
                           R"(","pic":"puzzle","appId":"y"},)"
                           R"("c":{"title-sc":"短","desc-sc":")" +
                           huge + R"(","pic":"puzzle","appId":"z"}}})";
  PeakMemory peak;
  auto sim = Open("huge.bundle", parts.Pack(parts.package, data, parts.atlas));
  const auto titles = ListTitles(*sim);
  ASSERT_EQ(titles.size(), 3u);
  // The limit counts characters, not bytes: the title must be that many whole characters, so a cut
  // through the middle of one would fail here.
  EXPECT_EQ(titles[0], Repeat("游", static_cast<int>(engine::UIRichText::kMaxTextChars)));
  EXPECT_TRUE(sim->log().ContainsSubstring("cut to 4096 characters"));
  EXPECT_EQ(titles[2], "短");
  EXPECT_LT(peak.GrowthMiB(), 200) << "MiB over the start of the case";
}

}  // namespace
}  // namespace parentstest
