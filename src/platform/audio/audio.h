#pragma once
// Audio sources: play, stop, pause, is playing. The engine keeps every source's state on its own
// clock (so "is playing" works headless) and forwards the commands to the backend's output.
#include <map>
#include <string>
#include <vector>

namespace gu {

class AudioSystem;
class SoundBank;
struct Pcm;

class AudioSource {
 public:
  std::string clip;  // asset path of a sound recipe, "sounds/get.json"; empty = silent
  bool loop = false;
  float volume = 1;

  void play();
  void stop();
  void pause();
  bool isPlaying() const;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
  int id_ = -1;
};

// What a backend does with the commands. Ids are stable for a source within a scene.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  virtual void play(int id, const Pcm& pcm, bool loop, float volume) = 0;
  // A clip by its asset path. The default takes its samples now (rendering them if need be); an
  // output that may start it a little later overrides this and has them made off the game's
  // thread.
  virtual void playClip(int id, SoundBank& sounds, const std::string& clip, bool loop,
                        float volume);
  virtual void stop(int id) = 0;
  virtual void pause(int id) = 0;
  virtual void resume(int id) = 0;
  virtual void stopAll() = 0;
};

class AudioSystem {
 public:
  // The clips come from `sounds`. Without an output their samples are never asked for: a
  // headless run only measures its sounds.
  explicit AudioSystem(SoundBank& sounds) : sounds_(sounds) {}

  void bind(AudioSource& source);
  void advance(float dt);
  void endScene();  // a scene change stops the old scene's loops; one-shots ring out
  // While suspended (a full-screen advert covers the game) every sound stands still and is
  // silent; it goes on where it was when the suspension ends.
  void setSuspended(bool suspended);
  bool suspended() const { return suspended_; }
  // The player's choices: music and other sounds each on or off. An "off" source still plays
  // on the game's clock (isPlaying, the played list), only silently; turned on again, playing
  // music starts over.
  void setMusicOn(bool on);
  void setSoundsOn(bool on);
  bool musicOn() const { return musicOn_; }
  bool soundsOn() const { return soundsOn_; }
  void setOut(AudioOut* out) { out_ = out; }
  // The bank its clips come from (a scene's loader checks its recipes there).
  SoundBank& sounds() const { return sounds_; }

  // Names of the clips played, in order (for dumps and tests).
  const std::vector<std::string>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }

 private:
  friend class AudioSource;
  struct State {
    std::string clip;
    bool loop = false;
    float volume = 1;
    bool playing = false;
    bool paused = false;
    double position = 0;
    double duration = 0;
    bool music = false;
  };
  bool heard(const State& st) const { return st.music ? musicOn_ : soundsOn_; }
  void setCategory(bool music, bool on);
  void play(AudioSource& s);
  void stop(AudioSource& s);
  void pause(AudioSource& s);
  bool isPlaying(const AudioSource& s) const;

  SoundBank& sounds_;
  std::map<int, State> states_;
  int nextId_ = 1;
  AudioOut* out_ = nullptr;
  std::vector<std::string> played_;
  bool suspended_ = false;
  bool musicOn_ = true, soundsOn_ = true;
};

}  // namespace gu
