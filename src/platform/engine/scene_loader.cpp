/*
 * Turns a scene's JSON into a live Scene in two passes. The first walks the object tree, expands
 * prefabs in place and sets plain properties, while animators, component fields and handler
 * references, which may name objects further down the file, are only queued. The second,
 * Builder::finish(), resolves those queues against the whole tree: animators, then fields, then
 * handlers, then the components' declared lookups. Each queued value carries its JSON place, so a
 * fault found late is still reported where it was written. SceneLibrary starts both passes and
 * keeps the animation controllers it has loaded, so scenes and objects share them.
 */
#include "platform/engine/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/assets/json_object.h"
#include "platform/assets/load_error.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/input/ui_parts.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/render/text.h"

namespace gu {

namespace {

// With this many prefabs open at once the next one is refused. The cycle check stops a file that
// includes itself; this stops a long chain of different files.
constexpr int kMaxPrefabDepth = 16;

// NOLINTNEXTLINE(bugprone-exception-escape): its moves are the JSON value's and two strings'.
struct PendingValue {
  Json value;  // a copy: a prefab's file is gone by the time fields are bound
  JsonPlace where;
  JsonValue view() const { return {value, where}; }
};

// Field values waiting to be bound: a component's, or one record's of a list field.
struct PendingFields {
  // By field name, so a value from a prefab's override replaces the one the prefab gave, along
  // with its place.
  std::map<std::string, PendingValue> values;
  JsonPlace where;
  std::string owner;                 // for messages: "getItem", "a record of goods"
  std::vector<std::string> ownKeys;  // keys beside the fields ("type")
};

// One for each component attached. Overrides are merged into its fields before anything is bound,
// so a component is bound once, with its final values.
struct PendingComponent {
  Component* component;
  PendingFields fields;
};

// The list is a member of the object's button or events; it must stay where it is until finish()
// appends the handler to it.
struct PendingBinding {
  GameObject* object;
  std::vector<BoundHandler>* list;
  std::string ref;
  JsonPlace where;
};

struct PendingAnimator {
  GameObject* object;
  std::string path;
  AnimVariant variant;
  JsonPlace where;
};

// The keys each part of a scene file may have.
const std::vector<std::string> kObjectKeys = {
    "name",   "children", "tag",  "shown",    "position", "scale",  "rotation",   "canvas",
    "camera", "sprite",   "text", "collider", "animator", "button", "components", "events"};

// Several readers below end in a plain else that stands for the one key left over, so a key added
// to one of these lists lands in that branch until it gets its own.
const std::vector<std::string> kPrefabUseKeys = {"prefab", "overrides"};
const std::vector<std::string> kCameraKeys = {"height", "backdrop"};
const std::vector<std::string> kSpriteKeys = {"image", "size",   "tint",   "alpha",
                                              "order", "flip_x", "raycast"};
const std::vector<std::string> kAnimatorKeys = {
    "controller", "sprites", "reactions", "parameters", "states", "transitions", "props"};
const std::vector<std::string> kReactionKeys = {"state", "sprite"};
const std::vector<std::string> kTextKeys = {"key",   "literal", "size",  "sizes",
                                            "color", "width",   "align", "order"};
const std::vector<std::string> kColliderKeys = {"box", "circle", "offset", "trigger",
                                                "follows_clip"};
const std::vector<std::string> kButtonKeys = {"click", "pressed", "sound"};
const std::vector<std::string> kEventKeys = {"down", "drag", "end_drag", "up"};
const std::vector<std::string> kSoundKeys = {"sound", "loop", "volume"};

// No position, size or speed in a scene comes near this; past it a float loses its meaning.
constexpr double kMaxSceneNumber = 1e9;
constexpr NumberRange kSceneNumber{-kMaxSceneNumber, kMaxSceneNumber};
constexpr NumberRange kSortingOrder{-32767, 32767};
constexpr NumberRange kAboveZero{0, kMaxSceneNumber, true};
constexpr NumberRange kVolume{0, 1};

// A number as the scene keeps it, a float, which must lie in `range`.
float number(const JsonValue& v, NumberRange range = kSceneNumber) {
  // The limit is tested on the double, before a conversion that could overflow a float. The range
  // is tested on the float, because that is what the scene keeps: 1e-60 is judged as the 0 it
  // becomes.
  if (!v.json().is_number()) v.refuse("a number");
  double d = v.json().get<double>();
  if (std::abs(d) > kMaxSceneNumber || !range.holds(float(d))) v.outOfRange(range);
  return float(d);
}

// A missing z takes the caller's default: 0 for positions and rotations, 1 for scales, so a scale
// of [2, 3] becomes (2, 3, 1) and leaves depth alone.
Vec3 vector3(const JsonValue& v, float defaultZ) {
  auto xyz = v.elements(2, 3);
  return {number(xyz[0]), number(xyz[1]), xyz.size() == 3 ? number(xyz[2]) : defaultZ};
}

Vec2 vector2(const JsonValue& v) {
  auto xy = v.elements(2, 2);
  return {number(xy[0]), number(xy[1])};
}

// Two hex digits a channel, in either case, scaled to 0..1: "#ff6f61" gives 255/255 = 1, 111/255 =
// 0.435 and 97/255 = 0.380. Alpha is 1, since the notation has no place for it.
Color colour(const JsonValue& v) {
  std::string s = v.string();
  auto hex = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    v.refuse("a colour like \"#ff6f61\"");
  };
  // Checked before any digit is read: the last channel looks at s[5] and s[6], which exist only in
  // a string of seven characters.
  if (s.size() != 7 || s[0] != '#') v.refuse("a colour like \"#ff6f61\"");
  auto byte = [&](int i) { return float(hex(s[i]) * 16 + hex(s[i + 1])) / 255.0f; };
  return {byte(1), byte(3), byte(5), 1};
}

void requireAsset(const AssetRoot& assets, const std::string& rel, const JsonPlace& at) {
  assets.requireFile(rel, at.file, at.at);
}

// Declared ahead because Builder::button reads a sound too; the definition stands beside the field
// binder.
void readSound(const JsonValue& v, AudioSource& out, Scene& scene, const AssetRoot& assets);

// Builds one scene: objects() for the top-level list, then finish() once. In between, the queues
// hold pointers to the objects and components made so far, so nothing may be removed from the
// scene until finish() is done. The assets, registry, library and scene are kept by reference and
// must outlive the builder.
class Builder {
 public:
  Builder(const AssetRoot& assets, const ComponentRegistry& registry, SceneLibrary& library,
          Scene& scene)
      : assets_(assets), registry_(registry), library_(library), scene_(scene) {}

  // `created`, when given, collects the objects made at every depth, not just the list's own; a
  // prefab needs them to find what its overrides name. The scene's top level passes null.
  void objects(const JsonValue& list, GameObject* parent, std::vector<GameObject*>* created) {
    for (const JsonValue& o : list.elements()) object(o, parent, created);
  }

  void finish();

 private:
  void object(const JsonValue& j, GameObject* parent, std::vector<GameObject*>* created);
  void prefab(const JsonValue& j, GameObject* parent, std::vector<GameObject*>* created);
  void properties(GameObject& o, const JsonObject& j, bool isOverride);
  void camera(GameObject& o, const JsonValue& j);
  void sprite(GameObject& o, const JsonValue& j);
  void animator(GameObject& o, const JsonValue& j);
  void reactions(AnimVariant& variant, const JsonValue& j);
  void text(GameObject& o, const JsonValue& j);
  void textSizes(Text& t, const JsonValue& j);
  void collider(GameObject& o, const JsonValue& j);
  void button(GameObject& o, const JsonValue& j);
  void events(GameObject& o, const JsonValue& j);
  void handlerRefs(GameObject& o, std::vector<BoundHandler>& list, const JsonValue& j);
  void components(GameObject& o, const JsonValue& j);
  void bindFields(PendingComponent& p);
  void bindHandler(PendingBinding& b);
  void checkLookups(PendingComponent& p);

  const AssetRoot& assets_;
  const ComponentRegistry& registry_;
  SceneLibrary& library_;
  Scene& scene_;
  // The prefab files being expanded right now, outermost first.
  std::vector<std::string> prefabStack_;
  std::vector<PendingComponent> components_;
  std::vector<PendingBinding> bindings_;
  std::vector<PendingAnimator> animators_;
};

void Builder::object(const JsonValue& j, GameObject* parent, std::vector<GameObject*>* created) {
  // Asked before the key check, as a prefab's use has its own two keys and none of an object's.
  if (j.json().is_object() && j.json().contains("prefab")) return prefab(j, parent, created);
  JsonObject fields(j, kObjectKeys);
  GameObject& o = scene_.create(fields.string("name"), parent);
  if (created) created->push_back(&o);
  // The object's own properties come before its children, so a canvas root is already marked when
  // a child's button or collider asks isUi().
  properties(o, fields, false);
  if (fields.has("children")) objects(fields.value("children"), &o, created);
}

// Builds the prefab's objects straight under `parent`, with no wrapping object, then applies this
// use's overrides to them.
void Builder::prefab(const JsonValue& j, GameObject* parent, std::vector<GameObject*>* created) {
  JsonObject use(j, kPrefabUseKeys);
  JsonValue path = use.value("prefab");
  std::string rel = path.string();
  requireAsset(assets_, rel, path.place());
  // Only files still open count, so one prefab may be used many times side by side; a chain such
  // as a -> b -> a is refused and spelled out in the message.
  if (std::find(prefabStack_.begin(), prefabStack_.end(), rel) != prefabStack_.end()) {
    std::string chain;
    for (auto& p : prefabStack_) chain += p + " -> ";
    path.fail("include cycle: " + chain + rel);
  }
  if (int(prefabStack_.size()) >= kMaxPrefabDepth) path.fail("prefabs nested too deep");
  Json file = assets_.readJson(rel);
  // Places inside start from the prefab's own file, so a fault there names that file and not the
  // scene using it.
  JsonObject prefabFile(JsonValue(file, {assets_.shownName(rel), ""}), {"objects"});

  // This use's objects alone, those of nested prefabs included, so an override reaches them but
  // never an object of the same name elsewhere in the scene.
  std::vector<GameObject*> mine;
  prefabStack_.push_back(rel);
  objects(prefabFile.value("objects"), parent, &mine);
  prefabStack_.pop_back();
  if (created) created->insert(created->end(), mine.begin(), mine.end());

  if (!use.has("overrides")) return;
  for (const auto& [name, change] : use.value("overrides").members()) {
    const std::string& wanted = name;  // clang 14 cannot capture a structured binding
    // Where several of the prefab's objects share the name, the first one made is changed, a
    // parent coming before its children.
    auto it =
        std::find_if(mine.begin(), mine.end(), [&](GameObject* o) { return o->name() == wanted; });
    if (it == mine.end()) change.fail("the prefab has no object \"" + name + "\"");
    // Overrides go through the same reader as the object itself, so keys they leave out keep the
    // prefab's values. An inner prefab's overrides are applied before the outer one's, so the
    // outermost use has the last word.
    properties(**it, JsonObject(change, kObjectKeys), true);
  }
}

// Sets just the keys that are present, which lets one method serve both new objects and overrides.
// An object's name and children are handled by object(); here they are looked at only to refuse
// them in an override.
void Builder::properties(GameObject& o, const JsonObject& j, bool isOverride) {
  for (const auto& [key, v] : j.members()) {
    if (key == "name") {
      if (isOverride) v.fail("an override cannot rename an object");
    } else if (key == "children") {
      if (isOverride) v.fail("an override cannot add children");
    } else if (key == "tag") {
      o.setTag(v.string());
    } else if (key == "shown") {
      o.setShown(v.boolean());
    } else if (key == "position") {
      o.local().position = vector3(v, 0);
    } else if (key == "scale") {
      // A single number scales x and y alike and leaves z at 1.
      if (v.json().is_number()) {
        float s = number(v);
        o.local().scale = {s, s, 1};
      } else {
        // Checked here so the message offers both forms; vector3 on its own knows only the array.
        if (!v.json().is_array()) v.refuse("a number or an array");
        o.local().scale = vector3(v, 1);
      }
    } else if (key == "rotation") {
      if (!v.json().is_number() && !v.json().is_array()) v.refuse("a number or an array");
      // A single number is a turn about z, in the plane of the screen: 90 becomes (0, 0, 90).
      o.local().rotation = v.json().is_number() ? Vec3{0, 0, number(v)} : vector3(v, 0);
    } else if (key == "canvas") {
      // A false changes nothing, so an override cannot turn a canvas back into a world object.
      if (v.boolean()) {
        if (o.parent()) v.fail("a canvas must be a top-level object");
        o.makeCanvasRoot();
      }
    } else if (key == "camera") {
      camera(o, v);
    } else if (key == "sprite") {
      sprite(o, v);
    } else if (key == "text") {
      text(o, v);
    } else if (key == "collider") {
      collider(o, v);
    } else if (key == "animator") {
      animator(o, v);
    } else if (key == "button") {
      button(o, v);
    } else if (key == "events") {
      events(o, v);
    } else if (key == "components") {
      components(o, v);
    }
  }
}

void Builder::camera(GameObject& o, const JsonValue& j) {
  JsonObject keys(j, kCameraKeys);
  if (o.isUi()) j.fail("the camera must be a world object");
  // The first camera read becomes the main one; later ones are added to their objects without
  // taking its place.
  if (!scene_.mainCamera()) scene_.setMainCamera(&o);
  Camera& camera = o.addCamera();
  for (const auto& [key, v] : keys.members()) {
    if (key == "height")
      camera.height = number(v, kAboveZero);
    else
      camera.backdrop = colour(v);
  }
}

void Builder::sprite(GameObject& o, const JsonValue& j) {
  Sprite& sp = o.addSprite();
  // A null image means no picture: the path is emptied and no file is asked for.
  auto image = [&](const JsonValue& v) {
    if (v.json().is_null()) {
      sp.setImagePath("");
    } else {
      sp.setImagePath(v.string());
      requireAsset(assets_, sp.image().path, v.place());
    }
  };
  // A bare string or null is short for an object with just "image".
  if (j.json().is_string() || j.json().is_null()) return image(j);
  if (!j.json().is_object()) j.refuse("a string, an object or null");
  JsonObject keys(j, kSpriteKeys);
  for (const auto& [key, v] : keys.members()) {
    if (key == "image") {
      image(v);
    } else if (key == "size") {
      // Giving a size also marks it as fixed; without this key the flag is left as it was.
      sp.size = vector2(v);
      sp.fixedSize = true;
    } else if (key == "tint") {
      // The colour notation has no alpha, so the present one is carried over. "tint" and "alpha"
      // may then come in either order, and an override of the tint alone keeps a prefab's alpha.
      float a = sp.tint.a;
      sp.tint = colour(v);
      sp.tint.a = a;
    } else if (key == "alpha") {
      sp.tint.a = number(v);
    } else if (key == "order") {
      // The fraction is cut off towards zero, so 2.7 sorts as 2.
      sp.order = int(number(v, kSortingOrder));
    } else if (key == "flip_x") {
      sp.flipX = v.boolean();
    } else {
      sp.raycast = v.boolean();
    }
  }
}

// "anims/x.json", or {"controller": "anims/bba.json", "sprites": "sprites/friend1",
// "reactions": {"rope_flg": "trip", "banana_flg": {"state": "eat", "sprite": "..."}}}.
void Builder::animator(GameObject& o, const JsonValue& j) {
  PendingAnimator a{&o, "", {}, j.place()};
  if (j.json().is_string()) {
    a.path = j.string();
    requireAsset(assets_, a.path, j.place());
  } else {
    if (!j.json().is_object()) j.refuse("a string or an object");
    JsonObject keys(j, kAnimatorKeys);
    // Fetched by itself because the file check after the loop reports at the controller's own
    // place, wherever the key stood among the others.
    JsonValue controller = keys.value("controller");
    for (const auto& [key, v] : keys.members()) {
      if (key == "controller")
        a.path = v.string();
      else if (key == "sprites")
        a.variant.spriteSet = v.string();
      else if (key == "reactions")
        reactions(a.variant, v);
      else  // the floor's own looks: read by the animator, which knows the controller's
        a.variant.own[key] = v.json();
    }
    requireAsset(assets_, a.path, controller.place());
  }
  // The controller is loaded and the Animator made in finish(), not here.
  animators_.push_back(std::move(a));
}

void Builder::reactions(AnimVariant& variant, const JsonValue& j) {
  for (const auto& [flag, look] : j.members()) {
    // A reaction given as a string names just a state and leaves the sprite empty; the object form
    // may add a sprite, whose file must exist.
    AnimVariant::Reaction r{flag, "", ""};
    if (look.json().is_string()) {
      r.state = look.string();
    } else {
      if (!look.json().is_object()) look.refuse("a string or an object");
      JsonObject keys(look, kReactionKeys);
      r.state = keys.string("state");
      if (keys.has("sprite")) {
        JsonValue sprite = keys.value("sprite");
        r.sprite = sprite.string();
        requireAsset(assets_, r.sprite, sprite.place());
      }
    }
    variant.reactions.push_back(r);
  }
}

void Builder::text(GameObject& o, const JsonValue& j) {
  Text& t = o.addText();
  JsonObject keys(j, kTextKeys);
  for (const auto& [key, v] : keys.members()) {
    if (key == "key") {
      t.key = v.string();
      // The string table belongs to the engine, so a scene built without one takes any key.
      if (scene_.engine() && !scene_.engine()->strings().has(t.key))
        v.fail("no text \"" + t.key + "\" in the string table");
    } else if (key == "literal") {
      t.literal = v.string();
    } else if (key == "size") {
      t.size = number(v);
    } else if (key == "sizes") {
      textSizes(t, v);
    } else if (key == "color") {
      t.color = colour(v);
    } else if (key == "width") {
      t.width = number(v);
    } else if (key == "align") {
      std::string a = v.choice({"left", "center", "right"});
      t.align = a == "left"     ? TextAlign::Left
                : a == "center" ? TextAlign::Center
                                : TextAlign::Right;
    } else {
      t.order = int(number(v, kSortingOrder));
    }
  }
}

void Builder::textSizes(Text& t, const JsonValue& j) {
  for (const auto& [language, v] : j.members()) {
    const EngineView* e = scene_.engine();
    // Without an engine there is no table to ask, so every language counts as known and the loop
    // does not run.
    bool known = !e;
    for (size_t i = 0; e && i < e->strings().languageCount(); ++i)
      known = known || e->strings().languageName(i) == language;
    if (!known) v.fail("no string table for the language \"" + language + "\"");
    t.sizes.emplace_back(language, number(v, kAboveZero));
  }
}

void Builder::collider(GameObject& o, const JsonValue& j) {
  if (o.isUi()) j.fail("colliders belong to world objects, not the canvas");
  Collider& c = o.addCollider();
  JsonObject keys(j, kColliderKeys);
  for (const auto& [key, v] : keys.members()) {
    // The size is the full width and height; the physics halves it, so [2, 1] at scale 1 reaches 1
    // to each side and 0.5 up and down. "box" and "circle" each set the shape, so if both are
    // given the one read last decides.
    if (key == "box") {
      c.shape = Collider::Shape::Box;
      c.size = vector2(v);
    } else if (key == "circle") {
      c.shape = Collider::Shape::Circle;
      c.radius = number(v);
    } else if (key == "offset") {
      c.offset = vector2(v);
    } else if (key == "trigger") {
      c.trigger = v.boolean();
    } else {
      c.followsClip = v.boolean();
    }
  }
}

// Takes one reference or an array of them and only queues them, since the object or component
// named may not exist yet. Each entry of an array keeps its own place for messages.
void Builder::handlerRefs(GameObject& o, std::vector<BoundHandler>& list, const JsonValue& j) {
  if (j.json().is_string()) {
    bindings_.push_back({&o, &list, j.string(), j.place()});
    return;
  }
  if (!j.json().is_array()) j.refuse("a string or an array");
  for (const JsonValue& ref : j.elements())
    bindings_.push_back({&o, &list, ref.string(), ref.place()});
}

void Builder::button(GameObject& o, const JsonValue& j) {
  if (!o.isUi()) j.fail("buttons belong to the canvas");
  Button& b = o.addButton();
  JsonObject keys(j, kButtonKeys);
  for (const auto& [key, v] : keys.members()) {
    if (key == "click") {
      b.click.clear();
      handlerRefs(o, b.click, v);
    } else if (key == "pressed") {
      b.pressedSprite.path = v.string();
      requireAsset(assets_, b.pressedSprite.path, v.place());
    } else {
      // The source is filled before it is bound to the engine's audio; without an engine it is
      // read and its file checked, but it stays unbound.
      readSound(v, b.sound, scene_, assets_);
      if (scene_.engine()) scene_.engine()->audio().bind(b.sound);
    }
  }
}

void Builder::events(GameObject& o, const JsonValue& j) {
  if (!o.isUi()) j.fail("pointer events of images belong to the canvas");
  UiEvents& e = o.addEvents();
  JsonObject keys(j, kEventKeys);
  for (const auto& [key, v] : keys.members()) {
    std::vector<BoundHandler>& list = key == "down"       ? e.down
                                      : key == "drag"     ? e.drag
                                      : key == "end_drag" ? e.endDrag
                                                          : e.up;
    list.clear();
    handlerRefs(o, list, v);
  }
}

void Builder::components(GameObject& o, const JsonValue& j) {
  for (const JsonValue& c : j.elements()) {
    std::string type = c.required("type").string();
    // An override of a component the object already has changes its fields.
    PendingComponent* pending = nullptr;
    // The search is by object and type, so an object has at most one component of a type from its
    // file: the same type listed twice in one list is merged just as an override is.
    for (auto& p : components_)
      if (&p.component->object() == &o && p.component->typeName() == type) pending = &p;
    if (!pending) {
      auto made = registry_.create(type);
      if (!made) c.place().key("type").fail("unknown component type \"" + type + "\"");
      Component& comp = scene_.attach(o, std::move(made), type);
      components_.push_back({&comp, {{}, c.place(), type, {"type"}}});
      // Taken after the push_back, which may move the vector's elements. The pointer is good for
      // this turn of the loop only.
      pending = &components_.back();
    }
    // "type" picks the component and is no field of it. A later value wins: a prefab's speed of 2
    // overridden with 3 is bound as 3, and the 2 is never read.
    for (const auto& [key, v] : c.members())
      if (key != "type") pending->fields.values[key] = {v.json(), v.place()};
  }
}

// A sound field's value: "sounds/get.json", {"sound": ..., "loop": ..., "volume": ...}, or null.
void readSound(const JsonValue& v, AudioSource& out, Scene& scene, const AssetRoot& assets) {
  // Sets the clip and checks it while loading, so a missing file is reported at the line naming it
  // and not when the sound is first played.
  auto clip = [&](const JsonValue& path) {
    out.clip = path.string();
    requireAsset(assets, out.clip, path.place());
    if (scene.engine())
      scene.engine()->audio().sounds().check(out.clip);  // a bad recipe fails here
  };
  if (v.json().is_null()) {
    // Null takes away the clip alone; loop and volume stay as they were.
    out.clip.clear();
  } else if (v.json().is_string()) {
    clip(v);
  } else {
    if (!v.json().is_object()) v.refuse("a string, an object or null");
    JsonObject keys(v, kSoundKeys);
    for (const auto& [key, x] : keys.members()) {
      if (key == "sound")
        clip(x);
      else if (key == "loop")
        out.loop = x.boolean();
      else
        out.volume = number(x, kVolume);
    }
  }
}

// Handed to a component's fields(), which names each of its fields with a reference to the member.
// A value the scene gave is converted and stored; a field it left out keeps what the component was
// constructed with. Names are noted along the way, so refuseUnknown() must come after fields() has
// run.
class FieldBinder : public Fields {
 public:
  FieldBinder(PendingFields& p, Scene& scene, const AssetRoot& assets)
      : p_(p), scene_(scene), assets_(assets), known_(p.ownKeys), used_(p.ownKeys) {}

  void operator()(const char* name, int& value) override {
    if (auto v = take(name)) value = int(v->integer(INT32_MIN, INT32_MAX));
  }
  void operator()(const char* name, float& value) override {
    if (auto v = take(name)) value = number(*v);
  }
  void operator()(const char* name, bool& value) override {
    if (auto v = take(name)) value = v->boolean();
  }
  void operator()(const char* name, std::string& value) override {
    if (auto v = take(name)) value = v->string();
  }
  void operator()(const char* name, GameObject*& value) override {
    if (auto v = take(name)) value = objectRef(*v);
  }
  void operator()(const char* name, SpriteRef& value) override {
    if (auto v = take(name)) {
      if (v->json().is_null()) {
        value.path.clear();
        return;
      }
      value.path = v->string();
      requireAsset(assets_, value.path, v->place());
    }
  }
  void operator()(const char* name, std::vector<SpriteRef>& value) override {
    auto v = take(name);
    if (!v) return;
    auto paths = v->elements();
    // The scene's list replaces the component's default one entirely; an empty array empties it.
    value.assign(paths.size(), SpriteRef{});
    for (size_t i = 0; i < paths.size(); ++i) {
      value[i].path = paths[i].string();
      requireAsset(assets_, value[i].path, paths[i].place());
    }
  }
  void operator()(const char* name, AudioSource& value) override {
    auto v = take(name);
    // Tests the first character only: "@wind" means the entry "wind" of the scene's shared sounds,
    // anything else is read as a sound of the field's own.
    if (v && v->json().is_string() && v->json().get<std::string>().rfind('@', 0) == 0) {
      std::string shared = v->json().get<std::string>().substr(1);
      auto it = scene_.sharedSounds().find(shared);
      if (it == scene_.sharedSounds().end())
        v->fail("no sound \"" + shared + "\" in the scene's \"sounds\"");
      value = it->second;  // the same source: one script starts it, another stops it
      return;
    }
    if (v) readSound(*v, value, scene_, assets_);
    // Done even when the scene gave no value, so a source left at its defaults is bound as well.
    // Shared sources return above, having been bound when the scene's sounds were read.
    if (scene_.engine()) scene_.engine()->audio().bind(value);
  }
  void operator()(const char* name, Animator*& value) override {
    if (auto v = take(name)) {
      GameObject* o = objectRef(*v);
      // Relies on finish() having made the animators first; bound any earlier, every such field
      // would fail here. A null clears the field.
      if (o && !o->animator()) v->fail("object \"" + o->name() + "\" has no animator");
      value = o ? o->animator() : nullptr;
    }
  }
  void operator()(const char* name, Sprite*& value) override {
    if (auto v = take(name)) {
      GameObject* o = objectRef(*v);
      if (o && !o->sprite()) v->fail("object \"" + o->name() + "\" has no sprite");
      value = o ? o->sprite() : nullptr;
    }
  }
  void operator()(const char* name, RecordList& list) override {
    auto v = take(name);
    if (!v) return;
    auto records = v->elements();
    // The list gets its full length before any record is bound, so fieldsOf(i) has a record to
    // fill. Each record has a binder of its own, so a mistyped key is refused against that
    // record's fields and reported at that record.
    list.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
      PendingFields record{{}, records[i].place(), std::string("a record of ") + name, {}};
      for (const auto& [key, x] : records[i].members()) record.values[key] = {x.json(), x.place()};
      FieldBinder inner(record, scene_, assets_);
      list.fieldsOf(i, inner);
      inner.refuseUnknown();
    }
  }
  void choice(const char* name, std::string& value,
              const std::vector<std::string>& allowed) override {
    if (auto v = take(name)) value = v->choice(allowed);
  }
  // Looks only for the key's presence, so a null passes. It does not read the value: the component
  // must still name the field, or refuseUnknown() turns the key away as unread.
  void required(const char* name) override {
    declare(name);
    if (!p_.values.count(name)) p_.where.missingKey(name);
  }

  // Every value the scene gave must have been a field.
  void refuseUnknown() const {
    // Compares with the keys read, not those declared, while the message lists the declared ones
    // as the choices.
    for (auto& [key, v] : p_.values)
      if (std::find(used_.begin(), used_.end(), key) == used_.end()) v.where.unknownKey(known_);
  }

 private:
  void declare(const char* name) {
    if (std::find(known_.begin(), known_.end(), name) == known_.end()) known_.push_back(name);
  }
  // The name is declared even when the scene has no such value, so that the list of known keys in
  // a message is complete.
  std::optional<JsonValue> take(const char* name) {
    declare(name);
    auto it = p_.values.find(name);
    if (it == p_.values.end()) return std::nullopt;
    used_.push_back(name);
    return it->second.view();
  }

  // Null is a valid reference and gives a null pointer; a name that matches nothing is an error.
  GameObject* objectRef(const JsonValue& v) {
    if (v.json().is_null()) return nullptr;
    std::string name = v.string();
    GameObject* o = scene_.findAny(name);
    if (!o) v.fail("no object \"" + name + "\" in the scene");
    return o;
  }

  PendingFields& p_;
  Scene& scene_;
  const AssetRoot& assets_;
  std::vector<std::string> known_;  // the keys that may stand here, for messages
  std::vector<std::string> used_;   // the keys given that were read
};

// Checks what a component says it looks up while running against the built scene.
class LookupChecker : public Lookups {
 public:
  LookupChecker(Scene& scene, const PendingFields& p) : scene_(scene), p_(p) {}

  std::vector<std::string> objects;  // the names declared, for Component::find

  void object(const std::string& name) override {
    if (!scene_.findAny(name))
      p_.where.fail(p_.owner + " looks up \"" + name + "\", which is not in the scene");
    // Reached only for names that were found, so the list handed to the component holds no object
    // missing from the built scene.
    objects.push_back(name);
  }
  void tag(const std::string& tag) override {
    for (auto& o : scene_.objects())
      if (o->tag() == tag) return;
    p_.where.fail(p_.owner + " looks for the tag \"" + tag +
                  "\", which no object in the scene has");
  }
  // For a holder taken from one of the component's own fields, which may have been left null.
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
  // Declares the object as looked up too, then checks its animator through the overload above.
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
  // Replaces the component's list with the names just checked.
  p.component->setDeclaredObjects(std::move(checker.objects));
}

void Builder::bindHandler(PendingBinding& b) {
  // "Component.method" on the same object, or "Object/Component.method".
  GameObject* target = b.object;
  // A copy to cut down; b.ref stays whole for messages and for the bound handler. "Shop/Buy.press"
  // gives the object "Shop", then the type "Buy" and the method "press"; without a slash the
  // object is the one holding the reference.
  std::string ref = b.ref;
  // The first slash and then the first dot divide the reference, so an object whose name holds a
  // slash cannot be named here.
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

// The order matters. Animators come first because fields may point at them. All fields are bound
// before any lookup is checked, since a component may declare a parameter on an object it holds in
// a field.
void Builder::finish() {
  for (auto& a : animators_) {
    auto controller = library_.controller(a.path, a.variant, a.where.file, a.where.at);
    try {
      a.object->setAnimator(std::make_unique<Animator>(controller, *a.object));
    } catch (const std::runtime_error& e) {
      // A LoadError already says where it belongs and passes unchanged; any other runtime error is
      // given the place of the animator in the scene file.
      if (dynamic_cast<const LoadError*>(&e)) throw;
      a.where.fail(e.what());
    }
  }
  for (auto& p : components_) bindFields(p);
  for (auto& b : bindings_) bindHandler(b);
  for (auto& p : components_) checkLookups(p);
}

}  // namespace

// Collects a component's handlers by name through a small Handlers visitor. If a name is added
// twice, the later handler is the one kept.
std::map<std::string, Handler> handlersOf(Component& component) {
  struct Collect : Handlers {
    explicit Collect(Component& c) : Handlers(c) {}
    std::map<std::string, Handler> found;
    void add(const char* name, Handler h) override { found[name] = std::move(h); }
  } collect(component);
  component.handlers(collect);
  return std::move(collect.found);
}

// Loads each controller file once and shares it from then on. It is stored only after loading, so
// a load that throws leaves no entry behind.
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
  // An object that asks for nothing special shares the plain controller. One that uses a sprite
  // set goes on even with an empty variant, so that specialiseController sees it.
  if (variant.spriteSet.empty() && variant.reactions.empty() && variant.own.is_null() &&
      !base->usesSpriteSet)
    return base;
  // The key spells out the whole variant, so equal variants share one controller:
  // "anims/bba.json|sprites/friend1|null|rope_flg=trip:" has no looks of its own and one reaction
  // without a sprite. Anything new in AnimVariant that changes the result must be added here, or
  // different variants would share a controller.
  std::string key = rel + "|" + variant.spriteSet + "|" + variant.own.dump();
  for (auto& r : variant.reactions) key += "|" + r.parameter + "=" + r.state + ":" + r.sprite;
  auto it = controllers_.find(key);
  if (it != controllers_.end()) return it->second;
  auto c = specialiseController(*base, variant, assets_, file, place);
  controllers_[key] = c;
  return c;
}

// The name is a bare one, "level1" for scenes/level1.json; a slash is refused before any path is
// made from it.
std::unique_ptr<Scene> SceneLibrary::build(const std::string& name, Engine* engine) {
  if (!AssetRoot::isSafe(name) || name.find('/') != std::string::npos)
    throw LoadError("assets/scenes", "", "\"" + name + "\" is not a scene name");
  std::string rel = "scenes/" + name + ".json";
  if (!assets_.exists(rel)) throw LoadError(assets_.shownName(rel), "", "no such scene");
  return buildFrom(assets_.readJson(rel), assets_.shownName(rel), name, engine);
}

// `engine` may be null: the scene is then built without checking text keys, languages or sound
// recipes, and no sound is bound.
std::unique_ptr<Scene> SceneLibrary::buildFrom(const Json& j, const std::string& file,
                                               const std::string& name, Engine* engine) {
  auto scene = std::make_unique<Scene>(name, engine);
  JsonObject top(JsonValue(j, {file, ""}), {"objects", "sounds"});
  JsonValue objects = top.value("objects");
  // The shared sounds must be in place before finish(), where fields starting with "@" look them
  // up.
  if (top.has("sounds")) {
    for (const auto& [key, v] : top.value("sounds").members()) {
      AudioSource& source = scene->sharedSounds()[key];
      readSound(v, source, *scene, assets_);
      if (engine) engine->audio().bind(source);
    }
  }
  Builder builder(assets_, registry_, *this, *scene);
  builder.objects(objects, nullptr, nullptr);
  builder.finish();
  // Added after finish(), so it never displaces a camera from the file. It also means that a field
  // or lookup cannot refer to this object: names were resolved before it existed.
  if (!scene->mainCamera()) {
    GameObject& camera = scene->create("Main Camera", nullptr);
    camera.addCamera();
    scene->setMainCamera(&camera);
  }
  return scene;
}

}  // namespace gu
