#pragma once
// The one place where the engines' user-facing messages are looked up in the five report
// languages. The engines build every message in English (a LocalizedMessage); a window or
// a report turns it into the user's language here, by its English format. Covered: the
// refusals of the compliance operations (DisposalRefusal, and ArchiveError's readOnly,
// messageMissing, erased and onLegalHold), the answers a window hears when a write finds
// the archive busy (ArchiveError::busy) or a job is stopped (OperationCancelled), the notes
// of an import (ImportNote, file failures by kind), of a catalog rebuild (RebuildNote, and its
// refusal for want of readable content keys, CatalogRebuildError::noContentKeys), of a
// collection (SyncNote), the phases of a verification (IntegrityPhase) and an unknown
// time zone (TimeZoneError).
#include <optional>
#include <string>
#include <string_view>

#include "Compliance/ReportLanguage.h"
#include "Foundation/LocalizedMessage.h"

namespace vb::messagetranslations {

// The message in `language` with its arguments filled in as LocalizedMessage::text fills
// them; for English, that text itself. Nothing when the format is not in the table.
std::optional<std::string> text(const LocalizedMessage& message, ReportLanguage language);

// The format itself in `language`, its placeholders unfilled; nothing when the table lacks it.
std::optional<std::string_view> format(std::string_view english, ReportLanguage language);

// The text a user reads: the translation, or the English text where there is none.
std::string localised(const LocalizedMessage& message, ReportLanguage language);

}  // namespace vb::messagetranslations
