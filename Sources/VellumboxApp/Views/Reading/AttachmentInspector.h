#pragma once
// What is known of one attachment, in up to three tabs: File (name, kind, MIME type, sizes,
// placement, pages, pixels or lines, both SHA-256 digests, whether it is stored once and
// shared), Image (what a picture's own metadata says, offered only when it says something)
// and Message (the carrying message, and the other archived messages that carry the same
// bytes, each of which opens in the reading pane). The panel stands beside the preview; the
// reading pane's strip also opens it on its own in a window-modal sheet.
#include <QCoreApplication>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <vector>

#include "VellumboxApp/Model/FileFacts.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Support/ImageMetadata.h"

class QScrollArea;
class QStackedWidget;
class QTabBar;

namespace vb {

struct MessageDetail;

class AttachmentInfoPanel : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  enum class Tab { file, image, message };

  AttachmentInfoPanel(ReadingModel& model, QWidget* parent);

  // Shows `attachment`, whose decoded copy is `file`, carried by `message`. The selected
  // tab stays; the copy's facts, its picture metadata and the other carriers are read anew
  // (a slower earlier read never overwrites a newer one).
  void showAttachment(const AttachmentRow& attachment, const QString& file, const MessageRow& message,
                      const QString& messageSubject, const QString& sender);

  // [file, message], with image between them when the picture metadata says something.
  std::vector<Tab> tabs() const;
  Tab tab() const { return tab_; }
  void setTab(Tab tab);
  const FileFacts& facts() const { return facts_; }
  const ImageMetadata& image() const { return image_; }
  const std::vector<Catalog::SharedAttachment>& alsoIn() const { return alsoIn_; }

  // The map page of a picture's location text ("-33.86880, -70.64830"); invalid when the
  // text is no pair of coordinates.
  static QUrl mapAddress(const QString& locationText);
  // The sender line of a message: its From header's first address, else the catalog's.
  static QString senderOf(const MessageDetail& detail);

 private:
  void load();
  void rebuild();
  QWidget* fileTab();
  QWidget* imageTab();
  QWidget* messageTab();

  ReadingModel& model_;
  AttachmentRow attachment_;
  QString file_;
  MessageRow message_;
  QString messageSubject_;
  QString sender_;
  FileFacts facts_;
  ImageMetadata image_;
  std::vector<Catalog::SharedAttachment> alsoIn_;
  Tab tab_ = Tab::file;
  unsigned long long generation_ = 0;
  QTabBar* picker_ = nullptr;
  QStackedWidget* pages_ = nullptr;
};

// The information panel of the attachment at `position` of `detail`, in a window-modal
// sheet over `window`. Its decoded copy is written first into a private folder of the sheet,
// removed when the sheet closes.
void showAttachmentInformation(QWidget* window, ReadingModel& model, std::shared_ptr<const MessageDetail> detail,
                               std::size_t position);

}  // namespace vb
