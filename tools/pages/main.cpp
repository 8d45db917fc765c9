// Makes the content of the consent and parents' pages and of the more-apps
// list: the built-in consent atlas, the more-apps bundles shipped in the app,
// and the server's part (policy pages, more-apps descriptor, newer bundle).
//   ts_pages --assets DIR --tree DIR --policy DIR --web URL --work DIR

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/bundle/bundle_packer.h"
#include "tools/art/atlas.h"
#include "tools/pages/apps.h"
#include "tools/pages/art.h"

namespace {

namespace fs = std::filesystem;
using J = nlohmann::ordered_json;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// One more-apps bundle: the package, its atlas and the list data.
std::optional<uint32_t> PackList(const fs::path& atlasDir, const J& package, const J& data,
                                 const fs::path& out) {
  std::vector<engine::PackEntry> entries;
  entries.push_back({"AppsList.uipkg.json", Bytes(package.dump(1))});
  entries.push_back({"AppsList_Data.json", Bytes(data.dump(1))});
  entries.push_back({"appslist.json", ReadBytes(atlasDir / "appslist.json")});
  entries.push_back({"appslist.webp", ReadBytes(atlasDir / "appslist.webp")});
  engine::PackResult r = engine::BundlePacker::Pack(std::move(entries));
  if (!r.ok()) {
    std::cerr << "ts_pages: " << out << ": " << r.error() << "\n";
    return std::nullopt;
  }
  if (!WriteBytes(out, r->bytes)) {
    std::cerr << "ts_pages: cannot write " << out << "\n";
    return std::nullopt;
  }
  return r->crc;
}

J Descriptor(const std::string& ab, const std::string& crc, const std::string& web, const std::string& ver) {
  return J{{"A", {{"ab", ab}, {"crc", crc}, {"web", web}, {"Ver", ver}}}};
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets, tree, policy, web, workDir;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--assets") == 0) assets = argv[i + 1];
    if (std::strcmp(argv[i], "--tree") == 0) tree = argv[i + 1];
    if (std::strcmp(argv[i], "--policy") == 0) policy = argv[i + 1];
    if (std::strcmp(argv[i], "--web") == 0) web = argv[i + 1];
    if (std::strcmp(argv[i], "--work") == 0) workDir = argv[i + 1];
  }
  if (assets.empty() || tree.empty() || policy.empty() || web.empty() || workDir.empty()) {
    std::cerr << "usage: ts_pages --assets DIR --tree DIR --policy DIR --web URL --work DIR\n";
    return 2;
  }
  if (auto error = art::WriteAtlas(assets + "/atlases", pages::ConsentAtlas())) {
    std::cerr << "ts_pages: " << *error << "\n";
    return 1;
  }
  const fs::path work = workDir;
  fs::create_directories(work);
  if (auto error = art::WriteAtlas(work.string(), pages::AppsListAtlas())) {
    std::cerr << "ts_pages: " << *error << "\n";
    return 1;
  }

  const std::vector<std::string> shipped = {"puzzle", "fish", "balloon", "duck", "stars"};
  const std::vector<std::string> newer = {"shapes", "stars", "puzzle", "fish", "balloon", "duck"};
  const fs::path streaming = fs::path(assets) / "streaming";
  const fs::path apps = fs::path(tree) / "HW" / "AppsList";
  auto c3 =
      PackList(work, pages::AppsListPackage(""), pages::AppsListData(shipped), streaming / "appslist.3");
  auto c1 = PackList(work, pages::AppsListPackage("更多好玩的游戏，敬请期待"), pages::AppsListData(shipped),
                     streaming / "appslist.1");
  auto c4 = PackList(work, pages::AppsListPackage(""), pages::AppsListData(newer), apps / "appslist.4");
  if (!c3 || !c1 || !c4) return 1;

  // The live descriptor names the shipped copy (by the texts the game compares),
  // so a visit costs one small request; the other one, ready to be put in its
  // place, publishes the newer bundle.
  std::ofstream(apps / "HW_AppList3.json")
      << Descriptor("appslist.3", "2196459367", web, "3").dump(1) << "\n";
  std::ofstream(apps / "HW_AppList3.newer.json")
      << Descriptor("appslist.4", std::to_string(*c4), web, "4").dump(1) << "\n";

  const fs::path pagesOut = fs::path(tree) / "policy";
  fs::create_directories(pagesOut);
  for (const char* page :
       {"fd_policy1_android_hw.html", "children_fd_policy1_android_hw.html", "index.html"}) {
    std::error_code ec;
    fs::copy_file(fs::path(policy) / page, pagesOut / page, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::cerr << "ts_pages: cannot copy " << page << ": " << ec.message() << "\n";
      return 1;
    }
  }
  // The same pages inside the app, shown when the site cannot be reached.
  const fs::path builtIn = fs::path(assets) / "resources" / "Pages";
  fs::create_directories(builtIn);
  for (const char* page : {"fd_policy1_android_hw.html", "children_fd_policy1_android_hw.html"}) {
    std::error_code ec;
    fs::copy_file(fs::path(policy) / page, builtIn / page, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::cerr << "ts_pages: cannot copy " << page << " into the app: " << ec.message() << "\n";
      return 1;
    }
  }
  std::cout << "appslist.3 " << *c3 << "\nappslist.1 " << *c1 << "\nappslist.4 " << *c4 << "\n";
  return 0;
}
