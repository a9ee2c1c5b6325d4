#pragma once
// Puts the messages of a portable export back on an IMAP server: reads the export's
// reimport-manifest.json, recreates each mailbox (optionally below a prefix), leaves out
// what the destination mailbox held before the run (transfer::DestinationLedger) and
// appends the rest with their flags and
// internal dates. A dry run signs in read-only and only reports what it would append.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/CancellationToken.h"
#include "IMAPKit/IMAPValues.h"
#include "SyncEngine/BackgroundLogout.h"
#include "SyncEngine/SessionRenewal.h"
#include "MailFormats/Import/PortableExportReader.h"

namespace vb {

class IMAPUploader {
 public:
  struct Manifest {
    struct Entry {
      std::string file;    // relative to the manifest's folder, "/"-separated
      std::string folder;  // the mailbox, before the prefix
      std::vector<std::string> flags;
      std::optional<double> internalDate;  // seconds since 1970
      std::optional<std::string> messageId;
      std::string sha256;
      std::int64_t size = 0;
    };
    std::int64_t formatVersion = 0;
    std::string archiveName;
    std::string archiveID;
    std::string exportedAt;
    std::int64_t messageCount = 0;
    std::string note;
    std::vector<Entry> messages;

    // The largest manifest read, as the import of a portable export reads it.
    static constexpr std::size_t maximumBytes = PortableExportReader::maximumManifestBytes;

    // Every key required except an entry's internalDate and messageId; other keys are
    // ignored. Throws DecodingError, also for a text over maximumBytes.
    static Manifest decode(std::string_view json);
    // The same keys; internalDate and messageId left out when absent.
    std::string encode() const;
  };

  struct Progress {
    std::int64_t uploaded = 0;  // in a dry run: would be uploaded
    std::int64_t skipped = 0;   // already in the destination mailbox
    std::int64_t failed = 0;    // unreadable or refused files and failed appends
    std::int64_t total = 0;
    std::string folder;  // destination mailbox being worked on
    std::string note;    // "cancelled" when the run was stopped
    std::vector<std::string> log;
  };
  using ProgressHandler = std::function<void(const Progress&)>;

  IMAPUploader(std::filesystem::path manifestPath, IMAPServer server, IMAPCredentials credentials,
               std::optional<std::string> destinationPrefix, bool dryRun,
               CancellationToken cancel = {});

  // Reports after reading the manifest, at the start of each mailbox and after each entry.
  // Throws std::runtime_error naming the file for a manifest that cannot be read, is no
  // regular file, is larger than Manifest::maximumBytes or is no manifest (before
  // connecting), IMAPError when connecting, signing in or looking up a mailbox's messages
  // fails; a failed append or an
  // unreadable file is counted and logged and the run goes on; so is every entry of a
  // mailbox the server can neither create nor open because the prefix holds "/" where the
  // server separates levels with another character, with the words that say how to write
  // it. A session the server cuts
  // is signed in again and the upload goes on with the message it was at (left out when
  // its copy landed before the cut); one whose append the server cuts again on the new
  // session fails ("the server ends the connection each time it is asked for it") and the
  // next goes on. When signing in again fails, the messages not uploaded are
  // counted as failed, with the note "The connection to <host> was lost" and a "STOPPED"
  // line in the log. Cancelling the token
  // stops the run between messages or ends a wait on the server (signing in included):
  // the run then answers what it did so far, with the note "cancelled".
  Progress run(const ProgressHandler& progress);

  // prefix + delimiter + folder when the prefix is present and not empty, else folder;
  // the folder's levels ("/" between them in the manifest) separated by `delimiter`, the
  // destination server's hierarchy delimiter.
  static std::string destinationPath(const std::optional<std::string>& prefix, const std::string& folder,
                                     char delimiter = '/');
  // For tests: how a session cut by its server is signed in again.
  void setReconnectPolicy(const SessionRenewal::Policy& policy) { reconnectPolicy_ = policy; }

 private:
  std::filesystem::path manifestPath_;
  IMAPServer server_;
  IMAPCredentials credentials_;
  std::optional<std::string> destinationPrefix_;
  bool dryRun_;
  CancellationToken cancel_;
  SessionRenewal::Policy reconnectPolicy_;
  BackgroundLogout logout_;  // last: the session's logout ends before the rest goes
};

}  // namespace vb
