#pragma once
// The account sheet: adds an IMAP account to the open archive in three steps (address,
// sign-in, mailboxes) and starts its first collection. The sheet draws the state kept in
// SyncSheetState and the window model's connection test; it keeps nothing of its own but
// its widgets. The form is rebuilt when what it shows changes shape and keeps the focus
// and the cursor of the field being typed in.
#include <QCoreApplication>
#include <memory>

#include "VellumboxApp/Model/SyncSheetState.h"
#include "VellumboxApp/Views/Sheets/SheetChrome.h"

class QFormLayout;
class QLabel;
class QPushButton;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace vb {

class AccountsModel;

class SyncSheet final : public SheetChrome {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  SyncSheet(AccountsModel& model, QWidget* parent, SyncSheetState::Options options = {});
  ~SyncSheet() override;

  SyncSheetState& state() { return *state_; }
  // Opens links (approval pages, provider help); the desktop's browser unless replaced.
  std::function<void(const QString& url)> openLink;

 protected:
  void done(int result) override;

 private:
  // Redraws once the current event is handled: a field's own signal may have caused it.
  void scheduleRefresh();
  void refresh();
  QString shapeOfForm() const;
  void rebuildForm();
  void fitHeight();
  void buildAddressStep(QVBoxLayout* form);
  void buildSignInStep(QVBoxLayout* form);
  void buildMailboxStep(QVBoxLayout* form);
  void buildProviderSection(QVBoxLayout* form);
  void buildProviderServer(QVBoxLayout* form);
  void buildManualServer(QVBoxLayout* form);
  void addAccountLabel(QFormLayout* rows);
  void refreshStepStrip();
  // True when the report shown changed.
  bool refreshConnectionPanel();
  void refreshLiveTexts();

  std::unique_ptr<SyncSheetState> state_;
  bool refreshPending_ = false;
  QString formShape_;
  SyncSheetState::Step shownStep_ = SyncSheetState::Step::address;
  QWidget* stepStrip_;
  QScrollArea* formScroll_;
  QWidget* page_;
  QVBoxLayout* pageLayout_;
  QWidget* form_ = nullptr;
  QWidget* panel_;
  QPushButton* testButton_;
  QProgressBar* testing_;
  QLabel* testStatus_;
  QScrollArea* reportScroll_;
  const void* shownReport_ = nullptr;
  bool reportShown_ = false;
  // Texts inside the form that change without changing its shape.
  QLabel* scopeExplanation_ = nullptr;
  QWidget* dateWarning_ = nullptr;
  QLabel* moveNote_ = nullptr;
};

}  // namespace vb
