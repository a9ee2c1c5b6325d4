#include "SyncEngine/IMAPArchiveSync.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <thread>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "ArchiveStore/Core/PreparationPipeline.h"
#include "ArchiveStore/Core/ReadAheadSource.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "Foundation/Log.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/TestPoint.h"
#include "SyncEngine/SyncSettings.h"

namespace vb {

struct IMAPArchiveSync::Run {
  const SyncScope& scope;
  const CancellationToken& cancel;
  const ProgressHandler& progress;
  std::int64_t packsAtStart = 0;
  SyncProgress state;
  ProgressThrottle messageReports;
  // Prepares the messages of every mailbox as they arrive, on workers kept for the whole run.
  std::unique_ptr<PreparationPipeline> preparation;
  // Signs in again after a lost connection, with the attempts renewed once messages arrive.
  SessionRenewal renewal;
  // A session ended by the client itself, refusing a message's answer: the server is not
  // in trouble, so the next one is signed in at once.
  bool renewAtOnce = false;
  // The UIDs of each mailbox whose answers were refused in this run: not asked for again
  // before the next run.
  std::map<std::string, std::set<std::int64_t>> refusedUIDs{};
  std::int64_t refusals = 0;
  // The message of each mailbox that was being fetched when the server ended the session:
  // the next session asks for it alone first, and when that session ends too the message
  // is left out of this run like a refused one.
  std::map<std::string, std::int64_t> endedSession{};
  // Messages of the current mailbox that came too slowly with none arriving in between.
  int stallsInARow = 0;
  // The current mailbox's UIDs below the floor that an interrupted run left out: named
  // once they arrive.
  std::set<std::int64_t> lateUIDs{};
  // Every UID of the current mailbox, as the search for new mail answered it, when that
  // search asked for all of them on a server without CONDSTORE: the reconciliation's list
  // too, instead of the same question a second time.
  std::optional<std::vector<std::int64_t>> allUIDs{};
  // What the server said of each mailbox a finished collection left with nothing waiting,
  // asked for all of them at the start; and those found as that collection left them,
  // stamped together at the run's end.
  std::map<std::string, IMAPMailboxStatus> statusAtStart{};
  std::vector<std::int64_t> unchangedFolders{};

  // Names a message the archive does not hold after the run, once, however often a
  // mailbox collected again in this run asked for it.
  void notArchived(const std::string& folder, std::int64_t uid, const std::string& reason) {
    for (NotArchivedMessage& known : state.notArchived)
      if (known.folder == folder && known.uid == uid) {
        known.reason = reason;
        return;
      }
    state.notArchived.push_back(NotArchivedMessage{folder, uid, reason});
  }
  bool cancelled() const { return cancel.isCancelled(); }
  void report() const {
    if (progress) progress(state);
  }
  void reportMessage() {
    if (progress && messageReports.due()) progress(state);
  }
};

namespace {

// A mailbox's first commits hold one fetch each, so that its first messages show soon. A
// long one goes on in larger commits: each syncs the packs, the recovery index, the catalog
// and the journal, and rewrites every index page its rows touched, so that a tenth as many
// commits cost much less. A server that pauses gets what arrived committed at once.
constexpr std::int64_t smallCommitsFirst = 4;
constexpr std::size_t largeCommitMessages = MailArchive::ingestBatchMessages;
constexpr std::chrono::milliseconds slowServerPatience{100};
// How far the download runs ahead of the store: the next batch arrives while this one is
// prepared and committed; once commits are large, the next commit's worth.
constexpr std::size_t batchesDownloadedAhead = 2;
constexpr std::size_t messagesDownloadedAheadOfLargeCommits = largeCommitMessages;
constexpr std::int64_t bytesDownloadedAhead = 32ll << 20;
// How many messages and bytes wait for their preparation or commit at most: a commit's
// worth, and the next one prepared meanwhile. The oldest are then committed before the
// next message is let in.
constexpr std::size_t messagesPreparedAhead = 2 * largeCommitMessages;
constexpr std::int64_t bytesPreparedAhead = 64ll << 20;

// One worker per core but the one that commits; none on a single core, where each message
// is prepared as it is handed over.
std::size_t preparationWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 1 ? cores - 1 : 0;
}

// One mailbox's messages as the server sends them: the UIDs before `retriesFrom`, then
// those from it on, each part in ascending UID order and in batches of its own. Each
// message names its UID as its source identifier.
class MailboxDownload final : public MessageImporter {
 public:
  // `aloneFirst`: the first UID is asked for in a fetch of its own, before the rest.
  MailboxDownload(IMAPClient& client, const std::vector<std::int64_t>& uids, std::size_t retriesFrom,
                  std::size_t batchSize, const std::string& folder, const std::string& host, bool aloneFirst)
      : client_(client),
        uids_(uids),
        retriesFrom_(retriesFrom),
        batchSize_(batchSize),
        folder_(folder),
        host_(host),
        aloneFirst_(aloneFirst && retriesFrom > 0) {}

  std::string displayName() const override { return "imap://" + host_ + "/" + folder_; }
  std::int64_t estimatedCount() const override { return static_cast<std::int64_t>(uids_.size()); }
  void forEachMessage(const Body& body) const override {
    bool handing = true;
    const auto take = [&](IMAPMessage message) {
      const std::string uid = std::to_string(message.uid);
      return handing = body(SourceMessage(std::move(message.raw), folder_, message.flags, message.internalDate, uid,
                                          displayName() + ";UID=" + uid, MessageOrigin::received, std::nullopt));
    };
    const auto first = uids_.begin() + (aloneFirst_ ? 1 : 0);
    const auto split = uids_.begin() + static_cast<std::ptrdiff_t>(retriesFrom_);
    for (const std::vector<std::int64_t>& part :
         {std::vector<std::int64_t>(uids_.begin(), first), std::vector<std::int64_t>(first, split),
          std::vector<std::int64_t>(split, uids_.end())})
      if (handing && !part.empty())
        client_.fetchMessages(part, batchSize_, take, [this](std::int64_t uid) { refusedUID_ = uid; });
  }
  // The message whose answer the client refused, ending the download; 0 when none was.
  std::int64_t refusedUID() const { return refusedUID_; }

 private:
  IMAPClient& client_;
  const std::vector<std::int64_t>& uids_;
  const std::size_t retriesFrom_;
  const std::size_t batchSize_;
  const std::string& folder_;
  const std::string& host_;
  const bool aloneFirst_;
  mutable std::atomic<std::int64_t> refusedUID_{0};  // set on the downloading thread
};

// How many messages in a row, none arriving in between, may come too slowly before the
// rest of their mailbox is left for the next run: each costs the server's time-out.
constexpr int stallsBeforeLeavingAMailbox = 3;

// Logs out when the run leaves, whichever way, once the session is signed in.
class LogoutOnExit {
 public:
  LogoutOnExit(std::unique_ptr<IMAPClient>& client, std::function<void(std::unique_ptr<IMAPClient>)> logout)
      : client_(client), logout_(std::move(logout)) {}
  ~LogoutOnExit() {
    if (client_) logout_(std::move(client_));
  }
  LogoutOnExit(const LogoutOnExit&) = delete;
  LogoutOnExit& operator=(const LogoutOnExit&) = delete;

 private:
  std::unique_ptr<IMAPClient>& client_;
  std::function<void(std::unique_ptr<IMAPClient>)> logout_;
};

}  // namespace

IMAPArchiveSync::IMAPArchiveSync(MailArchive& archive, IMAPServer server, CollectionCredentials& credentials,
                                 std::string accountName)
    : archive_(archive), server_(std::move(server)), credentials_(credentials), accountName_(std::move(accountName)) {}

IMAPArchiveSync::~IMAPArchiveSync() = default;

std::int64_t IMAPArchiveSync::packBytes() const { return archive_.packs().bytesAppended(); }

void IMAPArchiveSync::logoutLater(std::unique_ptr<IMAPClient> client) {
  std::vector<std::unique_ptr<IMAPClient>> sessions;
  sessions.push_back(std::move(client));
  logout_.start(std::move(sessions));
}

SyncProgress IMAPArchiveSync::run(const SyncScope& scope, const CancellationToken& cancel,
                                  const ProgressHandler& progress) {
  const IMAPCredentials credentials = credentials_.credentials();
  Run run{scope,   cancel, progress, packBytes(), SyncProgress{}, ProgressThrottle(progressInterval_), nullptr,
          SessionRenewal(reconnectPolicy_, cancel)};
  auto client = newSession(cancel);

  const std::int64_t accountID =
      archive_.beginCollection(accountName_, server_.host, credentials.username(),
                               {{"host", server_.host},
                                {"port", std::to_string(server_.port)},
                                {"tls", server_.useTLS ? "yes" : "no"},
                                {"untrusted_certificate_allowed", server_.allowUntrustedCertificate ? "yes" : "no"},
                                {"plaintext_to_remote_host_allowed", server_.allowPlaintextToRemoteHost ? "yes" : "no"},
                                {"user", credentials.username()},
                                {"access_mode", "read-only (EXAMINE + BODY.PEEK)"}});
  SyncSettings(server_, credentials.username(), scope).save(archive_, accountName_);

  // A run that fails before it is signed in simply drops the session; one cancelled while
  // signing in or listing ends normally, before its first mailbox.
  std::vector<IMAPFolder> chosen;
  std::optional<LogoutOnExit> logout;
  try {
    client->connect();
    client->login(credentials);
    logout.emplace(client, [this](std::unique_ptr<IMAPClient> c) { logoutLater(std::move(c)); });

    if (const auto& accepted = client->acceptedUsername(); accepted && *accepted != credentials.username()) {
      credentials_.usernameAccepted(credentials.username(), *accepted);
      try {
        archive_.correctCollectedUsername(accountID, accountName_, credentials.username(), *accepted);
      } catch (const std::exception& e) {
        log::warning("collection", std::string("the accepted user name was not recorded: ") + e.what());
      }
      SyncSettings(server_, *accepted, scope).save(archive_, accountName_);
    }

    const std::vector<IMAPFolder> listed = client->listFolders("", "*");
    for (const IMAPFolder& folder : listed)
      if (scope.takes(folder)) chosen.push_back(folder);
    run.state.foldersTotal = static_cast<std::int64_t>(chosen.size());
    if (scope.trackMailboxMoves) markMailboxesGone(accountID, listed, run);
    askStatusOfCollected(*client, chosen, accountID, run);
  } catch (const IMAPError& e) {
    if (!IMAPError::isCancellation(e)) throw;
    run.state.note = syncnote::cancelled();
  }
  run.state.foldersTotal = static_cast<std::int64_t>(chosen.size());
  run.report();

  // Mailboxes whose names read the same (bytes that are not UTF-8, or one name in modified
  // UTF-7 and one in UTF-8) would share a folder of the archive and its sync state, and
  // one's UIDs be taken for the other's: only the first of them is collected.
  std::map<std::string, std::string> collectedAs;  // path → the name's bytes
  std::size_t next = 0;
  const auto nextMailbox = [&] {
    ++next;
    run.stallsInARow = 0;
  };
  while (next < chosen.size()) {
    const IMAPFolder& folder = chosen[next];
    if (run.cancelled()) {
      run.state.note = syncnote::cancelled();
      break;
    }
    if (const auto [first, isFirst] = collectedAs.try_emplace(folder.path, folder.commandName());
        !isFirst && first->second != folder.commandName()) {
      failFolder(folder, "another mailbox of the account has a name that reads the same, and the archive "
                         "cannot keep the two apart", run);
      nextMailbox();
      continue;
    }
    run.state.folder = folder.path;
    run.state.messagesInFolder = 0;
    run.state.messagesTotalInFolder = 0;
    run.report();
    if (client->connectionLost() && !reconnect(client, credentials, run)) {
      if (run.cancelled()) {
        run.state.note = syncnote::cancelled();
        break;
      }
      for (; next < chosen.size(); ++next) failFolder(chosen[next], SessionRenewal::lostReason(server_.host), run);
      break;
    }
    const std::int64_t refusalsBefore = run.refusals;
    try {
      syncFolder(folder, *client, accountID, run);
    } catch (const std::exception& e) {
      // A cancel that ended a wait on the server cuts the mailbox short, like one seen
      // between two messages: no failure, and the run stops before the next mailbox.
      if (IMAPError::isCancellation(e)) {
        run.state.note = syncnote::cancelled();
        run.state.mailboxDone();
        run.report();
        break;
      }
      log::warning("collection", folder.path + ": " + e.what());
      if (run.cancelled()) {
        run.state.note = syncnote::cancelled();
        run.state.mailboxDone();
        run.report();
        break;
      }
      // Collected again on a new session, from where it stopped: after a message whose
      // answer was refused or came too slowly, without that message (one attempt of the
      // ten it has, like a refusal); after a lost connection, as it was. Messages that come
      // too slowly one after another leave the rest of their mailbox for the next run.
      const bool slowMessage = run.refusals != refusalsBefore && IMAPError::isTimeout(e);
      if (run.refusals != refusalsBefore) {
        if (!slowMessage || ++run.stallsInARow < stallsBeforeLeavingAMailbox) {
          run.renewAtOnce = true;
          continue;
        }
      } else if (client->connectionLost() && !IMAPError::isRefusal(e) && !client->connectionStalled()) {
        continue;
      }
      // Any other refused answer fails the mailbox with the refusal's own words, as does a
      // server too slow to open or search it; the next mailbox starts on a new session.
      run.renewAtOnce = client->connectionLost();
      failFolder(folder,
                 IMAPError::lineFor(e) + (slowMessage ? "; " + std::to_string(stallsBeforeLeavingAMailbox) +
                                                            " messages in a row came too slowly, and the rest of "
                                                            "the mailbox waits for the next run"
                                                      : ""),
                 run);
      nextMailbox();
      continue;
    }
    run.state.mailboxDone();
    run.report();
    nextMailbox();
  }

  std::map<std::string, std::string> finished{{"folders", std::to_string(run.state.foldersDone)},
                                              {"stored", std::to_string(run.state.stored)},
                                              {"duplicates", std::to_string(run.state.duplicates)},
                                              {"failed", std::to_string(run.state.failed)},
                                              {"bytes_in", std::to_string(run.state.bytesIn)}};
  if (run.state.partlyListed > 0) finished["partly_listed"] = std::to_string(run.state.partlyListed);
  // The journal names what the run did not store, not only how many, and what it stored
  // that an interrupted run had left out.
  if (!run.state.notArchived.empty()) {
    std::vector<std::string> names;
    for (const NotArchivedMessage& message : run.state.notArchived)
      names.push_back(messageName(message.folder, message.uid) + (message.givenUp ? " (given up)" : ""));
    finished["not_archived"] = firstNames(names);
  }
  if (!run.state.fetchedLate.empty()) {
    std::vector<std::string> names;
    for (const CollectedLate& message : run.state.fetchedLate) names.push_back(messageName(message.folder, message.uid));
    finished["fetched_late"] = firstNames(names);
  }
  archive_.finishCollection(accountID, accountName_, finished, run.unchangedFolders, run.scope.reconcilesMembership());
  run.state.bytesOut = packBytes() - run.packsAtStart;
  return run.state;
}

std::unique_ptr<IMAPClient> IMAPArchiveSync::newSession(const CancellationToken& cancel) const {
  auto session = std::make_unique<IMAPClient>(server_, IMAPAccessMode::readOnly, cancel);
  if (literalLimits_) session->setLiteralLimits(*literalLimits_);
  return session;
}

void IMAPArchiveSync::markMailboxesGone(std::int64_t accountID, const std::vector<IMAPFolder>& listed, Run& run) {
  // A listing without a single mailbox is taken for the server's trouble, not for a
  // mailbox set emptied: nothing is marked.
  if (listed.empty()) return;
  // A mailbox deleted while it has sub-mailboxes stays listed as their parent, but with
  // nothing to open: it is gone as a mailbox.
  std::set<std::string> present;
  for (const IMAPFolder& folder : listed)
    if (folder.isSelectable()) present.insert(folder.path);
  try {
    // Only mailboxes this account collected (they have a UIDVALIDITY): one filed under the
    // account in another way was never on this server.
    for (const FolderRow& folder : archive_.catalog().folders(accountID))
      if (folder.uidValidity && !present.contains(folder.path)) markMailboxGone(folder.id, folder.path, run);
  } catch (const std::exception& e) {
    log::warning("collection", std::string("the mailboxes the server no longer lists were not marked: ") + e.what());
  }
}

void IMAPArchiveSync::markMailboxGone(std::int64_t folderID, const std::string& path, Run& run) {
  if (const std::int64_t departed = archive_.collectedFolderGone(folderID, path); departed > 0) {
    run.state.departed += departed;
    run.state.note = syncnote::mailboxGone(path, departed);
    run.report();
  }
}

void IMAPArchiveSync::failFolder(const IMAPFolder& folder, const std::string& reason, Run& run) {
  ++run.state.failed;
  run.state.note = syncnote::folderFailed(folder.path, reason);
  run.state.failedFolders.push_back(run.state.note.text());
  run.report();
  run.state.mailboxDone();
  run.report();
}

bool IMAPArchiveSync::reconnect(std::unique_ptr<IMAPClient>& client, const IMAPCredentials& credentials, Run& run) {
  client->disconnect();
  std::unique_ptr<IMAPClient> fresh = run.renewal.renew(
      [&] {
        auto session = newSession(run.cancel);
        session->connect();
        session->login(credentials);
        return session;
      },
      run.state.stored + run.state.duplicates + run.refusals, std::exchange(run.renewAtOnce, false),
      [&](int attempt, int attempts) {
        run.state.note = syncnote::reconnecting(run.state.folder, server_.host, attempt, attempts);
        run.report();
      });
  if (!fresh) return false;
  client = std::move(fresh);
  return true;
}

void IMAPArchiveSync::askStatusOfCollected(IMAPClient& client, const std::vector<IMAPFolder>& chosen,
                                           std::int64_t accountID, Run& run) {
  if (!client.capabilities().contains("CONDSTORE")) return;
  const Catalog& catalog = archive_.catalog();
  std::vector<IMAPFolder> asked;
  for (const IMAPFolder& folder : chosen) {
    const std::optional<std::int64_t> folderID = catalog.collectedFolderID(accountID, folder.path);
    if (!folderID) continue;
    const Catalog::FolderSyncState stored = catalog.folderSyncState(*folderID);
    if (stored.uidValidity && stored.uidNext && stored.modSeq.value_or(0) >= 1 &&
        catalog.pendingFetches(*folderID, stored.uidValidity).empty())
      asked.push_back(folder);
  }
  if (asked.empty()) return;
  try {
    const std::vector<std::optional<IMAPMailboxStatus>> found = client.statuses(asked);
    for (std::size_t i = 0; i < asked.size(); ++i)
      if (found[i]) run.statusAtStart.emplace(asked[i].path, *found[i]);
  } catch (const IMAPError& e) {
    // Without the answers every mailbox is opened and searched; a session the question
    // cost is signed in again before the first mailbox.
    if (IMAPError::isCancellation(e)) throw;
    log::warning("collection", std::string("the mailboxes' status could not be asked: ") + e.what());
    run.statusAtStart.clear();
  }
}

bool IMAPArchiveSync::passOverUnchanged(const IMAPFolder& folder, std::int64_t accountID, Run& run) {
  const auto asked = run.statusAtStart.find(folder.path);
  if (asked == run.statusAtStart.end()) return false;
  const IMAPMailboxStatus now = asked->second;
  // Asked once: a mailbox collected again in this run (after a lost session) is opened.
  run.statusAtStart.erase(asked);
  const Catalog& catalog = archive_.catalog();
  const std::optional<std::int64_t> folderID = catalog.collectedFolderID(accountID, folder.path);
  if (!folderID) return false;
  const Catalog::FolderSyncState stored = catalog.folderSyncState(*folderID);
  // Every message the server lists must be one a membership names: a run limited to dates
  // that left older messages out, or memberships no reconciliation has seen since they
  // departed, take the usual way.
  if (!stored.uidValidity || !stored.uidNext || now.uidValidity != *stored.uidValidity ||
      now.uidNext != *stored.uidNext || now.highestModSeq != stored.modSeq ||
      now.messages != catalog.currentUIDCount(*folderID))
    return false;
  const std::int64_t floor = std::max(*stored.uidNext, catalog.highestUID(*folderID).value_or(0) + 1);
  run.state.note = syncnote::resuming(folder.path, floor, false);
  run.report();
  run.unchangedFolders.push_back(*folderID);
  return true;
}

void IMAPArchiveSync::syncFolder(const IMAPFolder& folder, IMAPClient& client, std::int64_t accountID, Run& run) {
  SyncProgress& state = run.state;
  const std::string& path = folder.path;
  // A mailbox whose UIDVALIDITY, UIDNEXT and HIGHESTMODSEQ are still those the last
  // collection that finished it stored holds what it held then: an arrival moves UIDNEXT,
  // an expunge or a flag change moves HIGHESTMODSEQ. With nothing waiting in it, the STATUS
  // asked at the start replaces opening it and listing its UIDs twice, and nothing is
  // written for it but the time it was seen, at the run's end.
  if (passOverUnchanged(folder, accountID, run)) return;
  // Opened first: a mailbox that cannot be opened leaves no empty folder in the archive.
  // A mailbox the server lists and then refuses to open (Dovecot lists one deleted while it
  // has sub-mailboxes as their parent, without \Noselect, and says it does not exist) fails
  // with the server's words for as long as it is listed: only a mailbox the listing lacks
  // is one the server no longer lists.
  const IMAPMailboxStatus status = client.select(folder, true);
  const std::int64_t folderID = archive_.collectionFolder(accountID, path, folder.delimiter);
  const Catalog& catalog = archive_.catalog();
  const Catalog::FolderSyncState stored = catalog.folderSyncState(folderID);
  if (!stored.uidValidity) archive_.recordCollectedUIDValidity(folderID, status.uidValidity);

  std::optional<std::int64_t> floor;
  if (stored.uidValidity && *stored.uidValidity != status.uidValidity) {
    archive_.forgetCollectedUIDs(folderID);
    state.note = syncnote::uidValidityChanged(path, *stored.uidValidity, status.uidValidity);
    run.report();
  } else if (stored.uidValidity) {
    const bool uidNextUsable = stored.uidNext && *stored.uidNext >= 1;
    if (uidNextUsable) floor = *stored.uidNext;
    std::optional<std::int64_t> highest;
    try {
      highest = catalog.highestUID(folderID);
    } catch (const std::exception& e) {
      log::warning("collection", path + ": the highest archived UID could not be read: " + e.what());
    }
    if (highest) floor = std::max(floor.value_or(0), *highest + 1);
    if (floor) {
      // A first collection cut off has no UIDNEXT stored either, though the server reports one.
      const bool serverReportsUIDNext = uidNextUsable || status.uidNext >= 1;
      state.note = syncnote::resuming(path, *floor, !serverReportsUIDNext);
      run.report();
    }
  }

  // Ascending, each UID once: whatever is stored lies below what is still to come. A
  // message refused in this run waits for the next.
  //
  // Below the floor the server's UIDs are compared with the archive's: a run cut off (even
  // killed) may have stored messages above some it never stored, and those would lie under
  // every later floor. What the archive neither holds nor waits for is fetched late.
  std::set<std::int64_t> wanted;
  run.lateUIDs.clear();
  run.allUIDs.reset();
  {
    const std::vector<std::int64_t> found = client.searchUIDs(run.scope.since, run.scope.before, std::nullopt);
    if (!run.scope.since && !run.scope.before && !client.capabilities().contains("CONDSTORE")) run.allUIDs = found;
    const auto above = floor ? std::lower_bound(found.begin(), found.end(), *floor) : found.begin();
    wanted.insert(above, found.end());
    if (above != found.begin()) {
      const std::vector<std::int64_t> known = catalog.knownUIDs(folderID, *floor);
      std::set_difference(found.begin(), above, known.begin(), known.end(),
                          std::inserter(run.lateUIDs, run.lateUIDs.end()));
    }
  }
  const std::set<std::int64_t>& refused = run.refusedUIDs[path];
  for (std::int64_t uid : refused) run.lateUIDs.erase(uid);
  std::int64_t notSent = 0, notArchived = 0;
  // Messages that came before and were not archived (refused, or too slow) are asked for
  // after the rest: a few that come too slowly every time never hold up new mail.
  std::set<std::int64_t> retried;
  for (const Catalog::PendingFetch& waiting : catalog.pendingFetches(folderID, status.uidValidity)) {
    if (refused.contains(waiting.uid)) continue;
    wanted.insert(waiting.uid);
    if (waiting.reason) retried.insert(waiting.uid);
    ++(waiting.reason ? notArchived : notSent);
  }
  wanted.insert(run.lateUIDs.begin(), run.lateUIDs.end());
  for (std::int64_t uid : refused) wanted.erase(uid);
  // A message given up stays out until the user asks for it again, also when it lies above
  // the floor (a mailbox that never finished has none).
  for (const Catalog::GivenUpUID& givenUp : catalog.givenUpUIDs(accountID))
    if (givenUp.folder == path) wanted.erase(givenUp.uid);
  // The message whose fetch the server ended comes first, alone: whether it ends this
  // session too decides whether it is left out.
  const auto ended = run.endedSession.find(path);
  const std::int64_t aloneFirst =
      ended != run.endedSession.end() && wanted.contains(ended->second) ? ended->second : 0;
  std::vector<std::int64_t> uids;
  if (aloneFirst) uids.push_back(aloneFirst);
  std::copy_if(wanted.begin(), wanted.end(), std::back_inserter(uids),
               [&](std::int64_t uid) { return uid != aloneFirst && !retried.contains(uid); });
  const std::size_t retriesFrom = uids.size();
  std::copy_if(wanted.begin(), wanted.end(), std::back_inserter(uids),
               [&](std::int64_t uid) { return uid != aloneFirst && retried.contains(uid); });
  if (notSent > 0) {
    state.note = syncnote::askingAgain(path, notSent);
    run.report();
  }
  if (notArchived > 0) {
    state.note = syncnote::askingAgainRefused(path, notArchived);
    run.report();
  }
  if (!run.lateUIDs.empty()) {
    state.note = syncnote::fetchingLate(path, static_cast<std::int64_t>(run.lateUIDs.size()));
    run.report();
  }
  state.messagesTotalInFolder = static_cast<std::int64_t>(uids.size());
  run.report();

  MailArchive::CollectedFolder result;
  result.folderID = folderID;
  result.path = path;
  result.uidValidity = status.uidValidity;
  // Only a run that compares the whole mailbox leaves a HIGHESTMODSEQ the next run may take
  // for "nothing changed since"; any other stores 0, which no server reports. A server that
  // reports none leaves the stored value as it was.
  result.syncState = MailArchive::CollectedFolder::SyncState{
      status.uidValidity, status.uidNext,
      run.scope.reconcilesMembership() ? status.highestModSeq : std::optional<std::int64_t>{0}};
  // Nothing new still reconciles which messages left the mailbox.
  if (uids.empty()) {
    finishFolder(folder, folderID, client, status, stored, uids, {}, result, run);
    return;
  }

  // A mailbox left before its end keeps its previous sync state. The UIDs skipped below the
  // highest one stored would then lie under the next run's floor: they wait for it instead.
  std::set<std::int64_t> recordedMissing;
  bool cancelled = false;
  try {
    fetchInto(folder, folderID, client, uids, retriesFrom, aloneFirst != 0, status.uidValidity, run, result.arrived,
              recordedMissing, cancelled);
    if (cancelled) {
      keepSkipped(folder, folderID, status.uidValidity, uids, result.arrived, recordedMissing);
      return;
    }
    finishFolder(folder, folderID, client, status, stored, uids, recordedMissing, result, run);
  } catch (...) {
    keepSkipped(folder, folderID, status.uidValidity, uids, result.arrived, recordedMissing);
    throw;
  }
}

void IMAPArchiveSync::finishFolder(const IMAPFolder& folder, std::int64_t folderID, IMAPClient& client,
                                   const IMAPMailboxStatus& status, const Catalog::FolderSyncState& stored,
                                   const std::vector<std::int64_t>& uids,
                                   const std::set<std::int64_t>& recordedMissing, MailArchive::CollectedFolder& result,
                                   Run& run) {
  SyncProgress& state = run.state;
  const std::string& path = folder.path;
  const Catalog& catalog = archive_.catalog();
  std::set<std::int64_t> missing;
  for (std::int64_t uid : uids)
    if (!result.arrived.contains(uid)) missing.insert(uid);
  // Those refused were recorded as missed already, when they were refused.
  std::set_difference(missing.begin(), missing.end(), recordedMissing.begin(), recordedMissing.end(),
                      std::inserter(result.missing, result.missing.end()));
  // A message another session deleted before its turn is no missing mail. The search above
  // may start above the waiting UIDs, so those not received are asked about by UID: the
  // ones the server no longer holds leave the waiting list.
  std::set<std::int64_t> expunged;
  if (!result.missing.empty()) {
    const std::vector<std::int64_t> asked(result.missing.begin(), result.missing.end());
    std::optional<std::vector<std::int64_t>> held;
    try {
      held = client.stillHeld(asked);
    } catch (const IMAPError& e) {
      if (IMAPError::isCancellation(e) || client.connectionLost()) throw;
      // A server that refuses the check leaves unknown which of them it deleted: none is
      // called missing. Those still there lie below the next run's floor, which compares
      // the server's UIDs there with the archive's and fetches them late.
      log::warning("collection", path + ": the server refused to say which messages it still holds: " + e.what());
      result.missing.clear();
    }
    if (held) {
      std::set_difference(asked.begin(), asked.end(), held->begin(), held->end(),
                          std::inserter(expunged, expunged.end()));
      for (std::int64_t uid : expunged) result.missing.erase(uid);
      // Dropped from the waiting UIDs like those that arrived.
      result.arrived.insert(expunged.begin(), expunged.end());
    }
  }

  // The reconciliation compares with the state of the previous collection: a mailbox whose
  // UIDVALIDITY changed is enumerated again first and reconciled next time.
  bool serverListedNothing = false;
  if (run.scope.reconcilesMembership() && (!stored.uidValidity || *stored.uidValidity == status.uidValidity)) {
    std::vector<std::int64_t> live =
        run.allUIDs ? std::move(*run.allUIDs) : client.searchUIDs(std::nullopt, std::nullopt, std::nullopt);
    run.allUIDs.reset();
    std::erase_if(live, [&](std::int64_t uid) { return expunged.contains(uid); });
    if (live.empty() && catalog.currentMembershipCount(folderID) > 0)
      serverListedNothing = true;
    else
      result.liveUIDs = std::set<std::int64_t>(live.begin(), live.end());
  }

  const Catalog::MembershipReconciliation reconciliation = archive_.finishCollectedFolder(result);
  // Messages the server sent and the archive or the client refused are named as such,
  // never as ones the server did not send.
  if (!result.missing.empty()) {
    state.note = syncnote::notSent(path, static_cast<std::int64_t>(result.missing.size()));
    run.report();
  }
  if (!expunged.empty()) {
    state.note = syncnote::expunged(path, static_cast<std::int64_t>(expunged.size()));
    run.report();
  }
  if (serverListedNothing) {
    state.note = syncnote::nothingListed(path);
    run.report();
  } else if (reconciliation.departed > 0 || reconciliation.returned > 0) {
    state.departed += reconciliation.departed;
    state.returned += reconciliation.returned;
    state.note = syncnote::membershipsChanged(path, reconciliation.departed, reconciliation.returned);
    run.report();
  }
}

void IMAPArchiveSync::fetchInto(const IMAPFolder& folder, std::int64_t folderID, IMAPClient& client,
                                const std::vector<std::int64_t>& uids, std::size_t retriesFrom, bool aloneFirst,
                                std::int64_t uidValidity, Run& run,
                                std::set<std::int64_t>& arrived, std::set<std::int64_t>& recordedMissing,
                                bool& cancelled) {
  SyncProgress& state = run.state;
  const std::size_t batchSize = std::max<std::size_t>(1, run.scope.batchSize);
  MailArchiveInternals internals(archive_);
  if (!run.preparation)
    run.preparation = std::make_unique<PreparationPipeline>(
        [internals](SourceMessage& message) mutable { return internals.prepareTakingBytes(message); },
        preparationWorkers(), std::max(messagesPreparedAhead, 2 * batchSize), bytesPreparedAhead);
  PreparationPipeline& preparation = *run.preparation;

  // The messages handed to the preparation and not committed yet, in UID order: each
  // one's UID and length.
  std::deque<std::pair<std::int64_t, std::int64_t>> pending;
  std::int64_t commits = 0;
  ReadAheadSource* downloadAhead = nullptr;
  const auto commitSize = [&] {
    return commits < smallCommitsFirst ? batchSize : std::max(batchSize, largeCommitMessages);
  };

  // Commits the oldest `count` pending messages as one batch. UIDs the archive refused are
  // recorded as missed at once: a later batch may store higher UIDs, and the next run's
  // floor would otherwise pass over them even if this run never reaches its end.
  auto storeOldest = [&](std::size_t count) {
    std::vector<PreparationPipeline::Item> taken;
    std::vector<std::optional<PreparedMessage>> prepared;
    std::vector<IngestOutcome> unprepared;
    taken.reserve(count);
    prepared.reserve(count);
    unprepared.reserve(count);
    while (prepared.size() < count) {
      PreparationPipeline::Item item = preparation.takeOldest();
      IngestOutcome failure;
      // The workers drop the reason; prepared again alone, the message fails with its own.
      if (!item.prepared) item.prepared = internals.prepareOrFail(item.source, failure);
      prepared.push_back(std::move(item.prepared));
      unprepared.push_back(std::move(failure));
      taken.push_back(std::move(item));
    }
    const std::vector<IngestOutcome> outcomes =
        internals.commitCollected(prepared, std::move(unprepared), folderID, run.scope.retentionClass);
    testpoint::reach("collection.committed");
    // Freed by a preparing worker: the committing thread would wait for the malloc arenas
    // the workers allocated the messages in.
    for (std::size_t i = 0; i < taken.size(); ++i) {
      taken[i].prepared = std::move(prepared[i]);
      preparation.giveBack(std::move(taken[i]));
    }
    MailArchive::CollectedFolder refused;
    refused.folderID = folderID;
    refused.path = folder.path;
    refused.uidValidity = uidValidity;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
      const IngestOutcome& outcome = outcomes[i];
      const auto [uid, length] = pending[i];
      switch (outcome.kind) {
        case IngestOutcome::Kind::stored:
          arrived.insert(uid);
          if (run.lateUIDs.erase(uid) > 0) state.fetchedLate.push_back(CollectedLate{folder.path, uid});
          ++state.stored;
          state.bytesIn += length;
          state.bytesOut = packBytes() - run.packsAtStart;
          if (outcome.partlyListed()) {
            ++state.partlyListed;
            state.note = syncnote::partlyListed(folder.path, uid, outcome.unlistedParts, outcome.unlistedAddresses,
                                                outcome.unlistedHeaderFields);
          }
          break;
        case IngestOutcome::Kind::duplicate:
          arrived.insert(uid);
          if (run.lateUIDs.erase(uid) > 0) state.fetchedLate.push_back(CollectedLate{folder.path, uid});
          ++state.duplicates;
          break;
        case IngestOutcome::Kind::failed:
          ++state.failed;
          state.note = syncnote::messageRefused(outcome.error);
          refused.refused[uid] = outcome.error;
          run.notArchived(folder.path, uid, outcome.error);
          break;
      }
      run.stallsInARow = 0;
      ++state.messagesInFolder;
      state.throughput.record(1, length, Date::now());
      run.reportMessage();
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(count));
    if (pending.empty() && downloadAhead) downloadAhead->settled();
    if (++commits == smallCommitsFirst && downloadAhead)
      downloadAhead->allowMoreMessages(std::max(messagesDownloadedAheadOfLargeCommits, 2 * batchSize));
    if (!refused.refused.empty()) {
      archive_.finishCollectedFolder(refused);
      std::set<std::int64_t> uids;
      for (const auto& [uid, reason] : refused.refused) uids.insert(uid);
      recordedMissing.insert(uids.begin(), uids.end());
      markGivenUp(folderID, uids, run);
    }
  };
  // Once cancelled, what is still pending is let go: the archive then holds what had
  // been reported when the user cancelled, and the next run fetches the rest.
  auto storeAll = [&] {
    while (!pending.empty()) {
      if (run.cancelled()) {
        cancelled = true;
        for (; !pending.empty(); pending.pop_front()) preparation.takeOldest();
        break;
      }
      storeOldest(std::min(commitSize(), pending.size()));
    }
    if (downloadAhead) downloadAhead->settled();
  };

  // The next messages download on a thread of their own while these are prepared and
  // committed; the session is back in this thread's hands once the walk returned.
  const MailboxDownload download(client, uids, retriesFrom, batchSize, folder.path, server_.host, aloneFirst);
  try {
    ReadAheadSource ahead(download, batchesDownloadedAhead * batchSize, bytesDownloadedAhead, slowServerPatience,
                          storeAll);
    // A large message is committed before the next one downloads: two or three of them in
    // a row would otherwise be held at once, one downloading while the one before is
    // prepared and the one before that committed.
    ahead.settleAfterLargeMessages();
    downloadAhead = &ahead;
    ahead.forEachMessage([&](SourceMessage&& message) {
      if (run.cancelled()) {
        cancelled = true;
        return false;
      }
      const auto length = static_cast<std::int64_t>(message.raw.size());
      while (!pending.empty() && !preparation.hasRoom(length)) storeOldest(std::min(commitSize(), pending.size()));
      pending.emplace_back(parseInteger<std::int64_t>(message.sourceIdentifier.value_or("")).value_or(0), length);
      preparation.submit(std::move(message));
      // A batch commits once the next one is handed over too: the workers prepare that
      // one meanwhile.
      if (pending.size() >= 2 * commitSize()) storeOldest(commitSize());
      return true;
    });
    downloadAhead = nullptr;
    storeAll();
  } catch (...) {
    downloadAhead = nullptr;
    // What was received before the failure is kept; the failure is the mailbox's, or the
    // one message's whose answer was refused or came too slowly.
    try {
      storeAll();
    } catch (const std::exception& e) {
      log::warning("collection", folder.path + ": after a failed fetch: " + e.what());
      // What it left in preparation belongs to no later mailbox.
      run.preparation.reset();
    }
    if (const std::int64_t uid = download.refusedUID()) {
      try {
        throw;
      } catch (const std::exception& refusal) {
        refuseMessage(folder, folderID, uidValidity, uid, refusal, run, recordedMissing);
      }
    } else if (const std::optional<std::int64_t> lost = client.lostFetchOf()) {
      // The server ended the session while it sent this message. Asked for alone on the
      // next session; when the server ends that one too, the message is left out of this
      // run (one of its attempts) and the rest of the mailbox goes on without it.
      if (aloneFirst && *lost == uids.front()) {
        run.endedSession.erase(folder.path);
        refuseMessage(folder, folderID, uidValidity, *lost, SessionRenewal::endsSessionReason(),
                      syncnote::messageEndsSession(folder.path, *lost), run, recordedMissing);
      } else {
        run.endedSession[folder.path] = *lost;
      }
    }
    throw;
  }
}

void IMAPArchiveSync::refuseMessage(const IMAPFolder& folder, std::int64_t folderID, std::int64_t uidValidity,
                                    std::int64_t uid, const std::exception& refusal, Run& run,
                                    std::set<std::int64_t>& recordedMissing) {
  const std::string reason = IMAPError::lineFor(refusal);
  const std::string named = folder.path + ", UID " + std::to_string(uid) + ": " + reason;
  refuseMessage(folder, folderID, uidValidity, uid, reason,
                IMAPError::isTimeout(refusal) ? syncnote::messageStalled(named) : syncnote::messageRefused(named), run,
                recordedMissing);
}

void IMAPArchiveSync::refuseMessage(const IMAPFolder& folder, std::int64_t folderID, std::int64_t uidValidity,
                                    std::int64_t uid, const std::string& reason, SyncNote note, Run& run,
                                    std::set<std::int64_t>& recordedMissing) {
  ++run.refusals;
  run.refusedUIDs[folder.path].insert(uid);
  ++run.state.failed;
  ++run.state.messagesInFolder;
  run.state.note = std::move(note);
  run.notArchived(folder.path, uid, reason);
  run.report();
  MailArchive::CollectedFolder refused;
  refused.folderID = folderID;
  refused.path = folder.path;
  refused.uidValidity = uidValidity;
  refused.refused = {{uid, reason}};
  try {
    archive_.finishCollectedFolder(refused);
    recordedMissing.insert(uid);
    markGivenUp(folderID, {uid}, run);
  } catch (const std::exception& e) {
    log::warning("collection",
                 folder.path + ": the refused UID " + std::to_string(uid) + " was not recorded: " + e.what());
  }
}

void IMAPArchiveSync::markGivenUp(std::int64_t folderID, const std::set<std::int64_t>& uids, Run& run) {
  try {
    for (NotArchivedMessage& message : run.state.notArchived)
      if (uids.contains(message.uid) && message.folder == run.state.folder && !message.givenUp)
        message.givenUp = archive_.catalog().fetchAttempts(folderID, message.uid) >= Catalog::maximumFetchAttempts;
  } catch (const std::exception& e) {
    log::warning("collection", run.state.folder + ": the attempts of a refused UID were not read: " + e.what());
  }
}

void IMAPArchiveSync::keepSkipped(const IMAPFolder& folder, std::int64_t folderID, std::int64_t uidValidity,
                                  const std::vector<std::int64_t>& uids, const std::set<std::int64_t>& arrived,
                                  const std::set<std::int64_t>& recordedMissing) noexcept {
  if (arrived.empty()) return;
  MailArchive::CollectedFolder partial;
  partial.folderID = folderID;
  partial.path = folder.path;
  partial.uidValidity = uidValidity;
  partial.arrived = arrived;
  // Those asked for before the last one that arrived, in the order they were asked for:
  // the ones after it were not asked for, and a retry not reached keeps its attempts.
  std::size_t reached = 0;
  for (std::size_t i = 0; i < uids.size(); ++i)
    if (arrived.contains(uids[i])) reached = i;
  for (std::size_t i = 0; i < reached; ++i)
    if (!arrived.contains(uids[i]) && !recordedMissing.contains(uids[i])) partial.missing.insert(uids[i]);
  try {
    archive_.finishCollectedFolder(partial);
  } catch (const std::exception& e) {
    log::warning("collection", folder.path + ": the UIDs that did not arrive were not recorded: " + e.what());
  }
}

}  // namespace vb
