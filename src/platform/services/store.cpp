#include "platform/services/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/assets/json_file.h"
#include "platform/assets/load_error.h"
#include "platform/assets/regular_file.h"

namespace gu {

namespace {

// Past this many set-aside copies of one file the folder is clearly not ours to fill.
constexpr int kMaxSetAsideCopies = 9999;

std::string fileName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string pointerTo(const std::string& key) {
  return pointerJoin("", key);
}

// Reads the progress file's one shape, an object whose values are all 32-bit integers, straight
// from the parser's events: nothing else is built, and the first fault stops the parse.
class ProgressReader {
 public:
  explicit ProgressReader(std::map<std::string, int>& out) : out_(out) {}

  bool null() { return notInteger("null"); }
  bool boolean(bool) { return notInteger("a true/false value"); }
  // The parser sends negative integers here and the others to number_unsigned. The range is tested
  // in 64 bits before the cast, so 2147483648 is refused rather than wrapped to a negative number.
  bool number_integer(Json::number_integer_t v) {
    if (v < kIntMin || v > kIntMax) return outOfRange(std::to_string(v));
    return integer(static_cast<int>(v));
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    if (v > static_cast<Json::number_unsigned_t>(kIntMax)) return outOfRange(std::to_string(v));
    return integer(static_cast<int>(v));
  }
  // Refuses whole values such as 5.0 or 1e3 too, since the way the number is written decides. The
  // parser also sends integers too long for 64 bits here.
  bool number_float(Json::number_float_t, const Json::string_t& text) {
    return notInteger("the number " + text);
  }
  bool string(Json::string_t&) { return notInteger("a string"); }
  bool binary(Json::binary_t&) { return notInteger("binary data"); }
  // depth_ goes from 0 to 1 at the root object and never back, so an object met at depth 1 must be
  // a nested value. While it is 0, any value handler knows that the root itself is not an object.
  bool start_object(std::size_t) {
    if (depth_ > 0) return notInteger("an object");
    depth_ = 1;
    return true;
  }
  bool key(Json::string_t& key) {
    // The previous key's value is already in out_ when the next key arrives, so {"a": 1, "a": 2}
    // stops at the second "a" instead of letting the last value win.
    if (out_.count(key)) return fault(pointerTo(key), "appears twice");
    key_ = key;
    return true;
  }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return notInteger("an array"); }
  bool end_array() { return true; }
  bool parse_error(std::size_t position, const std::string&, const Json::exception& e) {
    // Set only for syntax faults; parseProgress uses it to choose between a line and column and a
    // JSON pointer as the place.
    syntaxErrorAt_ = position;
    // Damaged bytes are not quoted: they may not even be text.
    return fault("", "not JSON: " + parseFaultWithoutText(e.what()));
  }

  bool failed() const { return !message_.empty(); }
  // The byte where the text stopped being JSON, or npos when the fault is in the values.
  size_t syntaxErrorAt() const { return syntaxErrorAt_; }
  const std::string& place() const { return place_; }
  const std::string& message() const { return message_; }

 private:
  static constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
  static constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

  bool integer(int value) {
    if (depth_ == 0) return fault("", "not a JSON object");
    out_[key_] = value;
    return true;
  }
  bool outOfRange(const std::string& shown) {
    if (depth_ == 0) return fault("", "not a JSON object");
    return fault(pointerTo(key_), shown + " is outside the 32-bit range");
  }
  bool notInteger(const std::string& what) {
    if (depth_ == 0) return fault("", "not a JSON object");
    return fault(pointerTo(key_), what + " where an integer belongs");
  }
  // Returning false tells the parser to stop, so the first fault recorded is the one reported.
  bool fault(std::string place, std::string message) {
    place_ = std::move(place);
    message_ = std::move(message);
    return false;
  }

  std::map<std::string, int>& out_;
  int depth_ = 0;
  std::string key_;
  std::string place_;
  std::string message_;
  size_t syntaxErrorAt_ = std::string::npos;
};

}  // namespace

std::string tooLargeForProgress() {
  return "larger than " + std::to_string(kMaxProgressFileBytes) + " bytes";
}

std::map<std::string, int> parseProgress(const std::string& text, const std::string& file) {
  if (text.size() > kMaxProgressFileBytes) throw LoadError(file, "", tooLargeForProgress());
  // The parser takes a NUL for the end of the text and would read a save cut short.
  if (size_t nul = text.find('\0'); nul != std::string::npos)
    throw LoadError(file, lineAndColumn(text, nul + 1), "not JSON: a NUL byte");
  if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    throw LoadError(file, "", "empty file");
  std::map<std::string, int> values;
  ProgressReader reader(values);
  Json::sax_parse(text, &reader);
  if (reader.syntaxErrorAt() != std::string::npos)
    throw LoadError(file, lineAndColumn(text, reader.syntaxErrorAt()), reader.message());
  if (reader.failed()) throw LoadError(file, reader.place(), reader.message());
  return values;
}

std::string encodeProgress(const std::map<std::string, int>& values) {
  Json object = Json::object();
  for (const auto& [key, value] : values) object[key] = value;
  // Replacing bad UTF-8 in a key keeps the file loadable rather than losing every value in it.
  return object.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

class PosixStoreFileOps final : public StoreFileOps {
 public:
  bool readFile(const std::string& path, std::string& out) override {
    std::string why;
    if (readRegularFile(path, kMaxProgressFileBytes, out, why)) return true;
    lastError_ = why;
    return false;
  }

  bool writeNew(const std::string& path, const std::string& data) override {
    // O_TRUNC lets a retry reuse a temporary name that still exists, and the process's umask
    // narrows the 0666 mode.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return failed();
    size_t done = 0;
    while (done < data.size()) {
      // A write may take only part of the data: if 200 of 300 bytes go through, the next round
      // starts at offset 200 with 100 left. An interrupted call leaves done as it was and is
      // repeated.
      ssize_t put = ::write(fd, data.data() + done, data.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return failedClosing(fd);
      done += static_cast<size_t>(put);
    }
    // Unbuffered writes: once close succeeds the bytes are with the kernel, and close is where
    // some file systems report a write they could not do.
    return closeChecked(fd);
  }

  bool syncFile(const std::string& path) override { return syncPath(path, false); }

  bool rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 || failed();
  }

  // Reads through readFile, so a source over kMaxProgressFileBytes makes the copy fail before the
  // target is opened.
  bool copyFile(const std::string& from, const std::string& to) override {
    std::string data;
    return readFile(from, data) && writeNew(to, data);
  }

  bool syncDir(const std::string& dir) override { return syncPath(dir, true); }

  bool exists(const std::string& path) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR;
  }

  bool makeDirs(const std::string& dir) override {
    for (size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
      std::string part = dir.substr(0, end);
      // An existing folder may answer EEXIST, EROFS or EACCES: what counts is that it is there.
      if (::mkdir(part.c_str(), 0777) != 0 && !isDirectory(part)) {
        if (errno != EEXIST) return failed();
        lastError_ = part + " is not a folder";  // a file, a FIFO or a device in the way
        return false;
      }
      if (end == std::string::npos) return true;
    }
  }

  bool remove(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT || failed();
  }

  std::string lastError() const override { return lastError_; }

 private:
  bool syncPath(const std::string& path, bool isDir) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (isDir ? O_DIRECTORY : 0));
    if (fd < 0) return failed();
    int result = ::fsync(fd);
    // Some file systems cannot sync a folder at all; there is nothing more to wait for there.
    if (result != 0 && isDir && errno == EINVAL) result = 0;
    if (result != 0) return failedClosing(fd);
    return closeChecked(fd);
  }

  // After EINTR the descriptor may already be released, and its number reused by another thread,
  // so close is not tried again and the call counts as done.
  bool closeChecked(int fd) { return ::close(fd) == 0 || errno == EINTR || failed(); }

  // close may overwrite errno, so the code of the call that really failed is put back before
  // failed() turns it into text.
  bool failedClosing(int fd) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return failed();
  }

  bool failed() {
    lastError_ = std::strerror(errno);
    return false;
  }

  static bool isDirectory(const std::string& path) {
    // Keeps mkdir's errno intact, since makeDirs reports it when this answers false.
    int saved = errno;
    struct stat info {};
    bool found = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    errno = saved;
    return found;
  }

  std::string lastError_;
};

}  // namespace

std::unique_ptr<StoreFileOps> makePosixStoreFileOps() {
  return std::make_unique<PosixStoreFileOps>();
}

// The Log is held by reference and must outlive the store. The temporary files share the folder of
// their targets because rename cannot cross file systems. load comes last, as it needs the paths,
// log_ and ops_.
FileStore::FileStore(std::string dir, Log& log, std::unique_ptr<StoreFileOps> ops)
    : dir_(std::move(dir)), log_(log), ops_(std::move(ops)) {
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
  if (dir_.empty()) dir_ = ".";
  path_ = dir_ + "/progress.json";
  tmpPath_ = path_ + ".tmp";
  bakPath_ = path_ + ".bak";
  bakTmpPath_ = bakPath_ + ".tmp";
  load();
}

int FileStore::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void FileStore::set(const std::string& key, int value) {
  setMany({{key, value}});
}

void FileStore::setMany(const std::map<std::string, int>& values) {
  // A key not yet in the map counts as changed even when its value is 0, although get would
  // already read 0 for it.
  bool changed = false;
  for (const auto& [key, value] : values) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) continue;
    values_[key] = value;
    changed = true;
  }
  // A call that changes nothing still saves if an earlier write failed or a damaged file waits to
  // be renamed, so setting the same value again serves as a retry.
  if (changed || unsaved_ || !pendingAside_.empty()) save();
}

bool FileStore::canSave(std::string& why) {
  auto error = [this] {
    std::string e = ops_->lastError();
    return e.empty() ? std::string() : " (" + e + ")";
  };
  if (!ops_->makeDirs(dir_)) {
    why = "cannot create the folder " + dir_ + error();
    return false;
  }
  bool wrote = ops_->writeNew(tmpPath_, "");
  if (!wrote) why = "cannot write in the folder " + dir_ + error();
  ops_->remove(tmpPath_);
  return wrote;
}

void FileStore::erase(const std::string& key) {
  if (values_.erase(key) || unsaved_ || !pendingAside_.empty()) save();
}

// Collects what happened into one log line; a clean start says nothing.
void FileStore::load() {
  std::vector<std::string> events;
  auto why = [this] {
    std::string error = ops_->lastError();
    return error.empty() ? std::string() : " (" + error + ")";
  };
  // A failure here is only noted; loading goes on, and save tries to create the folder again.
  if (!ops_->makeDirs(dir_)) events.push_back("cannot create folder " + dir_ + why());
  // A temporary file may be half written, so it is removed and its values are never loaded.
  for (const std::string& leftover : {tmpPath_, bakTmpPath_}) {
    if (!ops_->exists(leftover)) continue;
    events.push_back((ops_->remove(leftover) ? "removed " : "cannot remove ") + fileName(leftover) +
                     " left by an interrupted write");
  }

  // Each of the two files is either loaded, or absent, or damaged and set aside.
  auto tryFile = [&](const std::string& file) {
    std::string problem;
    if (loadFile(file, problem)) return true;
    std::string aside = setAside(file);
    if (aside.empty()) {
      problem += "; cannot be set aside" + why();
      pendingAside_.push_back(file);
    } else {
      problem += "; set aside as " + fileName(aside);
    }
    events.push_back(problem);
    return false;
  };

  std::string outcome;
  // Remembered before tryFile, which may rename the file away; asking again later could report a
  // damaged file as missing.
  bool mainFound = ops_->exists(path_);
  if (mainFound && tryFile(path_)) {
    outcome = "values from " + path_;
  } else if (ops_->exists(bakPath_)) {
    if (!mainFound) events.push_back(path_ + " is missing");
    // Values from the backup stay in memory and are not written back here; progress.json returns
    // with the next save.
    outcome = tryFile(bakPath_) ? "values from " + fileName(bakPath_) : "starting empty";
  } else {
    outcome = mainFound ? "no backup, starting empty" : "starting empty";
  }
  if (events.empty()) return;
  std::string line = "store:";
  for (const std::string& event : events) line += " " + event + ";";
  log_.write(line + " " + outcome);
}

bool FileStore::loadFile(const std::string& file, std::string& problem) {
  std::string text;
  if (!ops_->readFile(file, text)) {
    std::string error = ops_->lastError();
    problem =
        LoadError(file, "", "cannot be read" + (error.empty() ? "" : " (" + error + ")")).what();
    return false;
  }
  try {
    // The assignment happens only after the whole text has parsed, so a damaged file leaves
    // values_ as it was.
    values_ = parseProgress(text, file);
    return true;
  } catch (const LoadError& e) {
    problem = e.what();
    return false;
  }
}

// Renames a damaged file to the first free "<file>.corrupt-N"; returns the new path, or "".
std::string FileStore::setAside(const std::string& file) {
  for (int n = 1; n <= kMaxSetAsideCopies; ++n) {
    std::string target = file + ".corrupt-" + std::to_string(n);
    // rename replaces an existing target without asking, so taken names are skipped: with
    // .corrupt-1 present, the file becomes .corrupt-2.
    if (ops_->exists(target)) continue;
    return ops_->rename(file, target) ? target : std::string();
  }
  return {};
}

// The new file is whole on disk before any name changes, and progress.json only ever changes by
// one rename, so at every moment it holds either the old or the new values.
bool FileStore::save() {
  // Must come before any write, or the new files would replace the damaged ones still under their
  // old names. An entry is dropped only after its rename worked, so a failure keeps it for the
  // next save.
  while (!pendingAside_.empty()) {
    if (setAside(pendingAside_.back()).empty())
      return saveFailed("setting aside the damaged " + fileName(pendingAside_.back()));
    pendingAside_.pop_back();
  }
  if (!ops_->makeDirs(dir_)) return saveFailed("creating folder " + dir_);
  if (!ops_->writeNew(tmpPath_, encodeProgress(values_)))
    return saveFailed("writing " + fileName(tmpPath_));
  // Without this sync, a power cut after the rename could leave progress.json naming a file whose
  // bytes never reached the disk.
  if (!ops_->syncFile(tmpPath_)) return saveFailed("fsync of " + fileName(tmpPath_));
  // The backup is a copy, not a rename, so progress.json never disappears in between. When it is
  // absent, as after a start from the backup, this block is skipped and the existing backup stays.
  if (ops_->exists(path_)) {
    if (!ops_->copyFile(path_, bakTmpPath_))
      return saveFailed("copying " + fileName(path_) + " to " + fileName(bakTmpPath_));
    if (!ops_->syncFile(bakTmpPath_)) return saveFailed("fsync of " + fileName(bakTmpPath_));
    if (!ops_->rename(bakTmpPath_, bakPath_))
      return saveFailed("renaming " + fileName(bakTmpPath_) + " to " + fileName(bakPath_));
  }
  if (!ops_->rename(tmpPath_, path_))
    return saveFailed("renaming " + fileName(tmpPath_) + " to " + fileName(path_));
  // The rename itself lasts through a power cut only once the folder is synced, so unsaved_ is
  // cleared after this step.
  if (!ops_->syncDir(dir_)) return saveFailed("fsync of folder " + dir_);
  unsaved_ = false;
  return true;
}

bool FileStore::saveFailed(const std::string& step) {
  // Taken before the removals, because a failing remove would replace the reason with its own.
  std::string error = ops_->lastError();
  ops_->remove(tmpPath_);
  ops_->remove(bakTmpPath_);
  log_.write("store: cannot save " + path_ + ": " + step + " failed" +
             (error.empty() ? "" : " (" + error + ")") +
             "; the values stay in memory and the next change tries again");
  unsaved_ = true;
  return false;
}

}  // namespace gu
