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
  // The kept text as the browser holds it: UTF-16 code units, every one of them (a NUL or a
  // lone surrogate included). nullopt: nothing kept (or refused).
  std::function<std::optional<std::u16string>()> read;
  std::function<bool(const std::string&)> write;  // UTF-8; false: refused
  // Moves the kept text, exactly as it is kept, under another key and clears the slot, so it
  // is reported once and nothing of it is lost.
  std::function<void()> setAside;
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
  // The kept code units as the UTF-8 bytes a file would hold; nullopt (and where, in
  // `problem`) for a lone surrogate, which no file of text can hold.
  static std::optional<std::string> utf8(const std::u16string& units,
                                         std::string* problem = nullptr);
  // The kept text read with the desktop file's rules, its size cap included.
  static std::optional<std::map<std::string, int>> decodeKept(const std::u16string& units,
                                                              std::string* problem = nullptr);

 private:
  StorageSlot slot_;
  std::map<std::string, int> written_;
  bool failed_ = false;
};

}  // namespace gu::web
