/*
 * Shows one file by first putting up its facts and then swapping in a richer preview once a
 * background read has decided what the file is. The constructor starts that read, its outcome goes
 * to present(), which picks the widget, and both steps change the content through
 * replacePreview(). A read that fails leaves the facts standing and kind_ empty.
 */
#include "VellumboxApp/Views/Previews/PreviewView.h"

#include <QFileInfo>
#include <QThreadPool>
#include <QVBoxLayout>

#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Views/Previews/PreviewCalendar.h"
#include "VellumboxApp/Views/Previews/PreviewContainer.h"
#include "VellumboxApp/Views/Previews/PreviewDocuments.h"
#include "VellumboxApp/Views/Previews/PreviewMessage.h"
#include "VellumboxApp/Views/Previews/PreviewTable.h"

namespace vb {

FilePreviewView::FilePreviewView(QString path, std::string mimeType, int depth, bool opensLinks, QWidget* parent)
    : QWidget(parent), path_(std::move(path)), mimeType_(std::move(mimeType)), depth_(depth), opensLinks_(opensLinks) {
  setObjectName(QStringLiteral("FilePreviewView"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  // Needs layout_, so it comes after the layout is made.
  replacePreview(makeFileFacts(path_, this));
  // Reading and parsing up to 64 MiB must not hold up the window.
  runInBackground(
      *QThreadPool::globalInstance(), this, [path = path_, mime = mimeType_] { return PreviewKind::read(path, mime); },
      [this](BackgroundOutcome<PreviewKind> outcome) {
        if (outcome.succeeded()) present(std::move(*outcome.value));
      });
}

void FilePreviewView::present(PreviewKind loaded) {
  // Set for facts too, so an empty kind_ means that no decision has arrived. The cases below
  // dereference the part that belongs to their kind without a check, so the reader has to have
  // filled it.
  kind_ = loaded.kind;
  switch (loaded.kind) {
    case PreviewKind::Kind::calendar:
      return replacePreview(makeCalendarPreview(*loaded.calendar, this));
    case PreviewKind::Kind::table:
      return replacePreview(new TablePreviewView(std::move(*loaded.table), this));
    case PreviewKind::Kind::container:
      return replacePreview(new ContainerPreviewView(loaded.bytes, path_, depth_, opensLinks_, this));
    case PreviewKind::Kind::message:
      return replacePreview(makeNestedMessagePreview(*loaded.message, this));
    case PreviewKind::Kind::pdf:
      // PDFs and pictures are handed the path, not loaded data, so the file must still be on disk
      // now.
      return replacePreview(makePdfPreview(path_, opensLinks_, this));
    case PreviewKind::Kind::image:
      return replacePreview(new ImagePreview(path_, this));
    case PreviewKind::Kind::markdown:
      return replacePreview(makeMarkdownPreview(*loaded.markdown, *loaded.text, opensLinks_, this));
    case PreviewKind::Kind::text:
      return replacePreview(makeTextPreview(*loaded.text, this));
    case PreviewKind::Kind::facts:
      return replacePreview(makeFileFacts(path_, this));
  }
}

void FilePreviewView::replacePreview(QWidget* preview) {
  // Null only on the first call, from the constructor. The old widget is hidden at once because
  // deleteLater() waits for the event loop, and until then it would remain visible beside the new
  // one.
  if (preview_) {
    layout_->removeWidget(preview_);
    preview_->hide();
    preview_->deleteLater();
  }
  preview_ = preview;
  layout_->addWidget(preview_);
}

}  // namespace vb
