#include "platform/render/flat_colour.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace gu {

namespace {

constexpr size_t kMostCharacters = 4096;  // a picture with more in it is not read through

using Attributes = std::map<std::string, std::string>;

// name="value" pairs and nothing else; none when a name repeats or anything else is left.
std::optional<Attributes> attributes(const std::string& text) {
  static const std::regex kAttribute(R"re(\s*([a-zA-Z:-]+)\s*=\s*"([^"]*)")re");
  Attributes found;
  size_t end = 0;
  for (std::sregex_iterator m(text.begin(), text.end(), kAttribute), none; m != none; ++m) {
    if (size_t(m->position()) != end) return std::nullopt;
    if (!found.emplace((*m)[1], (*m)[2]).second) return std::nullopt;
    end = size_t(m->position() + m->length());
  }
  for (size_t i = end; i < text.size(); ++i)
    if (!std::isspace(static_cast<unsigned char>(text[i]))) return std::nullopt;
  return found;
}

std::optional<double> number(const std::string& v) {
  static const std::regex kNumber(R"(^[+-]?(?:\d+\.?\d*|\.\d+)$)");
  if (!std::regex_match(v, kNumber)) return std::nullopt;
  return std::strtod(v.c_str(), nullptr);
}

bool only(const Attributes& a, const std::set<std::string>& allowed) {
  for (const auto& [name, value] : a)
    if (!allowed.count(name)) return false;
  return true;
}

// The text with its comments taken out and the spaces between tags closed up. By hand: the
// standard library's regular expressions recurse once per character over a span like a comment,
// and this runs on the game's thread for every new picture (its stack's pages stay touched).
std::string tidy(const std::string& svgText) {
  std::string out;
  out.reserve(svgText.size());
  for (size_t at = 0; at < svgText.size();) {
    size_t comment = svgText.find("<!--", at);
    size_t end = comment == std::string::npos ? svgText.size() : comment;
    out.append(svgText, at, end - at);
    if (comment == std::string::npos) break;
    size_t close = svgText.find("-->", comment + 4);
    if (close == std::string::npos) {
      out.append(svgText, comment, std::string::npos);  // not a comment: left for the reader
      break;
    }
    at = close + 3;
  }
  std::string closed;
  closed.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    closed.push_back(out[i]);
    if (out[i] != '>') continue;
    size_t next = i + 1;
    while (next < out.size() && std::isspace(static_cast<unsigned char>(out[next]))) ++next;
    if (next > i + 1 && next < out.size() && out[next] == '<') i = next - 1;
  }
  return closed;
}

}  // namespace

std::optional<Color> flatColour(const std::string& svgText) {
  if (svgText.size() > kMostCharacters) return std::nullopt;
  std::string text = tidy(svgText);
  static const std::regex kSvg(
      R"(^\s*(?:<\?xml[^>]*\?>)?<svg\b([^>]*)>(<rect\b[^>]*?)/>(?:</rect>)?</svg>\s*$)");
  std::smatch m;
  if (!std::regex_match(text, m, kSvg)) return std::nullopt;
  auto svg = attributes(m[1]);
  auto rect = attributes(m[2].str().substr(5));
  if (!svg || !rect) return std::nullopt;
  if (!only(*svg, {"xmlns", "width", "height", "viewBox", "version"}) ||
      !only(*rect, {"x", "y", "width", "height", "fill", "opacity", "fill-opacity"}))
    return std::nullopt;
  // The box the picture is drawn into: its viewBox, else its own size.
  double box[4] = {0, 0, 0, 0};
  if (svg->count("viewBox")) {
    std::string v = (*svg)["viewBox"];
    for (char& c : v)
      if (c == ',') c = ' ';
    std::istringstream words(v);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.size() != 4) return std::nullopt;
    for (size_t i = 0; i < 4; ++i) {
      auto n = number(parts[i]);
      if (!n) return std::nullopt;
      box[i] = *n;
    }
  } else {
    auto w = number((*svg)["width"]), h = number((*svg)["height"]);
    if (!w || !h) return std::nullopt;
    box[2] = *w;
    box[3] = *h;
  }
  auto at = [&](const char* name, double fallback) -> std::optional<double> {
    auto it = rect->find(name);
    return it == rect->end() ? std::optional<double>(fallback) : number(it->second);
  };
  auto x = at("x", 0), y = at("y", 0), w = at("width", -1), h = at("height", -1);
  if (!x || !y || !w || !h || *w < 0 || *h < 0) return std::nullopt;
  if (!(*x <= box[0] && *y <= box[1] && *x + *w >= box[0] + box[2] && *y + *h >= box[1] + box[3]))
    return std::nullopt;
  std::string fill = rect->count("fill") ? (*rect)["fill"] : "";
  static const std::regex kColour("^#(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{6})$");
  if (!std::regex_match(fill, kColour)) return std::nullopt;
  auto opacity = at("opacity", 1), fillOpacity = at("fill-opacity", 1);
  if (!opacity || !fillOpacity) return std::nullopt;
  double alpha = *opacity * *fillOpacity;
  if (!(alpha >= 0 && alpha <= 1)) return std::nullopt;
  auto channel = [&](int i) {
    std::string hex =
        fill.size() == 4 ? std::string(2, fill[1 + size_t(i)]) : fill.substr(1 + 2 * size_t(i), 2);
    return float(std::strtol(hex.c_str(), nullptr, 16)) / 255.0f;
  };
  return Color{channel(0), channel(1), channel(2), float(alpha)};
}

}  // namespace gu
