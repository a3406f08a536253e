#pragma once
// Music recipes: tracks of notes on instruments, mixed a short window at a time into the same
// samples whether a piece is rendered whole, in slices or played as it is made.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/assets/json_file.h"
#include "platform/audio/synth.h"

namespace gu::synth {

// Whether a recipe is a piece of music ("tempo", "tracks") rather than an effect.
bool isMusic(const Json& recipe);
// With `lengthOnly`, the piece is read and checked and only its length (to its loop's end) given.
Pcm renderMusic(const Json& recipe, const std::string& file, size_t* lengthOnly);

// A piece rendered about `samples` samples at a time (a backend with one thread): advanceSlices
// is true once every note is in, and finishSlices then gives the samples.
std::shared_ptr<MusicRender> sliceMusic(const Json& recipe, const std::string& file);
bool advanceSlices(MusicRender& render, size_t samples);
Pcm finishSlices(MusicRender& render);

}  // namespace gu::synth
