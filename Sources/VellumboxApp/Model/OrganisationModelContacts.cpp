// Showing one correspondent's messages with a summary, and bringing one message into view
// by its id.
#include <algorithm>

#include "Foundation/Log.h"
#include "VellumboxApp/Model/ArchiveWork.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"

namespace vb {

namespace {

// Carries both reads of showContact to the main thread in one piece. A read that failed leaves its
// member empty, so a missing summary can also mean that it could not be read.
struct ContactReads {
  std::optional<Catalog::ContactSummary> summary;
  std::vector<OrganisationModel::ContactFolder> folders;
};

}  // namespace

// Switches the window to the correspondent at once, then reads the summary and mailboxes in the
// background. The selection holds the address in lower case, while the reads and the status text
// use it as given. An empty address changes nothing.
void OrganisationModel::showContact(const std::string& address) {
  if (!window_.archive() || address.empty()) return;
  search_.setSearchText(QString());
  window_.setSelection(SidebarSelection::contact(utf8(qtext(address).toLower())));
  runOnArchive(
      window_,
      [address](MailArchive&, const ArchiveReader& reader) {
        ContactReads reads;
        // Each read has its own try block, so a failed summary still leaves the mailboxes to show,
        // and the other way round. Neither failure makes the whole outcome fail.
        try {
          reads.summary = reader.catalog().contactSummary(address);
        } catch (const std::exception& e) {
          log::warning("contacts", std::string("the summary of a contact could not be read: ") + e.what());
        }
        try {
          for (const Catalog::FolderCount& folder : reader.catalog().contactFolders(address, 12))
            reads.folders.push_back(ContactFolder{folder.path, folder.count});
        } catch (const std::exception&) {
          reads.folders.clear();
        }
        return reads;
      },
      [this, address](const BackgroundOutcome<ContactReads>& outcome) {
        if (!outcome.succeeded()) return;
        setContactSummary(outcome.value->summary);
        setContactFolders(outcome.value->folders);
        // The figure in the status line is the summary's total, not the length of the reloaded
        // list; without a summary it is 0.
        const std::int64_t total = outcome.value->summary ? outcome.value->summary->total : 0;
        search_.reloadMessagesThen([this, address, total] {
          window_.setStatusLine(
              countedText("%1 message involving %2", VB_TRANSLATE_N("Vellumbox", "%1 messages involving %2"), total)
                  .arg(qtext(address)));
        });
      });
}

// Reads the message's row first and touches the window only once it is found: an unknown id and a
// failed read both leave selection, search text and list as they were.
void OrganisationModel::jumpToMessage(std::int64_t id) {
  if (!window_.archive()) return;
  runOnArchive(
      window_,
      [id](MailArchive&, const ArchiveReader& reader) -> std::optional<MessageRow> {
        try {
          return reader.catalog().message(id);
        } catch (const std::exception&) {
          return std::nullopt;
        }
      },
      [this, id](const BackgroundOutcome<std::optional<MessageRow>>& outcome) {
        if (!outcome.succeeded() || !*outcome.value) return;
        // Copied because `show` may run after the reload, when the outcome is gone.
        const MessageRow row = **outcome.value;
        // Looks at the list afresh on each call: once to decide whether a reload is needed, and
        // again in `show`, when the list may have been replaced.
        const auto listed = [this, id] {
          return std::any_of(search_.messages().begin(), search_.messages().end(),
                             [&](const MessageRow& r) { return r.id == id; });
        };
        const auto show = [this, row, listed] {
          // Even the reloaded list may lack the message. Its row then goes to the front, so that
          // the selection has a row to point at: a list of 7, 5 becomes 3, 7, 5 for id 3.
          if (!listed()) {
            std::vector<MessageRow> rows = search_.messages();
            rows.insert(rows.begin(), row);
            search_.setMessages(std::move(rows));
          }
          window_.setSelectedMessageID(row.id);
          window_.setSelectedMessageIDs({row.id});
          // Takes no id, so both selections are set before it.
          window_.loadShownMessage();
          window_.setStatusLine(row.subject.empty() ? filledText(VB_TRANSLATE("Vellumbox", "Showing (no subject)"))
                                                 : filledText(VB_TRANSLATE("Vellumbox", "Showing %@"), {row.subject}));
        };
        if (listed()) {
          show();
          return;
        }
        window_.setSelection(SidebarSelection{});
        search_.setSearchText(QString());
        search_.reloadMessagesThen(show);
      });
}

}  // namespace vb
