// The stage kit: one class under many names, lists of records in scenes, declared lookups,
// shared scene sounds, one animation controller per kind of character and the guarded slot use.
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/assets/load_error.h"
#include "platform/render/text.h"
#include "stage/put_item.h"
#include "stage/stage_goods.h"
#include "state/inisial.h"
#include "support.h"

namespace gu::test {
namespace {

// Element type of the Records list in Prober. The order of the f() calls in fields() is also the
// order in which the unknown-key message lists the keys: "expected one of: name, count".
struct Step {
  std::string name;
  int count = 0;
  void fields(Fields& f) {
    // Makes a record without a name fail with "missing required key" at its own place, such as
    // /steps/0/name. A missing count is no fault and leaves the 0 from the initialiser.
    f.required("name");
    f("name", name);
    f("count", count);
  }
};

// A probe: a list field, a declared lookup of each kind, and a handler.
class Prober : public Component {
 public:
  // The mark tells two registrations of this one class apart: ProbeA is built with "A" and ProbeB
  // with "B", and Mark() records it.
  explicit Prober(std::string mark = "") : mark_(std::move(mark)) {}
  Records<Step> steps;
  std::string mode = "walk";
  // Bound from an object's name in the scene. It stays null when the key is absent, and one of the
  // fault cases depends on that.
  GameObject* bba = nullptr;
  std::string looksUp, comparesTag, setsFlag;
  AudioSource music;
  void fields(Fields& f) override {
    f("steps", steps);
    // The value has to be one of the listed words, so "fly" is refused with both choices named in
    // the message. A scene without the key keeps "walk".
    f.choice("mode", mode, {"walk", "run"});
    f("bba", bba);
    f("looks_up", looksUp);
    f("compares_tag", comparesTag);
    f("sets_flag", setsFlag);
    f("music", music);
  }
  // Declares what this component will look up, so that a scene check can find a misspelt name
  // before anything runs. Empty strings declare nothing, which lets one class serve every case: a
  // test switches on the kind of lookup it needs by giving that one field.
  void lookups(Lookups& l) override {
    if (!looksUp.empty()) l.object(looksUp);
    if (!comparesTag.empty()) l.tag(comparesTag);
    // bba is passed on even when it is null. The check then reports that the object is not set, so
    // a null test here would hide the fault that the case "a parameter set on an object that was
    // never given" expects.
    if (!setsFlag.empty()) l.parameter(bba, setsFlag);
  }
  // The name given here is the part after the dot in a scene's binding: "ProbeB.Mark" calls Mark()
  // on the component registered as ProbeB.
  void handlers(Handlers& h) override { h("Mark", &Prober::Mark); }
  void Mark() { marks.push_back(mark_); }
  // Static, so that calls from several components land in one list and their order can be
  // compared. It outlives a scene, so a test must clear it before use.
  static std::vector<std::string> marks;

 private:
  std::string mark_;
};
std::vector<std::string> Prober::marks;

// Slot 2's use, counting what its guard let through and what the camera's place refused.
class CountedUse : public PutItem {
 public:
  // The 2 ties the guard to slot 2, whose own reaction flag is Inisial::item02_interval in the
  // last test. The style decides where the camera may be and which reactions hold the use back.
  explicit CountedUse(Style style) : PutItem(2, style) {}
  int uses = 0;
  int refusals = 0;

 protected:
  void use(const std::string&) override { ++uses; }
  void refused() override { ++refusals; }
};

using Guard = PutItem::Style;

// Built once on the first call and kept until the program ends, so engines may hold a reference or
// a pointer to it for as long as they live.
const ComponentRegistry& registry() {
  static ComponentRegistry r = [] {
    ComponentRegistry x;
    // Two names for one class need a factory each, because the constructor argument differs. The
    // component still reports the name it was registered under, not a name of the C++ class.
    x.add("ProbeA", [] { return std::make_unique<Prober>("A"); });
    x.add("ProbeB", [] { return std::make_unique<Prober>("B"); });
    x.add<StageGoods>("StageGoods");
    // A default style is the strictest of the three here: in the last test it refuses a camera in
    // the next room and waits for another slot's reaction as well as its own.
    x.add("PlainUse", [] { return std::make_unique<CountedUse>(Guard{}); });
    x.add("DoorsUse", [] {
      // Lets the use through at the doors' end of the view, and lets only slot 2's own reaction
      // hold it; a reaction of slot 3 does not.
      return std::make_unique<CountedUse>(
          Guard{.view = Guard::View::AtTheDoors, .holds = Guard::Holds::OwnReaction});
    });
    x.add("AnywhereUse", [] {
      // Accepts any camera place in the table below and ignores reactions, but the input lock
      // still holds it.
      return std::make_unique<CountedUse>(
          Guard{.view = Guard::View::Anywhere, .holds = Guard::Holds::LockOnly});
    });
    return x;
  }();
  return r;
}

// Controller shared by the characters in these tests. A picture written "@walk1" is taken from the
// sprite set in use: sprites/bba/walk1.svg by default, or sprites/friend1/walk1.svg for an
// animator that gives "sprites": "sprites/friend1".
const char* kWalker = R"({"sprites": "sprites/bba", "default": "walk", "states": {
    "walk": {"length": 0.6, "loop": true, "tracks": [{"sprite": [[0, "@walk1"]]}]},
    "eat": {"length": 0.5, "loop": true, "tracks": [{"sprite": [[0, "@eat"]]}]},
    "angry": {"length": 0.4, "loop": true, "tracks": [{"sprite": [[0, "@angry"]]}]}}})";

// Writes the controller, its pictures and one sound. friend1 gets walk1.svg and deliberately no
// eat.svg or angry.svg: one fault case needs the gap, and the test of a floor's own looks expects
// the unreachable looks to be dropped because of it. Adding those pictures would break both.
void addWalkerArt(TempAssets& a) {
  a.file("anims/bba.json", kWalker);
  for (const char* picture :
       {"sprites/bba/walk1.svg", "sprites/bba/eat.svg", "sprites/bba/angry.svg",
        "sprites/friend1/walk1.svg", "sprites/items/banana.svg"})
    a.file(picture, kSquareSvg);
  a.file("sounds/bgm.json", R"({"wave": "sine", "pitch": "A4", "duration": 0.2})");
}

// Wraps a list of objects into a whole scene. Text in extra goes in front of "objects", so it must
// bring its own trailing comma, as in "sounds": {...}, followed by the objects key.
std::string scene(const std::string& objects, const std::string& extra = "") {
  return "{" + extra + R"("objects": [)" + objects + "]}";
}

// The reactions turn flags into animator parameters: banana_flg leads to the look "eat" and
// apple_flg to "angry". The tag "bba01" differs from the name "bba", so a lookup by tag cannot
// pass by matching the name.
const char* kBba =
    R"({"name": "bba", "tag": "bba01", "sprite": "sprites/bba/walk1.svg",
        "animator": {"controller": "anims/bba.json",
                     "reactions": {"banana_flg": "eat", "apple_flg": "angry"}}})";

// Gives checkScene one broken scene after another and compares the complete message, so a change
// of wording, of quoting or of the order of keys shows up here.
TEST(StageKit, EveryFaultInKitDataIsOneLocatedLine) {
  // Builds an object with one ProbeA. Placed after kBba it is the second object and its faults are
  // at /objects/1/components/0; on its own they are at /objects/0/components/0.
  auto probe = [](const std::string& fields) {
    return std::string(R"({"name": "logic", "components": [{"type": "ProbeA", )") + fields + "}]}";
  };
  struct Case {
    const char* why;
    std::string sceneText;
    const char* expected;
  };
  // Each scene holds a single fault, so that the expected line does not depend on which of several
  // faults is found first. Faults inside a record carry its index: the misspelt "cuont" in the
  // second step is at /steps/1/cuont.
  const Case cases[] = {
      {"a misspelt object looked up at run time",
       scene(std::string(kBba) + ", " + probe(R"("looks_up": "item_bak")")),
       "assets/scenes/s.json: /objects/1/components/0: ProbeA looks up \"item_bak\", which is not "
       "in the scene"},
      {"a misspelt tag compared with a pick",
       scene(std::string(kBba) + ", " + probe(R"("compares_tag": "rebar")")),
       "assets/scenes/s.json: /objects/1/components/0: ProbeA looks for the tag \"rebar\", which "
       "no object in the scene has"},
      {"a misspelt animator parameter",
       scene(std::string(kBba) + ", " + probe(R"("bba": "bba", "sets_flag": "stop_flag")")),
       "assets/scenes/s.json: /objects/1/components/0: ProbeA sets \"stop_flag\" on the animator "
       "of \"bba\" (assets/anims/bba.json), which has no such parameter"},
      {"a parameter set on an object that was never given",
       scene(probe(R"("sets_flag": "banana_flg")")),
       "assets/scenes/s.json: /objects/0/components/0: ProbeA sets \"banana_flg\" on an "
       "animator, but its object is not set"},
      {"a misspelt field in a list record",
       scene(probe(R"("steps": [{"name": "one"}, {"name": "two", "cuont": 2}])")),
       "assets/scenes/s.json: /objects/0/components/0/steps/1/cuont: unknown key; expected one of: "
       "name, count"},
      {"a record without its required field", scene(probe(R"("steps": [{"count": 2}])")),
       "assets/scenes/s.json: /objects/0/components/0/steps/0/name: missing required key "
       "\"name\""},
      {"a record of the wrong kind", scene(probe(R"("steps": [7])")),
       "assets/scenes/s.json: /objects/0/components/0/steps/0: expected an object, got the integer "
       "7"},
      {"a value outside its choices", scene(probe(R"("mode": "fly")")),
       "assets/scenes/s.json: /objects/0/components/0/mode: expected one of \"walk\", \"run\", got "
       "\"fly\""},
      {"a shared sound the scene does not name",
       scene(probe(R"("music": "@bgm")"), R"("sounds": {"bmg": "sounds/bgm.json"}, )"),
       "assets/scenes/s.json: /objects/0/components/0/music: no sound \"bgm\" in the scene's "
       "\"sounds\""},
      {"a reaction mapped onto a look the controller lacks",
       scene(R"({"name": "bba", "animator": {"controller": "anims/bba.json",
           "reactions": {"rope_flg": "trip"}}})"),
       "assets/scenes/s.json: /objects/0/animator: no look \"trip\" in assets/anims/bba.json for "
       "\"rope_flg\""},
      {"a character whose sprite set lacks a look it can reach",
       scene(R"({"name": "bba", "animator": {"controller": "anims/bba.json",
           "sprites": "sprites/friend1", "reactions": {"banana_flg": "eat"}}})"),
       "assets/scenes/s.json: /objects/0/animator: the sprite set sprites/friend1 has no picture "
       "sprites/friend1/eat.svg"},
      {"a floor's own look named like a shared one",
       scene(R"({"name": "bba", "animator": {"controller": "anims/bba.json",
           "states": {"eat": {}}}})"),
       "assets/scenes/s.json: /objects/0/animator/states/eat: a look \"eat\" exists already in "
       "assets/anims/bba.json"},
      {"a floor's own look with a misspelt key",
       scene(R"({"name": "bba", "animator": {"controller": "anims/bba.json",
           "states": {"hit": {"lenght": 1}}}})"),
       "assets/scenes/s.json: /objects/0/animator/states/hit/lenght: unknown key; expected one "
       "of: length, loop, reduced, tracks"},
      {"a floor's transition on a flag it does not declare",
       scene(R"({"name": "bba", "animator": {"controller": "anims/bba.json",
           "parameters": {"hit_flg": false}, "states": {"hit": {}},
           "transitions": [{"from": "any", "to": "hit", "when": {"hit_flag": true}}]}})"),
       "assets/scenes/s.json: /objects/0/animator/transitions/0/when/hit_flag: unknown key; "
       "expected one of: hit_flg"},
      {"a floor's transition to a look there is not",
       scene(R"({"name": "bba", "animator": {"controller": "anims/bba.json",
           "transitions": [{"from": "walk", "to": "hit"}]}})"),
       "assets/scenes/s.json: /objects/0/animator/transitions/0/to: no state \"hit\""},
      {"a prop that is not a child's name",
       scene(R"({"name": "bba", "animator": {"controller": "anims/bba.json", "props": [3]}})"),
       "assets/scenes/s.json: /objects/0/animator/props/0: expected a child's name, got the "
       "integer 3"},
      {"a good whose on-sale object has another tag",
       scene(R"({"name": "banana", "tag": "apple", "collider": {"box": [1, 1]}},
           {"name": "logic", "components": [{"type": "StageGoods",
            "goods": [{"tag": "banana", "on_sale": "banana"}]}]})"),
       "assets/scenes/s.json: /objects/1/components/0: StageGoods: the on-sale object \"banana\" "
       "of \"banana\" has the tag \"apple\": a tap on it would buy nothing"},
      {"a good's role misspelt", scene(R"({"name": "logic", "components": [{"type": "StageGoods",
            "goods": [{"tag": "banana", "role": "gaol"}]}]})"),
       "assets/scenes/s.json: /objects/0/components/0/goods/0/role: expected one of \"goal\", "
       "\"wrong\", \"none\", got \"gaol\""},
  };
  for (const Case& c : cases) {
    // New assets and a new engine for every case, so that no file or loaded scene is left over
    // from the case before.
    TempAssets a;
    addWalkerArt(a);
    a.file("scenes/s.json", c.sceneText);
    TestEngine t(a, registry());
    try {
      t.engine->checkScene("s");
      // Reached only when checkScene returned without throwing. A thrown LoadError skips it and
      // goes to the comparison in the handler.
      ADD_FAILURE() << c.why << ": no error, expected " << c.expected;
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.expected) << c.why;
    }
  }
}

// The click list names ProbeB before ProbeA, the reverse of the component list. Getting B, A
// therefore shows that handlers run in the order of the binding and that each name finds its own
// component.
TEST(StageKit, OneClassServesEveryNameAndKeepsTheNameForBindings) {
  TempAssets a;
  a.file("sprites/b.svg", kSquareSvg);
  a.file("scenes/s.json", scene(R"({"name": "c", "canvas": true, "children": [
      {"name": "b", "position": [100, 100], "sprite": "sprites/b.svg",
       "components": [{"type": "ProbeA"}, {"type": "ProbeB"}],
       "button": {"click": ["ProbeB.Mark", "ProbeA.Mark"]}}]})"));
  TestEngine t(a, registry());
  t.engine->loadSceneNow("s");
  GameObject* b = t.engine->find("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->components()[0]->typeName(), "ProbeA");
  EXPECT_EQ(b->components()[1]->typeName(), "ProbeB");
  // The list is static and may hold marks from an earlier scene or test.
  Prober::marks.clear();
  // Two steps at the button's position, [100, 100], make one click: the input flags go from true,
  // true, false to false, false, true. The marks are compared after the second step only.
  t.stepAt({100, 100}, true, true, false);
  t.stepAt({100, 100}, false, false, true);
  EXPECT_EQ(Prober::marks, (std::vector<std::string>{"B", "A"}));
}

TEST(StageKit, RecordsBindInOrderAndPriceTagsShowTheListsPrices) {
  TempAssets a;
  addWalkerArt(a);
  // The label starts as "999" so that the "300" read at the end can have come only from the good's
  // price. "label" in the good names the parent, price_banana, while the text sits on its child.
  a.file("scenes/s.json", scene(R"({"name": "banana", "tag": "banana", "collider": {"box": [1, 1]}},
      {"name": "price_banana", "children": [{"name": "label", "text": {"literal": "999"}}]},
      {"name": "logic", "components": [{"type": "StageGoods", "goods": [
        {"tag": "banana", "price": 300, "sprite": "sprites/items/banana.svg",
         "on_sale": "banana", "label": "price_banana", "role": "goal"},
        {"tag": "apple", "penalty": 2.5, "reaction": "sour_flg"}]}]})"));
  TestEngine t(a, registry());
  t.engine->loadSceneNow("s");
  const StageGoods* goods = StageGoods::of(*t.engine->scene());
  // Asserted rather than expected, because the next lines dereference the pointer. The size check
  // after it protects the indexing of the second good in the same way.
  ASSERT_TRUE(goods);
  ASSERT_EQ(goods->goods.size(), 2u);
  const Good& banana = goods->goods[0];
  EXPECT_EQ(banana.kind(), Good::Role::Goal);
  // With no "reaction" key the flag is made from the tag, so "banana" gives "banana_flg". The
  // apple below names "sour_flg" itself, and that replaces "apple_flg".
  EXPECT_EQ(banana.flag(), "banana_flg");
  // The name in the scene has been resolved to the very object in it, so pointers can be compared.
  EXPECT_EQ(banana.on_sale, t.engine->find("banana"));
  const Good& apple = goods->goods[1];
  EXPECT_EQ(apple.kind(), Good::Role::Wrong) << "a wrong item unless the list says otherwise";
  EXPECT_FLOAT_EQ(apple.penalty, 2.5f);
  EXPECT_EQ(apple.flag(), "sour_flg");
  EXPECT_EQ(t.engine->find("label")->text()->literal, "300") << "the price is written once";
}

TEST(StageKit, FieldsNamingOneSceneSoundDriveOneSource) {
  TempAssets a;
  addWalkerArt(a);
  // Both components name "@bgm", an entry of the scene's "sounds". An entry may be an object with
  // "loop" as here, or a plain path as in the fault case above.
  a.file("scenes/s.json",
         scene(R"({"name": "one", "components": [{"type": "ProbeA", "music": "@bgm"}]},
                  {"name": "two", "components": [{"type": "ProbeB", "music": "@bgm"}]})",
               R"("sounds": {"bgm": {"sound": "sounds/bgm.json", "loop": true}}, )"));
  TestEngine t(a, registry());
  t.engine->loadSceneNow("s");
  // The cast is valid because ProbeA and ProbeB both create a Prober and it is the first component
  // of each object. It returns a reference, so that play() and stop() act on the component's own
  // field and not on a copy.
  auto music = [&](const char* object) -> AudioSource& {
    return static_cast<Prober*>(t.engine->find(object)->components()[0].get())->music;
  };
  music("one").play();
  EXPECT_TRUE(music("two").isPlaying()) << "one script starts the music";
  music("two").stop();
  EXPECT_FALSE(music("one").isPlaying()) << "another stops it";
}

TEST(StageKit, ReactionFlagsPlayTheirLooksInTheCharactersOwnPictures) {
  TempAssets a;
  addWalkerArt(a);
  // Three characters on one controller: bba uses its default pictures, friend swaps the sprite set
  // and has no reactions, and own gives its reaction as an object with both a look and a picture.
  a.file("scenes/s.json", scene(std::string(kBba) + R"(,
      {"name": "friend", "sprite": "sprites/friend1/walk1.svg",
       "animator": {"controller": "anims/bba.json", "sprites": "sprites/friend1"}},
      {"name": "own", "sprite": "sprites/bba/walk1.svg",
       "animator": {"controller": "anims/bba.json",
                    "reactions": {"banana_flg": {"state": "eat",
                                                 "sprite": "sprites/items/banana.svg"}}}})"));
  TestEngine t(a, registry());
  t.engine->loadSceneNow("s");
  // The flags and first looks are read after a step, here and below, since it is the step that
  // moves the animator on.
  t.step();
  GameObject* bba = t.engine->find("bba");
  Animator& anim = *bba->animator();
  EXPECT_EQ(bba->sprite()->image().path, "sprites/bba/walk1.svg");
  EXPECT_EQ(t.engine->find("friend")->sprite()->image().path, "sprites/friend1/walk1.svg");
  anim.setBool("banana_flg", true);
  t.step();
  EXPECT_EQ(anim.currentState(), "eat");
  EXPECT_EQ(bba->sprite()->image().path, "sprites/bba/eat.svg");
  // No transition back is written anywhere in the scene. A reaction brings its own return to the
  // default look when its flag is cleared, unlike the hand-written transitions in the next test.
  anim.setBool("banana_flg", false);
  t.step();
  EXPECT_EQ(anim.currentState(), "walk") << "the flag cleared: back to walking";
  Animator& own = *t.engine->find("own")->animator();
  own.setBool("banana_flg", true);
  t.step();
  EXPECT_EQ(t.engine->find("own")->sprite()->image().path, "sprites/items/banana.svg")
      << "a reaction may bring its own picture";
  // Parameters made from reactions belong to one animator. The friend shares the controller file
  // but did not ask for banana_flg, so it must not have it.
  EXPECT_FALSE(t.engine->find("friend")->animator()->hasParameter("banana_flg"));
}

// Floor 10's way: the floor's own looks and flags over the shared walk, a prop on her (the tub)
// hidden in every look but the one that shows it.
TEST(StageKit, AFloorsOwnLooksJoinTheSharedControllerAndItsPropsHideElsewhere) {
  TempAssets a;
  addWalkerArt(a);
  // "hit" has a track for the tub and "held" has none, so the tub should show in the first and
  // stay hidden in the second. The only way back written here is from "held" to "walk".
  a.file("scenes/s.json", scene(R"({"name": "friend", "sprite": "sprites/friend1/walk1.svg",
       "children": [{"name": "tub", "sprite": "sprites/bba/walk1.svg"}],
       "animator": {"controller": "anims/bba.json", "sprites": "sprites/friend1",
                    "parameters": {"hit_flg": false, "held_flg": false}, "props": ["tub"],
                    "states": {"hit": {"length": 0.5, "tracks": [
                                 {"sprite": [[0, "@walk1"]], "rotation": [[0, 0], [0.5, 30]]},
                                 {"target": "tub", "alpha": [[0, 0.5], [0.5, 1]]}]},
                               "held": {"tracks": [{"offset": [[0, [0, 1]]]}]}},
                    "transitions": [
                      {"from": "any", "to": "hit", "when": {"hit_flg": true}},
                      {"from": "any", "to": "held", "when": {"held_flg": true, "hit_flg": false}},
                      {"from": "held", "to": "walk", "when": {"held_flg": false}}]}})"));
  TestEngine t(a, registry());
  t.engine->loadSceneNow("s");
  t.step();
  GameObject* tub = t.engine->find("tub");
  Animator& anim = *t.engine->find("friend")->animator();
  EXPECT_EQ(tub->pose().alpha, 0) << "the prop is hidden while she walks";
  std::vector<std::string> looks;
  // The looks are expected in alphabetical order, the order in which the controller's states are
  // walked, not the order of the scene.
  for (auto& [name, clip] : anim.controller().states) looks.push_back(name);
  EXPECT_EQ(looks, (std::vector<std::string>{"held", "hit", "walk"}))
      << "the shared looks she cannot reach (eat, angry: not in her set) are left out";
  anim.setBool("held_flg", true);
  t.step();
  EXPECT_EQ(anim.currentState(), "held");
  EXPECT_EQ(tub->pose().alpha, 0) << "and in a look of her own that does not show it";
  // held_flg is still true at this point. The transition to "held" also asks for hit_flg to be
  // false, so the two conditions cannot both be met and "hit" wins.
  anim.setBool("hit_flg", true);
  // The tracks start at alpha 0.5 and rotation 0, exactly the bounds checked below. Several steps
  // are needed for the clip to move past them, since both comparisons are strict.
  t.step(15);
  EXPECT_EQ(anim.currentState(), "hit");
  EXPECT_GT(tub->pose().alpha, 0.5f) << "the look that fades it in shows it";
  EXPECT_GT(t.engine->find("friend")->pose().rotation, 0);
  // Clearing both flags meets the condition of the transition to "walk", but that one starts from
  // "held" and not from "hit", so nothing moves.
  anim.setBool("hit_flg", false);
  anim.setBool("held_flg", false);
  t.step();
  EXPECT_EQ(anim.currentState(), "hit") << "her floor wrote no way back from the hit";
}

TEST(StageKit, APlayersGameLogsAMisspeltFlagOnceAndPlaysOn) {
  TempAssets a;
  addWalkerArt(a);
  a.file("scenes/s.json", scene(kBba));
  // The services are filled in by hand to switch strictContent off, which makes a misspelt flag a
  // line in the log instead of an exception. The store and the log are passed as pointers; they
  // are declared before the engine and so are destroyed after it.
  EngineServices s;
  s.assets = AssetRoot(a.root());
  s.registry = &registry();
  MemoryStore store;
  Log log;
  s.store = &store;
  s.log = &log;
  s.strictContent = false;
  Engine engine(std::move(s));
  engine.loadSceneNow("s");
  Animator& anim = *engine.find("bba")->animator();
  // Set twice on purpose: the second call has to add no second line, or a fault repeated in every
  // frame would flood the log.
  anim.setBool("banan_flg", true);
  anim.setBool("banan_flg", true);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0],
            "content fault: the animator of \"bba\" (assets/anims/bba.json) has no parameter "
            "\"banan_flg\"");
}

TEST(StageKit, ALookupThatWasNotDeclaredIsAFault) {
  TempAssets a;
  // The probe gives no "looks_up", so it declares nothing, while item_back does exist in the
  // scene. The exception can therefore come only from the missing declaration, not from a missing
  // object.
  a.file("scenes/s.json", scene(R"({"name": "logic", "components": [{"type": "ProbeA"}]},
      {"name": "item_back"})"));
  TestEngine t(a, registry());
  t.engine->loadSceneNow("s");
  Component& probe = *t.engine->find("logic")->components()[0];
  EXPECT_THROW(probe.find("item_back"), ContentFault);
}

TEST(StageKit, TheGuardedSlotUseLetsThroughWhatItsStyleAllows) {
  // One row per situation: the camera's x, four state flags, then the expected counts. Both counts
  // at 0 mean that the guard held the tap back silently; a refusal is counted only for a wrong
  // camera place.
  struct Case {
    const char* why;
    const char* use;
    float cameraX;
    int lock, ownReaction, otherReaction, decided;
    int uses, refusals;
  };
  // Example: "DoorsUse" with the camera at 3 and nothing else set expects 0 uses and 1 refusal.
  // The same row with the stage decided expects 0 and 0, so the decided state must be tested
  // before the camera's place.
  const Case cases[] = {
      {"the plain use, nothing holding", "PlainUse", 0, 0, 0, 0, 0, 1, 0},
      {"the plain use from the next room is refused", "PlainUse", 8, 0, 0, 0, 0, 0, 1},
      {"the plain use waits for any slot's reaction", "PlainUse", 0, 0, 0, 1, 0, 0, 0},
      {"the plain use under the input lock", "PlainUse", 0, 1, 0, 0, 0, 0, 0},
      {"no use once the stage is decided", "PlainUse", 0, 0, 0, 0, 1, 0, 0},
      {"at the doors: on the camera's way is refused", "DoorsUse", 3, 0, 0, 0, 0, 0, 1},
      {"at the doors: the doors' end itself", "DoorsUse", -0.11f, 0, 0, 0, 0, 1, 0},
      {"at the doors: another slot's reaction holds nothing", "DoorsUse", -0.11f, 0, 0, 1, 0, 1, 0},
      {"at the doors: its own reaction holds it", "DoorsUse", -0.11f, 0, 1, 0, 0, 0, 0},
      {"at the doors: a decided stage refuses nothing", "DoorsUse", 3, 0, 0, 0, 1, 0, 0},
      {"anywhere: the next room too", "AnywhereUse", 8, 0, 0, 0, 0, 1, 0},
      {"anywhere: its own reaction holds nothing", "AnywhereUse", 0, 0, 1, 1, 0, 1, 0},
      {"anywhere: the input lock holds it", "AnywhereUse", 0, 1, 0, 0, 0, 0, 0},
  };
  TempAssets a;
  a.file("scenes/s.json", scene(R"({"name": "item02"}, {"name": "cam"},
      {"name": "logic", "components": [{"type": "StageGoods", "goods": []}]},
      {"name": "PlainUse", "components": [{"type": "PlainUse", "mainCamera": "cam"}]},
      {"name": "DoorsUse", "components": [{"type": "DoorsUse", "mainCamera": "cam"}]},
      {"name": "AnywhereUse", "components": [{"type": "AnywhereUse", "mainCamera": "cam"}]})"));
  TestEngine t(a, registry());
  for (const Case& c : cases) {
    // Loading the scene again creates new components, so both counters start from 0 in every row.
    t.engine->loadSceneNow("s");
    // These values are static and survive the loading of a scene. The reset has to come before the
    // assignments below, or it would wipe the row's settings.
    Inisial::stageStateReset();
    Inisial::goal_move = 0;
    Inisial::popup_lock = c.lock;
    // Slot 2 is the slot CountedUse was built with, so item02_interval is its own reaction, and
    // item03_interval stands for any other slot.
    Inisial::item02_interval = c.ownReaction;
    Inisial::item03_interval = c.otherReaction;
    Inisial::game_goal = c.decided;
    t.engine->find("cam")->setPosition({c.cameraX, 0, 0});
    auto* use = t.engine->find(c.use)->component<CountedUse>();
    ASSERT_TRUE(use) << c.why;
    // The tap goes through the guard in PutItem, which then calls use(), refused() or neither.
    use->Touch_Item();
    EXPECT_EQ(use->uses, c.uses) << c.why;
    EXPECT_EQ(use->refusals, c.refusals) << c.why;
  }
  // Leaves the shared state clean for whatever test runs next in the same process.
  Inisial::stageStateReset();
}

}  // namespace
}  // namespace gu::test
