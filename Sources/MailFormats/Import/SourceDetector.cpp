#include "MailFormats/Import/SourceDetector.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "Foundation/FileIO.h"
#include "Foundation/Unicode.h"
#include "MailFormats/Import/AppleMailReader.h"
#include "MailFormats/Import/EMLReader.h"
#include "MailFormats/Import/FolderAccount.h"
#include "MailFormats/Import/FolderWalk.h"
#include "MailFormats/Import/ImportSupport.h"
#include "MailFormats/Import/MaildirReader.h"
#include "MailFormats/Import/MboxFolderReader.h"
#include "MailFormats/Import/MboxReader.h"
#include "MailFormats/Import/PortableExportReader.h"
#include "MailFormats/Import/ThunderbirdReader.h"
#include "MailFormats/Outlook/OlmReader.h"
#include "MailFormats/Outlook/PSTReader.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

struct KindNames {
  MailSourceKind kind;
  std::string_view raw;
  std::string_view label;
};

constexpr std::array<KindNames, 15> kindNames{{
    {MailSourceKind::mbox, "mbox", "mbox file"},
    {MailSourceKind::maildir, "maildir", "Maildir"},
    {MailSourceKind::appleMail, "appleMail", "Apple Mail store"},
    {MailSourceKind::appleMailPackage, "appleMailPackage", "Apple Mail .mbox package"},
    {MailSourceKind::emlDirectory, "emlDirectory", "Folder of messages"},
    {MailSourceKind::emlFile, "emlFile", "Single message"},
    {MailSourceKind::mhFolder, "mhFolder", "MH folder"},
    {MailSourceKind::thunderbirdProfile, "thunderbirdProfile", "Thunderbird profile"},
    {MailSourceKind::mboxFolder, "mboxFolder", "Folder of mbox files"},
    {MailSourceKind::portableExport, "portableExport", "Vellumbox portable export"},
    {MailSourceKind::olm, "olm", "Outlook for Mac archive"},
    {MailSourceKind::pst, "pst", "Outlook personal store"},
    {MailSourceKind::outlookMessage, "outlookMessage", "Outlook message"},
    {MailSourceKind::outlookMessageFolder, "outlookMessageFolder", "Folder of Outlook messages"},
    {MailSourceKind::unknown, "unknown", "Unrecognised"},
}};

const KindNames& namesOf(MailSourceKind kind) { return kindNames[static_cast<std::size_t>(kind)]; }

// The signature of an OLE2 compound file (MS-CFB), in which Outlook keeps .msg files.
constexpr std::string_view compoundFileSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
// Entries the deep search for Apple Mail files looks at before it gives up.
constexpr int deepSearchLimit = 4001;

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool somethingAt(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

bool isDirectory(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isMaildir(const fs::path& folder) { return isDirectory(folder / "cur") && isDirectory(folder / "new"); }

// A folder's own name (levels = 1) or its parent's (levels = 2), also for "Inbox.mbox/"
// or "a/./b".
std::string nameOf(const fs::path& path, std::size_t levels = 1) {
  auto parts = importsupport::pathComponents(path);
  return parts.size() < levels ? std::string() : parts[parts.size() - levels];
}

// Every entry name of a folder, hidden ones included; none when it cannot be listed.
std::vector<std::string> entryNames(const fs::path& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);
  return names;
}

// The first bytes of a file, as many as the mbox test looks at; nothing when it cannot be opened.
std::optional<std::string> head(const fs::path& file) {
  int rawFd = -1;
  struct stat status {};
  if (importsupport::openRegularFile(file, true, rawFd, status)) return std::nullopt;
  fileio::FileDescriptor fd(rawFd);
  Bytes bytes;
  if (importsupport::readUpTo(fd.get(), MboxReader::mailboxHeadSize, bytes)) return std::string();  // no bytes
  return bytes;
}

MailSourceKind detectFile(const fs::path& file) {
  if (OLMReader::looksLikeOLM(file)) return MailSourceKind::olm;
  if (PSTReader::looksLikePST(file)) return MailSourceKind::pst;
  auto bytes = head(file);
  if (!bytes) return MailSourceKind::emlFile;
  if (MboxReader::beginsLikeMailbox(*bytes)) return MailSourceKind::mbox;
  if (bytes->starts_with(compoundFileSignature)) return MailSourceKind::outlookMessage;
  return MailSourceKind::emlFile;
}

// What the bounded deep walk finds below a folder.
struct DeepDown {
  bool appleMailFile = false;  // a file ending in ".emlx"
  bool messageFile = false;    // a file named as a message file of a folder of messages
};

// The extensions by which a folder of messages is told, at any depth: those of the
// message-file reader but "txt", which as often names a note beside mailboxes as a
// message (the mbox-folder reader names every one it does not read).
bool namesMessageFile(const std::string& name) {
  return EMLReader::hasMessageFileExtension(name) && EMLReader::extensionOf(name) != "txt";
}

// One walk of the first deepSearchLimit items, ending early at a file ending in ".emlx".
DeepDown lookDeepDown(const fs::path& folder) {
  DeepDown found;
  int looked = 0;
  FolderWalk(folder).run([&](const FolderWalk::Item& item) {
    if (fs::path(item.name).extension() == ".emlx") {
      found.appleMailFile = true;
      return false;
    }
    if (item.isRegularFile && namesMessageFile(item.name)) found.messageFile = true;
    return ++looked < deepSearchLimit;
  });
  return found;
}

// Every entry is a file named by a number: folders named by numbers (years, say) are
// the mailboxes of a folder of messages, which an MH folder's reader would not enter.
bool isMHFolder(const fs::path& folder, const std::vector<std::string>& names) {
  return std::all_of(names.begin(), names.end(), [&](const std::string& n) {
    return importsupport::wholeDecimalNumber(n).has_value() && !isDirectory(folder / n);
  });
}

bool holdsMaildir(const fs::path& folder) {
  for (const std::string& name : entryNames(folder))
    if (isMaildir(folder / name)) return true;
  return false;
}

MailSourceKind detectFolder(const fs::path& folder) {
  if (isMaildir(folder)) return MailSourceKind::maildir;
  // A folder with a manifest is a portable export, read as one or refused with the
  // manifest's fault: taken as a folder of files it would lose its mailboxes and flags.
  if (PortableExportReader::holdsManifest(folder)) return MailSourceKind::portableExport;
  const std::string name = nameOf(folder);
  if (endsWith(name, ".mbox")) return somethingAt(folder / "mbox") ? MailSourceKind::appleMailPackage : MailSourceKind::appleMail;
  if (mailStoreVersion(name) && nameOf(folder, 2) == "Mail")
    return MailSourceKind::appleMail;
  if (somethingAt(folder / "prefs.js") && somethingAt(folder / "Mail")) return MailSourceKind::thunderbirdProfile;

  const std::vector<std::string> names = entryNames(folder);
  if (!names.empty()) {
    auto any = [&](auto test) { return std::any_of(names.begin(), names.end(), test); };
    if (any([](const std::string& n) { return endsWith(n, ".emlx"); })) return MailSourceKind::appleMail;
    if (isMHFolder(folder, names)) return MailSourceKind::mhFolder;
    if (any([](const std::string& n) { return endsWith(unicode::asciiLowercased(n), ".eml"); }))
      return MailSourceKind::emlDirectory;
    if (any([](const std::string& n) { return endsWith(unicode::asciiLowercased(n), ".msg"); }))
      return MailSourceKind::outlookMessageFolder;
  }
  const DeepDown deepDown = lookDeepDown(folder);
  if (deepDown.appleMailFile) return MailSourceKind::appleMail;
  if (holdsMaildir(folder)) return MailSourceKind::maildir;
  // Message files below, beside mbox files or not: the folder's reader imports them and
  // names each mbox file it does not read.
  if (deepDown.messageFile) return MailSourceKind::emlDirectory;
  if (!MboxFolderReader::files(folder).empty()) return MailSourceKind::mboxFolder;
  if (names.empty()) return MailSourceKind::unknown;
  if (std::any_of(names.begin(), names.end(), [](const std::string& n) { return endsWith(n, ".mbox"); }))
    return MailSourceKind::appleMail;
  return MailSourceKind::emlDirectory;
}

MailSourceKind detectSource(const fs::path& source) {
  struct stat status {};
  if (::stat(source.c_str(), &status) != 0) return MailSourceKind::unknown;
  return S_ISDIR(status.st_mode) ? detectFolder(source) : detectFile(source);
}

// The mailbox of a single mbox file: its name without the extension ("Archive.mbox" gives
// Archive), the enclosing folder's for a file called "mbox"; ".mbox" never stays in it.
std::string mboxFolderPath(const fs::path& file) {
  std::string name = file.filename().stem().string();
  if (name.empty() || name == "mbox") name = nameOf(file, 2);
  for (std::size_t at; (at = name.find(".mbox")) != std::string::npos;) name.erase(at, 5);
  return name;
}

}  // namespace

std::string_view rawValue(MailSourceKind kind) { return namesOf(kind).raw; }

std::optional<MailSourceKind> mailSourceKindFromRaw(std::string_view text) {
  for (const KindNames& names : kindNames)
    if (names.raw == text) return names.kind;
  return std::nullopt;
}

std::string_view label(MailSourceKind kind) { return namesOf(kind).label; }

fs::path SourceDetector::mailFolder(const fs::path& location) {
  if (isDirectory(location / "messages") && somethingAt(location / "index.json")) return location / "messages";
  return location;
}

MailSourceKind SourceDetector::detect(const fs::path& location) { return detectSource(mailFolder(location)); }

MailSourceKind SourceDetector::kindOfSubfolder(const fs::path& folder) {
  if (isMaildir(folder)) return MailSourceKind::maildir;
  if (PortableExportReader::holdsManifest(folder)) return MailSourceKind::portableExport;
  const std::string name = nameOf(folder);
  if (endsWith(name, ".mbox")) return somethingAt(folder / "mbox") ? MailSourceKind::appleMailPackage : MailSourceKind::appleMail;
  if (mailStoreVersion(name) && nameOf(folder, 2) == "Mail") return MailSourceKind::appleMail;
  if (somethingAt(folder / "prefs.js") && somethingAt(folder / "Mail")) return MailSourceKind::thunderbirdProfile;
  const std::vector<std::string> names = entryNames(folder);
  if (names.empty()) return MailSourceKind::unknown;
  auto any = [&](auto test) { return std::any_of(names.begin(), names.end(), test); };
  if (any([](const std::string& n) { return endsWith(n, ".emlx"); })) return MailSourceKind::appleMail;
  if (isMHFolder(folder, names)) return MailSourceKind::mhFolder;
  if (any([](const std::string& n) { return endsWith(unicode::asciiLowercased(n), ".eml"); }))
    return MailSourceKind::emlDirectory;
  if (any([](const std::string& n) { return endsWith(unicode::asciiLowercased(n), ".msg"); }))
    return MailSourceKind::outlookMessageFolder;
  if (holdsMaildir(folder)) return MailSourceKind::maildir;
  if (any([&](const std::string& n) {
        struct stat status {};
        return n.front() != '.' && endsWith(unicode::asciiLowercased(n), ".mbox") &&
               ::stat((folder / n).c_str(), &status) == 0 && S_ISREG(status.st_mode);
      }))
    return MailSourceKind::mboxFolder;
  return MailSourceKind::unknown;
}

namespace {

std::unique_ptr<MessageImporter> readerFor(const fs::path& source, MailSourceKind kind) {
  switch (kind) {
    case MailSourceKind::mbox:
      return std::make_unique<MboxReader>(source, mboxFolderPath(source), MboxReader::Variant::automatic);
    case MailSourceKind::appleMailPackage: {
      const std::string name = nameOf(source);
      return std::make_unique<MboxReader>(source / "mbox", name.substr(0, name.size() >= 5 ? name.size() - 5 : 0),
                                          MboxReader::Variant::automatic);
    }
    case MailSourceKind::maildir:
      return std::make_unique<MaildirReader>(source, true);
    case MailSourceKind::appleMail:
      return std::make_unique<AppleMailReader>(source, true);
    case MailSourceKind::emlDirectory:
    case MailSourceKind::emlFile:
    case MailSourceKind::outlookMessage:
    case MailSourceKind::outlookMessageFolder:
      return std::make_unique<EMLReader>(source, true, EMLReader::messageFileExtensions(),
                                         EMLReader::OtherFiles::handedOn);
    case MailSourceKind::mhFolder:
      return std::make_unique<EMLReader>(source, false, std::set<std::string>{});
    case MailSourceKind::thunderbirdProfile:
      return std::make_unique<ThunderbirdReader>(source);
    case MailSourceKind::mboxFolder:
      return std::make_unique<MboxFolderReader>(source);
    case MailSourceKind::portableExport:
      // A manifest that cannot be read refuses the import before it begins.
      PortableExportReader::readManifest(source);
      return std::make_unique<PortableExportReader>(source);
    case MailSourceKind::olm:
      return std::make_unique<OLMReader>(source);
    case MailSourceKind::pst:
      return std::make_unique<PSTReader>(source);
    case MailSourceKind::unknown:
      break;
  }
  throw ImportError::unsupported(source.string());
}

}  // namespace

std::unique_ptr<MessageImporter> SourceDetector::importer(const fs::path& location, std::optional<MailSourceKind> kind) {
  const fs::path source = mailFolder(location);
  const MailSourceKind chosen = kind ? *kind : detectSource(source);
  std::unique_ptr<MessageImporter> reader = readerFor(source, chosen);
  const bool readsFile = chosen == MailSourceKind::mbox || chosen == MailSourceKind::olm || chosen == MailSourceKind::pst;
  if (readsFile || !isDirectory(location) || !isDirectory(source)) return reader;
  // A Thunderbird profile keeps its mail in two folders; the rest is the program's own.
  std::vector<fs::path> walked{location};
  if (chosen == MailSourceKind::thunderbirdProfile) walked = {source / "Mail", source / "ImapMail"};
  return std::make_unique<FolderAccount>(location, std::move(walked), chosen, std::move(reader));
}

}  // namespace vb
