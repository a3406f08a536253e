#pragma once
// Component types by name, with their scene-settable fields and public handlers.
//   void getItem::fields(Fields& f) { f("get_item01", get_item01); f("get_sound", get_sound); }
//   void Close_Popup::handlers(Handlers& h) { h("ClosePopup", &Close_Popup::ClosePopup); }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/input/ui_parts.h"
#include "platform/render/sprite.h"

namespace gu {

class AudioSource;
class Animator;

// Field kinds a scene can set: numbers, flags (as integers), booleans, strings, object
// references (by object name), sprites (asset paths), sounds, animators and images of objects.
class Fields {
 public:
  virtual ~Fields() = default;
  virtual void operator()(const char* name, int& value) = 0;
  virtual void operator()(const char* name, float& value) = 0;
  virtual void operator()(const char* name, bool& value) = 0;
  virtual void operator()(const char* name, std::string& value) = 0;
  virtual void operator()(const char* name, GameObject*& value) = 0;
  virtual void operator()(const char* name, SpriteRef& value) = 0;
  virtual void operator()(const char* name, AudioSource& value) = 0;
  virtual void operator()(const char* name, Animator*& value) = 0;
  virtual void operator()(const char* name, Sprite*& value) = 0;
};

class Handlers {
 public:
  explicit Handlers(Component& self) : self_(self) {}
  virtual ~Handlers() = default;

  template <class C>
  void operator()(const char* name, void (C::*method)()) {
    C* target = static_cast<C*>(&self_);
    add(name, [target, method] { (target->*method)(); });
  }

 protected:
  virtual void add(const char* name, Handler handler) = 0;

 private:
  Component& self_;
};

class ComponentRegistry {
 public:
  template <class T>
  void add(const std::string& type) {
    factories_[type] = [] { return std::unique_ptr<Component>(new T()); };
  }
  bool has(const std::string& type) const { return factories_.count(type) != 0; }
  std::unique_ptr<Component> create(const std::string& type) const {
    auto it = factories_.find(type);
    return it == factories_.end() ? nullptr : it->second();
  }

 private:
  std::map<std::string, std::function<std::unique_ptr<Component>()>> factories_;
};

// The named public handlers of one component, for binding buttons and events.
std::map<std::string, Handler> handlersOf(Component& component);

}  // namespace gu
