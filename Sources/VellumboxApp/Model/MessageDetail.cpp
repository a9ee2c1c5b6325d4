#include "VellumboxApp/Model/MessageDetail.h"

#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

MessageDetail::MessageDetail(MailArchive& archive, MessageRow messageRow) : row(std::move(messageRow)) {
  try {
    message.emplace(archive.rawMessage(row));
  } catch (const std::exception& error) {
    loadError = localised(error);
  }
}

}  // namespace vb
