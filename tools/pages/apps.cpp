/*
 * Builds the two JSON documents of a more-apps bundle: the layout of the screen and the texts that
 * fill it. The program's main dumps both and packs them beside the atlas, so no file is touched
 * here. The parts meet only through strings: image names in the layout and pic names in the app
 * table have to match sprites drawn by AppsListAtlas, and main's order lists use the ids of the
 * table.
 */
#include "tools/pages/apps.h"

#include <vector>

namespace pages {
namespace {

using J = nlohmann::ordered_json;

struct App {
  const char* id;
  const char* titleSc;
  const char* titleTc;
  const char* descSc;
  const char* descTc;
  const char* pic;
  const char* appId;
  const char* hwID;
};

// The maker's other games, each for the same ages as this one.
const std::vector<App>& Apps() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid. A
  // new entry also needs its icon in AppsListAtlas.
  static const std::vector<App> apps = {
      {"puzzle", "宝宝拼图", "寶寶拼圖", "把小块拼成一幅画，越拼越有趣", "把小塊拼成一幅畫，越拼越有趣",
       "icon_puzzle", "org.twinspot.puzzle", "100200301"},
      {"fish", "小鱼数数", "小魚數數", "跟着小鱼一起数到十", "跟著小魚一起數到十", "icon_fish",
       "org.twinspot.fishcount", "100200302"},
      {"balloon", "颜色气球", "顏色氣球", "点一点气球，认识七种颜色", "點一點氣球，認識七種顏色",
       "icon_balloon", "org.twinspot.balloons", "100200303"},
      {"duck", "动物唱歌", "動物唱歌", "听听小鸭、小猫和小狗怎么叫", "聽聽小鴨、小貓和小狗怎麼叫",
       "icon_duck", "org.twinspot.animalsongs", "100200304"},
      {"stars", "星星连线", "星星連線", "按顺序连起星星，画出小动物", "按順序連起星星，畫出小動物",
       "icon_stars", "org.twinspot.stardots", "100200305"},
      {"shapes", "形状宝盒", "形狀寶盒", "圆形、方形、三角形，放进对的盒子",
       "圓形、方形、三角形，放進對的盒子", "icon_shapes", "org.twinspot.shapebox", "100200306"},
  };
  return apps;
}

J Node(const char* kind, const char* name, double x, double y, double w, double h) {
  return J{{"kind", kind}, {"name", name}, {"x", x}, {"y", y}, {"width", w}, {"height", h}};
}

}  // namespace

// Title and list are both centred on x = 480 of the 960 wide root (290 + 380 / 2 and 100 + 760 /
// 2), so a new width needs a new x too.
J AppsListPackage(const std::string& placeholder) {
  J bg = Node("image", "bg", 0, 0, 960, 640);
  bg["item"] = "sky";
  bg["anchors"] = {"parent:width", "parent:height"};
  J title = Node("loader", "title", 290, 14, 380, 85);
  title["anchors"] = {"root:center"};
  J list = Node("list", "apps_list", 100, 110, 760, 515);
  // Has to equal the key of the row component under "components" below.
  list["item"] = "AppsList_Item";
  list["gap"] = 12;
  list["anchors"] = {"root:center", "root:height"};
  J close = Node("button", "btnClose", 868, 14, 76, 76);
  close["anchors"] = {"root:right"};
  J icon = Node("image", "icon", 0, 0, 76, 76);
  icon["item"] = "btnClose";
  close["children"] = J::array({icon});
  J main = {{"width", 960},
            {"height", 640},
            {"anchors", {"root:width", "root:height"}},
            {"children", J::array({bg, title, list, close})}};

  J hit = Node("button", "hit", 0, 0, 760, 124);
  J card = Node("image", "card", 0, 0, 760, 124);
  card["item"] = "itemCard";
  J appIcon = Node("loader", "appIcon", 18, 10, 100, 100);
  J appTitle = Node("text", "appTitle", 136, 16, 600, 44);
  appTitle["fontSize"] = 34;
  appTitle["text"] = placeholder;
  appTitle["color"] = {0.23, 0.18, 0.29, 1};
  J appDesc = Node("text", "appDesc", 136, 64, 600, 40);
  appDesc["fontSize"] = 24;
  appDesc["text"] = "";
  appDesc["color"] = {0.42, 0.36, 0.5, 1};
  J item = {{"width", 760}, {"height", 124}, {"children", J::array({hit, card, appIcon, appTitle, appDesc})}};
  return J{{"atlas", "appslist"}, {"components", {{"Main", main}, {"AppsList_Item", item}}}};
}

// The whole table goes into "Apps", while "ShowAppIds" repeats `order` unchecked: main's shipped
// list leaves out shapes, yet its data still carries that entry.
J AppsListData(const std::vector<std::string>& order) {
  J apps = J::object();
  // "Apps" is written in its own order, not the shown one.
  for (const App& a : Apps()) {
    apps[a.id] = {{"title-sc", a.titleSc}, {"title-tc", a.titleTc}, {"desc-sc", a.descSc},
                  {"desc-tc", a.descTc},   {"pic", a.pic},          {"appId", a.appId},
                  {"hwID", a.hwID}};
  }
  // An explicit array, so an empty order is written as [] and not as null.
  J ids = J::array();
  for (const auto& id : order) ids.push_back(id);
  return J{{"ShowAppIds", ids}, {"Apps", apps}};
}

}  // namespace pages
