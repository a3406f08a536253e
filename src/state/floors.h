#pragma once
// How many floors the elevator rides through, named once. The last floor's clear leads to the
// ending, and the select screen's buttons, the hint pictures, the floor-start strips and the
// range of the saved progress all follow this number. The game's settings may name another
// ("floors"), so a longer game is a matter of content.
#include <string>

namespace gu {

inline constexpr int kStandardFloors = 20;
inline constexpr int kMostFloors = 99;  // two digits in scene and object names

int floorCount();
// Set when the game's engine is made, from its settings.
void setFloorCount(int floors);
inline bool isFloor(int n) {
  return n >= 1 && n <= floorCount();
}
inline bool isLastFloor(int n) {
  return n >= floorCount();
}

// "01".."99": a floor's number as the scene and object names write it ("stage07", "floor07").
std::string floorDigits(int floor);

}  // namespace gu
