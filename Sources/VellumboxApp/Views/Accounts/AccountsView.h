#pragma once
// The accounts screen of an archive window's centre column: the archive's automatic
// collection (SyncScheduleView) first, then every account of the archive, collected (IMAP)
// accounts before imported ones, each with a coloured state dot, its name, a line on its
// state and its message count. The selected account is the window model's
// selectedAccountID, which the account detail pane shows. A bar along the bottom adds,
// removes and collects accounts; each row's context menu collects, edits, renames and
// removes its account. Without accounts an empty-state panel invites the user to add one.
#include <QColor>
#include <QPixmap>
#include <QCoreApplication>
#include <QWidget>
#include <optional>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Support/Localisation.h"

class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace vb {

class SyncScheduleView;

class OrganisationModel;

class AccountsView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // An account's state as the screens show it.
  struct AccountState {
    enum class Kind { imported, expired, online, neverCollected };
    Kind kind;
    QColor colour;
    LocalizedMessage detail;  // the line under the account's name
    LocalizedMessage label;   // the short name of the state
  };
  // Only the kind "imap", exactly, is collected; an account whose user name is among the
  // expired sign-ins is expired before it is online.
  static AccountState state(const AccountRow& account, const AccountsModel& accounts);

  // Counts each account's messages as `organisation` has them.
  AccountsView(AccountsModel& model, const OrganisationModel& organisation, QWidget* parent);
  SyncScheduleView* scheduleView() const { return schedule_; }
  // The rows in the order shown: IMAP accounts, then the others, each in the model's order.
  std::vector<AccountRow> shownAccounts() const;
  // The context menu of one account's row.
  QMenu* menuFor(const AccountRow& account, QWidget* parent);

 protected:
  // Up and Down on the focused list move the selection.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The account of the model's selection; none when no account has that id.
  std::optional<AccountRow> selectedAccount() const;
  void rebuildRows();
  void showSelection();

  AccountsModel& model_;
  const OrganisationModel& organisation_;
  SyncScheduleView* schedule_;
  QWidget* rows_;
  QVBoxLayout* rowsLayout_;
  QWidget* empty_;
  QToolButton* remove_;
  QToolButton* collect_;
};

// The 8-point circle of an account's state colour.
QPixmap accountStateDot(const QColor& colour);
// A centred panel saying there is nothing to show: the "at" symbol, a title and a
// description, for the account screens.
QWidget* accountEmptyPanel(const QString& title, const QString& description, QWidget* parent);

}  // namespace vb
