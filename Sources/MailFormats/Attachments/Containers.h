#pragma once
// A look inside attachments that are archives or compressed files, for the container
// preview: the kind from the first bytes (and, for TAR, the file name), the members of
// ZIP and TAR archives, gzip and bzip2 files unpacked in one piece (with the TAR archive
// inside listed when there is one), and 7-Zip, RAR, xz and compress files named without
// being opened. ZIP-based document formats are never treated as containers.
//
// Stateless, never throws. Unpacking stops at maximumUnpackedBytes; ZIP members are
// unpacked only when their bytes are asked for, one at a time. Only one level is
// unwrapped: a TAR inside gzip or bzip2 is listed, anything else inside stays one entry,
// so crafted nesting cannot make the inspection recurse.
//
// Member paths are shown as the archive lists them and are never used as file-system
// paths here. A caller that saves a member uses cleanedFileName() under a fresh private
// folder, and never creates links.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"

namespace vb {

enum class ContainerKind { zip, tar, gzip, bzip2, sevenZip, rar, xz, compressZ, unknown };

namespace containerkind {
inline constexpr std::array allCases{ContainerKind::zip,      ContainerKind::tar, ContainerKind::gzip,
                                     ContainerKind::bzip2,    ContainerKind::sevenZip, ContainerKind::rar,
                                     ContainerKind::xz,       ContainerKind::compressZ, ContainerKind::unknown};
}

std::string_view rawValue(ContainerKind kind);
std::optional<ContainerKind> containerKindFromRaw(std::string_view text);
// "ZIP archive", "TAR archive", "gzip", …, "Unrecognised container".
std::string_view label(ContainerKind kind);
// True for the kinds whose members can be listed: zip, tar, gzip, bzip2.
bool isReadable(ContainerKind kind);

// One member of a container.
struct ContainerEntry {
  using Extractor = std::function<std::optional<Bytes>()>;

  std::string path;  // as the container lists it, "/" between folders
  std::int64_t size = 0;
  std::int64_t compressedSize = 0;  // 0 when the container gives none
  bool isDirectory = false;
  std::optional<Date> modified{};
  bool extractable = false;
  Extractor extractor{};  // absent unless extractable; callable from any thread

  const std::string& id() const { return path; }
  // The last path component.
  std::string name() const;
  // compressedSize / size; 1.0 when size is below 1.
  double ratio() const;
  // AppleDouble files, .DS_Store, Thumbs.db, desktop.ini and __MACOSX folders.
  bool isMetadata() const;
  // The member's bytes; nothing without an extractor or when they cannot be produced.
  std::optional<Bytes> extract() const { return extractor ? extractor() : std::nullopt; }
};

struct ContainerInspection {
  ContainerKind kind = ContainerKind::unknown;
  std::vector<ContainerEntry> entries;
  std::optional<std::string> note;  // shown instead of or above the list
};

namespace Containers {

inline constexpr std::int64_t maximumUnpackedBytes = 268'435'456;
inline constexpr std::array<std::string_view, 27> documentPackageExtensions{
    "xlsx", "xlsm", "xltx", "docx", "docm",  "dotx", "pptx", "pptm", "potx", "odt", "ods", "odp", "odg", "odf",
    "ott",  "ots",  "otp",  "pages", "numbers", "key", "epub", "jar", "war", "ipa", "apk", "vsdx", "onepkg"};

// Reads only the first bytes; never unpacks.
ContainerKind kind(ByteView bytes, const std::optional<std::string>& filename);
ContainerInspection inspect(ByteView bytes, const std::optional<std::string>& filename);
// Whether the name's extension, lower-cased, is a ZIP-based document format.
bool isDocumentPackage(const std::optional<std::string>& filename);

// Whole-buffer inflation of a gzip or raw deflate stream: the buffer starts at `guess`
// (never above `limit`) and grows fourfold while the stream does not fit. Nothing for
// empty input, damaged or cut-short data, or output beyond `limit`.
std::optional<Bytes> inflateWhole(ByteView input, std::int64_t guess, bool gzip, std::int64_t limit);

// A base name under which a member may be saved: the last component of the path, with
// "/" and "\" as separators, drive letters, NUL and control characters removed; "." and
// ".." and empty names become "contents". Never contains a separator.
std::string cleanedFileName(std::string_view memberPath);

}  // namespace Containers

namespace Gzip {
// The first gzip member, unpacked; nothing when damaged, cut short or above 256 MB.
std::optional<Bytes> decompress(ByteView bytes);
}

namespace Bzip2 {
// A bzip2 file, unpacked; nothing when damaged or above 256 MB.
std::optional<Bytes> decompress(ByteView bytes);
}

// The listings behind Containers::inspect.
namespace Zip {
// The members in central-directory order (ZIP64 sizes and offsets understood); empty
// when there is no readable directory. A listing stops at the first broken record.
// Extractors keep a shared copy of the archive and unpack their member afresh on each
// call, checking length and CRC-32; members above maximumUnpackedBytes give nothing.
std::vector<ContainerEntry> entries(ByteView archive);
// An MS-DOS date and time in the computer's local time zone; nothing for date 0.
std::optional<Date> dosDate(std::uint16_t date, std::uint16_t time);
}  // namespace Zip

namespace Tar {
// The members of a ustar, pax, GNU or old-style TAR archive in archive order. The
// listing ends at a zero block, at a size field that is not a number, or where a
// member's data run past the end.
std::vector<ContainerEntry> entries(ByteView archive);
// As entries(), sharing the caller's buffer with the extractors.
std::vector<ContainerEntry> entries(std::shared_ptr<const Bytes> archive);
}  // namespace Tar

}  // namespace vb
