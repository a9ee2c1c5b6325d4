#pragma once
// Attachment contents stored in more than one message of the open archive, largest saving
// first, with the space that storing each once saves; for a chosen file, the messages that
// carry it. From a file the user jumps to a message, copies its SHA-256 or searches for
// its name. Only reads.
#include <QCoreApplication>
#include <QWidget>
#include <optional>
#include <vector>

#include "VellumboxApp/Model/OrganisationModel.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QStackedWidget;

namespace vb {

class SearchModel;

class DuplicateFilesView final : public QWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // Shows a file's messages by searching `search`.
  DuplicateFilesView(OrganisationModel& model, SearchModel& search, QWidget* parent = nullptr);

  // Reloads the list in the background; the chosen file stays chosen.
  void load();
  // Chooses a file (none: no file) and lists the messages that carry it.
  void select(const std::optional<std::string>& contentHash);
  const std::vector<Catalog::DuplicateFile>& duplicates() const { return duplicates_; }
  const std::vector<Catalog::SharedAttachment>& carriers() const { return carriers_; }
  bool loading() const { return loading_; }
  // "Search for This File Name": All Mail narrowed to the messages with an attachment of
  // that name.
  void searchForFileName(const std::string& name);

  // "%@ files · %@ saved" over the listed files.
  static QString summary(const std::vector<Catalog::DuplicateFile>& files);

 private:
  void loadCarriers();
  void showList();
  void showCarriers();
  void openMenu(const QPoint& at);

  OrganisationModel& model_;
  SearchModel& search_;
  std::vector<Catalog::DuplicateFile> duplicates_;
  std::optional<Catalog::DuplicateFile> selected_;
  std::vector<Catalog::SharedAttachment> carriers_;
  bool loading_ = true;
  QLabel* summary_;
  QStackedWidget* content_;
  QListWidget* files_;
  QWidget* carriersPane_;
  QLabel* carriersHeading_;
  QListWidget* carrierList_;
  // Why the list could not be read; empty when it was.
  QLabel* failure_;
};

}  // namespace vb
