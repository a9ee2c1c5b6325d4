/*
 * These tests pin down how a legal hold is compared, stored and read, and how a set of holds
 * decides whether a message is kept. Most cases start from one sample hold, change a single thing
 * and check the effect. Stored JSON must read back to an equal hold, while one faulty required
 * field rejects the whole hold with the path of the fault. The set tests then show why that
 * strictness is harmless to evidence: a hold that can't be read makes the set answer yes for any
 * message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Compliance/LegalHold.h"

using namespace vb;
using json = nlohmann::ordered_json;

namespace {

LegalHold sampleHold() {
  // Both kinds of optional date are covered: dateFrom is set and the end date is absent, so the
  // stored text must contain the first and leave out the second.
  HoldCriteria criteria{{"a@example.ch", "b@example.ch"}, {"INBOX/Legal"}, Date{1577836800}, std::nullopt,
                        {"merger"}, {std::string(64, 'a')}};
  return LegalHold{"6F1C0E52-0000-4000-8000-000000000001", "Project Alpine", "Litigation", "Legal department",
                   Date{1700000000.5}, std::nullopt, criteria};
}

}  // namespace

TEST(LegalHold, ActiveAndEmpty) {
  LegalHold hold = sampleHold();
  EXPECT_TRUE(hold.isActive());
  hold.releasedAt = Date::now().addingSeconds(86400 * 365);  // a release in the future already counts
  EXPECT_FALSE(hold.isActive());

  HoldCriteria empty;
  EXPECT_TRUE(empty.isEmpty());
  HoldCriteria onlyDateTo = empty;
  onlyDateTo.dateTo = Date{0};
  EXPECT_FALSE(onlyDateTo.isEmpty());
  HoldCriteria emptyText = empty;
  // One empty string still counts as an entry, so emptiness depends on the length of the list and
  // not on its text.
  emptyText.participants = {""};
  EXPECT_FALSE(emptyText.isEmpty());
}

TEST(LegalHold, EqualityIsFieldByFieldAndOrderSensitive) {
  LegalHold a = sampleHold();
  LegalHold b = a;
  std::swap(b.criteria.participants[0], b.criteria.participants[1]);
  EXPECT_FALSE(a == b);
  // U+00E9 and e followed by U+0301 are canonically equivalent. Equality treats them as one name,
  // so the hashes must agree too, or unordered containers would miss equal holds.
  LegalHold composed = a;
  composed.name = "Caf\u00e9";
  LegalHold decomposed = a;
  decomposed.name = "Cafe\u0301";
  EXPECT_TRUE(composed == decomposed);
  EXPECT_EQ(std::hash<LegalHold>{}(composed), std::hash<LegalHold>{}(decomposed));
}

TEST(LegalHold, StoredFormRoundTripsInEveryDateForm) {
  for (JSONDateForm form : {JSONDateForm::secondsSince1970, JSONDateForm::secondsSinceReferenceDate, JSONDateForm::iso8601}) {
    LegalHold hold = sampleHold();
    if (form == JSONDateForm::iso8601) hold.createdAt = Date{1700000000};  // that form keeps whole seconds
    hold.releasedAt = Date{1800000000};
    json stored = hold.toJSON(form);
    EXPECT_EQ(LegalHold::fromPayload(stored.dump(), form), hold);
  }
  LegalHold hold = sampleHold();
  json stored = hold.toJSON(JSONDateForm::secondsSince1970);
  // Comparing the text also fixes the key order, since ordered_json keeps insertion order. Unset
  // dates are left out rather than written as null.
  EXPECT_EQ(stored.dump(),
            R"({"id":"6F1C0E52-0000-4000-8000-000000000001","name":"Project Alpine","reason":"Litigation",)"
            R"("custodian":"Legal department","createdAt":1700000000.5,"criteria":{"participants":["a@example.ch",)"
            R"("b@example.ch"],"folders":["INBOX/Legal"],"dateFrom":1577836800.0,"searchTerms":["merger"],)"
            R"("pinnedMessageHashes":[")" + std::string(64, 'a') + R"("]}})");

  HoldCriteria noDates{{}, {}, std::nullopt, std::nullopt, {}, {}};
  json c = noDates.toJSON(JSONDateForm::secondsSince1970);
  EXPECT_FALSE(c.contains("dateFrom"));
  EXPECT_FALSE(c.contains("dateTo"));
  EXPECT_EQ(HoldCriteria::fromJSON(c, JSONDateForm::secondsSince1970), noDates);

  // Reading is more lenient than writing: a null release date means not released, and an unknown
  // key is ignored.
  stored["releasedAt"] = nullptr;
  stored["unknown"] = 1;
  EXPECT_TRUE(LegalHold::fromJSON(stored, JSONDateForm::secondsSince1970).isActive());
}

TEST(LegalHold, ReadingFailsAsAWhole) {
  const json good = sampleHold().toJSON(JSONDateForm::secondsSince1970);
  struct Case {
    const char* what;
    json hold;
    std::string path;
  };
  std::vector<Case> cases;
  {
    json j = good;
    j["criteria"].erase("pinnedMessageHashes");
    cases.push_back({"missing list", j, "criteria.pinnedMessageHashes"});
  }
  {
    json j = good;
    // List positions in the path count from zero, so the number 5 in second place is reported as
    // participants[1].
    j["criteria"]["participants"] = json::array({"a", 5});
    cases.push_back({"number in list", j, "criteria.participants[1]"});
  }
  {
    json j = good;
    j["name"] = nullptr;
    cases.push_back({"null required", j, "name"});
  }
  {
    json j = good;
    j["createdAt"] = "2020-01-01T00:00:00Z";
    cases.push_back({"date in another form", j, "createdAt"});
  }
  {
    json j = good;
    j.erase("criteria");
    cases.push_back({"missing criteria", j, "criteria"});
  }
  for (const Case& c : cases) {
    try {
      LegalHold::fromJSON(c.hold, JSONDateForm::secondsSince1970);
      // Reached only if reading did not throw; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.what;
    } catch (const DecodingError& e) {
      EXPECT_EQ(e.codingPath, c.path) << c.what;
    }
  }
  // An empty list is valid, unlike the missing list in the first case.
  json emptyPins = good;
  emptyPins["criteria"]["pinnedMessageHashes"] = json::array();
  EXPECT_TRUE(LegalHold::fromJSON(emptyPins, JSONDateForm::secondsSince1970).criteria.pinnedMessageHashes.empty());
  EXPECT_THROW(LegalHold::fromPayload("{not json", JSONDateForm::secondsSince1970), DecodingError);
}

TEST(HoldSet, AnUnreadableHoldHoldsEverything) {
  LegalHold active = sampleHold();
  LegalHold released = sampleHold();
  released.id = "released";
  released.releasedAt = Date{1800000000};
  const auto form = JSONDateForm::secondsSince1970;
  std::vector<HoldSet::StoredHold> stored{{active.id, active.toJSON(form).dump()},
                                          {released.id, released.toJSON(form).dump()}};
  HoldSet complete = HoldSet::read(stored, form);
  EXPECT_TRUE(complete.isComplete());
  ASSERT_EQ(complete.activeHolds().size(), 1u);
  EXPECT_EQ(complete.activeHolds()[0].id, active.id);
  // With all holds readable, the predicate alone decides, and it is asked about active holds only:
  // matching just the released one gives false.
  EXPECT_FALSE(complete.holdsMessage([](const LegalHold&) { return false; }));
  EXPECT_TRUE(complete.holdsMessage([&](const LegalHold& h) { return h.id == active.id; }));
  EXPECT_FALSE(complete.holdsMessage([&](const LegalHold& h) { return h.id == released.id; }));

  // The id is stored beside the payload, so the entry can still be named although its payload
  // lacks the reason and other required keys.
  stored.push_back({"broken", R"({"id":"broken","name":"x"})"});
  HoldSet partial = HoldSet::read(stored, form);
  EXPECT_FALSE(partial.isComplete());
  ASSERT_EQ(partial.unreadable().size(), 1u);
  EXPECT_EQ(partial.unreadable()[0].id, "broken");
  EXPECT_NE(partial.unreadable()[0].error.find("reason"), std::string::npos);
  EXPECT_EQ(partial.readable().size(), 2u);
  // The same predicate gave false for the complete set; the one unreadable entry turns the answer
  // to true.
  EXPECT_TRUE(partial.holdsMessage([](const LegalHold&) { return false; }));
}
