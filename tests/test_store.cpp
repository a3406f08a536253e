/*
 * Checks that a store of named integers keeps its values through reopening, damaged files, failing
 * file calls and loss of power. Some tests work in a real temporary folder, and others hand
 * FileStore a set of file operations that can fail or that keep the disk in memory. The two
 * broadest tests first run one clean save to learn its steps, then repeat that save cut at each
 * step and reopen the result as the next start would. The log is checked beside the values, since
 * a start that had to fall back or clean up must say so in one line.
 */
#include "platform/services/store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/assets/json_file.h"

namespace gu {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int>;

// Values is a sorted map, so equal maps print alike, for example "{ Money=300 Stage=5 }".
std::string show(const Values& values) {
  std::string out = "{";
  for (const auto& [key, value] : values) out += " " + key + "=" + std::to_string(value);
  return out + " }";
}

std::string lines(const Log& log) {
  std::string out;
  for (const std::string& line : log.lines()) out += "\n  " + line;
  return out.empty() ? " (none)" : out;
}

// A file that cannot be opened gives nullopt and an empty file gives "", so a comparison can tell
// a missing file from one without bytes.
std::optional<std::string> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Binary mode keeps damaged test bytes exactly as given, and truncation replaces whatever the file
// held before.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write test file " + path);
}

// A fresh folder under /tmp for one test, removed afterwards even if a test made it read-only.
class StoreFolder {
 public:
  StoreFolder() {
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/store_test.XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  ~StoreFolder() {
    // Errors go into ec instead of being thrown, because a destructor that throws would end the
    // whole test program.
    std::error_code ec;
    ::chmod(root_.c_str(), 0700);
    // The root had to be opened up first or it could not be listed. Each subfolder gets its
    // permissions back before the iterator moves on and descends into it, and remove_all then
    // needs those permissions to delete the contents.
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::end(it);
         it.increment(ec))
      if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
    fs::remove_all(root_, ec);
  }
  // A copy would make two owners of one folder, and the first to go would delete it under the
  // other.
  StoreFolder(const StoreFolder&) = delete;
  StoreFolder& operator=(const StoreFolder&) = delete;

  const std::string& dir() const { return root_; }
  std::string file(const std::string& name) const { return root_ + "/" + name; }
  std::string main() const { return file("progress.json"); }
  std::string bak() const { return file("progress.json.bak"); }

  // Folder listings come in no fixed order, so the names are sorted to let tests compare them with
  // a written list.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(root_)) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Opens the folder as the game would on its next start.
  Values reopen(Log* seen = nullptr) const {
    // Opening is not a mere read: it can rename damaged files and delete leftover temporary ones,
    // and some tests call this for that effect. A caller that passes no log loses the lines.
    Log fresh;
    FileStore store(root_, seen ? *seen : fresh);
    return store.all();
  }

 private:
  std::string root_;
};

// Each set() is a save of its own, so the number of values shapes the folder: one value leaves
// just progress.json, while several also leave a backup that lacks the last key in map order.
void saveAll(const std::string& dir, const Values& values) {
  Log log;
  FileStore store(dir, log);
  for (const auto& [key, value] : values) store.set(key, value);
  // Throws instead of using an EXPECT, so that a failed setup stops the test before it can judge
  // the wrong state.
  if (!store.saved() || !log.lines().empty())
    throw std::runtime_error("test setup could not save:" + lines(log));
}

TEST(FileStore, ValuesSurviveReopeningAndUnknownKeysReadZero) {
  StoreFolder folder;
  // Covers both ends of the int range, and a stored 0, which all() must still list although get()
  // would return 0 for a missing key too.
  const Values saved{{"Stage", 4},         {"End_Stage", 20},   {"Money", 1500},
                     {"Highest", INT_MAX}, {"Lowest", INT_MIN}, {"Zero", 0}};
  Log log;
  {
    // The inner scope ends this store before the next one opens the folder, so the values can come
    // only from the file.
    FileStore store(folder.dir(), log);
    for (const auto& [key, value] : saved) store.set(key, value);
    EXPECT_TRUE(store.saved());
  }
  FileStore again(folder.dir(), log);
  EXPECT_EQ(again.all(), saved);
  EXPECT_EQ(again.get("Stage"), 4);
  EXPECT_EQ(again.get("Never_Written"), 0);
  EXPECT_TRUE(log.lines().empty()) << "log:" << lines(log);
}

TEST(FileStore, WritesSortedIndentedJsonAndKeepsThePreviousVersionAsBackup) {
  StoreFolder folder;
  Log log;
  FileStore store(folder.dir(), log);
  store.set("Stage", 4);
  store.set("Money", 1500);
  store.set("End_Stage", 20);
  EXPECT_EQ(readBytes(folder.main()),
            "{\n  \"End_Stage\": 20,\n  \"Money\": 1500,\n  \"Stage\": 4\n}\n");
  // The backup trails by one save: it holds the file as it was after the second set(), before
  // End_Stage was added.
  EXPECT_EQ(readBytes(folder.bak()), "{\n  \"Money\": 1500,\n  \"Stage\": 4\n}\n");
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"progress.json", "progress.json.bak"}));
}

TEST(FileStore, CreatesAMissingFolder) {
  StoreFolder folder;
  // Two levels are missing here, saves and slot1 below it, so creating only the last one would not
  // be enough.
  std::string nested = folder.file("saves/slot1");
  Log log;
  FileStore store(nested, log);
  store.set("Stage", 2);
  EXPECT_TRUE(store.saved()) << "log:" << lines(log);
  EXPECT_EQ(readBytes(nested + "/progress.json"), "{\n  \"Stage\": 2\n}\n");
}

struct CorruptCase {
  std::string name;
  std::string bytes;
  std::string reason;  // what the log line must say about the file
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// raw members, which for some cases are not readable text.
void PrintTo(const CorruptCase& c, std::ostream* out) {
  *out << c.name;
}

class CorruptMainFile : public ::testing::TestWithParam<CorruptCase> {};

// Each kind of damage: the file is kept under a new name, the backup's values are used, one
// line says so, and the next save starts a healthy file without touching the kept one.
TEST_P(CorruptMainFile, IsSetAsideAndTheBackupIsUsed) {
  const CorruptCase& c = GetParam();
  StoreFolder folder;
  // Written without line breaks, unlike the store's own output, so the byte comparison below would
  // also notice a backup that was rewritten with the same values.
  const std::string backup = "{\"Money\": 300, \"Stage\": 5}";
  writeBytes(folder.main(), c.bytes);
  writeBytes(folder.bak(), backup);

  Log log;
  {
    FileStore store(folder.dir(), log);
    EXPECT_EQ(store.all(), (Values{{"Money", 300}, {"Stage", 5}}));
    // Loading moves the damaged file away but writes no replacement; progress.json comes back with
    // the next save.
    EXPECT_FALSE(fs::exists(folder.main()));
    EXPECT_EQ(readBytes(folder.main() + ".corrupt-1"), c.bytes);
    EXPECT_EQ(readBytes(folder.bak()), backup);
    ASSERT_EQ(log.lines().size(), 1u) << "log:" << lines(log);
    const std::string& line = log.lines()[0];
    EXPECT_TRUE(isValidUtf8(line)) << "the damaged bytes are not quoted: " << line;
    for (const std::string& part :
         {folder.main(), c.reason, std::string("set aside as progress.json.corrupt-1"),
          std::string("values from progress.json.bak")})
      EXPECT_NE(line.find(part), std::string::npos) << "missing \"" << part << "\" in: " << line;
    // Only Money is set, yet the reopened store must also have Stage 5: a save writes the whole
    // map, including what came from the backup.
    store.set("Money", 301);
  }
  EXPECT_EQ(folder.reopen(), (Values{{"Money", 301}, {"Stage", 5}}));
  EXPECT_EQ(readBytes(folder.main() + ".corrupt-1"), c.bytes);
}

// Integers must be written as such, so 2.0 and 1e3 fail although their values are whole.
// 2147483648 and -2147483649 lie one beyond each end of 32 bits. The key a/b~c is reported as
// /a~1b~0c because a JSON pointer writes "~" as "~0" and "/" as "~1". BinaryJunk passes its length
// of 4 since its first byte is a zero, which would otherwise end the string. Case names become
// test names, so they keep to letters and digits and must differ.
INSTANTIATE_TEST_SUITE_P(
    EachKind, CorruptMainFile,
    ::testing::Values(
        CorruptCase{"Empty", "", "empty file"},
        CorruptCase{"OnlyWhitespace", " \n\t\n", "empty file"},
        CorruptCase{"NotJson", "Stage=4\n", "line 1, column 1: not JSON"},
        CorruptCase{"CutShort", "{\n  \"Money\": 12,\n  \"Sta", "line 3, column"},
        CorruptCase{"TextAfterTheObject", "{\"Money\": 12} and more", "not JSON"},
        CorruptCase{"BinaryJunk", std::string("\0\xff\xfe{", 4), "not JSON"},
        CorruptCase{"Array", "[1, 2]", "not a JSON object"},
        CorruptCase{"BareNumber", "42", "not a JSON object"},
        CorruptCase{"Fraction", "{\"Money\": 1.5}", "/Money: the number 1.5 where an integer"},
        CorruptCase{"WholeNumberWithPoint", "{\"Money\": 2.0}", "/Money"},
        CorruptCase{"Exponent", "{\"Money\": 1e3}", "/Money"},
        CorruptCase{"String", "{\"Stage\": \"4\"}", "/Stage: a string"},
        CorruptCase{"Null", "{\"Stage\": null}", "/Stage: null"},
        CorruptCase{"Boolean", "{\"Stage\": true}", "/Stage"},
        CorruptCase{"NestedObject", "{\"Stage\": {\"n\": 4}}", "/Stage: an object"},
        CorruptCase{"NestedArray", "{\"Stage\": [4]}", "/Stage: an array"},
        CorruptCase{"AboveInt32", "{\"Money\": 2147483648}", "/Money: 2147483648 is outside"},
        CorruptCase{"BelowInt32", "{\"Money\": -2147483649}", "/Money: -2147483649 is outside"},
        CorruptCase{"Beyond64Bits", "{\"Money\": 123456789012345678901234567890}", "/Money"},
        CorruptCase{"DuplicateKey", "{\"Money\": 1, \"Money\": 2}", "/Money: appears twice"},
        CorruptCase{"KeyNeedingEscape", "{\"a/b~c\": \"x\"}", "/a~1b~0c"},
        CorruptCase{"OneByteThatIsNotText", "\xff", "line 1, column 1: not JSON"},
        CorruptCase{"KeyThatIsNotUtf8", "{\"Mon\xe9y\": 1}", "not JSON: syntax error"},
        CorruptCase{"NumberTooBigForADouble", "{\"Money\": 1e999}",
                    "not JSON: a number too large for a double"},
        CorruptCase{"Beyond64BitsUnsigned", "{\"Money\": 18446744073709551615}", "/Money"}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

struct LoadCase {
  std::string name;
  std::optional<std::string> main;  // nullopt: no such file
  std::optional<std::string> bak;
  Values expected;
  std::vector<std::string> logSays;  // empty: nothing is logged
};

// Laid out just as the store writes it, whereas the backup below is compact, so the two differ in
// layout as well as in values.
const std::string kGoodMain = "{\n  \"Money\": 500,\n  \"Stage\": 6\n}\n";
const std::string kGoodBak = "{\"Money\": 300, \"Stage\": 5}";
// Cut off in the middle of an object. LoadOutcome also compares with this exact text to decide
// which files must have been renamed, so a case with other damage would be checked as a healthy
// file.
const std::string kBroken = "{\"Money\": 3";
// These two maps must match the two texts above by hand; they differ in both keys, so a mix of the
// two sources cannot pass.
const Values kMainValues{{"Money", 500}, {"Stage", 6}};
const Values kBakValues{{"Money", 300}, {"Stage", 5}};

void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.name;
}

class LoadOutcome : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadOutcome, PicksTheRightSourceAndSaysSoOnce) {
  const LoadCase& c = GetParam();
  StoreFolder folder;
  if (c.main) writeBytes(folder.main(), *c.main);
  if (c.bak) writeBytes(folder.bak(), *c.bak);
  Log log;
  FileStore store(folder.dir(), log);
  EXPECT_EQ(store.all(), c.expected) << "got " << show(store.all());
  if (c.logSays.empty()) {
    EXPECT_TRUE(log.lines().empty()) << "log:" << lines(log);
  } else {
    // One line even when both files were damaged: the parts about each file have to share it.
    ASSERT_EQ(log.lines().size(), 1u) << "log:" << lines(log);
    for (const std::string& part : c.logSays)
      EXPECT_NE(log.lines()[0].find(part), std::string::npos)
          << "missing \"" << part << "\" in: " << log.lines()[0];
  }
  // Damaged files are renamed with their bytes intact; healthy ones stay where they were.
  auto check = [&](const std::optional<std::string>& wrote, const std::string& path) {
    // A file the case did not write is nullopt and takes the else branch, where readBytes must
    // also give nullopt: loading must not create a file that was absent.
    if (wrote == kBroken) {
      EXPECT_FALSE(fs::exists(path)) << path;
      EXPECT_EQ(readBytes(path + ".corrupt-1"), kBroken) << path;
    } else {
      EXPECT_EQ(readBytes(path), wrote) << path;
    }
  };
  check(c.main, folder.main());
  check(c.bak, folder.bak());
}

// The pairs cover healthy, missing and broken files. Having neither file is an ordinary first
// start and stays silent, but a missing progress.json beside a backup is logged, because it
// suggests that something was lost.
INSTANTIATE_TEST_SUITE_P(
    EachPair, LoadOutcome,
    ::testing::Values(
        LoadCase{"BothHealthy", kGoodMain, kGoodBak, kMainValues, {}},
        LoadCase{"OnlyMain", kGoodMain, std::nullopt, kMainValues, {}},
        LoadCase{"NoFiles", std::nullopt, std::nullopt, {}, {}},
        LoadCase{"MainMissing",
                 std::nullopt,
                 kGoodBak,
                 kBakValues,
                 {"progress.json is missing", "values from progress.json.bak"}},
        LoadCase{"MainBroken",
                 kBroken,
                 kGoodBak,
                 kBakValues,
                 {"set aside as progress.json.corrupt-1", "values from progress.json.bak"}},
        LoadCase{"MainBrokenNoBackup",
                 kBroken,
                 std::nullopt,
                 {},
                 {"set aside as progress.json.corrupt-1", "no backup, starting empty"}},
        LoadCase{"BothBroken",
                 kBroken,
                 kBroken,
                 {},
                 {"set aside as progress.json.corrupt-1",
                  "set aside as progress.json.bak.corrupt-1", "; starting empty"}},
        LoadCase{"MainMissingBackupBroken",
                 std::nullopt,
                 kBroken,
                 {},
                 {"is missing", "set aside as progress.json.bak.corrupt-1", "; starting empty"}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST(FileStore, AfterBothFilesWereBrokenTheNextSaveStartsAFreshFile) {
  StoreFolder folder;
  writeBytes(folder.main(), "garbage");
  // Valid JSON, but not an object, so it counts as damaged just as the plain garbage does.
  writeBytes(folder.bak(), "[]");
  {
    Log log;
    FileStore store(folder.dir(), log);
    store.set("Stage", 1);
    EXPECT_TRUE(store.saved()) << "log:" << lines(log);
  }
  EXPECT_EQ(folder.reopen(), (Values{{"Stage", 1}}));
  EXPECT_EQ(readBytes(folder.main() + ".corrupt-1"), "garbage");
  EXPECT_EQ(readBytes(folder.bak() + ".corrupt-1"), "[]");
}

// With numbers 1 and 3 taken, the damaged file must go into the gap at 2. The second round finds 1
// to 3 in use and must go on to 4.
TEST(FileStore, SetAsideTakesTheFirstFreeNumberAndOverwritesNothing) {
  StoreFolder folder;
  writeBytes(folder.main() + ".corrupt-1", "first");
  writeBytes(folder.main() + ".corrupt-3", "third");
  writeBytes(folder.main(), "broken again");
  Log log;
  FileStore store(folder.dir(), log);
  EXPECT_EQ(readBytes(folder.main() + ".corrupt-1"), "first");
  EXPECT_EQ(readBytes(folder.main() + ".corrupt-2"), "broken again");
  EXPECT_EQ(readBytes(folder.main() + ".corrupt-3"), "third");
  ASSERT_EQ(log.lines().size(), 1u) << "log:" << lines(log);
  EXPECT_NE(log.lines()[0].find("progress.json.corrupt-2"), std::string::npos) << log.lines()[0];

  writeBytes(folder.main(), "and again");
  // Called for its effect alone: opening the folder sets the new damaged file aside.
  folder.reopen();
  EXPECT_EQ(readBytes(folder.main() + ".corrupt-4"), "and again");
  EXPECT_EQ(readBytes(folder.main() + ".corrupt-3"), "third");
}

TEST(FileStore, LeftoverTemporaryFilesAreIgnoredAndRemoved) {
  StoreFolder folder;
  saveAll(folder.dir(), {{"Stage", 2}});
  // Healthy JSON with another value, so a store that trusted temporary files would load 9 instead
  // of 2. The second leftover is cut short, to show that neither kind is read.
  writeBytes(folder.main() + ".tmp", "{\"Stage\": 9}");
  writeBytes(folder.bak() + ".tmp", "{\"Sta");
  Log log;
  EXPECT_EQ(folder.reopen(&log), (Values{{"Stage", 2}}));
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"progress.json"}));
  // Two leftovers were removed, but the start still gets a single line, which also names the file
  // the values came from.
  ASSERT_EQ(log.lines().size(), 1u) << "log:" << lines(log);
  EXPECT_NE(log.lines()[0].find("values from " + folder.main()), std::string::npos)
      << log.lines()[0];
}

// Derives from nothing, so a handler for std::exception does not catch it on its way up to the
// test.
struct Crash {};

// The real file operations with faults injected: `failIf` sees each call that touches the disk
// ("write /path", "rename /a -> /b", ...) and decides whether it fails. A failed write or copy
// leaves half its bytes behind, as a full disk does. With `crash` set the failing call instead
// stops the program there (throws Crash), so nothing after it runs, not even clean-up.
class FaultyOps final : public StoreFileOps {
 public:
  // Asked once for each recorded call, in order, so a predicate may keep a counter and fail just
  // the k-th one. By default nothing fails.
  std::function<bool(const std::string& call)> failIf = [](const std::string&) { return false; };
  bool crash = false;
  std::string error = "No space left on device";
  // Holds failed calls as well as successful ones. Tests clear it after opening a store, so that
  // index 0 is the first step of the save that follows.
  std::vector<std::string> calls;

  bool readFile(const std::string& path, std::string& out) override {
    return hit("read " + path) ? fault() : real_->readFile(path, out);
  }
  bool writeNew(const std::string& path, const std::string& data) override {
    if (!hit("write " + path)) return real_->writeNew(path, data);
    // The half goes to the disk before fault() runs, so it is there whether the call returns false
    // or throws. For 42 bytes that leaves 21.
    real_->writeNew(path, data.substr(0, data.size() / 2));
    return fault();
  }
  bool syncFile(const std::string& path) override {
    return hit("fsync " + path) ? fault() : real_->syncFile(path);
  }
  bool rename(const std::string& from, const std::string& to) override {
    return hit("rename " + from + " -> " + to) ? fault() : real_->rename(from, to);
  }
  bool copyFile(const std::string& from, const std::string& to) override {
    if (!hit("copy " + from + " -> " + to)) return real_->copyFile(from, to);
    std::string data;
    // The source is read through real_ and not through this class, so the inner read is neither
    // recorded nor able to fail by injection, and a copy counts as one step.
    if (real_->readFile(from, data)) real_->writeNew(to, data.substr(0, data.size() / 2));
    return fault();
  }
  bool syncDir(const std::string& dir) override {
    return hit("fsync-folder " + dir) ? fault() : real_->syncDir(dir);
  }
  // A question about the disk, not a step that can be cut short.
  bool exists(const std::string& path) override { return real_->exists(path); }
  bool makeDirs(const std::string& dir) override {
    return hit("mkdir " + dir) ? fault() : real_->makeDirs(dir);
  }
  bool remove(const std::string& path) override {
    return hit("remove " + path) ? fault() : real_->remove(path);
  }
  // The injected text applies only while the latest recorded call was a failed one; the next call
  // that goes through brings back the real error.
  std::string lastError() const override { return faulted_ ? error : real_->lastError(); }

 private:
  // Records the call before asking failIf, so that calls[k] is the very call that failed at step
  // k.
  bool hit(const std::string& call) {
    calls.push_back(call);
    faulted_ = failIf(call);
    return faulted_;
  }
  // Each injected failure ends here: it either returns false, as a failing file call does, or
  // throws to act out the program's death.
  bool fault() {
    if (crash) throw Crash{};
    return false;
  }

  std::unique_ptr<StoreFileOps> real_ = makePosixStoreFileOps();
  bool faulted_ = false;
};

// "rename /d/a -> /d/b" in folder /d -> "rename a -> b", to name steps the same in every folder.
std::string inFolder(std::string call, const std::string& dir) {
  // Paths inside the folder lose their prefix first, and only then is the bare folder turned into
  // ".": "fsync-folder /d" becomes "fsync-folder .". The other order would turn /d/a into "./a".
  // Every pass removes one match, so both loops end.
  for (size_t at; (at = call.find(dir + "/")) != std::string::npos;) call.erase(at, dir.size() + 1);
  for (size_t at; (at = call.find(dir)) != std::string::npos;) call.replace(at, dir.size(), ".");
  return call;
}

// "rename /d/a -> /d/b" -> "a": the file a failed call was about.
std::string firstFileOf(const std::string& call) {
  std::string path = call.substr(call.find(' ') + 1);
  // Without an arrow find() gives npos and substr keeps the whole path, so "write /d/a" yields "a"
  // too.
  path = path.substr(0, path.find(" -> "));
  return path.substr(path.rfind('/') + 1);
}

// Cutting a save short at any one of its steps, by an error or by the program dying there, never
// costs the old file: progress.json then holds exactly the old or exactly the new bytes.
TEST(FileStore, AWriteCutShortAtAnyStepLeavesTheOldOrTheNewFile) {
  const Values before{{"End_Stage", 5}, {"Money", 100}, {"Stage", 3}};
  // The first round saves into an empty folder, where "the old file" means no file at all and
  // oldBytes is nullopt. The second replaces an existing save that already has a backup.
  for (bool firstSave : {true, false}) {
    const Values old = firstSave ? Values{} : before;
    Values wanted = old;
    wanted["Money"] = 250;

    // The steps of one clean save, to cut at each in turn.
    std::vector<std::string> steps;
    std::optional<std::string> oldBytes, newBytes, oldBackup;
    {
      StoreFolder folder;
      if (!firstSave) saveAll(folder.dir(), old);
      oldBytes = readBytes(folder.main());
      oldBackup = readBytes(folder.bak());
      auto ops = std::make_unique<FaultyOps>();
      FaultyOps* spy = ops.get();
      Log log;
      FileStore store(folder.dir(), log, std::move(ops));
      // Drops the calls made while opening, so the list holds the steps of set() alone. The cut
      // runs clear it at the same point, which keeps their indexes in line with this list.
      spy->calls.clear();
      store.set("Money", 250);
      for (const std::string& call : spy->calls) steps.push_back(inFolder(call, folder.dir()));
      newBytes = readBytes(folder.main());
    }
    // This rename is the moment the new file takes over. A cut at any step up to and including it
    // must leave the old bytes, and a cut at any later step the new ones.
    size_t replaceAt = 0;
    while (replaceAt < steps.size() &&
           steps[replaceAt] != "rename progress.json.tmp -> progress.json")
      ++replaceAt;
    ASSERT_LT(replaceAt, steps.size()) << "a save never renamed progress.json.tmp into place";

    for (bool crash : {false, true}) {
      for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE((firstSave ? "first save, " : "replacing a save, ") +
                     std::string(crash ? "program dies at " : "error at ") + "step " +
                     std::to_string(k) + ": " + steps[k]);
        StoreFolder folder;
        if (!firstSave) saveAll(folder.dir(), old);
        auto ops = std::make_unique<FaultyOps>();
        FaultyOps* faulty = ops.get();
        Log log;
        FileStore store(folder.dir(), log, std::move(ops));
        faulty->calls.clear();
        faulty->crash = crash;
        // n counts calls from here on and equals k just once, so the clean-up after the failure
        // and the later retry meet a working disk.
        faulty->failIf = [k, n = size_t{0}](const std::string&) mutable { return n++ == k; };
        bool died = false;
        try {
          store.set("Money", 250);
        } catch (const Crash&) {
          died = true;
        }
        // An ordinary error must not escape from set(), while a simulated death must reach the
        // test. This also shows that step k was really reached in the crash rounds.
        EXPECT_EQ(died, crash);

        EXPECT_EQ(readBytes(folder.main()), k <= replaceAt ? oldBytes : newBytes);
        const auto backup = readBytes(folder.bak());
        // The backup may still be the previous one or already be the file being replaced, but not
        // the new values and not half a file.
        EXPECT_TRUE(backup == oldBackup || backup == oldBytes)
            << "backup holds " << backup.value_or("(no file)");
        Log reopenLog;
        Values loaded = folder.reopen(&reopenLog);
        EXPECT_TRUE(loaded == old || loaded == wanted)
            << "loaded " << show(loaded) << ", expected " << show(old) << " or " << show(wanted);
        // The next start may mention leftovers of the interrupted write and nothing else; a line
        // about damage would mean that a half-written file had been put in place.
        for (const std::string& line : reopenLog.lines())
          EXPECT_NE(line.find("left by an interrupted write"), std::string::npos) << line;
        for (const std::string& name : folder.names())
          EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left after reopening";
        // After a simulated death the store object stands for a program that is gone, so the
        // checks on its later behaviour apply only to plain errors.
        if (crash) continue;

        // The value stays in memory although the save failed, and saved() reports the failure even
        // when the new file is already in place and only a later step went wrong.
        EXPECT_EQ(store.get("Money"), 250);
        EXPECT_FALSE(store.saved());
        ASSERT_EQ(log.lines().size(), 1u) << "log:" << lines(log);
        // Protects the index below, and the next check confirms that the failed call is the same
        // step as in the clean run.
        ASSERT_GT(faulty->calls.size(), k);
        EXPECT_EQ(inFolder(faulty->calls[k], folder.dir()), steps[k]);
        for (const std::string& part :
             {folder.main(), firstFileOf(faulty->calls[k]), std::string("failed"), faulty->error})
          EXPECT_NE(log.lines()[0].find(part), std::string::npos)
              << "missing \"" << part << "\" in: " << log.lines()[0];
        // Setting another key must also write the Money value that did not get through before,
        // because the whole map is saved again.
        store.set("Stage", 4);
        EXPECT_TRUE(store.saved()) << "log:" << lines(log);
        Values retried = wanted;
        retried["Stage"] = 4;
        EXPECT_EQ(folder.reopen(), retried);
      }
    }
  }
}

TEST(FileStore, AFullDiskLogsEachFailureKeepsTheFileAndSavesOnceThereIsRoom) {
  StoreFolder folder;
  saveAll(folder.dir(), {{"Stage", 3}});
  const auto before = readBytes(folder.main());
  auto ops = std::make_unique<FaultyOps>();
  FaultyOps* disk = ops.get();
  bool full = true;
  // full is captured by reference, so clearing it later makes room on this disk. The rfind at
  // position 0 is a prefix test: only writes of new files fail.
  disk->failIf = [&full](const std::string& call) { return full && call.rfind("write ", 0) == 0; };
  Log log;
  FileStore store(folder.dir(), log, std::move(ops));

  store.set("Stage", 4);
  store.set("Money", 90);
  EXPECT_EQ(store.all(), (Values{{"Money", 90}, {"Stage", 4}}));
  EXPECT_FALSE(store.saved());
  EXPECT_EQ(readBytes(folder.main()), before);
  // Two failed saves give two lines; repeated failures are not folded into one.
  ASSERT_EQ(log.lines().size(), 2u) << "log:" << lines(log);
  for (const std::string& line : log.lines())
    EXPECT_NE(line.find(folder.main() + ": writing progress.json.tmp failed (No space left"),
              std::string::npos)
        << line;

  full = false;
  // Neither earlier value is set again, yet all three must be in the file: one successful save
  // makes up for the failed ones.
  store.set("End_Stage", 20);
  EXPECT_TRUE(store.saved());
  EXPECT_EQ(folder.reopen(), (Values{{"End_Stage", 20}, {"Money", 90}, {"Stage", 4}}));
}

TEST(FileStore, AReadOnlyFolderLogsAndKeepsTheOldFile) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root writes through chmod 0555; the full-disk test covers this case";
  StoreFolder folder;
  saveAll(folder.dir(), {{"Stage", 3}});
  const auto before = readBytes(folder.main());
  Log log;
  FileStore store(folder.dir(), log);
  // Done after the store has opened, so only the save meets the read-only folder. The old file
  // itself stays writable; what fails is creating progress.json.tmp beside it. The ASSERT stops
  // the test if the folder could not be locked, since the checks below would mean nothing.
  ASSERT_EQ(::chmod(folder.dir().c_str(), 0555), 0);
  store.set("Stage", 4);
  EXPECT_EQ(store.get("Stage"), 4);
  EXPECT_FALSE(store.saved());
  EXPECT_EQ(readBytes(folder.main()), before);
  ASSERT_EQ(log.lines().size(), 1u) << "log:" << lines(log);
  EXPECT_NE(log.lines()[0].find(folder.main() + ": writing progress.json.tmp failed"),
            std::string::npos)
      << log.lines()[0];

  ASSERT_EQ(::chmod(folder.dir().c_str(), 0755), 0);
  store.set("Money", 7);
  EXPECT_TRUE(store.saved()) << "log:" << lines(log);
  EXPECT_EQ(folder.reopen(), (Values{{"Money", 7}, {"Stage", 4}}));
}

TEST(FileStore, AnUnreadableFileIsSetAsideLikeACorruptOne) {
  StoreFolder folder;
  writeBytes(folder.main(), kGoodMain);
  writeBytes(folder.bak(), kGoodBak);
  auto ops = std::make_unique<FaultyOps>();
  ops->error = "Input/output error";
  // Set before ops is handed over, because loading happens in the constructor. The text must match
  // in full, so reading the backup still works.
  ops->failIf = [main = folder.main()](const std::string& call) { return call == "read " + main; };
  Log log;
  FileStore store(folder.dir(), log, std::move(ops));
  EXPECT_EQ(store.all(), kBakValues);
  // The bytes are healthy and are kept: reading failed, but renaming did not, so the file can
  // still be recovered by hand.
  EXPECT_EQ(readBytes(folder.main() + ".corrupt-1"), kGoodMain);
  ASSERT_EQ(log.lines().size(), 1u) << "log:" << lines(log);
  EXPECT_NE(log.lines()[0].find(folder.main() + ": cannot be read (Input/output error)"),
            std::string::npos)
      << log.lines()[0];
}

// A damaged progress.json that could not be renamed must not become the new backup: that would
// overwrite the one good copy left.
TEST(FileStore, ADamagedFileThatCannotBeSetAsideNeverReplacesTheBackup) {
  StoreFolder folder;
  writeBytes(folder.main(), kBroken);
  writeBytes(folder.bak(), kGoodBak);
  auto ops = std::make_unique<FaultyOps>();
  FaultyOps* faulty = ops.get();
  bool renamesFail = true;
  faulty->failIf = [&](const std::string& call) {
    // The space after the path makes this match progress.json itself as the source and not
    // progress.json.tmp, so only moving the damaged file away fails.
    return renamesFail && call.rfind("rename " + folder.main() + " ", 0) == 0;
  };
  Log log;
  FileStore store(folder.dir(), log, std::move(ops));
  EXPECT_EQ(store.all(), kBakValues);
  ASSERT_EQ(log.lines().size(), 1u) << "log:" << lines(log);
  EXPECT_NE(log.lines()[0].find("cannot be set aside"), std::string::npos) << log.lines()[0];

  // While the damaged file is stuck in place the save must fail and touch neither file. The new
  // value lives in memory until a later save works.
  store.set("Money", 301);
  EXPECT_FALSE(store.saved());
  EXPECT_EQ(readBytes(folder.bak()), kGoodBak);
  EXPECT_EQ(readBytes(folder.main()), kBroken);

  renamesFail = false;
  // Now the save itself can move the damaged file out of the way. The backup must stay as it was,
  // since there was no healthy progress.json to copy into it.
  store.set("Money", 302);
  EXPECT_TRUE(store.saved()) << "log:" << lines(log);
  EXPECT_EQ(readBytes(folder.bak()), kGoodBak);
  EXPECT_EQ(readBytes(folder.main() + ".corrupt-1"), kBroken);
  EXPECT_EQ(folder.reopen(), (Values{{"Money", 302}, {"Stage", 5}}));
}

// A folder in memory that loses power the way a disk may: a file's bytes survive only once
// fsynced, and each name change (create, rename, remove) only once the folder is fsynced; any
// unsynced name change may or may not survive, each on its own.
class PowerLossDisk {
 public:
  // data is what the running program reads and synced is what outlives a power loss; syncFile
  // copies the first into the second.
  struct Inode {
    std::string data;
    std::string synced;
  };
  using Names = std::map<std::string, std::shared_ptr<Inode>>;

  // Names as the program sees them, beside those certain to be on the disk. Both maps may point to
  // one inode, so bytes synced under a temporary name are still synced after a rename.
  Names names;
  Names syncedNames;
  long stepsLeft = -1;  // the call after this many stops the program; -1: never

  // Throws before the operation has changed anything, so a budget of k lets exactly k steps
  // finish.
  void step() {
    if (stepsLeft == 0) throw Crash{};
    if (stepsLeft > 0) --stepsLeft;
  }

  // Compares inodes and not bytes: a name counts as changed when it was created, removed or now
  // points to another file. The set keeps the result sorted, so position i means the same name to
  // the caller and to losePower.
  std::vector<std::string> unsyncedNames() const {
    std::vector<std::string> out;
    auto entry = [](const Names& in, const std::string& name) {
      auto it = in.find(name);
      return it == in.end() ? nullptr : it->second;
    };
    std::set<std::string> all;
    for (const auto& [name, inode] : names) all.insert(name);
    for (const auto& [name, inode] : syncedNames) all.insert(name);
    for (const std::string& name : all)
      if (entry(names, name) != entry(syncedNames, name)) out.push_back(name);
    return out;
  }

  // Bit i of `keep` says whether the i-th unsynced name change made it to the disk.
  void losePower(unsigned keep) {
    // Starts from the certain names and lays the chosen changes on top. A rename is up to two
    // changes, the old name going and the new one appearing, so after it a file may turn up under
    // both names or under neither.
    Names after = syncedNames;
    std::vector<std::string> changed = unsyncedNames();
    for (size_t i = 0; i < changed.size(); ++i) {
      if (!(keep >> i & 1u)) continue;
      auto it = names.find(changed[i]);
      if (it == names.end())
        after.erase(changed[i]);
      else
        after[changed[i]] = it->second;
    }
    // Bytes that were not fsynced are gone, even where the name survived: such a file comes back
    // with its last synced content, which may be empty.
    for (auto& [name, inode] : after) inode->data = inode->synced;
    names = syncedNames = after;
    // Lifts the step limit, so the next start on this disk runs without being cut.
    stepsLeft = -1;
  }

  // A plain copy would share the inodes, and one trial would spoil the next. The table of twins
  // gives each inode one copy however many names point to it; otherwise the copy would report
  // every name as changed. The step limit is not carried over.
  PowerLossDisk copy() const {
    PowerLossDisk out;
    std::map<const Inode*, std::shared_ptr<Inode>> copies;
    auto twin = [&](const std::shared_ptr<Inode>& inode) {
      auto& made = copies[inode.get()];
      if (!made) made = std::make_shared<Inode>(*inode);
      return made;
    };
    for (const auto& [name, inode] : names) out.names[name] = twin(inode);
    for (const auto& [name, inode] : syncedNames) out.syncedNames[name] = twin(inode);
    return out;
  }
};

class PowerLossOps final : public StoreFileOps {
 public:
  // Only refers to the disk, which has to outlive the store so that the test can inspect it and
  // cut its power afterwards.
  explicit PowerLossOps(PowerLossDisk& disk) : disk_(disk) {}

  bool readFile(const std::string& path, std::string& out) override {
    disk_.step();
    auto it = disk_.names.find(path);
    if (it == disk_.names.end()) return false;
    out = it->second->data;
    return true;
  }
  bool writeNew(const std::string& path, const std::string& data) override {
    disk_.step();
    // An existing name keeps its inode, so rewriting a file is no name change. A new name stays
    // unsynced until the folder is synced.
    auto& inode = disk_.names[path];
    if (!inode) inode = std::make_shared<PowerLossDisk::Inode>();
    // Truncating may reach the disk before the new bytes do.
    inode->synced.clear();
    inode->data = data;
    return true;
  }
  bool syncFile(const std::string& path) override {
    disk_.step();
    auto it = disk_.names.find(path);
    if (it == disk_.names.end()) return false;
    // Makes the bytes durable but not the name, which needs syncDir as well.
    it->second->synced = it->second->data;
    return true;
  }
  bool rename(const std::string& from, const std::string& to) override {
    disk_.step();
    auto it = disk_.names.find(from);
    if (it == disk_.names.end()) return false;
    // Holds the inode across the erase. A file that is replaced under the target name lives on
    // while syncedNames still points to it, and so can return after a power loss.
    auto inode = it->second;
    disk_.names.erase(it);
    disk_.names[to] = inode;
    return true;
  }
  bool copyFile(const std::string& from, const std::string& to) override {
    auto it = disk_.names.find(from);
    if (it == disk_.names.end()) return false;
    // The step is counted inside writeNew, so a copy costs one step, and a missing source costs
    // none.
    return writeNew(to, it->second->data);
  }
  bool syncDir(const std::string&) override {
    disk_.step();
    // The disk is one flat folder, so a single sync settles every pending name, whatever path was
    // given.
    disk_.syncedNames = disk_.names;
    return true;
  }
  bool exists(const std::string& path) override { return disk_.names.count(path) > 0; }
  bool makeDirs(const std::string&) override {
    // There is nothing to create, but the call still counts as a moment at which power may fail.
    disk_.step();
    return true;
  }
  bool remove(const std::string& path) override {
    disk_.step();
    disk_.names.erase(path);
    return true;
  }

 private:
  PowerLossDisk& disk_;
};

// Power fails after any number of a save's steps, with any mix of its unsynced renames reaching
// the disk: the next start still finds a healthy progress.json with the old or the new values,
// and once set() has returned it finds the new ones.
TEST(FileStore, PowerLossAtAnyMomentKeepsAHealthyFile) {
  // Only a prefix of the names in memory; no real folder is touched.
  const std::string dir = "/saves";
  const Values old{{"End_Stage", 5}, {"Money", 100}, {"Stage", 3}};
  Values wanted = old;
  wanted["Money"] = 250;
  Values earlier = old;
  earlier["Money"] = 90;

  PowerLossDisk start;
  {
    Log log;
    FileStore store(dir, log, std::make_unique<PowerLossOps>(start));
    for (const auto& [key, value] : old) store.set(key, value);
    // Setting 90 and then 100 leaves progress.json equal to old and the backup equal to earlier,
    // so a load from one can be told from a load from the other.
    store.set("Money", 90);
    store.set("Money", 100);
  }
  // With nothing pending at the start, each unsynced change found later must come from the save
  // under test.
  ASSERT_TRUE(start.unsyncedNames().empty());

  long stepsInASave = 0;
  {
    PowerLossDisk disk = start.copy();
    Log log;
    FileStore store(dir, log, std::make_unique<PowerLossOps>(disk));
    // A budget far larger than a save needs, used as a counter: what is missing from it afterwards
    // is the number of steps.
    disk.stepsLeft = 1000000;
    store.set("Money", 250);
    stepsInASave = 1000000 - disk.stepsLeft;
  }

  // k equal to stepsInASave lets the save finish, which covers power failing right after set() has
  // returned.
  for (long k = 0; k <= stepsInASave; ++k) {
    PowerLossDisk disk = start.copy();
    Log log;
    FileStore store(dir, log, std::make_unique<PowerLossOps>(disk));
    // Set after the store has opened, so loading uses none of the k steps.
    disk.stepsLeft = k;
    bool returned = true;
    try {
      store.set("Money", 250);
    } catch (const Crash&) {
      returned = false;
    }
    std::vector<std::string> changed = disk.unsyncedNames();
    // Each value of keep is one subset of the pending changes: two changes give the four values 0
    // to 3, where 0 keeps none and 3 keeps both.
    for (unsigned keep = 0; keep < (1u << changed.size()); ++keep) {
      std::string kept;
      for (size_t i = 0; i < changed.size(); ++i)
        if (keep >> i & 1u) kept += " " + changed[i];
      SCOPED_TRACE("power lost after " + std::to_string(k) +
                   " steps, name changes kept:" + (kept.empty() ? " none" : kept));
      // losePower alters the disk, so each subset starts from its own copy of the same moment.
      PowerLossDisk after = disk.copy();
      after.losePower(keep);
      Log reopenLog;
      FileStore reopened(dir, reopenLog, std::make_unique<PowerLossOps>(after));
      Values loaded = reopened.all();
      // Once set() has returned, the promise is stronger: the old values are no longer acceptable.
      if (returned)
        EXPECT_EQ(loaded, wanted) << "loaded " << show(loaded);
      else
        EXPECT_TRUE(loaded == old || loaded == wanted)
            << "loaded " << show(loaded) << ", expected " << show(old) << " or " << show(wanted);
      for (const std::string& line : reopenLog.lines())
        EXPECT_NE(line.find("left by an interrupted write"), std::string::npos) << line;

      // The backup must be whole as well: it is what a later damaged file falls back on.
      PowerLossDisk backupOnly = after.copy();
      // Without progress.json the store must load the backup. The synced names are set to match,
      // so the disk looks like one at rest.
      backupOnly.names.erase(dir + "/progress.json");
      backupOnly.syncedNames = backupOnly.names;
      Log backupLog;
      FileStore fromBackup(dir, backupLog, std::make_unique<PowerLossOps>(backupOnly));
      // The backup trails by one save, so it holds the version before the cut save's starting
      // point or that starting point itself, but never the value just being set.
      EXPECT_TRUE(fromBackup.all() == earlier || fromBackup.all() == old)
          << "backup holds " << show(fromBackup.all());
      // The single line about the missing file leaves no room for a complaint that the backup is
      // damaged.
      ASSERT_EQ(backupLog.lines().size(), 1u) << "log:" << lines(backupLog);
      EXPECT_NE(backupLog.lines()[0].find("values from progress.json.bak"), std::string::npos)
          << backupLog.lines()[0];
    }
  }
}

}  // namespace
}  // namespace gu
