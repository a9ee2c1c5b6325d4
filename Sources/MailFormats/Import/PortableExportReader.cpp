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

std::optional<PortableExportReader::Manifest> PortableExportReader::readManifest(const fs::path& root) {
  int rawFd = -1;
  struct stat status {};
  if (importsupport::openRegularFile(root / manifestName, true, rawFd, status)) return std::nullopt;
  fileio::FileDescriptor fd(rawFd);
  // A text past the bound is refused before it is read.
  if (status.st_size > static_cast<off_t>(maximumManifestBytes)) return std::nullopt;
  Bytes text;
  if (importsupport::readRest(fd.get(), text, static_cast<std::size_t>(status.st_size))) return std::nullopt;
  try {
    return decodePortableExportManifest(text);
  } catch (const DecodingError&) {
    return std::nullopt;
  }
}

std::int64_t PortableExportReader::estimatedCount() const {
  auto manifest = readManifest(root_);
  return manifest ? static_cast<std::int64_t>(manifest->messages.size()) : -1;
}

void PortableExportReader::forEachMessage(const Body& body) const {
  auto manifest = readManifest(root_);
  if (!manifest) throw ImportError::unsupported(root_.string());
  if (manifest->messages.empty()) return;
  std::error_code ec;
  const fs::path canonicalRoot = fs::canonical(root_, ec);
  if (ec) throw ImportError::unsupported(root_.string());
  const fs::path standardRoot = root_.lexically_normal();

  // Entries are not checked against each other: one that names a file again (or a hard
  // link to it) yields its message again, so that its mailbox and flags reach the ingest,
  // which stores the message once and gives it each mailbox.
  for (Manifest::Entry& entry : manifest->messages) {
    if (!isRelative(entry.file) || !staysBelow(standardRoot / entry.file, standardRoot))
      throw ImportError::unreadable(entry.file);
    // The file opened is the one the text names: a ".." is resolved here, never by
    // following a link.
    const fs::path standardPath = (standardRoot / entry.file).lexically_normal();
    const fs::path resolved = fs::canonical(standardPath, ec);
    if (ec) throw ImportError::unreadable(standardPath.string());
    if (!importsupport::resolvesInside(resolved, canonicalRoot) || resolved == canonicalRoot)
      throw ImportError::unreadable(entry.file);
    int rawFd = -1;
    struct stat status {};
    if (importsupport::openRegularFile(resolved, false, rawFd, status)) throw ImportError::unreadable(standardPath.string());
    fileio::FileDescriptor fd(rawFd);
    Bytes raw;
    if (importsupport::readRest(fd.get(), raw, static_cast<std::size_t>(std::max<off_t>(status.st_size, 0))))
      throw ImportError::unreadable(standardPath.string());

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
