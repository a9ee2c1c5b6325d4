// Commands that act on one archive folder.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/ArchiveManifest.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/ErrorLine.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/ISO8601.h"
#include "VellumboxCLI/Commands.h"

namespace vb::cli {

// The checks run from cheap to costly: the folder, the presence of archive.json, then its content.
// The first two failures are usage errors, the later ones failures of the operation. The
// error_code overloads keep the file system queries from throwing, so a path that cannot be looked
// at counts as not being a folder. The operand comes back unchanged, so later messages show the
// path as it was typed.
std::string archiveOperand(const std::string& operand) {
  std::error_code ec;
  std::filesystem::path folder(operand);
  if (!std::filesystem::is_directory(folder, ec))
    throw UsageError("\"" + operand + "\" is not a folder");
  if (!std::filesystem::is_regular_file(folder / "archive.json", ec))
    throw UsageError("\"" + operand + "\" is not a Vellumbox archive (it has no archive.json)");
  // Read before anything is opened, so that a damaged manifest is one plain sentence.
  try {
    // The decoded manifest is thrown away; what counts here is only whether reading and decoding
    // it throws.
    ArchiveManifest::decode(fileio::readFile(folder / "archive.json"));
  } catch (const fileio::IOError&) {
    // A file that could not be read says nothing about its JSON, so this error keeps its own text
    // and does not get the advice to restore a backup. Handlers are tried in order, which is why
    // this one stands ahead of the general one.
    throw;
  } catch (const std::exception&) {
    throw std::runtime_error("\"" + operand +
                             "\" cannot be opened: its archive.json is damaged (not the JSON of an archive "
                             "manifest); restore it from a backup");
  }
  return operand;
}

// The cut is at the first CR or LF, so "a\r\nb" gives "a" and a text that starts with a line break
// gives an empty line. Without a break find_first_of returns npos, and substr then takes the whole
// text.
std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find_first_of("\r\n"));
  return log::oneLine(line);
}

// Speaks first about interrupted operations and then about the search index, with at most one line
// for the index. It only reads from the archive, so a command can call it on one that opened
// read-only.
void tellInterruptedOperations(const MailArchive& archive, bool beforeRebuild) {
  // Empty when there is no such notice; comparing a string with an empty optional is false, so the
  // branch for a cut journal is then not taken.
  const std::optional<std::string> cut = archive.journalCutNotice();
  // Each notice gives one warning. Before a rebuild, "A message was lost. Rebuild the catalog
  // now." has the searched words at position 19, so substr(0, 19) leaves "A message was lost." The
  // search text starts with a space so that none is left at the end. Without beforeRebuild the
  // notice keeps its advice.
  for (const std::string& notice : archive.interruptedOperationNotices())
    if (beforeRebuild && notice == cut)
      warn("the audit journal is shorter than, or other than, the one the catalog last saw: the rebuilt catalog "
           "takes the journal as it is, but keeps every message and legal hold that only the entries it sets aside "
           "would erase or release; what it keeps and what it gives up are named below");
    else if (const std::size_t advice = notice.find(" Rebuild the catalog"); beforeRebuild && advice != std::string::npos)
      // The advice to run the rebuild that is about to run is left out.
      warn(firstLine(notice.substr(0, advice)));
    else
      warn(firstLine(notice));
  const Catalog& catalog = archive.catalog();
  // Shared ending of the index warnings below; the escapes are a small triangle and curly
  // quotation marks.
  const char* rebuild = "; rebuild it (Archive \u25b8 Rebuild Search Index, or \u201Cvellumbox rebuild\u201D)";
  // There is no default label, so a compiler that checks switches over enums can point out a new
  // enumerator that has no case here.
  switch (catalog.searchIndexGap()) {
    case SearchIndexGap::none: break;
    case SearchIndexGap::partial:
      warn(std::string("a rebuild of the search index did not finish: the index lacks messages, and searches find "
                       "only those indexed so far") + rebuild);
      break;
    case SearchIndexGap::oldLayout:
      warn(std::string("the search index was written by an earlier version: searches may miss messages that hold a "
                       "word in another spelling, and a quoted phrase may find messages whose words are not side by "
                       "side") + rebuild);
      break;
    // This gap alone brings no warning: the catalog must also answer the second question with yes,
    // otherwise the case ends silently.
    case SearchIndexGap::unusable:
      // Without a full-text search in this SQLite at all no rebuild helps.
      if (catalog.searchIndexUnusable())
        warn(std::string("this SQLite cannot use the search index: searches look only at the subject, participants "
                         "and preview of each message") + rebuild);
      break;
  }
}

// Needs an opened archive, because the read-only state and its reason are asked of the archive and
// its storage. The commands here call it after tellInterruptedOperations, so those notices still
// appear when this throws.
void requireWritable(const MailArchive& archive) {
  if (!archive.isReadOnly()) return;
  std::filesystem::path folder = archive.folder();
  // A path with a trailing slash has an empty last part: "/data/mail/" gives "" here, and its
  // parent "/data/mail" then gives "mail". Without this step the message would begin with no name.
  if (folder.filename().empty()) folder = folder.parent_path();
  throw std::runtime_error(folder.filename().string() + " is open read-only \u2014 " +
                           readOnlyReason(archive.storage()) + "; nothing was changed");
}

// Asks for the effective user, so under sudo the name is normally root's. A user id without a
// password entry, as can happen in a container, gives "unknown". The name is copied into the
// returned string at once, because getpwuid may reuse its buffer on the next call.
std::string loginName() {
  if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name) return entry->pw_name;
  return "unknown";
}

// The order matters: the operand is checked before the archive is opened, the notices come before
// the check for a read-only archive, and only then is the seal made.
Command sealCommand() {
  return {{"seal",
           {"<archive>"},
           {},
           "Seal the archive's audit journal now.",
           "Signs the journal's current head with the archive's seal key and, when a time-stamping\n"
           "authority is set, has the seal time-stamped."},
          [](const Arguments& arguments) {
            const std::string folder = archiveOperand(arguments.operand(0));
            stopIfCancelled();
            MailArchive archive(folder);
            tellInterruptedOperations(archive);
            requireWritable(archive);
            // The last point at which this command asks about a signal before sealing. No token is
            // handed to sealNow.
            stopIfCancelled();
            ChainSeal seal = archive.sealNow();
            // The casts make the arguments match %lld, whatever integer type the seal uses for its
            // numbers.
            std::printf("Sealed the journal of %s: seal %lld over %lld entries, head %s, at %s.\n",
                        archive.manifest().name.c_str(), static_cast<long long>(seal.sealNumber),
                        static_cast<long long>(seal.entryCount), seal.chainHead.c_str(),
                        iso8601::formatWholeSeconds(seal.createdAt).c_str());
            // A token together with its authority is reported as a time stamp, a recorded failure
            // as a warning; with neither, nothing is said. A failed time stamp leaves the exit
            // status at success, since the seal itself was made.
            if (seal.timestampToken && seal.timestampAuthority)
              std::printf("Time-stamped by %s.\n", seal.timestampAuthority->c_str());
            else if (seal.timestampFailure)
              warn("No time stamp: " + firstLine(*seal.timestampFailure));
            archive.close();
            return exitSuccess;
          }};
}

namespace {

// Gives "1 message", but "0 messages" and "2 messages": only exactly one takes the singular.
std::string counted(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// Takes one of two routes. An archive that opens is rebuilt through its own object; one whose
// catalog prevents the opening is rebuilt by the static function, which needs only the folder.
// Both give the same kind of result, so the report and the exit status below are shared.
Command rebuildCommand() {
  return {{"rebuild",
           {"<archive>"},
           {},
           "Rebuild the archive's catalog from its pack files.",
           "For an archive whose catalog is lost or damaged, also one that no longer opens for that\n"
           "reason. The old catalog files are kept beside the new one as catalog.sqlite.broken-<time>;\n"
           "legal holds, notes, tags and smart folders come back from the audit journal. Every message\n"
           "the journal records as stored keeps its row: one whose content key or pack cannot be read\n"
           "is kept without its text, and the rebuild then exits with 1; merging a backup of the key\n"
           "store (vellumbox merge-keys) brings a lost key's text back. The rebuild also exits with 1\n"
           "when the old catalog held legal holds or erasures the journal does not record (the holds\n"
           "are kept)."},
          [](const Arguments& arguments) {
            const std::string folder = archiveOperand(arguments.operand(0));
            stopIfCancelled();
            ProgressLine line;
            auto show = [&](const MailArchive::RebuildProgress& p) {
              // Passes the signal on to the token without throwing, so no exception crosses the
              // rebuild; the rebuild was given that token and ends by itself.
              cancellationAsked();  // Ctrl-C stops the rebuild at its next report
              line.show("pack " + std::to_string(p.packsDone) + " of " + std::to_string(p.packsTotal) + ", " +
                        std::to_string(p.messages) + " messages");
            };
            MailArchive::RebuildProgress result;
            // Still empty after the handlers below when the catalog could not be opened; that is
            // what selects the route further down.
            std::unique_ptr<MailArchive> archive;
            try {
              // Opening is tried first because only an opened archive can tell of interrupted
              // operations. Errors that a rebuild does not cure leave the command from the
              // handlers.
              archive = std::make_unique<MailArchive>(folder);
            } catch (const ArchiveError& e) {
              // A catalog that keeps the archive from opening is what the rebuild repairs; any
              // other refusal (locked, newer format, a key store that is not the archive's own,
              // whose text says what to do instead) stands.
              if (e.kind() != ArchiveError::Kind::catalogLost && e.kind() != ArchiveError::Kind::catalogDamaged)
                throw;
              // The refusal's advice is to run this very repair: what it found is said, and
              // the repair's own remarks follow.
              log::info("archive", e.what());
              warn(std::string("the catalog is ") +
                   (e.kind() == ArchiveError::Kind::catalogLost ? "missing or empty" : "damaged") +
                   ": it is rebuilt from the pack files");
            } catch (const SQLiteError& e) {
              // A full disk is no damage: rebuilding would need the space that is missing.
              if (isNoSpaceError(e)) throw;
              log::info("archive", e.what());
              // Any SQLite error other than lack of space leads to a rebuild, not only a damaged
              // file; for the others the text in brackets is the error's own line.
              warn("the catalog cannot be opened (" + (e.damagedFile() ? std::string("it is damaged") : errorLine(e)) +
                   "): it is rebuilt from the pack files");
            }
            if (archive) {
              // The second argument drops the advice to rebuild from the notices, as the rebuild
              // comes next.
              tellInterruptedOperations(*archive, true);
              result = archive->rebuildCatalog(show, cancellation());
              archive->close();
            } else {
              // There is no archive object on this route, so no interrupted operations are
              // reported; the remarks in the result are all there is to tell.
              result = MailArchive::rebuildCatalogOf(folder, show, cancellation());
            }
            // Ends the progress line first: the warnings go to stderr too, and the first would
            // otherwise be appended to the progress text.
            line.finish();
            for (const MailArchive::RebuildProgress::Note& remark : result.remarks) warn(firstLine(remark.text()));
            // Skipped lines are no lost messages: the remarks above say what they were.
            const std::string skipped =
                result.skipped > 0 ? "; " + counted(result.skipped, "recovery-index line", "recovery-index lines") +
                                         " skipped, as said above"
                                   : std::string();
            // With 1 message, 2 attachments and 3 skipped lines this ends in "1 message and 2
            // attachments restored; 3 recovery-index lines skipped, as said above." The skipped
            // count takes no part in the exit status below.
            std::printf("Rebuilt the catalog of %s: %s and %s restored%s.\n", folder.c_str(),
                        counted(result.messages, "message", "messages").c_str(),
                        counted(result.attachments, "attachment", "attachments").c_str(), skipped.c_str());
            // Messages kept without their text wait for the key store or a pack file to be
            // restored, and holds or erasures the journal lost, lines that differed from the
            // journal and messages held back need a person's look: the repair is not complete.
            return result.keysUnreadable > 0 || result.recordsUnreadable > 0 || result.holdsNotJournalled > 0 ||
                           result.erasuresNotJournalled > 0 || result.linesMended > 0 || result.heldBack > 0
                       ? exitFailure
                       : exitSuccess;
          }};
}

// Opens no archive itself: the static merge does the work from the two paths, and the rest only
// reports its result. There is no requireWritable here, since an archive refused for writing
// because its key store is missing is one of the cases the merge is for.
Command mergeKeysCommand() {
  return {{"merge-keys",
           {"<archive>", "<backup>"},
           {},
           "Merge a backup of the archive's content-key store into it.",
           "<backup> is the copy of keys/content-keys.sqlite in a backup of this archive (a -wal file\n"
           "beside it is read too; a damaged copy gives what can still be read). The keys it holds\n"
           "that the archive's store lacks are added; no key is replaced, and the keys of erased\n"
           "messages are left out. A backup of another archive, or of a copy of this one that went\n"
           "on by itself, is refused with nothing changed. Also for an archive refused for writing\n"
           "because its key store is missing: the merge makes a new store from the backup. Messages\n"
           "a rebuild kept without their text get it back (the catalog is rebuilt once more)."},
          [](const Arguments& arguments) {
            const std::string folder = archiveOperand(arguments.operand(0));
            const std::filesystem::path backup(arguments.operand(1));
            std::error_code ec;
            if (!std::filesystem::is_regular_file(backup, ec))
              throw UsageError("\"" + backup.string() + "\" is not a file");
            stopIfCancelled();
            ProgressLine line;
            // The text names the rebuild because the progress type counts packs and messages of a
            // rebuild, not merged keys. As in the rebuild command, a signal is passed to the token
            // and not thrown.
            auto show = [&](const MailArchive::RebuildProgress& p) {
              cancellationAsked();
              line.show("rebuilding the catalog: pack " + std::to_string(p.packsDone) + " of " +
                        std::to_string(p.packsTotal) + ", " + std::to_string(p.messages) + " messages");
            };
            const MailArchive::KeyStoreMerge merged = MailArchive::mergeKeyStoreBackupOf(folder, backup, show, cancellation());
            line.finish();
            // Unreadable parts of the backup are only a warning; they do not change the exit
            // status by themselves.
            if (merged.unreadable) warn("parts of the backup could not be read (" + *merged.unreadable + "); every key found in it was used");
            std::printf("Merged %s into the key store of %s: %s and %s added, %lld already there, %lld of erased "
                        "messages left out.\n",
                        backup.c_str(), folder.c_str(), counted(merged.messageKeys, "message key", "message keys").c_str(),
                        counted(merged.attachmentKeys, "attachment key", "attachment keys").c_str(),
                        static_cast<long long>(merged.alreadyHeld), static_cast<long long>(merged.erasedLeftOut));
            if (const std::int64_t ofErased = merged.attachmentKeysOfErased; ofErased > 0)
              std::printf("%s left out: only erased messages use them.\n",
                          counted(ofErased, "attachment key", "attachment keys").c_str());
            // The keys of erased messages are part of the total left out, so they are subtracted
            // to count each key once. With 5 left out, 2 of them of erased messages, the line
            // above says 2 and this one says 3.
            if (const std::int64_t unused = merged.attachmentKeysLeftOut - merged.attachmentKeysOfErased; unused > 0)
              std::printf("%s left out: no message of the archive uses them.\n",
                          counted(unused, "attachment key", "attachment keys").c_str());
            // These keys are reported but do not make the command fail.
            if (merged.notThisArchives > 0)
              warn(counted(merged.notThisArchives, "key", "keys") + " of the backup were not made with this "
                   "archive's master key and were left out");
            if (!merged.readableAgain.empty())
              std::printf("%s can be read again.\n",
                          counted(static_cast<std::int64_t>(merged.readableAgain.size()), "message", "messages").c_str());
            // Messages still kept without their text need another backup or their pack: the
            // merge did not make the archive whole.
            if (!merged.stillWithoutText.empty())
              warn(counted(static_cast<std::int64_t>(merged.stillWithoutText.size()), "message", "messages") +
                   " still cannot be read: their keys are in neither the key store nor this backup, or their "
                   "pack file is missing");
            // Without a rebuild the status depends on the messages that still lack their text
            // alone. This return must stay ahead of the lines below, which read the optional
            // rebuild result.
            if (!merged.rebuilt) return merged.stillWithoutText.empty() ? exitSuccess : exitFailure;
            for (const MailArchive::RebuildProgress::Note& remark : merged.rebuilt->remarks) warn(firstLine(remark.text()));
            std::printf("Rebuilt the catalog: %s restored.\n",
                        counted(merged.rebuilt->messages, "message", "messages").c_str());
            // A rebuild took place, so its unreadable keys and records count as well as the
            // messages still without text; one of the three is enough for a failure. The remarks
            // printed above do not count by themselves.
            return merged.rebuilt->keysUnreadable > 0 || merged.rebuilt->recordsUnreadable > 0 ||
                           !merged.stillWithoutText.empty()
                       ? exitFailure
                       : exitSuccess;
          }};
}

}  // namespace vb::cli
