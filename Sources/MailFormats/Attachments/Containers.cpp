#include "MailFormats/Attachments/Containers.h"

#include <algorithm>

#include "CZlibShim/vbz.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

struct KindInfo {
  ContainerKind kind;
  std::string_view raw;
  std::string_view label;
};

constexpr std::array<KindInfo, 9> kinds{{
    {ContainerKind::zip, "zip", "ZIP archive"},
    {ContainerKind::tar, "tar", "TAR archive"},
    {ContainerKind::gzip, "gzip", "gzip"},
    {ContainerKind::bzip2, "bzip2", "bzip2"},
    {ContainerKind::sevenZip, "sevenZip", "7-Zip archive"},
    {ContainerKind::rar, "rar", "RAR archive"},
    {ContainerKind::xz, "xz", "xz"},
    {ContainerKind::compressZ, "compressZ", "compress (.Z)"},
    {ContainerKind::unknown, "unknown", "Unrecognised container"},
}};

const KindInfo& info(ContainerKind kind) { return kinds[static_cast<std::size_t>(kind)]; }

std::string lastComponent(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The lower-cased text after the last dot of the last path component; empty without one.
std::string extensionOf(const std::optional<std::string>& filename) {
  if (!filename) return {};
  std::string name = lastComponent(*filename);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : unicode::asciiLowercased(name.substr(dot + 1));
}

bool beginsWith(ByteView bytes, std::string_view signature) {
  return bytes.size() >= signature.size() && bytes.substr(0, signature.size()) == signature;
}

const std::uint8_t* u8(ByteView v) { return reinterpret_cast<const std::uint8_t*>(v.data()); }

// One-shot decoder into a buffer of fixed size; `full` is its code for "did not fit".
// No buffer is larger than the meter can pay for; a try that did not fit pays for what it
// decoded, the last one for what it gave.
template <typename Decode>
std::optional<Bytes> decodeGrowing(ByteView input, std::int64_t guess, std::int64_t limit, std::int64_t full,
                                   WorkMeter& meter, Decode decode) {
  if (input.empty() || limit < 1) return std::nullopt;
  const auto affordable = [&meter] {
    return static_cast<std::int64_t>(std::min<std::uint64_t>(meter.left(), INT64_MAX));
  };
  std::int64_t size = std::clamp<std::int64_t>(std::min(guess, affordable()), 1, limit);
  for (;;) {
    // A buffer the meter cannot pay for is refused (the charge throws) before it is made.
    if (!meter.fits(static_cast<std::uint64_t>(size))) meter.charge(static_cast<std::uint64_t>(size));
    Bytes out(static_cast<std::size_t>(size), '\0');
    const std::int64_t written = decode(u8(input), input.size(), reinterpret_cast<std::uint8_t*>(out.data()),
                                        out.size());
    if (written >= 0) {
      meter.charge(static_cast<std::uint64_t>(written));
      out.resize(static_cast<std::size_t>(written));
      return out;
    }
    if (written != full) return std::nullopt;
    meter.charge(static_cast<std::uint64_t>(size));
    if (size >= limit) return std::nullopt;
    // When nothing is left, the charge of one more byte stops the decoding.
    if (affordable() == 0) meter.charge(1);
    size = std::min({size * 4, limit, affordable()});
  }
}

// The text a listing cut short by its meter carries.
std::string exhaustedNote(const WorkMeter& work) { return WorkMeter::Exhausted(work.input(), work.limit()).what(); }

ContainerInspection unwrapSingleStream(std::shared_ptr<const Bytes> unpacked, ContainerKind outer,
                                       const std::optional<std::string>& filename, const ContainerWork& work) {
  std::optional<std::string> inner;
  if (filename) {
    const std::size_t slash = filename->rfind('/');
    const std::size_t dot = filename->rfind('.');
    inner = (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? *filename
                                                                                      : filename->substr(0, dot);
  }
  if (Containers::kind(*unpacked, inner) == ContainerKind::tar) {
    auto entries = Tar::entries(unpacked, work);
    return {ContainerKind::tar, std::move(entries),
            work->isSpent() ? exhaustedNote(*work) : "Unpacked from " + std::string(label(outer)) + "."};
  }
  ContainerEntry entry;
  entry.path = inner ? lastComponent(*inner) : "contents";
  entry.size = static_cast<std::int64_t>(unpacked->size());
  entry.extractable = true;
  entry.extractor = Containers::charged(work, unpacked->size(), [unpacked] { return std::optional<Bytes>(*unpacked); });
  entry.work = work;
  ContainerInspection result{outer, {}, std::nullopt};
  result.entries.push_back(std::move(entry));
  return result;
}

}  // namespace

std::string_view rawValue(ContainerKind kind) { return info(kind).raw; }

std::optional<ContainerKind> containerKindFromRaw(std::string_view text) {
  for (const KindInfo& k : kinds)
    if (k.raw == text) return k.kind;
  return std::nullopt;
}

std::string_view label(ContainerKind kind) { return info(kind).label; }

bool isReadable(ContainerKind kind) {
  return kind == ContainerKind::zip || kind == ContainerKind::tar || kind == ContainerKind::gzip ||
         kind == ContainerKind::bzip2;
}

std::string ContainerEntry::name() const { return lastComponent(path); }

std::optional<std::string> ContainerEntry::extractionStop() const {
  if (!work || !work->isSpent()) return std::nullopt;
  return exhaustedNote(*work);
}

double ContainerEntry::ratio() const {
  return size < 1 ? 1.0 : static_cast<double>(compressedSize) / static_cast<double>(size);
}

bool ContainerEntry::isMetadata() const {
  const std::string n = name();
  return n.rfind("._", 0) == 0 || n == ".DS_Store" || n == "Thumbs.db" || n == "desktop.ini" ||
         path.rfind("__MACOSX/", 0) == 0 || path.find("/__MACOSX/") != std::string::npos;
}

namespace Containers {

bool isDocumentPackage(const std::optional<std::string>& filename) {
  if (!filename) return false;
  const std::string ext = extensionOf(filename);
  return std::find(documentPackageExtensions.begin(), documentPackageExtensions.end(), ext) !=
         documentPackageExtensions.end();
}

ContainerKind kind(ByteView bytes, const std::optional<std::string>& filename) {
  using namespace std::string_view_literals;
  if (isDocumentPackage(filename)) return ContainerKind::unknown;
  if (beginsWith(bytes, "PK\x03\x04"sv) || beginsWith(bytes, "PK\x05\x06"sv) || beginsWith(bytes, "PK\x07\x08"sv))
    return ContainerKind::zip;
  if (beginsWith(bytes, "\x1F\x8B"sv)) return ContainerKind::gzip;
  if (beginsWith(bytes, "BZh"sv)) return ContainerKind::bzip2;
  if (beginsWith(bytes, "7z\xBC\xAF\x27\x1C"sv)) return ContainerKind::sevenZip;
  if (beginsWith(bytes, "Rar!"sv)) return ContainerKind::rar;
  if (beginsWith(bytes, "\xFD" "7zXZ\x00"sv)) return ContainerKind::xz;
  if (beginsWith(bytes, "\x1F\x9D"sv) || beginsWith(bytes, "\x1F\xA0"sv)) return ContainerKind::compressZ;
  if (bytes.size() >= 263 && bytes.substr(257, 5) == "ustar") return ContainerKind::tar;
  if (!filename) return ContainerKind::unknown;
  const std::string lower = unicode::asciiLowercased(*filename);
  if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".tar") == 0) return ContainerKind::tar;
  return ContainerKind::unknown;
}

ContainerWork containerWork(std::string name, std::uint64_t size) {
  return std::make_shared<WorkMeter>(std::move(name), size, workBudget);
}

ContainerEntry::Extractor charged(const ContainerWork& work, std::uint64_t size,
                                  std::function<std::optional<Bytes>()> produce) {
  return [work, size, produce = std::move(produce)]() -> std::optional<Bytes> {
    try {
      work->charge(size);
    } catch (const WorkMeter::Exhausted&) {
      return std::nullopt;
    }
    return produce();
  };
}

bool chargeEntry(WorkMeter& work, std::uint64_t bytes) {
  try {
    work.charge(sizeof(ContainerEntry) + bytes);
    return true;
  } catch (const WorkMeter::Exhausted&) {
    return false;
  }
}

ContainerInspection inspect(ByteView bytes, const std::optional<std::string>& filename, const ContainerWork& work) {
  const ContainerKind k = kind(bytes, filename);
  const auto listed = [&](std::vector<ContainerEntry> entries) {
    const std::optional<std::string> note = work->isSpent() ? std::optional(exhaustedNote(*work)) : std::nullopt;
    return ContainerInspection{k, std::move(entries), note};
  };
  const auto unpacked = [&](auto decompress, const char* failure) -> ContainerInspection {
    try {
      if (auto whole = decompress(bytes, *work))
        return unwrapSingleStream(std::make_shared<const Bytes>(std::move(*whole)), k, filename, work);
      return {k, {}, failure};
    } catch (const WorkMeter::Exhausted& spent) {
      return {k, {}, spent.what()};
    }
  };
  switch (k) {
    case ContainerKind::zip: return listed(Zip::entries(bytes, work));
    case ContainerKind::tar: return listed(Tar::entries(bytes, work));
    case ContainerKind::gzip:
      return unpacked(Gzip::decompress, "The gzip stream could not be decompressed: it is damaged or cut short, or "
                                        "unpacks to more than 256 MB.");
    case ContainerKind::bzip2:
      return unpacked(Bzip2::decompress,
                      "The bzip2 stream could not be decompressed: it is damaged, or unpacks to more than 256 MB.");
    case ContainerKind::sevenZip:
    case ContainerKind::rar:
    case ContainerKind::xz:
    case ContainerKind::compressZ:
      return {k, {},
              std::string(label(k)) +
                  " needs a tool this app does not bundle. Open it in the application that handles it, or save it out first."};
    case ContainerKind::unknown: break;
  }
  return {ContainerKind::unknown, {}, std::nullopt};
}

std::optional<Bytes> inflateWhole(ByteView input, std::int64_t guess, bool gzip, std::int64_t limit, WorkMeter& meter) {
  return decodeGrowing(input, guess, limit, -5, meter, gzip ? vbz_inflate_gzip_whole : vbz_inflate_raw_whole);
}

std::string cleanedFileName(std::string_view memberPath) {
  std::string path(memberPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  std::string name = lastComponent(path);
  // A drive letter ("C:report.txt") names no folder here.
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    name.erase(0, 2);
  std::string cleaned;
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F && c != ':') cleaned.push_back(c);
  cleaned = unicode::repairUTF8(cleaned);
  if (cleaned.empty() || cleaned == "." || cleaned == "..") return "contents";
  return cleaned;
}

}  // namespace Containers

namespace Gzip {
std::optional<Bytes> decompress(ByteView bytes, WorkMeter& meter) {
  const auto guess = std::max<std::int64_t>(static_cast<std::int64_t>(bytes.size()) * 6, 65536);
  return Containers::inflateWhole(bytes, guess, true, Containers::maximumUnpackedBytes, meter);
}
}  // namespace Gzip

namespace Bzip2 {
std::optional<Bytes> decompress(ByteView bytes, WorkMeter& meter) {
  const auto guess = std::max<std::int64_t>(static_cast<std::int64_t>(bytes.size()) * 8, 65536);
  return decodeGrowing(bytes, guess, Containers::maximumUnpackedBytes, -8, meter, vbz_bunzip2);
}
}  // namespace Bzip2

}  // namespace vb
