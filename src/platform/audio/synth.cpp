#include "platform/audio/synth.h"

#include "platform/audio/synth_music.h"
#include "platform/audio/synth_voice.h"

// The synthesiser's front: a recipe is an effect (synth_voice) or a piece of music
// (synth_music), both made of voices read as synth_recipe reads them; the bank renders each
// recipe once for the run.
namespace gu {

Pcm renderSound(const Json& recipe, const std::string& file) {
  using namespace synth;
  return isMusic(recipe) ? renderMusic(recipe, file, nullptr) : renderEffect(recipe, file, nullptr);
}

double soundSeconds(const Json& recipe, const std::string& file) {
  using namespace synth;
  size_t length = 0;
  if (isMusic(recipe))
    renderMusic(recipe, file, &length);
  else
    renderEffect(recipe, file, &length);
  return double(length) / kSynthRate;
}

namespace {

// Makes something once, whichever thread asks first; the others wait for it. A failure is kept
// and thrown to every asker. `done` (when given) is set either way.
template <class Make>
void makeOnce(std::once_flag& once, std::atomic<bool>* done, std::exception_ptr& failure,
              Make make) {
  std::call_once(once, [&] {
    try {
      make();
    } catch (...) {
      failure = std::current_exception();
    }
    if (done) *done = true;
  });
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

std::shared_ptr<SoundBank::Entry> SoundBank::entry(const std::string& rel) {
  std::lock_guard<std::mutex> lock(lock_);
  auto& slot = cache_[rel];
  if (!slot) slot = std::make_shared<Entry>();
  return slot;
}

Json SoundBank::recipe(const std::string& rel) const {
  assets_.requireFile(rel, assets_.shownName(rel), "");
  return assets_.readJson(rel);
}

const Pcm& SoundBank::get(const std::string& rel) {
  std::shared_ptr<Entry> held = entry(rel);  // kept while a worker renders, whatever is released
  Entry& e = *held;
  // One thread renders a clip; another asking for it meanwhile waits for the same samples.
  makeOnce(e.rendered, &e.ready, e.failure,
           [&] { e.pcm = renderSound(recipe(rel), assets_.shownName(rel)); });
  return e.pcm;
}

double SoundBank::seconds(const std::string& rel) {
  std::shared_ptr<Entry> held = entry(rel);
  Entry& e = *held;
  if (e.ready) return get(rel).seconds();
  makeOnce(e.measured, nullptr, e.measureFailure, [&] {
    Json r = recipe(rel);
    e.music = synth::isMusic(r);
    e.seconds = soundSeconds(r, assets_.shownName(rel));
  });
  return e.seconds;
}

bool SoundBank::music(const std::string& rel) {
  seconds(rel);
  std::shared_ptr<Entry> held = entry(rel);
  Entry& e = *held;
  return e.ready ? e.pcm.isMusic : e.music;
}

bool SoundBank::renderSome(const std::string& rel, size_t samples) {
  std::shared_ptr<Entry> held = entry(rel);
  Entry& e = *held;
  if (e.ready) return true;
  if (!music(rel)) {
    get(rel);  // a sound is short: rendered at once
    return true;
  }
  if (!e.slices) e.slices = synth::sliceMusic(recipe(rel), assets_.shownName(rel));
  if (!synth::advanceSlices(*e.slices, samples)) return false;
  std::call_once(e.rendered, [&] {
    e.pcm = synth::finishSlices(*e.slices);
    e.ready = true;
  });
  e.slices.reset();
  return true;
}

std::shared_ptr<const MusicPlan> SoundBank::plan(const std::string& rel) {
  std::shared_ptr<Entry> held = entry(rel);
  Entry& e = *held;
  makeOnce(e.planOnce, &e.planReady, e.planFailure,
           [&] { e.plan = planMusic(recipe(rel), assets_.shownName(rel)); });
  return e.plan;
}

bool SoundBank::planned(const std::string& rel) {
  std::lock_guard<std::mutex> lock(lock_);
  auto found = cache_.find(rel);
  return found != cache_.end() && found->second->planReady && !found->second->planFailure;
}

bool SoundBank::rendered(const std::string& rel) {
  std::lock_guard<std::mutex> lock(lock_);
  auto found = cache_.find(rel);
  return found != cache_.end() && found->second->ready && !found->second->failure;
}

void SoundBank::releaseMusic(const std::function<bool(const Pcm&)>& keep) {
  std::lock_guard<std::mutex> lock(lock_);
  for (auto it = cache_.begin(); it != cache_.end();) {
    const Entry& e = *it->second;
    bool idle = e.ready && !e.failure && e.pcm.isMusic && !keep(e.pcm);
    it = idle ? cache_.erase(it) : std::next(it);
  }
}

void SoundBank::clear() {
  std::lock_guard<std::mutex> lock(lock_);
  cache_.clear();
}

}  // namespace gu
