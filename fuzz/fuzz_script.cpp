// The scripted-run language over the fixture scenes. A run is cut off after a few thousand
// frames, so a `wait 100000` costs nothing; every line must run or be refused with its line.
#include <sstream>

#include "fuzz_support.h"
#include "platform/assets/load_error.h"
#include "session/script.h"
#include "session/session.h"

namespace {

constexpr int kFrameBudget = 3000;
struct OutOfFrames {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gu::Session session({gu::fuzz::fixtureAssets(), ""});
  int frames = 0;
  session.setFrameHook([&] {
    if (++frames > kFrameBudget) throw OutOfFrames{};
  });
  std::ostringstream out;
  try {
    gu::runScript(session, std::string(reinterpret_cast<const char*>(data), size), out);
  } catch (const gu::SessionError&) {
  } catch (const OutOfFrames&) {
  }
  return 0;
}
