#pragma once
// A wrong move's seconds off the countdown. Every wrong item goes through `take`, so the frame
// can tell the player what it cost ("−5 s" by the timer, the error sound, a buzz).
namespace gu::penalty {

// Takes `seconds` off the countdown and counts the penalty.
void take(float seconds);
// Penalties taken since the program started; a pop-up shows one whenever this moves.
int count();
// The seconds of the last penalty taken.
float lastSeconds();

}  // namespace gu::penalty
