// Storing the archive's own settings for reaching the internet when a message is shown.
// The policy and its journal entry go in one transaction: under the regimes that require
// an authorisation, a stored policy without its entry would be an unrecorded decision.
// The entry carries the encoded policy too, for a rebuilt catalog to get it back.
#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/AuditJournal.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

const char* onOff(bool on) { return on ? "on" : "off"; }

}  // namespace

void MailArchive::setSenderImagePolicy(bool gravatar, bool bimi, bool remoteContent, bool openLinks,
                                       bool followsAppDefault, const std::optional<std::string>& authorisedBy,
                                       const std::optional<std::string>& reason) {
  if (isReadOnly()) throw ArchiveError::readOnly();
  SenderImagePolicy policy = SenderImagePolicy::defaultPolicy();
  if (!followsAppDefault) {
    policy = SenderImagePolicy::allOff(false);
    policy.gravatarEnabled = gravatar;
    policy.bimiEnabled = bimi;
    policy.remoteContentEnabled = remoteContent;
    policy.openLinksEnabled = openLinks;
    if (policy.departsFromDefault() && SenderImagePolicy::requiresAuthorisation(manifest().policy.regimes)) {
      std::string name = unicode::trimmed(authorisedBy.value_or(""));
      std::string why = unicode::trimmed(reason.value_or(""));
      if (name.empty() || why.empty()) throw SenderImageError::nameAndReasonRequired();
      policy.authorisedBy = std::move(name);
      policy.reason = std::move(why);
      policy.authorisedAt = Date::now();
    }
  }

  const char* note = "nothing is fetched when a message is opened";
  if (policy.followsAppDefault)
    note = "this archive follows the app's default for reaching the internet";
  else if (policy.isEnabled())
    note = "opening a message may now fetch from other servers, which can tell a sender it was read";

  WriterMutex::Guard writer(writerMutex_);
  catalog_->inTransaction([&] {
    catalog_->setMeta("sender_image_policy", policy.encode());
    journal_->append(AuditAction::policyChanged, std::string("external-content"),
                     {{"mode", policy.followsAppDefault ? "app-default" : "archive"},
                      {"gravatar", onOff(policy.gravatarEnabled)},
                      {"bimi", onOff(policy.bimiEnabled)},
                      {"remote_content", onOff(policy.remoteContentEnabled)},
                      {"open_links", onOff(policy.openLinksEnabled)},
                      {"authorised_by", policy.authorisedBy.value_or("")},
                      {"reason", policy.reason.value_or("")},
                      {"note", note},
                      {"encoded", policy.encode()}});
  });
}

}  // namespace vb
