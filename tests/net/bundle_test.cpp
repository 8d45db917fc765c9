/*
 * Checks how bundles are packed, opened and read, using archives built in memory. Well-formed ones
 * come from BundlePacker, while RawZip and hand-edited bytes supply those the packer would not
 * make. A table of cases runs through both ways of opening, from memory with explicit limits and
 * from a file with limits taken from the settings, and expects the same verdict from both. Other
 * tests cover lookup by bare name and kind, unloading, reproducible packing and damage confined to
 * one entry.
 */
#include "engine/bundle/bundle.h"

#include <gtest/gtest.h>

#include "engine/bundle/bundle_crc.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "tests/net/net_test_support.h"

namespace {

using engine::AssetKind;
using engine::Bundle;
using engine::BundleLimits;
using engine::BundlePacker;
using nettest::RawZip;

// The table leans on two of these: an entry of 100 KiB goes past 64u << 10, which is 65536 bytes,
// and 17 entries go past 16.
constexpr BundleLimits kLimits{1u << 20, 64u << 10, 16};

// Holds one entry for each kind looked up below, plus readme.md, which the packer accepts but
// Names() does not list.
std::vector<uint8_t> LevelBundle() {
  auto packed = BundlePacker::Pack({
      {"Assets/GameApp/Net_Pics.template.json", {'{', '}'}},
      {"Assets/GameApp/CreateNetDataConfigs/levela_7.json", {'[', '1', ']'}},
      {"Assets/GameApp/pics/left.png", std::vector<uint8_t>(3000, 7)},
      {"Assets/GameApp/sounds/good.ogg", {1, 2, 3}},
      {"Assets/GameApp/ui/Main.uipkg.json", {'{', '}'}},
      {"readme.md", {'x'}},
  });
  EXPECT_TRUE(packed.ok()) << packed.error();
  return packed->bytes;
}

TEST(Bundle, FindsAssetsByBareNameAndKind) {
  auto opened = Bundle::OpenMemory(LevelBundle(), "level", kLimits);
  ASSERT_TRUE(opened.ok()) << opened.error();
  // The first star unwraps the result, the second the pointer to the bundle inside it.
  Bundle& b = **opened;
  EXPECT_EQ(b.LoadText("levela_7"), "[1]");
  EXPECT_EQ(b.LoadText("Net_Pics", AssetKind::Template), "{}");
  EXPECT_FALSE(b.LoadText("Net_Pics")) << "a template is not a plain text";
  EXPECT_TRUE(b.Has("left", AssetKind::Texture));
  EXPECT_FALSE(b.Has("left", AssetKind::Sound));
  EXPECT_TRUE(b.Has("good", AssetKind::Sound));
  EXPECT_TRUE(b.Has("Main", AssetKind::UiPackage));
  EXPECT_EQ(b.LoadBytes("left", AssetKind::Texture)->size(), 3000u);
  // Folders and extensions are gone from the names, and the order is by byte value, so capitals
  // come before small letters.
  EXPECT_EQ(b.Names(), (std::vector<std::string>{"Main", "Net_Pics", "good", "left", "levela_7"}));
  EXPECT_EQ(b.Names(AssetKind::Text), (std::vector<std::string>{"levela_7"}));
  EXPECT_EQ(b.LoadText("LEVELA_7"), "[1]") << "names differing only in case still match";
}

TEST(Bundle, UnloadKeepsWhatWasLoaded) {
  auto opened = Bundle::OpenMemory(LevelBundle(), "level", kLimits);
  ASSERT_TRUE(opened.ok());
  // The text is held by value, so it stays valid once the bundle is unloaded; loading it again
  // afterwards finds nothing.
  std::optional<std::string> layout = (*opened)->LoadText("levela_7");
  (*opened)->Unload();
  EXPECT_FALSE((*opened)->IsLoaded());
  EXPECT_EQ(layout, "[1]");
  EXPECT_FALSE((*opened)->LoadText("levela_7"));
  EXPECT_TRUE((*opened)->Names().size() > 0) << "the index stays for logging";
}

TEST(Bundle, PackingIsReproducibleAndStoresPictures) {
  auto a = BundlePacker::Pack({{"b.txt", {'b'}}, {"a.png", std::vector<uint8_t>(100, 1)}});
  // The same two files in the opposite order must give identical bytes, and with them the same
  // CRC; the order of the input list must not leak into the archive.
  auto b = BundlePacker::Pack({{"a.png", std::vector<uint8_t>(100, 1)}, {"b.txt", {'b'}}});
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a->bytes, b->bytes);
  EXPECT_EQ(a->crc, b->crc);
  EXPECT_EQ(a->crc, engine::Crc32(a->bytes));
  // The extension decides, whatever its case: pictures are stored as they are, JSON is not.
  EXPECT_TRUE(BundlePacker::IsStored("x/y.PNG"));
  EXPECT_TRUE(BundlePacker::IsStored("y.webp"));
  EXPECT_FALSE(BundlePacker::IsStored("y.json"));
  EXPECT_FALSE(BundlePacker::Pack({{"../x.txt", {'x'}}}).ok());
  // Lookup ignores folders, and .txt and .json both count as texts, so a bundle holding both files
  // could not tell which "x" is meant.
  EXPECT_FALSE(BundlePacker::Pack({{"a/x.txt", {'x'}}, {"b/x.json", {'y'}}}).ok()) << "two texts named x";
}

struct OpenCase {
  const char* name;
  // A plain function pointer, which lambdas without captures convert to; the bytes are made when
  // the test runs, not when the table is initialised.
  std::vector<uint8_t> (*make)();
  const char* error;  // part of the error text; empty: opens
};

// Keeps the first half, which drops the directory at the end of the zip; a reader has nothing to
// find the entries by.
std::vector<uint8_t> Truncated() {
  auto bytes = LevelBundle();
  bytes.resize(bytes.size() / 2);
  return bytes;
}

const OpenCase kOpenCases[] = {
    {"Good", &LevelBundle, ""},
    {"Truncated", &Truncated, "not a readable archive"},
    {"CutOffEnd",
     [] {
       auto b = LevelBundle();
       b.pop_back();
       return b;
     },
     "not a readable archive"},
    {"NotZip", [] { return std::vector<uint8_t>{'<', 'h', 't', 'm', 'l', '>'}; }, "not a readable archive"},
    {"Empty", [] { return std::vector<uint8_t>{}; }, "not a readable archive"},
    {"NoEntries",
     [] {
       // A zip with no files can consist of its end record alone: 22 bytes opening with the
       // signature P K 5 6, with the counts left at zero. It is readable, so it gets a different
       // error from the broken archives.
       std::vector<uint8_t> endRecord(22, 0);
       endRecord[0] = 'P', endRecord[1] = 'K', endRecord[2] = 5, endRecord[3] = 6;
       return endRecord;
     },
     "no entries"},
    {"DotDotEntry",
     [] {
       return RawZip({{"ok.txt", "a"}, {"../evil.txt", "b"}});
     },
     "\"..\""},
    {"InnerDotDotEntry",
     [] {
       return RawZip({{"a/../../evil.txt", "b"}});
     },
     "\"..\""},
    {"AbsoluteEntry",
     [] {
       return RawZip({{"/etc/evil.txt", "b"}});
     },
     "absolute"},
    {"BackslashEntry",
     [] {
       return RawZip({{"..\\evil.txt", "b"}});
     },
     "backslash"},
    {"DriveEntry",
     [] {
       return RawZip({{"C:evil.txt", "b"}});
     },
     "drive"},
    {"EntryPastCap",
     [] {
       return RawZip({{"big.txt", std::string(100u << 10, '0')}});
     },
     "larger than"},
    {"TooManyEntries",
     [] {
       std::vector<std::pair<std::string, std::string>> many;
       // One more than the limit of 16.
       for (int i = 0; i < 17; ++i) many.push_back({"e" + std::to_string(i) + ".txt", "x"});
       return RawZip(many);
     },
     "too many entries"},
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class BundleOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(BundleOpen, FromMemoryAndFromFile) {
  const OpenCase& c = GetParam();
  const std::vector<uint8_t> bytes = c.make();
  nettest::TempDir dir;
  nettest::WriteFile(dir / "case.bundle", nettest::AsString(bytes));

  const auto fromMemory = Bundle::OpenMemory(bytes, "case", kLimits);
  // OpenFile takes no limits argument, so the settings must carry the same caps for both openings
  // to agree. They are process-wide and may hold another test's values.
  engine::Settings::Get().Set("net.maxEntryBytes", std::to_string(kLimits.maxEntryBytes));
  engine::Settings::Get().Set("net.maxEntries", std::to_string(kLimits.maxEntries));
  const auto fromFile = Bundle::OpenFile(dir / "case.bundle");
  for (const auto* r : {&fromMemory, &fromFile}) {
    if (std::string(c.error).empty()) {
      ASSERT_TRUE(r->ok()) << r->error();
      // This works for any case meant to open as long as it is made from LevelBundle, as the one
      // called Good is.
      EXPECT_EQ((**r)->LoadText("levela_7"), "[1]");
    } else {
      EXPECT_FALSE(r->ok());
      EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
    }
  }
  EXPECT_EQ(nettest::FilesIn(dir.Path()), (std::vector<std::string>{"case.bundle"}))
      << "nothing is extracted";
}

INSTANTIATE_TEST_SUITE_P(Cases, BundleOpen, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bundle, MissingFileIsMissingNotBroken) {
  auto r = Bundle::OpenFile("/nonexistent/twinspot/level.bundle");
  EXPECT_FALSE(r.ok());
  // Callers can tell an absent file from a damaged one by this flag, without reading the error
  // text.
  EXPECT_TRUE(r.missing());
}

TEST(Bundle, EntryLyingAboutItsSizeIsRefusedOnRead) {
  // Patch the central directory so it claims a smaller size than the data holds.
  auto bytes = RawZip({{"t.txt", std::string(5000, 'a')}});
  const std::vector<uint8_t> sig{'P', 'K', 1, 2};
  auto it = std::search(bytes.begin(), bytes.end(), sig.begin(), sig.end());
  ASSERT_NE(it, bytes.end());
  const size_t at = static_cast<size_t>(it - bytes.begin()) + 24;  // uncompressed size field
  // The field is little-endian: 5000 is stored as 0x88 0x13 and two zero bytes, so writing 10 and
  // 0 to the low pair makes it read 10.
  bytes[at] = 10;
  bytes[at + 1] = 0;
  auto r = Bundle::OpenMemory(bytes, "liar", kLimits);
  // Refusing the archive on opening is accepted as well. If it does open, the load must fail or
  // give no more than the 10 bytes claimed, never the full 5000.
  if (r.ok()) {
    auto text = (*r)->LoadText("t");
    EXPECT_TRUE(!text || text->size() <= 10);
  }
}

}  // namespace

namespace {

TEST(Bundle, DamagedEntryDataFailsThatLoadOnly) {
  std::vector<uint8_t> picture(4000, 0x5a);
  auto packed = BundlePacker::Pack({{"left.png", picture}, {"levela_7.json", {'[', ']'}}});
  ASSERT_TRUE(packed.ok());
  // Pictures are stored, so their bytes sit in the archive as they are.
  const std::vector<uint8_t> run(64, 0x5a);
  auto at = std::search(packed->bytes.begin(), packed->bytes.end(), run.begin(), run.end());
  ASSERT_NE(at, packed->bytes.end());
  // The search matched the start of the 4000-byte picture, so offset 100 is still inside its data.
  // Headers and directory stay intact, which is why the archive still opens.
  at[100] = 0x00;
  auto opened = Bundle::OpenMemory(packed->bytes, "damaged", kLimits);
  ASSERT_TRUE(opened.ok()) << opened.error();
  engine::LogCapture log;
  // The changed byte no longer matches the checksum that the zip keeps for the entry, so this load
  // fails and logs the entry's file name. The text beside it loads as before.
  EXPECT_FALSE((*opened)->LoadBytes("left", AssetKind::Texture));
  EXPECT_TRUE(log.ContainsSubstring("cannot read \"left.png\""));
  EXPECT_EQ((*opened)->LoadText("levela_7"), "[]");
}

}  // namespace
