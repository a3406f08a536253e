/*
 * Derives a string-table key from the parent's picture each frame and gives it to the text on the
 * same object. An empty picture clears the key.
 */
#include "economy/picture_words.h"

#include "platform/render/sprite.h"
#include "platform/render/text.h"

namespace gu {

std::string pictureName(const std::string& path) {
  std::string s = path;
  // The folder goes first, so a dot in a folder name is not taken for the extension.
  if (auto slash = s.rfind('/'); slash != std::string::npos) s = s.substr(slash + 1);
  if (auto dot = s.rfind('.'); dot != std::string::npos) s = s.substr(0, dot);
  return s;
}

void Picture_Words::frame() {
  GameObject* picture = object().parent();
  Text* words = object().text();
  if (!picture || !picture->sprite() || !words) return;
  const SpriteRef& image = picture->sprite()->image();
  std::string key = image.empty() ? "" : prefix + pictureName(image.path);
  if (words->key != key) words->key = key;
}

}  // namespace gu
