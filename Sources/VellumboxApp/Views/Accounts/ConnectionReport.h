#pragma once
// The report of one IMAP connection test: whether the sign-in worked, how far the test got,
// the server with its encryption and access mode, the mailboxes found with their message
// counts, the test's warnings and, when something went wrong, the diagnosis in plain words
// with the steps to take and the way to the help article, the provider's instructions and
// the provider's setting page. Read-only; it changes nothing in the archive or the model.
#include <QCoreApplication>
#include <QFrame>
#include <functional>
#include <vector>

#include "VellumboxApp/Model/AccountsModel.h"

namespace vb {

class ConnectionReportView final : public QFrame {
  Q_DECLARE_TR_FUNCTIONS(Vellumbox)

 public:
  // Most mailboxes listed; the rest are counted in a closing line.
  static constexpr std::size_t listedFolders = 80;

  ConnectionReportView(const IMAPConnectionReport& report, QWidget* parent);

  // The mailboxes in display order: inboxes first, then by path as people sort (case
  // ignored, runs of digits by value); equal ones keep the server's order.
  static std::vector<IMAPFolder> orderedFolders(const std::vector<IMAPFolder>& folders);

  // "What this means…" asks for the diagnosis's help article here.
  std::function<void(const QString& article)> onHelpRequested;
  // Opens the provider's pages; the desktop's browser unless replaced (tests).
  std::function<void(const QString& url)> openLink;
};

}  // namespace vb
