#pragma once
// Looking at a message's attachments without leaving the window, and handing one to the
// program the desktop opens its kind with.
#include <cstddef>
#include <functional>
#include <vector>

#include "VellumboxApp/Model/PreviewSession.h"
#include "VellumboxApp/Model/ReadingModel.h"

class QString;
class QUrl;
class QWidget;

namespace vb {


// The preview sheet over `window` (window-modal), showing `attachments` one at a time,
// starting at `first`.
void showAttachmentPreview(QWidget* window, ReadingModel& model, std::vector<AttachmentRow> attachments,
                           std::size_t first);

// "Open With Default Application": the attachment is written into the window's private
// folder and opened by the desktop.
void openWithDefaultApplication(QWidget* window, ReadingModel& model, const AttachmentRow& attachment);

// The same for a file that already lies on disk (a preview's copy, a container member): a
// copy of it goes into the window's private folder, removed when the window goes, and that
// copy is opened. A file that could run as a program (or a .desktop entry) asks first.
void openFileWithDefaultApplication(QWidget* window, const QString& path);

// How a file or link is handed to the desktop: QDesktopServices::openUrl unless a test installs
// its own.
using DefaultApplicationOpener = std::function<bool(const QUrl& file)>;
void setDefaultApplicationOpener(DefaultApplicationOpener opener);
bool handToDesktop(const QUrl& url);

}  // namespace vb
