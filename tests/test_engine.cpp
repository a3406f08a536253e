// The engine's promises to the game: the order of component steps, hidden objects, the point
// overlap rule, trigger enter versus stay, UI clicks versus drags, and animator transitions.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "support.h"

namespace gu::test {
namespace {

// Writes "<object>.<step>" to the log for every step it gets.
class Probe : public Component {
 public:
  // When not empty, every frame step asks for this scene. The engine only changes scenes at the
  // start of its next frame, so the rest of the current frame still runs.
  std::string scene_to_load;
  // Written in the scene as an object's name and null when the scene leaves it out. It lets one
  // object wake another in the middle of the frame steps.
  GameObject* show_on_frame = nullptr;
  void fields(Fields& f) override {
    f("scene_to_load", scene_to_load);
    f("show_on_frame", show_on_frame);
  }
  // These are the names a scene's "button" and "events" entries refer to, as in "Probe.Clicked".
  // The capitalised notes therefore come from UI controls, and the lower-case down, drag and up
  // from pointer steps on a world collider.
  void handlers(Handlers& h) override {
    h("Clicked", &Probe::Clicked);
    h("Down", &Probe::Down);
    h("Drag", &Probe::Drag);
    h("EndDrag", &Probe::EndDrag);
    h("Up", &Probe::Up);
  }
  void sceneStart() override { note("start"); }
  void setUp() override { note("setup"); }
  void frame() override {
    // Noted before anything is loaded or shown, so whatever the call sets off appears after this
    // line in the log.
    note("frame");
    if (!scene_to_load.empty()) engine().loadScene(scene_to_load);
    if (show_on_frame) show_on_frame->show();
  }
  void destroyed() override { note("destroy"); }
  void pointerDown() override { note("down"); }
  void pointerDrag() override { note("drag"); }
  void pointerUp() override { note("up"); }
  void triggerEnter(Collider& other) override { note("enter:" + other.object->name()); }
  void triggerStay(Collider& other) override { note("stay:" + other.object->name()); }
  void Clicked() { note("Clicked"); }
  void Down() { note("Down"); }
  void Drag() { note("Drag"); }
  void EndDrag() { note("EndDrag"); }
  void Up() { note("Up"); }

 private:
  void note(const std::string& what) { engine().log().write(object().name() + "." + what); }
};

// Built once on first use and shared by every test here, so the scenes can name Probe as a
// component type.
const ComponentRegistry& registry() {
  static ComponentRegistry r = [] {
    ComponentRegistry x;
    x.add<Probe>("Probe");
    return x;
  }();
  return r;
}

// Hands over the lines and empties the log, so each expectation covers only what happened since
// the last take.
std::vector<std::string> take(Log& log) {
  auto lines = log.lines();
  log.clear();
  return lines;
}

using Lines = std::vector<std::string>;

TEST(Steps, SceneStartThenSetUpThenFrameAcrossObjectsAndASceneChange) {
  TempAssets a;
  a.file("scenes/one.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe"}]},
      {"name": "B", "components": [{"type": "Probe", "scene_to_load": "two"}]}]})");
  a.file("scenes/two.json", R"({"objects": [{"name": "C", "components": [{"type": "Probe"}]}]})");
  TestEngine t(a, registry());
  t.engine->loadScene("one");
  t.step();
  // Each kind of step runs over all objects before the next kind begins, so a set-up can count on
  // every scene start having run.
  EXPECT_EQ(take(t.log), (Lines{"A.start", "B.start", "A.setup", "B.setup", "A.frame", "B.frame"}));
  // B asked for "two" during the frame: it loads at the start of the next one.
  EXPECT_EQ(t.engine->sceneName(), "one");
  t.step();
  // The old scene's objects are destroyed before the new one starts, and C gets all three of its
  // steps within that same frame.
  EXPECT_EQ(take(t.log), (Lines{"A.destroy", "B.destroy", "C.start", "C.setup", "C.frame"}));
  EXPECT_EQ(t.engine->sceneName(), "two");
}

TEST(Steps, TheFirstSceneChangeAskedForInAFrameWins) {
  TempAssets a;
  a.file("scenes/one.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "scene_to_load": "two"}]},
      {"name": "B", "components": [{"type": "Probe", "scene_to_load": "three"}]}]})");
  a.file("scenes/two.json", R"({"objects": []})");
  a.file("scenes/three.json", R"({"objects": []})");
  TestEngine t(a, registry());
  t.engine->loadScene("one");
  // Both ask during the first frame, A before B, and the second frame does the loading. If the
  // last request won, "three" would be loaded.
  t.step(2);
  EXPECT_EQ(t.engine->sceneName(), "two");
}

TEST(Steps, HiddenObjectsAreNotFoundGetNoStepsAndWakeWhenShown) {
  TempAssets a;
  a.file("sprites/sq.svg", kSquareSvg);
  a.file("scenes/s.json", R"({"objects": [
      {"name": "Shower", "components": [{"type": "Probe"}]},
      {"name": "Parent", "shown": false, "children": [
        {"name": "Child", "sprite": "sprites/sq.svg", "collider": {"box": [1, 1]},
         "components": [{"type": "Probe"}]}]}]})");
  TestEngine t(a, registry());
  t.engine->loadScene("s");
  t.step(2);
  // Two frames give one start and one set-up but two frame steps, and nothing at all from Child.
  EXPECT_EQ(take(t.log), (Lines{"Shower.start", "Shower.setup", "Shower.frame", "Shower.frame"}));
  EXPECT_EQ(t.engine->find("Child"), nullptr) << "a child of a hidden parent is hidden too";
  EXPECT_EQ(t.engine->find("Parent"), nullptr);
  EXPECT_EQ(t.engine->overlapPoint({0, 0}), nullptr) << "hidden colliders are not hit";
  EXPECT_TRUE(t.engine->drawList().items.empty()) << "hidden sprites are not drawn";
  // The middle of the screen is the world's origin, where Child's collider lies, so this press and
  // release would reach it if hidden colliders took input.
  t.stepAt({360, 640}, true, true, false);
  t.stepAt({360, 640}, false, false, true);
  // Searching backwards from position 0 can only match at the very beginning, so this asks whether
  // the line starts with "Child".
  for (auto& line : take(t.log)) EXPECT_EQ(line.rfind("Child", 0), std::string::npos) << line;

  t.engine->scene()->findAny("Parent")->show();
  t.step();
  // Shown between two frames, Child gets its start and set-up before any object's frame step, and
  // then takes its normal place in scene order.
  EXPECT_EQ(take(t.log), (Lines{"Child.start", "Child.setup", "Shower.frame", "Child.frame"}));
  EXPECT_NE(t.engine->find("Child"), nullptr);
}

TEST(Steps, AnObjectShownDuringAFrameStepIsSetUpAndSteppedLaterInThatFrame) {
  TempAssets a;
  a.file("scenes/s.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "show_on_frame": "B"}]},
      {"name": "B", "shown": false, "components": [{"type": "Probe"}]}]})");
  TestEngine t(a, registry());
  t.engine->loadScene("s");
  t.step();
  // B wakes after A's frame step has begun, so its start and set-up come in the middle of the
  // frame steps and its own frame step still follows in the same frame.
  EXPECT_EQ(take(t.log), (Lines{"A.start", "A.setup", "A.frame", "B.start", "B.setup", "B.frame"}));
}

// Several colliders under one point: the one drawn on top wins (highest sorting order, then
// later in the scene).
TEST(Physics, PointOverlapTakesTheColliderDrawnOnTop) {
  struct Case {
    const char* why;
    const char* objects;
    const char* expected;  // tag, or "" for none
  };
  // In the last case the offset is scaled too: the centre is 1 + 2 * -0.5 = 0 and the box reaches
  // 0.2 to each side, so the origin is hit. An unscaled offset would put the centre at 0.5 and
  // miss.
  const Case cases[] = {
      {"one collider", R"([{"name": "a", "tag": "A", "collider": {"box": [2, 2]}}])", "A"},
      {"outside every collider",
       R"([{"name": "a", "tag": "A", "position": [5, 0], "collider": {"box": [1, 1]}}])", ""},
      {"equal order: the later object", R"([{"name": "a", "tag": "A", "collider": {"box": [2, 2]}},
          {"name": "b", "tag": "B", "collider": {"circle": 1}}])",
       "B"},
      {"higher sorting order beats scene order", R"([
          {"name": "a", "tag": "A", "sprite": {"image": "sprites/sq.svg", "order": 5}, "collider": {"box": [2, 2]}},
          {"name": "b", "tag": "B", "sprite": {"image": "sprites/sq.svg", "order": 1}, "collider": {"box": [2, 2]}}])",
       "A"},
      {"triggers are hit too",
       R"([{"name": "a", "tag": "A", "collider": {"box": [2, 2], "trigger": true}}])", "A"},
      {"hidden ones are skipped", R"([{"name": "a", "tag": "A", "collider": {"box": [2, 2]}},
          {"name": "b", "tag": "B", "shown": false, "collider": {"box": [2, 2]}}])",
       "A"},
      {"the collider follows scale and offset",
       R"([{"name": "a", "tag": "A", "position": [1, 0], "scale": 2,
          "collider": {"box": [0.2, 0.2], "offset": [-0.5, 0]}}])",
       "A"},
  };
  for (const Case& c : cases) {
    TempAssets a;
    a.file("sprites/sq.svg", kSquareSvg);
    a.file("scenes/s.json", std::string(R"({"objects": )") + c.objects + "}");
    TestEngine t(a, registry());
    t.engine->loadScene("s");
    t.step();
    Collider* hit = t.engine->overlapPoint({0, 0});
    // No hit is written as "", so a case that expects nothing compares like the others.
    EXPECT_EQ(hit ? hit->object->tag() : "", c.expected) << c.why;
  }
}

// The zone reaches 0.5 from the origin and the ball's radius is 0.25, so they overlap while the
// ball's x is below 0.75 either way: 0.6, 0.3 and 0 are contacts, 3 and 5 are not.
TEST(Physics, TriggerEnterOnceThenStayUntilApartThenEnterAgain) {
  TempAssets a;
  a.file("scenes/s.json", R"({"objects": [
      {"name": "zone", "collider": {"box": [1, 1], "trigger": true}, "components": [{"type": "Probe"}]},
      {"name": "ball", "position": [5, 0], "collider": {"circle": 0.25}}]})");
  TestEngine t(a, registry());
  t.engine->loadScene("s");
  t.step();
  // Throws away the lines of the first frame, in which the ball is still far off.
  take(t.log);
  GameObject* ball = t.engine->find("ball");
  auto moveBallAndStep = [&](float x) {
    ball->setPosition({x, 0, 0});
    t.step();
    Lines out;
    // Only contact lines hold a colon, so this drops the frame notes that every step adds.
    for (auto& l : take(t.log))
      if (l.find(":") != std::string::npos) out.push_back(l);
    return out;
  };
  EXPECT_EQ(moveBallAndStep(0.6f), (Lines{"zone.enter:ball"})) << "touching edges count";
  EXPECT_EQ(moveBallAndStep(0.3f), (Lines{"zone.stay:ball"}));
  EXPECT_EQ(moveBallAndStep(0.0f), (Lines{"zone.stay:ball"}));
  EXPECT_EQ(moveBallAndStep(3.0f), (Lines{}));
  EXPECT_EQ(moveBallAndStep(0.0f), (Lines{"zone.enter:ball"}));
  // The ball ends well inside the zone, so the silence that follows comes from the hiding and not
  // from distance.
  t.engine->find("zone")->hide();
  EXPECT_EQ(moveBallAndStep(0.1f), (Lines{})) << "a hidden trigger reports nothing";
}

// Here the probe sits on the ball, which is no trigger itself, and the zone has none, so each line
// proves that the other side of the contact is told as well.
TEST(Physics, BothObjectsOfAContactHearOfIt) {
  TempAssets a;
  a.file("scenes/s.json", R"({"objects": [
      {"name": "zone", "collider": {"box": [1, 1], "trigger": true}},
      {"name": "ball", "collider": {"circle": 0.25}, "components": [{"type": "Probe"}]}]})");
  TestEngine t(a, registry());
  t.engine->loadScene("s");
  t.step(2);
  Lines contacts;
  for (auto& l : take(t.log))
    if (l.find(":") != std::string::npos) contacts.push_back(l);
  EXPECT_EQ(contacts, (Lines{"ball.enter:zone", "ball.stay:zone"}));
}

// One scene with a world collider behind a canvas. Positions inside the canvas are in screen
// units, so gesture paths can use them directly.
class UiRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    a.file("sprites/sq.svg", kSquareSvg);
    a.file("scenes/ui.json", R"({"objects": [
        {"name": "thing", "tag": "thing", "collider": {"box": [5, 10]}, "components": [{"type": "Probe"}]},
        {"name": "Canvas", "canvas": true, "children": [
          {"name": "button", "position": [100, 100], "sprite": "sprites/sq.svg",
           "components": [{"type": "Probe"}], "button": {"click": "Probe.Clicked"},
           "children": [{"name": "label", "sprite": {"image": "sprites/sq.svg", "size": [20, 20]}}]},
          {"name": "slot", "position": [400, 100], "sprite": "sprites/sq.svg",
           "components": [{"type": "Probe"}],
           "events": {"down": "Probe.Down", "drag": "Probe.Drag", "end_drag": "Probe.EndDrag", "up": "Probe.Up"}},
          {"name": "backdrop", "position": [360, 1100], "sprite": {"image": "sprites/sq.svg", "size": [720, 200]}}
        ]}]})");
    t = std::make_unique<TestEngine>(a, registry());
    t->engine->loadScene("ui");
    t->step();
    // Start and set-up lines are dropped here, so a test's first gesture sees only its own notes.
    take(t->log);
  }
  // Presses at the first point, holds through the ones after it and releases at the last, one
  // frame for each. A single point is a tap: the press and the release fall on the same spot. The
  // path must not be empty.
  Lines gesture(std::vector<Vec2> path) {
    t->stepAt(path.front(), true, true, false);
    for (size_t i = 1; i < path.size(); ++i) t->stepAt(path[i], true, false, false);
    t->stepAt(path.back(), false, false, true);
    Lines out;
    for (auto& l : take(t->log))
      if (l.find(".frame") == std::string::npos) out.push_back(l);
    return out;
  }
  TempAssets a;
  // Declared after the assets, so it is destroyed first and the engine is gone before its asset
  // folder.
  std::unique_ptr<TestEngine> t;
};

TEST_F(UiRouting, ClickAndDragCases) {
  struct Case {
    const char* why;
    std::vector<Vec2> path;
    Lines expected;
  };
  // The wobble moves about 5.8 units, 5 across and 3 down, and stays a tap; the drag's first move
  // of 20 counts. The distance that makes a drag lies between the two.
  const std::vector<Case> cases = {
      {"a tap on a button clicks once", {{100, 100}}, {"button.Clicked"}},
      {"a press that wanders within the button still clicks",
       {{90, 90}, {120, 110}},
       {"button.Clicked"}},
      {"a release off the button does not click", {{100, 100}, {300, 300}}, {}},
      {"a press on the button's own child image reaches the button",
       {{100, 100}, {100, 100}},
       {"button.Clicked"}},
      {"a tap on a drag image: down and up, no drag", {{400, 100}}, {"slot.Down", "slot.Up"}},
      {"a small wobble is not a drag", {{400, 100}, {405, 103}}, {"slot.Down", "slot.Up"}},
      {"a drag: down, drag per moved frame, up, end of drag",
       {{400, 100}, {420, 100}, {450, 150}},
       {"slot.Down", "slot.Drag", "slot.Drag", "slot.Up", "slot.EndDrag"}},
      {"a UI image blocks the collider beneath", {{360, 1100}}, {}},
      {"a press on the world reaches the collider",
       {{360, 640}, {370, 650}},
       {"thing.down", "thing.drag", "thing.up"}},
  };
  // All cases share one engine and scene. Every path ends in a release, so no press is carried
  // over into the next case.
  for (const Case& c : cases) EXPECT_EQ(gesture(c.path), c.expected) << c.why;
}

TEST_F(UiRouting, AHeldButtonPressesInWithItsChildren) {
  // Returns a copy, because the draw list changes with each step. An unknown name gives an empty
  // item, whose size of 0 fails the checks.
  auto itemOf = [&](const char* name) {
    for (auto& d : t->engine->drawList().items)
      if (*d.object == name) return d;
    return DrawItem{};
  };
  float size = itemOf("button").size.x;
  // Pressed 10 units to the right of the centre on purpose: shrinking about the pointer would move
  // the centre to 110 - 10 * 0.94 = 100.6, while shrinking about itself leaves it at 100.
  t->stepAt({110, 100}, true, true, false);
  EXPECT_FLOAT_EQ(itemOf("button").size.x, size * 0.94f);
  EXPECT_FLOAT_EQ(itemOf("label").size.x, 20 * 0.94f);
  EXPECT_FLOAT_EQ(itemOf("button").centre.x, 100) << "about its own centre";
  t->stepAt({110, 100}, false, false, true);
  EXPECT_FLOAT_EQ(itemOf("button").size.x, size) << "back once let go";
}

// The button disappears between the press and the release, so the release at the same spot must
// not click it.
TEST_F(UiRouting, AControlHiddenWhilePressedGetsNoRelease) {
  t->stepAt({100, 100}, true, true, false);
  t->engine->find("button")->hide();
  t->stepAt({100, 100}, false, false, true);
  for (auto& l : take(t->log)) EXPECT_EQ(l.find("Clicked"), std::string::npos);
}

TEST(Animation, TransitionsFollowTheBooleansAndClipEnds) {
  TempAssets a;
  a.file("sprites/a.svg", kSquareSvg)
      .file("sprites/b.svg", kSquareSvg)
      .file("sprites/c.svg", kSquareSvg);
  // Only "closing" has a length and an at_end transition; the others wait for a boolean. "open"
  // has no track for the leaf, which is what later shows that leaving "closed" resets the leaf's
  // pose.
  a.file("anims/door.json", R"({
      "parameters": {"close_flg": false, "broken": false},
      "default": "open",
      "states": {
        "open": {"tracks": [{"sprite": [[0, "sprites/a.svg"]]}]},
        "closing": {"length": 0.5, "tracks": [{"target": "leaf", "offset": [[0, [0, 0]], [0.5, [1, 0]]]},
                                              {"sprite": [[0, "sprites/b.svg"]]}]},
        "closed": {"tracks": [{"target": "leaf", "offset": [[0, [1, 0]]]}]},
        "wreck": {"tracks": [{"sprite": [[0, "sprites/c.svg"]]}]}
      },
      "transitions": [
        {"from": "open", "to": "closing", "when": {"close_flg": true}},
        {"from": "closing", "to": "closed", "at_end": true},
        {"from": "closed", "to": "open", "when": {"close_flg": false}},
        {"from": "any", "to": "wreck", "when": {"broken": true}}
      ]})");
  a.file("scenes/s.json", R"({"objects": [{"name": "Controller", "sprite": "sprites/a.svg",
      "animator": "anims/door.json", "children": [{"name": "leaf"}]}]})");
  TestEngine t(a, registry());
  t.engine->loadScene("s");
  t.step();
  GameObject* c = t.engine->find("Controller");
  GameObject* leaf = t.engine->find("leaf");
  Animator& anim = *c->animator();
  EXPECT_EQ(anim.currentState(), "open");
  anim.setBool("close_flg", true);
  t.step();
  EXPECT_EQ(anim.currentState(), "closing");
  EXPECT_EQ(c->sprite()->image().path, "sprites/b.svg");
  t.step(14);  // 15 frames = 0.25 s into the 0.5 s clip
  // Halfway through the clip the offset is halfway from 0 to 1. A frame moves it by 1/30, about
  // 0.033, so the tolerance allows for one frame and not for two.
  EXPECT_NEAR(leaf->pose().offset.x, 0.5f, 0.04f);
  // That makes 30 frames, the full 0.5 s. The at_end transition is taken by the frame after the
  // one that reaches the end.
  t.step(15);
  EXPECT_EQ(anim.currentState(), "closing") << "the clip has just reached its end";
  t.step();
  EXPECT_EQ(anim.currentState(), "closed");
  EXPECT_FLOAT_EQ(leaf->pose().offset.x, 1.0f);
  EXPECT_FLOAT_EQ(leaf->localPosition().x, 0.0f) << "clips pose on top of the transform";
  anim.setBool("close_flg", false);
  t.step();
  EXPECT_EQ(anim.currentState(), "open");
  EXPECT_FLOAT_EQ(leaf->pose().offset.x, 0.0f) << "a state without a track resets the pose";
  anim.setBool("broken", true);
  t.step();
  EXPECT_EQ(anim.currentState(), "wreck");
  // The flag is still true, so the condition of the "any" transition holds again in this frame.
  t.step();
  EXPECT_EQ(anim.currentState(), "wreck") << "\"any\" does not restart the state it leads to";
  EXPECT_THROW(anim.setBool("no_such_flag", true), ContentFault) << "a misspelt flag is an error";
  // Reading an unknown flag gives false, while writing one throws.
  EXPECT_FALSE(anim.getBool("no_such_flag"));
}

// A camera height of 10 on a screen 1280 high makes one world unit 128 pixels, and the camera at x
// = 1 puts that x in the middle of the screen, at 360.
TEST(Rendering, DrawListPlacesWorldThroughTheCameraThenTheCanvas) {
  TempAssets a;
  a.file("sprites/sq.svg", kSquareSvg);
  a.file("scenes/s.json", R"({"objects": [
      {"name": "Main Camera", "position": [1, 0], "camera": {"height": 10}},
      {"name": "front", "position": [1, 1], "sprite": {"image": "sprites/sq.svg", "order": 2}},
      {"name": "back", "position": [2, 0], "scale": [2, 1], "rotation": 90, "sprite": "sprites/sq.svg"},
      {"name": "Canvas", "canvas": true, "children": [
        {"name": "panel", "position": [100, 50], "sprite": "sprites/sq.svg",
         "children": [{"name": "caption", "position": [10, 0], "scale": 0.5,
                        "text": {"literal": "Hello", "size": 40}}]}]}]})");
  TestEngine t(a, registry());
  t.engine->loadScene("s");
  t.step();
  auto& items = t.engine->drawList().items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(*items[0].object, "back") << "lower sorting order first";
  // The object at x = 2 is one unit right of the camera, hence 128 pixels right of the middle.
  EXPECT_FLOAT_EQ(items[0].centre.x, 360 + 128);
  EXPECT_FLOAT_EQ(items[0].size.x, 256);
  EXPECT_FLOAT_EQ(items[0].rotation, -90) << "counter-clockwise in the world is clockwise negative";
  EXPECT_EQ(*items[1].object, "front");
  // World y grows upwards and screen y downwards, so one unit up is 128 pixels less.
  EXPECT_FLOAT_EQ(items[1].centre.y, 640 - 128);
  EXPECT_EQ(*items[2].object, "panel");
  EXPECT_EQ(*items[3].object, "caption");
  // A child's place adds to its parent's, 100 + 10, and its scale shrinks the text as well: 40 *
  // 0.5 = 20.
  EXPECT_FLOAT_EQ(items[3].centre.x, 110);
  EXPECT_FLOAT_EQ(items[3].fontSize, 20);
  // The way back through the same camera: 64 pixels right is half a unit, added to the camera's x
  // of 1, and 128 pixels up is one unit.
  Vec2 w = t.engine->screenToWorld({360 + 64, 640 - 128});
  EXPECT_FLOAT_EQ(w.x, 1.5f);
  EXPECT_FLOAT_EQ(w.y, 1.0f);
}

// A hidden object asked to be prepared lists its pictures (and those of what it carries, hidden
// or not by their own flags) as made ahead, never as drawn, until it is shown or the scene goes.
TEST(Rendering, APreparedHiddenObjectsPicturesAreListedAheadNotDrawn) {
  TempAssets a;
  a.file("sprites/sq.svg", kSquareSvg);
  a.file("scenes/s.json", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "card", "shown": false, "position": [100, 50], "scale": 2, "sprite": "sprites/sq.svg",
       "children": [{"name": "star", "scale": 0.5, "sprite": "sprites/sq.svg"},
                    {"name": "hidden_star", "shown": false, "sprite": "sprites/sq.svg"},
                    {"name": "label", "text": {"literal": "Hi", "size": 40}}]},
      {"name": "other", "shown": false, "sprite": "sprites/sq.svg"}]}]})");
  TestEngine t(a, registry());
  t.engine->loadScene("s");
  t.step();
  EXPECT_TRUE(t.engine->drawList().ahead.empty()) << "nothing asked for";
  // Goes through the canvas and findChild, because the engine's find does not return hidden
  // objects.
  GameObject* card = t.engine->find("Canvas")->findChild("card");
  t.engine->prepare(*card);
  t.step();
  const DrawList& list = t.engine->drawList();
  EXPECT_TRUE(list.items.empty()) << "made ahead, not drawn";
  std::vector<std::string> ahead;
  for (const DrawItem& d : list.ahead) ahead.push_back(*d.object);
  EXPECT_EQ(ahead, (std::vector<std::string>{"card", "star"}))
      << "its own hidden child and a hidden object not asked for are not made";
  ASSERT_FALSE(list.ahead.empty());
  // The card is drawn at scale 2 and the star at 2 * 0.5 = 1, so with the same picture the card
  // must be twice as wide. A picture listed at its unscaled size would fail here.
  EXPECT_FLOAT_EQ(list.ahead[0].size.x, 2 * list.ahead[1].size.x) << "at the size it is drawn";
  card->show();
  t.step();
  EXPECT_TRUE(t.engine->drawList().ahead.empty()) << "shown: drawn, no longer ahead";
  // The card, the star and the label. The label has no picture and so was not listed ahead, but it
  // is drawn; hidden_star stays out by its own flag.
  EXPECT_EQ(t.engine->drawList().items.size(), 3u);
  card->hide();
  // Loads the same scene again, with its card hidden as at first, so an empty list shows that the
  // earlier request did not outlive its scene.
  t.engine->loadScene("s");
  t.step();
  EXPECT_TRUE(t.engine->drawList().ahead.empty()) << "a new scene asks for nothing ahead";
}

TEST(Rendering, TheFrameIsClearedToTheMainCamerasBackdrop) {
  struct Case {
    const char* why;
    const char* scene;
    Color expected;
  };
  // Each colour pair becomes a fraction of 255: in "#ff8000", ff gives 1, 80 is 128 and gives
  // 128/255, about 0.502, and 00 gives 0.
  const Case cases[] = {
      {"a camera that names no backdrop keeps the default",
       R"({"objects": [{"name": "Main Camera", "camera": {"height": 10}}]})", kDefaultBackdrop},
      {"no camera at all keeps the default", R"({"objects": []})", kDefaultBackdrop},
      {"the camera's own backdrop",
       R"({"objects": [{"name": "Main Camera", "camera": {"backdrop": "#ff8000"}}]})",
       {1, 128 / 255.0f, 0, 1}},
      {"the first camera is the main one",
       R"({"objects": [{"name": "Main Camera", "camera": {"backdrop": "#0000ff"}},
                       {"name": "Other", "camera": {"backdrop": "#ff0000"}}]})",
       {0, 0, 1, 1}},
      {"a prefab's camera, changed by the scene's override",
       R"({"objects": [{"prefab": "prefabs/frame.json",
           "overrides": {"Main Camera": {"camera": {"backdrop": "#00ff00"}}}}]})",
       {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    TempAssets a;
    // Written for every case but used only by the last, whose scene replaces this backdrop with
    // its own.
    a.file("prefabs/frame.json",
           R"({"objects": [{"name": "Main Camera", "camera": {"backdrop": "#123456"}}]})");
    a.file("scenes/s.json", c.scene);
    TestEngine t(a, registry());
    t.engine->loadScene("s");
    t.step();
    const Color& got = t.engine->drawList().clear;
    // One step of a colour channel is 1/255, about 0.004, so the tolerance lets rounding through
    // and still catches a channel that is off by one.
    EXPECT_TRUE(std::fabs(got.r - c.expected.r) < 1e-4f &&
                std::fabs(got.g - c.expected.g) < 1e-4f &&
                std::fabs(got.b - c.expected.b) < 1e-4f && got.a == 1)
        << c.why << ": got " << got.r << ", " << got.g << ", " << got.b << ", " << got.a;
  }
}

// A picture can be changed by a component, an animator track or a scene's override of a prefab.
// Each way must also update the drawn size, or the new image would be stretched to the old one's
// shape.
TEST(Rendering, APictureChangedByEachWriterDrawsAtItsOwnSizeTheNextFrame) {
  TempAssets a;
  a.file("sprites/sq.svg", kSquareSvg)
      .file("sprites/wide.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="64"></svg>)");
  // "as_set" has no tracks, so the animator leaves the scene's own picture alone until the flag
  // moves it on to "wide".
  a.file("anims/look.json", R"({"parameters": {"wide": false}, "default": "as_set",
      "states": {"as_set": {"tracks": []},
                 "wide": {"tracks": [{"sprite": [[0, "sprites/wide.svg"]]}]}},
      "transitions": [{"from": "as_set", "to": "wide", "when": {"wide": true}}]})");
  a.file("prefabs/pic.json", R"({"objects": [{"name": "prefabbed", "sprite": "sprites/sq.svg"}]})");
  a.file("scenes/s.json", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "pic", "sprite": "sprites/sq.svg"},
      {"name": "animated", "sprite": "sprites/sq.svg", "animator": "anims/look.json"},
      {"prefab": "prefabs/pic.json",
       "overrides": {"prefabbed": {"sprite": {"image": "sprites/wide.svg"}}}}]}]})");
  struct Case {
    const char* writer;
    const char* object;
    // Runs after the scene's first frame, so the old picture has already been drawn when the
    // change comes. The loader's case does nothing here, as its change was made while loading.
    void (*change)(TestEngine&);
  };
  const Case cases[] = {
      {"a component setting the picture", "pic",
       [](TestEngine& t) { t.engine->find("pic")->sprite()->setSprite({"sprites/wide.svg"}); }},
      {"a picture taken away for a frame, then given", "pic",
       [](TestEngine& t) {
         t.engine->find("pic")->sprite()->setSprite({});
         // This frame in between is the point of the case: the object goes through a frame with no
         // picture before it gets the new one.
         t.step();
         t.engine->find("pic")->sprite()->setSprite({"sprites/wide.svg"});
       }},
      {"the animator's sprite track", "animated",
       [](TestEngine& t) { t.engine->find("animated")->animator()->setBool("wide", true); }},
      {"the scene loader, a prefab's picture replaced by the scene", "prefabbed",
       [](TestEngine&) {}},
  };
  for (const Case& c : cases) {
    // A fresh engine for each case, since two of them change the same object and would otherwise
    // start from the wide picture.
    TestEngine t(a, registry());
    t.engine->loadScene("s");
    t.step();
    c.change(t);
    t.step();
    const DrawItem* drawn = nullptr;
    for (const DrawItem& d : t.engine->drawList().items)
      if (*d.object == c.object) drawn = &d;
    ASSERT_TRUE(drawn) << c.writer;
    EXPECT_EQ(*drawn->image, "sprites/wide.svg") << c.writer;
    // The picture before the change was square, so a size left over from it cannot pass both this
    // check and the next.
    EXPECT_FLOAT_EQ(drawn->size.x, 256) << c.writer;
    EXPECT_FLOAT_EQ(drawn->size.y, 64) << c.writer;
  }
}

}  // namespace
}  // namespace gu::test
