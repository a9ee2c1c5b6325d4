#pragma once
// The status line at the end of an export: every figure the engine returned for it, in
// the interface language, so that nothing that went wrong stays out of sight.
#include <optional>
#include <string>

#include "ArchiveStore/Export/EvidenceExport.h"
#include "ArchiveStore/Export/PortableExport.h"
#include "ArchiveStore/Export/TransportArchive.h"

namespace vb::exportreport {

// "Exported 3 messages to <folder>" (or, cancelled, "Export stopped after 3 messages —
// what was written is in <folder>"), then each figure that applies after " · ": messages
// not exported, pages set plainly, not journalled, attachments embedded, PDFs without
// their attachments.
std::string evidenceLine(const EvidenceExport::Summary& summary, const std::string& folderName);

// "Portable export: 3 messages, 2 attachments", the warning when bodies were left to the
// .eml files, messages not exported, not journalled, and the .zip's name and size.
std::string portableLine(const PortableExport::Result& result, const std::optional<TransportArchive::Result>& zip);

// A portable export cancelled after `handled` messages: what the folder holds and that it
// is marked incomplete.
std::string portableCancelledLine(std::int64_t handled, const std::string& folderName);

}  // namespace vb::exportreport
