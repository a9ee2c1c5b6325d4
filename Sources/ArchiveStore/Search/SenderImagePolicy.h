#pragma once
// Whether showing a message may reach the internet: sender pictures (Gravatar), sender
// logos (BIMI), remote content of HTML bodies, and opening links. An archive may carry
// its own settings; under the GDPR and SEC 17a-4 regimes settings that reach out count
// only with a recorded authorisation, and the application's defaults never apply.
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Compliance/RetentionPolicy.h"
#include "Foundation/Date.h"
#include "Foundation/LocalizedMessage.h"

namespace vb {

struct SenderImagePolicy {
  bool gravatarEnabled = false;
  bool bimiEnabled = false;
  bool remoteContentEnabled = false;
  bool openLinksEnabled = false;
  std::optional<std::string> authorisedBy;
  std::optional<std::string> reason;
  std::optional<Date> authorisedAt;
  bool followsAppDefault = true;

  // Everything off; follows the application's defaults. An archive that never stored a
  // policy has this one.
  static SenderImagePolicy defaultPolicy() { return {}; }
  static SenderImagePolicy allOff(bool followsAppDefault);

  bool departsFromDefault() const {
    return gravatarEnabled || bimiEnabled || remoteContentEnabled || openLinksEnabled;
  }
  // Opening links does not count: it fetches nothing by itself.
  bool isEnabled() const { return gravatarEnabled || bimiEnabled || remoteContentEnabled; }
  static bool requiresAuthorisation(const std::set<ComplianceRegime>& regimes);
  bool needsReauthorisation(const std::set<ComplianceRegime>& regimes) const;
  // The policy in force for this stored policy, the application's defaults and the regimes.
  SenderImagePolicy resolved(const SenderImagePolicy& appDefault, const std::set<ComplianceRegime>& regimes) const;

  // Compact JSON; every key optional on reading (absent booleans false). decode gives
  // nothing for a text that is no such object.
  std::string encode() const;
  static std::optional<SenderImagePolicy> decode(std::string_view json);

  friend bool operator==(const SenderImagePolicy&, const SenderImagePolicy&) = default;
};

class SenderImageError : public TranslatableError {
 public:
  enum class Kind { authorisationRequired, nameAndReasonRequired };
  static SenderImageError authorisationRequired();
  static SenderImageError nameAndReasonRequired();
  Kind kind;

 private:
  SenderImageError(LocalizedMessage message, Kind k) : TranslatableError(std::move(message)), kind(k) {}
};

}  // namespace vb
