// The problem report against what may already lie at its names in the data
// folder: links leading outside, a folder, a full disk. Nothing outside the
// data folder is ever written and nothing half-written is left behind.
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "game/parents/report_info_control.h"
#include "tests/pages/pages_fixture.h"

namespace parentstest {
namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Names in the folder that are neither the report nor the prefs store and its journals.
std::vector<std::string> Leftovers(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.find(".tmp") != std::string::npos || n.find(".part-") != std::string::npos) out.push_back(n);
  }
  return out;
}

class HostileReport : public ParentsTest {
 protected:
  void SetUp() override {
    ParentsTest::SetUp();
    std::ofstream(outside / "victim.txt") << "the parents' own file\n";
  }
  fs::path Report() const { return data / game::ReportInfo_Control::kFileName; }
  fs::path Temp() const { return Report().string() + ".tmp"; }
  size_t FailLines(const engine::LogCapture& log) const {
    size_t n = 0;
    for (const auto& l : log.Lines()) n += l.text.rfind("ReportInfo: cannot write", 0) == 0;
    return n;
  }
  nettest::TempDir data, outside;
};

// A link planted at the temporary name of the last version, live or dangling.
TEST_F(HostileReport, ALinkAtTheTemporaryNameIsNeverFollowed) {
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling" : "live");
    auto sim = MakeSim("", data.Path());
    fs::remove(Report());
    fs::remove(Temp());
    fs::create_symlink(dangling ? outside / "created.txt" : outside / "victim.txt", Temp());
    const auto path = game::ReportInfo_Control::WriteReport();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(Read(Report()).rfind("twinspot ", 0), 0u);
    EXPECT_EQ(Read(outside / "victim.txt"), "the parents' own file\n");
    EXPECT_FALSE(fs::exists(outside / "created.txt"));
    EXPECT_TRUE(fs::is_symlink(Temp())) << "left as it was";
  }
}

// A link or a folder at the report's own name: one line, nothing written, nothing left.
TEST_F(HostileReport, ALinkOrAFolderAtTheReportsNameIsAnErrorWithOneLine) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& at, const fs::path& outside)> plant;
  } cases[] = {
      {"link to a file outside",
       [](const fs::path& at, const fs::path& o) { fs::create_symlink(o / "victim.txt", at); }},
      {"dangling link outside",
       [](const fs::path& at, const fs::path& o) { fs::create_symlink(o / "created.txt", at); }},
      {"link to a folder outside", [](const fs::path& at, const fs::path& o) { fs::create_symlink(o, at); }},
      {"folder", [](const fs::path& at, const fs::path&) { fs::create_directories(at / "inside"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sim = MakeSim("", data.Path());
    fs::remove_all(Report());
    c.plant(Report(), outside.Path());
    engine::LogCapture log;
    ASSERT_TRUE(sim->Start("ReportInfo"));
    sim->RunFor(0.2);
    EXPECT_EQ(FailLines(log), 1u);
    EXPECT_NE(TextOf(sim->Find("path")->parent(), "path"), Report().string()) << "the failure text is shown";
    EXPECT_EQ(Read(outside / "victim.txt"), "the parents' own file\n");
    EXPECT_FALSE(fs::exists(outside / "created.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.Path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(Leftovers(data.Path()).empty());
  }
}

// A full disk: the write fails part way, the error is one line and the
// temporary file is gone.
TEST_F(HostileReport, AFullDiskLeavesNothingBehind) {
  auto sim = MakeSim("", data.Path());
  for (int i = 0; i < 200; ++i) engine::Log::Info("a line that makes the report longer than the disk allows");
  engine::LogCapture log;
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Writes past the limit fail with EFBIG, as on a full disk, once the signal is ignored.
  auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 256;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto path = game::ReportInfo_Control::WriteReport();
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(path.has_value());
  EXPECT_EQ(FailLines(log), 1u);
  EXPECT_FALSE(fs::exists(Report()));
  EXPECT_TRUE(Leftovers(data.Path()).empty());
}

}  // namespace
}  // namespace parentstest
