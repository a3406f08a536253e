#include "backends/web/web_app.h"

#include "backends/web/page.h"
#include "game.h"
#include "menus/language.h"
#include "menus/pause.h"
#include "platform/assets/load_error.h"
#include "state/inisial.h"
#include "state/player_settings.h"
#include "state/saved_ranges.h"

namespace gu::web {

namespace {

constexpr float kStep = 1.0f / 60.0f;
// About 2 ms of the page's time: a stage's piece of music starts a quarter of a second after
// its scene, rendered over the frames between.
constexpr size_t kMusicSamplesPerFrame = 150000;

StorageSlot pageStorage() {
  return {page::storageRead, page::storageWrite, page::storageSetAside};
}

}  // namespace

WebApp::WebApp() : mirror_(pageStorage()), strings_(page::announceString, page::resetStrings) {}

WebApp::~WebApp() = default;

bool WebApp::start(const std::string& scene) {
  try {
    session_ = std::make_unique<Session>(Session::Options{"/assets", "", true, false});
    session_->log().setSink(page::log);
    Engine& engine = session_->engine();
    mirror_.load(session_->store(), session_->log());
    keepSavedValuesInRange(session_->store(), session_->log());
    game::pickStartLanguage(engine, page::browserLanguage());
    engine.setSystemReducedMotion(page::prefersReducedMotion());
    player_settings::apply(engine);  // the stored choices
    engine.setAudioOut(&audio_);
    engine.setUrlOpener(page::openUrl);
    // Without one the vibration switch stays hidden.
    if (page::canVibrate()) engine.setVibrator(page::vibrate);
    if (portal_) {
      // Portals want play stopped before their advert: the stop is said first.
      breaks_ = std::make_shared<PortalBreaks>([this](int id, bool rewarded) {
        tellGameplay();
        page::portalBreak(id, rewarded);
      });
      engine.setAdClients(breaks_->makeFirstClient(), breaks_->makeSecondClient(), breaks_);
    }
    const Settings& settings = engine.settings();
    page::soundConfigure(float(settings.number("master_volume")),
                         float(settings.number("music_volume")), settings.flag("mute"));
    engine.loadScene(scene.empty() ? game::firstScene(engine) : scene);
    return step(PointerInput{});
  } catch (const LoadError& e) {
    error_ = e.what();
    return false;
  }
}

bool WebApp::step(const PointerInput& pointer) {
  if (!session_) return false;
  try {
    Engine& engine = session_->engine();
    const Scene* before = engine.scene();
    engine.step(kStep, pointer);
    if (engine.scene() != before) changedScene_ = true;
    describePage();
  } catch (const LoadError& e) {
    error_ = e.what();
    return false;
  }
  mirror_.persist(session_->store(), session_->log());
  if (portal_) tellGameplay();
  return true;
}

void WebApp::describePage() {
  Engine& engine = session_->engine();
  std::string language = pageLanguage(engine), caption = pageCaption(engine);
  if (language == toldLanguage_ && caption == toldCaption_) return;
  page::describe(language, caption);
  toldLanguage_ = language;
  toldCaption_ = caption;
}

void WebApp::breakFinished(int id, bool watched) {
  if (breaks_) breaks_->finished(id, watched);
}

// A floor is being played from its start until its clear or game over, except while paused or
// while an advert is up: what portals call gameplay.
void WebApp::tellGameplay() {
  const Engine& engine = session_->engine();
  bool playing = engine.sceneName().rfind("stage", 0) == 0 && !engine.paused() &&
                 !(breaks_ && breaks_->coversGame()) && Inisial::game_over == 0 &&
                 Inisial::game_goal == 0;
  if (playing == playing_) return;
  playing_ = playing;
  page::portalGameplay(playing);
}

void WebApp::endFrame() {
  // The frame that changes scene has done enough: the new scene's music starts a frame later.
  if (session_ && !changedScene_) audio_.pump(kMusicSamplesPerFrame);
  changedScene_ = false;
}

void WebApp::prepareScene(const std::string& scene) {
  if (!session_) return;
  try {
    session_->engine().checkScene(scene);
  } catch (const std::exception&) {
    // Said when the scene is loaded for real.
  }
}

void WebApp::prepareSound(const std::string& rel) {
  if (!session_) return;
  try {
    SoundBank& sounds = session_->engine().sounds();
    if (!sounds.music(rel)) sounds.get(rel);  // a piece of music renders in slices when played
  } catch (const std::exception&) {
    // Said when the sound is first played.
  }
}

const std::vector<float>& WebApp::drawing() {
  encoded_.clear();
  if (!session_) return encoded_;
  strings_.trim();
  encodeDrawList(session_->engine().drawList(), strings_, encoded_);
  return encoded_;
}

void WebApp::back() {
  if (session_) session_->engine().requestBack();
}

bool WebApp::answersBack() const {
  if (!session_) return false;
  Engine& engine = session_->engine();
  if (engine.paused()) return true;
  Scene* scene = engine.scene();
  if (!scene) return false;
  for (auto& o : scene->objects())
    if (o->component<Pause_Btn>() && o->shownInHierarchy()) return true;
  return false;
}

std::string WebApp::text(const std::string& key) const {
  if (!session_) return "";
  const Strings& strings = session_->engine().strings();
  return strings.has(key) ? strings.get(key) : "";
}

std::string WebApp::dump() const {
  return session_ ? session_->dumpText() : "{}";
}

std::optional<CanvasRect> WebApp::locate(const std::string& key, bool byTag) const {
  if (!session_) return std::nullopt;
  Engine& engine = session_->engine();
  Scene* scene = engine.scene();
  if (!scene) return std::nullopt;
  const GameObject* found = nullptr;
  for (auto& o : scene->objects()) {
    if (o->shownInHierarchy() && (byTag ? o->tag() : o->name()) == key) {
      found = o.get();
      break;
    }
  }
  if (found) {
    for (const DrawItem& item : engine.drawList().items) {
      if (item.object != &found->name()) continue;
      Vec2 size = item.size;
      if (item.kind == DrawItem::Kind::Text && size.y <= 0) size.y = item.fontSize;
      return CanvasRect{item.centre, size};
    }
  }
  // Not a scene object, or not drawn: the session also knows the advert overlays' buttons.
  try {
    return CanvasRect{session_->locate(byTag ? Target::tag(key) : Target::name(key)), {}};
  } catch (const SessionError&) {
    return std::nullopt;
  }
}

}  // namespace gu::web
