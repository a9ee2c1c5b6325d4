#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Foundation/Unicode.h"
#include "MailFormats/Export/ExportNaming.h"

namespace vb {
namespace {

// 2024-03-05 14:07:09 UTC.
constexpr Date march5 = Date::fromSecondsSince1970(1709647629);

std::string nameFor(std::string pattern, std::string subject, std::optional<Date> date = march5,
                    std::string folder = "INBOX", std::int64_t sequence = 1) {
  return ExportNaming{std::move(pattern)}.name(date, subject, "a@example.org", "b@example.org", folder,
                                               "a1b2c3d4e5f60718", sequence, "UTC");
}

TEST(ExportNaming, PatternsAndHostileValues) {
  struct Case {
    std::string pattern, subject, expected;
    std::optional<Date> date = march5;
  };
  const Case cases[] = {
      {"{yyyy}-{MM}-{dd} - {subject}", "Re: Q1/Q2 report", "2024-03-05 - Re- Q1-Q2 report"},
      {"{yyyy}-{MM}-{dd} - {subject}", "", "0000-00-00 -", std::nullopt},
      {"{yyyy}-{MM}-{dd} {HH}.{mm}.{ss} - {subject}", "x", "2024-03-05 14.07.09 - x"},
      {"{subject}", ".hidden", "hidden"},
      {"{subject}", "Report...", "Report"},
      {"{subject}", "Report .", "Report "},
      {"{subject}", "a\r\nb", "a  b"},
      {"{subject}", " . .hidden", "hidden"},
      {"{subject}", "../../etc/passwd", "-..-etc-passwd"},
      {"{subject}", "..", "message"},
      {"{subject}", "a\\b\x01" "c\u200Bd", "a-b c d"},
      {"{seq}-{id}", "x", "1-a1b2c3d4e5f60718"},
      {"{folder} {seq}", "x", "INBOX 1"},
      {"{year} {Subject}", "x", "{year} {Subject}"},
      // The pattern's own text cannot hold a separator or hide the file either.
      {"../{subject}", "x", "-x"},
      {"/etc/{subject}", "x", "-etc-x"},
      {".{subject}", "x", "x"},
      {"{subject}.", "", "message"},
      {"", "x", "message"},
  };
  for (const auto& c : cases) EXPECT_EQ(nameFor(c.pattern, c.subject, c.date), c.expected) << c.pattern << " / " << c.subject;
  EXPECT_EQ(ExportNaming{"{folder} {seq}"}.name(march5, "", "", "", "Archive/2024", "", 12, "UTC"), "Archive-2024 12");
}

TEST(ExportNaming, DatePartsFollowTheTimeZone) {
  ExportNaming naming{"{yyyy}{MM}{dd} {HH}"};
  EXPECT_EQ(naming.name(march5, "", "", "", "", "", 1, "UTC"), "20240305 14");
  EXPECT_EQ(naming.name(march5, "", "", "", "", "", 1, "Asia/Tokyo"), "20240305 23");
  EXPECT_EQ(naming.name(march5, "", "", "", "", "", 1, "America/Los_Angeles"), "20240305 06");
}

TEST(ExportNaming, NamesAreCappedInCharactersAndBytes) {
  EXPECT_EQ(nameFor("{subject}", std::string(300, 'a')), std::string(200, 'a'));
  std::string twoByte;
  for (int i = 0; i < 150; ++i) twoByte += "\u00E9";
  auto cut = nameFor("{subject}", twoByte);
  EXPECT_EQ(cut.size(), 200u);
  EXPECT_EQ(unicode::graphemeCount(cut), 100u);
  // Never inside a character: a three-byte character that would cross 200 bytes goes whole.
  EXPECT_EQ(nameFor("{subject}", std::string(190, 'a') + "\u20AC\u20AC\u20AC\u20AC\u20AC"),
            std::string(190, 'a') + "\u20AC\u20AC\u20AC");
}

TEST(ExportNaming, FolderPathsStayRelative) {
  const std::pair<std::string, std::string> cases[] = {
      {"Archive/2024", "Archive/2024"}, {"Kunden\\Offen", "Kunden/Offen"}, {"../x", "x"},
      {"a:b/.c", "a-b/c"},              {"", "INBOX"},                     {"/", "INBOX"},
      {"..", "INBOX"},                  {"/../..//./", "INBOX"},            {" .. /x", "x"},
      {"a/ b. /c", "a/b/c"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(ExportNaming::folderPath(path), expected) << path;
}

TEST(ExportNaming, DistinguishingPatterns) {
  for (std::string p : {"{dd}", "{seq}", "{subject}", "{id}", "{yyyy} {HH}"}) EXPECT_TRUE(ExportNaming{p}.distinguishesMessages()) << p;
  for (std::string p : {"{yyyy}", "{yyyy}-{MM} {from} {to} {folder}", "fixed"}) EXPECT_FALSE(ExportNaming{p}.distinguishesMessages()) << p;
}

TEST(ExportNaming, VocabularyAndStoredForm) {
  EXPECT_EQ(ExportNaming::allPlaceholders.size(), 12u);
  EXPECT_EQ(ExportNaming::token(ExportNaming::Placeholder::messageID), "{id}");
  EXPECT_EQ(ExportNaming::explanation(ExportNaming::Placeholder::month), "Month, 01\u201312");
  EXPECT_EQ(ExportNaming::placeholderFromRaw("seq"), ExportNaming::Placeholder::sequence);
  EXPECT_FALSE(ExportNaming::placeholderFromRaw("SEQ"));
  nlohmann::json json = ExportNaming{std::string(ExportNaming::dateAndSubject)};
  EXPECT_EQ(json.dump(), R"({"pattern":"{yyyy}-{MM}-{dd} - {subject}"})");
  EXPECT_EQ(json.get<ExportNaming>(), ExportNaming{std::string(ExportNaming::dateAndSubject)});
  EXPECT_THROW(nlohmann::json::object().get<ExportNaming>(), nlohmann::json::exception);
}

TEST(ExportNameAllocator, CountersIgnoreCaseAndKeepNamesWithinTheLimit) {
  ExportNameAllocator allocator;
  EXPECT_EQ(allocator.claim("x", "eml"), "x.eml");
  EXPECT_EQ(allocator.claim("x", "eml"), "x (2).eml");
  EXPECT_EQ(allocator.claim("X", "eml"), "X (3).eml");
  EXPECT_EQ(allocator.claim("y", "eml"), "y.eml");

  std::string longBase(200, 'a');
  EXPECT_EQ(allocator.claim(longBase, "eml"), longBase + ".eml");
  EXPECT_EQ(allocator.claim(longBase, "eml"), std::string(196, 'a') + " (2).eml");
  // A blank uncovered by the cut is trimmed before the suffix.
  std::string spaced = std::string(195, 'a') + " bbbb";
  allocator.claim(spaced, "eml");
  EXPECT_EQ(allocator.claim(spaced, "eml"), std::string(195, 'a') + " (2).eml");
}

}  // namespace
}  // namespace vb
