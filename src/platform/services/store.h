#pragma once
// The persistent store: integers by string key; a key never written reads as 0.
// MemoryStore serves tests and the headless runner; FileStore keeps one small file on disk.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/log.h"

namespace gu {

class Store {
 public:
  virtual ~Store() = default;
  virtual int get(const std::string& key) const = 0;
  virtual void set(const std::string& key, int value) = 0;
  // A save point: several keys written together. A FileStore replaces its file once for all of
  // them, so a stop at any moment leaves every one old or every one new, never a mix.
  virtual void setMany(const std::map<std::string, int>& values) = 0;
  // Forgets a key, which then reads as never written.
  virtual void erase(const std::string& key) = 0;
  virtual std::map<std::string, int> all() const = 0;
};

// Save files are a few hundred bytes; past this size a file is damaged, not read.
inline constexpr size_t kMaxProgressFileBytes = 1u << 20;

// What is said of a text past kMaxProgressFileBytes.
std::string tooLargeForProgress();

// The progress file's text: one JSON object of 32-bit integers, each key once, valid UTF-8,
// at most kMaxProgressFileBytes.
// Throws LoadError(file, place, what is wrong) for anything else; the message never quotes the
// file's bytes. The browser's copy is read the same way.
std::map<std::string, int> parseProgress(const std::string& text, const std::string& file);
// The file's text for `values`: sorted, indented, one key a line.
std::string encodeProgress(const std::map<std::string, int>& values);

class MemoryStore final : public Store {
 public:
  int get(const std::string& key) const override {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  void set(const std::string& key, int value) override { values_[key] = value; }
  void setMany(const std::map<std::string, int>& values) override {
    for (const auto& [key, value] : values) values_[key] = value;
  }
  void erase(const std::string& key) override { values_.erase(key); }
  std::map<std::string, int> all() const override { return values_; }

 private:
  std::map<std::string, int> values_;
};

// The file operations FileStore needs, so tests can fail any one of them.
class StoreFileOps {
 public:
  virtual ~StoreFileOps() = default;
  // Reads a regular file of at most kMaxProgressFileBytes; anything else fails.
  virtual bool readFile(const std::string& path, std::string& out) = 0;
  // Creates or truncates the file, writes all of `data` and closes it.
  virtual bool writeNew(const std::string& path, const std::string& data) = 0;
  virtual bool syncFile(const std::string& path) = 0;  // fsync
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  virtual bool copyFile(const std::string& from, const std::string& to) = 0;
  virtual bool syncDir(const std::string& dir) = 0;
  // True unless the file is surely absent, so one that cannot be checked is never written over.
  virtual bool exists(const std::string& path) = 0;
  virtual bool makeDirs(const std::string& dir) = 0;
  // A file that is already gone counts as removed.
  virtual bool remove(const std::string& path) = 0;
  // Why the last failed call failed ("No space left on device"), for the log line.
  virtual std::string lastError() const { return {}; }
};

std::unique_ptr<StoreFileOps> makePosixStoreFileOps();

// One file "progress.json" in `dir`, replaced atomically on every set or setMany (temporary file in
// the same folder, flush, fsync, rename, fsync the folder); the previous version is kept as
// "progress.json.bak", a copy put in place the same way. An unreadable or corrupt file is moved
// aside to "<its name>.corrupt-N" (renamed, never deleted), the backup is tried, and failing both
// the store starts empty, with one log line.
// A failed write leaves the old file untouched and is logged; the value stays in memory.
class FileStore final : public Store {
 public:
  FileStore(std::string dir, Log& log, std::unique_ptr<StoreFileOps> ops = makePosixStoreFileOps());

  int get(const std::string& key) const override;
  void set(const std::string& key, int value) override;
  void setMany(const std::map<std::string, int>& values) override;
  void erase(const std::string& key) override;
  std::map<std::string, int> all() const override { return values_; }

  const std::string& path() const { return path_; }
  // False while a change is only in memory: the last write failed and the next set retries.
  bool saved() const { return !unsaved_; }
  // Whether progress can be saved here at all: the folder is there and takes a new file (one is
  // made and removed). False with the reason in `why`; a start asks once, so the player hears
  // of it before playing rather than after.
  bool canSave(std::string& why);

 private:
  void load();
  bool loadFile(const std::string& file, std::string& problem);
  std::string setAside(const std::string& file);
  bool save();
  bool saveFailed(const std::string& step);

  std::string dir_;
  std::string path_;
  std::string tmpPath_;
  std::string bakPath_;
  std::string bakTmpPath_;
  Log& log_;
  std::unique_ptr<StoreFileOps> ops_;
  std::map<std::string, int> values_;
  bool unsaved_ = false;
  // Damaged files that could not be renamed at load: no write may replace them until they are.
  std::vector<std::string> pendingAside_;
};

}  // namespace gu
