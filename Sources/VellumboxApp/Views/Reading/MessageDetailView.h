#pragma once
// The reading pane: the detail column of an archive window. It shows the reading model's
// `detail` as one scrolling page — header (subject, sender picture and chip, recipients,
// flag badges, state banners, every header line on request), the provenance band, a place
// for the attachment strip, the remote-content notice and the body, as HTML through the
// installed MessageBodyView or as plain text, then the message's tags and notes — a loading
// state while a large message is read, and an empty state otherwise. The subject drags the
// message out as an .eml file; the page has the message's context menu. It confirms every
// erasure asked for from the toolbar or a context menu. It reads only the model and acts
// only through it.
#include <QCoreApplication>
#include <QWidget>
#include <QPoint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VellumboxApp/Support/Localisation.h"
#include "VellumboxApp/Views/List/MessageActionModels.h"

class QLabel;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;
class QMessageBox;

namespace vb {

class MessageBodyView;
class WrappedTextView;
namespace readingpane {
struct FlagBadge;
}
class ReadingModel;
struct MessageDetail;

class MessageDetailView : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // Shows what `models.reading` read; the message's actions reach the other models.
  MessageDetailView(const MessageActionModels& models, QWidget* parent);

  // Recorded with an erasure from this pane as it stands, whatever the interface language:
  // records keep one wording that every reader of the journal finds, and the confirmation
  // shows the reason as it will be recorded.
  static constexpr const char* defaultEraseReason = "Data subject request under GDPR Art. 17";

  // The pane's four fixed colours: the message is always dark ink on white paper.
  static QColor paper();
  static QColor ink();
  static QColor inkSecondary();
  static QColor hairline();

  // The message's mailbox flags, one badge per flag in the badges' order, each with the
  // mailboxes in its tooltip: the symbol and the flag's name on a capsule of its colour, or,
  // compact, the coloured symbol alone.
  static QWidget* flagBadgeRow(const std::vector<readingpane::FlagBadge>& badges, bool compact, QWidget* parent);

 protected:
  // Dragging the subject out carries the message as an .eml file.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void dragMessageOut();
  void refresh();
  void showMessage(const MessageDetail& detail);
  void showBody(const MessageDetail& detail);
  // The reading pane's text size ("messageFontSize"), in points.
  double messageFontPoints() const;
  void askToErase();
  QWidget* header(const MessageDetail& detail);
  QWidget* senderLine(const MessageDetail& detail);
  QWidget* recipientLine(const QString& label, const MessageDetail& detail, const char* field);
  QWidget* provenanceSection(const MessageDetail& detail);
  QWidget* remoteNotice(const MessageDetail& detail);
  QWidget* emptyState();
  QWidget* loadingState();
  // A person's chip and its menu, without its label.
  QToolButton* contactChip(const std::string& name, const std::string& address, bool sender);

  MessageActionModels models_;
  ReadingModel& model_;
  QStackedLayout* stack_ = nullptr;
  QWidget* loading_ = nullptr;
  QWidget* empty_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* pageLayout_ = nullptr;
  QWidget* header_ = nullptr;
  QWidget* provenance_ = nullptr;
  QWidget* attachmentSlot_ = nullptr;
  QWidget* notice_ = nullptr;
  MessageBodyView* htmlBody_ = nullptr;
  WrappedTextView* plainBody_ = nullptr;
  // The detail whose plain text plainBody_ shows; none while it shows another text.
  std::shared_ptr<const MessageDetail> plainShownFrom_;
  QWidget* notes_ = nullptr;
  QMessageBox* eraseConfirmation_ = nullptr;

  bool showProvenance_ = false;
  bool expandedRemoteHosts_ = false;
  int htmlHeight_ = 480;
  std::int64_t shownRowID_ = -1;
  std::optional<QPoint> subjectPress_;
  std::string eraseRequester_;
};

}  // namespace vb
