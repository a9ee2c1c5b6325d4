#pragma once
// Messages written out as .eml files: the archived bytes exactly as received, written
// atomically (a reader never sees half a file), dated with the message's own date.
#include <QString>
#include <optional>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "Foundation/Bytes.h"

namespace vb {

// Writes `bytes` to `path` through a temporary file moved into place; the file's
// modification time becomes `sentAt` when there is one. False when nothing was written.
bool writeEmlFile(const QString& path, const Bytes& bytes, const std::optional<Date>& sentAt);

}  // namespace vb
