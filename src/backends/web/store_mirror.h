#pragma once
// The persistent store in the browser: the game plays on an in-memory store (the session's),
// and this keeps a copy of it in the page's storage (localStorage, one key holding a JSON object
// of key: integer). A browser that refuses storage still plays: the page shows a small notice
// and the progress lives as long as the tab.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/services/log.h"
#include "platform/services/store.h"

namespace gu::web {

// Where the copy lives. The page's side reports a refusal to the player itself.
struct StorageSlot {
  std::function<std::optional<std::string>()> read;  // nullopt: nothing kept (or refused)
  std::function<bool(const std::string&)> write;     // false: refused
  // Keeps unreadable text under another key and clears the slot, so it is reported once.
  std::function<void(const std::string&)> setAside;
};

class StoreMirror {
 public:
  explicit StoreMirror(StorageSlot slot) : slot_(std::move(slot)) {}

  // Fills `store` with what the page's storage kept from earlier visits.
  void load(Store& store, Log& log);
  // Writes the store's values when they changed since the last write (tried or done). A refused
  // write is tried again with the next change, not every frame.
  void persist(const Store& store, Log& log);

  // The stored text for `values`, and back; nullopt (and what is wrong, in `problem`) for text
  // the desktop store would refuse as a file.
  static std::string encode(const std::map<std::string, int>& values);
  static std::optional<std::map<std::string, int>> decode(const std::string& text,
                                                          std::string* problem = nullptr);

 private:
  StorageSlot slot_;
  std::map<std::string, int> written_;
  bool failed_ = false;
};

}  // namespace gu::web
