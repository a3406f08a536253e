// goingup-headless: the program's headless runs without the desktop. It takes the options of
// `goingup --headless`, prints the same dumps for the same script, and loads no SDL library.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace gu::test {
namespace {

const std::string kSource = GOINGUP_SOURCE_DIR;

struct Output {
  int status;
  std::string out;
};

// Runs a shell command from the repository root; its stdout and exit status.
Output run(const std::string& command) {
  Output o{-1, ""};
  FILE* pipe = popen(("cd " + kSource + " && " + command).c_str(), "r");
  if (!pipe) return o;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) o.out.append(buffer, n);
  int raw = pclose(pipe);
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return o;
}

TEST(HeadlessProgram, PlaysStageOneToItsClearWithTheDumpOfGoingupHeadless) {
  const std::string script = " --seed 3 --script bench/scripts/walk_stage01.script 2>/dev/null";
  Output game = run(std::string(GOINGUP_BINARY) + " --headless" + script);
  Output headless = run(std::string(GOINGUP_HEADLESS_BINARY) + script);
  ASSERT_EQ(game.status, 0);
  ASSERT_EQ(headless.status, 0);
  EXPECT_NE(game.out.find("\"scene\":\"stage01\""), std::string::npos) << game.out;
  EXPECT_EQ(headless.out, game.out);
}

TEST(HeadlessProgram, RefusesWhatGoingupHeadlessRefuses) {
  struct Case {
    const char* args;
    int status;
    const char* why;
  };
  const Case cases[] = {
      {"", 2, "no script"},
      {" --script no/such.script", 2, "a script that cannot be read"},
      {" --seed x --script bench/scripts/walk_stage01.script", 2, "a bad option"},
      {" --version", 0, "the version"},
  };
  for (const Case& c : cases) {
    Output game = run(std::string(GOINGUP_BINARY) + " --headless" + c.args + " 2>/dev/null");
    Output headless = run(std::string(GOINGUP_HEADLESS_BINARY) + c.args + " 2>/dev/null");
    EXPECT_EQ(game.status, c.status) << c.why;
    EXPECT_EQ(headless.status, c.status) << c.why;
  }
}

TEST(HeadlessProgram, LoadsNoSdlLibrary) {
  Output libraries = run("ldd " + std::string(GOINGUP_HEADLESS_BINARY));
  ASSERT_EQ(libraries.status, 0);
  EXPECT_EQ(libraries.out.find("libSDL"), std::string::npos) << libraries.out;
}

}  // namespace
}  // namespace gu::test
