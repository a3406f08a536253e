/*
 * Keeps a playback state per source id and mirrors it to an optional output. Sources forward their
 * calls here once bind has given them a system and an id; before that they do nothing and report
 * not playing. What counts as playing is decided by the states and advance, not by the output, so
 * muting or a missing output doesn't change it.
 */
#include "platform/audio/audio.h"

#include "platform/audio/synth.h"

namespace gu {

void AudioSource::play() {
  if (system_) system_->play(*this);
}
void AudioSource::stop() {
  if (system_) system_->stop(*this);
}
void AudioSource::pause() {
  if (system_) system_->pause(*this);
}
bool AudioSource::isPlaying() const {
  return system_ && system_->isPlaying(*this);
}

void AudioSystem::bind(AudioSource& source) {
  source.system_ = this;
  source.id_ = nextId_++;
}

void AudioSystem::play(AudioSource& s) {
  if (s.clip.empty()) return;
  State& st = states_[s.id_];
  played_.push_back(s.clip);
  // Play after pause resumes where it stopped; otherwise it starts from the beginning.
  if (st.paused && st.clip == s.clip) {
    st.paused = false;
    st.playing = true;
    // While suspended only the state changes; setSuspended(false) later resumes whatever is marked
    // playing.
    if (out_ && !suspended_ && heard(st)) out_->resume(s.id_);
    return;
  }
  const Pcm& pcm = clips_(s.clip);
  st = State{s.clip, s.loop, s.volume, true, false, 0, pcm.seconds(), pcm.isMusic};
  // A muted source keeps its playing state, so its clock still runs.
  if (!heard(st)) return;
  if (out_) out_->play(s.id_, pcm, s.loop, s.volume);
  // Started and then held, so the end of the suspension has something to resume.
  if (out_ && suspended_) out_->pause(s.id_);
}

void AudioSystem::setMusicOn(bool on) {
  setCategory(true, on);
}

void AudioSystem::setSoundsOn(bool on) {
  setCategory(false, on);
}

void AudioSystem::setCategory(bool music, bool on) {
  bool& flag = music ? musicOn_ : soundsOn_;
  if (flag == on) return;
  flag = on;
  if (!out_) return;
  for (auto& [id, st] : states_) {
    if (st.music != music || !st.playing) continue;
    if (!on) {
      out_->stop(id);
    } else if (st.loop) {
      out_->play(id, clips_(st.clip), st.loop, st.volume);
      if (suspended_) out_->pause(id);
    }
  }
}

void AudioSystem::stop(AudioSource& s) {
  auto it = states_.find(s.id_);
  if (it == states_.end()) return;
  it->second.playing = false;
  it->second.paused = false;
  if (out_) out_->stop(s.id_);
}

void AudioSystem::pause(AudioSource& s) {
  auto it = states_.find(s.id_);
  if (it == states_.end() || !it->second.playing) return;
  it->second.playing = false;
  it->second.paused = true;
  if (out_) out_->pause(s.id_);
}

bool AudioSystem::isPlaying(const AudioSource& s) const {
  auto it = states_.find(s.id_);
  return it != states_.end() && it->second.playing;
}

void AudioSystem::advance(float dt) {
  if (suspended_) return;
  for (auto& [id, st] : states_) {
    if (!st.playing) continue;
    st.position += dt;
    // With a duration of 0.5 and steps of 0.2, a one-shot ends on the third step, at 0.6.
    if (!st.loop && st.position >= st.duration) st.playing = false;
  }
}

void AudioSystem::setSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (!out_) return;
  for (auto& [id, st] : states_) {
    // Individually paused sources are not playing, so ending a suspension leaves them paused.
    if (!st.playing || !heard(st)) continue;
    if (suspended)
      out_->pause(id);
    else
      out_->resume(id);
  }
}

void AudioSystem::endScene() {
  // Music and other loops end with their scene; a one-shot (the click of the button that left
  // the scene) rings out instead of being cut after one frame.
  for (auto it = states_.begin(); it != states_.end();) {
    const State& st = it->second;
    if (st.loop || st.paused || !st.playing) {
      // A one-shot that ran out is erased without a stop call.
      if (out_ && (st.playing || st.paused)) out_->stop(it->first);
      it = states_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gu
