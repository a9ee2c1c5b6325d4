#include "MailFormats/Import/PortableExportReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "Foundation/FileIO.h"
#include "MailFormats/Import/ImportSupport.h"
#include "MailFormats/MailFormatsJSON.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// Whether a listed name may be joined to the export folder at all: relative, without NUL.
bool isRelative(std::string_view file) {
  return !file.empty() && file.front() != '/' && file.find('\0') == std::string_view::npos;
}

// Whether `path`, with "." and ".." resolved as text, names something below `root`
// resolved the same way: a ".." that stays inside the folder is allowed.
bool staysBelow(const fs::path& path, const fs::path& root) {
  const std::vector<std::string> inner = importsupport::pathComponents(path);
  const std::vector<std::string> outer = importsupport::pathComponents(root);
  return inner.size() > outer.size() && std::equal(outer.begin(), outer.end(), inner.begin());
}

}  // namespace

PortableExportReader::PortableExportReader(fs::path root) : root_(std::move(root)) {}

std::string PortableExportReader::displayName() const {
  auto parts = importsupport::pathComponents(root_);
  return "Portable export: " + (parts.empty() ? root_.string() : parts.back());
}

std::optional<std::vector<fs::path>> PortableExportReader::claimedFiles() const {
  const fs::path standardRoot = root_.lexically_normal();
  std::vector<fs::path> claimed{standardRoot / manifestName};
  try {
    for (const Manifest::Entry& entry : readManifest(root_).messages)
      if (isRelative(entry.file)) claimed.push_back((standardRoot / entry.file).lexically_normal());
  } catch (const ImportError&) {
    // The walk refuses the export with the manifest's fault.
  }
  return claimed;
}

PortableExportReader::Manifest PortableExportReader::readManifest(const fs::path& root) {
  const fs::path path = root / manifestName;
  const auto refuse = [&](std::string fault) { return ImportError::damagedManifest(path.string(), std::move(fault)); };
  int rawFd = -1;
  struct stat status {};
  if (auto failure = importsupport::openRegularFile(path, true, rawFd, status)) throw refuse(*failure);
  fileio::FileDescriptor fd(rawFd);
  // A text past the bound is refused before it is read.
  if (status.st_size > static_cast<off_t>(maximumManifestBytes))
    throw refuse("it is " + std::to_string(status.st_size) + " bytes, more than the " +
                 std::to_string(maximumManifestBytes >> 20) + " MiB a manifest may hold");
  Bytes text;
  if (auto failure = importsupport::readRest(fd.get(), text, static_cast<std::size_t>(status.st_size)))
    throw refuse(*failure);
  try {
    return decodePortableExportManifest(text);
  } catch (const DecodingError& error) {
    throw refuse(error.codingPath.empty() ? error.debugDescription
                                          : error.codingPath + ": " + error.debugDescription);
  }
}

bool PortableExportReader::holdsManifest(const fs::path& root) {
  struct stat status {};
  return ::lstat((root / manifestName).c_str(), &status) == 0;
}

std::int64_t PortableExportReader::estimatedCount() const {
  try {
    return static_cast<std::int64_t>(readManifest(root_).messages.size());
  } catch (const ImportError&) {
    return -1;
  }
}

void PortableExportReader::forEachMessage(const Body& body) const {
  walk(body, [](const std::string& text) { throw ImportError::unreadable(text); }, false);
}

void PortableExportReader::forEachMessage(const Body& body, const Unreadable& unreadable) const {
  walk(body, unreadable, true);
}

void PortableExportReader::walk(const Body& body, const Unreadable& unreadable, bool reporting) const {
  Manifest manifest = readManifest(root_);
  if (manifest.messages.empty()) return;
  std::error_code ec;
  const fs::path canonicalRoot = fs::canonical(root_, ec);
  if (ec) throw ImportError::unsupported(root_.string());
  const fs::path standardRoot = root_.lexically_normal();
  const std::size_t total = manifest.messages.size();

  // An entry the walk cannot follow ends it. Reported, it is named with the entries left
  // behind it, so that the import that reads the walk closes with the true counts.
  const auto stop = [&](std::size_t index, const std::string& name, const std::string& reason) {
    if (!reporting) return unreadable(name);
    const std::size_t left = total - index - 1;
    unreadable(name + ": " + reason + "; the import stops at entry " + std::to_string(index + 1) + " of " +
               std::to_string(total) + " of " + std::string(manifestName) + ", and the " + std::to_string(left) +
               (left == 1 ? " entry after it was" : " entries after it were") + " not read");
  };
  // Entries are not checked against each other: one that names a file again (or a hard
  // link to it) yields its message again, so that its mailbox and flags reach the ingest,
  // which stores the message once and gives it each mailbox.
  for (std::size_t index = 0; index < total; ++index) {
    Manifest::Entry& entry = manifest.messages[index];
    if (!isRelative(entry.file) || !staysBelow(standardRoot / entry.file, standardRoot))
      return stop(index, entry.file, "outside the export folder");
    // The file opened is the one the text names: a ".." is resolved here, never by
    // following a link.
    const fs::path standardPath = (standardRoot / entry.file).lexically_normal();
    const fs::path resolved = fs::canonical(standardPath, ec);
    if (ec) return stop(index, standardPath.string(), ec.message());
    if (!importsupport::resolvesInside(resolved, canonicalRoot) || resolved == canonicalRoot)
      return stop(index, entry.file, "outside the export folder");
    int rawFd = -1;
    struct stat status {};
    if (auto failure = importsupport::openRegularFile(resolved, false, rawFd, status))
      return stop(index, standardPath.string(), *failure);
    fileio::FileDescriptor fd(rawFd);
    // A file larger than a message of the archive is refused by its size, before it is
    // read, and named with its place in the manifest; the walk goes on.
    Bytes raw;
    const std::string place =
        standardPath.string() + " (entry " + std::to_string(index + 1) + " of " + std::string(manifestName) + ")";
    if (status.st_size > largestMessage()) {
      if (auto refusal = importsupport::readMessageFile(fd.get(), status, largestMessage(), place, raw)) {
        if (!reporting) return unreadable(standardPath.string());
        unreadable(*refusal);
      }
      continue;
    }
    if (auto failure = importsupport::readRest(fd.get(), raw, static_cast<std::size_t>(std::max<off_t>(status.st_size, 0))))
      return stop(index, standardPath.string(), *failure);

    MessageFlagSet flags;
    for (const std::string& text : entry.flags)
      if (auto flag = messageFlagFromIMAP(text)) flags.insert(*flag);
    SourceMessage message(std::move(raw), entry.folder.empty() ? std::string("INBOX") : std::move(entry.folder),
                          std::move(flags), entry.internalDate, standardPath.filename().string(),
                          standardPath.string(), MessageOrigin::received, std::nullopt);
    if (!body(std::move(message))) return;
  }
}

}  // namespace vb
