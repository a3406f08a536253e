// Scripted runs: the goingup binary run headless from a script prints dumps; bad scenes, bad
// lines and bad options end with exit status 2 and one located message.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "app/temp_dir.h"
#include "platform/assets/json_file.h"
#include "session/script.h"
#include "session/session.h"

namespace gu::test {
namespace {

const std::string kSource = GOINGUP_SOURCE_DIR;
const std::string kFixtures = kSource + "/tests/fixtures";

struct RunResult {
  int status;
  std::string out, err;
};

RunResult runGame(const std::string& args) {
  TempDir temp;
  std::string dir = temp.create("goingup-run");
  std::string cmd =
      std::string(GOINGUP_BINARY) + " " + args + " >" + dir + "/out 2>" + dir + "/err";
  int raw = std::system(cmd.c_str());
  auto slurp = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  RunResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir + "/out"), slurp(dir + "/err")};
  std::remove((dir + "/out").c_str());
  std::remove((dir + "/err").c_str());
  return r;
}

std::string writeScript(TempDir& temp, const std::string& text) {
  std::string path = temp.create("goingup-script") + "/s.script";
  std::ofstream(path) << text;
  return path;
}

TEST(ScriptRun, AFixtureScriptPrintsDumps) {
  TempDir store;
  RunResult r = runGame("--headless --assets " + kFixtures + "/assets --script " + kFixtures +
                        "/tap.script --store " + store.create("goingup-store"));
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string held, after;
  std::getline(lines, held);
  std::getline(lines, after);
  Json a = Json::parse(held), b = Json::parse(after);
  EXPECT_EQ(a["scene"], "fixture");
  EXPECT_EQ(a["record"]["all_money"], 99);
  EXPECT_EQ(a["store"]["Stage"], 3);
  EXPECT_EQ(a["log"], Json::array({"crate"})) << "the tap hit the crate's collider";
  for (const char* key : {"statics", "sounds", "urls", "objects"})
    EXPECT_TRUE(a.contains(key)) << key;
  auto slotAt = [](const Json& d) { return d["objects"]["slot"]["position"]; };
  EXPECT_FLOAT_EQ(slotAt(a)[0].get<float>(), 400) << "the slot follows the held pointer";
  EXPECT_FLOAT_EQ(slotAt(a)[1].get<float>(), 900);
  EXPECT_NEAR(slotAt(b)[0].get<float>(), 200, 0.5) << "and springs back once let go";
  EXPECT_TRUE(b["objects"]["crate"]["shown"]);
  EXPECT_EQ(b["objects"]["crate"]["sprite"], "sprites/box.svg");
}

TEST(ScriptRun, FaultsEndWithStatusTwoAndOneLocatedLine) {
  struct Case {
    const char* why;
    std::string script;
    std::string expected;  // start of stderr
  };
  const Case cases[] = {
      {"a malformed scene", "scene broken\ndump\n",
       "assets/scenes/broken.json: /objects/1/components/0/degrees_per_second: expected a number, "
       "got \"fast\""},
      {"a target that finds nothing", "scene fixture\ntap name nobody\n",
       ":2: no shown object with name nobody"},
      {"an unknown command", "scene fixture\njump 3\n", ":2: unknown command \"jump\""},
      {"a field that is not in the record", "set money 5\n", ":1: cannot set \"money\" to \"5\""},
      {"a bad number", "wait soon\n", ":1: expected a number, got \"soon\""},
  };
  for (const Case& c : cases) {
    TempDir temp;
    std::string path = writeScript(temp, c.script);
    RunResult r = runGame("--headless --assets " + kFixtures + "/assets --script " + path);
    EXPECT_EQ(r.status, 2) << c.why;
    std::string expected = c.expected[0] == ':' ? path + c.expected : c.expected;
    EXPECT_EQ(r.err.substr(0, expected.size()), expected) << c.why << "\n  got: " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.why << ": one line";
    std::remove(path.c_str());
  }
}

TEST(ScriptRun, UnknownOptionsPrintTheUsage) {
  RunResult r = runGame("--fly");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("unknown option --fly"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("usage: goingup"), std::string::npos) << r.err;
}

TEST(ScriptRun, RunsDoNotShareAStoreUnlessTold) {
  TempDir temp;
  std::string first = writeScript(temp, "store Money 42\n");
  ASSERT_EQ(runGame("--headless --assets " + kFixtures + "/assets --script " + first).status, 0);
  TempDir temp2;
  std::string second = writeScript(temp2, "scene fixture\ndump\n");
  RunResult r = runGame("--headless --assets " + kFixtures + "/assets --script " + second);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Json::parse(r.out)["store"], Json::object());
  std::remove(first.c_str());
  std::remove(second.c_str());
}

TEST(Session, GesturesTakeTheFramesTheScriptLanguagePromises) {
  Session h({kFixtures + "/assets", ""});
  h.scene("fixture");
  long start = h.engine().frameCount();
  h.tap(Target::tag("crate"));
  EXPECT_EQ(h.engine().frameCount() - start, 2) << "tap: down in one frame, up in the next";
  start = h.engine().frameCount();
  h.drag(Target::name("slot"), Target::canvas(500, 500));
  EXPECT_EQ(h.engine().frameCount() - start, 12) << "press, 10 frames of moving, release";
  start = h.engine().frameCount();
  h.hold(Target::world(1, 1), 0.5);
  EXPECT_EQ(h.engine().frameCount() - start, 32) << "press, 30 frames held, release";
  EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"crate", "crate"}));
  EXPECT_THROW(h.locate(Target::name("nobody")), SessionError);
}

}  // namespace
}  // namespace gu::test
