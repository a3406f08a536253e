// The two languages: the tables mirror each other, a start picks the player's choice or the
// system's language, the switch redraws every text at once and is kept, and the quiz's right
// answers stay right in Japanese.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "game.h"
#include "menus/language.h"
#include "platform/ads/offline_ads.h"
#include "platform/assets/json_file.h"
#include "session/session.h"
#include "stages/stage07/stage07.h"
#include "state/inisial.h"
#include "support.h"

namespace gu::test {
namespace {

// Checks the two shipped language tables, then the code that picks and switches the language. The
// table tests read the texts from the assets folder and compare English with Japanese key by key;
// the later ones run an engine or a whole Session, step it and read back what was drawn.
// drawnTexts links the two halves by pairing a drawn text with its key. A language is an index
// into the list given to loadLanguages, so {"en", "ja"} must keep the order of kEnglish (0) and
// kJapanese (1). Inisial holds global progress, which is set before a stage opens.
const std::string kAssets = std::string(GOINGUP_SOURCE_DIR) + "/assets";

// The .json files of a folder, by file name.
std::vector<std::string> jsonFiles(const std::string& dir) {
  std::vector<std::string> out;
  // A folder that cannot be opened gives an empty list, not an error. If a whole language folder
  // were gone, the comparison from the other language would still report its texts.
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string f = e->d_name;
      // The length test comes first because size() - 5 is unsigned and would wrap for a shorter
      // name. "en.json" has 7 characters and is compared from index 2; a file called just ".json"
      // is left out.
      if (f.size() > 5 && f.compare(f.size() - 5, 5, ".json") == 0) out.push_back(f);
    }
    closedir(d);
  }
  // readdir promises no order; sorting keeps the list of missing texts the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

Json readTable(const std::string& path) {
  std::ifstream in(path);
  // A file that is not there counts as an empty table, so each key of its twin is reported as
  // missing.
  if (!in) return Json::object();
  return Json::parse(in);
}

// Every key of `from`/<file> that `to`/<file> lacks, one line each, naming both files.
void listMissing(const std::string& from, const std::string& to, std::vector<std::string>& out) {
  // Looks one way only, so the caller runs it twice with the languages swapped. Files are matched
  // by name: a key of en/menus.json that sits in another Japanese file still counts as missing
  // from ja/menus.json.
  std::string base = kAssets + "/texts/";
  for (const std::string& file : jsonFiles(base + from)) {
    Json have = readTable(base + from + "/" + file);
    Json other = readTable(base + to + "/" + file);
    for (auto& [key, text] : have.items())
      if (!other.contains(key))
        out.push_back("assets/texts/" + to + "/" + file + ": no \"" + key + "\" (assets/texts/" +
                      from + "/" + file + " has it)");
  }
}

TEST(LanguageTables, EveryEnglishTextHasAJapaneseOneInTheSameFileAndBack) {
  std::vector<std::string> missing;
  listMissing("en", "ja", missing);
  listMissing("ja", "en", missing);
  // Joined into one message so that a single failure names all the missing texts.
  std::string all;
  for (const std::string& line : missing) all += "\n  " + line;
  EXPECT_TRUE(missing.empty()) << missing.size() << " texts missing:" << all;
  // Checks only that the single-file table has a twin; its keys are not compared here. Without an
  // en.json there is nothing to check and this passes.
  ASSERT_FALSE(std::ifstream(kAssets + "/texts/en.json") &&
               !std::ifstream(kAssets + "/texts/ja.json"))
      << "assets/texts/en.json has no Japanese twin assets/texts/ja.json";
}

TEST(LanguageTables, ATranslationKeepsEveryPlaceholder) {
  // Matches lower-case letters and underscores in braces: {floor_name} is a placeholder, {Floor}
  // and {1} are not.
  const std::regex placeholder(R"(\{[a-z_]+\})");
  auto placeholders = [&](const std::string& text) {
    // A multiset because a translation may change the order of placeholders but not how often each
    // one occurs: "{n} of {n}" against a single "{n}" fails.
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
         it != std::sregex_iterator(); ++it)
      out.insert(it->str());
    return out;
  };
  Strings s = Strings::loadLanguages(AssetRoot(kAssets), {"en", "ja"});
  for (auto& [key, english] : s.table(kEnglish)) {
    auto ja = s.table(kJapanese).find(key);
    if (ja == s.table(kJapanese).end()) continue;  // the test above names it
    EXPECT_EQ(placeholders(english), placeholders(ja->second)) << key << ": " << ja->second;
  }
}

TEST(LanguageTables, TheQuizsRightAnswersStayRightInJapanese) {
  // What is true, whatever the language: bees make honey, spiders have eight legs, ice is the
  // coldest.
  const std::map<int, std::pair<std::string, std::string>> truth = {
      {1, {"Honey", "はちみつ"}}, {2, {"Eight", "8本"}}, {3, {"Ice", "こおり"}}};
  Strings s = Strings::loadLanguages(AssetRoot(kAssets), {"en", "ja"});
  for (auto& [question, answer] : truth) {
    for (int button = 1; button <= 3; ++button) {
      std::string key = "stage07_q" + std::to_string(question) + "_a" + std::to_string(button);
      // The button comes first and the question second. Both run from 1 to 3, so swapped arguments
      // would compile and simply check the wrong pair.
      bool right = stage07::isRightAnswer(button, question);
      // Compares two yes-or-no answers, so it fails both when the right button lacks the true
      // answer and when a wrong button shows it. For stage07_q2_a1 the text must be "Eight"
      // exactly when isRightAnswer(1, 2) holds. A missing key makes at() throw, which fails the
      // test.
      EXPECT_EQ(s.table(kEnglish).at(key) == answer.first, right) << key;
      EXPECT_EQ(s.table(kJapanese).at(key) == answer.second, right) << key;
    }
  }
}

// The floor's strip says what the floor wants; the trick is the player's to find. A reviewer's
// short list per floor of the words that would give it away.
TEST(LanguageTables, NoFloorStripGivesItsTrickAway) {
  struct Case {
    int floor;
    // Searched as plain substrings: "light" would also be found in "slightly", and "すべ" in "すべて".
    // English words must be written in lower case, because the strip is lowered before the search.
    std::vector<std::string> en, ja;
  };
  const Case cases[] = {
      {1, {"banana", "slip"}, {"バナナ", "すべ"}},
      {6, {"both", "second", "two"}, {"おかわり", "2つ", "ふたつ"}},
      {9, {"fill", "full", "slot"}, {"うめ", "いっぱい", "アイテム欄"}},
      {15, {"ball", "cheap"}, {"ボール", "安い"}},
      {17, {"string", "change"}, {"ひも", "おつり"}},
      {18, {"small", "shrink", "light"}, {"小さく", "ライト"}},
  };
  Strings s = Strings::loadLanguages(AssetRoot(kAssets), {"en", "ja"});
  for (const Case& c : cases) {
    // Keys carry two digits: floor 6 gives floor_goal_06 and floor 15 gives floor_goal_15.
    std::string key =
        std::string("floor_goal_") + (c.floor < 10 ? "0" : "") + std::to_string(c.floor);
    std::string en = s.table(kEnglish).at(key);
    // Works on a copy, so the table keeps its capitals. The unsigned char matters: tolower is
    // undefined for negative values, which bytes beyond ASCII become where char is signed.
    std::transform(en.begin(), en.end(), en.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    const std::string& ja = s.table(kJapanese).at(key);
    for (const std::string& word : c.en)
      EXPECT_EQ(en.find(word), std::string::npos) << key << " gives away \"" << word << "\"";
    for (const std::string& word : c.ja)
      EXPECT_EQ(ja.find(word), std::string::npos) << key << " (ja) gives away \"" << word << "\"";
  }
}

// A hint points at the trick; it is no list of steps, in either language.
TEST(LanguageTables, NoHintIsAListOfSteps) {
  // The comma in "first," lets a hint speak of the first floor, while "First, ..." is caught once
  // lowered.
  const std::vector<std::string> steps_en = {"first,", "step", "after that"};
  const std::vector<std::string> steps_ja = {"まずは", "先に", "てから", "あとは"};
  Strings s = Strings::loadLanguages(AssetRoot(kAssets), {"en", "ja"});
  // Covers the 20 floors without a gap: at() below throws if a floor has no hint in one of the
  // languages.
  for (int floor = 1; floor <= 20; ++floor) {
    std::string key = std::string("hint_stage") + (floor < 10 ? "0" : "") + std::to_string(floor);
    std::string en = s.table(kEnglish).at(key);
    std::transform(en.begin(), en.end(), en.begin(),
                   [](unsigned char ch) { return char(std::tolower(ch)); });
    const std::string& ja = s.table(kJapanese).at(key);
    for (const std::string& word : steps_en)
      EXPECT_EQ(en.find(word), std::string::npos) << key << ": \"" << word << "\"";
    for (const std::string& word : steps_ja)
      EXPECT_EQ(ja.find(word), std::string::npos) << key << " (ja): \"" << word << "\"";
  }
}

TEST(SystemLanguage, JapaneseOnlyForTagsNamingIt) {
  // Beginning with "ja" is not enough: the code must end there or be followed by a separator such
  // as "_", "-" or ".". That is what keeps "jam", another language's code, in English.
  const std::pair<const char*, Language> cases[] = {
      {"ja_JP.UTF-8", kJapanese}, {"ja-JP", kJapanese},     {"ja", kJapanese},
      {"ja.UTF-8", kJapanese},    {"ja_JP@cjk", kJapanese}, {"en_GB.UTF-8", kEnglish},
      {"en-US", kEnglish},        {"C.UTF-8", kEnglish},    {"", kEnglish},
      {"jv_ID", kEnglish},        {"jam", kEnglish},        {"POSIX", kEnglish},
  };
  for (auto& [tag, expected] : cases) EXPECT_EQ(systemLanguage(tag), expected) << tag;
}

TEST(StartLanguage, TheStoresChoiceElseTheSystems) {
  struct Case {
    std::optional<int> stored;
    const char* system;
    Language expected;
    const char* why;
  };
  const Case cases[] = {
      {std::nullopt, "ja_JP.UTF-8", kJapanese, "first start on a Japanese system"},
      {std::nullopt, "en_US.UTF-8", kEnglish, "first start elsewhere"},
      {std::nullopt, "", kEnglish, "no system language (tests, headless runs)"},
      {0, "ja_JP.UTF-8", kEnglish, "the player chose English"},
      {1, "en_US.UTF-8", kJapanese, "the player chose Japanese"},
      {7, "ja-JP", kJapanese, "a value that is no language: the system decides"},
      {-1, "", kEnglish, "a value that is no language, no system language"},
  };
  for (const Case& c : cases) {
    MemoryStore store;
    // Leaves the key absent for nullopt. That differs from storing 0, which is a real choice of
    // English and wins over a Japanese system.
    if (c.stored) store.set(saved::kLanguage, *c.stored);
    EXPECT_EQ(startLanguage(store, c.system), c.expected) << c.why;
  }
}

// The texts the last frame drew from the string table: object name -> (key, text drawn).
std::map<std::string, std::pair<std::string, std::string>> drawnTexts(Session& h) {
  std::map<std::string, std::pair<std::string, std::string>> out;
  for (const DrawItem& d : h.engine().drawList().items) {
    // Drops pictures and texts that belong to no object, since the key has to be looked up on the
    // object.
    if (d.kind != DrawItem::Kind::Text || !d.object) continue;
    GameObject* o = h.engine().scene()->findAny(*d.object);
    // An object gone from the scene is skipped, and so is one with a literal, whose words do not
    // come from the table. If two objects share a name, the one drawn last is kept.
    if (o && o->text() && o->text()->literal.empty()) out[*d.object] = {o->text()->key, *d.text};
  }
  return out;
}

TEST(StartLanguage, AStoredChoiceIsShownFromTheFirstFrameAndNothingIsSavedWithoutOne) {
  TempDir dir;
  std::string folder = dir.create("goingup-store");
  {
    // This session ends with the block, before the second one opens the same folder.
    Session fresh({kAssets, folder});
    fresh.scene("title");
    EXPECT_EQ(fresh.engine().strings().language(), size_t(kEnglish));
    // Indexing the map with a name that was not drawn yields empty strings, so a missing logo
    // fails the comparison and does not crash.
    EXPECT_EQ(drawnTexts(fresh)["logo_label"].second, "Going Up");
    // A language taken from the system must not be written down, or it would count as the player's
    // choice at later starts.
    EXPECT_EQ(fresh.store().all().count(saved::kLanguage), 0u) << "no choice made, none saved";
    fresh.store().set(saved::kLanguage, kJapanese);
  }
  Session again({kAssets, folder});
  again.scene("title");
  EXPECT_EQ(again.engine().strings().language(), size_t(kJapanese));
  EXPECT_EQ(drawnTexts(again)["logo_label"].second, "上へまいります");
}

TEST(LanguageSwitch, EveryTextOfEveryScreenIsRedrawnInTheNewLanguageAtOnce) {
  // A separate copy of the tables, so the expected words do not depend on the engine's own
  // language state.
  Strings tables = Strings::loadLanguages(AssetRoot(kAssets), {"en", "ja"});
  for (const std::string& name : game::sceneNames(AssetRoot(kAssets))) {
    Session h({kAssets, ""});
    // These values are global and could be left over from another test, so they are set before the
    // scene loads.
    Inisial::stage = Inisial::end_stage = 1;
    h.scene(name);
    // Japanese first and English second, so the second pass has to undo a switch and cannot pass
    // on a language that never changed.
    for (Language language : {kJapanese, kEnglish}) {
      h.engine().setLanguage(size_t(language));
      // One step is all the engine gets: a text refreshed a frame late would still show the old
      // language.
      h.step();
      for (auto& [object, drawn] : drawnTexts(h)) {
        auto it = tables.table(language).find(drawn.first);
        if (it == tables.table(language).end()) continue;  // a missing text: named above
        EXPECT_EQ(drawn.second, it->second)
            << name << ": " << object << " (" << drawn.first << ") in language " << language;
      }
    }
  }
}

TEST(LanguageSwitch, AnAdvertOnScreenChangesItsWordsToo) {
  Session h({kAssets, ""});
  offlineAds(h.engine())->setFill(true, false);
  Inisial::stage = Inisial::end_stage = 1;
  Inisial::all_money = 1500;
  h.scene("stage01");
  // Waits a tenth of a second longer than the load delay, so the advert is ready when the coin
  // button is tapped.
  h.wait(offlineAds(h.engine())->config().loadDelay + 0.1);
  h.tap(Target::name("Coin_Btn"));
  // Gathers the words of each text drawn, with or without a scene object; drawnTexts would leave
  // out those without one.
  auto words = [&] {
    std::set<std::string> out;
    for (const DrawItem& d : h.engine().drawList().items)
      if (d.kind == DrawItem::Kind::Text && d.text) out.insert(*d.text);
    return out;
  };
  // An ASSERT, because without an advert on screen the last check, that "Advert" is gone, would
  // pass for no reason.
  ASSERT_EQ(words().count("Advert"), 1u) << "the coin video is on screen";
  h.engine().setLanguage(kJapanese);
  h.step();
  EXPECT_EQ(words().count("広告"), 1u);
  EXPECT_EQ(words().count("Advert"), 0u);
}

TEST(LanguageButton, SwitchesToTheOtherLanguageKeepsTheChoiceAndNamesTheNextOne) {
  TempAssets a;
  a.file("sq.svg", kSquareSvg);
  // Each table's btn_language names the other language, so the label swaps by the ordinary redraw
  // when the language changes.
  a.file("texts/en/language.json", R"({"btn_language": "日本語", "hello": "Hello"})");
  a.file("texts/ja/language.json", R"({"btn_language": "English", "hello": "こんにちは"})");
  a.file("scenes/s.json", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "Language_Btn", "position": [360, 640], "sprite": "sq.svg",
       "button": {"click": "Language_Btn.Language_Touch"}, "components": [{"type": "Language_Btn"}],
       "children": [{"name": "label", "text": {"key": "btn_language"}}]},
      {"name": "greeting", "position": [360, 200], "text": {"key": "hello"}}]}]})");
  MemoryStore store;
  Log log;
  EngineServices s;
  s.assets = AssetRoot(a.root());
  s.registry = &game::registry();
  s.store = &store;
  s.log = &log;
  s.strings = Strings::loadLanguages(s.assets, {"en", "ja"});
  Engine engine(std::move(s));
  engine.loadSceneNow("s");
  // A tap is two frames at the button's centre, a press and then a release. wentDown is cleared
  // for the second, so it counts as one press. No step follows the release, so the checks after a
  // tap see that very frame.
  auto tap = [&] {
    PointerInput p;
    p.position = {360, 640};
    p.held = p.wentDown = true;
    engine.step(1.0f / 60, p);
    p.held = p.wentDown = false;
    p.wentUp = true;
    engine.step(1.0f / 60, p);
  };
  auto drawn = [&](const std::string& object) {
    for (const DrawItem& d : engine.drawList().items)
      if (d.kind == DrawItem::Kind::Text && *d.object == object) return *d.text;
    return std::string();
  };
  engine.step(1.0f / 60, {});
  EXPECT_EQ(drawn("label"), "日本語") << "the button names the language it switches to";
  tap();
  EXPECT_EQ(engine.strings().language(), size_t(kJapanese));
  EXPECT_EQ(store.get(saved::kLanguage), kJapanese);
  EXPECT_EQ(drawn("greeting"), "こんにちは") << "redrawn in the frame of the tap";
  EXPECT_EQ(drawn("label"), "English");
  tap();
  EXPECT_EQ(engine.strings().language(), size_t(kEnglish));
  // Compares the whole store: the second tap overwrote the first choice, English is kept as an
  // explicit value, and nothing else was saved.
  EXPECT_EQ(store.all(), (std::map<std::string, int>{{saved::kLanguage, kEnglish}}));
  EXPECT_EQ(drawn("greeting"), "Hello");
}

TEST(LanguageButton, InTheSettingsAndThePausePopupsSwitchesTheScreenAndIsKeptForTheNextStart) {
  TempDir dir;
  std::string folder = dir.create("goingup-store");
  {
    Session h({kAssets, folder});
    h.scene("title");
    h.tap(Target::name("Settings_Btn"));
    EXPECT_EQ(drawnTexts(h)["Language_Btn_label"].second, "日本語");
    h.tap(Target::name("Language_Btn"));
    // The title screen behind the popup changes along with the popup's own texts.
    EXPECT_EQ(drawnTexts(h)["logo_label"].second, "上へまいります");
    EXPECT_EQ(drawnTexts(h)["settings_title"].second, "設定");
    EXPECT_EQ(drawnTexts(h)["Language_Btn_label"].second, "English");
    EXPECT_EQ(h.store().get(saved::kLanguage), kJapanese);
  }
  Session again({kAssets, folder});
  Inisial::stage = Inisial::end_stage = 1;
  again.scene("stage01");
  again.tap(Target::name("Pause_Btn"));
  EXPECT_EQ(drawnTexts(again)["pause_title"].second, "ひと休み") << "the choice was kept";
  again.tap(Target::name("Language_Btn"));
  EXPECT_EQ(drawnTexts(again)["pause_title"].second, "Paused") << "switched while paused";
  EXPECT_TRUE(again.engine().paused()) << "the switch leaves the pause as it is";
  EXPECT_EQ(again.store().get(saved::kLanguage), kEnglish);
}

TEST(LanguageFallback, AMissingTranslationShowsTheBaseLanguagesText) {
  TempAssets a;
  a.file("texts/en/a.json", R"({"both": "Both", "only_en": "English only"})");
  a.file("texts/ja/a.json", R"({"both": "両方", "only_ja": "日本語だけ"})");
  Strings s = Strings::loadLanguages(AssetRoot(a.root()), {"en", "ja"});
  s.pickLanguage(kJapanese);
  EXPECT_EQ(s.get("both"), "両方");
  EXPECT_EQ(s.get("only_en"), "English only") << "a gap in Japanese shows the English";
  EXPECT_EQ(s.get("nowhere"), "nowhere") << "a gap in both shows the key";
  EXPECT_TRUE(s.has("only_en"));
  // True of the Japanese table even while Japanese is picked: has() answers for the base language,
  // the first in the list.
  EXPECT_FALSE(s.has("only_ja")) << "scenes may name only what the base language has";
  // With two languages the valid indexes are 0 and 1.
  s.pickLanguage(5);
  EXPECT_EQ(s.language(), size_t(kJapanese)) << "an index past the last is ignored";
}

}  // namespace
}  // namespace gu::test
