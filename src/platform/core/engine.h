#pragma once
// The engine that components see: the current scene, the frame's time and pointer, the main
// camera, physics queries, scene changes and the services (store, random, log, audio, open-URL,
// settings, strings). A backend drives it one fixed step at a time with step() and draws
// drawList().
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/assets/asset_root.h"
#include "platform/assets/registry.h"
#include "platform/audio/audio.h"
#include "platform/audio/synth.h"
#include "platform/core/scene.h"
#include "platform/input/pointer.h"
#include "platform/physics/physics.h"
#include "platform/render/draw_list.h"
#include "platform/render/image_info.h"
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

class ContentFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class Engine {
 public:
  explicit Engine(EngineServices services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- driving (backends, runners) ---
  // One frame of `dt` seconds with this frame's pointer. Throws LoadError when a scene that is
  // due to load is broken.
  void step(float dt, const PointerInput& pointer);
  const DrawList& drawList() const { return drawList_; }
  // Loads a scene now (before the first step, or from a runner).
  void loadSceneNow(const std::string& name);
  // Builds a scene from its file without running it, to check it.
  void checkScene(const std::string& name);

  // --- what components use ---
  float frameTime() const { return dt_; }
  long frameCount() const { return frames_; }
  GameObject* find(const std::string& name) const;
  GameObject* mainCamera() const;
  Vec2 screenToWorld(Vec2 canvas) const;
  Vec2 worldToScreen(Vec2 world) const;
  bool pointerWentDown() const { return pointer_.wentDown; }
  bool pointerHeld() const { return pointer_.held; }
  Vec2 pointerPosition() const { return pointer_.position; }  // canvas pixels
  Collider* overlapPoint(Vec2 world) const;

  // Takes effect at the start of the next frame; a later request in the same frame is ignored.
  void loadScene(const std::string& name);
  void unloadScene(const std::string& name);  // the scene goes with the next load
  void releaseUnusedAssets();
  void collectGarbage();

  Store& store() { return *services_.store; }
  const Store& store() const { return *services_.store; }
  Random& random() { return random_; }
  Log& log() { return *services_.log; }
  AudioSystem& audio() { return audio_; }
  const Settings& settings() const { return services_.settings; }
  Settings& settings() { return services_.settings; }
  const Strings& strings() const { return services_.strings; }
  // Texts are drawn in this language (an index of strings()) from this frame's draw list on;
  // the language hook hears of every change.
  void setLanguage(size_t language);
  const AssetRoot& assets() const { return services_.assets; }
  void openUrl(const std::string& url);
  // See EngineServices::strictContent.
  void contentFault(const std::string& message);
  FirstAdClient& firstAds() { return *firstAds_; }
  SecondAdClient& secondAds() { return *secondAds_; }
  // The clients and what their adverts show over the game. With a screen, every frame starts
  // with the screen's own clock and events; while it covers the game the scene stands still (no
  // pointer, steps, contacts or animation) and its sounds pause.
  void setAdClients(std::unique_ptr<FirstAdClient> first, std::unique_ptr<SecondAdClient> second,
                    std::shared_ptr<AdScreen> screen = nullptr) {
    firstAds_ = std::move(first);
    secondAds_ = std::move(second);
    adScreen_ = std::move(screen);
  }
  AdScreen* adScreen() const { return adScreen_.get(); }

  // The game's pause: the scene stands still as under a full-screen advert (no steps,
  // contacts or animation; its sounds pause) while the canvas still takes the pointer, so the
  // pause popup's buttons work. `onBack` answers the back gesture while paused.
  void setPaused(bool paused, std::function<void()> onBack = nullptr);
  bool paused() const { return paused_; }
  // The backend's back gesture (Esc, the page's back): seen by the frame steps of the next
  // frame through backRequested(), or answered by the pause's onBack.
  void requestBack() { backPending_ = true; }
  bool backRequested() const { return backNow_; }

  // A short vibration (milliseconds), where the device has one; the backend decides.
  void vibrate(int milliseconds) {
    if (vibrator_) vibrator_(milliseconds);
  }
  void setVibrator(std::function<void(int)> vibrator) { vibrator_ = std::move(vibrator); }
  bool canVibrate() const { return bool(vibrator_); }

  // A fade from this picture (the whole canvas) drawn over the first `seconds` of every scene
  // after the first; the new scene runs from its first frame as always.
  void setSceneFade(std::string picture, float seconds) {
    fadePicture_ = std::move(picture);
    fadeLength_ = seconds;
  }

  // Less motion: no scene fade, and animation states marked "reduced" cut to a still pose
  // (Animator). The system's own wish (the page's prefers-reduced-motion) is what a player who
  // never chose sees.
  void setReducedMotion(bool on) { reducedMotion_ = on; }
  bool reducedMotion() const { return reducedMotion_; }
  void setSystemReducedMotion(bool on) { systemReducedMotion_ = on; }
  bool systemReducedMotion() const { return systemReducedMotion_; }

  // A drag made as two taps: a tap on a UI image that can be dragged picks it up, and the next
  // press anywhere else is where it is dragged to and let go, in that frame (its drag and end
  // of drag handlers run with the pointer there, and the press goes nowhere else). A second tap
  // on the picked image puts it down unused. While on, such an image is not clicked.
  void setTapToDrag(bool on);
  bool tapToDrag() const { return tapToDrag_; }
  // The image picked up for its drag's second tap; null when none.
  GameObject* pickedUp() const { return pickedUp_; }

  // A backend that could not draw this frame's new scene yet, and showed the fade opaque
  // instead, has the fade start over: the scene fades in whole once it can be drawn.
  void holdSceneFade() {
    if (drawList_.fade >= 0) fadeLeft_ = fadeLength_;
  }

  // --- state, for dumps, tests and backends ---
  Scene* scene() const { return scene_.get(); }
  std::string sceneName() const { return scene_ ? scene_->name() : ""; }
  const std::string& pendingScene() const { return pending_; }
  const std::vector<std::string>& openedUrls() const { return urls_; }
  int assetReleases() const { return assetReleases_; }
  int garbageCollections() const { return garbageCollections_; }
  ImageInfo& images() { return images_; }
  SoundBank& sounds() { return sounds_; }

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
