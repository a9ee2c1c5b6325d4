#pragma once
// How one archive window organises and surveys its archive: the tag sheets and the tags of
// the shown message, the smart folder being edited, one correspondent's summary, jumping
// to a message, the writes that tag and file messages, and the browsing screens' reads
// (duplicate files, frequent senders). What the window shows of the archive's organisation
// and figures (tags, smart folders and their counts, mailboxes, totals, timeline, disk
// usage, the sidebar's counts) is the session's (SessionOrganisation.h), read once for all
// views of the archive; this model forwards it. The window's AppModel owns it for the
// window's life; it reaches the open archive, the message list, the status line and the
// error alert through its WindowContext.
//
// Every property notifies its readers through its change signal on every change. Engine work
// runs on the window's thread pool and hands its result back to the main thread, where it
// is dropped when the window shows another archive by then.
//
// One class over several files, each with the operations of one concern:
//   state                                            OrganisationModel.cpp
//   smart folders, tags                              OrganisationModelSmartFolders.cpp,
//                                                    OrganisationModelTags.cpp
//   sidebar figures, contacts and jumping            OrganisationModelSidebar.cpp,
//                                                    OrganisationModelContacts.cpp
//   duplicate files and frequent senders             OrganisationModelBrowsing.cpp
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Catalog/SmartFolder.h"
#include "ArchiveStore/Compliance/DiskUsage.h"
#include "ArchiveStore/Search/ArchiveBrowsing.h"
#include "ArchiveStore/Search/FilterNode.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/SessionOrganisation.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/WindowContext.h"

namespace vb {


class AccountsModel;
class SearchModel;

class OrganisationModel final : public QObject {
  Q_OBJECT

 public:
  // Messages per year, for the timeline.
  using YearCount = SessionOrganisation::YearCount;
  // A mailbox that holds messages of the correspondent shown.
  struct ContactFolder {
    std::string path;
    std::int64_t count = 0;
    friend bool operator==(const ContactFolder&, const ContactFolder&) = default;
  };
  // One sidebar section per account.
  struct MailboxSection {
    AccountRow account;
    std::vector<FolderRow> folders;
    std::int64_t messageCount = 0;
  };

  // Archive overview data
  Q_PROPERTY(Catalog::Stats stats READ stats NOTIFY statsChanged)
  Q_PROPERTY(std::optional<DiskUsage> diskUsage READ diskUsage NOTIFY diskUsageChanged)
  Q_PROPERTY(std::vector<FileTypeBreakdown> attachmentTypes READ attachmentTypes NOTIFY attachmentTypesChanged)
  Q_PROPERTY(std::vector<YearCount> yearHistogram READ yearHistogram NOTIFY yearHistogramChanged)
  // Sidebar data
  Q_PROPERTY(std::vector<FolderRow> folders READ folders NOTIFY foldersChanged)
  Q_PROPERTY(std::vector<std::string> headerNames READ headerNames NOTIFY headerNamesChanged)
  Q_PROPERTY(std::vector<ArchiveTag> tags READ tags NOTIFY tagsChanged)
  Q_PROPERTY(std::vector<SmartFolder> smartFolders READ smartFolders NOTIFY smartFoldersChanged)
  Q_PROPERTY(std::map<std::string, SmartFolderCount> smartFolderCounts READ smartFolderCounts NOTIFY smartFolderCountsChanged)
  Q_PROPERTY(std::optional<SmartFolder> editingSmartFolder READ editingSmartFolder WRITE setEditingSmartFolder NOTIFY editingSmartFolderChanged)
  Q_PROPERTY(std::optional<FilterNode> smartFolderSeed READ smartFolderSeed WRITE setSmartFolderSeed NOTIFY smartFolderSeedChanged)
  Q_PROPERTY(std::map<std::int64_t, std::int64_t> accountMessageCounts READ accountMessageCounts NOTIFY accountMessageCountsChanged)
  Q_PROPERTY(std::int64_t heldMessageCount READ heldMessageCount NOTIFY heldMessageCountChanged)
  Q_PROPERTY(std::int64_t expiredCount READ expiredCount NOTIFY expiredCountChanged)
  // The correspondent shown
  Q_PROPERTY(std::optional<Catalog::ContactSummary> contactSummary READ contactSummary WRITE setContactSummary NOTIFY contactSummaryChanged)
  Q_PROPERTY(std::vector<ContactFolder> contactFolders READ contactFolders WRITE setContactFolders NOTIFY contactFoldersChanged)
  // Tags of the shown message, and the tag sheets and prompts
  Q_PROPERTY(std::vector<ArchiveTag> tagsForSelection READ tagsForSelection WRITE setTagsForSelection NOTIFY tagsForSelectionChanged)
  Q_PROPERTY(std::vector<MessageRow> taggingTargets READ taggingTargets WRITE setTaggingTargets NOTIFY taggingTargetsChanged)
  Q_PROPERTY(std::optional<ArchiveTag> confirmDeleteTag READ confirmDeleteTag WRITE setConfirmDeleteTag NOTIFY confirmDeleteTagChanged)
  Q_PROPERTY(std::optional<ArchiveTag> renamingTag READ renamingTag WRITE setRenamingTag NOTIFY renamingTagChanged)
  Q_PROPERTY(QString renameTagText READ renameTagText WRITE setRenameTagText NOTIFY renameTagTextChanged)
  Q_PROPERTY(QString renameTagColour READ renameTagColour WRITE setRenameTagColour NOTIFY renameTagColourChanged)
  Q_PROPERTY(QString newTagName READ newTagName WRITE setNewTagName NOTIFY newTagNameChanged)
  Q_PROPERTY(QString newTagColour READ newTagColour WRITE setNewTagColour NOTIFY newTagColourChanged)

 public:
  // Needs the window's accounts (the sidebar's list of them) and its message list, which
  // showing a contact, a tag or a smart folder fills.
  OrganisationModel(WindowContext& window, AccountsModel& accounts, SearchModel& search);
  OrganisationModel(const OrganisationModel&) = delete;
  OrganisationModel& operator=(const OrganisationModel&) = delete;

  // The window that shows this concern: its selection, status line, alert, sheets and activity.
  WindowContext& window() const { return window_; }

  // The overview's and the sidebar's data but for the smart-folder editor's are the
  // session's, shared with every view of the archive (none while no archive is open).
  // Archive overview data
  const Catalog::Stats& stats() const { return shared().totals().stats; }
  const std::optional<DiskUsage>& diskUsage() const { return shared().diskFigures().usage; }
  const std::vector<FileTypeBreakdown>& attachmentTypes() const { return shared().diskFigures().attachmentTypes; }
  const std::vector<YearCount>& yearHistogram() const { return shared().totals().timeline; }
  // Sidebar data
  const std::vector<FolderRow>& folders() const { return shared().folders(); }
  const std::vector<std::string>& headerNames() const { return shared().headerNames(); }
  const std::vector<ArchiveTag>& tags() const { return shared().tags(); }
  const std::vector<SmartFolder>& smartFolders() const { return shared().smartFolders(); }
  const std::map<std::string, SmartFolderCount>& smartFolderCounts() const { return shared().smartFolderCounts(); }
  // A count as the window shows it: grouped in the interface language, "+" when counting stopped
  // at the cap ("1.280", "50.000+").
  static std::string countText(const SmartFolderCount& count);
  const std::optional<SmartFolder>& editingSmartFolder() const { return editingSmartFolder_; }
  void setEditingSmartFolder(std::optional<SmartFolder> value);
  const std::optional<FilterNode>& smartFolderSeed() const { return smartFolderSeed_; }
  void setSmartFolderSeed(std::optional<FilterNode> value);
  const std::map<std::int64_t, std::int64_t>& accountMessageCounts() const { return shared().counters().perAccount; }
  std::int64_t heldMessageCount() const { return shared().counters().heldMessages; }
  std::int64_t expiredCount() const { return shared().counters().expiredMessages; }
  // The correspondent shown
  const std::optional<Catalog::ContactSummary>& contactSummary() const { return contactSummary_; }
  void setContactSummary(std::optional<Catalog::ContactSummary> value);
  const std::vector<ContactFolder>& contactFolders() const { return contactFolders_; }
  void setContactFolders(std::vector<ContactFolder> value);
  // Tags of the shown message, and the tag sheets and prompts
  const std::vector<ArchiveTag>& tagsForSelection() const { return tagsForSelection_; }
  void setTagsForSelection(std::vector<ArchiveTag> value);
  const std::vector<MessageRow>& taggingTargets() const { return taggingTargets_; }
  void setTaggingTargets(std::vector<MessageRow> value);
  const std::optional<ArchiveTag>& confirmDeleteTag() const { return confirmDeleteTag_; }
  void setConfirmDeleteTag(std::optional<ArchiveTag> value);
  const std::optional<ArchiveTag>& renamingTag() const { return renamingTag_; }
  void setRenamingTag(std::optional<ArchiveTag> value);
  const QString& renameTagText() const { return renameTagText_; }
  void setRenameTagText(QString value);
  const QString& renameTagColour() const { return renameTagColour_; }
  void setRenameTagColour(QString value);
  const QString& newTagName() const { return newTagName_; }
  void setNewTagName(QString value);
  const QString& newTagColour() const { return newTagColour_; }
  void setNewTagColour(QString value);

  // Every engine call runs on the window's thread pool; its result is dropped when the
  // window shows another archive by then, or when a newer request of the same kind
  // replaced it.

  // Recounts the smart folders of the archive whose content changed, or all of them
  // (`force`), for every view of it.
  void refreshSmartFolderCounts(bool force);

  // Smart folders (OrganisationModelSmartFolders.cpp).
  std::optional<SmartFolder> selectedSmartFolder() const;
  void newSmartFolder();
  void newSmartFolderSeededWithAccount(const std::string& accountName);
  void newSmartFolderSeededWithTag(const std::string& tagName);
  void editSmartFolder(const SmartFolder& folder);
  void duplicateSmartFolder(const SmartFolder& folder);
  void saveSmartFolder(const SmartFolder& folder);
  // Why a smart folder whose filter keeps no usable rule cannot be saved.
  static QString noUsableRulesMessage();
  void deleteSmartFolder(const SmartFolder& folder);
  void refreshSmartFolderCount(const SmartFolder& folder);

  // Tags (OrganisationModelTags.cpp). Changes are journalled by the archive on behalf of
  // the login user.
  void beginNewTag(const std::vector<MessageRow>& rows);
  void commitNewTag();
  void applyTag(const std::string& name, const std::string& colour, const std::vector<std::int64_t>& ids);
  void removeTag(const ArchiveTag& tag, const std::vector<std::int64_t>& ids);
  // Puts the tag on every message unless every one carries it already; then takes it off all.
  void toggleTag(const ArchiveTag& tag, const std::vector<std::int64_t>& ids);
  void toggleTag(const ArchiveTag& tag, const std::vector<MessageRow>& rows);
  void beginRenameTag(const ArchiveTag& tag);
  void commitRenameTag();
  void renameTag(const ArchiveTag& tag, const std::string& name, const std::string& colour);
  void deleteTag(const ArchiveTag& tag);
  // The tags of the window's shown message.
  void refreshTagsForSelection();
  // Reads the ids of the tags that every message of `ids` carries off the main thread (a
  // failed lookup counts as carrying none); `done` runs on `receiver`'s thread with them,
  // and not at all without an archive or messages.
  void tagsCarriedByAll(const std::vector<std::int64_t>& ids, QObject* receiver,
                        std::function<void(std::set<std::int64_t>)> done) const;

  // Sidebar figures (OrganisationModelSidebar.cpp). One section per account with
  // non-empty mailboxes, from the archive's folders and accounts in memory.
  std::vector<MailboxSection> mailboxSections() const;
  // The archive's accounts, which the sidebar groups mailboxes under and a smart folder's
  // rule can name.
  const std::vector<AccountRow>& accounts() const;

  // Contacts and jumping (OrganisationModelContacts.cpp).
  void showContact(const std::string& address);
  void jumpToMessage(std::int64_t id);

  // ---- Browsing screens: duplicate files and frequent senders (OrganisationModelBrowsing.cpp).
  // Each reads in the background and calls `done` on `receiver`'s thread with what it
  // read, or with nothing and the failure in plain words; nothing is called without an
  // archive or when the window let go of it meanwhile.
  using DuplicateFilesDone = std::function<void(std::vector<Catalog::DuplicateFile>, const QString& failure)>;
  using CarriersDone = std::function<void(std::vector<Catalog::SharedAttachment>, const QString& failure)>;
  using SendersDone = std::function<void(std::vector<ArchiveBrowsing::SenderCount>, const QString& failure)>;
  // Contents stored in more than one message, largest saving first, at most `limit`.
  void loadDuplicateFiles(std::int64_t limit, QObject* receiver, DuplicateFilesDone done);
  // The messages that carry the content with this SHA-256, at most `limit`.
  void loadAttachmentCarriers(const std::string& contentHash, std::int64_t limit, QObject* receiver,
                              CarriersDone done);
  // The most frequent senders, at most `limit`.
  void loadTopSenders(std::int64_t limit, QObject* receiver, SendersDone done);

 signals:
  // Archive overview data
  void statsChanged();
  void diskUsageChanged();
  void attachmentTypesChanged();
  void yearHistogramChanged();
  // Sidebar data
  void foldersChanged();
  void headerNamesChanged();
  void tagsChanged();
  void smartFoldersChanged();
  void smartFolderCountsChanged();
  void editingSmartFolderChanged();
  void smartFolderSeedChanged();
  void accountMessageCountsChanged();
  void heldMessageCountChanged();
  void expiredCountChanged();
  // The correspondent shown
  void contactSummaryChanged();
  void contactFoldersChanged();
  // Tags of the shown message, and the tag sheets and prompts
  void tagsForSelectionChanged();
  void taggingTargetsChanged();
  void confirmDeleteTagChanged();
  void renamingTagChanged();
  void renameTagTextChanged();
  void renameTagColourChanged();
  void newTagNameChanged();
  void newTagColourChanged();

 private:
  // Follows the shared state of the session the window now shows.
  void followSession();
  // Shows All Mail when the sidebar's selected tag or smart folder is no longer in the
  // archive's list, as it has just landed (deleted in this view or another).
  void leaveVanishedSelection();
  void totalsChanged();
  void countersChanged();
  void diskFiguresChanged();
  // What a read after a change of tags found.
  void landTags(const Stamped<std::vector<ArchiveTag>>& tags);
  // The session's state this model forwards; empty while no archive is open.
  const SessionOrganisation& shared() const;

  WindowContext& window_;
  AccountsModel& accounts_;
  SearchModel& search_;
  QPointer<SessionOrganisation> followed_;

  // Sidebar data
  std::optional<SmartFolder> editingSmartFolder_{};
  std::optional<FilterNode> smartFolderSeed_{};
  // The correspondent shown
  std::optional<Catalog::ContactSummary> contactSummary_{};
  std::vector<ContactFolder> contactFolders_{};
  // Tags of the shown message, and the tag sheets and prompts
  std::vector<ArchiveTag> tagsForSelection_{};
  std::vector<MessageRow> taggingTargets_{};
  std::optional<ArchiveTag> confirmDeleteTag_{};
  std::optional<ArchiveTag> renamingTag_{};
  QString renameTagText_{};
  QString renameTagColour_ = QStringLiteral("blue");
  QString newTagName_{};
  QString newTagColour_ = QStringLiteral("blue");

  // Lookups of the shown message's tags: only the newest one's result is shown.
  RequestGeneration selectionTagRequests_;
};

}  // namespace vb
