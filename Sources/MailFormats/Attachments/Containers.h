#pragma once
// A look inside attachments that are archives or compressed files, for the container
// preview: the kind from the first bytes (and, for TAR, the file name), the members of
// ZIP and TAR archives, gzip and bzip2 files unpacked in one piece (with the TAR archive
// inside listed when there is one), and 7-Zip, RAR, xz and compress files named without
// being opened. ZIP-based document formats are never treated as containers.
//
// Stateless; inspect() never throws. Every listing and every member unpacked from it
// later works under one work meter the caller hands in (containerWork()): it is charged
// each directory record or header walked, each entry kept with its path, each byte
// decompressed (a buffer grown again pays again) and each member's bytes handed out.
// When it runs out the listing stops, keeps what it listed and carries the meter's
// message as its note; a member then gives nothing. Unpacking also stops at
// maximumUnpackedBytes, a ceiling on one buffer however large the container is; ZIP
// members are unpacked only when their bytes are asked for, one at a time. Only one level
// is unwrapped: a TAR inside gzip or bzip2 is listed, anything else inside stays one
// entry, so crafted nesting cannot make the inspection recurse.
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
#include "Foundation/WorkMeter.h"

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
  Extractor extractor{};  // absent unless extractable; one call at a time (they share a meter)
  std::shared_ptr<WorkMeter> work{};  // the meter the extractor charges

  const std::string& id() const { return path; }
  // The last path component.
  std::string name() const;
  // compressedSize / size; 1.0 when size is below 1.
  double ratio() const;
  // AppleDouble files, .DS_Store, Thumbs.db, desktop.ini and __MACOSX folders.
  bool isMetadata() const;
  // The member's bytes; nothing without an extractor or when they cannot be produced.
  std::optional<Bytes> extract() const { return extractor ? extractor() : std::nullopt; }
  // The meter's message when extract() gave nothing because the work ran out; nothing
  // when it did not.
  std::optional<std::string> extractionStop() const;
};

struct ContainerInspection {
  ContainerKind kind = ContainerKind::unknown;
  std::vector<ContainerEntry> entries;
  std::optional<std::string> note;  // shown instead of or above the list
};

// The work meter a listing and its members share; held by the extractors, so it lives as
// long as the entries do.
using ContainerWork = std::shared_ptr<WorkMeter>;

namespace Containers {

inline constexpr std::int64_t maximumUnpackedBytes = 268'435'456;
// Compressed text commonly unpacks to ten or twenty times its size: room for that, and
// for opening every member of a ZIP archive once.
inline constexpr WorkMeter::Budget workBudget{.factor = 32, .allowance = std::uint64_t{4} << 20};
// A meter of workBudget for the container called `name` of `size` bytes.
ContainerWork containerWork(std::string name, std::uint64_t size);
// An extractor that charges `size`, the bytes `produce` hands out, to `work` before
// producing them, and gives nothing (the work then spent) when it cannot pay for them.
ContainerEntry::Extractor charged(const ContainerWork& work, std::uint64_t size,
                                  std::function<std::optional<Bytes>()> produce);
// Charges one listed entry holding `bytes` of its own (its name, the header it came
// from); false, with the meter spent, when they do not fit.
bool chargeEntry(WorkMeter& work, std::uint64_t bytes);
inline constexpr std::array<std::string_view, 27> documentPackageExtensions{
    "xlsx", "xlsm", "xltx", "docx", "docm",  "dotx", "pptx", "pptm", "potx", "odt", "ods", "odp", "odg", "odf",
    "ott",  "ots",  "otp",  "pages", "numbers", "key", "epub", "jar", "war", "ipa", "apk", "vsdx", "onepkg"};

// Reads only the first bytes; never unpacks.
ContainerKind kind(ByteView bytes, const std::optional<std::string>& filename);
ContainerInspection inspect(ByteView bytes, const std::optional<std::string>& filename, const ContainerWork& work);
// Whether the name's extension, lower-cased, is a ZIP-based document format.
bool isDocumentPackage(const std::optional<std::string>& filename);

// Whole-buffer inflation of a gzip or raw deflate stream: the buffer starts at `guess`
// (never above `limit`) and grows fourfold while the stream does not fit; each buffer is
// charged to `meter` before the stream is decoded into it. Nothing for empty input,
// damaged or cut-short data, or output beyond `limit`; WorkMeter::Exhausted when the
// meter cannot pay for the next buffer.
std::optional<Bytes> inflateWhole(ByteView input, std::int64_t guess, bool gzip, std::int64_t limit, WorkMeter& meter);

// A base name under which a member may be saved: the last component of the path, with
// "/" and "\" as separators, drive letters, NUL and control characters removed; "." and
// ".." and empty names become "contents". Never contains a separator.
std::string cleanedFileName(std::string_view memberPath);

}  // namespace Containers

namespace Gzip {
// The first gzip member, unpacked; nothing when damaged, cut short or above 256 MB.
// Throws WorkMeter::Exhausted as inflateWhole.
std::optional<Bytes> decompress(ByteView bytes, WorkMeter& meter);
}

namespace Bzip2 {
// A bzip2 file, unpacked; nothing when damaged or above 256 MB. Throws as Gzip.
std::optional<Bytes> decompress(ByteView bytes, WorkMeter& meter);
}

// The listings behind Containers::inspect.
namespace Zip {
// The members in central-directory order (ZIP64 sizes and offsets understood); empty
// when there is no readable directory. A listing stops at the first broken record.
// Extractors keep a shared copy of the archive and unpack their member afresh on each
// call, checking length and CRC-32; members above maximumUnpackedBytes give nothing.
// A listing that runs out of work ends there (work->isSpent() tells).
std::vector<ContainerEntry> entries(ByteView archive, const ContainerWork& work);
// An MS-DOS date and time in the computer's local time zone; nothing for date 0.
std::optional<Date> dosDate(std::uint16_t date, std::uint16_t time);
}  // namespace Zip

namespace Tar {
// The members of a ustar, pax, GNU or old-style TAR archive in archive order. The
// listing ends at a zero block, at a size field that is not a number, or where a
// member's data run past the end, or where the work runs out (as Zip::entries).
std::vector<ContainerEntry> entries(ByteView archive, const ContainerWork& work);
// As entries(), sharing the caller's buffer with the extractors.
std::vector<ContainerEntry> entries(std::shared_ptr<const Bytes> archive, const ContainerWork& work);
}  // namespace Tar

}  // namespace vb
