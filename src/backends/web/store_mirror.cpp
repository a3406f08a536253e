#include "backends/web/store_mirror.h"

#include "platform/assets/json_file.h"
#include "platform/assets/load_error.h"

namespace gu::web {

std::string StoreMirror::encode(const std::map<std::string, int>& values) {
  Json j = Json::object();
  for (auto& [key, value] : values) j[key] = value;
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The same checks as the desktop's file: 32-bit integers only, each key once, valid UTF-8.
std::optional<std::map<std::string, int>> StoreMirror::decode(const std::string& text,
                                                              std::string* problem) {
  try {
    return parseProgress(text, "localStorage");
  } catch (const LoadError& e) {
    if (problem) *problem = e.what();
    return std::nullopt;
  }
}

// A bad copy is set aside as a whole, like the desktop's damaged file: mixing its sound keys
// with defaults could start the game from half a save point.
void StoreMirror::load(Store& store, Log& log) {
  std::optional<std::string> text = slot_.read();
  if (!text) return;
  std::string problem;
  auto values = decode(*text, &problem);
  if (!values) {
    slot_.setAside(*text);
    log.write("store: the kept progress is unreadable (" + problem +
              "); it was set aside and the game starts afresh");
    return;
  }
  store.setMany(*values);
  written_ = *values;
}

void StoreMirror::persist(const Store& store, Log& log) {
  std::map<std::string, int> now = store.all();
  if (now == written_) return;
  written_ = std::move(now);
  bool ok = slot_.write(encode(written_));
  if (!ok && !failed_) log.write("store: the browser refused to keep the progress");
  failed_ = !ok;
}

}  // namespace gu::web
