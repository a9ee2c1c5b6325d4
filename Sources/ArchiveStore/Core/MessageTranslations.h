#pragma once
// The refusals of the compliance operations in the five report languages. Erasure,
// disposal, data-subject erasure, holds and reclassification refuse with English format
// strings (DisposalRefusal, and ArchiveError's readOnly, messageMissing, erased and
// onLegalHold), and the answers a window hears when a write finds the archive busy
// (ArchiveError::busy) or a job is stopped (OperationCancelled); the interface shows them in
// the user's language by looking the English format up here.
#include <optional>
#include <string>

#include "Compliance/ReportLanguage.h"
#include "Foundation/LocalizedMessage.h"

namespace vb::refusaltranslations {

// The message in `language` with its arguments filled in as LocalizedMessage::text fills
// them; for English, that text itself. Nothing when the format is not one of the refusals.
std::optional<std::string> text(const LocalizedMessage& message, ReportLanguage language);

}  // namespace vb::refusaltranslations
