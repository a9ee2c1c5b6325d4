#pragma once
// The sheet "Import Local Mail": the user points the window's archive at a mailbox file or
// folder (or an Apple Mail store), sees what kind of source was recognised and about how
// many messages it holds, learns why it cannot be read when it cannot, and starts the
// import with an account label and a retention class. The import itself is the window
// model's activity; the sheet closes as soon as it has started.
#include <QFileDialog>
#include <QString>
#include <cstdint>
#include <optional>

#include "VellumboxApp/Model/ImportSources.h"
#include "VellumboxApp/Views/Sheets/SheetChrome.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vb {

class ArchiveSetupModel;
class ChosenPathRow;

class ImportSheet final : public SheetChrome {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  struct State {
    std::optional<QString> source;
    MailSourceKind kind = MailSourceKind::unknown;
    QString accountName;
    QString retentionClass = QStringLiteral("business");
    std::int64_t estimated = -1;  // negative: no estimate
    bool counting = false;  // the source is being recognised and counted
    std::optional<QString> accessNote;
    std::optional<AccessProblem> access;

    bool confirmEnabled() const {
      return source && kind != MailSourceKind::unknown && !access && !counting;
    }
  };

  ImportSheet(ArchiveSetupModel& model, QWidget* parent);
  const State& state() const { return state_; }

  // Takes a source: recognises it, checks access and estimates its size in the background,
  // the sheet saying it is looking meanwhile; a result for a source no longer chosen is
  // dropped.
  void apply(const QString& path);
  // Takes the Apple Mail store in ~/Library/Mail when there is one.
  void useAppleMail();

  // The account label proposed for a source.
  static QString suggestedName(const QString& path, MailSourceKind kind);
  // Why a source cannot be read, in the interface language.
  static QString explanation(const AccessProblem& problem);

 private:
  void takePending();
  // The Open panel for one file or one folder.
  void choose();
  void chooseInPanel(const QString& near);
  void confirm();
  void update();

  ArchiveSetupModel& model_;
  State state_;
  ChosenPathRow* source_;
  QWidget* detectedRows_;
  QLabel* detected_;
  QWidget* counting_;  // the busy mark before "counting…"
  QLabel* messages_;
  QWidget* unrecognised_;
  QWidget* accessNotice_;
  QLabel* accessText_;
  QPushButton* chooseMyself_;
  QLabel* accessNote_;
  QWidget* accessNoteRow_;
  QGroupBox* outlookNote_;
  QLineEdit* accountName_;
  QComboBox* retentionClass_;
};

}  // namespace vb
