#pragma once
// The 200 most frequent senders of the archive on screen, with the number and size of
// their messages; a click shows everything the sender appears in. The list always belongs
// to the archive the window shows now: it empties when another archive opens and a
// result for an archive no longer shown is dropped.
#include <QCoreApplication>
#include <QListWidget>
#include <vector>

#include "VellumboxApp/Model/OrganisationModel.h"

namespace vb {


class SearchModel;

class SendersView final : public QListWidget {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  static constexpr std::int64_t limit = 200;

  // Shows a sender's mail by searching `search`.
  SendersView(OrganisationModel& model, SearchModel& search, QWidget* parent = nullptr);
  const std::vector<ArchiveBrowsing::SenderCount>& senders() const { return senders_; }
  // Reads the senders of the archive open now, in the background.
  void load();

  // The row commands, also those of the context menu.
  void showAllMail(const std::string& address);
  void onlyMessagesTheySent(const std::string& address);
  void copyAddress(const std::string& address);
  void exportCorrespondence(const std::string& address);

 private:
  void show(std::vector<ArchiveBrowsing::SenderCount> senders);
  void openMenu(const QPoint& at);

  OrganisationModel& model_;
  SearchModel& search_;
  std::vector<ArchiveBrowsing::SenderCount> senders_;
};

}  // namespace vb
