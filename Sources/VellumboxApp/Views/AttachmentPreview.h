#pragma once
// Looking at a message's attachments without leaving the window, and handing one to the
// program the desktop opens its kind with.
#include <cstddef>
#include <vector>

#include "ArchiveStore/Catalog/CatalogRows.h"

class QWidget;

namespace vb {

class AppModel;

// The preview sheet over `window` (window-modal), showing `attachments` one at a time,
// starting at `first`.
void showAttachmentPreview(QWidget* window, AppModel& model, std::vector<AttachmentRow> attachments,
                           std::size_t first);

// "Open With Default Application": the attachment is written into the window's private
// folder and opened by the desktop.
void openWithDefaultApplication(QWidget* window, AppModel& model, const AttachmentRow& attachment);

}  // namespace vb
