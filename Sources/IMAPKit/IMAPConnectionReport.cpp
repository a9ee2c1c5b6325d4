#include "IMAPKit/IMAPConnectionReport.h"

#include "IMAPKit/IMAPClient.h"

namespace vb {

std::string IMAPConnectionReport::summary() const {
  if (succeeded)
    return "Signed in to " + host + ". " + std::to_string(folders.size()) + " mailboxes, opened " +
           std::string(label(accessMode)) + ".";
  return failure.value_or("Connection failed.");
}

IMAPConnectionReport IMAPClient::probe(const IMAPServer& server, const IMAPCredentials& credentials,
                                       CancellationToken cancel) {
  IMAPConnectionReport report;
  report.host = server.host;
  report.port = server.port;
  report.usesTLS = server.useTLS;
  IMAPClient session(server, IMAPAccessMode::readOnly, std::move(cancel));
  try {
    session.connect();
    report.reachedServer = true;
    report.completedTLS = server.useTLS;
    report.greeting = session.greeting();
    session.login(credentials);
    report.authenticated = true;
    report.acceptedUsername = session.acceptedUsername();
    report.capabilities.assign(session.capabilities().begin(), session.capabilities().end());
    report.succeeded = true;

    std::vector<IMAPFolder> folders;
    for (auto& folder : session.listFolders("", "*"))
      if (folder.isSelectable()) folders.push_back(std::move(folder));
    // Counts go into the report only once the walk is through, so a cancelled walk leaves them
    // at their initial values like any other failure.
    std::int64_t total = 0;
    std::size_t answered = 0;
    std::map<std::string, std::int64_t> messageCounts, unseenCounts;
    std::optional<std::int64_t> inboxMessages, inboxUnseen;
    for (const auto& folder : folders) {
      if (answered >= IMAPConnectionReport::maximumStatusAnswers) break;
      IMAPMailboxStatus status;
      try {
        status = session.status(folder);
      } catch (const IMAPError& e) {
        if (e.kind() == IMAPError::Kind::cancelled) throw;
        continue;
      }
      total += status.messages;
      messageCounts[folder.path] = status.messages;
      unseenCounts[folder.path] = status.unseen;
      if (folder.isInbox()) {
        inboxMessages = status.messages;
        inboxUnseen = status.unseen;
      }
      ++answered;
    }
    report.messageCounts = std::move(messageCounts);
    report.unseenCounts = std::move(unseenCounts);
    report.inboxMessages = inboxMessages;
    report.inboxUnseen = inboxUnseen;
    report.folders = std::move(folders);
    report.totalMessages = total;

    if (!server.useTLS)
      report.warnings.emplace_back("This connection is not encrypted. Use port 993 with TLS unless the server is on this machine.");
    if (server.allowUntrustedCertificate)
      report.warnings.emplace_back("Certificate validation is switched off for this account.");
    if (report.folders.empty()) report.warnings.emplace_back("The account has no selectable mailboxes.");
    if (!session.capabilities().contains("IMAP4REV1"))
      report.warnings.emplace_back("The server did not advertise IMAP4rev1; some features may not work.");
  } catch (const std::exception& e) {
    const auto* imapError = dynamic_cast<const IMAPError*>(&e);
    if (imapError && imapError->diagnostic()) {
      report.diagnostic = imapError->diagnostic();
      report.failure = imapError->diagnostic()->summary();
    } else {
      std::string description = imapError ? imapError->errorDescription() : e.what();
      report.failure = description;
      report.diagnostic = IMAPDiagnostic{LocalizedMessage("%@", description), std::nullopt, {}, description,
                                         std::nullopt, std::nullopt, std::nullopt};
    }
  }
  session.logout();
  return report;
}

}  // namespace vb
