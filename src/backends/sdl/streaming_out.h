#pragma once
// A sound output that plays music as it is made (MusicStream) instead of from its rendered
// samples, so a piece costs tens of kilobytes while it plays rather than a megabyte or two.
#include <memory>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace gu::desktop {

class StreamingOut : public AudioOut {
 public:
  virtual void playMusic(int id, std::shared_ptr<const MusicPlan> plan, bool loop,
                         float volume) = 0;
};

}  // namespace gu::desktop
