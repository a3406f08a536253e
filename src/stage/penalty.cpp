/*
 * Lowers the shared countdown and records each penalty; a poller compares the count, so equal
 * penalties still register.
 */
#include "stage/penalty.h"

#include "state/inisial.h"

namespace gu::penalty {

namespace {
int taken = 0;
float lastTaken = 0;
}  // namespace

void take(float seconds) {
  Inisial::second -= seconds;
  ++taken;
  lastTaken = seconds;
}

int count() {
  return taken;
}

float lastSeconds() {
  return lastTaken;
}

}  // namespace gu::penalty
