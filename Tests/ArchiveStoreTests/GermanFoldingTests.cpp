#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/GermanFolding.h"

using namespace vb;
namespace gf = vb::GermanFolding;

using Strings = std::vector<std::string>;

TEST(GermanFolding, Expansion) {
  struct Case {
    const char* text;
    const char* expanded;
  };
  const Case cases[] = {
      {"", ""},
      {"Kontoauszug", "Kontoauszug"},
      {"Gr\xC3\xBC\xC3\x9F" "e", "Gruesse"},
      {"\xE1\xBA\x9E", "SS"},                    // capital sharp s
      {"\xC3\x9F", "ss"},
      {"\xC3\x86gir", "Aegir"},                  // Æ
      {"\xC3\xA5", "aa"},                        // å
      {"\xC3\x98resund", "Oeresund"},            // Ø
      {"a\xCC\x88rger", "aerger"},               // decomposed ä
      {"\xE2\x84\xAB" "rhus", "Aarhus"},         // Ångström sign is Å
      {"\xC3\x84\xC3\x96\xC3\x9C", "AeOeUe"},
      {"a\xCC\x88\xCC\x81", "a\xCC\x88\xCC\x81"},  // ä with an acute is another character
      {"caf\xC3\xA9", "caf\xC3\xA9"},              // é is not folded
      {"\xD8\x80\xC3\xA4", "\xD8\x80\xC3\xA4"},    // ä after a prepended mark is part of another character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gf::expand(c.text), c.expanded) << c.text;
    EXPECT_EQ(gf::needsExpansion(c.text), std::string(c.text) != c.expanded) << c.text;
  }
}

TEST(GermanFolding, IndexVariants) {
  EXPECT_EQ(gf::indexVariants("", 4000), "");
  EXPECT_EQ(gf::indexVariants("Kontoauszug und Rechnung", 4000), "");
  EXPECT_EQ(gf::indexVariants("Gr\xC3\xBC\xC3\x9F" "e aus Z\xC3\xBCrich und \xC3\x85rhus", 4000),
            "gruesse zuerich aarhus");
  EXPECT_EQ(gf::indexVariants("Z\xC3\xBCrich-S\xC3\xBC" "d", 4000), "zuerich-sued");
  EXPECT_EQ(gf::indexVariants("\xC3\xA4", 4000), "ae");
  EXPECT_EQ(gf::indexVariants("\xC3\x84rger \xC3\x84rger \xC3\xA4rger", 4000), "aerger");
  EXPECT_EQ(gf::indexVariants("B\xC3\xBC" "cher Gr\xC3\xB6\xC3\x9F" "e", 1), "buecher");
  EXPECT_EQ(gf::indexVariants("B\xC3\xBC" "cher Gr\xC3\xB6\xC3\x9F" "e", 0), "buecher");
  EXPECT_EQ(gf::indexVariants("Mail: m\xC3\xBCller@example.org, 2\xC3\xA4", 4000), "mueller 2ae");
  // Characters, not code points or bytes: marks stay with their letter, CR LF separates,
  // an ill-formed byte separates words and is never folded.
  EXPECT_EQ(gf::indexVariants("Z\xC3\xBCrich\r\nS\xC3\xBC" "d", 4000), "zuerich sued");
  EXPECT_EQ(gf::indexVariants("u\xCC\x88" "ber \xC3\xBC\xCC\x81" "ber", 4000), "ueber");
  EXPECT_EQ(gf::indexVariants("\xC3\x84\xFFrger", 4000), "ae");
  EXPECT_EQ(gf::indexVariants("\xE0\xA4\x95\xE0\xA4\xBF\xC3\xA4", 4000), "\xE0\xA4\x95\xE0\xA4\xBF" "ae");
}

TEST(GermanFolding, Contraction) {
  EXPECT_EQ(gf::contract(""), std::nullopt);
  EXPECT_EQ(gf::contract("AEPFEL"), "\xC3\x84PFEL");
  EXPECT_EQ(gf::contract("aEpfel"), "\xC3\xA4pfel");
  EXPECT_EQ(gf::contract("SS", true), "\xC3\x9F");
  EXPECT_EQ(gf::contract("Strasse", false), std::nullopt);
  EXPECT_EQ(gf::contract("Strasse", true), "Stra\xC3\x9F" "e");
  EXPECT_EQ(gf::contract("Haus"), std::nullopt);
  EXPECT_EQ(gf::contract("aee"), "\xC3\xA4" "e");
  EXPECT_EQ(gf::contract("aktuell"), "akt\xC3\xBCll");

  EXPECT_EQ(gf::contractions(""), Strings{});
  EXPECT_EQ(gf::contractions("Muesse"), (Strings{"M\xC3\xBCsse", "M\xC3\xBC\xC3\x9F" "e"}));
  EXPECT_EQ(gf::contractions("Masse"), (Strings{"Ma\xC3\x9F" "e"}));
  EXPECT_EQ(gf::contractions("Buecher"), (Strings{"B\xC3\xBC" "cher"}));
}

TEST(GermanFolding, QueryVariants) {
  struct Case {
    const char* text;
    Strings variants;
  };
  const Case cases[] = {
      {"", {""}},
      {"B\xC3\xBC" "cher", {"B\xC3\xBC" "cher", "Buecher"}},
      {"Buecher", {"Buecher", "B\xC3\xBC" "cher"}},
      {"Strasse", {"Strasse", "Stra\xC3\x9F" "e"}},
      {"Ueberweisung", {"Ueberweisung", "\xC3\x9C" "berweisung"}},
      {"Fu\xC3\x9Fg\xC3\xA4nger", {"Fu\xC3\x9Fg\xC3\xA4nger", "Fussgaenger"}},
      {"Kontoauszug", {"Kontoauszug"}},
      {"Masse", {"Masse", "Ma\xC3\x9F" "e"}},
      {"Ma\xC3\x9F" "e", {"Ma\xC3\x9F" "e", "Masse"}},
  };
  for (const Case& c : cases) EXPECT_EQ(gf::queryVariants(c.text), c.variants) << c.text;
}

TEST(GermanFolding, AWordIsSpelledWithItsLettersWrittenOutInEveryMix) {
  struct Case {
    const char* word;
    Strings spellings;
  };
  const Case cases[] = {
      {"Kontoauszug", {"Kontoauszug"}},
      {"Z\u00FCrich", {"Z\u00FCrich", "Zuerich"}},
      {"Gr\u00FC\u00DF" "e", {"Gr\u00FC\u00DF" "e", "Grue\u00DF" "e", "Gr\u00FCsse", "Gruesse"}},
      {"\u00C6bel\u00F8", {"\u00C6bel\u00F8", "Aebel\u00F8", "\u00C6beloe", "Aebeloe"}},
      {"u\u0308ber", {"u\u0308ber", "ueber"}},
      // Beyond four such letters: the word and the word written out.
      {"\u00E4\u00F6\u00FC\u00E5\u00E6", {"\u00E4\u00F6\u00FC\u00E5\u00E6", "aeoeueaaae"}},
  };
  for (const Case& c : cases) EXPECT_EQ(gf::spellings(c.word), c.spellings) << c.word;
}

// The spelling rule on its own: a typed text finds a text when one of its readings stands
// in one of the text's; ä ö ü å read written out or without marks, ß æ ø written out or
// as they are, case and other marks folded, joiners left out, blanks alike.
TEST(GermanFolding, APatternFindsEveryReadingOfItsWordsAndNoOtherWord) {
  using Anchor = gf::SpellingPattern::Anchor;
  struct Case {
    const char* typed;
    const char* text;
    Anchor anchor;
    bool found;
  };
  const Case cases[] = {
      {"Zurich", "Gr\u00FC\u00DF" "e aus Z\u00FCrich", Anchor::anywhere, true},
      {"Zurich", "Zuerich", Anchor::anywhere, false},
      {"Zuerich", "Z\u00FCrich", Anchor::anywhere, true},
      {"Zuerich", "Zurich", Anchor::anywhere, false},
      {"Z\u00FCrich", "ZUERICH", Anchor::anywhere, true},
      {"Z\u00FCrich", "zurich", Anchor::anywhere, true},
      {"gr\u00FC\u00DF" "e", "GR\u00DCSSE", Anchor::anywhere, true},
      {"Gruesse", "Gr\u00FC\u00DF" "e", Anchor::anywhere, true},
      {"Grusse", "Gr\u00FC\u00DF" "e", Anchor::anywhere, true},
      {"Stra\u00DF" "e", "STRASSE", Anchor::whole, true},
      {"Michael", "Michal", Anchor::anywhere, false},
      {"true", "truncated", Anchor::anywhere, false},
      {"zeroes", "zeros", Anchor::anywhere, false},
      {"Bauer", "Baur", Anchor::anywhere, false},
      {"S\u00F8ren", "Soeren", Anchor::whole, true},
      {"Soren", "S\u00F8ren", Anchor::anywhere, false},  // ø keeps its stroke, as the index keeps it
      {"Geneve", "Gen\u00E8ve", Anchor::whole, true},
      {"Munchen", "M\u00DCNCHEN", Anchor::whole, true},
      {"Aarhus", "\u212Brhus", Anchor::whole, true},  // the Ångström sign is Å
      {"M\u00FCller", "Herr M\u00FCl\u00ADler", Anchor::end, true},
      {"Mueller", "Mu\u0308l\u200Cler", Anchor::whole, true},
      {"Buesum", "B\u00FCs\u00FCm", Anchor::whole, true},
      {"Gr\u00FC\u00DF" "e  Mueller", "gruesse\u00A0M\u00FCller", Anchor::whole, true},
      {"M\u00FCl", "M\u00FCller-L\u00FCdenscheid", Anchor::start, true},
      {"M\u00FCl", "M\u00FCller", Anchor::whole, false},
      {"ler", "M\u00FCller", Anchor::start, false},
      {"ler", "M\u00FCller", Anchor::end, true},
      {"Stras", "Stra\u00DF" "e", Anchor::start, true},
      {"eller", "M\u00FCller", Anchor::anywhere, true},  // in its spelling Mueller
      {"K\u00E4se", "K\u00E6se", Anchor::whole, true},     // both written "ae"
      {"ebel", "\u00C6bel\u00F8", Anchor::anywhere, true},  // beginning inside Æ written out
      {"Aebelo", "\u00C6bel\u00F8", Anchor::start, true},   // ending inside ø written out
      {"\u0130ZM\u0130R", "izmir", Anchor::whole, true},
      {"izmir", "\u0130zmir", Anchor::whole, true},
      {"kapali", "KAPALI", Anchor::whole, true},
      {"kapali", "kapal\u0131", Anchor::whole, false},  // ı is a letter of its own
      {"\u03bf\u03b4\u03bf\u03c2", "\u039f\u0394\u039f\u03a3", Anchor::whole, true},
      {"\u039f\u0394\u039f\u03a3", "\u03bf\u03b4\u03cc\u03c2", Anchor::whole, true},
      {"", "anything", Anchor::anywhere, true},
      // A typed text's readings of plain ASCII, looked for as written before any text is read.
      {"Z\u00FCrich", "Gruesse aus ZUERICH", Anchor::anywhere, true},
      {"Z\u00FCrich", "zurichsee", Anchor::anywhere, true},
      {"Z\u00FCrich", "Zuerch Zrich", Anchor::anywhere, false},
      {"S\u00F8ren", "Soeren Kierkegaard", Anchor::anywhere, true},
      {"S\u00F8ren", "Soren Kierkegaard", Anchor::anywhere, false},
      {"\u03bf\u03b4\u03bf\u03c2", "odos", Anchor::anywhere, false},
      {"Gr\u00FC\u00DF" "e M\u00FCller", "gruesse\tM\u00FCller", Anchor::anywhere, true},
      {"caf\u00E9", "Caf\u00E9 Cafe", Anchor::anywhere, true},
      {"cafe", "CAF\u00C9", Anchor::anywhere, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.text + " / " + std::to_string(static_cast<int>(c.anchor)));
    EXPECT_EQ(gf::SpellingPattern(c.typed).foundIn(c.text, c.anchor), c.found);
    // The text read in full agrees with every shortcut taken for it.
    EXPECT_EQ(gf::SpellingPattern(c.typed).foundIn(gf::SpelledText(c.text), c.anchor), c.found);
    // The index of fields names every text a pattern is found in: one of the typed text's
    // readings stands in the text as that index holds it.
    if (!c.found || !*c.typed) continue;
    const std::optional<std::vector<std::string>> readings = gf::SpellingPattern::indexedReadings(c.typed, 1, 64);
    ASSERT_TRUE(readings);
    const std::string indexed = gf::SpelledText(c.text).indexed();
    EXPECT_TRUE(std::any_of(readings->begin(), readings->end(),
                            [&](const std::string& reading) { return indexed.find(reading) != std::string::npos; }))
        << indexed;
  }
  // A reading shorter than asked, or too many of them, leaves the index out.
  EXPECT_FALSE(gf::SpellingPattern::indexedReadings("due", 3, 16));  // "du" for dü
  EXPECT_FALSE(gf::SpellingPattern::indexedReadings("aeaeaeaeae", 3, 16));
  EXPECT_EQ(gf::SpellingPattern::indexedReadings("Invoice", 3, 16), (std::vector<std::string>{"invoice"}));
}
