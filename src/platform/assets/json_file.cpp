#include "platform/assets/json_file.h"

#include <fstream>
#include <sstream>

#include "platform/assets/load_error.h"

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

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line ...";
// keep only the part after the last ": " that names what was wrong.
std::string shortParseMessage(const std::string& what) {
  auto pos = what.rfind(": ");
  return pos == std::string::npos ? what : what.substr(pos + 2);
}

struct DepthExceeded {
  size_t offset;
};

}  // namespace

Json parseJsonText(const std::string& text, const std::string& file) {
  size_t depthOffset = 0;
  int depth = 0;
  // The callback sees every start and end of a container, so the depth is tracked before the
  // parser builds anything deeper.
  auto guard = [&](int, Json::parse_event_t event, Json&) {
    if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) {
      if (++depth > kMaxJsonDepth) throw DepthExceeded{depthOffset};
    } else if (event == Json::parse_event_t::object_end ||
               event == Json::parse_event_t::array_end) {
      --depth;
    }
    return true;
  };
  try {
    return Json::parse(text, guard);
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
    throw LoadError(file, lineAndColumn(text, e.byte),
                    "invalid JSON: " + shortParseMessage(e.what()));
  }
}

std::string readTextFile(const std::string& diskPath, const std::string& shownName) {
  std::ifstream in(diskPath, std::ios::binary);
  if (!in) throw LoadError(shownName, "", "cannot read file");
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

Json readJsonFile(const std::string& diskPath, const std::string& shownName) {
  return parseJsonText(readTextFile(diskPath, shownName), shownName);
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
