// UI packages and pages made to exhaust the stack or memory: each is refused
// (or cut) with one line before it reaches a recursive reader or the layout,
// and the process's own peak memory stays small.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_asset_source.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/core/settings.h"
#include "engine/ui/html_layout.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_widgets.h"
#include "engine/ui/web_view.h"
#include "tests/net/fault_server.h"
#include "tests/support/process_memory.h"
#include "tests/ui/ui_fixture.h"

namespace {

using testsupport::PeakMemory;
using testsupport::Repeat;

using engine::UIPackages;

// Packs the JSON text into an in-memory bundle and opens it as an asset source, so AddPackage
// reads it from a bundle and not from a resource. The EXPECTs do not stop the function: the
// fallbacks to empty bytes and to a null bundle keep it from dereferencing a failed result.
std::shared_ptr<engine::AssetSource> Downloaded(const std::string& package) {
  auto packed = engine::BundlePacker::Pack(
      {{"UI/Net.uipkg.json", std::vector<uint8_t>(package.begin(), package.end())}});
  EXPECT_TRUE(packed.ok());
  auto opened = engine::Bundle::OpenMemory(packed.ok() ? packed->bytes : std::vector<uint8_t>{}, "hostile");
  EXPECT_TRUE(opened.ok());
  return std::make_shared<engine::BundleAssetSource>(opened.ok() ? *opened : nullptr);
}

// Wraps a node as the package's "Main" component without escaping: Main("{}") gives
// {"components":{"Main":{}}}. The node must therefore be valid JSON unless the case wants a parse
// error.
std::string Main(const std::string& node) { return R"({"components":{"Main":)" + node + "}}"; }

// Components that use components w wide and d deep: a few nodes in the file, w^d by reference.
std::string Fanning(int wide, int deep) {
  // With 16 and 6, Main holds one C0, C0 holds 16 C1, and so on down to C5, which holds 16 plain
  // groups. The file lists 97 child entries, yet full expansion would make 16^6 = 16,777,216
  // groups.
  std::string comps;
  for (int level = 0; level < deep; ++level) {
    std::string children;
    // The last level holds groups instead of references, so the chain ends and the case tests
    // breadth, not a cycle.
    for (int i = 0; i < wide; ++i)
      children += std::string(i ? "," : "") +
                  (level + 1 < deep ? R"({"kind":"component","item":"C)" + std::to_string(level + 1) + "\"}"
                                    : R"({"kind":"group"})");
    comps += std::string(level ? "," : "") + "\"C" + std::to_string(level) + "\":{\"children\":[" + children +
             "]}";
  }
  // The comma before comps needs at least one level: with deep at 0 the JSON would be malformed
  // and C0 undefined.
  return R"({"components":{"Main":{"children":[{"kind":"component","item":"C0"}]},)" + comps + "}}";
}

// One refused package. The what field also becomes the gtest case name, so it must be unique and
// free of spaces; says is a fragment that the error must contain.
struct PackageCase {
  const char* what;
  std::string json;
  const char* says;
};

// gtest finds this by argument-dependent lookup and prints the short name for a failing case, not
// a dump of the struct.
void PrintTo(const PackageCase& c, std::ostream* os) { *os << c.what; }

class HostilePackage : public uitest::UiTest, public ::testing::WithParamInterface<PackageCase> {};

TEST_P(HostilePackage, IsRefusedWholeWithOneLineAndLittleMemory) {
  const PackageCase& c = GetParam();
  // The package text was built when the cases were registered, so the growth measured from here
  // covers packing, opening and refusing it.
  PeakMemory peak;
  // Counted after the fixture has started the simulation, so lines logged during start-up do not
  // disturb the exact count below.
  const size_t before = sim_->log().Lines().size();
  auto err = UIPackages::AddPackage("Net", Downloaded(c.json));
  ASSERT_FALSE(err.ok());
  EXPECT_NE(err.error().find(c.says), std::string::npos) << err.error();
  // Exactly one more line: a silent refusal fails here, and so does one that logs for every bad
  // node.
  EXPECT_EQ(sim_->log().Lines().size(), before + 1);
  // A refusal must leave nothing half registered: neither the package nor its Main component can
  // be reached afterwards.
  EXPECT_EQ(UIPackages::Find("Net"), nullptr);
  EXPECT_EQ(UIPackages::CreateObject("Net", "Main"), nullptr);
  sim_->Step();
  EXPECT_LT(peak.GrowthMiB(), 150) << "MiB over the start of the case";
}

// Each case should trip its own check. The 30000 nested groups are closed properly, so depth is
// what is wrong with them, while the rich text sits in shallow JSON and carries its depth inside
// the html string, past the JSON depth check.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostilePackage,
    ::testing::Values(
        PackageCase{"ChildrenNested30000Deep",
                    Main(Repeat(R"({"kind":"group","children":[)", 30000) + "{}" + Repeat("]}", 30000)),
                    "JSON nested deeper than"},
        PackageCase{"AComponentFieldNested300000Deep",
                    Main(R"({"components":[{"type":"UIImage","color":)" + Repeat("[", 300000) +
                         Repeat("]", 300000) + "}]}"),
                    "JSON nested deeper than"},
        PackageCase{
            "RichTextNested20000Deep",
            Main(R"({"children":[{"kind":"richtext","html":")" + Repeat("<b>", 20000) + "x" + "\"}]}"),
            "\"html\": the page nests its elements 20000 deep"},
        PackageCase{"ComponentsSixteenWideSixDeep", Fanning(16, 6), "expands to more than 4096 nodes"},
        PackageCase{"FifteenTextsOf63KB",
                    Main(R"({"children":[)" +
                         [] {
                           // Fifteen texts of 63 * 1024 = 64,512 bytes come to 967,680 bytes; the
                           // expected message is about their sum, not about one text.
                           std::string t;
                           for (int i = 0; i < 15; ++i)
                             t += std::string(i ? "," : "") + R"({"kind":"text","text":")" +
                                  std::string(63 * 1024, 'a') + "\"}";
                           return t;
                         }() +
                         "]}"),
                    "bytes in all"},
        PackageCase{"AnUnsafeComponentType", Main(R"({"components":[{"type":"Camera"}]})"),
                    "not allowed in downloaded content"},
        PackageCase{"AnUnknownNodeKind", Main(R"({"children":[{"kind":"video"}]})"), "unknown node kind"},
        PackageCase{"NotJson", "{\"components\":", "not a JSON object"}),
    [](const auto& info) { return std::string(info.param.what); });

// The list's data comes from the bundle too: a text of 300,000 characters is
// cut to what a text may hold and painted no taller than a picture may be.
class HostileText : public uitest::UiTest {};

TEST_F(HostileText, AHugeTextFromTheListDataIsCutAndStaysSmall) {
  assets_.Resource("UI/One.uipkg.json",
                   R"({"components":{"Main":{"width":960,"height":640,"children":[
                      {"kind":"text","name":"desc","width":700,"fontSize":28}]}}})");
  ASSERT_TRUE(UIPackages::AddPackageFromResource("UI/One").ok());
  engine::SceneObject* m = UIPackages::CreateObject("One", "Main");
  ASSERT_NE(m, nullptr);
  // Started once the object exists, so the growth covers building the string, setting it and
  // laying it out.
  PeakMemory peak;
  auto* text = m->FindChild("desc")->Get<engine::UIRichText>();
  std::string big;
  for (int i = 0; i < 100000; ++i) big += "游";
  text->SetText(big);
  sim_->Step();
  // The character takes three bytes in UTF-8, so the limit in characters is multiplied by three
  // and the expected cut falls between two characters.
  EXPECT_EQ(text->html(), big.substr(0, 3 * engine::UIRichText::kMaxTextChars));
  EXPECT_LT(peak.GrowthMiB(), 150) << "MiB over the start of the case";
}

TEST(HtmlDepth, TheEstimateIsNeverBelowWhatTheParserBuilds) {
  struct Case {
    std::string html;
    // The lower bound matters most: an estimate below the real depth would let a page through to
    // the recursive code. The two are equal except where reopened inline elements allow 3 or 4.
    int atLeast, atMost;
  } cases[] = {
      {"<p>a</p><p>b</p>", 1, 1},
      {"<div><div><span>x</span></div></div>", 3, 3},
      {"<ul><li>a<li>b<li>c</ul>", 2, 2},
      {"<br><img src=x><hr>", 0, 0},
      {"<div></span></i></b><div></span><div>", 3, 3},
      {"<div><b><i></div>text<b>", 3, 4},  // b and i are opened again for the text
      {"<script><div><div><div></script><p>", 1, 1},
      {"<!-- <div><div> --><p>", 1, 1},
      {"<div title='>'><div>", 2, 2},
      {Repeat("<div>", 20000), 20000, 20000},
      {Repeat("<table><tr><td>", 2000), 6000, 6000},
      {Repeat("<b>", 20000), 20000, 20000},
  };
  for (const Case& c : cases) {
    // Some inputs run to 100,000 characters or more, so the trace shows just their start.
    SCOPED_TRACE(c.html.substr(0, 60));
    const int d = engine::HtmlNestingDepth(c.html);
    EXPECT_GE(d, c.atLeast);
    EXPECT_LE(d, c.atMost);
  }
}

class HostilePage : public uitest::UiTest {
 protected:
  // The -1 means that the load has not ended; 0 and HTTP codes both count as ended.
  struct Ended {
    int status = -1;
  };
  // Adds the handler before LoadURL so that no report is missed. The handler keeps a reference to
  // ended, which must outlive the view's reports.
  engine::WebView* Load(const std::string& path, Ended& ended) {
    engine::WebView* v = engine::WebView::Create({40, 40, 880, 560});
    v->AddLoadedHandler([&ended](const std::string&, int s) { ended.status = s; });
    v->LoadURL(server_.Url(path));
    EXPECT_TRUE(sim_->RunUntil([&] { return ended.status >= 0; }, 20));
    // The pictures come after the page.
    sim_->RunFor(0.5);
    return v;
  }
  // TearDown resets the simulation before members are destroyed, so the server outlives the views
  // that load from it.
  nettest::FaultServer server_;
};

// Pages nested far deeper than the bound: the view's own error page, no crash.
TEST_F(HostilePage, ADeepPageIsRefusedWithTheErrorPage) {
  // The third page makes 80 * 3 = 240 levels of table, tr and td and must be refused too, whereas
  // 200 nested divs load in the next test.
  const std::pair<const char*, std::string> pages[] = {
      {"divs", Repeat("<div>", 20000) + "x"},
      {"tables", Repeat("<table><tr><td>", 20000) + "x"},
      {"tables inside the depth bound", Repeat("<table><tr><td>", 80) + "x"},
      {"inline", Repeat("<span>", 100000) + "x"},
  };
  for (const auto& [what, html] : pages) {
    SCOPED_TRACE(what);
    server_.Add(std::string("/") + what, {nettest::FaultServer::Mode::Reply, 200, html, ""});
    PeakMemory peak;
    Ended ended;
    engine::WebView* v = Load(std::string("/") + what, ended);
    // The server answered 200, so a status of 0 shows that the view itself turned the page down.
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(v->pageTitle(), "Error");
    EXPECT_TRUE(sim_->log().ContainsSubstring("deep, more than"));
    EXPECT_LT(peak.GrowthMiB(), 150) << "MiB over the start of the case";
    // Disposes of the view before the next page, so views do not pile up across the loop.
    engine::UIPackages::Dispose(v->sceneObject());
  }
}

// A page just inside the bound still loads: the bound is no harsher than it must be.
TEST_F(HostilePage, APageInsideTheBoundLoads) {
  // The 200 divs sit inside html and body; the tables page has 8 * 3 = 24 levels.
  server_.Add("/ok",
              {nettest::FaultServer::Mode::Reply, 200,
               "<html><body>" + Repeat("<div>", 200) + "深" + Repeat("</div>", 200) + "</body></html>", ""});
  server_.Add("/tables", {nettest::FaultServer::Mode::Reply, 200,
                          Repeat("<table><tr><td>", 8) + "深" + Repeat("</td></tr></table>", 8), ""});
  for (const char* path : {"/ok", "/tables"}) {
    SCOPED_TRACE(path);
    PeakMemory peak;
    Ended ended;
    engine::WebView* v = Load(path, ended);
    EXPECT_EQ(ended.status, 200);
    EXPECT_NE(v->pageTitle(), "Error");
    EXPECT_LT(peak.GrowthMiB(), 150) << "MiB over the start of the case";
    engine::UIPackages::Dispose(v->sceneObject());
  }
}

// A PNG header declaring w x h pixels, with no pixel data behind it.
std::string PngDeclaring(uint32_t w, uint32_t h) {
  // Lengths are given explicitly because the pieces contain zero bytes, at which a plain C string
  // would end.
  std::string s("\x89PNG\r\n\x1a\n", 8);
  s += std::string("\0\0\0\x0d", 4) + "IHDR";
  // PNG stores numbers with the high byte first: 20000 is 0x4E20 and is written as 00 00 4E 20.
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  s += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
  return s;
}

// Page pictures: the declared size is checked before decoding, and a page's
// pictures together stay under their decoded-bytes bound.
TEST_F(HostilePage, PagePicturesAreBoundedBeforeTheyAreDecoded) {
  const std::string png = rendertest::ReadAll(assets_.Path("atlases/test.png"));
  server_.Add("/huge.png", {nettest::FaultServer::Mode::Reply, 200, PngDeclaring(20000, 20000), ""});
  server_.Add("/small.png", {nettest::FaultServer::Mode::Reply, 200, png, ""});
  // The huge picture is asked for both as an img and as a CSS background, so both ways of loading
  // a picture meet the size check.
  server_.Add("/page",
              {nettest::FaultServer::Mode::Reply, 200,
               "<html><body><img src=\"/huge.png\"><div style=\"background-image:url(/huge.png)\">x</div>"
               "<img src=\"/small.png\"></body></html>",
               ""});
  PeakMemory peak;
  Ended ended;
  engine::WebView* v = Load("/page", ended);
  EXPECT_EQ(ended.status, 200);
  EXPECT_TRUE(sim_->log().ContainsSubstring("declares 20000 x 20000 pixels, more than"));
  // Refusing the huge picture must not cost the page its small one.
  EXPECT_FALSE(sim_->log().ContainsSubstring("no picture from " + server_.Url("/small.png")));
  EXPECT_LT(peak.GrowthMiB(), 150) << "MiB over the start of the case";
  engine::UIPackages::Dispose(v->sceneObject());

  // With a budget below the small picture's decoded size, it is refused too.
  engine::Settings::Get().Set("web.maxImageBytes", "16");
  Ended again;
  Load("/page", again);
  EXPECT_TRUE(sim_->log().ContainsSubstring("would take the page's pictures past 16 decoded bytes"));
  // Raises the budget to 67,108,864 bytes again so that 16 is not left for later tests in the
  // process.
  engine::Settings::Get().Set("web.maxImageBytes", std::to_string(64 << 20));
}

}  // namespace
