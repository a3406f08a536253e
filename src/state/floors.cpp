/*
 * Holds the floor count, kept within 1 to kMostFloors: 0 becomes 1, and 120 becomes 99.
 */
#include "state/floors.h"

namespace gu {
namespace {
int floors = kStandardFloors;
}  // namespace

int floorCount() {
  return floors;
}

void setFloorCount(int n) {
  floors = n < 1 ? 1 : n > kMostFloors ? kMostFloors : n;
}

std::string floorDigits(int floor) {
  return (floor < 10 ? "0" : "") + std::to_string(floor);
}

}  // namespace gu
