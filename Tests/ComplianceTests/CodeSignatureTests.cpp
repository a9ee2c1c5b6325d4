/*
 * Checks how a code signature record is described, classified and stored as JSON. The running
 * program's record is shared by all threads, while the table-driven test builds records by hand so
 * that it can cover signatures a Linux build does not have. Each of those records is also sent
 * through JSON text and back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "Compliance/CodeSignature.h"

using namespace vb;
using json = nlohmann::ordered_json;

TEST(CodeSignature, TheRunningProgramIsUnsignedOnLinux) {
  const CodeSignature& current = CodeSignature::current();
  EXPECT_EQ(current, CodeSignature{});
  EXPECT_EQ(current.summary(), "unsigned or the signature does not verify");
  EXPECT_EQ(current.kind(), "");
  EXPECT_FALSE(current.isAttributable());
  EXPECT_FALSE(current.isDistribution());
  // Made once: every thread sees the same record.
  const CodeSignature* seen[4] = {};
  std::vector<std::thread> threads;
  // Each thread writes its own array slot, so no lock is needed; the slots are read after all
  // threads have been joined.
  for (auto& s : seen) threads.emplace_back([&s] { s = &CodeSignature::current(); });
  for (auto& t : threads) t.join();
  // Compares addresses, not contents: an equal copy made per thread would fail.
  for (auto* s : seen) EXPECT_EQ(s, &current);
}

TEST(CodeSignature, SummaryKindAndAttribution) {
  struct Case {
    CodeSignature record;
    const char* summary;
    const char* kind;
    // Needs a record that verifies and names an authority: the Developer ID record whose last flag
    // is false is not attributable.
    bool attributable;
    // Follows from the authority text alone, so it stays true for a Developer ID record that does
    // not verify. The match is case-sensitive: the lower-case authority counts as a development
    // certificate.
    bool distribution;
  };
  const Case cases[] = {
      {{std::nullopt, "TEAM1", std::nullopt, true, true}, "ad-hoc signature — no identity behind it", "", false, false},
      {{std::nullopt, std::nullopt, std::nullopt, false, true}, "signed, authority unavailable", "", false, false},
      {{"Developer ID Application: Example AG (TEAM1)", "TEAM1", "ch.example.app", false, true},
       "Developer ID Application: Example AG (TEAM1) [TEAM1]", "Developer ID", true, true},
      {{"Apple Development: dev@example.ch (XYZ)", std::nullopt, "ch.example.app", false, true},
       "Apple Development: dev@example.ch (XYZ)", "Apple Development certificate", true, false},
      {{"Developer ID Application: Example AG (TEAM1)", "TEAM1", std::nullopt, false, false},
       "unsigned or the signature does not verify", "", false, true},
      {{"developer id application: lower", std::nullopt, std::nullopt, false, true}, "developer id application: lower",
       "Apple Development certificate", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.record.summary(), c.summary);
    EXPECT_EQ(c.record.kind(), c.kind) << c.summary;
    EXPECT_EQ(c.record.isAttributable(), c.attributable) << c.summary;
    EXPECT_EQ(c.record.isDistribution(), c.distribution) << c.summary;
    EXPECT_EQ(CodeSignature::fromJSON(json::parse(c.record.toJSON().dump())), c.record);
  }
}

TEST(CodeSignature, StoredForm) {
  // Absent optional fields are left out, while both flags are written even when false.
  EXPECT_EQ(CodeSignature{}.toJSON().dump(), R"({"isAdHoc":false,"isValid":false})");
  EXPECT_EQ(CodeSignature::fromJSON(json::parse(R"({"authority":null,"isAdHoc":false,"isValid":true})")).authority,
            std::nullopt);
  // Both flags are required and must be real booleans, so 0 is not taken for false. An authority
  // may be null, but not a number.
  for (const char* bad : {R"({"isAdHoc":false})", R"({"isValid":true})", R"({"isAdHoc":0,"isValid":true})",
                          R"({"authority":5,"isAdHoc":false,"isValid":true})"})
    EXPECT_THROW(CodeSignature::fromJSON(json::parse(bad)), DecodingError) << bad;
}
