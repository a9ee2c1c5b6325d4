/*
 * Checks what a person typed to approve a disposal and builds the refusals that stop a run.
 * checkEntries looks only at the approval's own fields and throws the first problem it finds. The
 * factories below pair a Kind, which code can test, with a translatable text for the person.
 * Refusals that depend on the archive's policy or on how its messages are stored are not raised by
 * checkEntries, so passing it does not by itself mean that a disposal may run.
 */
#include "ArchiveStore/Core/DisposalApproval.h"

#include "Foundation/Unicode.h"

namespace vb {

// Trimming serves the tests only: " DISPOSE " passes and "dispose" does not, while approvedBy and
// reason keep their outer spaces for whoever records them.
void DisposalApproval::checkEntries() const {
  if (unicode::trimmed(confirmation) != requiredPhrase) throw DisposalRefusal::confirmationMismatch();
  if (unicode::trimmed(approvedBy).empty()) throw DisposalRefusal::noApprover();
  if (unicode::trimmed(reason).empty()) throw DisposalRefusal::noReason();
  if (messageIDs.empty()) throw DisposalRefusal::nothingApproved();
}

DisposalRefusal DisposalRefusal::notPermitted() {
  return {Kind::notPermitted,
          LocalizedMessage("This archive is set to report retention only, so nothing can be deleted. Change the "
                           "disposal setting in the retention policy first \u2014 and note that even then, disposal "
                           "only ever happens when a person approves a reviewed list.")};
}

// The phrase is filled in from requiredPhrase, so the text shown cannot drift from the one
// compared.
DisposalRefusal DisposalRefusal::confirmationMismatch() {
  return {Kind::confirmationMismatch,
          LocalizedMessage("Type %@ exactly to confirm.", std::string(DisposalApproval::requiredPhrase))};
}

DisposalRefusal DisposalRefusal::nothingApproved() {
  return {Kind::nothingApproved, LocalizedMessage("No messages were approved for disposal.")};
}

DisposalRefusal DisposalRefusal::noApprover() {
  return {Kind::noApprover, LocalizedMessage("Record who is approving this disposal.")};
}

DisposalRefusal DisposalRefusal::noReason() {
  return {Kind::noReason, LocalizedMessage("Record why these messages are being disposed of.")};
}

DisposalRefusal DisposalRefusal::shreddingUnavailable(bool writeOnce) {
  return {Kind::shreddingUnavailable,
          LocalizedMessage(writeOnce ? "This archive stores messages unencrypted, so there is no key to destroy. "
                                       "Disposal would mean rewriting WORM media, which the archive will not do."
                                     : "This archive stores messages unencrypted, so there is no key to destroy. "
                                       "Disposal would mean rewriting the archive's pack files, which the archive "
                                       "will not do.")};
}

// Shares its Kind with shreddingUnavailable, and operator== compares kinds alone, so the two
// refusals are equal; only the message tells one old record from a wholly unencrypted archive.
DisposalRefusal DisposalRefusal::storedUnencrypted(std::int64_t messageID, bool writeOnce) {
  return {Kind::shreddingUnavailable,
          LocalizedMessage(writeOnce ? "Message %@ was stored unencrypted, before crypto-shredding was turned on, so "
                                       "there is no key to destroy. Erasing it would mean rewriting WORM media, which "
                                       "the archive will not do."
                                     : "Message %@ was stored unencrypted, before crypto-shredding was turned on, so "
                                       "there is no key to destroy. Erasing it would mean rewriting the archive's pack "
                                       "files, which the archive will not do.",
                           std::to_string(messageID))};
}

}  // namespace vb
