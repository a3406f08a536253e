#pragma once
// What a component sees of the engine (Component::engine()): the frame's time and pointer, the
// main camera, picking, scene changes, the services (store, random, log, audio, settings,
// strings, assets, open-URL), the adverts, the pause, the back gesture, vibration and the
// player's assists. The runner's Engine (platform/engine) is the one implementation; stepping,
// drawing, loading and the backends' hooks stay there, out of a component's reach.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/core/math.h"

namespace gu {

class AdScreen;
class AssetRoot;
class AudioSystem;
class FirstAdClient;
class GameObject;
class Log;
class Random;
class SecondAdClient;
class Settings;
class Store;
class Strings;
struct Collider;

// A fault in the content found while playing (an animator parameter the controller lacks).
class ContentFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class EngineView {
 public:
  // --- the frame ---
  virtual float frameTime() const = 0;
  virtual long frameCount() const = 0;
  virtual bool pointerWentDown() const = 0;
  virtual bool pointerHeld() const = 0;
  virtual Vec2 pointerPosition() const = 0;  // canvas pixels

  // --- the scene, its camera and picking ---
  virtual GameObject* find(const std::string& name) const = 0;
  virtual GameObject* mainCamera() const = 0;
  virtual Vec2 screenToWorld(Vec2 canvas) const = 0;
  virtual Vec2 worldToScreen(Vec2 world) const = 0;
  virtual Collider* overlapPoint(Vec2 world) const = 0;

  // --- scene changes ---
  // Takes effect at the start of the next frame; a later request in the same frame is ignored.
  virtual void loadScene(const std::string& name) = 0;
  virtual void unloadScene(const std::string& name) = 0;  // the scene goes with the next load
  virtual std::string sceneName() const = 0;
  virtual void releaseUnusedAssets() = 0;
  virtual void collectGarbage() = 0;

  // --- services ---
  virtual Store& store() = 0;
  virtual const Store& store() const = 0;
  virtual Random& random() = 0;
  virtual Log& log() = 0;
  virtual AudioSystem& audio() = 0;
  virtual const Settings& settings() const = 0;
  virtual Settings& settings() = 0;
  virtual const Strings& strings() const = 0;
  // Texts are drawn in this language (an index of strings()) from this frame's draw list on.
  virtual void setLanguage(size_t language) = 0;
  virtual const AssetRoot& assets() const = 0;
  virtual void openUrl(const std::string& url) = 0;
  // Strict runs (tests, scripted runs) throw ContentFault; a player's game logs each one once.
  virtual void contentFault(const std::string& message) = 0;

  // --- adverts ---
  virtual FirstAdClient& firstAds() = 0;
  virtual SecondAdClient& secondAds() = 0;
  virtual AdScreen* adScreen() const = 0;  // what the adverts show over the game; may be null

  // --- pause, back, vibration ---
  // The game's pause: the scene stands still as under a full-screen advert while the canvas
  // still takes the pointer, so the pause popup's buttons work. `onBack` answers the back
  // gesture while paused.
  virtual void setPaused(bool paused, std::function<void()> onBack = nullptr) = 0;
  virtual bool paused() const = 0;
  // The back gesture (Esc, the page's back) made before this frame, when not paused.
  virtual bool backRequested() const = 0;
  // A short vibration (milliseconds), where the device has one.
  virtual void vibrate(int milliseconds) = 0;
  virtual bool canVibrate() const = 0;

  // --- the player's assists ---
  // Less motion: no scene fade, and animation states marked "reduced" cut to a still pose.
  // The system's own wish is what a player who never chose sees.
  virtual void setReducedMotion(bool on) = 0;
  virtual bool reducedMotion() const = 0;
  virtual bool systemReducedMotion() const = 0;
  // Drags made as two taps: a tap on a UI image that can be dragged picks it up, the next press
  // elsewhere drags it there and lets go.
  virtual void setTapToDrag(bool on) = 0;
  // The image picked up for its drag's second tap; null when none.
  virtual GameObject* pickedUp() const = 0;
  // A hidden object the scene shows soon (the ending's next caption): its pictures, and those of
  // what it carries, are made ahead from the next frame on, so it shows whole the frame it is
  // shown. Asked for until the scene changes.
  virtual void prepare(const GameObject& object) = 0;

 protected:
  EngineView() = default;
  ~EngineView() = default;
  EngineView(const EngineView&) = delete;
  EngineView& operator=(const EngineView&) = delete;
};

}  // namespace gu
