// Commands that write to mail servers: putting a portable export back, and copying
// mailboxes from one server to another.
#include <cstdio>
#include <exception>
#include <map>
#include <memory>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/ErrorLine.h"
#include "Foundation/FileIO.h"
#include "Foundation/SHA256.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/TestPoint.h"
#include "Foundation/Unicode.h"
#include "SyncEngine/SyncProgress.h"
#include "SyncEngine/Transfer/IMAPMigration.h"
#include "SyncEngine/Transfer/IMAPUploader.h"
#include "VellumboxCLI/Commands.h"
#include "VellumboxCLI/ServerOptions.h"

namespace vb::cli {

namespace {

std::vector<OptionSpec> joined(std::vector<OptionSpec> first, const std::vector<OptionSpec>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A line that names server mailboxes: a CR, LF or escape in a name is shown, never acted on.
std::string shown(const std::string& line) { return unicode::withVisibleControls(line, false); }

// What a dry run would do is its result (stdout); failures are warnings (stderr).
void printLog(const std::vector<std::string>& log) {
  for (const std::string& line : log) {
    if (line.rfind("WOULD ", 0) == 0)
      std::printf("%s\n", shown(line).c_str());
    else
      warn(shown(line));
  }
}

// A dry run reads nothing of the destination: it cannot say what is there already.
constexpr const char* notChecked =
    "The destination was not checked: messages it holds already are counted as to be copied.";
std::string alreadyThereCount(std::int64_t skipped, bool dryRun) {
  return dryRun ? "" : ", already there " + std::to_string(skipped);
}

// The archive a migration also stores every copied message in, under one account of its
// own named after the source; mailboxes keep their source paths. It is opened only once
// both servers have answered, so that a migration that cannot connect leaves it as it was.
class MigrationArchive {
 public:
  MigrationArchive(std::string folder, std::string accountName, const IMAPServer& source, const std::string& user)
      : folder_(std::move(folder)), accountName_(std::move(accountName)), host_(source.host), user_(user) {}

  // Opens the archive for writing, the first time. Throws when it cannot be written.
  void open() {
    if (archive_) return;
    archive_ = std::make_unique<MailArchive>(folder_);
    tellInterruptedOperations(*archive_);
    requireWritable(*archive_);
  }

  // Never throws: a message the archive cannot take is counted and logged, the copy stands.
  void store(const SourceMessage& message) {
    testpoint::reach("migrate-copied");
    try {
      open();
      if (message.folderPath != lastFolder_) flushQueued();
      lastFolder_ = message.folderPath;
      if (!accountID_) accountID_ = archive_->upsertAccount(accountName_, "migration", host_, user_, std::nullopt);
      auto [folder, isNew] = folders_.try_emplace(message.folderPath, 0);
      if (isNew) folder->second = archive_->upsertFolder(*accountID_, message.folderPath, "/");
      const IngestOutcome outcome = archive_->ingest(message, folder->second);
      if (outcome.kind == IngestOutcome::Kind::stored) ++stored_;
      if (outcome.kind == IngestOutcome::Kind::stored && outcome.partlyListed()) {
        ++partlyListed_;
        log_.push_back(importnote::partlyListed(message.folderPath + ", UID " + message.sourceIdentifier.value_or("?"),
                                                outcome.unlistedParts, outcome.unlistedAddresses,
                                                outcome.unlistedHeaderFields)
                           .text());
      }
      if (outcome.kind == IngestOutcome::Kind::duplicate) ++duplicates_;
      if (outcome.kind == IngestOutcome::Kind::failed)
        fail(message, outcome.fileFailure == fileio::IOError::Kind::noSpace ? noSpaceText : outcome.error);
    } catch (const std::exception& error) {
      fail(message, errorLine(error));
    }
  }

  // A message the destination held before this run: stored unless this account's mailbox
  // in the archive already has it, so that a rerun archives what a killed run copied.
  void reconcile(const SourceMessage& message) {
    try {
      open();
      const bool held = archive_->catalog()
                            .selectValue("SELECT COUNT(*) FROM message m JOIN message_folder mf ON mf.message_id = m.id "
                                         "JOIN folder f ON f.id = mf.folder_id JOIN account a ON a.id = f.account_id "
                                         "WHERE m.sha256 = ? AND a.name = ? AND f.path = ?",
                                         {sha256Hex(message.raw), accountName_, message.folderPath})
                            .intValue()
                            .value_or(0) > 0;
      if (held) {
        ++duplicates_;
        return;
      }
    } catch (const std::exception& error) {
      fail(message, errorLine(error));
      return;
    }
    store(message);
  }

  // Stores what waits in memory, seals the journal over what was stored and closes. What
  // was archived and what was not is said whatever fails here, also how many messages were
  // not archived because the migration did not copy them (`notCopied`); the failure comes
  // after it.
  void finish(std::int64_t notCopied) {
    if (!archive_) return;  // never opened: no server answered
    std::exception_ptr failure;
    const auto waiting = static_cast<std::int64_t>(archive_->pendingSolidMemberCount());
    try {
      flushQueued();
    } catch (const std::exception& error) {
      // Counted as stored while they waited in memory; none of them reached the disk.
      stored_ -= waiting;
      notArchived_ += waiting;
      log_.push_back("NOT ARCHIVED " + std::to_string(waiting) + " messages waiting to be written: " +
                     errorLine(error));
      failure = std::current_exception();
    }
    if (stored_ > 0 && !failure) {
      try {
        archive_->sealNow();
      } catch (const std::exception&) {
        failure = std::current_exception();
      }
    }
    archive_->close();
    std::printf("Archived %lld new messages in %s, %lld already held, %lld failed%s%s.\n",
                static_cast<long long>(stored_), archive_->manifest().name.c_str(),
                static_cast<long long>(duplicates_), static_cast<long long>(notArchived_),
                partlyListed_ > 0 ? (", " + importnote::partlyListedCount(partlyListed_)).c_str() : "",
                notCopied > 0
                    ? (", " + std::to_string(notCopied) + " not archived because they were not copied").c_str()
                    : "");
    std::fflush(stdout);
    printLog(log_);
    if (failure) std::rethrow_exception(failure);
  }
  bool failed() const { return notArchived_ > 0; }

 private:
  // A migration that is cut off leaves no archived copy in memory only: a rerun skips what
  // the destination holds and would not offer it to the archive again.
  void flushQueued() {
    if (archive_->pendingSolidMemberCount() > 0) archive_->flushSolidBlock();
  }
  void fail(const SourceMessage& message, const std::string& why) {
    ++notArchived_;
    log_.push_back(notArchivedLine(message.folderPath, message.sourceIdentifier.value_or("?"), why));
  }

  std::string folder_;
  std::unique_ptr<MailArchive> archive_;
  std::string accountName_, host_, user_;
  std::optional<std::int64_t> accountID_;
  std::map<std::string, std::int64_t> folders_;
  std::string lastFolder_;
  std::int64_t stored_ = 0, duplicates_ = 0, notArchived_ = 0, partlyListed_ = 0;
  std::vector<std::string> log_;
};

}  // namespace

Command uploadCommand() {
  return {{"upload",
           {"<manifest>"},
           joined(serverOptions("", "the server"),
                  {{"prefix", "<mailbox>", "recreate the export's mailboxes below this mailbox"},
                   {"dry-run", "", "sign in read-only and only list what would be uploaded"}}),
           "Put the messages of a portable export back on an IMAP server.",
           "<manifest> is the export's reimport-manifest.json. Messages the destination mailbox\n"
           "already holds (same Message-ID, or same size without one) are left out, so an\n"
           "interrupted upload can simply be run again. A dry run does not look at the\n"
           "destination's mailboxes."},
          [](const Arguments& arguments) {
            IMAPServer server = serverFrom(arguments, "");
            IMAPCredentials credentials = credentialsFrom(arguments, "");
            stopIfCancelled();
            IMAPUploader uploader(arguments.operand(0), server, credentials, arguments.value("prefix"),
                                  arguments.has("dry-run"), cancellation());
            ProgressLine line;
            IMAPUploader::Progress result = uploader.run([&](const IMAPUploader::Progress& p) {
              cancellationAsked();  // Ctrl-C stops the run at its next message
              line.show(shown(std::to_string(p.uploaded + p.skipped + p.failed) + " of " + std::to_string(p.total) +
                              "  " + p.folder));
            });
            line.finish();
            printLog(result.log);
            const bool cancelled = result.note == "cancelled", dryRun = arguments.has("dry-run");
            std::printf("%s %lld%s, failed %lld of %lld.\n",
                        cancelled ? "Cancelled after uploading" : dryRun ? "Would upload" : "Uploaded",
                        static_cast<long long>(result.uploaded), alreadyThereCount(result.skipped, dryRun).c_str(),
                        static_cast<long long>(result.failed), static_cast<long long>(result.total));
            if (dryRun) std::printf("%s\n", notChecked);
            if (cancelled) throw Cancelled();
            return result.failed == 0 && result.note.empty() ? exitSuccess : exitFailure;
          }};
}

Command migrateCommand() {
  std::vector<OptionSpec> options = joined(serverOptions("from-", "the source server"),
                                           serverOptions("to-", "the destination server"));
  options = joined(options, {
      {"prefix", "<mailbox>", "place every mailbox that is not mapped below this mailbox"},
      {"include", "<text>", "copy only mailboxes whose name contains <text> (repeatable)", true},
      {"exclude", "<text>", "leave out mailboxes whose name contains <text> (repeatable)", true},
      {"map", "<source>=<destination>", "copy one mailbox to a mailbox of another name (repeatable)", true},
      {"since", "<YYYY-MM-DD>", "only messages from this day on"},
      {"before", "<YYYY-MM-DD>", "only messages before this day"},
      {"batch-size", "<number>", "messages per fetch from the source (default 50)"},
      {"dry-run", "", "change nothing; only list what would be copied"},
      {"archive", "<archive>", "also store every copied message in this archive"},
      {"account", "<name>", "the archive's account for the copies (default <from-user>@<from-host>)"},
  });
  return {{"migrate",
           {},
           options,
           "Copy mailboxes from one IMAP server to another.",
           "The source is only read. Messages the destination mailbox already holds (same\n"
           "Message-ID, or same size without one) are left out, so an interrupted migration\n"
           "can simply be run again. Ctrl-C stops after the message in hand. With --archive,\n"
           "every message copied is also stored in the archive (messages it holds already are\n"
           "recognised and not stored twice). A dry run does not look at the destination's\n"
           "mailboxes. Every message not copied is named and counted as failed."},
          [](const Arguments& arguments) {
            MigrationPlan plan{serverFrom(arguments, "from-"), credentialsFrom(arguments, "from-"),
                               serverFrom(arguments, "to-"),   credentialsFrom(arguments, "to-"),
                               arguments.value("prefix"),      arguments.values("include"),
                               arguments.values("exclude"),    {},
                               std::nullopt,                   std::nullopt,
                               arguments.has("dry-run"),       50,
                               false};
            for (const std::string& mapping : arguments.values("map")) {
              std::size_t equals = mapping.find('=');
              if (equals == std::string::npos || equals == 0 || equals + 1 == mapping.size())
                throw UsageError("--map needs <source>=<destination>, not \"" + mapping + "\"");
              plan.folderMapping[mapping.substr(0, equals)] = mapping.substr(equals + 1);
            }
            if (auto since = arguments.value("since")) plan.since = dateOption(*since, "since");
            if (auto before = arguments.value("before")) plan.before = dateOption(*before, "before");
            if (auto batch = arguments.value("batch-size")) {
              auto number = parseInteger<std::size_t>(*batch);
              if (!number || *number == 0 || *number > 10000)
                throw UsageError("--batch-size needs a number from 1 to 10000, not \"" + *batch + "\"");
              plan.batchSize = *number;
            }
            if (arguments.has("account") && !arguments.has("archive"))
              throw UsageError("--account only goes with --archive");
            std::unique_ptr<MigrationArchive> archive;
            if (auto folder = arguments.value("archive")) {
              std::string account = arguments.value("account").value_or(plan.sourceCredentials.username() + "@" +
                                                                        plan.source.host);
              if (account.empty()) throw UsageError("--account needs a name");
              archive = std::make_unique<MigrationArchive>(archiveOperand(*folder), std::move(account), plan.source,
                                                           plan.sourceCredentials.username());
              plan.alsoArchive = true;
            }
            stopIfCancelled();
            IMAPMigration::ArchiveSink sink, alreadyThere;
            if (archive) {
              sink = [&](SourceMessage message) { archive->store(message); };
              alreadyThere = [&](SourceMessage message) { archive->reconcile(message); };
            }
            ProgressLine line;
            // Kept until the end: its logout goes on while the results are printed.
            IMAPMigration migration(plan, sink, alreadyThere);
            MigrationProgress result = migration.run(
                cancellation(),
                [&](const MigrationProgress& p) {
                  // The first report comes once both servers have answered.
                  if (archive) archive->open();
                  testpoint::reach("migrate-progress");
                  cancellationAsked();  // Ctrl-C stops the run at its next message
                  line.show(shown(std::to_string(static_cast<int>(p.fraction() * 100)) + "%  " + p.folder + "  " +
                                  std::to_string(p.messagesInFolder) + " of " +
                                  std::to_string(p.messagesTotalInFolder)));
                });
            line.finish();
            printLog(result.log);
            const bool cancelled = result.note == "cancelled";
            std::printf("%s %lld messages (%lld bytes)%s, failed %lld; %lld of %lld mailboxes.\n",
                        cancelled ? "Cancelled after copying" : plan.dryRun ? "Would copy" : "Copied",
                        static_cast<long long>(result.copied), static_cast<long long>(result.bytes),
                        alreadyThereCount(result.skipped, plan.dryRun).c_str(), static_cast<long long>(result.failed),
                        static_cast<long long>(result.foldersDone), static_cast<long long>(result.foldersTotal));
            // Every message not copied, those of mailboxes a stop left unbegun included.
            const std::int64_t notCopied = result.failed + result.notBegun;
            if (notCopied > 0 || result.notBegunUncounted > 0) {
              std::string words = "Not copied in all: " + std::to_string(notCopied) + " messages";
              if (result.notBegun > 0)
                words += ", " + std::to_string(result.notBegun) + " of them in mailboxes not begun";
              if (result.notBegunUncounted > 0)
                words += "; " + std::to_string(result.notBegunUncounted) +
                         " mailboxes not begun could not be counted and come on top";
              std::printf("%s.\n", words.c_str());
            }
            if (plan.dryRun) std::printf("%s\n", notChecked);
            if (archive) archive->finish(notCopied);
            if (cancelled) throw Cancelled();
            // Mailboxes asked for by name and not found are no success of copying nothing.
            if (!plan.includeFolders.empty() && result.foldersTotal == 0) {
              std::string named;
              for (const std::string& text : plan.includeFolders) named += (named.empty() ? "\"" : ", \"") + text + "\"";
              warn(shown("no mailbox of the source was chosen by --include " + named +
                         (plan.excludeFolders.empty() ? "" : " and --exclude") + ": nothing was copied"));
              return exitFailure;
            }
            const bool archived = !archive || !archive->failed();
            return result.failed == 0 && archived ? exitSuccess : exitFailure;
          }};
}

}  // namespace vb::cli
