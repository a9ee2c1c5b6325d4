#pragma once
// The reading pane's model of one message: its list row, the parsed stored message and
// the failure met while reading it. Built off the main thread; building never throws.
#include <optional>
#include <string>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "MailCore/ParsedMessage.h"

namespace vb {

class MailArchive;

struct MessageDetail {
  // Reads, decrypts and parses the stored message of `row`; what fails goes to loadError
  // (an erased message, a shredded key, a damaged record).
  MessageDetail(MailArchive& archive, MessageRow row);

  MessageRow row;
  std::optional<ParsedMessage> message;
  std::optional<std::string> loadError;
};

}  // namespace vb
