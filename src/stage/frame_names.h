#pragma once
// Names of the stage frame's objects (prefabs/stage_frame.json) that its scripts look up.
namespace gu::frame_names {

inline constexpr const char* kItem01 = "item01";
inline constexpr const char* kItem02 = "item02";
inline constexpr const char* kItem03 = "item03";
inline constexpr const char* kItemBack = "item_back";
inline constexpr const char* kGetPopup = "Get_Popup";
inline constexpr const char* kItem = "Item";
inline constexpr const char* kErrorPopup = "Error_Popup";
inline constexpr const char* kTurnButton = "Turn_Button";

// The slot image of slot 1..3.
inline const char* slotName(int slot) {
  return slot == 1 ? kItem01 : slot == 2 ? kItem02 : kItem03;
}

}  // namespace gu::frame_names
