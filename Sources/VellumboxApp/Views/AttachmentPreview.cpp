#include "VellumboxApp/Views/AttachmentPreview.h"

namespace vb {

// Placeholder until the preview sheet lands.
void showAttachmentPreview(QWidget*, AppModel&, std::vector<AttachmentRow>, std::size_t) {}
void openWithDefaultApplication(QWidget*, AppModel&, const AttachmentRow&) {}

}  // namespace vb
