#pragma once
// The title's help screen: a full-screen picture that pages itself every 3 s (or at a tap or
// swipe on it) and puts itself away after the fourth page, with a close button on top; the
// pages carry their dots.
//   Help_btn   finds and hides the help picture "help_disp" and its close button "close_btn";
//              its handler shows them and raises the record's help_disp flag.
//   Close_Btn  the close button: hides both and lowers the flag.
//   help_disp  the page cycler. It sits on an object that stays shown, before Help_btn in the
//              scene, so it finds the help objects before they are hidden. It only turns pages
//              while the picture is shown, and whenever the help is put away (flag lowered, or
//              after the fourth page) it rewinds to page 1, so every opening starts at page 1.
//   Help_Words the words of each page, text children of the picture: the one whose page the
//              picture shows is shown.
#include <array>

#include "platform/audio/audio.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

inline constexpr float kHelpPageSeconds = 3.0f;

class Help_btn : public Component {
 public:
  GameObject* help_disp = nullptr;
  GameObject* help_btn = nullptr;
  AudioSource start_sound;

  void fields(Fields& f) override { f("start_sound", start_sound); }
  void lookups(Lookups& l) override;
  void handlers(Handlers& h) override { h("Start_Touch", &Help_btn::Start_Touch); }
  void setUp() override;
  void Start_Touch();
};

class Close_Btn : public Component {
 public:
  GameObject* help_disp = nullptr;
  GameObject* help_btn = nullptr;
  AudioSource start_sound;

  void fields(Fields& f) override { f("start_sound", start_sound); }
  void lookups(Lookups& l) override;
  void handlers(Handlers& h) override { h("Start_Touch", &Close_Btn::Start_Touch); }
  void setUp() override;
  void Start_Touch();
};

class help_disp : public Component {
 public:
  GameObject* help_obj = nullptr;
  GameObject* help_btn = nullptr;
  Sprite* img_help = nullptr;
  SpriteRef sp_help01, sp_help02, sp_help03, sp_help04;
  float second = 0;
  int disp_flg = 1;

  void fields(Fields& f) override;
  void lookups(Lookups& l) override;
  void handlers(Handlers& h) override { h("Next_Touch", &help_disp::Next_Touch); }
  void setUp() override;
  void frame() override;
  // A tap or a swipe on the picture: the next page now, and a full 3 s on it.
  void Next_Touch();

 private:
  void turnPage();
  void rewind();
};

class Help_Words : public Component {
 public:
  std::array<SpriteRef, 4> pages;
  std::array<GameObject*, 4> words{};

  void fields(Fields& f) override;
  void frame() override;
};

}  // namespace gu
