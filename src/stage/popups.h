#pragma once
// Closing the stage's popups: the popup hides and the delayed unlock starts; the stage's poller
// frees the input lock (and any countdown pause) 0.5 s later.
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace gu {

// The purchase popup's close button.
class Close_Popup : public Component {
 public:
  GameObject* popup = nullptr;
  GameObject* pop_item = nullptr;
  void handlers(Handlers& h) override { h("ClosePopup", &Close_Popup::ClosePopup); }
  void lookups(Lookups& l) override {
    l.object("Get_Popup");
    l.object("Item");
  }
  void ClosePopup();
};

// The not-enough-coins popup's close button.
class Error_Close : public Component {
 public:
  GameObject* error_popup = nullptr;
  void handlers(Handlers& h) override { h("ClosePopup", &Error_Close::ClosePopup); }
  void lookups(Lookups& l) override { l.object("Error_Popup"); }
  void setUp() override;
  void ClosePopup();
};

}  // namespace gu
