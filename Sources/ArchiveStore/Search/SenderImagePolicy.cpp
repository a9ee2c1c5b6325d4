#include "ArchiveStore/Search/SenderImagePolicy.h"

#include "Foundation/JSONReading.h"

namespace vb {

SenderImagePolicy SenderImagePolicy::allOff(bool followsAppDefault) {
  SenderImagePolicy policy;
  policy.followsAppDefault = followsAppDefault;
  return policy;
}

bool SenderImagePolicy::requiresAuthorisation(const std::set<ComplianceRegime>& regimes) {
  return regimes.count(ComplianceRegime::euGDPR) || regimes.count(ComplianceRegime::secRule17a4);
}

bool SenderImagePolicy::needsReauthorisation(const std::set<ComplianceRegime>& regimes) const {
  return !followsAppDefault && departsFromDefault() && !authorisedAt && requiresAuthorisation(regimes);
}

SenderImagePolicy SenderImagePolicy::resolved(const SenderImagePolicy& appDefault,
                                              const std::set<ComplianceRegime>& regimes) const {
  bool required = requiresAuthorisation(regimes);
  if (followsAppDefault) {
    if (required) return allOff(true);
    SenderImagePolicy policy = appDefault;
    policy.followsAppDefault = true;
    return policy;
  }
  if (required && departsFromDefault() && !authorisedAt) return allOff(false);
  return *this;
}

std::string SenderImagePolicy::encode() const {
  nlohmann::json json{{"gravatarEnabled", gravatarEnabled},
                      {"bimiEnabled", bimiEnabled},
                      {"remoteContentEnabled", remoteContentEnabled},
                      {"openLinksEnabled", openLinksEnabled},
                      {"followsAppDefault", followsAppDefault}};
  if (authorisedBy) json["authorisedBy"] = *authorisedBy;
  if (reason) json["reason"] = *reason;
  if (authorisedAt) json["authorisedAt"] = authorisedAt->secondsSince1970;
  return json.dump();
}

std::optional<SenderImagePolicy> SenderImagePolicy::decode(std::string_view text) {
  try {
    jsonread::json json = jsonread::parse(text, {.maxBytes = 64 * 1024, .maxDepth = 4, .maxKeys = 64});
    const jsonread::json& object = jsonread::object(json, "", "sender image policy");
    auto flag = [&](std::string_view key) {
      const jsonread::json* value = jsonread::optional(object, key);
      return value ? jsonread::boolean(*value, std::string(key)) : false;
    };
    SenderImagePolicy policy;
    policy.gravatarEnabled = flag("gravatarEnabled");
    policy.bimiEnabled = flag("bimiEnabled");
    policy.remoteContentEnabled = flag("remoteContentEnabled");
    policy.openLinksEnabled = flag("openLinksEnabled");
    policy.followsAppDefault = flag("followsAppDefault");
    policy.authorisedBy = jsonread::optionalString(object, "authorisedBy", "");
    policy.reason = jsonread::optionalString(object, "reason", "");
    policy.authorisedAt = jsonread::optionalDate(object, "authorisedAt", JSONDateForm::secondsSince1970, "");
    return policy;
  } catch (const DecodingError&) {
    return std::nullopt;
  }
}

SenderImageError SenderImageError::authorisationRequired() {
  return SenderImageError(
      LocalizedMessage("This archive is kept under a regime where fetching sender pictures has to be authorised."),
      Kind::authorisationRequired);
}

SenderImageError SenderImageError::nameAndReasonRequired() {
  return SenderImageError(
      LocalizedMessage("Turning this on needs a name and a reason \u2014 both go into the audit chain."),
      Kind::nameAndReasonRequired);
}

}  // namespace vb
