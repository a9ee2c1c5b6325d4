#include "SyncEngine/Transfer/IMAPUploader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "Foundation/FileIO.h"
#include "Foundation/JSONCoding.h"
#include "IMAPKit/IMAPClient.h"
#include "SyncEngine/Transfer/TransferFingerprint.h"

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

std::string IMAPUploader::destinationPath(const std::optional<std::string>& prefix, const std::string& folder) {
  if (prefix && !prefix->empty()) return *prefix + "/" + folder;
  return folder;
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

  // Mailboxes in code-point order of their destination; entries keep the manifest's order.
  std::map<std::string, std::vector<const Manifest::Entry*>> groups;
  for (const Manifest::Entry& entry : manifest.messages)
    groups[destinationPath(destinationPrefix_, entry.folder)].push_back(&entry);

  auto session = std::make_unique<IMAPClient>(server_, dryRun_ ? IMAPAccessMode::readOnly : IMAPAccessMode::readWrite,
                                              cancel_);
  IMAPClient& client = *session;
  // Once signed in, every way out of the run hands the session to a logout the run does
  // not wait for; a run that ends before that sends nothing more.
  struct LogoutOnExit {
    LogoutOnExit(BackgroundLogout& logout, std::unique_ptr<IMAPClient>& session) : logout(logout), session(session) {}
    LogoutOnExit(const LogoutOnExit&) = delete;
    LogoutOnExit& operator=(const LogoutOnExit&) = delete;
    BackgroundLogout& logout;
    std::unique_ptr<IMAPClient>& session;
    ~LogoutOnExit() {
      std::vector<std::unique_ptr<IMAPClient>> sessions;
      sessions.push_back(std::move(session));
      logout.start(std::move(sessions));
    }
  };
  std::optional<LogoutOnExit> logout;
  // A cancel that ends a wait on the server, signing in included, ends the run like one
  // seen between two messages.
  try {
    client.connect();
    client.login(credentials_);
    logout.emplace(logout_, session);
    for (const auto& [destination, entries] : groups) {
      if (cancel_.isCancelled()) break;
      state.folder = destination;
      report();
      const IMAPFolder mailbox = IMAPFolder::named(destination);
      std::set<std::string> present;
      if (!dryRun_) present = transfer::fingerprintsInDestination(client, mailbox);
      for (const Manifest::Entry* entry : entries) {
        if (cancel_.isCancelled()) break;
        std::optional<fs::path> path = confinedFile(base, entry->file);
        if (!path) {
          state.failed += 1;
          state.log.push_back("REFUSED " + entry->file + ": the path leads outside the export folder");
          report();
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
          continue;
        }
        std::string print = transfer::fingerprint(entry->messageId, static_cast<std::int64_t>(bytes->size()));
        if (present.count(print)) {
          state.skipped += 1;
          report();
          continue;
        }
        if (dryRun_) {
          state.uploaded += 1;
          state.log.push_back("WOULD UPLOAD " + entry->file + " \u2192 " + destination);
          report();
          continue;
        }
        std::optional<Date> internalDate;
        if (entry->internalDate) internalDate = Date{*entry->internalDate};
        try {
          client.append(*bytes, mailbox, flagsOf(entry->flags), internalDate);
          present.insert(print);
          state.uploaded += 1;
        } catch (const IMAPError& error) {
          if (IMAPError::isCancellation(error)) throw;
          state.failed += 1;
          state.log.push_back("FAILED " + entry->file + ": " + error.errorDescription());
        }
        report();
      }
    }
  } catch (const IMAPError& error) {
    if (!IMAPError::isCancellation(error)) throw;
  }
  if (cancel_.isCancelled()) state.note = "cancelled";
  return state;
}

}  // namespace vb
