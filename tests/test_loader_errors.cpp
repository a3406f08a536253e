// Every loader reports a fault as one line naming the file and the place.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>

#include "platform/assets/load_error.h"
#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/services/settings.h"
#include "platform/services/strings.h"
#include "support.h"

namespace gu::test {
namespace {

// Puts one fault at a time into content files and checks the message of the LoadError. Typed
// offers scene texts a field of several kinds and a handler to aim at. The first test loads
// scenes, with the prefabs and animation files they pull in, and compares the start of each
// message. The second covers settings and string tables. The third sends the same kind of fault
// through several loaders and checks that the wording after the place agrees. In the first and
// third tests each row has its own folder, so rows do not affect one another.
class Typed : public Component {
 public:
  // An int of 32 bits, which is where the limits -2147483648 and 2147483647 in the expected
  // messages come from.
  int renda_num = 0;
  float speed = 0;
  bool on = false;
  std::string label;
  // Written in the scene as an object's name and resolved at load: "bba" names no object there and
  // is refused.
  GameObject* target = nullptr;
  // Written as an asset path. A file that does not exist is a fault at load, not at the first
  // drawing.
  SpriteRef picture;
  // An object in the JSON with keys of its own, so its faults are placed one level deeper, as in
  // /sound/sound or /sound/volume.
  AudioSource sound;
  // The order of these calls is the order of names in the "expected one of" messages, after type.
  // Adding, renaming or moving a field means changing those strings in both scene tables.
  void fields(Fields& f) override {
    f("renda_num", renda_num);
    f("speed", speed);
    f("on", on);
    f("label", label);
    f("target", target);
    f("picture", picture);
    f("sound", sound);
  }
  // Registers Go alone, so "Typed.Stop" fails for want of a handler, while "Typed.Go" on an object
  // without this component fails for want of the component.
  void handlers(Handlers& h) override { h("Go", &Typed::Go); }
  // Empty because it is only bound by name; no test here presses a button.
  void Go() {}
};

const ComponentRegistry& registry() {
  // Made once and kept for the whole run, so the many engines built from it can share one
  // registry.
  static ComponentRegistry r = [] {
    ComponentRegistry x;
    x.add<Typed>("Typed");
    return x;
  }();
  return r;
}

std::string nested(int depth) {
  // Well-formed JSON at any depth, so only a depth limit can refuse it. In the nesting case 12
  // characters come before the first bracket, which puts the 64th bracket at column 12 + 64 = 76.
  // The enclosing object is already level 1, so that bracket opens level 65, the first one past
  // the limit.
  return std::string(depth, '[') + std::string(depth, ']');
}

struct Case {
  const char* why;
  // Keyed by path under assets/. An empty map is a case of its own: the scene itself is not there.
  std::map<std::string, std::string> files;  // scenes/s.json is the scene that is loaded
  // A start is enough where the rest is the parser's own detail or a long value.
  const char* expected;                      // the whole message, or its start
};

TEST(LoaderErrors, EveryFaultIsOneLocatedLine) {
  const std::string good = R"({"type": "Typed"})";
  // Adds no line break, so a fault found by the parser keeps the line of the text passed in.
  auto scene = [](const std::string& objects) { return R"({"objects": [)" + objects + "]}"; };
  // The text goes straight after the type and a comma, so it must hold at least one field. Its
  // faults are then placed under /objects/0/components/0.
  auto withComponent = [&](const std::string& fields) {
    return scene(R"({"name": "a", "components": [{"type": "Typed", )" + fields + "}]}");
  };
  // The file named is the one to edit. A bad value inside a prefab names the prefab, but a bad
  // override names the scene that wrote it. The include cycle is reported in b.json, whose
  // reference back to a.json closes the loop. A track aimed at a missing child names the scene,
  // since the animation file cannot know the children of the object that plays it. Positions count
  // from 0: /alpha/1/0 is the time of the second key, 1e9 against a limit of 600.
  // "prefabs/../../x.json" is refused because its second ".." climbs above assets/.
  const std::vector<Case> cases = {
      {"invalid JSON, with line and column",
       {{"scenes/s.json", "{\"objects\": [\n  {\"name\": \"a\",,}\n]}"}},
       "assets/scenes/s.json: line 2, column 16: invalid JSON"},
      {"unknown component type",
       {{"scenes/s.json", scene(R"({"name": "a", "components": [{"type": "Renda"}]})")}},
       "assets/scenes/s.json: /objects/0/components/0/type: unknown component type \"Renda\""},
      {"unknown field",
       {{"scenes/s.json", withComponent(R"("rendanum": 80)")}},
       "assets/scenes/s.json: /objects/0/components/0/rendanum: unknown key; expected one of: "
       "type, renda_num, speed, on, label, target, picture, sound"},
      {"wrong value type",
       {{"scenes/s.json", withComponent(R"("renda_num": "eighty")")}},
       "assets/scenes/s.json: /objects/0/components/0/renda_num: expected a whole number from "
       "-2147483648 to 2147483647, got \"eighty\""},
      {"a fraction for an integer",
       {{"scenes/s.json", withComponent(R"("renda_num": 8.5)")}},
       "assets/scenes/s.json: /objects/0/components/0/renda_num: expected a whole number from "
       "-2147483648 to 2147483647, got the number 8.5"},
      {"reference to a missing object",
       {{"scenes/s.json", withComponent(R"("target": "bba")")}},
       "assets/scenes/s.json: /objects/0/components/0/target: no object \"bba\" in the scene"},
      {"missing sprite",
       {{"scenes/s.json", withComponent(R"("picture": "sprites/none.svg")")}},
       "assets/scenes/s.json: /objects/0/components/0/picture: missing asset \"sprites/none.svg\""},
      {"missing sound",
       {{"scenes/s.json", withComponent(R"("sound": {"sound": "sounds/none.json"})")}},
       "assets/scenes/s.json: /objects/0/components/0/sound/sound: missing asset "
       "\"sounds/none.json\""},
      {"path climbing out of assets",
       {{"scenes/s.json", scene(R"({"name": "a", "sprite": "../secret.svg"})")}},
       "assets/scenes/s.json: /objects/0/sprite: asset path \"../secret.svg\" is outside assets/ "
       "(refused)"},
      {"absolute path",
       {{"scenes/s.json", scene(R"({"name": "a", "sprite": "/etc/passwd"})")}},
       "assets/scenes/s.json: /objects/0/sprite: asset path \"/etc/passwd\" is outside assets/ "
       "(refused)"},
      {"prefab outside assets",
       {{"scenes/s.json", scene(R"({"prefab": "prefabs/../../x.json"})")}},
       "assets/scenes/s.json: /objects/0/prefab: asset path \"prefabs/../../x.json\" is outside "
       "assets/ (refused)"},
      {"include cycle",
       {{"scenes/s.json", scene(R"({"prefab": "prefabs/a.json"})")},
        {"prefabs/a.json",
         R"({"objects": [{"name": "x", "children": [{"prefab": "prefabs/b.json"}]}]})"},
        {"prefabs/b.json", R"({"objects": [{"prefab": "prefabs/a.json"}]})"}},
       "assets/prefabs/b.json: /objects/0/prefab: include cycle: prefabs/a.json -> prefabs/b.json "
       "-> prefabs/a.json"},
      {"a fault inside a prefab names the prefab",
       {{"scenes/s.json", scene(R"({"prefab": "prefabs/a.json"})")},
        {"prefabs/a.json", R"({"objects": [{"name": "x", "shown": "yes"}]})"}},
       "assets/prefabs/a.json: /objects/0/shown: expected true or false, got \"yes\""},
      {"an override of a bad value names the scene",
       {{"scenes/s.json",
         scene(R"({"prefab": "prefabs/a.json", "overrides": {"x": {"position": [1]}}})")},
        {"prefabs/a.json", R"({"objects": [{"name": "x"}]})"}},
       "assets/scenes/s.json: /objects/0/overrides/x/position: expected 2 to 3 entries, got 1"},
      {"an override of a missing object",
       {{"scenes/s.json",
         scene(R"({"prefab": "prefabs/a.json", "overrides": {"y": {"shown": false}}})")},
        {"prefabs/a.json", R"({"objects": [{"name": "x"}]})"}},
       "assets/scenes/s.json: /objects/0/overrides/y: the prefab has no object \"y\""},
      {"nesting bomb",
       {{"scenes/s.json", R"({"objects": )" + nested(100000) + "}"}},
       "assets/scenes/s.json: line 1, column 76: nesting deeper than 64 levels"},
      {"unknown object key",
       {{"scenes/s.json", scene(R"({"name": "a", "colider": {}})")}},
       "assets/scenes/s.json: /objects/0/colider: unknown key; expected one of: name, children, "
       "tag, shown, position, scale, rotation, canvas, camera, sprite, text, collider, animator, "
       "button, components, events"},
      {"button bound to a missing handler",
       {{"scenes/s.json", scene(R"({"name": "c", "canvas": true, "children": [{"name": "b",
           "components": [{"type": "Typed"}], "button": {"click": "Typed.Stop"}}]})")}},
       "assets/scenes/s.json: /objects/0/children/0/button/click: Typed has no handler \"Stop\""},
      {"button bound to a component the object lacks",
       {{"scenes/s.json", scene(R"({"name": "c", "canvas": true, "children": [{"name": "b",
           "button": {"click": "Typed.Go"}}]})")}},
       "assets/scenes/s.json: /objects/0/children/0/button/click: object \"b\" has no component "
       "Typed"},
      {"animator with a transition to no state",
       {{"scenes/s.json", scene(R"({"name": "a", "animator": "anims/a.json"})")},
        {"anims/a.json",
         R"({"states": {"idle": {}}, "transitions": [{"from": "idle", "to": "run"}]})"}},
       "assets/anims/a.json: /transitions/0/to: no state \"run\""},
      {"a misspelt key of an animation file",
       {{"scenes/s.json", scene(R"({"name": "a", "animator": "anims/a.json"})")},
        {"anims/a.json", R"({"states": {"idle": {}}, "transition": []})"}},
       "assets/anims/a.json: /transition: unknown key; expected one of: sprites, default, "
       "parameters, states, transitions"},
      {"a clip length typed in milliseconds",
       {{"scenes/s.json", scene(R"({"name": "a", "animator": "anims/a.json"})")},
        {"anims/a.json", R"({"states": {"idle": {"length": 600000}}})"}},
       "assets/anims/a.json: /states/idle/length: expected a number from 0 to 600, got the integer "
       "600000"},
      {"a key time past a clip's bounds",
       {{"scenes/s.json", scene(R"({"name": "a", "animator": "anims/a.json"})")},
        {"anims/a.json", R"({"states": {"idle": {"tracks": [{"alpha": [[0, 1], [1e9, 0]]}]}}})"}},
       "assets/anims/a.json: /states/idle/tracks/0/alpha/1/0: expected a number from 0 to 600, "
       "got 1000000000.0"},
      {"a loop that is not true or false",
       {{"scenes/s.json", scene(R"({"name": "a", "animator": "anims/a.json"})")},
        {"anims/a.json", R"({"states": {"idle": {"loop": "yes"}}})"}},
       "assets/anims/a.json: /states/idle/loop: expected true or false, got"},
      {"a transition on a flag the controller lacks",
       {{"scenes/s.json", scene(R"({"name": "a", "animator": "anims/a.json"})")},
        {"anims/a.json", R"({"parameters": {"go": false}, "states": {"idle": {}, "run": {}},
            "transitions": [{"from": "idle", "to": "run", "when": {"goo": true}}]})"}},
       "assets/anims/a.json: /transitions/0/when/goo: unknown key; expected one of: go"},
      {"animator track on a missing child",
       {{"scenes/s.json", scene(R"({"name": "a", "animator": "anims/a.json"})")},
        {"anims/a.json",
         R"({"states": {"idle": {"tracks": [{"target": "leaf", "alpha": [[0, 1]]}]}}})"}},
       "assets/scenes/s.json: /objects/0/animator: animation target \"leaf\" is not a child"},
      {"a backdrop that is not a colour",
       {{"scenes/s.json", scene(R"({"name": "cam", "camera": {"backdrop": "#4a4e6"}})")}},
       "assets/scenes/s.json: /objects/0/camera/backdrop: expected a colour like \"#ff6f61\", "
       "got \"#4a4e6\""},
      {"a backdrop colour by name",
       {{"scenes/s.json", scene(R"({"name": "cam", "camera": {"backdrop": "slategrey"}})")}},
       "assets/scenes/s.json: /objects/0/camera/backdrop: expected a colour like \"#ff6f61\""},
      {"a misspelt camera key",
       {{"scenes/s.json", scene(R"({"name": "cam", "camera": {"backdrops": "#454c5e"}})")}},
       "assets/scenes/s.json: /objects/0/camera/backdrops: unknown key; expected one of: height, "
       "backdrop"},
      {"a bad backdrop in a prefab's override names the scene",
       {{"scenes/s.json", scene(R"({"prefab": "prefabs/a.json",
           "overrides": {"cam": {"camera": {"backdrop": "#gg0000"}}}})")},
        {"prefabs/a.json", R"({"objects": [{"name": "cam", "camera": {"height": 10}}]})"}},
       "assets/scenes/s.json: /objects/0/overrides/cam/camera/backdrop: expected a colour"},
      {"a text size for a language without a string table",
       {{"scenes/s.json",
         scene(R"({"name": "a", "text": {"literal": "x", "sizes": {"xx": 20}}})")}},
       "assets/scenes/s.json: /objects/0/text/sizes/xx: no string table for the language \"xx\""},
      {"text sizes that are not by language",
       {{"scenes/s.json", scene(R"({"name": "a", "text": {"literal": "x", "sizes": 68}})")}},
       "assets/scenes/s.json: /objects/0/text/sizes: expected an object, got the integer 68"},
      {"a scene that is not there", {}, "assets/scenes/s.json: no such scene"},
  };
  for (const Case& c : cases) {
    TempAssets a;
    for (auto& [rel, text] : c.files) a.file(rel, text);
    // Built outside the try block, so an error while setting up the engine is not mistaken for the
    // fault under test.
    TestEngine t(a, registry());
    // Started after the files are written and the engine exists, so the limit below applies to the
    // check alone.
    auto started = std::chrono::steady_clock::now();
    try {
      t.engine->checkScene("s");
      // Reached only if the scene was accepted. It does not throw, so the remaining cases still
      // run.
      ADD_FAILURE() << c.why << ": no error, expected " << c.expected;
    } catch (const LoadError& e) {
      std::string what = e.what();
      // Cuts the message to the length of the expected text before comparing, so extra detail at
      // the end is allowed. The failure output prints the message in full.
      EXPECT_EQ(what.substr(0, std::string(c.expected).size()), c.expected)
          << c.why << "\n  got: " << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << c.why << ": one line";
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    // A wide margin for a slow machine, yet far too short for a loader that follows an include
    // cycle round and round. It is checked for every row, the 200000 brackets of the nesting case
    // included.
    EXPECT_LT(ms, 2000) << c.why << " must be refused quickly, not by exhausting anything";
  }
}

TEST(LoaderErrors, SettingsAndStringTables) {
  // The third entry is an optional check of the value, nullptr for none; the fourth, when true,
  // marks a secret. The default also decides the kind of value accepted: 0.5 asks for a number and
  // a string for a string.
  std::vector<SettingSpec> specs = {
      {"store_url", "https://goingup.example/store",
       [](const Json& v) {
         return v.get<std::string>().rfind("https://", 0) == 0 ? "" : "must be https://";
       }},
      {"volume", 0.5, nullptr},
      {"api_key", "", nullptr, true},
  };
  struct SettingCase {
    const char* why;
    const char* text;
    const char* expected;
  };
  // Volume has no range here, so its message gives no limits. For the secret only the kind of
  // value is told, "a number", where an ordinary setting would quote it. The store_url row needs
  // the R"x( )x" form because its text contains a bracket followed by a quote, which would end a
  // plain raw string early.
  const SettingCase cases[] = {
      {"unknown setting", R"({"volum": 1})",
       "f.json: /volum: unknown key; expected one of: store_url, volume, api_key"},
      {"wrong type", R"({"volume": "loud"})", "f.json: /volume: expected a number, got \"loud\""},
      {"refused by its check", R"x({"store_url": "javascript:alert(1)"})x",
       "f.json: /store_url: must be https://"},
      {"a secret's value is never shown", R"({"api_key": 12345})",
       "f.json: /api_key: expected a string, got a number"},
  };
  for (auto& c : cases) {
    try {
      // The name is given twice: the parser uses it for syntax faults and Settings for faults in
      // the values. No file is read.
      Settings::parse(parseJsonText(c.text, "f.json"), "f.json", specs);
      ADD_FAILURE() << c.why;
    } catch (const LoadError& e) {
      // Compares the whole message, which also proves that 12345 appears nowhere in it.
      EXPECT_STREQ(e.what(), c.expected) << c.why;
    }
  }
  // A whole number is accepted for a setting whose default is a fraction, and reads back as 1.0.
  Settings s = Settings::parse(parseJsonText(R"({"volume": 1})", "f.json"), "f.json", specs);
  EXPECT_EQ(s.number("volume"), 1.0);
  EXPECT_EQ(s.string("store_url"), "https://goingup.example/store") << "defaults fill the rest";

  TempAssets a;
  // The valid entry comes along to show that the place names the faulty key and not just the file.
  a.file("texts/en.json", R"({"ok": "OK", "bad": 7})");
  try {
    Strings::load(AssetRoot(a.root()), "texts/en.json");
    ADD_FAILURE() << "a number in the string table";
  } catch (const LoadError& e) {
    EXPECT_STREQ(e.what(), "assets/texts/en.json: /bad: expected a string, got the integer 7");
  }
  // One language may be spread over en.json and the files of the folder en/. Their keys form one
  // table, so a key may be defined in only one of them; here "ok" is in both en.json and
  // stage05.json.
  TempAssets split;
  split.file("texts/en.json", R"({"ok": "OK"})");
  split.file("texts/en/menus.json", R"({"menu": "Menu"})");
  split.file("texts/en/stage05.json", R"({"ok": "Okay"})");
  try {
    // loadLanguage gathers the files of a language, unlike load above, which reads the single file
    // it is given.
    Strings::loadLanguage(AssetRoot(split.root()), "en");
    ADD_FAILURE() << "a key defined in two files";
  } catch (const LoadError& e) {
    // The fault is placed in the second file to define the key, and the message repeats the key by
    // name.
    EXPECT_STREQ(
        e.what(),
        "assets/texts/en/stage05.json: /ok: the text \"ok\" is already defined in another file");
  }
}

// The same fault, in each loader that can meet it, is worded the same way: only the file, the
// place and the values differ.
TEST(LoaderErrors, EachFaultIsWordedOneWayByEveryLoader) {
  using Files = std::map<std::string, std::string>;
  using Load = std::function<void(const TempAssets&)>;
  // The temporary engine lives until the end of the full expression, so it is still there while
  // checkScene runs.
  const Load scene = [](const TempAssets& a) { TestEngine(a, registry()).engine->checkScene("s"); };
  // The bank is made anew for each call, so no sound from an earlier row can be served in place of
  // the file.
  const Load sound = [](const TempAssets& a) {
    SoundBank(AssetRoot(a.root())).get("sounds/s.json");
  };
  const Load strings = [](const TempAssets& a) {
    Strings::load(AssetRoot(a.root()), "texts/en.json");
  };
  const Load settings = [](const TempAssets& a) {
    // A different list from the one in the test above: here floors and volume have ranges. The
    // default 20 makes floors a whole number, so 2.5 is refused as not whole although it lies
    // between 1 and 20; volume, with 0.5, takes fractions. store_url has no check, so 7 is refused
    // for its kind alone.
    const std::vector<SettingSpec> specs = {
        {"floors", 20, nullptr, false, NumberRange{1, 20}},
        {"volume", 0.5, nullptr, false, NumberRange{0, 1}},
        {"store_url", "https://goingup.example/store", nullptr},
    };
    Settings::load(AssetRoot(a.root()), "settings/game.json", specs);
  };
  // A scene that holds prefabs/p.json, for the faults inside a prefab.
  auto prefab = [](const std::string& text) -> Files {
    // The scene is valid in itself, so a fault must come from the prefab and name prefabs/p.json.
    return {{"scenes/s.json", R"({"objects": [{"prefab": "prefabs/p.json"}]})"},
            {"prefabs/p.json", text}};
  };
  // A scene whose one object plays anims/a.json, for the faults inside an animation file.
  auto animation = [](const std::string& text) -> Files {
    // Works like the prefab helper: the scene is sound and refers to the file that holds the
    // fault.
    return {{"scenes/s.json", R"({"objects": [{"name": "a", "animator": "anims/a.json"}]})"},
            {"anims/a.json", text}};
  };
  // The keys a sound of a single voice must have, without the enclosing braces, so that a row can
  // add one more. With the volume appended it reads {"wave": "sine", "pitch": "C4", "duration": 1,
  // "volume": 1.5}, where nothing but the volume is wrong.
  const std::string voice = R"("wave": "sine", "pitch": "C4", "duration": 1)";
  struct Row {
    // Points at one of the local loaders above, which must therefore outlive the table.
    const Load* load;
    Files files;
    // Kept apart from the fault so that the part which should read alike in each loader stands out
    // in the table.
    std::string fileAndPlace;
    // The exact rest of the message, with nothing allowed after it.
    std::string fault;
  };
  struct Wording {
    // A title for the failure output; it is not compared with the message, unlike the fault of a
    // row.
    const char* fault;
    std::vector<Row> rows;
  };
  // Within a group the rows differ only in file, place and values; a loader that words a fault its
  // own way breaks its row. A missing key is placed where it should have been, such as /objects,
  // though nothing is there. A fault of the whole file has no path, so the message goes straight
  // from the file name to the fault. Lists give their limits and their count: a position of one
  // entry and one of four both miss "2 to 3 entries". To cover a new loader, add a row to each
  // group it can meet.
  const Wording wordings[] = {
      {"a value of the wrong kind",
       {{&scene,
         {{"scenes/s.json", R"({"objects": [{"name": "a", "tag": 7}]})"}},
         "assets/scenes/s.json: /objects/0/tag",
         "expected a string, got the integer 7"},
        {&scene, prefab(R"({"objects": [{"name": 7}]})"), "assets/prefabs/p.json: /objects/0/name",
         "expected a string, got the integer 7"},
        {&sound,
         {{"sounds/s.json", R"({"wave": 7, "pitch": "C4", "duration": 1})"}},
         "assets/sounds/s.json: /wave",
         "expected a string, got the integer 7"},
        {&strings,
         {{"texts/en.json", R"({"ok": 7})"}},
         "assets/texts/en.json: /ok",
         "expected a string, got the integer 7"},
        {&settings,
         {{"settings/game.json", R"({"store_url": 7})"}},
         "assets/settings/game.json: /store_url",
         "expected a string, got the integer 7"},
        {&scene, animation(R"({"default": 7, "states": {"idle": {}}})"),
         "assets/anims/a.json: /default", "expected a string, got the integer 7"}}},
      {"a number out of its range",
       {{&scene,
         {{"scenes/s.json", R"({"objects": [], "sounds": {"bgm": {"volume": 1.5}}})"}},
         "assets/scenes/s.json: /sounds/bgm/volume",
         "expected a number from 0 to 1, got the number 1.5"},
        {&scene, prefab(R"({"objects": [{"name": "a",
           "components": [{"type": "Typed", "sound": {"volume": 1.5}}]}]})"),
         "assets/prefabs/p.json: /objects/0/components/0/sound/volume",
         "expected a number from 0 to 1, got the number 1.5"},
        {&sound,
         {{"sounds/s.json", "{" + voice + R"(, "volume": 1.5})"}},
         "assets/sounds/s.json: /volume",
         "expected a number from 0 to 1, got the number 1.5"},
        {&settings,
         {{"settings/game.json", R"({"volume": 1.5})"}},
         "assets/settings/game.json: /volume",
         "expected a number from 0 to 1, got the number 1.5"},
        {&scene, animation(R"({"states": {"idle": {"length": 600.5}}})"),
         "assets/anims/a.json: /states/idle/length",
         "expected a number from 0 to 600, got the number 600.5"}}},
      {"a number that is not whole, or out of its range",
       {{&scene,
         {{"scenes/s.json",
           R"({"objects": [{"name": "a", "components": [{"type": "Typed", "renda_num": 2.5}]}]})"}},
         "assets/scenes/s.json: /objects/0/components/0/renda_num",
         "expected a whole number from -2147483648 to 2147483647, got the number 2.5"},
        {&sound,
         {{"sounds/s.json", R"({"tempo": 120, "tracks": [{"instrument": {"wave": "sine"},
             "notes": ["C4"], "repeat": 2.5}]})"}},
         "assets/sounds/s.json: /tracks/0/repeat",
         "expected a whole number from 1 to 64, got the number 2.5"},
        {&settings,
         {{"settings/game.json", R"({"floors": 2.5})"}},
         "assets/settings/game.json: /floors",
         "expected a whole number from 1 to 20, got the number 2.5"}}},
      {"a key the object does not have",
       {{&scene,
         {{"scenes/s.json", R"({"objects": [], "sound": {}})"}},
         "assets/scenes/s.json: /sound",
         "unknown key; expected one of: objects, sounds"},
        {&scene, prefab(R"({"objects": [], "object": []})"), "assets/prefabs/p.json: /object",
         "unknown key; expected one of: objects"},
        {&scene,
         {{"scenes/s.json",
           R"({"objects": [{"name": "a", "components": [{"type": "Typed", "sped": 1}]}]})"}},
         "assets/scenes/s.json: /objects/0/components/0/sped",
         "unknown key; expected one of: type, renda_num, speed, on, label, target, picture, "
         "sound"},
        {&sound,
         {{"sounds/s.json",
           R"({"layers": [{"wave": "sine", "pitch": "C4", "duration": 1}], "volumee": 1})"}},
         "assets/sounds/s.json: /volumee",
         "unknown key; expected one of: about, volume, layers"},
        {&settings,
         {{"settings/game.json", R"({"volum": 1})"}},
         "assets/settings/game.json: /volum",
         "unknown key; expected one of: floors, volume, store_url"},
        {&scene, animation(R"({"states": {"idle": {}}, "transition": []})"),
         "assets/anims/a.json: /transition",
         "unknown key; expected one of: sprites, default, parameters, states, transitions"}}},
      {"a key the object must have",
       {{&scene,
         {{"scenes/s.json", R"({"sounds": {}})"}},
         "assets/scenes/s.json: /objects",
         "missing required key \"objects\""},
        {&scene,
         {{"scenes/s.json", R"({"objects": [{"name": "a", "components": [{}]}]})"}},
         "assets/scenes/s.json: /objects/0/components/0/type",
         "missing required key \"type\""},
        {&scene, prefab(R"({"objects": [{"tag": "x"}]})"), "assets/prefabs/p.json: /objects/0/name",
         "missing required key \"name\""},
        {&sound,
         {{"sounds/s.json", R"({"wave": "sine", "pitch": "C4"})"}},
         "assets/sounds/s.json: /duration",
         "missing required key \"duration\""},
        {&scene, animation(R"({"default": "idle"})"), "assets/anims/a.json: /states",
         "missing required key \"states\""}}},
      {"a list too short or too long",
       {{&scene,
         {{"scenes/s.json", R"({"objects": [{"name": "a", "position": [1]}]})"}},
         "assets/scenes/s.json: /objects/0/position",
         "expected 2 to 3 entries, got 1"},
        {&scene, prefab(R"({"objects": [{"name": "a", "position": [1, 2, 3, 4]}]})"),
         "assets/prefabs/p.json: /objects/0/position", "expected 2 to 3 entries, got 4"},
        {&sound,
         {{"sounds/s.json", R"({"layers": []})"}},
         "assets/sounds/s.json: /layers",
         "expected 1 to 16 entries, got 0"}}},
      {"a file that is not an object",
       {{&scene,
         {{"scenes/s.json", "[]"}},
         "assets/scenes/s.json",
         "expected an object, got an array"},
        {&scene, prefab("[]"), "assets/prefabs/p.json", "expected an object, got an array"},
        {&sound,
         {{"sounds/s.json", "[]"}},
         "assets/sounds/s.json",
         "expected an object, got an array"},
        {&strings,
         {{"texts/en.json", "[]"}},
         "assets/texts/en.json",
         "expected an object, got an array"},
        {&settings,
         {{"settings/game.json", "[]"}},
         "assets/settings/game.json",
         "expected an object, got an array"},
        {&scene, animation("[]"), "assets/anims/a.json", "expected an object, got an array"}}},
  };
  for (const Wording& w : wordings) {
    for (const Row& row : w.rows) {
      // Fresh for each row, because rows reuse the same paths: scenes/s.json is written again and
      // again with other content.
      TempAssets a;
      for (const auto& [rel, text] : row.files) a.file(rel, text);
      // For the first row this gives "assets/scenes/s.json: /objects/0/tag: expected a string, got
      // the integer 7".
      std::string expected = row.fileAndPlace + ": " + row.fault;
      try {
        (*row.load)(a);
        // Names the group and the full message, since a row has no title of its own.
        ADD_FAILURE() << w.fault << ": no error, expected " << expected;
      } catch (const LoadError& e) {
        // The right side is a std::string, so the characters are compared and not the pointers.
        // The match is exact, stricter than in the first test: wording added at the end of a
        // message fails here.
        EXPECT_EQ(e.what(), expected) << w.fault;
      }
    }
  }
}

}  // namespace
}  // namespace gu::test
