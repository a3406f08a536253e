#pragma once
// Component types by name, with their scene-settable fields and public handlers.
//   void getItem::fields(Fields& f) { f("get_item01", get_item01); f("get_sound", get_sound); }
//   void Close_Popup::handlers(Handlers& h) { h("ClosePopup", &Close_Popup::ClosePopup); }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/ui_parts.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"

namespace gu {

class AudioSource;
class Animator;

class Fields;

// A field holding a list of records: "goods": [{"tag": "rope", "price": 300}, ...]. A record
// type declares its own fields, as a component does, and gets the same located errors.
class RecordList {
 public:
  virtual ~RecordList() = default;
  virtual size_t size() const = 0;
  virtual void resize(size_t n) = 0;
  virtual void fieldsOf(size_t index, Fields& f) = 0;
};

template <class R>
class Records : public RecordList {
 public:
  std::vector<R> items;
  size_t size() const override { return items.size(); }
  void resize(size_t n) override { items.resize(n); }
  void fieldsOf(size_t index, Fields& f) override { items[index].fields(f); }
  typename std::vector<R>::const_iterator begin() const { return items.begin(); }
  typename std::vector<R>::const_iterator end() const { return items.end(); }
  const R& operator[](size_t i) const { return items[i]; }
};

// Field kinds a scene can set: numbers, flags (as integers), booleans, strings, object
// references (by object name), sprites (asset paths), sounds, animators and images of objects,
// and lists of records.
class Fields {
 public:
  virtual ~Fields() = default;
  virtual void operator()(const char* name, int& value) = 0;
  virtual void operator()(const char* name, float& value) = 0;
  virtual void operator()(const char* name, bool& value) = 0;
  virtual void operator()(const char* name, std::string& value) = 0;
  virtual void operator()(const char* name, GameObject*& value) = 0;
  virtual void operator()(const char* name, SpriteRef& value) = 0;
  virtual void operator()(const char* name, std::vector<SpriteRef>& value) = 0;  // a list of paths
  virtual void operator()(const char* name, AudioSource& value) = 0;
  virtual void operator()(const char* name, Animator*& value) = 0;
  virtual void operator()(const char* name, Sprite*& value) = 0;
  virtual void operator()(const char* name, RecordList& value) = 0;
  // A string that must be one of `allowed`.
  virtual void choice(const char* name, std::string& value,
                      const std::vector<std::string>& allowed) = 0;
  // The scene must set this field (declare it before the field itself).
  virtual void required(const char* name) = 0;
};

// What a component looks up by name while it runs, declared once so the loader can check it
// against the scene: objects it finds by name, tags it compares with a pick or a contact,
// animator parameters it sets. A missing one is a located error at load.
class Lookups {
 public:
  virtual ~Lookups() = default;
  virtual void object(const std::string& name) = 0;
  virtual void tag(const std::string& tag) = 0;
  // A parameter set on the animator of `holder` (an object the component was given).
  virtual void parameter(const GameObject* holder, const std::string& name) = 0;
  // A parameter set on the animator of the object it finds by that name (declared as object).
  virtual void parameter(const std::string& objectName, const std::string& name) = 0;
  // A fault the component finds in its own data.
  virtual void fail(const std::string& message) = 0;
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
  // One of a family of handlers that differ in a value only ("Floor07_select").
  void operator()(const std::string& name, Handler handler) {
    add(name.c_str(), std::move(handler));
  }

 protected:
  virtual void add(const char* name, Handler handler) = 0;

 private:
  Component& self_;
};

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  template <class T>
  void add(const std::string& type) {
    factories_[type] = [] { return std::unique_ptr<Component>(new T()); };
  }
  // One class serving several names: the scene's type name stays the component's name.
  void add(const std::string& type, Factory factory) { factories_[type] = std::move(factory); }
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
