/*
 * Binds the menu component classes to the names the registry knows them by. Most are added by
 * type, with a string equal to the class name. The settings switches share one class,
 * SettingToggle, so each entry of player_settings::kSwitches gets its own name and a factory that
 * passes in its key.
 */
#include "menus/menus.h"

#include "menus/ending.h"
#include "menus/floor_disp.h"
#include "menus/help.h"
#include "menus/language.h"
#include "menus/leavers.h"
#include "menus/pause.h"
#include "menus/select.h"
#include "menus/stars.h"
#include "menus/title.h"
#include "menus/version_text.h"
#include "state/player_settings.h"

namespace gu {

void registerMenuComponents(ComponentRegistry& r) {
  // Title.
  r.add<Start_Btn>("Start_Btn");
  r.add<Help_btn>("Help_btn");
  r.add<help_disp>("help_disp");
  r.add<Help_Words>("Help_Words");
  r.add<Close_Btn>("Close_Btn");
  r.add<Banner_Btn>("Banner_Btn");
  r.add<ResetTitle_Btn>("ResetTitle_Btn");
  r.add<Reset_Btn>("Reset_Btn");
  r.add<Language_Btn>("Language_Btn");
  // Stage select.
  r.add<Select_Btn>("Select_Btn");
  r.add<Menu_Return>("Menu_Return");
  r.add<Select_Floor>("Select_Floor");
  r.add<Clock_Badges>("Clock_Badges");
  r.add<Best_Rewards>("Best_Rewards");
  // Leaving a stage, game over, the ending's way back.
  r.add<Retry_Btn>("Retry_Btn");
  r.add<Next_Btn>("Next_Btn");
  r.add<Home_Btn>("Home_Btn");
  r.add<Menu_Btn>("Menu_Btn");
  r.add<MenuOver_Btn>("MenuOver_Btn");
  // Ending and floor indicators.
  r.add<Zoom_Controll>("Zoom_Controll");
  r.add<Floor_Disp>("Floor_Disp");
  r.add<Elevator_Up>("Elevator_Up");
  r.add<Start_Move>("Start_Move");
  // Pause and the player's settings.
  r.add<Pause_Btn>("Pause_Btn");
  r.add<Settings_Btn>("Settings_Btn");
  r.add<Switch_Grid>("Switch_Grid");
  r.add<Version_Text>("Version_Text");
  for (const player_settings::Switch& s : player_settings::kSwitches) {
    const char* key = s.key;
    // The factory can run after this loop has ended, so it captures the key pointer by value and
    // not the loop's reference. SettingToggle keeps that same pointer, so the key's text must
    // outlive the toggles made from it.
    r.add(s.toggle, [key] { return std::make_unique<SettingToggle>(key); });
  }
}

}  // namespace gu
