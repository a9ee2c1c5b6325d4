#include "SyncEngine/Transfer/IMAPUploader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "Foundation/FileIO.h"
#include "Foundation/JSONCoding.h"
#include "IMAPKit/IMAPClient.h"
#include "SyncEngine/Transfer/TransferFingerprint.h"
#include "SyncEngine/Transfer/TransferSession.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view systemFlags[] = {"\\Seen", "\\Answered", "\\Flagged", "\\Deleted", "\\Draft", "\\Recent"};

MessageFlagSet flagsOf(const std::vector<std::string>& texts) {
  MessageFlagSet flags;
  for (const std::string& text : texts)
    for (std::string_view flag : systemFlags)
      if (text == flag) flags.insert(*messageFlagFromRaw(flag));
  return flags;
}

// The file an entry names, when it lies inside the export folder: no absolute path, no
// "..", and after symbolic links are resolved still under the folder.
std::optional<fs::path> confinedFile(const fs::path& base, const std::string& file) {
  fs::path relative(file);
  if (file.empty() || relative.is_absolute() || file.find('\0') != std::string::npos) return std::nullopt;
  for (const fs::path& part : relative)
    if (part == "..") return std::nullopt;
  std::error_code ec;
  fs::path realBase = fs::canonical(base, ec);
  if (ec) return std::nullopt;
  fs::path target = fs::weakly_canonical(realBase / relative, ec);
  if (ec) return std::nullopt;
  auto [baseEnd, targetAt] = std::mismatch(realBase.begin(), realBase.end(), target.begin(), target.end());
  if (baseEnd != realBase.end()) return std::nullopt;
  return target;
}

}  // namespace

IMAPUploader::IMAPUploader(fs::path manifestPath, IMAPServer server, IMAPCredentials credentials,
                           std::optional<std::string> destinationPrefix, bool dryRun,
                           CancellationToken cancel)
    : manifestPath_(std::move(manifestPath)),
      server_(std::move(server)),
      credentials_(std::move(credentials)),
      destinationPrefix_(std::move(destinationPrefix)),
      dryRun_(dryRun),
      cancel_(std::move(cancel)) {}

std::string IMAPUploader::destinationPath(const std::optional<std::string>& prefix, const std::string& folder,
                                          char delimiter) {
  const std::string path = transfer::withDelimiter(folder, '/', delimiter);
  if (prefix && !prefix->empty()) return *prefix + std::string(1, delimiter) + path;
  return path;
}

IMAPUploader::Progress IMAPUploader::run(const ProgressHandler& progress) {
  const fs::path base = manifestPath_.parent_path().empty() ? fs::path(".") : manifestPath_.parent_path();
  Bytes text;
  try {
    text = fileio::readRegularFile(manifestPath_, Manifest::maximumBytes);
  } catch (const fileio::IOError& error) {
    throw std::runtime_error(std::string(error.what()) + "; nothing was uploaded.");
  }
  Manifest manifest;
  try {
    manifest = Manifest::decode(text);
  } catch (const DecodingError& error) {
    throw std::runtime_error(manifestPath_.string() + " is not the reimport manifest of a portable export: " +
                             (error.codingPath.empty() ? "" : "at \"" + error.codingPath + "\": ") +
                             error.debugDescription + " Nothing was uploaded.");
  }

  Progress state;
  state.total = static_cast<std::int64_t>(manifest.messages.size());
  auto report = [&] {
    if (progress) progress(state);
  };
  report();

  TransferSession session(server_, dryRun_ ? IMAPAccessMode::readOnly : IMAPAccessMode::readWrite, credentials_,
                          cancel_, reconnectPolicy_);
  // Once signed in, every way out of the run hands the session to a logout the run does
  // not wait for; a run that ends before that sends nothing more.
  struct LogoutOnExit {
    LogoutOnExit(BackgroundLogout& logout, TransferSession& session) : logout(logout), session(session) {}
    LogoutOnExit(const LogoutOnExit&) = delete;
    LogoutOnExit& operator=(const LogoutOnExit&) = delete;
    BackgroundLogout& logout;
    TransferSession& session;
    ~LogoutOnExit() {
      std::vector<std::unique_ptr<IMAPClient>> sessions;
      sessions.push_back(std::move(session.held()));
      logout.start(std::move(sessions));
    }
  };
  std::optional<LogoutOnExit> logout;
  const auto done = [&] { return state.uploaded + state.skipped + state.failed; };
  // A cancel that ends a wait on the server, signing in included, ends the run like one
  // seen between two messages.
  try {
    session.signIn();
    logout.emplace(logout_, session);
    // Mailboxes in code-point order of their destination, whose levels are separated as the
    // server separates them; entries keep the manifest's order.
    const char delimiter = transfer::hierarchyDelimiter(session.client())[0];
    std::map<std::string, std::vector<const Manifest::Entry*>> groups;
    for (const Manifest::Entry& entry : manifest.messages)
      groups[destinationPath(destinationPrefix_, entry.folder, delimiter)].push_back(&entry);
    for (const auto& [destination, entries] : groups) {
      if (cancel_.isCancelled()) break;
      state.folder = destination;
      report();
      const IMAPFolder mailbox = IMAPFolder::named(destination);
      // What the mailbox held before the run, and what the run put there.
      std::optional<transfer::DestinationLedger> ledger;
      bool cut = false;  // the entry in hand was being appended when the server cut the session
      int cuts = 0;      // how often in a row the server cut the session over the entry in hand
      // What the mailbox holds, looked at again after the server cut the session: an append
      // it cut may have landed before it did.
      std::optional<transfer::Fingerprints> lookedAgain;
      for (std::size_t next = 0; next < entries.size();) {
        if (cancel_.isCancelled()) break;
        const Manifest::Entry* entry = entries[next];
        try {
          if (!ledger)
            ledger.emplace(dryRun_ ? transfer::Fingerprints{}
                                   : transfer::fingerprintsInDestination(session.client(), mailbox,
                                                                         destinationPrefix_.value_or(""), delimiter,
                                                                         transfer::LookUp::messageIDsFirst));
          if (cut && !lookedAgain)
            lookedAgain =
                transfer::fingerprintsInMailbox(session.client(), mailbox, transfer::LookUp::messageIDsFirst);
        } catch (const transfer::DestinationRefused& refused) {
          // The mailbox cannot be had: every entry of it fails, each named with the reason.
          for (; next < entries.size(); ++next) {
            state.failed += 1;
            state.log.push_back("FAILED " + entries[next]->file + ": " + refused.what());
            report();
          }
          break;
        } catch (const IMAPError& error) {
          if (IMAPError::isCancellation(error) || !session.lost()) throw;
          session.renew(done());
          continue;
        }
        std::optional<fs::path> path = confinedFile(base, entry->file);
        if (!path) {
          state.failed += 1;
          state.log.push_back("REFUSED " + entry->file + ": the path leads outside the export folder");
          report();
          ++next;
          continue;
        }
        std::optional<Bytes> bytes;
        try {
          bytes = fileio::readFile(*path);
        } catch (const fileio::IOError&) {
          // Counted as failed and logged as missing just below.
        }
        if (!bytes) {
          state.failed += 1;
          state.log.push_back("MISSING " + entry->file);
          report();
          ++next;
          continue;
        }
        std::string print = transfer::fingerprint(entry->messageId, ByteView(*bytes));
        const bool landed = std::exchange(cut, false) && ledger->landed(print, *lookedAgain);
        lookedAgain.reset();
        if (landed || ledger->alreadyThere(print)) {
          (landed ? state.uploaded : state.skipped) += 1;
          report();
          ++next;
          cuts = 0;
          continue;
        }
        // Sent once more alone on a new session after a cut; a second cut fails it, and
        // the next entry goes on.
        if (cuts >= 2) {
          state.failed += 1;
          state.log.push_back("FAILED " + entry->file + ": " + SessionRenewal::endsSessionReason());
          report();
          ++next;
          cuts = 0;
          continue;
        }
        if (dryRun_) {
          state.uploaded += 1;
          state.log.push_back("WOULD UPLOAD " + entry->file + " \u2192 " + destination);
          report();
          ++next;
          continue;
        }
        std::optional<Date> internalDate;
        if (entry->internalDate) internalDate = Date{*entry->internalDate};
        try {
          session.client().append(*bytes, mailbox, flagsOf(entry->flags), internalDate);
          ledger->appended(print);
          state.uploaded += 1;
        } catch (const IMAPError& error) {
          if (IMAPError::isCancellation(error)) throw;
          if (session.lost()) {
            session.renew(done());
            cut = true;
            ++cuts;
            continue;  // the same entry again, unless its copy landed
          }
          state.failed += 1;
          state.log.push_back("FAILED " + entry->file + ": " + error.errorDescription());
        }
        report();
        ++next;
        cuts = 0;
      }
    }
  } catch (const IMAPError& error) {
    if (!IMAPError::isCancellation(error)) throw;
  } catch (const TransferStopped& stopped) {
    // What was uploaded stands, and a rerun skips it.
    const std::int64_t left = state.total - done();
    state.failed += left;
    state.note = stopped.what();
    state.log.push_back("STOPPED: " + std::string(stopped.what()) + "; " + std::to_string(left) +
                        " messages were not uploaded: run the upload again to put them there");
  }
  if (cancel_.isCancelled()) state.note = "cancelled";
  return state;
}

}  // namespace vb
