#pragma once
// The one-page overview of the archive open in a window: its name and folder, nine
// headline figures, the accounts it collects from, the compression for mail collected
// from now on, what the archive folder occupies on disk and which kinds of attachment
// take the most space. It reads the window model's properties only and is redrawn when
// one of them changes.
#include <QCoreApplication>
#include <QScrollArea>
#include <functional>
#include <string>

#include "VellumboxApp/Model/OrganisationModel.h"

class QVBoxLayout;

namespace vb {

class AppModel;

class ArchiveSummaryView final : public QScrollArea {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr int rowWidth = 520;

  explicit ArchiveSummaryView(AppModel& model, QWidget* parent = nullptr);

  // The display name of a disk-usage part ("packs" → "Messages and attachments").
  static QString partName(const std::string& id);
  // The "Space saved" figure and its tooltip: "—" and "Nothing is stored yet." without mail.
  struct SpaceSaved {
    QString value;
    QString help;
  };
  static SpaceSaved spaceSaved(const Catalog::Stats& stats);

 // The account commands, whose operations the accounts screens own; the window installs
  // them. A command without its operation is shown disabled.
  struct AccountCommands {
    std::function<void(const AccountRow&)> edit;
    std::function<void(const AccountRow&)> rename;
    std::function<void(const AccountRow&)> remove;
    std::function<void()> confirmRemoval;
    std::function<void(const AccountRow&)> renewSignIn;
    std::function<void()> mergeDuplicates;
  };
  void setAccountCommands(AccountCommands commands);

 private:
  void rebuild();
  void addFigures(QVBoxLayout* column, QWidget* page);
  void addAccounts(QVBoxLayout* column, QWidget* page);
  void addStorage(QVBoxLayout* column, QWidget* page);
  void addDiskUsage(QVBoxLayout* column, QWidget* page);
  void addAttachmentTypes(QVBoxLayout* column, QWidget* page);
  void presentRemoval();

  AppModel& model_;
  AccountCommands commands_;
  bool rebuildQueued_ = false;
  bool removalShown_ = false;
};

}  // namespace vb
