#include "backends/web/store_mirror.h"

#include <cmath>
#include <cstdint>

#include "platform/assets/json_file.h"
#include "platform/assets/load_error.h"

namespace gu::web {

std::string StoreMirror::encode(const std::map<std::string, int>& values) {
  Json j = Json::object();
  for (auto& [key, value] : values) j[key] = value;
  return j.dump();
}

std::optional<std::map<std::string, int>> StoreMirror::decode(const std::string& text) {
  Json j;
  try {
    j = parseJsonText(text, "localStorage");
  } catch (const LoadError&) {
    return std::nullopt;
  }
  if (!j.is_object()) return std::nullopt;
  std::map<std::string, int> values;
  for (auto& [key, v] : j.items()) {
    if (!v.is_number_integer()) return std::nullopt;
    auto n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    values[key] = int(n);
  }
  return values;
}

void StoreMirror::load(Store& store, Log& log) {
  std::optional<std::string> text = slot_.read();
  if (!text) return;
  auto values = decode(*text);
  if (!values) {
    slot_.setAside(*text);
    log.write(
        "store: the kept progress is unreadable; it was set aside and the game starts afresh");
    return;
  }
  for (auto& [key, value] : *values) store.set(key, value);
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
