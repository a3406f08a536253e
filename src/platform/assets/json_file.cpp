#include "platform/assets/json_file.h"

#include <set>
#include <vector>

#include "platform/assets/load_error.h"
#include "platform/assets/regular_file.h"

namespace gu {

std::string lineAndColumn(const std::string& text, size_t byteOffset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < text.size() && i + 1 < byteOffset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

bool isValidUtf8(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the sequence length. A stray continuation byte, or a lead of
    // 0xF8 and above, matches no pattern and gets 0, which is refused below.
    size_t length = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + length > n) return false;
    // The mask strips the length bits from the lead byte. For C3 A9 the length is 2, C3 & 1F is 3,
    // and (3 << 6) | 29 gives E9 in hexadecimal.
    unsigned code = length == 1 ? c : c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length, the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, so it is refused as overlong.
    static constexpr unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line ...";
// keep only the part after the last ": " that names what was wrong.
std::string shortParseMessage(const std::string& what) {
  auto pos = what.rfind(": ");
  return pos == std::string::npos ? what : what.substr(pos + 2);
}

}  // namespace

std::string parseFaultWithoutText(const std::string& what) {
  std::string rest = what;
  if (auto id = rest.find("] "); id != std::string::npos) rest = rest.substr(id + 2);
  // Tested before the cut at ": " because nlohmann's overflow message quotes the number itself; a
  // fixed phrase keeps that out of the result.
  if (rest.rfind("number overflow", 0) == 0) return "a number too large for a double";
  // The first ": " ends the position part. A later one may lie inside the text last read, which
  // the next line cuts off; with no "; last read" the whole rest is kept.
  if (auto place = rest.find(": "); place != std::string::npos) rest = rest.substr(place + 2);
  return rest.substr(0, rest.find("; last read"));
}

namespace {

struct DepthExceeded {
  size_t offset;
};

// Where the parser gives up on text that the DOM parser refused with an error that carries no
// position (a number too big for a double).
struct FaultFinder {
  // Stays 0 unless parse_error runs. The other callbacks return true so that parsing goes on until
  // the fault is reached.
  size_t at = 0;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
  bool string(Json::string_t&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(Json::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t position, const std::string&, const Json::exception&) {
    at = position;
    return false;
  }
};

size_t faultOffset(const std::string& text) {
  FaultFinder finder;
  Json::sax_parse(text, &finder);
  return finder.at;
}

struct DuplicateKey {
  std::string place;
};

// Where the parser is (the JSON pointer of the value being read) and which keys each open object
// has had, so a key given twice is caught at its second place rather than silently replacing
// the first.
class KeyTracker {
 public:
  void open(bool object) { levels_.push_back({object, {}, {}, 0}); }
  void close() {
    levels_.pop_back();
    valueDone();
  }
  void key(const std::string& key) {
    Level& top = levels_.back();
    if (!top.keys.insert(key).second) {
      top.key = key;
      throw DuplicateKey{place()};
    }
    top.key = key;
  }
  // A value ended: in a list, the next one has the next index.
  void valueDone() {
    if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
  }

 private:
  struct Level {
    bool object;
    std::set<std::string> keys;
    std::string key;
    size_t index;
  };
  std::string place() const {
    std::string at;
    for (const Level& l : levels_)
      at = l.object ? pointerJoin(at, l.key) : pointerJoin(at, l.index);
    return at;
  }
  std::vector<Level> levels_;
};

}  // namespace

Json parseJsonText(const std::string& text, const std::string& file, FaultText faultText) {
  size_t depthOffset = 0;
  int depth = 0;
  KeyTracker keys;
  // The callback sees every start and end of a container, so the depth is tracked before the
  // parser builds anything deeper; and every key, so none is given twice in one object.
  auto guard = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        if (++depth > kMaxJsonDepth) throw DepthExceeded{depthOffset};
        keys.open(event == Json::parse_event_t::object_start);
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        --depth;
        keys.close();
        break;
      case Json::parse_event_t::key:
        keys.key(parsed.get<std::string>());
        break;
      case Json::parse_event_t::value:
        keys.valueDone();
        break;
    }
    return true;
  };
  // The parser takes a NUL for the end of the text: what follows one would go unread.
  if (size_t nul = text.find('\0'); nul != std::string::npos)
    throw LoadError(file, lineAndColumn(text, nul + 1), "invalid JSON: a NUL byte");
  try {
    return Json::parse(text, guard);
  } catch (const DuplicateKey& d) {
    // A key is a name of ours, never a secret: the place may show it.
    throw LoadError(file, d.place, "appears twice");
  } catch (const DepthExceeded&) {
    // Find where the limit was crossed for the message.
    int d = 0;
    size_t at = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (inString) {
        if (c == '\\')
          ++i;
        else if (c == '"')
          inString = false;
        continue;
      }
      if (c == '"')
        inString = true;
      else if (c == '[' || c == '{') {
        if (++d > kMaxJsonDepth) {
          at = i + 1;
          break;
        }
      } else if (c == ']' || c == '}')
        --d;
    }
    throw LoadError(file, lineAndColumn(text, at),
                    "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  } catch (const Json::parse_error& e) {
    // The parser's message ends by quoting the text it last read.
    std::string what = faultText == FaultText::Quoted ? ": " + shortParseMessage(e.what()) : "";
    throw LoadError(file, lineAndColumn(text, e.byte), "invalid JSON" + what);
  } catch (const Json::out_of_range&) {
    throw LoadError(file, lineAndColumn(text, faultOffset(text)),
                    "a number too large for a double");
  }
}

std::string readTextFile(const std::string& diskPath, const std::string& shownName) {
  std::string text, why;
  if (!readRegularFile(diskPath, kMaxContentFileBytes, text, why))
    throw LoadError(shownName, "", "cannot read file (" + why + ")");
  return text;
}

Json readJsonFile(const std::string& diskPath, const std::string& shownName, FaultText faultText) {
  return parseJsonText(readTextFile(diskPath, shownName), shownName, faultText);
}

std::optional<long long> wholeNumberIn(const Json& v, long long lo, long long hi) {
  long long n = 0;
  // Must come before is_number_integer, which is true for unsigned values as well. The comparison
  // with hi is made unsigned, before the cast, and a negative hi is refused first because it would
  // turn into a huge unsigned limit.
  if (v.is_number_unsigned()) {
    auto u = v.get<unsigned long long>();
    if (hi < 0 || u > static_cast<unsigned long long>(hi)) return std::nullopt;
    n = static_cast<long long>(u);
  } else if (v.is_number_integer()) {
    n = v.get<long long>();
  } else {
    return std::nullopt;
  }
  if (n < lo || n > hi) return std::nullopt;
  return n;
}

std::string describeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "the integer " + value.dump();
    case Json::value_t::number_float:
      return "the number " + value.dump();
    case Json::value_t::string:
      return value.dump();
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

// Escapes in a single pass, so a key holding "~1" becomes "~01" and cannot be confused with an
// escaped slash: "/objects" and "a/b" give "/objects/a~1b".
std::string pointerJoin(const std::string& base, const std::string& key) {
  std::string escaped;
  for (char c : key) {
    if (c == '~')
      escaped += "~0";
    else if (c == '/')
      escaped += "~1";
    else
      escaped += c;
  }
  return base + "/" + escaped;
}

std::string pointerJoin(const std::string& base, size_t index) {
  return base + "/" + std::to_string(index);
}

}  // namespace gu
