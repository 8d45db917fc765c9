// The libraries behind downloads, content bundles and SDL_mixer stay out of a
// run that uses none of them: the real program, its mappings read while it runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Every file the program had mapped at some point while it ran.
std::set<std::string> MappedWhileRunning(const std::vector<std::string>& extra) {
  // The process id keeps test processes that run side by side out of each other's folders. Calls
  // within one process share the path, so what an earlier call left is removed first.
  const fs::path dir = fs::temp_directory_path() / ("ts-libs-" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::vector<std::string> args{TS_PROGRAM,    "--headless",         "--data-dir",  (dir / "d").string(),
                                "--cache-dir", (dir / "c").string(), "--log-level", "error"};
  // The extra arguments go in before any pointer is taken: argv points into the strings of args,
  // and growing the vector later would leave those pointers dangling.
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e) {
    const std::string s = *e;
    // Inherited SDL_ variables would compete with the two dummy drivers above, and a preloaded
    // library would show up in the mappings as if the program had asked for it.
    if (s.rfind("SDL_", 0) != 0 && s.rfind("LD_PRELOAD=", 0) != 0) env.push_back(s);
  }
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  std::set<std::string> mapped;
  // A failed start gives an empty set, which the caller's check for SDL2 turns into a test
  // failure.
  if (rc != 0) return mapped;
  int status = 0;
  // With WNOHANG the result is 0 while the child still runs. The call that ends the loop also
  // reaps the child and fills status.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
      // The path is the last column and the first one with a slash. Anonymous memory and entries
      // such as [heap] have none and are passed over.
      const auto slash = line.find('/');
      if (slash != std::string::npos) mapped.insert(fs::path(line.substr(slash)).filename().string());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program failed";
  fs::remove_all(dir);
  return mapped;
}

bool Has(const std::set<std::string>& mapped, const std::string& prefix) {
  // Matching by prefix leaves the version open: "libcurl" finds "libcurl.so.4".
  for (const auto& m : mapped)
    if (m.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(LoadedLibraries, ARunWithoutDownloadsOrBundlesLoadsNoneOfTheirLibraries) {
  for (const char* scene : {"levelA_1", "Level_Map"}) {
    SCOPED_TRACE(scene);
    const auto mapped = MappedWhileRunning({"--scene", scene, "--run-for", "1.5"});
    // An empty set would pass all the checks for absence below, so a library that must be there is
    // looked for first.
    ASSERT_TRUE(Has(mapped, "libSDL2-2.0.so")) << "the mappings were read";
    for (const char* lib :
         {"libcurl", "libzip", "libcrypto", "libssl", "libgnutls", "libSDL2_mixer", "libfluidsynth"})
      EXPECT_FALSE(Has(mapped, lib)) << lib;
  }
}

}  // namespace
