#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/engine/scene_loader.h"
#include "platform/input/ui_parts.h"
#include "platform/render/sprite.h"
#include "platform/render/text.h"
#include "platform/scene/component.h"

namespace gu {

namespace {

constexpr float kDragThreshold = 10;  // canvas pixels a press moves before it becomes a drag

void call(const std::vector<BoundHandler>& list) {
  for (const BoundHandler& h : list) h.call();
}

}  // namespace

Engine::Engine(EngineServices services)
    : services_(std::move(services)),
      images_(services_.assets),
      sounds_(services_.assets),
      audio_(sounds_),
      library_(std::make_unique<SceneLibrary>(services_.assets, *services_.registry)) {}

Engine::~Engine() {
  if (scene_) scene_->destroyStarted();
}

std::unique_ptr<Scene> Engine::build(const std::string& name) {
  return library_->build(name, this);
}

void Engine::checkScene(const std::string& name) {
  library_->build(name, this);
}

void Engine::loadScene(const std::string& name) {
  // The first change asked for in a frame wins: the rest of the frame still runs the old
  // scene's steps, and a countdown that runs out after the player pressed "next" must not turn
  // that into a game over.
  if (pending_.empty()) pending_ = name;
}

void Engine::unloadScene(const std::string&) {
  // Only one scene runs at a time: the scene being unloaded goes when the pending one loads.
}

void Engine::releaseUnusedAssets() {
  ++assetReleases_;
  if (trimmer_) trimmer_();
}

void Engine::collectGarbage() {
  ++garbageCollections_;
}

void Engine::contentFault(const std::string& message) {
  if (services_.strictContent) throw ContentFault(message);
  for (const std::string& seen : faultsLogged_)
    if (seen == message) return;
  faultsLogged_.push_back(message);
  log().write("content fault: " + message);
}

void Engine::openUrl(const std::string& url) {
  urls_.push_back(url);
  if (urlOpener_) urlOpener_(url);
}

void Engine::setLanguage(size_t language) {
  services_.strings.pickLanguage(language);
  if (languageHook_) languageHook_();
}

void Engine::loadSceneNow(const std::string& name) {
  pending_ = name;
  applyPendingScene();
}

void Engine::applyPendingScene() {
  if (pending_.empty()) return;
  std::string name = pending_;
  pending_.clear();
  auto next = build(name);  // a broken scene throws before the old one is torn down
  if (scene_) scene_->destroyStarted();
  audio_.endScene();
  contacts_.clear();
  press_ = Press{};
  pickedUp_ = nullptr;
  prepared_.clear();
  scene_ = std::move(next);
  // A new scene starts unpaused, and fades in from the last one (not the very first).
  setPaused(false);
  if (sceneHook_) sceneHook_(*scene_);
  if (scenesBuilt_++ > 0 && !reducedMotion_) fadeLeft_ = fadeLength_;
  scene_->startShown();
}

GameObject* Engine::find(const std::string& name) const {
  return scene_ ? scene_->find(name) : nullptr;
}

GameObject* Engine::mainCamera() const {
  return scene_ ? scene_->mainCamera() : nullptr;
}

namespace {
float pixelsPerUnit(const GameObject* camera) {
  float height = camera && camera->camera() ? camera->camera()->height : 10;
  return kCanvasHeight / height;
}
}  // namespace

Vec2 Engine::screenToWorld(Vec2 canvas) const {
  GameObject* camera = mainCamera();
  Vec3 c = camera ? camera->position() : Vec3{};
  float ppu = pixelsPerUnit(camera);
  return {c.x + (canvas.x - kCanvasWidth / 2) / ppu, c.y + (kCanvasHeight / 2 - canvas.y) / ppu};
}

Vec2 Engine::worldToScreen(Vec2 world) const {
  GameObject* camera = mainCamera();
  Vec3 c = camera ? camera->position() : Vec3{};
  float ppu = pixelsPerUnit(camera);
  return {kCanvasWidth / 2 + (world.x - c.x) * ppu, kCanvasHeight / 2 - (world.y - c.y) * ppu};
}

Collider* Engine::overlapPoint(Vec2 world) const {
  return scene_ ? gu::overlapPoint(*scene_, world) : nullptr;
}

void Engine::step(float dt, const PointerInput& pointer) {
  dt_ = dt;
  ++frames_;
  pointer_ = pointer;
  dropOffCanvasPress();
  applyPendingScene();
  if (!scene_) return;
  // The adverts' events reach the game before the scene's steps; a press that belongs to an
  // advert never reaches the scene.
  if (adScreen_ && adScreen_->beginFrame(dt, pointer_))
    pointer_.held = pointer_.wentDown = pointer_.wentUp = false;
  bool covered = adScreen_ && adScreen_->coversGame();
  backNow_ = backPending_ && !covered;
  if (backNow_) backPending_ = false;
  if (backNow_ && paused_) {
    backNow_ = false;
    if (onBack_) onBack_();
  }
  if (!covered) {
    routePointer();
    if (!paused_) {
      deliverContacts();
      scene_->setUpAndFrameShown();
      advanceAnimators();
    }
  }
  audio_.setSuspended(covered || paused_);
  audio_.advance(dt);
  buildDrawList();
  drawSceneFade();
  if (adScreen_) adScreen_->draw(drawList_);
}

// A press that starts off the canvas reaches nothing, adverts included, until its release: no
// pick, no button, no collider, no drag.
void Engine::dropOffCanvasPress() {
  if (pointer_.wentDown) offCanvasPress_ = !onCanvas(pointer_.position);
  if (!offCanvasPress_) return;
  if (pointer_.wentUp || !pointer_.held) offCanvasPress_ = false;
  pointer_.wentDown = pointer_.wentUp = pointer_.held = false;
}

void Engine::setPaused(bool paused, std::function<void()> onBack) {
  // What was picked up is put down: the pause popup's taps must not place it.
  if (paused) pickedUp_ = nullptr;
  paused_ = paused;
  onBack_ = paused ? std::move(onBack) : nullptr;
}

void Engine::drawSceneFade() {
  if (fadeLeft_ <= 0 || fadePicture_.empty()) return;
  DrawItem d;
  d.kind = DrawItem::Kind::Image;
  d.image = &fadePicture_;
  d.centre = {kCanvasWidth / 2, kCanvasHeight / 2};
  d.size = {kCanvasWidth, kCanvasHeight};
  d.tint = {1, 1, 1, fadeLeft_ / fadeLength_};
  drawList_.fade = int(drawList_.items.size());
  drawList_.items.push_back(d);
  fadeLeft_ -= dt_;
}

namespace {

constexpr float kPressedScale = 0.94f;

// The nearest held button among the object and its parents.
const GameObject* heldButton(const GameObject& o) {
  for (const GameObject* b = &o; b; b = b->parent())
    if (b->button() && b->button()->held) return b;
  return nullptr;
}

// The canvas rectangle a UI object covers (rotation ignored), from its sprite or text.
bool uiRect(ImageInfo& images, const GameObject& o, Vec2& centre, Vec2& half) {
  Vec2 size;
  if (o.sprite() && o.sprite()->raycast) {
    const Sprite& s = *o.sprite();
    size = s.fixedSize ? s.size : s.naturalSize(images);
  } else {
    return false;
  }
  Vec2 scale = o.worldScale();
  Vec3 p = o.position();
  centre = {p.x + o.pose().offset.x, p.y + o.pose().offset.y};
  half = {std::fabs(size.x * scale.x * o.pose().scale.x) / 2,
          std::fabs(size.y * scale.y * o.pose().scale.y) / 2};
  return true;
}

GameObject* handlerOwner(GameObject* o) {
  for (; o; o = o->parent())
    if (o->button() || o->events()) return o;
  return nullptr;
}

}  // namespace

void Engine::setTapToDrag(bool on) {
  tapToDrag_ = on;
  if (!on) pickedUp_ = nullptr;
}

bool Engine::placePickedUp(Vec2 at) {
  GameObject* o = pickedUp_;
  pickedUp_ = nullptr;
  if (!o->shownInHierarchy() || !o->events()) return false;
  Vec2 centre, half;
  bool onItself = uiRect(images_, *o, centre, half) && std::fabs(at.x - centre.x) <= half.x &&
                  std::fabs(at.y - centre.y) <= half.y;
  if (onItself) return true;
  // As the last frame of a drag and its release, with the pointer here.
  call(o->events()->drag);
  if (o->shownInHierarchy()) call(o->events()->endDrag);
  return true;
}

void Engine::routePointer() {
  Vec2 at = pointer_.position;
  if (pointer_.wentDown && pickedUp_ && placePickedUp(at)) {
    // The press was the second tap of a drag: nothing else hears of it, nor of its release.
    press_ = Press{};
    press_.swallowed = true;
    pointer_.wentDown = false;
    return;
  }
  if (press_.swallowed) {
    if (pointer_.wentUp) press_ = Press{};
    pointer_.wentUp = false;
    return;
  }
  if (pointer_.wentDown) {
    press_ = Press{};
    press_.start = at;
    // The topmost UI image under the pointer takes the press (and blocks what lies beneath).
    GameObject* hit = nullptr;
    int bestOrder = 0;
    for (auto& o : scene_->objects()) {
      if (!o->isUi() || !o->shownInHierarchy()) continue;
      Vec2 centre, half;
      if (!uiRect(images_, *o, centre, half)) continue;
      if (std::fabs(at.x - centre.x) > half.x || std::fabs(at.y - centre.y) > half.y) continue;
      int order = o->sprite()->order;
      if (!hit || order >= bestOrder) {
        hit = o.get();
        bestOrder = order;
      }
    }
    if (hit) {
      press_.ui = handlerOwner(hit);
      if (press_.ui) {
        if (press_.ui->button()) press_.ui->button()->held = true;
        if (press_.ui->events()) call(press_.ui->events()->down);
      }
    } else if (Collider* c = overlapPoint(screenToWorld(at))) {
      press_.world = c->object;
      for (auto& comp : press_.world->components()) comp->pointerDown();
    }
  }

  if (press_.ui && pointer_.held && !pointer_.wentDown) {
    UiEvents* e = press_.ui->events();
    float dx = at.x - press_.start.x, dy = at.y - press_.start.y;
    if (e && e->wantsDrag() && !press_.dragging &&
        dx * dx + dy * dy >= kDragThreshold * kDragThreshold)
      press_.dragging = true;
    if (press_.dragging && press_.ui->shownInHierarchy()) call(e->drag);
  }
  if (press_.world && pointer_.held && !pointer_.wentDown && press_.world->shownInHierarchy())
    for (auto& comp : press_.world->components()) comp->pointerDrag();

  if (pointer_.wentUp) {
    if (GameObject* ui = press_.ui) {
      if (ui->button()) ui->button()->held = false;
      bool shown = ui->shownInHierarchy();
      if (shown && ui->events()) call(ui->events()->up);
      // With drags made as two taps, a tap on an image that can be dragged picks it up.
      bool pickUp =
          tapToDrag_ && shown && !press_.dragging && ui->events() && ui->events()->wantsDrag();
      if (pickUp) {
        pickedUp_ = ui;
        press_ = Press{};
        return;
      }
      // A click is a release over the pressed control that did not turn into a drag.
      if (shown && ui->button() && !press_.dragging) {
        Vec2 centre, half;
        bool over = uiRect(images_, *ui, centre, half) && std::fabs(at.x - centre.x) <= half.x &&
                    std::fabs(at.y - centre.y) <= half.y;
        if (over) {
          ui->button()->sound.play();
          call(ui->button()->click);
        }
      }
      // Hidden since the press (used up, or the stage was won meanwhile): no end of drag either.
      if (shown && press_.dragging && ui->events()) call(ui->events()->endDrag);
    }
    if (press_.world && press_.world->shownInHierarchy())
      for (auto& comp : press_.world->components()) comp->pointerUp();
    press_ = Press{};
  }
}

void Engine::deliverContacts() {
  for (const Contact& c : contacts_.update(*scene_)) {
    GameObject* a = c.trigger->object;
    GameObject* b = c.other->object;
    for (auto& comp : a->components())
      c.entered ? comp->triggerEnter(*c.other) : comp->triggerStay(*c.other);
    for (auto& comp : b->components())
      c.entered ? comp->triggerEnter(*c.trigger) : comp->triggerStay(*c.trigger);
  }
}

void Engine::advanceAnimators() {
  for (auto& o : scene_->objects())
    if (o->animator() && o->shownInHierarchy()) o->animator()->advance(dt_, reducedMotion_);
}

void Engine::appendByOrder(DrawLayer& layer) {
  std::vector<DrawEntry>& entries = layer.entries;
  auto byOrder = [](const DrawEntry& a, const DrawEntry& b) { return a.order < b.order; };
  // A layer of one sorting order, or of orders that rise with the scene, goes over as it is.
  std::vector<DrawItem>& out = drawList_.items;
  if (std::is_sorted(entries.begin(), entries.end(), byOrder)) {
    out.insert(out.end(), layer.items.begin(), layer.items.end());
    return;
  }
  auto [lowest, highest] = std::minmax_element(entries.begin(), entries.end(), byOrder);
  sortByOrder(entries, lowest->order, highest->order);
  for (const DrawEntry& e : entries) out.push_back(layer.items[size_t(e.slot)]);
}

void Engine::sortByOrder(std::vector<DrawEntry>& entries, int lowest, int highest) {
  // Entries come in scene order; sorting orders are few small numbers, so a counting sort
  // (which keeps scene order within an order) beats a comparison sort.
  int span = highest - lowest + 1;
  if (span > 256) {
    std::sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
      return a.order != b.order ? a.order < b.order : a.slot < b.slot;
    });
    return;
  }
  std::vector<int>& starts = orderStarts_;
  starts.assign(size_t(span) + 1, 0);
  for (const DrawEntry& e : entries) ++starts[size_t(e.order - lowest) + 1];
  for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  sortScratch_.resize(entries.size());
  for (const DrawEntry& e : entries) sortScratch_[size_t(starts[size_t(e.order - lowest)]++)] = e;
  entries.swap(sortScratch_);
}

// Hidden only by objects asked to be prepared (or by itself, asked to be): its pictures are made
// ahead.
bool Engine::preparedAhead(const GameObject& o) const {
  if (prepared_.empty()) return false;
  bool asked = false;
  for (const GameObject* p = &o; p; p = p->parent()) {
    bool prepared = std::find(prepared_.begin(), prepared_.end(), p) != prepared_.end();
    if (!p->shown() && !prepared) return false;
    asked = asked || prepared;
  }
  return asked;
}

void Engine::buildDrawList() {
  drawList_.items.clear();
  drawList_.ahead.clear();
  drawList_.fade = -1;
  GameObject* camera = mainCamera();
  drawList_.clear = camera && camera->camera() ? camera->camera()->backdrop : kDefaultBackdrop;
  Vec3 cam = camera ? camera->position() : Vec3{};
  float ppu = pixelsPerUnit(camera);
  const std::string& language = services_.strings.languageName(services_.strings.language());

  DrawLayer& world = worldLayer_;
  DrawLayer& ui = uiLayer_;
  for (DrawLayer* layer : {&world, &ui}) {
    layer->items.clear();
    layer->entries.clear();
  }
  auto add = [&](DrawLayer& out, int order, const DrawItem& d) {
    out.entries.push_back({order, int(out.items.size())});
    out.items.push_back(d);
  };
  for (auto& op : scene_->objects()) {
    const GameObject& o = *op;
    const Sprite* sprite = o.sprite();
    const Text* text = o.text();
    if (!sprite && !text) continue;
    bool ahead = !o.shownInHierarchy();
    if (ahead && (!sprite || !preparedAhead(o))) continue;
    Vec3 p = o.position();
    Vec2 scale = o.worldScale();
    const AnimPose& pose = o.pose();
    scale.x *= pose.scale.x;
    scale.y *= pose.scale.y;
    float rotation = o.worldRotation() + pose.rotation;
    Vec2 centre;
    float unit;  // canvas pixels per object unit
    const std::string* image = sprite ? &sprite->image().path : nullptr;
    if (o.isUi()) {
      centre = {p.x + pose.offset.x, p.y + pose.offset.y};
      unit = 1;
      // A held button (and what it carries) presses in, or shows its pressed picture.
      if (const GameObject* b = heldButton(o)) {
        if (b == &o && !b->button()->pressedSprite.empty()) {
          image = &b->button()->pressedSprite.path;
        } else {
          Vec3 bp = b->position();
          centre = {bp.x + (centre.x - bp.x) * kPressedScale,
                    bp.y + (centre.y - bp.y) * kPressedScale};
          scale = {scale.x * kPressedScale, scale.y * kPressedScale};
        }
      }
    } else {
      centre = {kCanvasWidth / 2 + (p.x + pose.offset.x - cam.x) * ppu,
                kCanvasHeight / 2 - (p.y + pose.offset.y - cam.y) * ppu};
      unit = ppu;
    }
    auto& out = o.isUi() ? ui : world;
    if (sprite && image && !image->empty()) {
      const Sprite& s = *sprite;
      Vec2 natural = s.fixedSize ? s.size : s.naturalSize(images_);
      // A sprite's own size is in pixels; world sprites convert at 128 pixels per unit.
      float toUnits = (s.fixedSize || o.isUi()) ? 1.0f : 1.0f / 128.0f;
      DrawItem d;
      d.kind = DrawItem::Kind::Image;
      d.image = image;
      d.centre = centre;
      d.size = {natural.x * toUnits * unit * std::fabs(scale.x),
                natural.y * toUnits * unit * std::fabs(scale.y)};
      d.rotation = -rotation;
      d.tint = s.tint;
      d.tint.a *= pose.alpha;
      d.flipX = s.flipX != (scale.x < 0);
      d.object = &o.name();
      bool offscreen =
          !o.isUi() && (centre.x + d.size.x < 0 || centre.x - d.size.x > kCanvasWidth ||
                        centre.y + d.size.y < 0 || centre.y - d.size.y > kCanvasHeight);
      if (ahead) {
        if (!offscreen) drawList_.ahead.push_back(d);
      } else if (!offscreen && d.tint.a > 0) {
        add(out, s.order, d);
      }
    }
    if (text && !ahead) {
      const Text& t = *text;
      const std::string& str = t.literal.empty() ? services_.strings.get(t.key) : t.literal;
      if (str.empty()) continue;
      DrawItem d;
      d.kind = DrawItem::Kind::Text;
      d.text = &str;
      d.centre = centre;
      float textScale = o.isUi() ? std::fabs(scale.y) : std::fabs(scale.y) * unit / 128.0f;
      d.fontSize = (t.sizes.empty() ? t.size : t.sizeIn(language)) * textScale;
      d.size = {t.width * textScale, 0};
      d.rotation = -rotation;
      d.tint = t.color;
      d.tint.a *= pose.alpha;
      d.align = t.align;
      d.object = &o.name();
      add(out, t.order, d);
    }
  }
  drawList_.items.reserve(world.items.size() + ui.items.size());
  appendByOrder(world);
  appendByOrder(ui);
}

}  // namespace gu
