#pragma once
// Tells which of fifteen kinds of mail source a chosen file or folder holds, from the file
// system alone (magic bytes, names of a folder, its entries and its parent, marker files;
// never a plain file's extension), builds the reader for it, and checks beforehand
// whether file permissions will stop the import.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "MailFormats/Import/AccessProblem.h"
#include "MailFormats/Import/MessageImporter.h"

namespace vb {

enum class MailSourceKind {
  mbox,
  maildir,
  appleMail,
  appleMailPackage,
  emlDirectory,
  emlFile,
  mhFolder,
  thunderbirdProfile,
  mboxFolder,
  portableExport,
  olm,
  pst,
  outlookMessage,
  outlookMessageFolder,
  unknown,
};

namespace mailsourcekind {
inline constexpr std::array allCases{
    MailSourceKind::mbox,           MailSourceKind::maildir,        MailSourceKind::appleMail,
    MailSourceKind::appleMailPackage, MailSourceKind::emlDirectory, MailSourceKind::emlFile,
    MailSourceKind::mhFolder,       MailSourceKind::thunderbirdProfile, MailSourceKind::mboxFolder,
    MailSourceKind::portableExport, MailSourceKind::olm,            MailSourceKind::pst,
    MailSourceKind::outlookMessage, MailSourceKind::outlookMessageFolder, MailSourceKind::unknown};
}

// The case name ("appleMailPackage"), also the account kind of an import.
std::string_view rawValue(MailSourceKind kind);
// Exactly the case names, case-sensitive.
std::optional<MailSourceKind> mailSourceKindFromRaw(std::string_view text);
// The English name shown to the user ("Apple Mail .mbox package").
std::string_view label(MailSourceKind kind);

namespace SourceDetector {

// The "messages" folder of an evidence export (a folder holding "messages" and
// "index.json"); any other location unchanged.
std::filesystem::path mailFolder(const std::filesystem::path& location);

// The kind of source at `mailFolder(location)`; unknown when nothing is there or nothing fits.
// Never throws: a file, folder or listing that cannot be read only fails its own test. A
// folder holding a portable export's manifest is a portable export whatever the manifest
// holds; message files anywhere within the first 4,001 items make a folder of messages
// rather than a folder of mbox files.
MailSourceKind detect(const std::filesystem::path& location);

// The reader for the source at `mailFolder(location)`, of the given kind or, without one, of
// the detected kind. For a folder, the reader keeps the account of every file below
// `location` (see FolderAccount), which it walks once here; it throws
// ImportError::holdsPortableExports when portable exports lie below a folder of another
// kind. Reads nothing else but for the Outlook for Mac and personal-store kinds, and the
// manifest of a portable export. Throws ImportError::unsupported naming the source
// for the kind unknown, ImportError::damagedManifest for a portable export whose manifest
// cannot be read, and what the OLM and PST readers throw when they cannot open their file.
std::unique_ptr<MessageImporter> importer(const std::filesystem::path& location,
                                          std::optional<MailSourceKind> kind = std::nullopt);

// The kind of mail source a folder met below the chosen one plainly is, by its own names
// and those of its entries (a Maildir, a portable export, an Apple Mail mailbox, a
// Thunderbird profile, a folder of .emlx, numbered, .eml, .msg or .mbox files, a folder of
// Maildirs); unknown when none of them fits. Never throws; reads one level.
MailSourceKind kindOfSubfolder(const std::filesystem::path& folder);

// Whether file permissions stop this program from reading the source: the source itself,
// any folder below it that cannot be listed, and the first three files it holds (one byte
// each), within the first 2000 items. Nothing when no obstacle is found; every failure
// other than a permission denial counts as none. Never throws.
std::optional<AccessProblem> accessProblem(const std::filesystem::path& location);

}  // namespace SourceDetector

}  // namespace vb
