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

std::optional<std::string> StoreMirror::utf8(const std::u16string& units, std::string* problem) {
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      bool paired =
          c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
      if (!paired) {
        if (problem)
          *problem = "localStorage: a lone surrogate at unit " + std::to_string(i) + ": not text";
        return std::nullopt;
      }
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<std::map<std::string, int>> StoreMirror::decodeKept(const std::u16string& units,
                                                                  std::string* problem) {
  // Past the cap in code units it is past it in bytes too: not converted at all.
  if (units.size() > kMaxProgressFileBytes) {
    if (problem) *problem = "localStorage: " + tooLargeForProgress();
    return std::nullopt;
  }
  std::optional<std::string> text = utf8(units, problem);
  if (!text) return std::nullopt;
  return decode(*text, problem);
}

// A bad copy is set aside as a whole, like the desktop's damaged file: mixing its sound keys
// with defaults could start the game from half a save point.
void StoreMirror::load(Store& store, Log& log) {
  std::optional<std::u16string> kept = slot_.read();
  if (!kept) return;
  std::string problem;
  auto values = decodeKept(*kept, &problem);
  if (!values) {
    slot_.setAside();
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
