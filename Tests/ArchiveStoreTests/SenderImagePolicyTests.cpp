/*
 * Checks how a stored sender image policy turns into the one in force, given the app's defaults
 * and the active compliance regimes, and how it is saved as JSON. The first test walks one policy
 * from unauthorised to authorised; the second covers the round trip and damaged input.
 */
#include <gtest/gtest.h>

#include "ArchiveStore/Search/SenderImagePolicy.h"

namespace vb {
namespace {

using Regimes = std::set<ComplianceRegime>;
const Regimes swiss{ComplianceRegime::swissGeBueV};
const Regimes gdpr{ComplianceRegime::euGDPR};
const Regimes german{ComplianceRegime::germanGoBD};

// Starts from all-off settings that do not follow the app default, so a test varies just the two
// switches it names.
SenderImagePolicy own(bool gravatar, bool openLinks = false) {
  SenderImagePolicy policy = SenderImagePolicy::allOff(false);
  policy.gravatarEnabled = gravatar;
  policy.openLinksEnabled = openLinks;
  return policy;
}

TEST(SenderImagePolicy, ResolvesAgainstAppDefaultsAndRegimes) {
  SenderImagePolicy appAllowsAll{true, true, true, true, std::nullopt, std::nullopt, std::nullopt, false};
  SenderImagePolicy stored = SenderImagePolicy::defaultPolicy();

  SenderImagePolicy swissResult = stored.resolved(appAllowsAll, swiss);
  EXPECT_TRUE(swissResult.gravatarEnabled);
  EXPECT_TRUE(swissResult.followsAppDefault);
  EXPECT_EQ(stored.resolved(appAllowsAll, gdpr), SenderImagePolicy::allOff(true));

  // Own settings without an authorisation fall to all-off once the regimes ask for one.
  SenderImagePolicy gravatar = own(true);
  EXPECT_EQ(gravatar.resolved(appAllowsAll, german), gravatar);
  // GoBD alone left the policy as it was, so adding GDPR is what brings the demand for an
  // authorisation.
  Regimes both{ComplianceRegime::germanGoBD, ComplianceRegime::euGDPR};
  EXPECT_EQ(gravatar.resolved(appAllowsAll, both), SenderImagePolicy::allOff(false));
  EXPECT_TRUE(gravatar.needsReauthorisation(both));
  EXPECT_FALSE(gravatar.needsReauthorisation(german));
  // The date alone satisfies the regimes: authorisedBy and reason are still unset here.
  gravatar.authorisedAt = Date{1700000000};
  EXPECT_EQ(gravatar.resolved(appAllowsAll, both), gravatar);

  // Opening links does not count as enabled images, yet it still departs from the default.
  SenderImagePolicy linksOnly = own(false, true);
  EXPECT_FALSE(linksOnly.isEnabled());
  EXPECT_TRUE(linksOnly.departsFromDefault());
  EXPECT_TRUE(SenderImagePolicy::requiresAuthorisation({ComplianceRegime::secRule17a4}));
  EXPECT_FALSE(SenderImagePolicy::requiresAuthorisation({}));
}

TEST(SenderImagePolicy, StoredFormRoundTripsAndReadsMissingKeysAsOff) {
  SenderImagePolicy policy = own(true);
  policy.authorisedBy = "Anna";
  policy.reason = "Marketing review";
  // The half second checks that fractions survive encoding.
  policy.authorisedAt = Date{1700000000.5};
  EXPECT_EQ(SenderImagePolicy::decode(policy.encode()), policy);

  auto sparse = SenderImagePolicy::decode(R"({"bimiEnabled":true})");
  ASSERT_TRUE(sparse);
  EXPECT_TRUE(sparse->bimiEnabled);
  EXPECT_FALSE(sparse->followsAppDefault) << "an absent followsAppDefault means own settings";
  EXPECT_FALSE(sparse->gravatarEnabled);
  // A missing key reads as off, but a value of the wrong type rejects the whole text.
  for (const char* bad : {"", "[]", "{\"gravatarEnabled\":\"yes\"}", "{\"authorisedAt\":\"soon\"}"})
    EXPECT_FALSE(SenderImagePolicy::decode(bad)) << bad;
}

}  // namespace
}  // namespace vb
