/*
 * Checks how UI packages are added, built into scene objects and refused, and how their widgets
 * answer taps, drags, the wheel and typed text. Tests of the demo screen start with Main(), take a
 * widget by its child name, act on it directly or through sim_, and step frames where the result
 * needs them. The packages and RowItem's counter are static state, so Main() looks for the package
 * before adding it and the item class test sets the counter to zero. Tests of refused packages
 * write or pack their own JSON and then check that nothing stays registered.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_asset_source.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/input/input.h"
#include "engine/input/text_entry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/ui_widgets.h"
#include "tests/ui/ui_fixture.h"

namespace {

using engine::SceneObject;
using engine::UIPackages;
using uitest::UiTest;

class UiPackageTest : public UiTest {
 protected:
  SceneObject* Main() {
    // Adding is skipped when the package is already there; the object itself is built anew on each
    // call.
    if (!UIPackages::Find("Demo")) {
      EXPECT_TRUE(UIPackages::AddPackageFromResource("UI/Demo").ok());
    }
    SceneObject* m = UIPackages::CreateObject("Demo", "Main");
    EXPECT_NE(m, nullptr);
    sim_->Step();
    return m;
  }
};

// Counts what the game's own item class would see.
class RowItem : public engine::UIItemClass {
  TS_COMPONENT(RowItem)
 public:
  // Shared by all instances and kept between tests, so a test that reads it sets it to zero first.
  static inline int constructed = 0;
  void OnConstruct() override { ++constructed; }
  static void Register(engine::TypeRegistry& r) { r.Type<RowItem>(); }
};

TEST_F(UiPackageTest, MainHasItsChildrenByNameAndAButtonTakesARealTap) {
  SceneObject* m = Main();
  // A slash goes down one level: this is the child "icon" inside "btnClose".
  ASSERT_NE(m->FindChild("btnClose/icon"), nullptr);
  ASSERT_NE(m->FindChild("T3"), nullptr);
  int clicks = 0;
  m->FindChild("btnClose")->Get<engine::UIButton>()->AddClickHandler([&] { ++clicks; });
  ASSERT_TRUE(sim_->TapObject("btnClose"));
  sim_->Step(2);
  EXPECT_EQ(clicks, 1);
  // A tap beside it reaches nothing of the button.
  sim_->TapScreen(700, 60);
  sim_->Step(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPackageTest, AGroupHidesAndShowsItsMembers) {
  SceneObject* m = Main();
  auto* g = m->FindChild("marks")->Get<engine::UIGroup>();
  g->SetVisible(false);
  EXPECT_FALSE(m->FindChild("markA")->active());
  EXPECT_FALSE(m->FindChild("markB")->active());
  // The title is not a member of the group, so hiding the group has to leave it alone.
  EXPECT_TRUE(m->FindChild("title")->active());
  g->SetVisible(true);
  EXPECT_TRUE(m->FindChild("markA")->active());
}

TEST_F(UiPackageTest, ALoaderShowsAPackageItemAndRefusesAnUnknownOne) {
  SceneObject* m = Main();
  auto* img = m->FindChild("title")->Get<engine::UIImage>();
  EXPECT_FALSE(img->shown());
  EXPECT_TRUE(img->SetItem("Demo", "blue"));
  EXPECT_TRUE(img->shown());
  EXPECT_EQ(img->item(), "blue");
  // A failed SetItem also takes the earlier picture away: the loader goes from showing "blue" to
  // showing nothing.
  EXPECT_FALSE(img->SetItem("Demo", "no-such"));
  EXPECT_FALSE(img->shown());
}

TEST_F(UiPackageTest, ARelationKeepsTheCloseButtonOnTheRightEdgeOfAWiderScreen) {
  // The size changes before the screen is built, so the first checks cover layout at creation. The
  // last one, after the size goes back, covers an existing object that is laid out again.
  engine::Graphics::SetScreenSize(1280, 640);
  sim_->Step();
  SceneObject* m = Main();
  auto* n = engine::UINode::Of(m->FindChild("btnClose"));
  // The button's x stays 100 units from the right edge: 1280 - 100 = 1180 here and 960 - 100 = 860
  // below. The background takes the whole width instead.
  EXPECT_NEAR(n->x, 1280 - 100, 0.5f);
  EXPECT_NEAR(engine::UINode::Of(m->FindChild("bg"))->width, 1280, 0.5f);
  engine::Graphics::SetScreenSize(960, 640);
  sim_->Step();
  EXPECT_NEAR(n->x, 860, 0.5f);
}

TEST_F(UiPackageTest, AListBuildsOnlyTheVisibleItemsAndADragScrollsIt) {
  SceneObject* m = Main();
  auto* list = m->FindChild("apps_list")->Get<engine::UIList>();
  std::map<int, int> rendered;
  // The renderer is set before the count, because SetItemCount builds the visible rows at once and
  // renders them: the first checks below run with no frame stepped in between.
  list->SetItemRenderer([&](int index, SceneObject* item) {
    ++rendered[index];
    item->FindChild("label")->Get<engine::UIRichText>()->SetText("第" + std::to_string(index) + "项");
  });
  list->SetItemCount(100);
  // 480 / 60 = 8 rows fill the view exactly. A ninth is needed only when the position is not a
  // multiple of 60.
  EXPECT_EQ(list->builtCount(), 8);  // 480 tall, 60 each
  EXPECT_EQ(rendered.size(), 8u);
  EXPECT_EQ(rendered.begin()->first, 0);
  EXPECT_EQ(rendered.rbegin()->first, 7);
  // A drag up by 330 pixels moves the content by 330 design units (the scale
  // is 1): items 5 and 13 show in part, cut by the list's frame.
  sim_->Drag(700, 500, 700, 170);
  sim_->Step();
  EXPECT_NEAR(list->scrollPosition(), 330, 1);
  // The view now covers 330 to 810. Row 5 spans 300 to 360 and row 13 spans 780 to 840, so rows 5
  // to 13 are built, nine in all; row 4 ends at 300 and is gone.
  EXPECT_EQ(list->builtCount(), 9);
  EXPECT_NE(list->ItemAt(5), nullptr);
  EXPECT_NE(list->ItemAt(13), nullptr);
  EXPECT_EQ(list->ItemAt(4), nullptr);
  // One rendering for each new row over the whole drag means that a row already in view is not
  // rendered again as the list moves.
  for (int i = 8; i <= 13; ++i) EXPECT_EQ(rendered[i], 1) << i;
  // Asked with count(), since rendered[14] would insert the entry it looks for.
  EXPECT_EQ(rendered.count(14), 0u);
  EXPECT_TRUE(sim_->Screenshot(Artifact("scrolled_list.png")).ok());
  // Scrolled out of view, an item cannot be tapped through the list's frame.
  EXPECT_FALSE(engine::ClipArea::Admits(*list->ItemAt(5), {700, 100, 0}));
}

TEST_F(UiPackageTest, TheWheelScrollsAListAndStopsAtTheEnd) {
  SceneObject* m = Main();
  auto* list = m->FindChild("apps_list")->Get<engine::UIList>();
  list->SetItemCount(10);  // 600 of content in 480
  engine::Input::QueueWheel(700, 300, 48);
  sim_->Step();
  EXPECT_NEAR(list->scrollPosition(), 48, 0.5f);
  engine::Input::QueueWheel(700, 300, 4800);
  sim_->Step();
  // The wheel asks for 4800 more, but the position stops at the content less the view: 600 - 480 =
  // 120.
  EXPECT_NEAR(list->scrollPosition(), 120, 0.5f);
  EXPECT_EQ(list->ItemAt(9) != nullptr, true);
  // An item the game removes itself is made again when it is needed.
  SceneObject::Remove(list->ItemAt(9));
  sim_->Step();
  EXPECT_EQ(list->ItemAt(9), nullptr);
  // A frame alone does not bring the removed item back. Setting the count does, even to the number
  // it already has.
  list->SetItemCount(10);
  EXPECT_NE(list->ItemAt(9), nullptr);
  EXPECT_EQ(list->builtCount(), 8);  // items 2 to 9
}

TEST_F(UiPackageTest, ARegisteredItemClassIsConstructedOncePerItem) {
  // The type is registered and tied to "Row" before Main() builds the screen, so the list's items
  // are made with it from the start. The counter is cleared before that as well, or items of
  // earlier work would be counted.
  RowItem::Register(engine::TypeRegistry::Get());
  UIPackages::RegisterItemClass<RowItem>("Demo", "Row");
  RowItem::constructed = 0;
  SceneObject* m = Main();
  auto* list = m->FindChild("apps_list")->Get<engine::UIList>();
  std::vector<RowItem*> seen;
  list->SetItemRenderer([&](int, SceneObject* item) { seen.push_back(item->Get<RowItem>()); });
  list->SetItemCount(100);
  // Eight of the 100 rows are visible, and only those get an object.
  EXPECT_EQ(RowItem::constructed, 8);
  for (auto* r : seen) EXPECT_NE(r, nullptr);
  // Scrolling reuses the items that left the view.
  list->SetScrollPosition(600);
  // At 600 the view holds rows 10 to 17. None of the first eight is among them, so all eight
  // objects have taken new rows and no ninth was constructed.
  EXPECT_EQ(RowItem::constructed, 8);
}

TEST_F(UiPackageTest, EachSceneHasItsOwnRootAndARemovedPackageBuildsNothing) {
  Main();
  engine::UIRoot* first = engine::UIRoot::Find();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(sim_->world().LoadSceneNow("Empty"));
  sim_->Step();
  EXPECT_EQ(sim_->Find("btnClose"), nullptr);
  EXPECT_EQ(engine::UIRoot::Find(), nullptr);
  // The new scene starts without a root, and CreateObject makes one as it is called. The package
  // outlives the change of scene, so it is not added again.
  ASSERT_NE(UIPackages::CreateObject("Demo", "Main"), nullptr);
  EXPECT_NE(engine::UIRoot::Find(), nullptr);
  UIPackages::RemovePackage("Demo");
  // A removed package and one that was never added both give null; the log line names the package
  // that was asked for.
  EXPECT_EQ(UIPackages::CreateObject("Demo", "Main"), nullptr);
  EXPECT_TRUE(sim_->log().ContainsSubstring("UI: no package \"Demo\""));
  EXPECT_EQ(UIPackages::CreateObject("Nope", "Main"), nullptr);
}

TEST_F(UiPackageTest, DisposeRemovesTheComponent) {
  SceneObject* m = Main();
  UIPackages::Dispose(m);
  // The object is looked for after a frame, so the test does not depend on Dispose taking effect
  // at once.
  sim_->Step();
  EXPECT_EQ(sim_->Find("btnClose"), nullptr);
}

// A package in a real bundle opened from memory, which counts as downloaded,
// with its atlas and picture beside it.
std::shared_ptr<engine::AssetSource> DownloadedBundle(const std::string& package,
                                                      const std::string& atlasDir) {
  auto bytes = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
  const std::string png = rendertest::ReadAll(atlasDir + "/test.png");
  // The names have to agree along the chain: the package's atlas "netatlas" is
  // Atlases/netatlas.json, and its image "netpic.png" lies in the same folder.
  auto packed = engine::BundlePacker::Pack({
      {"UI/Net.uipkg.json", bytes(package)},
      {"Atlases/netatlas.json",
       bytes(R"({"image": "netpic.png", "sprites": [{"name": "red", "x": 0, "y": 0, "w": 16, "h": 16}]})")},
      {"Atlases/netpic.png", bytes(png)},
  });
  EXPECT_TRUE(packed.ok()) << packed.error();
  // A failed pack is replaced by empty bytes and a failed open by a null bundle, so the value of a
  // failed result is never read and the errors above and below are still reported.
  auto opened = engine::Bundle::OpenMemory(packed.ok() ? packed->bytes : std::vector<uint8_t>{}, "net test");
  EXPECT_TRUE(opened.ok()) << opened.error();
  return std::make_shared<engine::BundleAssetSource>(opened.ok() ? *opened : nullptr);
}

TEST_F(UiPackageTest, ADownloadedPackageMayNotNameAnUnsafeComponentType) {
  const std::string atlases = assets_.Path("atlases");
  // Camera is a type that scenes may use, so the refusal comes from the source being downloaded
  // and not from an unknown name.
  const std::string unsafe =
      R"({"components": {"Main": {"width": 10, "height": 10, "components": [{"type": "Camera"}]}}})";
  auto source = DownloadedBundle(unsafe, atlases);
  ASSERT_TRUE(source->IsDownloaded());
  auto err = UIPackages::AddPackage("Net", source);
  ASSERT_FALSE(err.ok());
  EXPECT_NE(err.error().find("not allowed in downloaded content"), std::string::npos) << err.error();
  // The refusal leaves nothing under "Net", and the same name is used again for the accepted
  // package below.
  EXPECT_EQ(UIPackages::Find("Net"), nullptr);
  // Node kinds, handlers and safe types are fine, and the atlas comes from the bundle.
  const std::string safe = R"({"atlas": "netatlas", "components": {"Main": {"width": 100, "height": 100,
      "children": [{"kind": "button", "name": "netButton", "width": 50, "height": 50, "onClick": "OnTap",
                    "components": [{"type": "TapItem", "onDown": ""}],
                    "children": [{"kind": "image", "name": "netPic", "item": "red", "width": 50, "height": 50}]}]}}})";
  EXPECT_TRUE(UIPackages::AddPackage("Net", DownloadedBundle(safe, atlases)).ok());
  SceneObject* m = UIPackages::CreateObject("Net", "Main");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->FindChild("netButton/netPic")->Get<engine::UIImage>()->shown());
}

struct Malformed {
  const char* what;
  // Owned text, because some cases are built at run time; the other two fields point at literals.
  std::string json;
  const char* says;
};

TEST_F(UiPackageTest, MalformedDescriptionsAreRefusedWholeWithOneLine) {
  // One group wrapped forty times makes 41 levels, which passes the depth bound with very few
  // nodes.
  std::string deep = R"({"kind":"group"})";
  for (int i = 0; i < 40; ++i) deep = R"({"kind":"group","children":[)" + deep + "]}";
  std::string many = R"({"components":{"Main":{"children":[)";
  // 5000 children side by side pass the bound of 4096 nodes while staying shallow, so the depth
  // rule cannot be the one that refuses them. The first child gets no comma before it.
  for (int i = 0; i < 5000; ++i) many += std::string(i ? "," : "") + R"({"kind":"group"})";
  many += "]}}}";
  const std::vector<Malformed> cases = {
      {"not JSON", "{", "not a JSON object"},
      {"no components", R"({"atlas": "test"})", "no \"components\""},
      {"unknown kind", R"({"components":{"Main":{"children":[{"kind":"video"}]}}})", "unknown node kind"},
      {"bad number", R"({"components":{"Main":{"width":"wide"}}})", "not a number"},
      {"huge size", R"({"components":{"Main":{"width":1e12}}})", "out of range"},
      {"negative size", R"({"components":{"Main":{"height":-5}}})", "out of range"},
      {"bad anchor", R"({"components":{"Main":{"anchors":["screen:left"]}}})", "bad anchor"},
      {"image without item", R"({"components":{"Main":{"children":[{"kind":"image"}]}}})",
       "needs an \"item\""},
      {"missing atlas item",
       R"({"atlas":"test","components":{"Main":{"children":[{"kind":"image","item":"x"}]}}})",
       "no atlas item"},
      {"list of unknown template", R"({"components":{"Main":{"children":[{"kind":"list","item":"Nope"}]}}})",
       "no component \"Nope\""},
      {"unknown type", R"({"components":{"Main":{"components":[{"type":"Nope"}]}}})",
       "unknown component type"},
      {"too deep", R"({"components":{"Main":)" + deep + "}}", "nested deeper"},
      {"too many nodes", many, "more than 4096 nodes"},
      {"missing atlas", R"({"atlas":"nope","components":{"Main":{}}})", "atlas \"nope\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same resource is overwritten for each case. This works because a refused package is not
    // kept, so "Bad" is free again for the next one.
    assets_.Resource("UI/Bad.uipkg.json", c.json);
    const size_t before = sim_->log().Lines().size();
    auto err = UIPackages::AddPackageFromResource("UI/Bad");
    ASSERT_FALSE(err.ok());
    EXPECT_NE(err.error().find(c.says), std::string::npos) << err.error();
    // Exactly one line for each refusal. The check stands before CreateObject, which logs a line
    // of its own when it finds no package.
    EXPECT_EQ(sim_->log().Lines().size(), before + 1);
    EXPECT_EQ(UIPackages::Find("Bad"), nullptr);
    EXPECT_EQ(UIPackages::CreateObject("Bad", "Main"), nullptr);
  }
}

// Counted when the package is added, so a refused package runs its caller's failure step.
TEST_F(UiPackageTest, ANestedComponentThatNamesItselfIsRefusedAtTheNestingBound) {
  assets_.Resource("UI/Loop.uipkg.json",
                   R"({"components":{"Main":{"children":[{"kind":"component","item":"Main"}]}}})");
  // Each Main would hold another Main without end. The package is refused as it is added, so
  // CreateObject finds nothing to build and no partly built "Main" is left in the scene.
  EXPECT_FALSE(UIPackages::AddPackageFromResource("UI/Loop").ok());
  EXPECT_EQ(UIPackages::CreateObject("Loop", "Main"), nullptr);
  EXPECT_TRUE(sim_->log().ContainsSubstring("components nest deeper than"));
  EXPECT_EQ(sim_->Find("Main"), nullptr);
}

}  // namespace

namespace {

// The pieces of typed go in one after another, so a case can show what an earlier piece does to a
// later one.
struct InputCase {
  const char* what;
  std::vector<std::string> typed;  // "\b" is a backspace
  std::string expect;
};

TEST_F(UiPackageTest, ATextFieldTakesTypedTextUpToItsLength) {
  SceneObject* m = Main();
  auto* field = m->FindChild("field")->Get<engine::UITextInput>();
  EXPECT_FALSE(field->focused());
  ASSERT_TRUE(sim_->TapObject("field"));
  sim_->Step(2);
  EXPECT_TRUE(field->focused());
  EXPECT_EQ(engine::UITextInput::Focused(), field);
  // The field holds four characters: "123456" is cut to "1234", while "答案是四" is twelve bytes in
  // UTF-8 but four characters and fits whole. "\xE7\xAD" is the first two bytes of a three-byte
  // character, so it is dropped and the 9 after it stands alone.
  const std::vector<InputCase> cases = {
      {"digits", {"1", "2"}, "12"},
      {"capped at four characters", {"123456"}, "1234"},
      {"Chinese counts by character", {"答案是四"}, "答案是四"},
      {"backspace removes a whole character", {"答案", "\b"}, "答"},
      {"control characters never enter", {"1\n2\t3"}, "123"},
      {"a broken sequence is dropped", {"\xE7\xAD", "9"}, "9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Text left by the case before would count towards the four characters.
    field->SetText("");
    for (const auto& t : c.typed) {
      if (t == "\b") {
        // Backspace and Insert are called on the field itself, so these cases test its filter
        // alone; the next test goes through the input queue.
        field->Backspace();
      } else {
        field->Insert(t);
      }
    }
    EXPECT_EQ(field->text(), c.expect);
  }
  field->Blur();
  EXPECT_EQ(engine::UITextInput::Focused(), nullptr);
}

TEST_F(UiPackageTest, AFocusedFieldTakesKeyboardTextThroughTheInputQueue) {
  SceneObject* m = Main();
  auto* field = m->FindChild("field")->Get<engine::UITextInput>();
  EXPECT_FALSE(sim_->Type("1")) << "nothing has the focus yet";
  ASSERT_TRUE(sim_->TapObject("field"));
  sim_->Step(2);
  ASSERT_TRUE(engine::TextEntry::focused()) << "the system's text input follows the focused field";
  ASSERT_TRUE(sim_->Type("30"));
  engine::Input::QueueText("9");
  // Both events wait for the same step and have to be handled in order: "30" becomes "309" and
  // then "30" again. With the erase first it would end as "39".
  engine::Input::QueueErase();
  sim_->Step();
  EXPECT_EQ(field->text(), "30");
  // There is no call to Blur() here, so hiding the object has to be enough to release the keyboard
  // by the next frame.
  m->FindChild("field")->SetActive(false);
  sim_->Step();
  EXPECT_FALSE(engine::TextEntry::focused()) << "a hidden field lets go of the keyboard";
}

TEST_F(UiPackageTest, AChangedPivotKeepsTheBoxInPlace) {
  SceneObject* m = Main();
  auto* n = engine::UINode::Of(m->FindChild("btnClose"));
  const engine::Rect before = n->ScreenRect();
  // A new pivot alone would shift the box on the screen, so SetPivot has to make up for it in the
  // node's position.
  n->SetPivot(0.5f, 0.5f);
  const engine::Rect after = n->ScreenRect();
  EXPECT_NEAR(after.x, before.x, 0.01f);
  EXPECT_NEAR(after.y, before.y, 0.01f);
  // Scaling now turns about the centre.
  n->sceneObject()->transform().SetLocalScale({0.5f, 0.5f, 1});
  const engine::Rect half = n->ScreenRect();
  // The width halves while the centre stays: a box from 100 to 200 would become one from 125 to
  // 175.
  EXPECT_NEAR(half.x + half.width / 2, before.x + before.width / 2, 0.01f);
  EXPECT_NEAR(half.width, before.width / 2, 0.01f);
}

}  // namespace
