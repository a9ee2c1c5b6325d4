#include "SyncEngine/Transfer/IMAPMigration.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "Foundation/Unicode.h"
#include "IMAPKit/IMAPClient.h"
#include "IMAPKit/ModifiedUTF7.h"
#include "MailCore/ParsedMessage.h"
#include "SyncEngine/Transfer/TransferFingerprint.h"
#include "SyncEngine/Transfer/TransferSession.h"

namespace vb {

namespace {

bool containsAny(const std::string& lowerPath, const std::vector<std::string>& texts) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
    return lowerPath.find(unicode::lowercased(text)) != std::string::npos;
  });
}

}  // namespace

double MigrationProgress::fraction() const {
  if (foldersTotal < 1) return 0;
  double share = messagesTotalInFolder < 1 ? 0.0
                                           : static_cast<double>(messagesInFolder) / static_cast<double>(messagesTotalInFolder);
  return std::min(1.0, (static_cast<double>(foldersDone) + share) / static_cast<double>(foldersTotal));
}

IMAPMigration::IMAPMigration(MigrationPlan plan, ArchiveSink archiveSink, ArchiveSink alreadyThereSink)
    : plan_(std::move(plan)), archiveSink_(std::move(archiveSink)), alreadyThereSink_(std::move(alreadyThereSink)) {}

IMAPFolder IMAPMigration::destination(const IMAPFolder& folder) const {
  if (auto mapped = plan_.folderMapping.find(folder.path); mapped != plan_.folderMapping.end())
    return IMAPFolder::named(mapped->second);
  // The levels of the source's path are joined with the destination's delimiter: a server
  // that separates with "." refuses a name with "/" in it.
  const char from = folder.delimiter.empty() ? '/' : folder.delimiter[0];
  const char to = destinationDelimiter_.empty() ? from : destinationDelimiter_[0];
  IMAPFolder moved = folder;
  moved.path = transfer::withDelimiter(folder.path, from, to);
  moved.wireName = transfer::withDelimiter(folder.commandName(), from, to);
  moved.delimiter = std::string(1, to);
  if (plan_.destinationPrefix && !plan_.destinationPrefix->empty()) {
    const std::string parent = *plan_.destinationPrefix + std::string(1, to);
    IMAPFolder prefixed = IMAPFolder::named(parent + moved.path);
    // The delimiter is ASCII: the parent's modified UTF-7 ends before the mailbox's own bytes.
    prefixed.wireName = ModifiedUTF7::encode(parent) + moved.wireName;
    return prefixed;
  }
  return from == to ? folder : moved;
}

std::vector<IMAPFolder> IMAPMigration::chooseFolders(const std::vector<IMAPFolder>& listing) const {
  std::vector<IMAPFolder> chosen;
  for (const IMAPFolder& folder : listing) {
    if (!folder.isSelectable()) continue;
    std::string lowerPath = unicode::lowercased(folder.path);
    if (!plan_.includeFolders.empty() && !containsAny(lowerPath, plan_.includeFolders)) continue;
    if (containsAny(lowerPath, plan_.excludeFolders)) continue;
    chosen.push_back(folder);
  }
  return chosen;
}

std::vector<std::string> IMAPMigration::includeAdvice(const std::vector<IMAPFolder>& chosen,
                                                      char sourceDelimiter) const {
  std::vector<std::string> advice;
  for (const std::string& text : plan_.includeFolders) {
    const bool chose = std::any_of(chosen.begin(), chosen.end(), [&](const IMAPFolder& folder) {
      return containsAny(unicode::lowercased(folder.path), {text});
    });
    if (chose) continue;
    if (std::optional<std::string> words = transfer::separatorAdvice(text, sourceDelimiter))
      advice.push_back("--include \"" + text + "\": " + *words);
  }
  return advice;
}

MigrationProgress IMAPMigration::run(const CancellationToken& cancel, const ProgressHandler& progress) {
  MigrationProgress state;
  auto report = [&] {
    if (progress) progress(state);
  };

  TransferSession source(plan_.source, IMAPAccessMode::readOnly, plan_.sourceCredentials, cancel, reconnectPolicy_);
  TransferSession target(plan_.destination, plan_.dryRun ? IMAPAccessMode::readOnly : IMAPAccessMode::readWrite,
                         plan_.destinationCredentials, cancel, reconnectPolicy_);
  // Once both are signed in, every way out of the run hands them to a logout that the run
  // does not wait for; a run that ends before that sends nothing more.
  struct LogoutOnExit {
    LogoutOnExit(IMAPMigration& migration, TransferSession& source, TransferSession& target)
        : migration(migration), source(source), target(target) {}
    LogoutOnExit(const LogoutOnExit&) = delete;
    LogoutOnExit& operator=(const LogoutOnExit&) = delete;
    IMAPMigration& migration;
    TransferSession& source;
    TransferSession& target;
    ~LogoutOnExit() {
      std::vector<std::unique_ptr<IMAPClient>> sessions;
      sessions.push_back(std::move(source.held()));
      sessions.push_back(std::move(target.held()));
      migration.logout_.start(std::move(sessions));
    }
  };
  std::optional<LogoutOnExit> logout;
  // A cancel ends the run quietly: the caller reads "cancelled" from the result.
  const auto cancelled = [&] {
    state.note = "cancelled";
    return state;
  };

  std::vector<IMAPFolder> folders;
  try {
    source.signIn();
    target.signIn();
    logout.emplace(*this, source, target);
    destinationDelimiter_ = transfer::hierarchyDelimiter(target.client());
    folders = chooseFolders(source.client().listFolders("", "*"));
    // An include text written with "/" for a source that separates levels otherwise
    // chooses nothing: said as for a prefix or a mapping on such a destination.
    if (std::any_of(plan_.includeFolders.begin(), plan_.includeFolders.end(),
                    [](const std::string& text) { return text.find('/') != std::string::npos; })) {
      const std::string sourceDelimiter = transfer::hierarchyDelimiter(source.client());
      for (std::string& advice : includeAdvice(folders, sourceDelimiter.empty() ? '/' : sourceDelimiter[0]))
        state.log.push_back(std::move(advice));
    }
  } catch (const IMAPError& error) {
    if (!IMAPError::isCancellation(error)) throw;
    return cancelled();
  }
  state.foldersTotal = static_cast<std::int64_t>(folders.size());
  report();
  ledgers_.clear();
  for (std::size_t at = 0; at < folders.size(); ++at) {
    const IMAPFolder& folder = folders[at];
    if (cancel.isCancelled()) return cancelled();
    state.folder = folder.path;
    state.messagesInFolder = 0;
    state.messagesTotalInFolder = 0;
    report();
    const IMAPFolder copyTo = destination(folder);
    FolderWork work;
    try {
      // A mailbox cut short by a cancel is not done; what it copied stands.
      if (!copyFolder(folder, copyTo, source, target, work, state, cancel, progress)) return cancelled();
      state.foldersDone += 1;
      report();
    } catch (const TransferStopped& stopped) {
      // A server that cannot be had again ends the run in its own name; what was copied
      // stands, and a rerun skips it. Every message of the mailbox not copied is a failure.
      const std::int64_t left = std::max<std::int64_t>(1, work.left());
      const std::size_t notStarted = folders.size() - at - 1;
      state.failed += left;
      // What the mailboxes not begun hold, when the source still answers: the summary
      // counts every message not copied.
      if (notStarted > 0) {
        const std::vector<IMAPFolder> rest(folders.begin() + static_cast<std::ptrdiff_t>(at + 1), folders.end());
        std::vector<std::optional<IMAPMailboxStatus>> counted(rest.size());
        if (!source.lost()) {
          try {
            counted = source.client().statuses(rest);
          } catch (const IMAPError&) {
            counted.assign(rest.size(), std::nullopt);
          }
        }
        for (const std::optional<IMAPMailboxStatus>& status : counted) {
          if (status) state.notBegun += status->messages;
          else state.notBegunUncounted += 1;
        }
      }
      state.note = stopped.what();
      state.log.push_back("STOPPED at " + folder.path + ": " + stopped.what() + "; " + std::to_string(left) +
                          " messages of it were not copied" +
                          (notStarted > 0 ? " and " + std::to_string(notStarted) + " mailboxes after it were not begun"
                                          : "") +
                          "; run the migration again to copy what is left");
      report();
      return state;
    } catch (const std::exception& error) {
      if (IMAPError::isCancellation(error)) return cancelled();
      // What the mailbox copied stands and is counted; every message of it not copied is a
      // failure, and so is the mailbox itself when it found none.
      const std::int64_t left = work.left();
      state.failed += std::max<std::int64_t>(1, left);
      state.note = folder.path + ": " + IMAPError::lineFor(error);
      state.log.push_back("FAILED " + folder.path + " \u2192 " + copyTo.path + ": " + IMAPError::lineFor(error) +
                          (left > 0 ? " (" + std::to_string(left) + " messages not copied)" : ""));
      report();
      state.foldersDone += 1;
      report();
    }
  }
  return state;
}

std::string IMAPMigration::typedDestination(const IMAPFolder& folder) const {
  if (auto mapped = plan_.folderMapping.find(folder.path); mapped != plan_.folderMapping.end()) return mapped->second;
  return plan_.destinationPrefix.value_or("");
}

bool IMAPMigration::copyFolder(const IMAPFolder& folder, const IMAPFolder& destination, TransferSession& source,
                               TransferSession& target, FolderWork& work, MigrationProgress& state,
                               const CancellationToken& cancel, const ProgressHandler& progress) {
  auto report = [&] {
    if (progress) progress(state);
  };
  const auto done = [&] { return state.copied + state.skipped + state.failed; };
  const auto handled = [&](std::int64_t uid) {
    work.handled.insert(uid);
    state.messagesInFolder += 1;
  };
  const auto fail = [&](std::int64_t uid, const std::string& why) {
    handled(uid);
    work.failures += 1;
    state.failed += 1;
    state.note = why;
    state.log.push_back("FAILED " + folder.path + "/" + std::to_string(uid) + ": " + why);
    report();
  };
  // What the destination holds, looked at again on a new session: an append the server cut
  // may have landed before it did.
  const auto destinationAgain = [&] {
    for (;;) {
      target.renew(done());
      try {
        return transfer::fingerprintsInDestination(target.client(), destination);
      } catch (const IMAPError& error) {
        if (IMAPError::isCancellation(error) || !target.lost()) throw;
      }
    }
  };
  auto sourceMessage = [&](IMAPMessage& message) {
    return SourceMessage(std::move(message.raw), folder.path, message.flags, message.internalDate,
                         std::to_string(message.uid), std::nullopt, MessageOrigin::received, std::nullopt);
  };

  const std::string ledgerKey = destination.commandName();
  bool cutShort = false;
  // The message whose fetch the source ended the session over: asked for alone first on
  // the new session, and failed when that one ends too.
  std::optional<std::int64_t> endedSession;
  for (;;) {
    bool aloneFirst = false;
    std::optional<std::int64_t> refused;  // the message whose answer the client refused
    try {
      const IMAPMailboxStatus status = source.client().select(folder, true);
      if (work.uidValidity && *work.uidValidity != status.uidValidity) {
        // The source renumbered the mailbox while its session was renewed: the UIDs handled
        // mean nothing now. The mailbox starts again from its fingerprints: a message with
        // the fingerprint of one copied or found there before is taken for it (counted
        // already), and the failures are tried and counted again.
        state.failed -= work.failures;
        const std::string failedHere = "FAILED " + folder.path + "/";
        std::erase_if(state.log, [&](const std::string& line) { return line.starts_with(failedHere); });
        state.messagesInFolder = 0;
        work.uids.reset();
        work.handled.clear();
        work.failures = 0;
        for (const auto& [print, count] : work.handledPrints) work.earlierPrints[print] += count;
        work.handledPrints.clear();
        endedSession.reset();
      }
      work.uidValidity = status.uidValidity;
      if (!work.uids) {
        std::vector<std::int64_t> found = transfer::messagesIn(source.client(), plan_.since, plan_.before);
        state.messagesTotalInFolder = static_cast<std::int64_t>(found.size());
        report();
        // A message larger than a fetch takes would end the session each time it is asked
        // for: it is named from its size and left out before the fetch.
        std::vector<IMAPClient::Envelope> tooLarge;
        if (!found.empty())
          for (const IMAPClient::Envelope& envelope : source.client().fetchEnvelopes(found, 200))
            if (envelope.size > SourceMessage::largestArchived) tooLarge.push_back(envelope);
        work.uids = std::move(found);
        for (const IMAPClient::Envelope& envelope : tooLarge)
          fail(envelope.uid, SourceMessage::tooLargeText(static_cast<std::uint64_t>(envelope.size)));
      }
      std::vector<std::int64_t> rest;
      for (std::int64_t uid : *work.uids)
        if (!work.handled.contains(uid)) rest.push_back(uid);
      if (rest.empty()) return true;
      if (!ledgers_.contains(ledgerKey))
        ledgers_.emplace(ledgerKey, plan_.dryRun ? transfer::Fingerprints{}
                                                 : transfer::fingerprintsInDestination(
                                                       target.client(), destination, typedDestination(folder),
                                                       destinationDelimiter_.empty() ? '/' : destinationDelimiter_[0]));
      transfer::DestinationLedger& ledger = ledgers_.at(ledgerKey);
      // The server may answer a batch in any order: what is left after a cut is what was
      // not handled, never what lies above the last message handled.
      const auto copyMessage = [&](IMAPMessage message) {
        if (cancel.isCancelled()) {
          cutShort = true;
          return false;
        }
        if (work.handled.contains(message.uid)) return true;
        const auto size = static_cast<std::int64_t>(message.raw.size());
        // Only the Message-ID is read, and the bytes move on unchanged whatever their tree
        // would take: the migration never drops a message for its reading.
        WorkMeter reading("message " + std::to_string(message.uid), 0,
                          WorkMeter::Budget{.factor = 0, .allowance = UINT64_MAX});
        const std::string print = transfer::fingerprint(ParsedMessage(message.raw, reading).messageID(),
                                                        ByteView(message.raw));
        // Handled under the numbering before a renumbering, and counted then.
        if (auto before = work.earlierPrints.find(print); before != work.earlierPrints.end() && before->second > 0) {
          --before->second;
          handled(message.uid);
          ++work.handledPrints[print];
          report();
          return true;
        }
        if (ledger.alreadyThere(print)) {
          handled(message.uid);
          ++work.handledPrints[print];
          state.skipped += 1;
          report();
          if (alreadyThereSink_) alreadyThereSink_(sourceMessage(message));
          return true;
        }
        if (plan_.dryRun) {
          handled(message.uid);
          ++work.handledPrints[print];
          state.copied += 1;
          state.bytes += size;
          state.log.push_back("WOULD COPY " + folder.path + "/" + std::to_string(message.uid) + " \u2192 " +
                              destination.path + " (" + std::to_string(size) + " bytes)");
          report();
          return true;
        }
        // An append the server ends the session over is sent once more, alone on a new
        // session; when that one ends too, the message fails and the next one goes on.
        for (bool copied = false, endedOnce = false; !copied;) {
          try {
            target.client().append(message.raw, destination, message.flags, message.internalDate);
            ledger.appended(print);
            copied = true;
          } catch (const IMAPError& error) {
            if (IMAPError::isCancellation(error)) throw;
            if (!target.lost()) {
              fail(message.uid, IMAPError::lineFor(error));
              return true;
            }
            copied = ledger.landed(print, destinationAgain());
            if (!copied && std::exchange(endedOnce, true)) {
              fail(message.uid, SessionRenewal::endsSessionReason());
              return true;
            }
          }
        }
        handled(message.uid);
        ++work.handledPrints[print];
        state.copied += 1;
        state.bytes += size;
        report();
        if (archiveSink_) archiveSink_(sourceMessage(message));
        return true;
      };
      const auto refusal = [&](std::int64_t uid) { refused = uid; };
      if (endedSession && std::find(rest.begin(), rest.end(), *endedSession) != rest.end()) {
        aloneFirst = true;
        source.client().fetchMessages({*endedSession}, 1, copyMessage, refusal);
        aloneFirst = false;
        std::erase(rest, *endedSession);
        endedSession.reset();
        if (cutShort) return false;
      }
      source.client().fetchMessages(rest, std::max<std::size_t>(1, plan_.batchSize), copyMessage, refusal);
      return !cutShort;
    } catch (const std::exception& error) {
      // Either server may have cut its session, the destination's also between two
      // mailboxes, where the first command of this one finds it gone. A message whose
      // answer the client refused ended the source's: it fails alone, and the rest goes on.
      if (IMAPError::isCancellation(error)) throw;
      if (refused && source.lost()) {
        fail(*refused, IMAPError::lineFor(error));
        source.renew(done());
        continue;
      }
      // A session the source ended while it sent one message: that message alone on the
      // next session, and when the source ends that one too, it fails and the rest goes on.
      if (const std::optional<std::int64_t> lost = source.client().lostFetchOf(); lost && source.lost()) {
        if (aloneFirst && lost == endedSession) {
          endedSession.reset();
          fail(*lost, SessionRenewal::endsSessionReason());
        } else {
          endedSession = lost;
        }
        source.renew(done());
        continue;
      }
      if (!dynamic_cast<const IMAPError*>(&error)) throw;
      if (source.lost()) source.renew(done());
      else if (target.lost()) target.renew(done());
      else throw;
    }
  }
}

}  // namespace vb
