#include "platform/engine/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/assets/load_error.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/input/ui_parts.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/render/text.h"

namespace gu {

namespace {

constexpr int kMaxPrefabDepth = 16;

// Where a value came from, for messages.
struct Where {
  std::string file;
  std::string place;
  Where at(const std::string& key) const { return {file, pointerJoin(place, key)}; }
  Where at(size_t index) const { return {file, pointerJoin(place, index)}; }
  [[noreturn]] void fail(const std::string& message) const {
    throw LoadError(file, place, message);
  }
};

// NOLINTNEXTLINE(bugprone-exception-escape): its moves are the JSON value's and two strings'.
struct PendingValue {
  Json value;
  Where where;
};

// Field values waiting to be bound: a component's, or one record's of a list field.
struct PendingFields {
  std::map<std::string, PendingValue> values;
  Where where;
  std::string owner;  // for messages: "getItem", "a record of goods"
};

struct PendingComponent {
  Component* component;
  PendingFields fields;
};

struct PendingBinding {
  GameObject* object;
  std::vector<BoundHandler>* list;
  std::string ref;
  Where where;
};

struct PendingAnimator {
  GameObject* object;
  std::string path;
  AnimVariant variant;
  Where where;
};

// No position, size or speed in a scene comes near this; past it a float loses its meaning.
constexpr double kMaxSceneNumber = 1e9;
constexpr int kMaxSortingOrder = 32767;

float number(const Json& v, const Where& w) {
  if (!v.is_number()) w.fail("expected a number, got " + describeJson(v));
  if (std::abs(v.get<double>()) > kMaxSceneNumber)
    w.fail("expected a number from -1e9 to 1e9, got " + describeJson(v));
  return v.get<float>();
}

int sortingOrder(const Json& v, const Where& w) {
  float order = number(v, w);
  if (std::abs(order) > kMaxSortingOrder)
    w.fail("expected a sorting order from -32767 to 32767, got " + describeJson(v));
  return int(order);
}

bool boolean(const Json& v, const Where& w) {
  if (!v.is_boolean()) w.fail("expected true or false, got " + describeJson(v));
  return v.get<bool>();
}

std::string string(const Json& v, const Where& w) {
  if (!v.is_string()) w.fail("expected a string, got " + describeJson(v));
  return v.get<std::string>();
}

Vec3 vector3(const Json& v, const Where& w, float defaultZ) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3)
    w.fail("expected [x, y] or [x, y, z], got " + describeJson(v));
  return {number(v[0], w.at(0)), number(v[1], w.at(1)),
          v.size() == 3 ? number(v[2], w.at(2)) : defaultZ};
}

Vec2 vector2(const Json& v, const Where& w) {
  if (!v.is_array() || v.size() != 2) w.fail("expected [x, y], got " + describeJson(v));
  return {number(v[0], w.at(0)), number(v[1], w.at(1))};
}

Color colour(const Json& v, const Where& w) {
  std::string s = string(v, w);
  auto hex = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    w.fail("expected a colour like \"#ff6f61\", got " + describeJson(v));
  };
  if (s.size() != 7 || s[0] != '#')
    w.fail("expected a colour like \"#ff6f61\", got " + describeJson(v));
  auto byte = [&](int i) { return float(hex(s[i]) * 16 + hex(s[i + 1])) / 255.0f; };
  return {byte(1), byte(3), byte(5), 1};
}

void readSound(const PendingValue& v, AudioSource& out, Scene& scene, const AssetRoot& assets);

class Builder {
 public:
  Builder(const AssetRoot& assets, const ComponentRegistry& registry, SceneLibrary& library,
          Scene& scene)
      : assets_(assets), registry_(registry), library_(library), scene_(scene) {}

  void objects(const Json& list, const Where& w, GameObject* parent,
               std::vector<GameObject*>* created) {
    if (!list.is_array()) w.fail("expected a list of objects, got " + describeJson(list));
    for (size_t i = 0; i < list.size(); ++i) object(list[i], w.at(i), parent, created);
  }

  void finish();

 private:
  void object(const Json& j, const Where& w, GameObject* parent, std::vector<GameObject*>* created);
  void prefab(const Json& j, const Where& w, GameObject* parent, std::vector<GameObject*>* created);
  void properties(GameObject& o, const Json& j, const Where& w, bool isOverride);
  void sprite(GameObject& o, const Json& j, const Where& w);
  void animator(GameObject& o, const Json& j, const Where& w);
  void text(GameObject& o, const Json& j, const Where& w);
  void textSizes(Text& t, const Json& j, const Where& w);
  void collider(GameObject& o, const Json& j, const Where& w);
  void button(GameObject& o, const Json& j, const Where& w);
  void events(GameObject& o, const Json& j, const Where& w);
  void handlerRefs(GameObject& o, std::vector<BoundHandler>& list, const Json& j, const Where& w);
  void components(GameObject& o, const Json& j, const Where& w);
  void bindFields(PendingComponent& p);
  void bindHandler(PendingBinding& b);
  void checkLookups(PendingComponent& p);

  const AssetRoot& assets_;
  const ComponentRegistry& registry_;
  SceneLibrary& library_;
  Scene& scene_;
  std::vector<std::string> prefabStack_;
  std::vector<PendingComponent> components_;
  std::vector<PendingBinding> bindings_;
  std::vector<PendingAnimator> animators_;
};

void Builder::object(const Json& j, const Where& w, GameObject* parent,
                     std::vector<GameObject*>* created) {
  if (!j.is_object()) w.fail("expected an object, got " + describeJson(j));
  if (j.contains("prefab")) return prefab(j, w, parent, created);
  if (!j.contains("name")) w.fail("an object needs a \"name\"");
  std::string name = string(j["name"], w.at("name"));
  GameObject& o = scene_.create(name, parent);
  if (created) created->push_back(&o);
  properties(o, j, w, false);
  if (j.contains("children")) objects(j["children"], w.at("children"), &o, created);
}

void Builder::prefab(const Json& j, const Where& w, GameObject* parent,
                     std::vector<GameObject*>* created) {
  for (auto& [key, v] : j.items())
    if (key != "prefab" && key != "overrides") w.at(key).fail("unknown prefab key \"" + key + "\"");
  std::string rel = string(j["prefab"], w.at("prefab"));
  assets_.requireFile(rel, w.file, w.at("prefab").place);
  if (std::find(prefabStack_.begin(), prefabStack_.end(), rel) != prefabStack_.end()) {
    std::string chain;
    for (auto& p : prefabStack_) chain += p + " -> ";
    w.at("prefab").fail("include cycle: " + chain + rel);
  }
  if (int(prefabStack_.size()) >= kMaxPrefabDepth) w.at("prefab").fail("prefabs nested too deep");
  Json file = assets_.readJson(rel);
  Where pw{assets_.shownName(rel), ""};
  if (!file.is_object() || !file.contains("objects")) pw.fail("a prefab needs an \"objects\" list");
  for (auto& [key, v] : file.items())
    if (key != "objects") pw.at(key).fail("unknown prefab key \"" + key + "\"");

  std::vector<GameObject*> mine;
  prefabStack_.push_back(rel);
  objects(file["objects"], pw.at("objects"), parent, &mine);
  prefabStack_.pop_back();
  if (created) created->insert(created->end(), mine.begin(), mine.end());

  if (!j.contains("overrides")) return;
  const Json& overrides = j["overrides"];
  Where ow = w.at("overrides");
  if (!overrides.is_object()) ow.fail("expected an object of name: changes");
  for (auto& [name, change] : overrides.items()) {
    const std::string& wanted = name;  // clang 14 cannot capture a structured binding
    auto it =
        std::find_if(mine.begin(), mine.end(), [&](GameObject* o) { return o->name() == wanted; });
    if (it == mine.end()) ow.at(name).fail("the prefab has no object \"" + name + "\"");
    if (!change.is_object()) ow.at(name).fail("expected an object of changes");
    properties(**it, change, ow.at(name), true);
  }
}

void Builder::properties(GameObject& o, const Json& j, const Where& w, bool isOverride) {
  for (auto& [key, v] : j.items()) {
    Where kw = w.at(key);
    if (key == "name") {
      if (isOverride) kw.fail("an override cannot rename an object");
    } else if (key == "children") {
      if (isOverride) kw.fail("an override cannot add children");
    } else if (key == "tag") {
      o.setTag(string(v, kw));
    } else if (key == "shown") {
      o.setShown(boolean(v, kw));
    } else if (key == "position") {
      o.local().position = vector3(v, kw, 0);
    } else if (key == "scale") {
      if (v.is_number()) {
        float s = number(v, kw);
        o.local().scale = {s, s, 1};
      } else {
        o.local().scale = vector3(v, kw, 1);
      }
    } else if (key == "rotation") {
      o.local().rotation = v.is_number() ? Vec3{0, 0, number(v, kw)} : vector3(v, kw, 0);
    } else if (key == "canvas") {
      if (boolean(v, kw)) {
        if (o.parent()) kw.fail("a canvas must be a top-level object");
        o.makeCanvasRoot();
      }
    } else if (key == "camera") {
      if (!v.is_object()) kw.fail("expected a camera object like {\"height\": 10}");
      if (o.isUi()) kw.fail("the camera must be a world object");
      if (!scene_.mainCamera()) scene_.setMainCamera(&o);
      Camera& camera = o.addCamera();
      for (auto& [ck, cv] : v.items()) {
        if (ck == "height") {
          camera.height = number(cv, kw.at(ck));
          if (camera.height <= 0) kw.at(ck).fail("the camera height must be above 0");
        } else if (ck == "backdrop") {
          camera.backdrop = colour(cv, kw.at(ck));
        } else {
          kw.at(ck).fail("unknown camera key \"" + ck + "\"");
        }
      }
    } else if (key == "sprite") {
      sprite(o, v, kw);
    } else if (key == "text") {
      text(o, v, kw);
    } else if (key == "collider") {
      collider(o, v, kw);
    } else if (key == "animator") {
      animator(o, v, kw);
    } else if (key == "button") {
      button(o, v, kw);
    } else if (key == "events") {
      events(o, v, kw);
    } else if (key == "components") {
      components(o, v, kw);
    } else {
      kw.fail("unknown object key \"" + key + "\"");
    }
  }
}

void Builder::sprite(GameObject& o, const Json& j, const Where& w) {
  Sprite& sp = o.addSprite();
  if (j.is_string() || j.is_null()) {
    if (j.is_string()) {
      sp.setImagePath(j.get<std::string>());
      assets_.requireFile(sp.image().path, w.file, w.place);
    } else {
      sp.setImagePath("");
    }
    return;
  }
  if (!j.is_object()) w.fail("expected a sprite path or a sprite object, got " + describeJson(j));
  for (auto& [key, v] : j.items()) {
    Where kw = w.at(key);
    if (key == "image") {
      if (v.is_null()) {
        sp.setImagePath("");
      } else {
        sp.setImagePath(string(v, kw));
        assets_.requireFile(sp.image().path, kw.file, kw.place);
      }
    } else if (key == "size") {
      sp.size = vector2(v, kw);
      sp.fixedSize = true;
    } else if (key == "tint") {
      float a = sp.tint.a;
      sp.tint = colour(v, kw);
      sp.tint.a = a;
    } else if (key == "alpha") {
      sp.tint.a = number(v, kw);
    } else if (key == "order") {
      sp.order = sortingOrder(v, kw);
    } else if (key == "flip_x") {
      sp.flipX = boolean(v, kw);
    } else if (key == "raycast") {
      sp.raycast = boolean(v, kw);
    } else {
      kw.fail("unknown sprite key \"" + key + "\"");
    }
  }
}

// "anims/x.json", or {"controller": "anims/bba.json", "sprites": "sprites/friend1",
// "reactions": {"rope_flg": "trip", "banana_flg": {"state": "eat", "sprite": "..."}}}.
void Builder::animator(GameObject& o, const Json& j, const Where& w) {
  PendingAnimator a{&o, "", {}, w};
  if (j.is_string()) {
    a.path = j.get<std::string>();
  } else if (j.is_object()) {
    for (auto& [key, v] : j.items()) {
      Where kw = w.at(key);
      if (key == "controller") {
        a.path = string(v, kw);
      } else if (key == "sprites") {
        a.variant.spriteSet = string(v, kw);
      } else if (key == "reactions") {
        if (!v.is_object()) kw.fail("expected an object of flag: look, got " + describeJson(v));
        for (auto& [flag, look] : v.items()) {
          Where fw = kw.at(flag);
          AnimVariant::Reaction r{flag, "", ""};
          if (look.is_string()) {
            r.state = look.get<std::string>();
          } else if (look.is_object() && look.contains("state")) {
            for (auto& [lk, lv] : look.items()) {
              if (lk == "state") {
                r.state = string(lv, fw.at(lk));
              } else if (lk == "sprite") {
                r.sprite = string(lv, fw.at(lk));
                assets_.requireFile(r.sprite, fw.file, fw.at(lk).place);
              } else {
                fw.at(lk).fail("unknown reaction key \"" + lk + "\" (state, sprite)");
              }
            }
          } else {
            fw.fail("expected a look's name or {\"state\": ..., \"sprite\": ...}, got " +
                    describeJson(look));
          }
          a.variant.reactions.push_back(r);
        }
      } else if (key == "parameters" || key == "states" || key == "transitions" || key == "props") {
        a.variant.own[key] = v;  // read by the animator, which knows the controller's looks
      } else {
        kw.fail("unknown animator key \"" + key +
                "\" (controller, sprites, reactions, parameters, states, transitions, props)");
      }
    }
    if (a.path.empty()) w.fail("an animator needs a \"controller\"");
  } else {
    w.fail("expected a controller path or {\"controller\": ...}, got " + describeJson(j));
  }
  assets_.requireFile(a.path, w.file, j.is_string() ? w.place : w.at("controller").place);
  animators_.push_back(std::move(a));
}

void Builder::text(GameObject& o, const Json& j, const Where& w) {
  Text& t = o.addText();
  if (!j.is_object()) w.fail("expected a text object, got " + describeJson(j));
  for (auto& [key, v] : j.items()) {
    Where kw = w.at(key);
    if (key == "key") {
      t.key = string(v, kw);
      if (scene_.engine() && !scene_.engine()->strings().has(t.key))
        kw.fail("no text \"" + t.key + "\" in the string table");
    } else if (key == "literal") {
      t.literal = string(v, kw);
    } else if (key == "size") {
      t.size = number(v, kw);
    } else if (key == "sizes") {
      textSizes(t, v, kw);
    } else if (key == "color") {
      t.color = colour(v, kw);
    } else if (key == "width") {
      t.width = number(v, kw);
    } else if (key == "align") {
      std::string a = string(v, kw);
      if (a == "left")
        t.align = TextAlign::Left;
      else if (a == "center")
        t.align = TextAlign::Center;
      else if (a == "right")
        t.align = TextAlign::Right;
      else
        kw.fail("expected \"left\", \"center\" or \"right\", got " + describeJson(v));
    } else if (key == "order") {
      t.order = sortingOrder(v, kw);
    } else {
      kw.fail("unknown text key \"" + key + "\"");
    }
  }
}

void Builder::textSizes(Text& t, const Json& j, const Where& w) {
  if (!j.is_object()) w.fail("expected sizes by language ({\"ja\": 68}), got " + describeJson(j));
  for (auto& [language, v] : j.items()) {
    Where lw = w.at(language);
    const EngineView* e = scene_.engine();
    bool known = !e;
    for (size_t i = 0; e && i < e->strings().languageCount(); ++i)
      known = known || e->strings().languageName(i) == language;
    if (!known) lw.fail("no string table for the language \"" + language + "\"");
    float px = number(v, lw);
    if (!(px > 0)) lw.fail("a font size is more than 0");
    t.sizes.emplace_back(language, px);
  }
}

void Builder::collider(GameObject& o, const Json& j, const Where& w) {
  if (o.isUi()) w.fail("colliders belong to world objects, not the canvas");
  Collider& c = o.addCollider();
  if (!j.is_object()) w.fail("expected a collider object, got " + describeJson(j));
  for (auto& [key, v] : j.items()) {
    Where kw = w.at(key);
    if (key == "box") {
      c.shape = Collider::Shape::Box;
      c.size = vector2(v, kw);
    } else if (key == "circle") {
      c.shape = Collider::Shape::Circle;
      c.radius = number(v, kw);
    } else if (key == "offset") {
      c.offset = vector2(v, kw);
    } else if (key == "trigger") {
      c.trigger = boolean(v, kw);
    } else if (key == "follows_clip") {
      c.followsClip = boolean(v, kw);
    } else {
      kw.fail("unknown collider key \"" + key + "\"");
    }
  }
}

void Builder::handlerRefs(GameObject& o, std::vector<BoundHandler>& list, const Json& j,
                          const Where& w) {
  if (j.is_string()) {
    bindings_.push_back({&o, &list, j.get<std::string>(), w});
    return;
  }
  if (!j.is_array())
    w.fail("expected \"Component.method\" or a list of them, got " + describeJson(j));
  for (size_t i = 0; i < j.size(); ++i)
    bindings_.push_back({&o, &list, string(j[i], w.at(i)), w.at(i)});
}

void Builder::button(GameObject& o, const Json& j, const Where& w) {
  if (!o.isUi()) w.fail("buttons belong to the canvas");
  Button& b = o.addButton();
  if (!j.is_object()) w.fail("expected a button object, got " + describeJson(j));
  for (auto& [key, v] : j.items()) {
    Where kw = w.at(key);
    if (key == "click") {
      b.click.clear();
      handlerRefs(o, b.click, v, kw);
    } else if (key == "pressed") {
      b.pressedSprite.path = string(v, kw);
      assets_.requireFile(b.pressedSprite.path, kw.file, kw.place);
    } else if (key == "sound") {
      readSound({v, kw}, b.sound, scene_, assets_);
      if (scene_.engine()) scene_.engine()->audio().bind(b.sound);
    } else {
      kw.fail("unknown button key \"" + key + "\"");
    }
  }
}

void Builder::events(GameObject& o, const Json& j, const Where& w) {
  if (!o.isUi()) w.fail("pointer events of images belong to the canvas");
  UiEvents& e = o.addEvents();
  if (!j.is_object()) w.fail("expected an object of event: handlers, got " + describeJson(j));
  for (auto& [key, v] : j.items()) {
    Where kw = w.at(key);
    std::vector<BoundHandler>* list = key == "down"       ? &e.down
                                      : key == "drag"     ? &e.drag
                                      : key == "end_drag" ? &e.endDrag
                                      : key == "up"       ? &e.up
                                                          : nullptr;
    if (!list) kw.fail("unknown event \"" + key + "\" (down, drag, end_drag, up)");
    list->clear();
    handlerRefs(o, *list, v, kw);
  }
}

void Builder::components(GameObject& o, const Json& j, const Where& w) {
  if (!j.is_array()) w.fail("expected a list of components, got " + describeJson(j));
  for (size_t i = 0; i < j.size(); ++i) {
    Where cw = w.at(i);
    const Json& c = j[i];
    if (!c.is_object() || !c.contains("type")) cw.fail("a component needs a \"type\"");
    std::string type = string(c["type"], cw.at("type"));
    // An override of a component the object already has changes its fields.
    PendingComponent* pending = nullptr;
    for (auto& p : components_)
      if (&p.component->object() == &o && p.component->typeName() == type) pending = &p;
    if (!pending) {
      auto made = registry_.create(type);
      if (!made) cw.at("type").fail("unknown component type \"" + type + "\"");
      Component& comp = scene_.attach(o, std::move(made), type);
      components_.push_back({&comp, {{}, cw, type}});
      pending = &components_.back();
    }
    for (auto& [key, v] : c.items())
      if (key != "type") pending->fields.values[key] = {v, cw.at(key)};
  }
}

// A sound field's value: "sounds/get.json", {"sound": ..., "loop": ..., "volume": ...}, or null.
void readSound(const PendingValue& v, AudioSource& out, Scene& scene, const AssetRoot& assets) {
  auto checkClip = [&](const std::string& rel, const Where& w) {
    assets.requireFile(rel, w.file, w.place);
    if (scene.engine()) scene.engine()->audio().sounds().check(rel);  // a bad recipe fails here
  };
  if (v.value.is_null()) {
    out.clip.clear();
  } else if (v.value.is_string()) {
    out.clip = v.value.get<std::string>();
    checkClip(out.clip, v.where);
  } else if (v.value.is_object()) {
    for (auto& [key, x] : v.value.items()) {
      Where kw = v.where.at(key);
      if (key == "sound") {
        out.clip = string(x, kw);
        checkClip(out.clip, kw);
      } else if (key == "loop") {
        out.loop = boolean(x, kw);
      } else if (key == "volume") {
        out.volume = number(x, kw);
        if (out.volume < 0 || out.volume > 1) kw.fail("a volume is between 0 and 1");
      } else {
        kw.fail("unknown sound key \"" + key + "\"");
      }
    }
  } else {
    v.where.fail("expected a sound path or {\"sound\": ..., \"loop\": ...}, got " +
                 describeJson(v.value));
  }
}

class FieldBinder : public Fields {
 public:
  FieldBinder(PendingFields& p, Scene& scene, const AssetRoot& assets)
      : p_(p), scene_(scene), assets_(assets) {}

  void operator()(const char* name, int& value) override {
    if (const PendingValue* v = take(name)) {
      if (!v->value.is_number_integer())
        v->where.fail("expected an integer, got " + describeJson(v->value));
      auto n = wholeNumberIn(v->value, INT32_MIN, INT32_MAX);
      if (!n) v->where.fail("the integer is out of range");
      value = int(*n);
    }
  }
  void operator()(const char* name, float& value) override {
    if (const PendingValue* v = take(name)) value = number(v->value, v->where);
  }
  void operator()(const char* name, bool& value) override {
    if (const PendingValue* v = take(name)) value = boolean(v->value, v->where);
  }
  void operator()(const char* name, std::string& value) override {
    if (const PendingValue* v = take(name)) value = string(v->value, v->where);
  }
  void operator()(const char* name, GameObject*& value) override {
    if (const PendingValue* v = take(name)) value = objectRef(*v);
  }
  void operator()(const char* name, SpriteRef& value) override {
    if (const PendingValue* v = take(name)) {
      if (v->value.is_null()) {
        value.path.clear();
        return;
      }
      value.path = string(v->value, v->where);
      assets_.requireFile(value.path, v->where.file, v->where.place);
    }
  }
  void operator()(const char* name, std::vector<SpriteRef>& value) override {
    const PendingValue* v = take(name);
    if (!v) return;
    if (!v->value.is_array())
      v->where.fail("expected a list of sprites, got " + describeJson(v->value));
    value.assign(v->value.size(), SpriteRef{});
    for (size_t i = 0; i < v->value.size(); ++i) {
      Where at = v->where.at(i);
      value[i].path = string(v->value[i], at);
      assets_.requireFile(value[i].path, at.file, at.place);
    }
  }
  void operator()(const char* name, AudioSource& value) override {
    const PendingValue* v = take(name);
    if (v && v->value.is_string() && v->value.get<std::string>().rfind('@', 0) == 0) {
      std::string shared = v->value.get<std::string>().substr(1);
      auto it = scene_.sharedSounds().find(shared);
      if (it == scene_.sharedSounds().end())
        v->where.fail("no sound \"" + shared + "\" in the scene's \"sounds\"");
      value = it->second;  // the same source: one script starts it, another stops it
      return;
    }
    if (v) readSound(*v, value, scene_, assets_);
    if (scene_.engine()) scene_.engine()->audio().bind(value);
  }
  void operator()(const char* name, Animator*& value) override {
    if (const PendingValue* v = take(name)) {
      GameObject* o = objectRef(*v);
      if (o && !o->animator()) v->where.fail("object \"" + o->name() + "\" has no animator");
      value = o ? o->animator() : nullptr;
    }
  }
  void operator()(const char* name, Sprite*& value) override {
    if (const PendingValue* v = take(name)) {
      GameObject* o = objectRef(*v);
      if (o && !o->sprite()) v->where.fail("object \"" + o->name() + "\" has no sprite");
      value = o ? o->sprite() : nullptr;
    }
  }
  void operator()(const char* name, RecordList& list) override {
    const PendingValue* v = take(name);
    if (!v) return;
    if (!v->value.is_array())
      v->where.fail("expected a list of records, got " + describeJson(v->value));
    list.resize(v->value.size());
    for (size_t i = 0; i < v->value.size(); ++i) {
      const Json& r = v->value[i];
      Where rw = v->where.at(i);
      if (!r.is_object()) rw.fail("expected a record object, got " + describeJson(r));
      PendingFields record{{}, rw, std::string("a record of ") + name};
      for (auto& [key, x] : r.items()) record.values[key] = {x, rw.at(key)};
      FieldBinder inner(record, scene_, assets_);
      list.fieldsOf(i, inner);
      inner.refuseUnknown();
    }
  }
  void choice(const char* name, std::string& value,
              const std::vector<std::string>& allowed) override {
    const PendingValue* v = take(name);
    if (!v) return;
    std::string s = string(v->value, v->where);
    if (std::find(allowed.begin(), allowed.end(), s) == allowed.end()) {
      std::string list;
      for (auto& a : allowed) list += (list.empty() ? "\"" : ", \"") + a + "\"";
      v->where.fail("expected one of " + list + ", got \"" + s + "\"");
    }
    value = s;
  }
  void required(const char* name) override {
    if (!p_.values.count(name)) p_.where.fail(p_.owner + " needs \"" + name + "\"");
  }

  // Every value the scene gave must have been a field.
  void refuseUnknown() const {
    for (auto& [key, v] : p_.values)
      if (std::find(used_.begin(), used_.end(), key) == used_.end())
        v.where.fail("unknown field \"" + key + "\" of " + p_.owner);
  }

 private:
  const PendingValue* take(const char* name) {
    auto it = p_.values.find(name);
    if (it == p_.values.end()) return nullptr;
    used_.push_back(name);
    return &it->second;
  }

  GameObject* objectRef(const PendingValue& v) {
    if (v.value.is_null()) return nullptr;
    std::string name = string(v.value, v.where);
    GameObject* o = scene_.findAny(name);
    if (!o) v.where.fail("no object \"" + name + "\" in the scene");
    return o;
  }

  PendingFields& p_;
  Scene& scene_;
  const AssetRoot& assets_;
  std::vector<std::string> used_;
};

// Checks what a component says it looks up while running against the built scene.
class LookupChecker : public Lookups {
 public:
  LookupChecker(Scene& scene, const PendingFields& p) : scene_(scene), p_(p) {}

  std::vector<std::string> objects;  // the names declared, for Component::find

  void object(const std::string& name) override {
    if (!scene_.findAny(name))
      p_.where.fail(p_.owner + " looks up \"" + name + "\", which is not in the scene");
    objects.push_back(name);
  }
  void tag(const std::string& tag) override {
    for (auto& o : scene_.objects())
      if (o->tag() == tag) return;
    p_.where.fail(p_.owner + " looks for the tag \"" + tag +
                  "\", which no object in the scene has");
  }
  void parameter(const GameObject* holder, const std::string& name) override {
    if (!holder)
      p_.where.fail(p_.owner + " sets \"" + name + "\" on an animator, but its object is not set");
    const Animator* a = holder->animator();
    if (!a)
      p_.where.fail(p_.owner + " sets \"" + name + "\" on \"" + holder->name() +
                    "\", which has no animator");
    if (!a->hasParameter(name))
      p_.where.fail(p_.owner + " sets \"" + name + "\" on the animator of \"" + holder->name() +
                    "\" (" + a->controller().file + "), which has no such parameter");
  }
  void parameter(const std::string& objectName, const std::string& name) override {
    object(objectName);
    parameter(scene_.findAny(objectName), name);
  }
  void fail(const std::string& message) override { p_.where.fail(p_.owner + ": " + message); }

 private:
  Scene& scene_;
  const PendingFields& p_;
};

void Builder::bindFields(PendingComponent& p) {
  FieldBinder binder(p.fields, scene_, assets_);
  p.component->fields(binder);
  binder.refuseUnknown();
}

void Builder::checkLookups(PendingComponent& p) {
  LookupChecker checker(scene_, p.fields);
  p.component->lookups(checker);
  p.component->setDeclaredObjects(std::move(checker.objects));
}

void Builder::bindHandler(PendingBinding& b) {
  // "Component.method" on the same object, or "Object/Component.method".
  GameObject* target = b.object;
  std::string ref = b.ref;
  auto slash = ref.find('/');
  if (slash != std::string::npos) {
    target = scene_.findAny(ref.substr(0, slash));
    if (!target) b.where.fail("no object \"" + ref.substr(0, slash) + "\" in the scene");
    ref = ref.substr(slash + 1);
  }
  auto dot = ref.find('.');
  if (dot == std::string::npos)
    b.where.fail("expected \"Component.method\", got \"" + b.ref + "\"");
  std::string type = ref.substr(0, dot), method = ref.substr(dot + 1);
  Component* comp = nullptr;
  for (auto& c : target->components())
    if (c->typeName() == type) comp = c.get();
  if (!comp) b.where.fail("object \"" + target->name() + "\" has no component " + type);
  auto handlers = handlersOf(*comp);
  auto it = handlers.find(method);
  if (it == handlers.end()) b.where.fail(type + " has no handler \"" + method + "\"");
  b.list->push_back({b.ref, it->second});
}

void Builder::finish() {
  for (auto& a : animators_) {
    auto controller = library_.controller(a.path, a.variant, a.where.file, a.where.place);
    try {
      a.object->setAnimator(std::make_unique<Animator>(controller, *a.object));
    } catch (const std::runtime_error& e) {
      if (dynamic_cast<const LoadError*>(&e)) throw;
      a.where.fail(e.what());
    }
  }
  for (auto& p : components_) bindFields(p);
  for (auto& b : bindings_) bindHandler(b);
  for (auto& p : components_) checkLookups(p);
}

}  // namespace

std::map<std::string, Handler> handlersOf(Component& component) {
  struct Collect : Handlers {
    explicit Collect(Component& c) : Handlers(c) {}
    std::map<std::string, Handler> found;
    void add(const char* name, Handler h) override { found[name] = std::move(h); }
  } collect(component);
  component.handlers(collect);
  return std::move(collect.found);
}

std::shared_ptr<const AnimController> SceneLibrary::controller(const std::string& rel) {
  auto it = controllers_.find(rel);
  if (it != controllers_.end()) return it->second;
  auto c = loadAnimController(assets_, rel);
  controllers_[rel] = c;
  return c;
}

std::shared_ptr<const AnimController> SceneLibrary::controller(const std::string& rel,
                                                               const AnimVariant& variant,
                                                               const std::string& file,
                                                               const std::string& place) {
  auto base = controller(rel);
  if (variant.spriteSet.empty() && variant.reactions.empty() && variant.own.is_null() &&
      !base->usesSpriteSet)
    return base;
  std::string key = rel + "|" + variant.spriteSet + "|" + variant.own.dump();
  for (auto& r : variant.reactions) key += "|" + r.parameter + "=" + r.state + ":" + r.sprite;
  auto it = controllers_.find(key);
  if (it != controllers_.end()) return it->second;
  auto c = specialiseController(*base, variant, assets_, file, place);
  controllers_[key] = c;
  return c;
}

std::unique_ptr<Scene> SceneLibrary::build(const std::string& name, Engine* engine) {
  if (!AssetRoot::isSafe(name) || name.find('/') != std::string::npos)
    throw LoadError("assets/scenes", "", "\"" + name + "\" is not a scene name");
  std::string rel = "scenes/" + name + ".json";
  if (!assets_.exists(rel)) throw LoadError(assets_.shownName(rel), "", "no such scene");
  return buildFrom(assets_.readJson(rel), assets_.shownName(rel), name, engine);
}

std::unique_ptr<Scene> SceneLibrary::buildFrom(const Json& j, const std::string& file,
                                               const std::string& name, Engine* engine) {
  auto scene = std::make_unique<Scene>(name, engine);
  Where w{file, ""};
  if (!j.is_object()) w.fail("expected a scene object with an \"objects\" list");
  for (auto& [key, v] : j.items())
    if (key != "objects" && key != "sounds") w.at(key).fail("unknown scene key \"" + key + "\"");
  if (!j.contains("objects")) w.fail("a scene needs an \"objects\" list");
  if (j.contains("sounds")) {
    const Json& sounds = j["sounds"];
    if (!sounds.is_object()) w.at("sounds").fail("expected an object of name: sound");
    for (auto& [key, v] : sounds.items()) {
      AudioSource& source = scene->sharedSounds()[key];
      readSound({v, w.at("sounds").at(key)}, source, *scene, assets_);
      if (engine) engine->audio().bind(source);
    }
  }
  Builder builder(assets_, registry_, *this, *scene);
  builder.objects(j["objects"], w.at("objects"), nullptr, nullptr);
  builder.finish();
  if (!scene->mainCamera()) {
    GameObject& camera = scene->create("Main Camera", nullptr);
    camera.addCamera();
    scene->setMainCamera(&camera);
  }
  return scene;
}

}  // namespace gu
