// Scripted runs: the goingup binary run headless from a script prints dumps; bad scenes, bad
// lines and bad options end with exit status 2 and one located message.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/temp_dir.h"
#include "platform/assets/json_file.h"
#include "session/script.h"
#include "session/session.h"

namespace gu::test {
namespace {

// One test below changes the working directory while it uses these paths, so a relative source
// folder would not be found from there.
const std::string kSource = GOINGUP_SOURCE_DIR;
const std::string kFixtures = kSource + "/tests/fixtures";

struct RunResult {
  // The exit status of the command, or -1 if the shell did not exit normally.
  int status;
  std::string out, err;
};

// Runs a program (goingup unless told) with a minute to finish: a hang shows as status 124.
RunResult runGame(const std::string& args, const char* program = GOINGUP_BINARY) {
  TempDir temp;
  std::string dir = temp.create("goingup-run");
  // The arguments reach the shell as they are, so a caller must quote any value with spaces or
  // special characters in it. The two outputs go to separate files so that a test can parse stdout
  // as JSON and count the lines of stderr.
  std::string cmd =
      std::string("timeout 60 ") + program + " " + args + " >" + dir + "/out 2>" + dir + "/err";
  // std::system returns a wait status, not an exit code; it has to go through WIFEXITED and
  // WEXITSTATUS before it can be compared with 0 or 2.
  int raw = std::system(cmd.c_str());
  // Reads the file whole, NULs and line ends included. A file that cannot be opened gives an empty
  // string.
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

// The caller passes in the TempDir and keeps it, so the folder belongs to the test and not to this
// call. Tests that need further paths beside the script get them from temp.path(). The text is
// written by its length, so a NUL or a byte that is not UTF-8 reaches the file unchanged.
std::string writeScript(TempDir& temp, const std::string& text) {
  std::string path = temp.create("goingup-script") + "/s.script";
  std::ofstream(path) << text;
  return path;
}

TEST(ScriptRun, AFixtureScriptPrintsDumps) {
  TempDir store;
  RunResult r = runGame("--headless --assets " + kFixtures + "/assets --script " + kFixtures +
                        "/tap.script --store " + store.create("goingup-store"));
  // A failed run is stopped here with its stderr shown, before the parser meets output that may be
  // no dump at all.
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string held, after;
  // Each dump is one line of JSON. The script prints the first while the slot is held and the
  // second after it is let go.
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
  // The held position is compared as an exact float, but the way back is a spring, so half a unit
  // of distance from 200 is allowed.
  EXPECT_NEAR(slotAt(b)[0].get<float>(), 200, 0.5) << "and springs back once let go";
  EXPECT_TRUE(b["objects"]["crate"]["shown"]);
  EXPECT_EQ(b["objects"]["crate"]["sprite"], "sprites/box.svg");
}

TEST(ScriptRun, FaultsEndWithStatusTwoAndOneLocatedLine) {
  struct Case {
    const char* why;
    // A std::string and not a char pointer, because one script has a NUL in the middle and a
    // pointer would end the text there.
    std::string script;
    std::string expected;  // start of stderr
  };
  // The frame limit is tried through each command that runs frames by number. At dt 0.0001 a wait
  // of 100000 s is 1000000000 frames, at dt 0.001 a hold of 5000 s is 5000000, and step 1000001 is
  // just one over the limit. The number in the expected text is the script line at fault, so cases
  // with a good first line expect :2: or :3:.
  const Case cases[] = {
      {"a malformed scene, with the script line that loads it", "scene broken\ndump\n",
       ":1: assets/scenes/broken.json: /objects/1/components/0/degrees_per_second: expected a "
       "number, got \"fast\""},
      {"a target that finds nothing", "scene fixture\ntap name nobody\n",
       ":2: no shown object with name nobody"},
      {"an unknown command", "scene fixture\njump 3\n", ":2: unknown command \"jump\""},
      {"a field that is not in the record", "set money 5\n", ":1: cannot set \"money\" to \"5\""},
      {"a bad number", "wait soon\n", ":1: expected a number, got \"soon\""},
      {"a scene that is not there names its line", "seed 1\nscene nosuch\n",
       ":2: assets/scenes/nosuch.json: no such scene"},
      {"a hold longer than any run", "scene fixture\nhold name slot 1e300\n",
       ":2: hold takes a number of seconds"},
      {"a hold of negative length", "scene fixture\nhold name slot -5\n",
       ":2: hold takes a number of seconds"},
      {"a seed beyond 64 bits", "seed 1e300\n",
       ":1: a seed is a whole number from 0 to 18446744073709551615, got \"1e300\""},
      {"a negative seed", "seed -3\n", ":1: a seed is a whole number"},
      {"a class-wide field set beyond 32 bits", "set Koronda_Btn.koronda_flg 99999999999\n",
       ":1: cannot set \"Koronda_Btn.koronda_flg\" to \"99999999999\""},
      {"a record number too big for a float", "set second 1e999\n",
       ":1: cannot set \"second\" to \"1e999\""},
      {"a step so short a wait would count past any integer", "dt 1e-300\n",
       ":1: a step length is from 0.0001 to 10 seconds"},
      {"a point beyond the screen's numbers", "scene fixture\ntap world 1e300 0\n",
       ":2: a coordinate is within -1000000 and 1000000"},
      {"a store key that is not text", "store \xff\xfe 1\ndump\n",
       ":1: the line is not valid UTF-8"},
      {"bad bytes in a comment count too", "seed 1 # \xc3\n", ":1: the line is not valid UTF-8"},
      {"a wait of a billion frames at the shortest step", "dt 0.0001\nwait 100000\n",
       ":2: more than 1000000 frames in one line"},
      {"a hold as long", "scene fixture\ndt 0.001\nhold name slot 5000\n",
       ":3: more than 1000000 frames in one line"},
      {"a step past the cap", "step 1000001\n", ":1: more than 1000000 frames in one line"},
      {"a NUL in a target, which would cut the name short wherever it is shown",
       std::string("scene fixture\ntap name cr") + '\0' + "ate\n",
       ":2: the line holds a NUL character"},
  };
  for (const Case& c : cases) {
    TempDir temp;
    std::string path = writeScript(temp, c.script);
    RunResult r = runGame("--headless --assets " + kFixtures + "/assets --script " + path);
    EXPECT_EQ(r.status, 2) << c.why;
    // The script's path is known only at run time, so an expected text that starts with a colon
    // gets it put in front: ":2: unknown command" becomes the path of s.script followed by ":2:
    // unknown command".
    std::string expected = c.expected[0] == ':' ? path + c.expected : c.expected;
    // Only the start is compared, so a case can leave out the tail of a long message.
    EXPECT_EQ(r.err.substr(0, expected.size()), expected) << c.why << "\n  got: " << r.err;
    // Counting line ends catches both a second message and a missing final newline; an empty
    // stderr counts 0.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.why << ": one line";
    std::remove(path.c_str());
  }
}

// A command line that cannot be run is said in one line naming the argument.
TEST(ScriptRun, BadArgumentsEndWithStatusTwoAndOneLineNamingThem) {
  TempDir temp;
  std::string script = writeScript(temp, "scene fixture\n");
  // This folder holds nothing but the script, so it serves three ways: as a folder given for a
  // script, as an assets folder without scenes, and as the parent of a path that does not exist.
  std::string folder = temp.path();
  const std::string assets = " --assets " + kFixtures + "/assets";
  struct Case {
    const char* why;
    std::string args;
    std::string expected;  // start of stderr
  };
  // The large seed has twenty nines, above the 64-bit maximum of 18446744073709551615. The
  // negative one is a case of its own because a parser such as strtoull accepts a minus sign and
  // would turn -1 into that maximum instead of failing.
  const Case cases[] = {
      {"a script that is a folder", "--headless --script " + folder + assets,
       "goingup: --script " + folder + ": cannot read the script (not a regular file)"},
      {"a script that is not there", "--headless --script " + folder + "/none" + assets,
       "goingup: --script " + folder + "/none: cannot read the script (No such file"},
      {"a seed beyond 64 bits",
       "--headless --seed 99999999999999999999 --script " + script + assets,
       "goingup: --seed takes a whole number from 0 to 18446744073709551615, got "
       "\"99999999999999999999\""},
      {"a negative seed", "--headless --seed -1 --script " + script + assets,
       "goingup: --seed takes a whole number"},
      {"an assets folder that is not there",
       "--headless --script " + script + " --assets " + folder + "/none",
       "goingup: --assets " + folder + "/none: no such folder"},
      {"an assets folder that is not there, when checking", "--check --assets " + folder + "/none",
       "goingup: --assets " + folder + "/none: no such folder"},
      {"an assets folder with no scenes, when checking", "--check --assets " + folder,
       "goingup: --check: no scenes in " + folder + "/scenes"},
      {"an option nobody knows", "--fly", "goingup: unknown option --fly; try --help"},
  };
  for (const Case& c : cases) {
    RunResult r = runGame(c.args);
    EXPECT_EQ(r.status, 2) << c.why;
    EXPECT_EQ(r.err.substr(0, c.expected.size()), c.expected) << c.why << "\n  got: " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.why << ": one line";
  }
  std::remove(script.c_str());
}

// Every path the headless runner takes must be of the kind it needs: a script a plain file within
// its size, a store a folder that takes a file. Anything else is one line and status 2, never a
// read without end, a wait on a FIFO or a run that saves nothing and says nothing. Both programs.
TEST(ScriptRun, EveryPathOfTheWrongKindIsOneLineAndStatusTwo) {
  TempDir temp;
  std::string script = writeScript(temp, "scene fixture\n");
  std::string folder = temp.path();
  std::string fifo = folder + "/fifo", big = folder + "/big.script";
  // Nothing ever opens the other end, so a program that simply opened this path for reading would
  // block until the timeout and show status 124 instead of 2.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  { std::ofstream(big) << "dump\n"; }
  // 17 << 20 is 17825792 bytes, one MiB over the limit of 16777216 that the message names. The
  // file must exist already, which is why the stream above is closed in its own block.
  ASSERT_EQ(::truncate(big.c_str(), 17 << 20), 0);  // sparse: no disk used
  const std::string run = "--headless --assets " + kFixtures + "/assets";
  struct Case {
    // The option and the path are used twice, to build the command and to build the start of the
    // expected line; said needs to appear only somewhere in that line.
    std::string option, kind, path, said;
  };
  // A path under a plain file fails because a part of it is not a folder. /proc/self is a real
  // folder in which no file can be created, whatever the user's rights, so it gets past the check
  // for a folder and fails at the trial write.
  const Case cases[] = {
      {"--script", "a FIFO", fifo, "cannot read the script (not a regular file)"},
      {"--script", "a device that never ends", "/dev/zero",
       "cannot read the script (not a regular file)"},
      {"--script", "a file larger than any script", big,
       "cannot read the script (larger than 16777216 bytes)"},
      {"--script", "a path under a file", script + "/x",
       "cannot read the script (Not a directory)"},
      {"--store", "a plain file", script, "progress cannot be saved: cannot create the folder"},
      {"--store", "a FIFO", fifo, "progress cannot be saved: cannot create the folder"},
      {"--store", "a device", "/dev/null", "progress cannot be saved: cannot create the folder"},
      {"--store", "a path under a file", script + "/store",
       "progress cannot be saved: cannot create the folder"},
      {"--store", "a folder that takes no file", "/proc/self",
       "progress cannot be saved: cannot write in the folder /proc/self"},
  };
  for (const char* program : {GOINGUP_BINARY, GOINGUP_HEADLESS_BINARY}) {
    for (const Case& c : cases) {
      std::string args = run + " " + c.option + " " + c.path;
      // A --store case also needs a good script, so that the store is the only thing wrong with
      // the command. A --script case already names its own.
      if (c.option != "--script") args += " --script " + script;
      RunResult r = runGame(args, program);
      std::string why = std::string(program) + " " + c.option + " " + c.kind;
      EXPECT_EQ(r.status, 2) << why << "\n  got: " << r.err;
      // rfind with position 0 can match only at the very start, so this asks whether stderr begins
      // with the option and its path.
      EXPECT_EQ(r.err.rfind("goingup: " + c.option + " " + c.path + ": ", 0), 0u)
          << why << "\n  got: " << r.err;
      EXPECT_NE(r.err.find(c.said), std::string::npos) << why << "\n  got: " << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << why << ": one line";
    }
  }
  std::remove(fifo.c_str());
  std::remove(big.c_str());
  std::remove(script.c_str());
}

// Options of the desktop game have no meaning in a headless run, and a window's size is read
// whole: nothing after it, nothing that wraps around.
TEST(ScriptRun, DesktopOptionsAndBadWindowSizesAreRefusedInOneLine) {
  TempDir temp;
  std::string script = writeScript(temp, "scene fixture\n");
  const std::string run = "--headless --assets " + kFixtures + "/assets --script " + script;
  // Some options carry a value, as they would on a real command line; the refusal has to name the
  // option alone.
  for (const char* option :
       {"--scene title", "--screenshot x.png", "--frames 3", "--window 450x800", "--fullscreen",
        "--mute", "--frame-log f.csv", "--paced"}) {
    for (const char* program : {GOINGUP_BINARY, GOINGUP_HEADLESS_BINARY}) {
      RunResult r = runGame(run + " " + option, program);
      // Cuts the value off at the first space. For an option without one, find returns npos and
      // substr keeps the whole text.
      std::string name = std::string(option).substr(0, std::string(option).find(' '));
      EXPECT_EQ(r.status, 2) << program << " " << option;
      // The comparison covers all of stderr with its newline, so one line is proved without
      // counting.
      EXPECT_EQ(r.err,
                "goingup: " + name + " is for the desktop game; a headless run does not take it\n")
          << program << " " << option;
    }
  }
  // Two sizes are picked to wrap in 32 bits: 4294967746 is 4294967296 + 450 and would pass as 450,
  // and 4294967296 would become 0. 99 and 8001 are each one outside the accepted range. The rest
  // have a missing number, a sign, a space, a trailing x or a capital X.
  for (const char* size : {"450x800x", "4294967746x800", "450x4294967296", "x800", "450x",
                           "+450x800", "450x-800", "450 x800", "99x800", "450x8001", "450X800"}) {
    // The quotes keep "450 x800" one argument. --version makes the command succeed when the size
    // is good, so status 2 can come only from the size.
    RunResult r = runGame(std::string("--window '") + size + "' --version");
    EXPECT_EQ(r.status, 2) << size;
    EXPECT_EQ(r.err, "goingup: --window takes WIDTHxHEIGHT, e.g. 450x800\n") << size;
  }
  // The smallest width and the largest height together: both limits belong to the range.
  EXPECT_EQ(runGame("--window 100x8000 --version").status, 0);
  std::remove(script.c_str());
}

// The program's content: --assets, else GOINGUP_ASSETS, else the assets beside the program (its
// build folder here, share/goingup when installed), whatever the working directory.
TEST(ScriptRun, FindsItsContentBesideItselfUnlessOneIsNamed) {
  struct Case {
    const char* why;
    const char* environment;  // GOINGUP_ASSETS; null: unset
    std::string args;
    int status;
    std::string err;  // start of stderr
  };
  // A named variable, because the cases below keep pointers from its c_str(); a temporary would
  // leave them dangling.
  const std::string fixtureAssets = kFixtures + "/assets";
  const std::string script = " --script " + kFixtures + "/tap.script";
  const Case cases[] = {
      {"beside the program: the game's own scenes", nullptr, "--check", 0, ""},
      {"beside the program, which has no fixture scene", nullptr, "--headless" + script, 2,
       kFixtures + "/tap.script:5: "},
      {"GOINGUP_ASSETS", fixtureAssets.c_str(), "--headless" + script, 0, ""},
      {"--assets before GOINGUP_ASSETS", fixtureAssets.c_str(),
       "--headless" + script + " --assets " + kSource + "/assets", 2,
       kFixtures + "/tap.script:5: "},
      {"a GOINGUP_ASSETS that is not there", "/no/such/assets", "--check", 2,
       "goingup: GOINGUP_ASSETS /no/such/assets: no such folder"},
  };
  // From a folder with no assets of its own.
  TempDir elsewhere;
  std::string away = elsewhere.create("goingup-elsewhere");
  // The working directory belongs to the whole test process. The loop uses only EXPECT, which does
  // not return early, so the lines that put things back after it are reached even when a case
  // fails.
  std::string home = std::filesystem::current_path();
  std::filesystem::current_path(away);
  for (const Case& c : cases) {
    // The program inherits this process's environment through the shell. A case with a null must
    // clear the variable, or it would run with the value an earlier case left.
    if (c.environment)
      setenv("GOINGUP_ASSETS", c.environment, 1);
    else
      unsetenv("GOINGUP_ASSETS");
    RunResult r = runGame(c.args);
    EXPECT_EQ(r.status, c.status) << c.why << "\n" << r.err;
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.why << "\n  got: " << r.err;
  }
  // Cleared again so that later tests in this process do not start the program with the last
  // case's folder.
  unsetenv("GOINGUP_ASSETS");
  std::filesystem::current_path(home);
}

// The store's log line names a damaged file by its folder, whose name need not be UTF-8.
TEST(ScriptRun, ADumpNeverFailsOnBytesThatAreNotText) {
  TempDir temp;
  std::string script = writeScript(temp, "dump\n");
  // 0xe9 opens a three-byte sequence in UTF-8, but a slash follows it, so the folder's name is not
  // valid text.
  std::string store = temp.path() + "/caf\xe9";
  ASSERT_EQ(::mkdir(store.c_str(), 0755), 0);
  // A single 0xff is not JSON, so the store has to treat this file as damaged and log a line with
  // its path.
  std::ofstream(store + "/progress.json") << "\xff";
  RunResult r = runGame("--headless --assets " + kFixtures + "/assets --store '" + store +
                        "' --script " + script);
  ASSERT_EQ(r.status, 0) << r.err;
  // Parsing is a check in itself: a raw 0xe9 in the output would not be valid JSON text.
  Json dump = Json::parse(r.out);
  ASSERT_EQ(dump["log"].size(), 1u) << r.out;
  std::string line = dump["log"][0];
  // ef bf bd is U+FFFD in UTF-8. It stands in for the one bad byte, and the rest of the path stays
  // readable.
  EXPECT_NE(line.find("caf\xef\xbf\xbd/progress.json"), std::string::npos)
      << "the byte is shown as U+FFFD: " << line;
  EXPECT_NE(line.find("set aside"), std::string::npos) << line;
  // The damaged file has been renamed, so it is removed under its new name; rmdir below works only
  // on an empty folder.
  for (const char* f : {"/progress.json.corrupt-1"}) std::remove((store + f).c_str());
  ::rmdir(store.c_str());
  std::remove(script.c_str());
}

TEST(ScriptRun, AnUnknownOptionIsOneLineThatPointsToHelp) {
  RunResult r = runGame("--fly");
  EXPECT_EQ(r.status, 2);
  // Here the whole of stderr is fixed, where the table of bad arguments compares the start and
  // counts the lines.
  EXPECT_EQ(r.err, "goingup: unknown option --fly; try --help\n");
}

TEST(ScriptRun, RunsDoNotShareAStoreUnlessTold) {
  TempDir temp;
  std::string first = writeScript(temp, "store Money 42\n");
  // This run must succeed, or the empty store below would prove nothing: Money 42 has to have been
  // set by a run that named no --store.
  ASSERT_EQ(runGame("--headless --assets " + kFixtures + "/assets --script " + first).status, 0);
  TempDir temp2;
  std::string second = writeScript(temp2, "scene fixture\ndump\n");
  RunResult r = runGame("--headless --assets " + kFixtures + "/assets --script " + second);
  ASSERT_EQ(r.status, 0) << r.err;
  // An empty object, not just a missing Money: the second run starts with nothing saved at all.
  EXPECT_EQ(Json::parse(r.out)["store"], Json::object());
  std::remove(first.c_str());
  std::remove(second.c_str());
}

// Drives a Session in this process instead of the program, since frames are counted on the engine.
// Each count is a difference from a fresh start value, so frames spent loading the scene do not
// matter.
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
  // 0.5 s gives 30 frames at the default step of 1/60 s; with the press and the release that is 1
  // + 30 + 1 = 32.
  EXPECT_EQ(h.engine().frameCount() - start, 32) << "press, 30 frames held, release";
  // Exactly two lines after three gestures, so a gesture that set off the crate twice would show
  // here.
  EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"crate", "crate"}));
  // The same fault that a script reports as "no shown object with name nobody" reaches a caller in
  // C++ as an exception, not as some default point.
  EXPECT_THROW(h.locate(Target::name("nobody")), SessionError);
}

}  // namespace
}  // namespace gu::test
