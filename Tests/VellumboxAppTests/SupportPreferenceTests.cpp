// Support/ preferences without Qt: defaults, wrong types, recent archives, regimes, the
// live-search rule, the language choice and the start-up timeline.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "Support/ScratchFolder.h"
#include "VellumboxApp/Support/AppLanguage.h"
#include "VellumboxApp/Support/BootTiming.h"
#include "VellumboxApp/Support/Preferences.h"

namespace vb {
namespace {

// Checks stored settings, the recent-archive list, the language choice and the start-up timeline
// without any Qt store behind them. The preference and language tests build their own
// MemoryPreferenceStore, so a value set in one cannot reach another. They write through setValue
// or a helper, then read back with the typed readers, which fall back to the default table. The
// timeline tests instead share the process-wide BootTiming, whose sink a fixture points at its own
// list of lines and releases afterwards.
TEST(Preferences, AnEmptyStoreReadsEveryDefault) {
  MemoryPreferenceStore store;
  EXPECT_EQ(readString(store, prefkey::appLanguage), "system");
  EXPECT_TRUE(readBool(store, prefkey::reopenLastArchive));
  EXPECT_EQ(readInteger(store, prefkey::pageSize), 200);
  EXPECT_EQ(readDouble(store, prefkey::messageFontSize), 13.0);
  EXPECT_EQ(readString(store, prefkey::defaultExcludedMailboxes), "Trash, Junk, Spam");
  EXPECT_EQ(readString(store, prefkey::exportNamePattern), "{yyyy}-{MM}-{dd} - {subject}");
  EXPECT_FALSE(readBool(store, prefkey::internetRemoteContent));
  EXPECT_TRUE(readStrings(store, prefkey::recentArchives).empty());
  // Reading a default must not store it: after the reads above, every listed key is still absent,
  // so a stored choice stays distinguishable from a default.
  for (const PreferenceDefault& entry : preferenceDefaults()) EXPECT_FALSE(store.value(entry.key)) << entry.key;
  // A key outside the default table throws instead of yielding an empty value.
  EXPECT_THROW(preferenceDefault("AppleLanguages"), std::out_of_range);
}

// Text is not parsed as a number ("500" still reads as 200) and the integer 0 is not a boolean
// false. The two number types do convert: integer 15 reads as 15.0 and 50.0 reads as 50.
TEST(Preferences, WrongTypesReadAsDefaults) {
  MemoryPreferenceStore store;
  store.setValue(prefkey::pageSize, std::string("500"));
  store.setValue(prefkey::liveSearch, std::int64_t{0});
  store.setValue(prefkey::messageFontSize, std::int64_t{15});
  store.setValue(prefkey::defaultBatchSize, 50.0);
  EXPECT_EQ(readInteger(store, prefkey::pageSize), 200);
  EXPECT_TRUE(readBool(store, prefkey::liveSearch));
  EXPECT_EQ(readDouble(store, prefkey::messageFontSize), 15.0);
  EXPECT_EQ(readInteger(store, prefkey::defaultBatchSize), 50);
  // Only a stored boolean false stops the reopening.
  store.setValue(prefkey::reopenLastArchive, std::string("false"));
  // The text "false" has the wrong type, so it counts as unset and the default, true, applies.
  EXPECT_TRUE(reopensLastArchive(store));
  store.setValue(prefkey::reopenLastArchive, false);
  EXPECT_FALSE(reopensLastArchive(store));
}

TEST(Preferences, RecentArchivesKeepTenMostRecentFirst) {
  testing::ScratchFolder scratch;
  MemoryPreferenceStore store;
  std::vector<std::string> paths;
  for (int i = 0; i < 11; ++i) {
    paths.push_back((scratch.path() / ("A" + std::to_string(i) + ".vellumbox")).string());
    // The folders must really exist, because existingRecentArchives checks the disk further down.
    std::filesystem::create_directory(paths.back());
    rememberRecentArchive(store, paths.back());
  }
  std::vector<std::string> recent = readStrings(store, prefkey::recentArchives);
  ASSERT_EQ(recent.size(), 10u);
  EXPECT_EQ(recent.front(), paths[10]);
  // Eleven paths went in and ten are kept, so A0 dropped off the end and A1 is now the oldest.
  EXPECT_EQ(recent.back(), paths[1]);
  // Remembering a listed path moves it to the front: no second copy appears and nothing else is
  // pushed out.
  rememberRecentArchive(store, paths[5]);
  recent = readStrings(store, prefkey::recentArchives);
  EXPECT_EQ(recent.size(), 10u);
  EXPECT_EQ(recent.front(), paths[5]);
  EXPECT_EQ(std::count(recent.begin(), recent.end(), paths[5]), 1);

  // Missing archives are filtered only on reading. Nine are offered, while the stored list keeps
  // all ten.
  std::filesystem::remove(paths[7]);
  const std::vector<std::string> existing = existingRecentArchives(store);
  EXPECT_EQ(existing.size(), 9u);
  EXPECT_EQ(std::find(existing.begin(), existing.end(), paths[7]), existing.end());
  EXPECT_EQ(readStrings(store, prefkey::recentArchives).size(), 10u);

  // A match on either path is enough: the first is not in the list, the second is, so ten entries
  // become nine.
  forgetRecentArchive(store, "/elsewhere/link.vellumbox", paths[5]);
  EXPECT_EQ(readStrings(store, prefkey::recentArchives).size(), 9u);
}

TEST(Preferences, RegimesListReadsLooselyAndWritesSorted) {
  MemoryPreferenceStore store;
  EXPECT_EQ(readDefaultRegimes(store), (std::set<std::string>{"ch-gebuev"}));
  // Pieces are split at commas and trimmed, and empty ones are dropped: this text gives two
  // regimes, not five pieces.
  store.setValue(prefkey::defaultRegimes, std::string(" de-gobd ,, ch-gebuev,"));
  std::set<std::string> regimes = readDefaultRegimes(store);
  EXPECT_EQ(regimes, (std::set<std::string>{"ch-gebuev", "de-gobd"}));
  regimes.insert("eu-gdpr");
  writeDefaultRegimes(store, regimes);
  // The set keeps its entries in order, so the written text is sorted and has no blanks, whatever
  // was read.
  EXPECT_EQ(readString(store, prefkey::defaultRegimes), "ch-gebuev,de-gobd,eu-gdpr");
}

TEST(Preferences, LiveSearchTurnsOffOnceForLargeArchives) {
  MemoryPreferenceStore store;
  // The limit is inclusive: 250,000 leaves live search on and stores nothing, while 250,001 stores
  // false.
  EXPECT_TRUE(applyLiveSearchDefault(store, 250'000));
  EXPECT_FALSE(store.value(prefkey::liveSearch));
  EXPECT_FALSE(applyLiveSearchDefault(store, 250'001));
  EXPECT_EQ(store.value(prefkey::liveSearch), PreferenceValue(false));
  // A stored true is the user's own choice and outranks the size rule, even at 900,000 messages.
  store.setValue(prefkey::liveSearch, true);
  EXPECT_TRUE(applyLiveSearchDefault(store, 900'000));
}

TEST(AppLanguage, StoredChoiceAndLanguageCodes) {
  MemoryPreferenceStore store;
  EXPECT_EQ(currentAppLanguage(store), AppLanguage::system);
  // Codes are matched exactly, letter case included, and anything unknown reads as the system
  // language.
  for (const char* unknown : {"pt", "", "DE"}) {
    store.setValue(prefkey::appLanguage, std::string(unknown));
    EXPECT_EQ(currentAppLanguage(store), AppLanguage::system) << unknown;
  }
  chooseAppLanguage(store, AppLanguage::french);
  EXPECT_EQ(readString(store, prefkey::appLanguage), "fr");
  EXPECT_EQ(currentAppLanguage(store), AppLanguage::french);

  EXPECT_EQ(label(AppLanguage::german), "Deutsch");
  EXPECT_EQ(label(AppLanguage::spanish), "Espa\u00F1ol");
  EXPECT_EQ(label(AppLanguage::system), "System language");

  EXPECT_EQ(interfaceLanguageCode(AppLanguage::english, {"de-CH"}), "en");
  // The first system language that has an interface wins, in list order: pt-BR has none, so it-CH
  // gives "it" although "de" follows.
  EXPECT_EQ(interfaceLanguageCode(AppLanguage::system, {"pt-BR", "it-CH", "de"}), "it");
  EXPECT_EQ(interfaceLanguageCode(AppLanguage::system, {"pt-BR"}), "en");
  EXPECT_EQ(interfaceLanguageCode(AppLanguage::system, {}), "en");
  // Unlike interfaceLanguageCode, this does not require an interface in that language:
  // "pt_BR.UTF-8" is cut to "pt". English remains the answer for an empty list.
  EXPECT_EQ(languageCode(AppLanguage::system, {"pt_BR.UTF-8"}), "pt");
  EXPECT_EQ(languageCode(AppLanguage::system, {}), "en");
  EXPECT_EQ(languageCode(AppLanguage::german, {"fr"}), "de");
}

// Collects the timeline's lines in memory for the length of one test.
class BootTimingLines : public ::testing::Test {
 protected:
  void SetUp() override {
    BootTiming::setSink([this](const std::string& line) { lines.push_back(line); });
  }
  // The sink holds a pointer to this fixture, so it has to go before the fixture is destroyed.
  void TearDown() override { BootTiming::setSink(nullptr); }
  // The text after the "<ms> ms " prefix.
  std::string event(std::size_t i) const { return lines.at(i).substr(lines.at(i).find(" ms ") + 4); }
  std::vector<std::string> lines;
};

TEST_F(BootTimingLines, MarksMeasuresAndHandOffs) {
  // Guards the unit and the epoch: the start is in seconds since 1970, later than 1.6e9 and not
  // after now.
  EXPECT_GT(BootTiming::start().secondsSince1970, 1.6e9);
  EXPECT_LE(BootTiming::start().secondsSince1970, Date::now().secondsSince1970);
  // No body has been handed over yet, so there is no start to measure from and the line says -1
  // ms.
  BootTiming::painted();
  BootTiming::markOnce("first window");
  BootTiming::markOnce("first window");
  // Kilobytes are rounded down: 2047 bytes show as 1 KB.
  BootTiming::handoff(2047, 0);
  // The exception passes through, yet the measurement is still logged. With the repeated mark
  // dropped, that makes five lines.
  EXPECT_THROW(BootTiming::measure("folders", []() -> int { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_EQ(BootTiming::measure("tags", [] { return 7; }), 7);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(event(0), "body 0 painted after -1 ms");
  EXPECT_EQ(event(1), "first window");
  EXPECT_EQ(event(2), "body 1 handed to WebKit (1 KB, 0 images)");
  EXPECT_EQ(event(3).rfind("folders took ", 0), 0u) << event(3);
  EXPECT_EQ(lines[1].find(" ms "), 6u) << lines[1];  // right-aligned in six places
}

TEST_F(BootTimingLines, TotalsLargestFirstAndTheWatchdog) {
  // The totals are the process's: windows of other tests may have added to them already,
  // so these are named for this test alone.
  const Date now = Date::now();
  // The second argument is when the work began; the time since then is added to the named total.
  // The short work is entered first but totals about 4 ms against 500, so it must be reported
  // last.
  BootTiming::accumulate("short test work", Date::fromSecondsSince1970(now.secondsSince1970 - 0.002));
  BootTiming::accumulate("long test work", Date::fromSecondsSince1970(now.secondsSince1970 - 0.5));
  BootTiming::accumulate("short test work", Date::fromSecondsSince1970(now.secondsSince1970 - 0.002));
  BootTiming::reportTotals();
  const auto lineOf = [&](const std::string& name) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (event(i).rfind(name + ": ", 0) == 0) return i;
    // An absent name gives lines.size(), so the two assertions below prove both presence and
    // order.
    return lines.size();
  };
  const std::size_t longer = lineOf("long test work");
  const std::size_t shorter = lineOf("short test work");
  ASSERT_LT(longer, shorter);
  ASSERT_LT(shorter, lines.size());
  EXPECT_EQ(event(longer).rfind("long test work: 1 calls, ", 0), 0u) << event(longer);
  EXPECT_EQ(event(shorter).rfind("short test work: 2 calls, ", 0), 0u) << event(shorter);

  lines.clear();
  BootTiming::Watchdog watchdog(1.0, Date::fromSecondsSince1970(100.0));
  EXPECT_TRUE(watchdog.tick(Date::fromSecondsSince1970(100.05)));
  EXPECT_TRUE(watchdog.tick(Date::fromSecondsSince1970(100.10)));
  EXPECT_TRUE(lines.empty());
  // The gap since the previous tick is reported whole: 100.10 to 100.55 is 450 ms. The earlier
  // gaps of 50 ms stayed silent.
  EXPECT_TRUE(watchdog.tick(Date::fromSecondsSince1970(100.55)));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(event(0), "main thread busy for 450 ms");
  // One second after the start the watch is over, and false tells the caller to stop ticking.
  EXPECT_FALSE(watchdog.tick(Date::fromSecondsSince1970(101.0)));
  EXPECT_EQ(BootTiming::milliseconds(12.4, 6), "    12 ms");
}

}  // namespace
}  // namespace vb
