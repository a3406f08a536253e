#pragma once
// Fixed 60 Hz logic steps from the real time between display frames, whatever the display's
// rate: a 144 Hz display gets a step on some frames, a 30 Hz one two per frame.
namespace gu::desktop {

class FixedStepClock {
 public:
  static constexpr double kStep = 1.0 / 60;
  // After a stall (a slow disk, a debugger) the game catches up at most this much.
  static constexpr double kMaxCatchUp = 0.25;

  FixedStepClock() { reset(); }
  // The steps due after `elapsed` seconds of real time since the last call.
  int advance(double elapsed);
  // Forget the time that passed (after a pause), so the game resumes without a jump.
  void reset();
  // Seconds until the next step is due.
  double untilNextStep() const { return kStep - owed_; }

 private:
  double owed_ = 0;
};

}  // namespace gu::desktop
