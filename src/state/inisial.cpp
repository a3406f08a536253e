/*
 * Defines the shared game state and the ways to clear, dump and set it. One table pairs a field's
 * name with a typed pointer, and programStart, toJson and setField walk it, so a field left out of
 * the table is neither zeroed at the start, dumped nor settable by name. The stage reset walks a
 * separate list of integer flags. A scene's setUp clears less still: the item count, the input
 * lock and the popup's hold record.
 */
#include "state/inisial.h"

#include <cmath>
#include <cstdlib>
#include <variant>

#include "platform/assets/json_file.h"
#include "state/input_lock.h"

namespace gu {

// The same 30 that programStart puts back; change both together.
float Inisial::all_time = 30;
float Inisial::second = 0;
int Inisial::all_money = 0;
int Inisial::stage = 0;
int Inisial::end_stage = 0;
int Inisial::game_over = 0;
int Inisial::game_goal = 0;
int Inisial::time_stop = 0;
int Inisial::item_num = 0;
std::string Inisial::item01, Inisial::item02, Inisial::item03;
int Inisial::item01_interval = 0, Inisial::item02_interval = 0, Inisial::item03_interval = 0;
int Inisial::popup_lock = 0;
int Inisial::close_delay = 0;
int Inisial::put_num = 0;
int Inisial::help_disp = 0;
int Inisial::stage04_flg = 0;
int Inisial::stage06_camera_direct = 0;
int Inisial::stage06_bba_eatnum = 0;
int Inisial::stage10_catch_flg = 0;
int Inisial::poke_flg = 0;
int Inisial::ito_flg = 0;
int Inisial::size_flg = 0;
int Inisial::get_coin = 0;
int Inisial::coin_error = 0;
int Inisial::video_disp = 0;
int Inisial::video02_disp = 0;
int Inisial::video03_disp = 0;
int Inisial::goal_move = 0;

namespace {

using FieldRef = std::variant<float*, int*, std::string*>;

struct Field {
  const char* name;
  FieldRef ref;
};

// Declaration order; the one list that dumps, sets and the program start share.
const std::vector<Field>& recordFields() {
  using I = Inisial;
  // Built on the first call and then kept; it holds pointers, so readers see the live values.
  static const std::vector<Field> list = {
      {"all_time", &I::all_time},
      {"second", &I::second},
      {"all_money", &I::all_money},
      {"stage", &I::stage},
      {"end_stage", &I::end_stage},
      {"game_over", &I::game_over},
      {"game_goal", &I::game_goal},
      {"time_stop", &I::time_stop},
      {"item_num", &I::item_num},
      {"item01", &I::item01},
      {"item02", &I::item02},
      {"item03", &I::item03},
      {"item01_interval", &I::item01_interval},
      {"item02_interval", &I::item02_interval},
      {"item03_interval", &I::item03_interval},
      {"popup_lock", &I::popup_lock},
      {"close_delay", &I::close_delay},
      {"put_num", &I::put_num},
      {"help_disp", &I::help_disp},
      {"stage04_flg", &I::stage04_flg},
      {"stage06_camera_direct", &I::stage06_camera_direct},
      {"stage06_bba_eatnum", &I::stage06_bba_eatnum},
      {"stage10_catch_flg", &I::stage10_catch_flg},
      {"poke_flg", &I::poke_flg},
      {"ito_flg", &I::ito_flg},
      {"size_flg", &I::size_flg},
      {"get_coin", &I::get_coin},
      {"coin_error", &I::coin_error},
      {"video_disp", &I::video_disp},
      {"video02_disp", &I::video02_disp},
      {"video03_disp", &I::video03_disp},
      {"goal_move", &I::goal_move},
  };
  return list;
}

}  // namespace

void Inisial::setUp() {
  item_num = 0;
  popup_lock = 0;
  // A hold record left active by an earlier scene would make openPopup keep the old lock and pause
  // instead of noting the ones it finds.
  forgetPopupHold();
}

void Inisial::programStart() {
  for (const Field& f : recordFields()) {
    // The variant holds one pointer type at a time, so one of the three branches runs for a field.
    if (auto* p = std::get_if<float*>(&f.ref)) **p = 0;
    if (auto* p = std::get_if<int*>(&f.ref)) **p = 0;
    if (auto* p = std::get_if<std::string*>(&f.ref)) (*p)->clear();
  }
  // The loop has zeroed all_time as well, so this must come after it.
  all_time = 30;
}

const std::array<int*, 14>& Inisial::stageResetFields() {
  static const std::array<int*, 14> fields = {&popup_lock,
                                              &game_over,
                                              &game_goal,
                                              &item01_interval,
                                              &item02_interval,
                                              &item03_interval,
                                              &help_disp,
                                              &stage04_flg,
                                              &stage06_camera_direct,
                                              &stage06_bba_eatnum,
                                              &stage10_catch_flg,
                                              &poke_flg,
                                              &ito_flg,
                                              &size_flg};
  return fields;
}

void Inisial::stageStateReset() {
  // Money, stage numbers, bought items and the clock's values are not in the list and outlast the
  // reset.
  for (int* field : stageResetFields()) *field = 0;
  // stageDecided reads this flag too, so a 1 left here would make the next stage count as decided
  // from its start.
  goal_move = 0;  // goes with game_goal
}

Json Inisial::toJson() {
  Json out = Json::object();
  for (const Field& f : recordFields()) {
    if (auto* p = std::get_if<float*>(&f.ref)) out[f.name] = **p;
    if (auto* p = std::get_if<int*>(&f.ref)) out[f.name] = **p;
    if (auto* p = std::get_if<std::string*>(&f.ref)) out[f.name] = **p;
  }
  return out;
}

bool Inisial::setField(const std::string& name, const std::string& value) {
  for (const Field& f : recordFields()) {
    if (name != f.name) continue;
    // Text fields take any value, the empty one included, so they are handled before the number
    // checks.
    if (auto* p = std::get_if<std::string*>(&f.ref)) {
      **p = value;
      return true;
    }
    char* end = nullptr;
    if (auto* p = std::get_if<float*>(&f.ref)) {
      float v = std::strtof(value.c_str(), &end);
      // An empty string leaves end on the terminator and would pass as 0, hence its own test;
      // "12x" stops at the x, and "inf" or "nan" fails isfinite.
      if (value.empty() || *end || !std::isfinite(v)) return false;
      **p = v;
      return true;
    }
    if (auto* p = std::get_if<int*>(&f.ref)) {
      // Base 10 reads whole numbers: "1.5" stops at the point and is refused, leaving the field as
      // it was.
      long v = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end || v < INT32_MIN || v > INT32_MAX) return false;
      **p = int(v);
      return true;
    }
  }
  return false;
}

}  // namespace gu
