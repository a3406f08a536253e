#pragma once
// Small components of the engine's sandbox scene, which shows the whole pipeline working:
// a tap on a collider logs its tag, a button plays a sound, an image can be dragged and springs
// back, a flag toggles an animation, and a sprite spins.
#include "platform/audio/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu::sandbox {

void registerComponents(ComponentRegistry& registry);

// Writes the tag of the collider under each press to the debug log.
class TapLog : public Component {
 public:
  void frame() override;
};

class PlaySound : public Component {
 public:
  AudioSource sound;
  void fields(Fields& f) override { f("sound", sound); }
  void handlers(Handlers& h) override { h("Play", &PlaySound::Play); }
  void Play() { sound.play(); }
};

// Follows the pointer while dragged; eases back home when let go.
class SpringBack : public Component {
 public:
  float speed = 12;
  void fields(Fields& f) override { f("speed", speed); }
  void handlers(Handlers& h) override {
    h("Grab", &SpringBack::Grab);
    h("Follow", &SpringBack::Follow);
    h("Let_Go", &SpringBack::Let_Go);
  }
  void setUp() override;
  void frame() override;
  void Grab();
  void Follow();
  void Let_Go();

 private:
  Vec3 home_;
  bool held_ = false;
};

// A button that flips a boolean of an animator.
class ToggleFlag : public Component {
 public:
  Animator* target = nullptr;
  std::string flag;
  void fields(Fields& f) override {
    f("target", target);
    f("flag", flag);
  }
  void handlers(Handlers& h) override { h("Toggle", &ToggleFlag::Toggle); }
  void Toggle();
};

class Spin : public Component {
 public:
  float degrees_per_second = 45;
  void fields(Fields& f) override { f("degrees_per_second", degrees_per_second); }
  void frame() override;
};

// Starts its sound when the scene starts (the sandbox's looping tune).
class PlayOnStart : public Component {
 public:
  AudioSource sound;
  void fields(Fields& f) override { f("sound", sound); }
  void setUp() override { sound.play(); }
};

}  // namespace gu::sandbox
