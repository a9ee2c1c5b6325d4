/*
 * Builds the menu once, from the targets at the moment of construction, and carries out what the
 * user picks. Labels, enabled states and the choice of items are fixed then, while the commands on
 * the selection ask the list for the clicked message's targets again when they are triggered.
 * Commands that need only ids pass them straight to a model; those that need whole rows go through
 * withContextTargetRows, whose callback may run after the menu is gone. For that reason these
 * callbacks capture the models by reference or plain values, and not the menu.
 */
#include "VellumboxApp/Views/List/MessageContextMenu.h"

#include <QFileDialog>
#include <QPointer>

#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/ReadingModel.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/DragFileNames.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/PersonDisplay.h"
#include "VellumboxApp/Views/Common/FilePanels.h"

namespace vb {

// The menu keeps its own copy of the clicked message, so a reload of the list while it is open
// does not change what the items refer to. Copying the models struct copies only references: the
// models have to outlive the menu.
MessageContextMenu::MessageContextMenu(const MessageActionModels& models, MessageRow message, QWidget* parent)
    : QMenu(parent), models_(models), model_(models.search), message_(std::move(message)) {
  setObjectName(QStringLiteral("MessageContextMenu"));
  build();
}

// The leading space is part of the result, so a label needs no second form: "Print%1…" becomes
// "Print 3 Messages…" for three targets. Zero targets give the empty string just as one does.
QString MessageContextMenu::countLabel(std::size_t targets) {
  return targets < 2 ? QString() : QStringLiteral(" ") + QString::number(targets) + tr(" Messages");
}

void MessageContextMenu::build() {
  // Every selected message, loaded or not: the count, and what each command takes.
  const std::vector<std::int64_t> targets = model_.contextTargets(message_);
  const bool several = targets.size() >= 2;
  const QString count = countLabel(targets.size());
  const auto named = [](QAction* action, const char* name) {
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };

  // The header is an ordinary action that is disabled, so it shows the count but cannot be chosen.
  if (several) {
    QAction* header = addAction(
        tr("%1 messages selected").arg(qtext(FormatterCache::shared().count(static_cast<std::int64_t>(targets.size())))));
    header->setEnabled(false);
    named(header, "header");
    addSeparator();
  }
  // Only offered for a single message with a non-empty address. The lambda dereferences
  // fromAddress without testing it again, which holds because message_ is not changed after
  // construction.
  if (!several && message_.fromAddress && !message_.fromAddress->empty()) {
    named(addAction(tr("Show All Mail with %1").arg(qtext(message_.displayFrom())), this,
                    [this] { models_.organisation.showContact(*message_.fromAddress); }),
          "showContact");
    named(addAction(tr("Show This Conversation"), this,
                    [this] {
                      // The message to read, the search words and the sidebar selection are all
                      // set before the reload asked for at the end, so that one reload sees the
                      // three of them together.
                      model_.window().setSelectedMessageID(message_.id);
                      // The subject as it stands: its words are searched, and the message
                      // is among what they find.
                      model_.setSearchText(qtext("subject:" + message_.subject));
                      model_.window().setSelection(SidebarSelection::plain(SidebarSelection::Kind::allMail));
                      model_.reloadMessages();
                    }),
          "showConversation");
    addSeparator();
  }
  addTagsMenu(targets, several ? tr("Tag%1").arg(count) : tr("Tags"));
  addSeparator();
  QAction* restore = named(addAction(several ? tr("Restore%1 to the Mail Server…").arg(count)
                                             : tr("Restore to the Mail Server…"),
                                     this,
                                     [this] {
                                       // The init capture binds to the accounts model itself, not
                                       // to the menu's member, so it stays valid when the rows
                                       // arrive after the menu has been deleted.
                                       model_.withContextTargetRows(message_, [&accounts = models_.accounts](
                                                                                  std::vector<MessageRow> rows) {
                                         accounts.beginRestore(rows);
                                       });
                                     }),
                           "restore");
  // Read once while building: with no IMAP account the item stays visible but cannot be chosen.
  restore->setEnabled(!models_.accounts.imapAccounts().empty());
  addSeparator();
  named(addAction(several ? tr("Print%1…").arg(count) : tr("Print…"), this,
                  [this] { models_.exports.printMessages(model_.contextTargets(message_), true, true); }),
        "print");
  named(addAction(several ? tr("Save%1 as .eml…").arg(count) : tr("Save as .eml…"), this, [this] { saveAsEML(); }),
        "saveEML");
  named(addAction(several ? tr("Export%1…").arg(count) : tr("Export…"), this,
                  [this] { models_.exports.exportMessages(model_.contextTargets(message_)); }),
        "export");
  addSeparator();
  // The word passed to copyValues selects the field and must match one of the strings compared
  // there; another word would collect nothing and leave the clipboard as it was.
  named(addAction(several ? tr("Copy Subjects") : tr("Copy Subject"), this, [this] { copyValues("subject"); }),
        "copySubjects");
  named(addAction(several ? tr("Copy Message-IDs") : tr("Copy Message-ID"), this, [this] { copyValues("messageID"); }),
        "copyMessageIDs");
  named(addAction(several ? tr("Copy SHA-256 Digests") : tr("Copy SHA-256"), this, [this] { copyValues("sha256"); }),
        "copyDigests");
  if (!several && message_.fromAddress) {
    named(addAction(tr("Copy Sender Address"), this,
                    [this] {
                      const QString address = qtext(*message_.fromAddress);
                      model_.window().copyToPasteboard(address, address);
                    }),
          "copySender");
  }
  addSeparator();
  named(addAction(tr("Place a Legal Hold…"), this,
                  [this] {
                    // The hold pins every message of the selection, those not loaded too.
                    model_.withContextTargetRows(message_, [&compliance = models_.compliance, &model = model_](
                                                               std::vector<MessageRow> rows) {
                      // The hold is described by the SHA-256 of each row, not by its id. The
                      // criteria are handed over before the sheet is asked for, so they are in
                      // place when it opens.
                      HoldCriteria start;
                      for (const MessageRow& row : rows) start.pinnedMessageHashes.push_back(row.sha256);
                      compliance.setHoldStart(std::move(start));
                      model.window().setSheet(AppSheet::newHold);
                    });
                  }),
        "legalHold");
  // Erasing acts on the clicked message alone, also inside a larger selection: the reading
  // pane's confirmation names one message, and erasing more than it names must not happen.
  if (model_.window().archiveShredsContent() && !message_.erased) {
    // The local variable hides the member function of the same name, which is why the lambda has
    // to write this->erase().
    QAction* erase = named(addAction(tr("Erase This Message…"), this, [this] { this->erase(); }), "erase");
    erase->setProperty("destructive", true);
  }
}

// The tag items are usable at once; their ticks follow when the carried tags have been read. The
// targets passed in serve only for those ticks, since choosing a tag asks for the targets again.
void MessageContextMenu::addTagsMenu(const std::vector<std::int64_t>& targets, const QString& title) {
  QMenu* tags = addMenu(title);
  tags->setObjectName(QStringLiteral("tagsMenu"));
  // Checked once read: which tags the targets carry is read off the main thread.
  std::vector<std::pair<std::int64_t, QPointer<QAction>>> items;
  for (const ArchiveTag& tag : models_.organisation.tags()) {
    // The tag is captured by value because the loop's reference points into the organisation
    // model's list, which may have changed by the time the item is chosen.
    QAction* item = tags->addAction(
        qtext(tag.name), this, [this, tag] { models_.organisation.toggleTag(tag, model_.contextTargets(message_)); });
    item->setCheckable(true);
    items.emplace_back(tag.id, item);
  }
  // A tick means that the whole set of targets carries the tag. With items for tags 4, 7 and 9 and
  // a carried set of {7}, only 7 is ticked and the other two are explicitly unticked. The
  // QPointers turn null for actions deleted in the meantime, and those are skipped.
  if (!items.empty())
    models_.organisation.tagsCarriedByAll(targets, this, [items](const std::set<std::int64_t>& carried) {
      for (const auto& [id, item] : items)
        if (item) item->setChecked(carried.count(id) > 0);
    });
  // Without tags the submenu holds just the "New Tag…" item, with no separator above it.
  if (!models_.organisation.tags().empty()) tags->addSeparator();
  tags->addAction(tr("New Tag…"), this,
                  [this] {
                    model_.withContextTargetRows(message_, [&organisation = models_.organisation](
                                                               std::vector<MessageRow> rows) {
                      organisation.beginNewTag(rows);
                    });
                  })
      ->setObjectName(QStringLiteral("newTag"));
}

// One target is saved to a file the user names, several to a folder the user picks, so destination
// is a file path in the first case and a directory in the second. Both go to the same call on the
// reading model, together with the rows.
void MessageContextMenu::saveAsEML() {
  const std::vector<std::int64_t> targets = model_.contextTargets(message_);
  if (!model_.window().hasArchive() || targets.empty()) return;
  // The dialogs belong to the window of the view and not to the menu, which closes as soon as an
  // item is chosen.
  QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
  QString destination;
  if (targets.size() == 1) {
    destination = QFileDialog::getSaveFileName(
        window, tr("Save as .eml…"),
        filepanel::startPath(model_.window().preferences(), qtext(emlName(message_.subject) + ".eml")),
        tr("E-mail message (*.eml)"));
  } else {
    QFileDialog folders(window, tr("Choose where to save %1 messages").arg(static_cast<qlonglong>(targets.size())),
                        filepanel::startFolder(model_.window().preferences()));
    // Qt wants this option set before the dialog's other properties, so it comes before the file
    // mode and the label.
    folders.setOption(QFileDialog::DontUseNativeDialog);
    folders.setFileMode(QFileDialog::Directory);
    folders.setOption(QFileDialog::ShowDirsOnly);
    folders.setLabelText(QFileDialog::Accept, tr("Save Here"));
    if (folders.exec() != QDialog::Accepted) return;
    // value(0) yields an empty string for an empty list, which the check below treats like a
    // cancelled file dialog.
    destination = folders.selectedFiles().value(0);
  }
  if (destination.isEmpty()) return;
  filepanel::remember(model_.window().preferences(), destination);
  model_.withContextTargetRows(message_, [&reading = models_.reading, destination](std::vector<MessageRow> rows) {
    reading.saveMessagesAsEML(rows, destination);
  });
}

// Collects one value per row, in the order of the rows, and copies them one to a line. The kind is
// turned into a std::string so that the callback owns it.
void MessageContextMenu::copyValues(const char* which) {
  // The menu may be gone when rows not loaded arrive: nothing of it is used then.
  model_.withContextTargetRows(message_, [&model = model_, kind = std::string(which)](std::vector<MessageRow> rows) {
    QStringList values;
    for (const MessageRow& row : rows) {
      // A row without a Message-ID matches no branch and adds nothing, so there can be fewer
      // values than rows.
      if (kind == "subject")
        values << qtext(row.subject);
      else if (kind == "messageID" && row.messageID)
        values << qtext(*row.messageID);
      else if (kind == "sha256")
        values << qtext(row.sha256);
    }
    // With nothing to copy, the clipboard keeps its present content.
    if (values.isEmpty()) return;
    // The labels are the status line's plain words, the same in every language.
    QString label = values.front();
    // The number of rows decides the form of the label, the number of values the figure in it:
    // three rows of which two have a Message-ID give "2 Message-IDs". A single row is labelled
    // with the copied value itself.
    if (rows.size() >= 2) {
      const char* noun = kind == "subject" ? " subjects" : kind == "messageID" ? " Message-IDs" : " digests";
      label = QString::number(values.size()) + QString::fromLatin1(noun);
    }
    model.window().copyToPasteboard(values.join(QLatin1Char('\n')), label);
  });
}

// Narrows the selection to the clicked message before anything else, so that a larger selection
// does not remain while one message is up for erasure.
void MessageContextMenu::erase() {
  model_.window().setSelectedMessageIDs({message_.id});
  // Selecting it usually shows it already; load it only when it is not the shown message.
  if (model_.window().selectedMessageID() != message_.id) {
    model_.window().setSelectedMessageID(message_.id);
    models_.reading.loadDetail();
  }
  // Comes last, when the message it names is already the selected one. Nothing is erased here: the
  // id is only handed over for confirmation.
  models_.reading.setPendingErasure(message_.id);
}

}  // namespace vb
