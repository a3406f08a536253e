#include "platform/audio/synth_music.h"

#include <algorithm>
#include <limits>

#include "platform/assets/load_error.h"
#include "platform/audio/synth_voice.h"

namespace gu {

using namespace synth;

namespace {

// Music is mixed this many samples at a time (about 0.19 s), so its float mix stays small.
constexpr size_t kMixWindow = 8192;
constexpr double kMaxMusicSeconds = 180.0;
constexpr size_t kMaxTracks = 16;
constexpr size_t kMaxNotesPerTrack = 16384;

struct Note {
  double beat = 0, beats = 0;
  double hertz = 0;  // 0: rest
};

struct Track {
  Voice instrument;
  double gate = 0.9;
  std::vector<Note> notes;
  double beats = 0;
};

// The next word of `text` from `at` on, words being parted by white space; false at the end.
bool nextWord(const std::string& text, size_t& at, std::string& word) {
  const char* space = " \t\n\v\f\r";
  size_t start = text.find_first_not_of(space, at);
  if (start == std::string::npos) return false;
  at = std::min(text.find_first_of(space, start), text.size());
  word = text.substr(start, at - start);
  return true;
}

// One notes entry: space-separated words "C4", "F#5:0.5", "r:2" (a rest).
void parseNoteWords(const Json& entry, const std::string& at, const std::string& file,
                    double defaultBeats, std::vector<Note>& notes, double& beat) {
  if (!entry.is_string())
    throw LoadError(
        file, at, "expected a string of notes like \"C4 E4:0.5 r:1\", got " + describeJson(entry));
  const std::string& text = entry.get_ref<const std::string&>();
  std::string word;
  int count = 0;
  for (size_t next = 0; nextWord(text, next, word);) {
    ++count;
    std::string where = "word " + std::to_string(count) + " \"" + word + "\": ";
    auto colon = word.find(':');
    std::string name = word.substr(0, colon);
    double beats = defaultBeats;
    if (colon != std::string::npos) {
      std::string text = word.substr(colon + 1);
      char* end = nullptr;
      beats = text.empty() ? 0 : std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0' || !(beats > 0 && beats <= 64))
        throw LoadError(file, at, where + "expected a length in beats above 0 and at most 64");
    }
    Note note{beat, beats, 0};
    if (name != "r") {
      int midi = parseNoteName(name);
      if (midi < 0) throw LoadError(file, at, where + kNoteHint + " or \"r\" for a rest");
      note.hertz = midiToHertz(midi);
    }
    notes.push_back(note);
    beat += beats;
  }
  if (count == 0) throw LoadError(file, at, "expected at least one note");
}

Track parseTrack(const Json& value, const std::string& at, const std::string& file) {
  JsonObject f(value, at, file, {"instrument", "notes", "length", "repeat"});
  Track track;
  JsonObject inst(f.required("instrument"), f.where("instrument"), file,
                  withKeys(voiceKeys(), {"gate"}));
  track.instrument = parseVoice(inst);
  track.gate = inst.number("gate", 0.9, NumberRange{0, 1, true});
  double defaultBeats = f.number("length", 1, NumberRange{0, 64, true});
  int repeat = f.integer("repeat", 1, 1, 64);
  const Json& entries = f.array("notes", 1, 4096);
  std::vector<Note> once;
  double beat = 0;
  for (size_t i = 0; i < entries.size(); ++i)
    parseNoteWords(entries[i], pointerJoin(f.where("notes"), i), file, defaultBeats, once, beat);
  if (once.size() * size_t(repeat) > kMaxNotesPerTrack)
    f.fail("notes", "a track may play at most " + std::to_string(kMaxNotesPerTrack) +
                        " notes and rests, repeats included");
  for (int r = 0; r < repeat; ++r)
    for (Note n : once) {
      n.beat += r * beat;
      track.notes.push_back(n);
    }
  track.beats = beat * repeat;
  return track;
}

// A piece parsed and checked: what every render of it shares. The voices of a render point into
// `tracks`, so a piece stays where it is made.
struct MusicPiece {
  std::vector<Track> tracks;
  double volume = 1, secondsPerBeat = 0, loopEnd = 0;
  size_t startSample = 0, endSample = 0;
  size_t mixLength = 0;  // where the last release may end at the latest
  size_t ringEnd = 0;    // where the last note heard falls silent (at least the loop's end)

  size_t sampleAt(double beat) const { return toSamples(beat * secondsPerBeat); }
  bool plays(const Note& n) const { return n.hertz != 0 && n.beat < loopEnd; }
  // The stretch from the loop's start that what rings past the loop's end is folded onto.
  size_t foldLength() const { return std::min(endSample - startSample, ringEnd - endSample); }
};

struct Sounding {
  size_t start;
  VoiceRender voice;
};
struct TrackCursor {
  size_t next = 0;                 // the next note to bring in
  std::vector<Sounding> sounding;  // in the track's order
};

}  // namespace

// What playing a piece as it is made needs besides its notes: the scale of its mix, the samples
// of the stretch its ring-out folds onto, and the notes sounding where the loop's first window
// starts, so going round the loop does not mix the piece from its beginning again.
class MusicPlan {
 public:
  std::shared_ptr<const MusicPiece> piece;
  float scale = 0;
  std::vector<int16_t> fold;  // the piece's samples from its loop's start, the ring-out in
  std::vector<TrackCursor> loopCursors;
  size_t loopWindow = 0;
};

// A piece rendered a few notes at a time: the same samples whether it is rendered in one go, in
// slices, or played as it is made. It is mixed a short window at a time, each sample of a window
// summed from every note sounding there in the recipe's order, so it adds up exactly as a mix of
// the whole piece would. Only the stretch from the loop's start that the ring past the loop's end
// folds onto stays unconverted until that fold is in.
class MusicRender {
 public:
  // Parses and checks the piece; with `lengthOnly` it only measures it (and renders nothing).
  // With `planOnly` it makes what a stream of it needs (plan()) instead of its samples.
  MusicRender(const Json& recipe, const std::string& file, size_t* lengthOnly,
              bool planOnly = false)
      : mode_(planOnly ? Mode::Plan : Mode::Whole) {
    auto piece = std::make_shared<MusicPiece>();
    MusicPiece& p = *piece;
    JsonObject top(recipe, "", file,
                   {"about", "tempo", "volume", "loopStart", "loopEnd", "tracks"});
    checkAbout(top);
    double tempo = top.requiredNumber("tempo", NumberRange{0, 400, true});
    p.volume = top.number("volume", 1, kUnit);
    const Json& list = top.array("tracks", 1, kMaxTracks);
    double pieceBeats = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      p.tracks.push_back(parseTrack(list[i], pointerJoin(top.where("tracks"), i), file));
      pieceBeats = std::max(pieceBeats, p.tracks.back().beats);
    }
    p.secondsPerBeat = 60.0 / tempo;
    if (pieceBeats * p.secondsPerBeat > kMaxMusicSeconds)
      top.fail("tracks", "the piece lasts " + std::to_string(int(pieceBeats * p.secondsPerBeat)) +
                             " s; music may last at most " + std::to_string(int(kMaxMusicSeconds)) +
                             " s");
    p.loopEnd = top.number("loopEnd", pieceBeats, NumberRange{0, pieceBeats, true});
    double loopStart = top.number("loopStart", 0, NumberRange{0, pieceBeats});
    p.endSample = p.sampleAt(p.loopEnd);
    p.startSample = p.sampleAt(loopStart);
    if (p.startSample >= p.endSample)
      top.fail(top.has("loopStart") ? "loopStart" : "loopEnd",
               "the loop must start before it ends (it runs from beat " + numberText(loopStart) +
                   " to beat " + numberText(p.loopEnd) + ")");
    if (lengthOnly) {
      *lengthOnly = p.endSample;
      return;
    }
    double longestRelease = 0;
    for (const Track& t : p.tracks) longestRelease = std::max(longestRelease, t.instrument.release);
    p.mixLength = p.sampleAt(pieceBeats) + toSamples(longestRelease) + 1;
    p.ringEnd = p.endSample;
    piece_ = piece;
    for (const Track& t : p.tracks)
      for (const Note& n : t.notes)
        if (p.plays(n)) {
          NoteSpan span = spanOf(t, n);
          p.ringEnd = std::max(
              p.ringEnd, span.start + VoiceRender::lengthOf(t.instrument, span.gate, span.limit));
        }
    if (mode_ == Mode::Whole) samples_.assign(p.endSample, 0);
    window_.assign(std::min(kMixWindow, p.ringEnd), 0.0f);
    foldedOnto_.assign(p.foldLength(), 0.0f);
    cursors_.resize(p.tracks.size());
    startPass(Pass::Hopeful, pcmScaleFor(0));  // the scale of a piece within the limit
  }

  // Plays a planned piece as it is made: read() gives its samples in the order they are heard.
  explicit MusicRender(std::shared_ptr<const MusicPlan> plan)
      : mode_(Mode::Stream), plan_(std::move(plan)), piece_(plan_->piece) {
    window_.assign(std::min(kMixWindow, piece_->endSample), 0.0f);
    heard_.assign(window_.size(), 0);
    cursors_.resize(piece_->tracks.size());
    scale_ = plan_->scale;
    startWindow(0);
  }
  MusicRender(const MusicRender&) = delete;
  MusicRender& operator=(const MusicRender&) = delete;

  // Renders notes until about `samples` samples have been written; true once every note is in.
  bool advance(size_t samples) {
    size_t written = 0;
    while (pass_ != Pass::Done) {
      if (!mixWindow(samples, written)) return false;
      finishWindow();
    }
    return true;
  }

  Pcm finish() {
    advance(std::numeric_limits<size_t>::max());
    Pcm pcm;
    pcm.samples = std::move(samples_);
    pcm.isMusic = true;
    pcm.loopStart = piece_->startSample;
    pcm.loopEnd = piece_->endSample;
    return pcm;
  }

  std::shared_ptr<const MusicPlan> plan() {
    advance(std::numeric_limits<size_t>::max());
    auto plan = std::make_shared<MusicPlan>();
    plan->piece = piece_;
    plan->scale = scale_;
    plan->fold = std::move(fold_);
    plan->loopCursors = std::move(loopCursors_);
    plan->loopWindow = loopWindow_;
    return plan;
  }

  // The next `count` samples heard: from the start to the loop's end, then round the loop when
  // `loop`; fewer only where a piece not looped ends.
  size_t read(int16_t* out, size_t count, bool loop) {
    size_t written = 0;
    while (written < count) {
      if (!mixed_) mixHeardWindow();
      if (position_ < windowEnd_) {
        const size_t n = std::min(count - written, windowEnd_ - position_);
        std::copy_n(heard_.begin() + std::ptrdiff_t(position_ - windowStart_), n, out + written);
        written += n;
        position_ += n;
      } else if (windowEnd_ < piece_->endSample) {
        startWindow(windowEnd_);
      } else if (loop) {
        cursors_ = plan_->loopCursors;
        startWindow(plan_->loopWindow);
        position_ = piece_->startSample;
      } else {
        break;
      }
    }
    return written;
  }
  size_t length() const { return piece_->endSample; }
  const MusicPlan* streamed() const { return plan_.get(); }

 private:
  enum class Mode { Whole, Plan, Stream };

  // The first pass converts as it goes, as if the piece needs no scaling (ours are mixed below
  // the limit); one that turns out louder is rendered once more, scaled to its peak. A plan
  // needs only the first: it keeps the peak, not the samples.
  enum class Pass { Hopeful, Scaled, Done };

  struct NoteSpan {
    size_t start, gate, limit;  // in samples; `limit`: the longest it may ring
  };

  NoteSpan spanOf(const Track& t, const Note& n) const {
    size_t start = piece_->sampleAt(n.beat);
    return {start, piece_->sampleAt(n.beat + n.beats * t.gate) - start, piece_->mixLength - start};
  }

  void startPass(Pass pass, float scale) {
    pass_ = pass;
    scale_ = scale;
    for (TrackCursor& c : cursors_) c = TrackCursor{};
    std::fill(foldedOnto_.begin(), foldedOnto_.end(), 0.0f);
    startWindow(0);
  }

  // A window never spans the loop's end, so each is either heard as it is or folded back.
  void startWindow(size_t from) {
    const MusicPiece& p = *piece_;
    windowStart_ = from;
    windowEnd_ = std::min(from + kMixWindow, from < p.endSample ? p.endSample : p.ringEnd);
    track_ = voice_ = 0;
    mixed_ = false;
    if (mode_ == Mode::Plan && from <= p.startSample && p.startSample < windowEnd_) {
      loopCursors_ = cursors_;
      loopWindow_ = from;
    }
  }

  // Mixes the window's notes until about `budget` samples are written; true once all are in.
  bool mixWindow(size_t budget, size_t& written) {
    while (track_ < piece_->tracks.size()) {
      if (written >= budget) return false;
      if (voice_ == cursors_[track_].sounding.size() && !startNextNote()) {
        ++track_;
        voice_ = 0;
        continue;
      }
      written += renderSounding();
    }
    return true;
  }

  // Brings in the track's next note if it starts inside the window; false when none does.
  bool startNextNote() {
    const Track& t = piece_->tracks[track_];
    TrackCursor& c = cursors_[track_];
    for (; c.next < t.notes.size(); ++c.next) {
      const Note& n = t.notes[c.next];
      if (!piece_->plays(n)) continue;
      NoteSpan span = spanOf(t, n);
      if (span.start >= windowEnd_) return false;
      c.sounding.push_back(
          {span.start,
           VoiceRender(t.instrument, n.hertz, span.gate, t.instrument.volume * piece_->volume,
                       seedFor(uint32_t(track_) + 1, uint32_t(c.next)), span.limit)});
      ++c.next;
      return true;
    }
    return false;
  }

  // Adds the window's part of the track's next sounding note; the samples it rendered.
  size_t renderSounding() {
    std::vector<Sounding>& sounding = cursors_[track_].sounding;
    VoiceRender& voice = sounding[voice_].voice;
    const size_t at = sounding[voice_].start + voice.rendered();
    size_t rendered = voice.render(windowEnd_ - at, window_.data() + (at - windowStart_));
    if (voice.rendered() == voice.length())
      sounding.erase(sounding.begin() + std::ptrdiff_t(voice_));
    else
      ++voice_;
    return rendered;
  }

  void finishWindow() {
    const MusicPiece& p = *piece_;
    const size_t from = windowStart_, to = windowEnd_;
    if (from >= p.endSample) {
      // What rings past the loop's end is heard after the jump back, so it goes in at the start.
      const size_t loopLength = p.endSample - p.startSample;
      for (size_t i = from; i < to; ++i)
        foldedOnto_[(i - p.endSample) % loopLength] += window_[i - from];
    } else {
      const auto [keepFrom, keepTo] = foldedPart();
      convert(window_.data(), keepFrom - from, from);
      if (keepTo > keepFrom)
        std::copy(window_.begin() + std::ptrdiff_t(keepFrom - from),
                  window_.begin() + std::ptrdiff_t(keepTo - from),
                  foldedOnto_.begin() + std::ptrdiff_t(keepFrom - p.startSample));
      convert(window_.data() + (keepTo - from), to - keepTo, keepTo);
    }
    std::fill(window_.begin(), window_.begin() + std::ptrdiff_t(to - from), 0.0f);
    if (to < p.ringEnd) {
      startWindow(to);
      return;
    }
    convert(foldedOnto_.data(), foldedOnto_.size(), p.startSample);
    if (mode_ == Mode::Plan) {
      if (peak_ > kPeakLimit) scale_ = pcmScaleFor(peak_);
      fold_.resize(foldedOnto_.size());
      convertToPcm16(foldedOnto_.data(), foldedOnto_.size(), scale_, fold_.data());
    } else if (pass_ == Pass::Hopeful && peak_ > kPeakLimit) {
      startPass(Pass::Scaled, pcmScaleFor(peak_));
      return;
    }
    pass_ = Pass::Done;
    std::vector<float>().swap(window_);
    std::vector<float>().swap(foldedOnto_);
  }

  // Turns finished mix, from sample `at`, into the piece's samples.
  void convert(const float* mix, size_t size, size_t at) {
    if (pass_ == Pass::Hopeful) {
      peak_ = std::max(peak_, peakOf(mix, size));
      if (mode_ == Mode::Plan || peak_ > kPeakLimit) return;  // the next pass makes these samples
    }
    convertToPcm16(mix, size, scale_, samples_.data() + at);
  }

  // Where in the window (before the loop's end) lies the stretch the ring-out folds onto.
  std::pair<size_t, size_t> foldedPart() const {
    const size_t start = piece_->startSample;
    return {std::clamp(start, windowStart_, windowEnd_),
            std::clamp(start + piece_->foldLength(), windowStart_, windowEnd_)};
  }

  // Mixes the window a stream is at into the samples heard; the fold's come from the plan.
  void mixHeardWindow() {
    size_t written = 0;
    mixWindow(std::numeric_limits<size_t>::max(), written);
    const size_t from = windowStart_, to = windowEnd_, start = piece_->startSample;
    const std::vector<int16_t>& fold = plan_->fold;
    const auto [foldFrom, foldTo] = foldedPart();
    convertToPcm16(window_.data(), foldFrom - from, scale_, heard_.data());
    if (foldTo > foldFrom)
      std::copy(fold.begin() + std::ptrdiff_t(foldFrom - start),
                fold.begin() + std::ptrdiff_t(foldTo - start),
                heard_.begin() + std::ptrdiff_t(foldFrom - from));
    convertToPcm16(window_.data() + (foldTo - from), to - foldTo, scale_,
                   heard_.data() + (foldTo - from));
    std::fill(window_.begin(), window_.begin() + std::ptrdiff_t(to - from), 0.0f);
    mixed_ = true;
  }

  Mode mode_;
  std::shared_ptr<const MusicPlan> plan_;  // a stream's
  std::shared_ptr<const MusicPiece> piece_;
  std::vector<int16_t> samples_;   // Whole: the piece's samples
  std::vector<float> window_;      // the mix of [windowStart_, windowEnd_)
  std::vector<float> foldedOnto_;  // the mix from the loop's start, until the fold is in
  std::vector<TrackCursor> cursors_;
  Pass pass_ = Pass::Hopeful;
  float scale_ = 0, peak_ = 0;
  size_t windowStart_ = 0, windowEnd_ = 0;
  size_t track_ = 0, voice_ = 0;  // the next to render in the window
  // Plan: what the plan is made of.
  std::vector<int16_t> fold_;
  std::vector<TrackCursor> loopCursors_;
  size_t loopWindow_ = 0;
  // Stream: the samples of the window mixed last, and the next one to be heard.
  std::vector<int16_t> heard_;
  bool mixed_ = false;
  size_t position_ = 0;
};

MusicStream::MusicStream(std::shared_ptr<const MusicPlan> plan)
    : render_(std::make_unique<MusicRender>(std::move(plan))) {}
MusicStream::~MusicStream() = default;

size_t MusicStream::read(int16_t* out, size_t count, bool loop) {
  return render_->read(out, count, loop);
}

size_t MusicStream::length() const {
  return render_->length();
}

const MusicPlan* MusicStream::plan() const {
  return render_->streamed();
}

namespace synth {

Pcm renderMusic(const Json& recipe, const std::string& file, size_t* lengthOnly) {
  MusicRender piece(recipe, file, lengthOnly);
  if (lengthOnly) return Pcm{};
  return piece.finish();
}

bool isMusic(const Json& recipe) {
  return recipe.is_object() && (recipe.contains("tempo") || recipe.contains("tracks"));
}

std::shared_ptr<MusicRender> sliceMusic(const Json& recipe, const std::string& file) {
  return std::make_shared<MusicRender>(recipe, file, nullptr);
}

bool advanceSlices(MusicRender& render, size_t samples) {
  return render.advance(samples);
}

Pcm finishSlices(MusicRender& render) {
  return render.finish();
}

}  // namespace synth

std::shared_ptr<const MusicPlan> planMusic(const Json& recipe, const std::string& file) {
  if (!isMusic(recipe))
    throw LoadError(file, "", "expected a piece of music (with \"tempo\" and \"tracks\")");
  return MusicRender(recipe, file, nullptr, true).plan();
}

}  // namespace gu
