#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Compliance/Journal/AuditEntry.h"
#include "Compliance/Journal/ChainSeal.h"
#include "Compliance/LegalHold.h"
#include "Support/HostileJSON.h"

namespace vb {
namespace {

using testing::withDeepMember;
using testing::withManyKeys;

TEST(HostileJSON, ComplianceReadersRefuseDeepNestingAndTooManyKeys) {
  LegalHold hold;
  hold.id = "H1";
  hold.name = "Alpine";
  const std::string holdText = hold.toJSON(JSONDateForm::secondsSince1970).dump();
  ASSERT_NO_THROW(LegalHold::fromPayload(holdText, JSONDateForm::secondsSince1970));

  ChainSeal seal;
  seal.sealNumber = 3;
  seal.chainHead = std::string(64, 'a');
  const std::string sealText = seal.fileText();
  ASSERT_NO_THROW(ChainSeal::fromFileText(sealText));

  AuditEntry entry;
  entry.seq = 1;
  entry.actor = "anna";
  entry.details = {{"name", "A"}};
  entry.previousHash = std::string(64, '0');
  entry.entryHash = entry.computedHash();
  const std::string line = entry.jsonLine();
  ASSERT_TRUE(AuditEntry::fromJSONLine(line));

  for (const auto& hostile : {withDeepMember, withManyKeys}) {
    try {
      LegalHold::fromPayload(hostile(holdText), JSONDateForm::secondsSince1970);
      ADD_FAILURE() << "hold accepted";
    } catch (const DecodingError& e) {
      EXPECT_EQ(e.kind, DecodingError::Kind::dataCorrupted);
      EXPECT_TRUE(e.debugDescription.starts_with("The data nests deeper") ||
                  e.debugDescription.starts_with("An object holds more"))
          << e.debugDescription;
    }
    EXPECT_THROW(ChainSeal::fromFileText(hostile(sealText)), ChainSeal::DecodingError);
    EXPECT_FALSE(AuditEntry::fromJSONLine(hostile(line)));
  }
}

}  // namespace
}  // namespace vb
