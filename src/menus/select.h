#pragma once
// The stage select: a button a floor, reached ones in their lit look. A reached floor starts
// its stage; a locked one makes the old woman's picture pull a refusal face for 1.5 s, during
// which floor taps are ignored.
#include <vector>

#include "platform/audio/audio.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

inline constexpr float kRefusalSeconds = 1.5f;

// Floor 2 and up is reached when end_stage is at least its number; floor 1 whenever end_stage is
// not negative (every progress the store can hold).
bool floorReached(int floor, int endStage);

// The title's select button.
class Select_Btn : public Component {
 public:
  AudioSource start_sound;
  void fields(Fields& f) override { f("start_sound", start_sound); }
  void handlers(Handlers& h) override { h("Start_Touch", &Select_Btn::Start_Touch); }
  void Start_Touch();
};

// Marks the reached floors at set-up ("floor01", "floor02", ... get their floorNN_sel picture);
// the back button returns to the title.
class Menu_Return : public Component {
 public:
  AudioSource menu_sound;
  AudioSource bgm_sound;               // the scene's music source; its player is the scene's
  std::vector<GameObject*> obj_floor;  // a button a floor (floorCount())
  std::vector<Sprite*> img_floor;
  std::vector<SpriteRef> floor_sel;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void handlers(Handlers& h) override { h("Menu_Touch", &Menu_Return::Menu_Touch); }
  void setUp() override;
  void Menu_Touch();
};

// The small clocks ("clock_badge01", ...) on the floors whose last clear was with the
// slower clock, so the record says how each was won.
class Clock_Badges : public Component {
 public:
  void lookups(Lookups& l) override;
  void setUp() override;
};

// The best reward earned on each cleared floor, in a pill under its button ("best01", ...);
// floors without one show none.
class Best_Rewards : public Component {
 public:
  void lookups(Lookups& l) override;
  void setUp() override;
};

class Select_Floor : public Component {
 public:
  GameObject* bba_obj = nullptr;
  SpriteRef bba01;  // her normal face
  SpriteRef bba02;  // her refusal face
  Sprite* img_bba = nullptr;
  int ng_flg = 0;
  float second = 0;
  AudioSource sel_sound;
  AudioSource ng_sound;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void handlers(Handlers& h) override;
  void setUp() override;
  void frame() override;

  // Floor01_select, Floor02_select, ... (one a floor) call this with their floor.
  void selectFloor(int floor);
};

}  // namespace gu
