#pragma once
// The engine a runner drives: one fixed step at a time with step(), drawn from drawList(). It
// holds the current scene, builds scenes from their files and takes the backends' hooks; its
// components see it only as an EngineView (platform/scene/engine_view.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/assets/asset_root.h"
#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/engine/physics.h"
#include "platform/input/pointer.h"
#include "platform/render/draw_list.h"
#include "platform/render/image_info.h"
#include "platform/scene/engine_view.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"
#include "platform/services/store.h"
#include "platform/services/strings.h"

namespace gu {

class SceneLibrary;

struct EngineServices {
  AssetRoot assets{"assets"};
  const ComponentRegistry* registry = nullptr;
  Store* store = nullptr;
  Log* log = nullptr;
  Settings settings;
  Strings strings;
  // Content faults found while playing (an animator parameter the controller lacks): strict
  // runs (tests, scripted runs) throw ContentFault; a player's game logs each one once.
  bool strictContent = true;
};

class Engine final : public EngineView {
 public:
  explicit Engine(EngineServices services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- driving ---
  // One frame of `dt` seconds with this frame's pointer. Throws LoadError when a scene that is
  // due to load is broken.
  void step(float dt, const PointerInput& pointer);
  const DrawList& drawList() const { return drawList_; }
  // Loads a scene now (before the first step, or from a runner).
  void loadSceneNow(const std::string& name);
  // Builds a scene from its file without running it, to check it.
  void checkScene(const std::string& name);

  // --- the view (see EngineView) ---
  float frameTime() const override { return dt_; }
  long frameCount() const override { return frames_; }
  bool pointerWentDown() const override { return pointer_.wentDown; }
  bool pointerHeld() const override { return pointer_.held; }
  Vec2 pointerPosition() const override { return pointer_.position; }
  GameObject* find(const std::string& name) const override;
  GameObject* mainCamera() const override;
  Vec2 screenToWorld(Vec2 canvas) const override;
  Vec2 worldToScreen(Vec2 world) const override;
  Collider* overlapPoint(Vec2 world) const override;
  void loadScene(const std::string& name) override;
  void unloadScene(const std::string& name) override;
  std::string sceneName() const override { return scene_ ? scene_->name() : ""; }
  void releaseUnusedAssets() override;
  void collectGarbage() override;
  Store& store() override { return *services_.store; }
  const Store& store() const override { return *services_.store; }
  Random& random() override { return random_; }
  Log& log() override { return *services_.log; }
  AudioSystem& audio() override { return audio_; }
  const Settings& settings() const override { return services_.settings; }
  Settings& settings() override { return services_.settings; }
  const Strings& strings() const override { return services_.strings; }
  // The language hook hears of every change.
  void setLanguage(size_t language) override;
  const AssetRoot& assets() const override { return services_.assets; }
  void openUrl(const std::string& url) override;
  // See EngineServices::strictContent.
  void contentFault(const std::string& message) override;
  FirstAdClient& firstAds() override { return *firstAds_; }
  SecondAdClient& secondAds() override { return *secondAds_; }
  AdScreen* adScreen() const override { return adScreen_.get(); }
  void setPaused(bool paused, std::function<void()> onBack = nullptr) override;
  bool paused() const override { return paused_; }
  bool backRequested() const override { return backNow_; }
  void vibrate(int milliseconds) override {
    if (vibrator_) vibrator_(milliseconds);
  }
  bool canVibrate() const override { return bool(vibrator_); }
  void setReducedMotion(bool on) override { reducedMotion_ = on; }
  bool reducedMotion() const override { return reducedMotion_; }
  bool systemReducedMotion() const override { return systemReducedMotion_; }
  // While on, an image that can be dragged is not clicked; turning it off puts down what was
  // picked up.
  void setTapToDrag(bool on) override;
  GameObject* pickedUp() const override { return pickedUp_; }
  void prepare(const GameObject& object) override { prepared_.push_back(&object); }

  // --- wiring (the backends, the game's set-up) ---
  // The clients and what their adverts show over the game. With a screen, every frame starts
  // with the screen's own clock and events; while it covers the game the scene stands still (no
  // pointer, steps, contacts or animation) and its sounds pause.
  void setAdClients(std::unique_ptr<FirstAdClient> first, std::unique_ptr<SecondAdClient> second,
                    std::shared_ptr<AdScreen> screen = nullptr) {
    firstAds_ = std::move(first);
    secondAds_ = std::move(second);
    adScreen_ = std::move(screen);
  }
  // The backend's back gesture (Esc, the page's back): seen by the frame steps of the next
  // frame through backRequested(), or answered by the pause's onBack.
  void requestBack() { backPending_ = true; }
  // The device's vibration, where it has one; the backend decides.
  void setVibrator(std::function<void(int)> vibrator) { vibrator_ = std::move(vibrator); }
  // The system's wish for less motion (the page's prefers-reduced-motion).
  void setSystemReducedMotion(bool on) { systemReducedMotion_ = on; }

  // A fade from this picture (the whole canvas) drawn over the first `seconds` of every scene
  // after the first; the new scene runs from its first frame as always.
  void setSceneFade(std::string picture, float seconds) {
    fadePicture_ = std::move(picture);
    fadeLength_ = seconds;
  }
  // A backend that could not draw this frame's new scene yet, and showed the fade opaque
  // instead, has the fade start over: the scene fades in whole once it can be drawn.
  void holdSceneFade() {
    if (drawList_.fade >= 0) fadeLeft_ = fadeLength_;
  }

  void setUrlOpener(std::function<void(const std::string&)> opener) {
    urlOpener_ = std::move(opener);
  }
  void setAudioOut(AudioOut* out) { audio_.setOut(out); }
  // Called after a scene change and on releaseUnusedAssets, so a backend can trim its caches.
  void setAssetTrimmer(std::function<void()> trim) { trimmer_ = std::move(trim); }
  // Called whenever a scene has been built (the game hooks its per-scene wiring here).
  void setSceneHook(std::function<void(Scene&)> hook) { sceneHook_ = std::move(hook); }
  // Called after setLanguage (the game relabels what keeps words of its own, the adverts).
  void setLanguageHook(std::function<void()> hook) { languageHook_ = std::move(hook); }

  // --- state, for dumps, tests and backends ---
  Scene* scene() const { return scene_.get(); }
  const std::string& pendingScene() const { return pending_; }
  const std::vector<std::string>& openedUrls() const { return urls_; }
  int assetReleases() const { return assetReleases_; }
  int garbageCollections() const { return garbageCollections_; }
  ImageInfo& images() { return images_; }
  SoundBank& sounds() { return sounds_; }

 private:
  void applyPendingScene();
  void routePointer();
  void deliverContacts();
  void advanceAnimators();
  void buildDrawList();
  void drawSceneFade();
  std::unique_ptr<Scene> build(const std::string& name);

  EngineServices services_;
  Random random_;
  ImageInfo images_;
  SoundBank sounds_;
  AudioSystem audio_;
  std::unique_ptr<SceneLibrary> library_;
  std::unique_ptr<FirstAdClient> firstAds_ = std::make_unique<NoFirstAdClient>();
  std::unique_ptr<SecondAdClient> secondAds_ = std::make_unique<NoSecondAdClient>();
  std::shared_ptr<AdScreen> adScreen_;
  std::unique_ptr<Scene> scene_;
  std::string pending_;
  float dt_ = 0;
  long frames_ = 0;
  PointerInput pointer_;
  bool offCanvasPress_ = false;  // the press under way began off the canvas
  void dropOffCanvasPress();
  TriggerContacts contacts_;
  DrawList drawList_;
  // Each layer (the world through the camera, then the canvas) makes its items in scene order,
  // with an entry of sorting order and slot for each; the entries are sorted by order, the slot
  // (scene order) breaking ties. All reused every frame.
  struct DrawEntry {
    int order;
    int slot;
  };
  struct DrawLayer {
    std::vector<DrawItem> items;
    std::vector<DrawEntry> entries;
  };
  DrawLayer worldLayer_, uiLayer_;
  std::vector<DrawEntry> sortScratch_;
  std::vector<int> orderStarts_;
  void appendByOrder(DrawLayer& layer);
  void sortByOrder(std::vector<DrawEntry>& entries, int lowest, int highest);
  std::vector<std::string> urls_;
  std::vector<std::string> faultsLogged_;
  bool paused_ = false;
  std::function<void()> onBack_;
  bool backPending_ = false, backNow_ = false;
  std::function<void(int)> vibrator_;
  std::string fadePicture_;
  float fadeLength_ = 0, fadeLeft_ = 0;
  bool reducedMotion_ = false, systemReducedMotion_ = false;
  bool tapToDrag_ = false;
  GameObject* pickedUp_ = nullptr;
  std::vector<const GameObject*> prepared_;  // this scene's, for its draw list's `ahead`
  bool preparedAhead(const GameObject& o) const;
  bool placePickedUp(Vec2 at);
  int scenesBuilt_ = 0;
  int assetReleases_ = 0;
  int garbageCollections_ = 0;
  std::function<void(const std::string&)> urlOpener_;
  std::function<void()> trimmer_;
  std::function<void(Scene&)> sceneHook_;
  std::function<void()> languageHook_;

  // Pointer routing state, reset with every scene.
  struct Press {
    GameObject* ui = nullptr;     // UI object that took the press (bubbled to its handler)
    GameObject* world = nullptr;  // object whose collider took the press
    Vec2 start;
    bool dragging = false;
    bool swallowed = false;  // the second tap of a drag made as two taps, until its release
  } press_;
};

}  // namespace gu
