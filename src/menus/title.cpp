/*
 * Brings the saved progress into Inisial when the title sets up, and answers the title's buttons
 * from there. Start_Btn::setUp overwrites the values in memory with the stored ones, so a change
 * not yet saved is lost when the title loads. Starting a game works from end_stage, a reset goes
 * through a question first, and the store page opens only after its address passes isStoreAddress.
 */
#include "menus/title.h"

#include "menus/scene_change.h"
#include "platform/render/text.h"
#include "platform/scene/engine_view.h"
#include "platform/services/settings.h"
#include "platform/services/strings.h"
#include "state/floors.h"
#include "state/inisial.h"
#include "state/objects.h"

namespace gu {

void applyFirstRunDefaults() {
  Inisial::stage = 1;
  Inisial::end_stage = 1;
  Inisial::all_money = 1500;
}

void Start_Btn::setUp() {
  Store& store = engine().store();
  Inisial::stage = store.get(saved::kStage);
  Inisial::end_stage = store.get(saved::kEndStage);
  Inisial::all_money = store.get(saved::kMoney);
  // A stored stage of 0 counts as no saved game, and the defaults then replace the other two
  // values as well.
  if (Inisial::stage == 0) applyFirstRunDefaults();
  // "Play" until a floor has been cleared, then "Continue".
  const char* label = Inisial::end_stage > 1 ? "btn_continue" : "btn_play";
  for (GameObject* child : object().children())
    if (Text* t = child->text()) t->key = label;
}

void Start_Btn::Start_Touch() {
  start_sound.play();
  // Play goes on at the highest floor, not the last one played: stage 2 with end_stage 5 starts
  // floor 5.
  Inisial::stage = Inisial::end_stage;
  Inisial::video03_disp = 1;
  // Progress can lie past the last floor: with ten floors, 11 becomes 10 in memory and in the
  // store.
  if (Inisial::stage > floorCount()) {
    Inisial::stage = floorCount();
    Inisial::end_stage = floorCount();
    engine().store().setMany({{saved::kStage, floorCount()}, {saved::kEndStage, floorCount()}});
  }
  std::string scene = stageSceneName(Inisial::stage);
  // The name is empty if end_stage is no floor, such as 0; the fallback then sets the coins in
  // memory to the first-run amount too.
  if (scene.empty()) {
    applyFirstRunDefaults();
    scene = "stage01";
  }
  changeSceneWithCleanUp(engine(), scene);
}

void ResetTitle_Btn::Reset_Touch() {
  start_sound.play();
  changeSceneWithCleanUp(engine(), "title");
}

void Reset_Btn::lookups(Lookups& l) {
  l.object("Reset_Confirm");
  l.object("reset_text");
}

void Reset_Btn::setUp() {
  reset_confirm = find("Reset_Confirm");
  reset_text = find("reset_text");
  hide(reset_confirm);
}

// Asks first, saying what the balance becomes.
void Reset_Btn::Start_Touch() {
  start_sound.play();
  std::string words = withNumber(engine().strings().get("reset_text"), kResetCoins);
  if (Text* t = reset_text ? reset_text->text() : nullptr) t->setLiteral(words);
  show(reset_confirm);
}

void Reset_Btn::ResetYes_Touch() {
  start_sound.play();
  hide(reset_confirm);
  Inisial::stage = 1;
  Inisial::item_num = 0;
  Inisial::all_money = kResetCoins;
  Inisial::popup_lock = 0;
}

void Reset_Btn::ResetNo_Touch() {
  start_sound.play();
  hide(reset_confirm);
}

bool isStoreAddress(const std::string& url) {
  const std::string scheme = "https://";
  if (url.compare(0, scheme.size(), scheme) != 0) return false;
  if (url.size() == scheme.size()) return false;
  char first = url[scheme.size()];
  if (first == '/' || first == '?' || first == '#' || first == ':' || first == '@') return false;
  // With a signed char, bytes from 0x80 up would be negative and fail the c <= ' ' test; unsigned
  // lets them pass.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' ||
        c == '`')
      return false;
  return true;
}

void Banner_Btn::Btn_Touch() {
  std::string url = engine().settings().string("store_url");
  if (!isStoreAddress(url)) {
    engine().log().write("store page not opened: store_url is not an https:// address");
    return;
  }
  engine().openUrl(url);
}

}  // namespace gu
