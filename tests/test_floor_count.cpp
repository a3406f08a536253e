// The number of floors is named once: a game made with one more floor (a copy of floor 1 as
// floor 21, and the content that lists floors extended by one) plays on past floor 20 to the
// ending through real input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "menus/scene_change.h"
#include "platform/assets/json_file.h"
#include "session/session.h"
#include "stages/stage20/stage20.h"
#include "state/floors.h"
#include "state/inisial.h"

namespace gu::test {
namespace {

namespace fs = std::filesystem;
using I = Inisial;

Json readJson(const fs::path& path) {
  return Json::parse(std::ifstream(path));
}
// Replaces the whole file. The stream is a temporary, so it is flushed and closed by the time the
// function returns and a session can read the file at once.
void writeJson(const fs::path& path, const Json& json) {
  std::ofstream(path) << json.dump(2);
}

// Finds the first component of `type` anywhere under `node`.
Json* componentOf(Json& node, const std::string& type) {
  // Tests the node itself before its children, depth first. The result points into the tree that
  // was passed in, so it holds only while that tree lives and is not restructured; null means no
  // such component.
  if (node.is_object()) {
    if (node.value("type", "") == type) return &node;
    for (auto& [key, child] : node.items())
      if (Json* found = componentOf(child, type)) return found;
  } else if (node.is_array()) {
    for (Json& child : node)
      if (Json* found = componentOf(child, type)) return found;
  }
  return nullptr;
}

// The game's assets with a 21st floor: floor 1's scene again, a hint picture, a goal strip in
// both languages and a select button for it.
class TwentyOneFloors {
 public:
  TwentyOneFloors() {
    // The process id keeps test runs that go on at the same time apart, and the removal below
    // clears what an earlier run with the same id may have left. All edits go to this copy.
    root_ = fs::temp_directory_path() / ("goingup-21-floors-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::copy(fs::path(GOINGUP_SOURCE_DIR) / "assets", root_, fs::copy_options::recursive);
    fs::copy_file(root_ / "scenes/stage01.json", root_ / "scenes/stage21.json");

    Json settings = readJson(root_ / "settings/game.json");
    settings["floors"] = 21;
    writeJson(root_ / "settings/game.json", settings);

    for (const char* language : {"en", "ja"}) {
      fs::path table = root_ / "texts" / language / "frame.json";
      Json words = readJson(table);
      words["floor_goal_21"] = words["floor_goal_01"];
      writeJson(table, words);
    }
    extendHintList();
    addSelectButton();
  }
  ~TwentyOneFloors() {
    // With an error code, a folder that cannot be removed does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    // The floor count is shared by the whole process, so without this later tests would still see
    // 21 floors.
    setFloorCount(kStandardFloors);
  }
  std::string root() const { return root_.string(); }

 private:
  // Only elements of an array can match, so whenever an object is returned, parentList is the
  // array holding it, ready for a copy to be added. When nothing is found, parentList is left as
  // it was.
  static Json* objectNamed(Json& node, const std::string& name, Json** parentList) {
    if (node.is_array()) {
      for (Json& child : node) {
        if (child.is_object() && child.value("name", "") == name) {
          *parentList = &node;
          return &child;
        }
        if (Json* found = objectNamed(child, name, parentList)) return found;
      }
    } else if (node.is_object()) {
      for (auto& [key, child] : node.items())
        if (Json* found = objectNamed(child, name, parentList)) return found;
    }
    return nullptr;
  }
  // A void helper because ASSERT_TRUE returns from its function, which a constructor does not
  // allow. A failure here ends only this helper; the constructor goes on.
  void extendHintList() {
    fs::path frame = root_ / "prefabs/stage_frame.json";
    Json prefab = readJson(frame);
    Json* hint = componentOf(prefab, "Hint_Open");
    ASSERT_TRUE(hint);
    (*hint)["stages"].push_back((*hint)["stages"][0]);
    writeJson(frame, prefab);
  }
  void addSelectButton() {
    fs::path select = root_ / "scenes/select.json";
    Json scene = readJson(select);
    Json* list = nullptr;
    Json* floor20 = objectNamed(scene, "floor20", &list);
    ASSERT_TRUE(floor20 && list);
    // Copied by value before the push: growing the array may move its elements and leave floor20
    // pointing at nothing.
    Json floor21 = *floor20;
    floor21["name"] = "floor21";
    floor21["button"]["click"] = "SelectLogic/Select_Floor.Floor21_select";
    list->push_back(floor21);
    for (const char* family : {"clock_badge", "best"}) {  // the marks under each button
      // Searched afresh in each round, since the pushes before may have moved the objects found
      // earlier.
      Json* mark20 = objectNamed(scene, std::string(family) + "20", &list);
      ASSERT_TRUE(mark20 && list) << family;
      Json mark21 = *mark20;
      mark21["name"] = std::string(family) + "21";
      list->push_back(mark21);
    }
    Json* marks = componentOf(scene, "Menu_Return");
    ASSERT_TRUE(marks);
    (*marks)["floor21_sel"] = (*marks)["floor20_sel"];
    // Written once at the end, so a failed assertion above leaves the file unchanged.
    writeJson(select, scene);
  }

  fs::path root_;
};

TEST(FloorCount, TheStandardGameHasTwentyFloorsAndItsSceneNamesFollow) {
  Session h({std::string(GOINGUP_SOURCE_DIR) + "/assets", ""});
  EXPECT_EQ(floorCount(), 20);
  EXPECT_EQ(stageSceneName(20), "stage20");
  EXPECT_EQ(stageSceneName(21), "") << "no floor past the last";
}

TEST(FloorCount, AGameWithATwentyFirstFloorPlaysTwentyThenTwentyOneThenTheEnding) {
  // Declared before the session, so it is destroyed after it and the folder lasts as long as the
  // session does.
  TwentyOneFloors assets;
  Session h({assets.root(), ""});
  ASSERT_EQ(floorCount(), 21);
  // Loads nothing into play yet: a fault in the extended content shows here and not halfway
  // through the game.
  for (const char* scene : {"select", "stage20", "stage21", "title"}) h.engine().checkScene(scene);
  I::stage = 20;
  I::end_stage = 20;
  I::all_money = 1500;
  h.scene("stage20");
  auto& swat = *h.engine().find("haetataki")->component<Attach_Ufo>();
  // The limit of 60 presses ends the loop even if the hits stop counting; the goal check below
  // then reports it.
  for (int presses = 0; swat.hit_num > 0 && presses < 60; ++presses) {
    h.tap(Target::name("ufo"));
    h.wait(0.55);
  }
  ASSERT_EQ(I::game_goal, 1);
  h.wait(1.1);
  ASSERT_TRUE(h.engine().find("clear")) << "floor 20 is no longer the last: its clear shows";
  // Progress already names floor 21 before Next is tapped.
  EXPECT_EQ(h.store().get("Stage"), 21);
  EXPECT_EQ(h.store().get("End_Stage"), 21);
  h.tap(Target::name("next_btn"));
  h.step();
  ASSERT_EQ(h.engine().sceneName(), "stage21");

  // Floor 21 is floor 1 again: the banana, dragged onto her.
  h.tap(Target::tag("banana"));
  h.tap(Target::name("GetClose_Btn"));
  // Outlasts the half second for which the input lock stays on after a popup closes.
  h.wait(0.6);
  h.drag(Target::name("item01"), Target::name("bba"));
  h.wait(4);
  EXPECT_EQ(I::game_goal, 1);
  h.wait(3.1);
  EXPECT_EQ(h.engine().sceneName(), "ending") << "the ending follows the last floor";
}

TEST(FloorCount, AHintListShorterThanTheFloorsIsALocatedFault) {
  TwentyOneFloors assets;
  fs::path frame = fs::path(assets.root()) / "prefabs/stage_frame.json";
  Json prefab = readJson(frame);
  componentOf(prefab, "Hint_Open")->at("stages").erase(20);  // twenty for twenty-one floors
  writeJson(frame, prefab);
  Session h({assets.root(), ""});
  try {
    // Floor 5 has a picture of its own, yet its scene must fail to load: the length of the whole
    // list is checked, not just the entry for this floor.
    h.engine().checkScene("stage05");
    FAIL() << "a floor without a hint picture must not load";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("20 hint pictures for 21 floors"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace gu::test
