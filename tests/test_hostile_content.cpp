// Hostile numbers and bytes in content files are refused like any other fault: one located line
// (a number too big is placed at its last character), never an abort, and never a secret quoted.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <functional>

#include "game.h"
#include "platform/assets/load_error.h"
#include "platform/audio/synth.h"
#include "platform/services/settings.h"
#include "platform/services/strings.h"
#include "support.h"

namespace gu::test {
namespace {

// Feeds faulty JSON to the loaders of scenes, settings, string tables and sounds, and checks the
// error that comes back. A row of a case table holds the files to write, a pointer to a Loader and
// the start of the message; expectEachRefused writes the files, runs the loader and compares what
// it throws. Prefab and animation faults go through the scene loader, which reaches those files by
// reference. Counted gives such scenes a component with an int field. Columns in the messages
// count from 1. The last test runs the real program instead and looks at its exit status.
class Counted : public Component {
 public:
  int renda_num = 0;
  void fields(Fields& f) override { f("renda_num", renda_num); }
};

const ComponentRegistry& registry() {
  // Built on the first call and kept until the program ends, so the pointer that kScene hands to
  // its engine stays valid.
  static ComponentRegistry r = [] {
    ComponentRegistry x;
    x.add<Counted>("Counted");
    return x;
  }();
  return r;
}

// Wraps the objects' JSON in a one-line scene. The opening takes 13 characters, so the objects
// start at column 14, and an empty argument gives a valid scene of 15 characters. Columns expected
// below depend on both counts.
std::string scene(const std::string& objects) {
  return R"({"objects": [)" + objects + "]}";
}

// The final true marks api_key as a secret, whose value must stay out of error messages.
const std::vector<SettingSpec> kSpecs = {
    {"volume", 0.5, nullptr},
    {"api_key", "", nullptr, true},
};

// Each kind of content file, loaded the way the game loads it.
using Loader = std::function<void(const AssetRoot&)>;
// The store and the log are declared before the engine that gets pointers to them, so they outlive
// it. The scene name is fixed, so a case must supply scenes/s.json.
const Loader kScene = [](const AssetRoot& root) {
  EngineServices s;
  s.assets = root;
  s.registry = &registry();
  MemoryStore store;
  Log log;
  s.store = &store;
  s.log = &log;
  Engine(std::move(s)).checkScene("s");
};
const Loader kSettings = [](const AssetRoot& root) {
  Settings::load(root, "settings/game.json", kSpecs);
};
const Loader kStrings = [](const AssetRoot& root) { Strings::load(root, "texts/en.json"); };
const Loader kSound = [](const AssetRoot& root) { SoundBank(root).get("sounds/s.json"); };

struct Case {
  const char* why;
  std::map<std::string, std::string> files;
  // Points at one of the loaders above, which live as long as the program.
  const Loader* load;
  std::string expected;  // the whole message
};

// Each case's files, loaded, give one line that starts with what is expected.
void expectEachRefused(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // A new folder for each case, so a file left by one case cannot satisfy or upset the next.
    TempAssets a;
    for (auto& [rel, text] : c.files) a.file(rel, text);
    try {
      (*c.load)(AssetRoot(a.root()));
      // Records the failure without throwing, so the loop goes on. An exception other than
      // LoadError would leave the loop and fail the test with the remaining cases not run.
      ADD_FAILURE() << c.why << ": no error, expected " << c.expected;
    } catch (const LoadError& e) {
      std::string what = e.what();
      // Compares only as many characters as expected holds, so a message may carry more detail
      // after "invalid JSON". A message shorter than that is compared whole and fails.
      EXPECT_EQ(what.substr(0, c.expected.size()), c.expected) << c.why << "\n  got: " << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << c.why << ": one line";
    }
  }
}

TEST(HostileContent, NumbersTooBigAndBadValuesAreOneLocatedLine) {
  const std::string animated = scene(R"({"name": "a", "animator": "anims/a.json"})");
  // Worked example for the first row: the wrapper fills columns 1 to 13, the text up to the inner
  // bracket 14 to 40, and 1e999 fills 41 to 45, so the fault is at 45. Numbers that a double can
  // hold, such as 1e300, pass the parser and are refused later by range, so they get a path and no
  // column. The NUL is built with std::string(1, '\0') because a plain literal would end there; it
  // follows 15 characters, hence column 16. In the last row \xe9 at column 27 opens a multi-byte
  // sequence, which the quote at 28 breaks.
  const std::vector<Case> cases = {
      {"a number too big for a double in a scene",
       {{"scenes/s.json", scene(R"({"name": "a", "position": [1e999, 0]})")}},
       &kScene,
       "assets/scenes/s.json: line 1, column 45: a number too large for a double"},
      {"... in a prefab",
       {{"scenes/s.json", scene(R"({"prefab": "prefabs/p.json"})")},
        {"prefabs/p.json", "{\"objects\": [\n{\"name\": \"x\", \"scale\": -1e999}]}"}},
       &kScene,
       "assets/prefabs/p.json: line 2, column 29: a number too large for a double"},
      {"... in an animation controller",
       {{"scenes/s.json", animated},
        {"anims/a.json", R"({"states": {"idle": {"length": 1e400}}})"}},
       &kScene,
       "assets/anims/a.json: line 1, column 36: a number too large for a double"},
      {"... in the settings",
       {{"settings/game.json", R"({"volume": 1e999})"}},
       &kSettings,
       "assets/settings/game.json: line 1, column 16: a number too large for a double"},
      {"... in a string table",
       {{"texts/en.json", R"({"ok": 1e999})"}},
       &kStrings,
       "assets/texts/en.json: line 1, column 12: a number too large for a double"},
      {"... in a sound recipe",
       {{"sounds/s.json", R"({"length": 2e308})"}},
       &kSound,
       "assets/sounds/s.json: line 1, column 16: a number too large for a double"},
      {"a sorting order far above an int",
       {{"scenes/s.json", scene(R"({"name": "a", "sprite": {"image": "sprites/b.svg",
           "order": 1e300}})")},
        {"sprites/b.svg", kSquareSvg}},
       &kScene,
       "assets/scenes/s.json: /objects/0/sprite/order: expected a number from -32767 to 32767, got "
       "the number 1e+300"},
      {"a sorting order far below an int",
       {{"scenes/s.json", scene(R"({"name": "a", "text": {"literal": "x", "order": -1e300}})")}},
       &kScene,
       "assets/scenes/s.json: /objects/0/text/order: expected a number from -32767 to 32767, got "
       "the number -1e+300"},
      {"a sorting order that fits a float but no sorting layer",
       {{"scenes/s.json", scene(R"({"name": "a", "text": {"literal": "x", "order": 5e6}})")}},
       &kScene,
       "assets/scenes/s.json: /objects/0/text/order: expected a number from -32767 to 32767, got "
       "the number 5000000.0"},
      {"a scale given as one number far beyond a float",
       {{"scenes/s.json", scene(R"({"name": "a", "scale": 1e308})")}},
       &kScene,
       "assets/scenes/s.json: /objects/0/scale: expected a number from -1000000000 to 1000000000, "
       "got the number 1e+308"},
      {"a rotation given as one number far beyond a float",
       {{"scenes/s.json", scene(R"({"name": "a", "rotation": -1e308})")}},
       &kScene,
       "assets/scenes/s.json: /objects/0/rotation: expected a number from -1000000000 to "
       "1000000000, got the number -1e+308"},
      {"a NUL after a whole scene, which the parser would take for the end",
       {{"scenes/s.json", scene("") + std::string(1, '\0') + "{\"objects\": 7}"}},
       &kScene,
       "assets/scenes/s.json: line 1, column 16: invalid JSON: a NUL byte"},
      {"an integer field given 2^64 - 1, which a signed read takes for -1",
       {{"scenes/s.json", scene(R"({"name": "a", "components": [{"type": "Counted",
           "renda_num": 18446744073709551615}]})")}},
       &kScene,
       "assets/scenes/s.json: /objects/0/components/0/renda_num: expected a whole number from "
       "-2147483648 to 2147483647, got the integer 18446744073709551615"},
      {"bytes that are not UTF-8 in a scene",
       {{"scenes/s.json", scene("{\"name\": \"caf\xe9\"}")}},
       &kScene,
       "assets/scenes/s.json: line 1, column 28: invalid JSON"},
  };
  expectEachRefused(cases);
}

// A syntax error in or just after a secret's string: the message would quote the key.
TEST(HostileContent, ASyntaxErrorInTheSettingsGivesOnlyItsLineAndColumn) {
  // Forty characters, after the 13 that open the object and the string, so the key fills columns
  // 14 to 53. The newline of the first case is then at 54, the stray x behind the closing quote at
  // 55, and the tab after only 20 characters of the key at 34.
  const std::string key = "56071ca3c1fb6cb453f36e5707b38deed584ae73";
  struct SecretCase {
    const char* why;
    std::string text;
    std::string expected;
  };
  const SecretCase cases[] = {
      {"a missing closing quote", "{\"api_key\": \"" + key + "\n}",
       "assets/settings/game.json: line 1, column 54: invalid JSON"},
      {"a stray character after the string", "{\"api_key\": \"" + key + "\"x}",
       "assets/settings/game.json: line 1, column 55: invalid JSON"},
      {"a control character inside it", "{\"api_key\": \"" + key.substr(0, 20) + "\t" + "\"}",
       "assets/settings/game.json: line 1, column 34: invalid JSON"},
  };
  for (const SecretCase& c : cases) {
    TempAssets a;
    a.file("settings/game.json", c.text);
    try {
      kSettings(AssetRoot(a.root()));
      ADD_FAILURE() << c.why;
    } catch (const LoadError& e) {
      // The whole message is compared here, not just its start: anything after "invalid JSON"
      // could be text taken from the key.
      EXPECT_EQ(std::string(e.what()), c.expected) << c.why;
      // Six characters are enough to notice a message that quotes only the beginning of the key.
      EXPECT_EQ(std::string(e.what()).find(key.substr(0, 6)), std::string::npos) << c.why;
    }
  }
}

// A key given twice in one object is refused at its second place in every kind of content file,
// never read as the last one given.
TEST(HostileContent, AKeyGivenTwiceIsALocatedErrorInEveryKindOfContent) {
  const std::string animated = scene(R"({"name": "a", "animator": "anims/a.json"})");
  // These files are well-formed JSON, so the place is a path to the repeated key and not a column.
  // List positions in it count from 0: /objects/1 is the prefab's second object and /tracks/1 the
  // second track.
  const std::vector<Case> cases = {
      {"a scene object named twice",
       {{"scenes/s.json", scene(R"({"name": "a", "shown": true, "name": "b"})")}},
       &kScene,
       "assets/scenes/s.json: /objects/0/name: appears twice"},
      {"a prefab's component field twice",
       {{"scenes/s.json", scene(R"({"prefab": "prefabs/p.json"})")},
        {"prefabs/p.json", R"({"objects": [{"name": "x"}, {"name": "y", "components": [
           {"type": "Counted", "renda_num": 1, "renda_num": 2}]}]})"}},
       &kScene,
       "assets/prefabs/p.json: /objects/1/components/0/renda_num: appears twice"},
      {"an animation state twice",
       {{"scenes/s.json", animated},
        {"anims/a.json", R"({"states": {"idle": {"length": 1}, "idle": {"length": 2}}})"}},
       &kScene,
       "assets/anims/a.json: /states/idle: appears twice"},
      {"a second advert identifier in the settings",
       {{"settings/game.json", R"({"volume": 0.2, "api_key": "a", "api_key": "b"})"}},
       &kSettings,
       "assets/settings/game.json: /api_key: appears twice"},
      {"a text twice in a string table",
       {{"texts/en.json", R"({"ok": "OK", "ok": "Fine"})"}},
       &kStrings,
       "assets/texts/en.json: /ok: appears twice"},
      {"a sound recipe's wave twice",
       {{"sounds/s.json", R"({"wave": "sine", "duration": 0.5, "wave": "square"})"}},
       &kSound,
       "assets/sounds/s.json: /wave: appears twice"},
      {"a piece of music with an instrument's setting twice in its second track",
       {{"sounds/s.json", R"({"tempo": 120, "tracks": [{"notes": ["C4"]},
           {"instrument": {"wave": "sine", "wave": "square"}, "notes": ["E4"]}]})"}},
       &kSound,
       "assets/sounds/s.json: /tracks/1/instrument/wave: appears twice"},
  };
  expectEachRefused(cases);
  // The same key in two objects is no fault.
  TempAssets a;
  a.file("texts/en.json", R"({"a": "x", "b": "y"})");
  // Both tracks use the keys instrument, wave and notes, each in its own object, so repeats must
  // be judged per object and not per file.
  a.file("sounds/s.json", R"({"tempo": 120, "tracks": [
      {"instrument": {"wave": "sine"}, "notes": ["C4"]},
      {"instrument": {"wave": "sine"}, "notes": ["E4"]}]})");
  EXPECT_NO_THROW(kStrings(AssetRoot(a.root())));
  EXPECT_NO_THROW(kSound(AssetRoot(a.root())));
}

// The program itself: a content fault ends the start with status 2, not an abort.
TEST(HostileContent, TheGameStopsWithStatusTwoOnANumberTooBigInItsSettings) {
  TempAssets a;
  // The only fault in the folder: the other two files are valid, so a status of 2 has to come from
  // this number.
  a.file("settings/game.json", R"({"master_volume": 1e999})");
  a.file("texts/en.json", "{}");
  a.file("scenes/s.json", scene(""));  // a folder with no scenes would fail on its own
  std::string cmd = std::string(GOINGUP_BINARY) + " --check --assets " + a.root() + " 2>/dev/null";
  int raw = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512.
  // An abort shows up as a signal here, or as the shell's 134 (128 + 6) in the next check.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
}

}  // namespace
}  // namespace gu::test
