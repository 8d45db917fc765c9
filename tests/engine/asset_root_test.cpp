/*
 * Runs the built program as a child process from three folder layouts and judges it by exit code
 * and output. Place lays out a fresh tree holding the program and, if asked, a link to the assets;
 * Start then runs that program briefly without a window. The last layout has no assets, and there
 * the program must fail and name the places it looked.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int code = -1;
  std::string output;
};

ProgramRun Start(const fs::path& program) {
  const std::string cmd = "'" + program.string() +
                          "' --headless --fixed-step 0.1 --run-for 0.2 --scene EngineSmoke" +
                          " --data-dir '" + (program.parent_path() / "data").string() + "' --cache-dir '" +
                          (program.parent_path() / "cache").string() + "' 2>&1";
  ProgramRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.output += buf;
  const int status = pclose(p);
  // A run that could not be opened or was ended by a signal leaves -1, which matches neither
  // expected code, 0 or 1.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The program placed at `bin` of a fresh tree under the build folder (a hard
// link, so it sees itself there), with the build's assets linked at `assets`.
fs::path Place(const fs::path& tree, const std::string& bin, const std::string& assets) {
  // remove_all deletes a symlink itself without following it, so a tree left by an earlier run
  // goes while the build's assets stay.
  fs::remove_all(tree);
  const fs::path program = tree / bin / "twinspot";
  fs::create_directories(program.parent_path());
  std::error_code ec;
  // A hard link cannot cross file systems; the copy below covers a tree on another one.
  fs::create_hard_link(TS_PROGRAM, program, ec);
  if (ec) fs::copy_file(TS_PROGRAM, program);
  if (!assets.empty()) {
    fs::create_directories((tree / assets).parent_path());
    fs::create_directory_symlink(TS_BUILD_ASSET_DIR, tree / assets);
  }
  return program;
}

TEST(AssetRoot, TheProgramFindsAssetsOnlyBesideItselfOrInItsShareFolder) {
  const fs::path base = fs::path(TS_TEST_WORK_DIR) / "asset-root";
  {
    SCOPED_TRACE("next to the program");
    ProgramRun r = Start(Place(base / "beside", "", "assets"));
    EXPECT_EQ(r.code, 0) << r.output;
  }
  {
    SCOPED_TRACE("installed");
    ProgramRun r = Start(Place(base / "prefix", "bin", "share/twinspot/assets"));
    EXPECT_EQ(r.code, 0) << r.output;
  }
  {
    SCOPED_TRACE("nowhere");
    const fs::path program = Place(base / "bare", "bin", "");
    ProgramRun r = Start(program);
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("no game assets found"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find((program.parent_path() / "assets").string()), std::string::npos) << r.output;
    EXPECT_NE(r.output.find((base / "bare" / "share" / "twinspot" / "assets").string()), std::string::npos)
        << r.output;
  }
  fs::remove_all(base);
}

}  // namespace
