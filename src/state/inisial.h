#pragma once
// The one global game-state record every script shares, alive for the whole program. Scripts
// talk only through it: one sets a flag or counter, another polls it on its next frame.
// Flags are integers compared with 1 and cleared with 0.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/json_fwd.h"
#include "platform/scene/component.h"
#include "platform/services/store.h"

namespace gu {

class Inisial : public Component {
 public:
  static float all_time;
  static float second;
  static int all_money;
  static int stage;
  static int end_stage;
  static int game_over;
  static int game_goal;
  static int time_stop;
  static int item_num;
  static std::string item01, item02, item03;
  static int item01_interval, item02_interval, item03_interval;
  static int popup_lock;
  static int close_delay;
  static int put_num;
  static int help_disp;
  static int stage04_flg;
  static int stage06_camera_direct;
  static int stage06_bba_eatnum;
  static int stage10_catch_flg;
  static int poke_flg;
  static int ito_flg;
  static int size_flg;
  static int get_coin;
  static int coin_error;
  static int video_disp;
  static int video02_disp;
  static int video03_disp;
  // 1 from the stage's winning move on, before game_goal follows (state/input_lock.h).
  static int goal_move;

  // A scene that carries the record clears the item count and the input lock at its set-up.
  void setUp() override;

  // The values the program starts with.
  static void programStart();
  // The fourteen fields every way out of a stage clears, in this order.
  static const std::array<int*, 14>& stageResetFields();
  static void stageStateReset();

  // The record as JSON (every field) and setting one field by name, for
  // dumps and scripted tests. setField returns false for an unknown field or a bad value.
  static Json toJson();
  static bool setField(const std::string& name, const std::string& value);
};

// Saved progress: the three keys of the persistent store.
namespace saved {
inline const char* const kStage = "Stage";
inline const char* const kEndStage = "End_Stage";
inline const char* const kMoney = "Money";
}  // namespace saved

}  // namespace gu
