// A save point is one write: a stop at any moment leaves the whole old save point or the whole
// new one, in the file and in its backup. And only a plain, small file is read as progress.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/assets/json_file.h"
#include "platform/assets/load_error.h"
#include "platform/services/store.h"

namespace gu {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int>;

// A fresh directory for each test, removed with everything in it when the object goes out of
// scope. A child ended by SIGKILL runs no destructors, so a forked copy leaves the directory to
// the parent.
class Folder {
 public:
  Folder() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/save_point_test.XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  ~Folder() {
    // With an error code remove_all reports a failed deletion there instead of throwing from a
    // destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const std::string& dir() const { return root_; }
  std::string file(const std::string& name) const { return root_ + "/" + name; }

 private:
  std::string root_;
};

// A file that cannot be opened reads as an empty string, with no error of its own.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The save point a stage clear writes for reaching stage `n`.
Values clearOf(int n) {
  return {{"End_Stage", n}, {"Money", n * 100}, {"Stage", n}};
}

// Empty (nothing saved yet) or exactly one clear's save point.
bool wholeSavePoint(const Values& v) {
  // The stage picks the only map that may match: Stage 5 with Money 400 fails, because clearOf(5)
  // has Money 500. Without a Stage the comparison is with clearOf(-1), which has that key, so the
  // result is false.
  return v.empty() || v == clearOf(v.count("Stage") ? v.at("Stage") : -1);
}

std::string show(const Values& values) {
  std::string out = "{";
  for (const auto& [key, value] : values) out += " " + key + "=" + std::to_string(value);
  return out + " }";
}

// File operations that count whole-file writes, over the real ones.
class CountingOps final : public StoreFileOps {
 public:
  explicit CountingOps(int& writes) : writes_(writes) {}
  bool readFile(const std::string& p, std::string& out) override { return real_->readFile(p, out); }
  bool writeNew(const std::string& p, const std::string& data) override {
    // Counts a new file ending in .tmp unless its path mentions .bak, so progress.json.tmp counts
    // and a temporary for the backup does not. The count goes up before the write is tried, so a
    // failed one counts too.
    if (p.size() >= 4 && p.compare(p.size() - 4, 4, ".tmp") == 0 &&
        p.find(".bak") == std::string::npos)
      ++writes_;
    return real_->writeNew(p, data);
  }
  bool syncFile(const std::string& p) override { return real_->syncFile(p); }
  bool rename(const std::string& a, const std::string& b) override { return real_->rename(a, b); }
  bool copyFile(const std::string& a, const std::string& b) override {
    return real_->copyFile(a, b);
  }
  bool syncDir(const std::string& d) override { return real_->syncDir(d); }
  bool exists(const std::string& p) override { return real_->exists(p); }
  bool makeDirs(const std::string& d) override { return real_->makeDirs(d); }
  bool remove(const std::string& p) override { return real_->remove(p); }

 private:
  // The store takes ownership of this object, so the count lives in the test. It has to be
  // declared before the store in order to outlive it.
  int& writes_;
  std::unique_ptr<StoreFileOps> real_ = makePosixStoreFileOps();
};

TEST(SavePoint, SeveralKeysAreOneFileWriteAndTheBackupIsTheWholeSavePointBefore) {
  Folder folder;
  Log log;
  int writes = 0;
  FileStore store(folder.dir(), log, std::make_unique<CountingOps>(writes));
  store.setMany(clearOf(2));
  EXPECT_EQ(writes, 1) << "three keys, one write";
  store.setMany(clearOf(3));
  EXPECT_EQ(writes, 2);
  store.setMany(clearOf(3));
  EXPECT_EQ(writes, 2) << "an unchanged save point writes nothing";
  EXPECT_EQ(parseProgress(readAll(folder.file("progress.json")), "main"), clearOf(3));
  // Still stage 2: had the repeated save of stage 3 renewed the backup, both files would now hold
  // stage 3.
  EXPECT_EQ(parseProgress(readAll(folder.file("progress.json.bak")), "bak"), clearOf(2));
  EXPECT_TRUE(log.lines().empty());
}

TEST(SavePoint, FilesSavedBeforeSavePointsStillLoad) {
  Folder folder;
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the store opens it.
  std::ofstream(folder.file("progress.json")) << "{\n  \"End_Stage\": 4,\n  \"Money\": 1200,\n"
                                                 "  \"Stage\": 4\n}\n";
  Log log;
  FileStore store(folder.dir(), log);
  EXPECT_EQ(store.all(), (Values{{"End_Stage", 4}, {"Money", 1200}, {"Stage", 4}}));
  // End_Stage is not passed and must stay 4: setMany merges into the saved values. The expected
  // text also has the keys in sorted order, not in the order given here.
  store.setMany({{"Stage", 5}, {"Money", 1300}});
  EXPECT_EQ(readAll(folder.file("progress.json")),
            "{\n  \"End_Stage\": 4,\n  \"Money\": 1300,\n  \"Stage\": 5\n}\n")
      << "the same format as before";
}

// A child saves clears in a loop and is killed at a random moment; the next start must find a
// whole save point in the file and in its backup.
TEST(SavePoint, AKillAtAnyMomentLeavesAWholeSavePoint) {
  const char* env = std::getenv("GOINGUP_KILL_CYCLES");
  // Zero, or text that is not a number, runs no cycles, and the final check that newest is above 0
  // then fails.
  const int cycles = env ? std::atoi(env) : 300;
  Folder folder;
  // The fixed seed repeats the sequence of delays, but where in a save the kill lands still
  // depends on scheduling.
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  int newest = 0, killedMidWay = 0;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Log log;
      FileStore store(folder.dir(), log);
      // The child carries on from the stage on disk and has no way out of this loop, so it never
      // returns into the test framework.
      for (int n = store.get("Stage") + 1;; ++n) store.setMany(clearOf(n));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    // Waiting makes sure the child is gone before the parent looks at its files.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "cycle " << cycle;
    // Checked before the parent opens the store, so it shows what the child left: a temporary file
    // written but not yet renamed.
    if (fs::exists(folder.file("progress.json.tmp"))) ++killedMidWay;

    Log log;
    Values now = FileStore(folder.dir(), log).all();
    ASSERT_TRUE(wholeSavePoint(now)) << "cycle " << cycle << ": " << show(now);
    int stage = now.count("Stage") ? now.at("Stage") : 0;
    // The same stage again is allowed, since a kill can come before the child finishes a new save.
    ASSERT_GE(stage, newest) << "cycle " << cycle << ": a later start went back";
    newest = stage;
    if (fs::exists(folder.file("progress.json.bak"))) {
      Values bak = parseProgress(readAll(folder.file("progress.json.bak")), "bak");
      ASSERT_TRUE(wholeSavePoint(bak)) << "cycle " << cycle << ": backup " << show(bak);
    }
    for (const std::string& line : log.lines())
      ASSERT_EQ(line.find("corrupt"), std::string::npos) << "cycle " << cycle << ": " << line;
  }
  EXPECT_GT(newest, 0) << "the child saved something";
  std::printf("[ kills ] %d cycles, %d killed during a write, reached stage %d\n", cycles,
              killedMidWay, newest);
}

// A save file that is not a plain small file is damaged: set aside, never read.
TEST(SaveFileKinds, AFifoOrAHugeFileIsSetAsideAndTheBackupUsed) {
  struct Case {
    const char* why;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a FIFO, which would wait for a writer forever",
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
       "cannot be read (not a regular file)"},
      {"a folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); },
       "cannot be read (not a regular file)"},
      {"a file over a megabyte",
       [](const std::string& path) {
         // 2 << 20 is 2097152 spaces, twice the limit, inside otherwise valid JSON. Size alone is
         // the reason to refuse it, and reading it anyway would show as Money 1 instead of 300.
         std::ofstream(path) << "{\"Money\": 1" << std::string(2 << 20, ' ') << "}";
       },
       "cannot be read (larger than 1048576 bytes)"},
  };
  for (const Case& c : cases) {
    Folder folder;
    // An ASSERT that fails inside make only leaves the lambda; the rest of the case still runs.
    c.make(folder.file("progress.json"));
    std::ofstream(folder.file("progress.json.bak")) << "{\"Money\": 300, \"Stage\": 5}";
    Log log;
    auto started = std::chrono::steady_clock::now();
    FileStore store(folder.dir(), log);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(seconds, 2.0) << c.why;
    EXPECT_EQ(store.all(), (Values{{"Money", 300}, {"Stage", 5}})) << c.why;
    // An ASSERT, because the next checks index the first line.
    ASSERT_EQ(log.lines().size(), 1u) << c.why;
    EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << c.why << ": " << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("set aside as progress.json.corrupt-1"), std::string::npos)
        << c.why << ": " << log.lines()[0];
  }
}

}  // namespace
}  // namespace gu
