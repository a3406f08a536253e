#pragma once
// One sound, one source. Several scripts of a stage name the same sound: the stage music that
// one script starts and another stops, the time-stop hum one starts and another ends. Each
// script's field is its own AudioSource, so joinSceneSource makes it drive the source of the
// first field in the scene (in scene order) that plays the same recipe; the script keeps its own
// loop and volume settings.
#include "platform/audio/audio.h"
#include "platform/core/component.h"

namespace gu {

void joinSceneSource(Component& self, AudioSource& source);

}  // namespace gu
