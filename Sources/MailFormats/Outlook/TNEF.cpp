#include "MailFormats/Outlook/TNEF.h"

#include <filesystem>
#include <map>

#include "Foundation/Unicode.h"
#include "MailCore/Charset.h"
#include "MailFormats/Outlook/CompressedRTF.h"

namespace vb::TNEF {

namespace {

constexpr std::uint16_t attMsgProps = 0x9003;
constexpr std::uint16_t attSubject = 0x8004;
constexpr std::uint16_t attMessageClass = 0x8008;
constexpr std::uint16_t attBody = 0x800C;
constexpr std::uint16_t attAttachRendData = 0x9002;
constexpr std::uint16_t attAttachment = 0x9005;
constexpr std::uint16_t attAttachData = 0x800F;
constexpr std::uint16_t attAttachTitle = 0x8010;

constexpr std::uint16_t pidTagRtfCompressed = 0x1009;
constexpr std::uint16_t pidTagAttachLongFilename = 0x3707;
constexpr std::uint16_t pidTagAttachMimeTag = 0x370E;

std::uint32_t readUInt32(ByteView data, std::size_t offset) {
  if (offset > data.size() || data.size() - offset < 4) return 0;
  return readLE32(data.data() + offset);
}

std::string decodeString(ByteView data, WorkMeter& meter) {
  while (!data.empty() && data.back() == '\0') data.remove_suffix(1);
  std::string text = Charset::decode(data);
  meter.charge(text.size());
  return text;
}

Bytes keptCopy(ByteView data, WorkMeter& meter) {
  meter.charge(data.size());
  return Bytes(data);
}

constexpr std::uint32_t maximumProperties = 9'999;
constexpr std::uint32_t maximumValues = 9'999;

struct Properties {
  std::map<std::uint16_t, std::string> texts;
  std::map<std::uint16_t, Bytes> binaries;
};

// A MAPI property list; stops at the first thing it cannot size and keeps what it read.
// Each property and each value is a step on the meter: their counts are the stream's.
Properties mapiProperties(ByteView data, WorkMeter& meter) {
  Properties result;
  if (data.size() < 4) return result;
  // Outlook writes a few dozen properties and one value each: counts past these bounds
  // come from a damaged stream, whose values would be read from the wrong places.
  const std::uint32_t count = readUInt32(data, 0);
  if (count < 1 || count > maximumProperties) return result;
  std::size_t at = 4;
  auto remaining = [&] { return data.size() - at; };
  auto skipFixed = [&](std::uint64_t width, bool multiple) {
    std::uint64_t bytes = width;
    if (multiple) {
      if (remaining() < 4) return false;
      bytes = static_cast<std::uint64_t>(readUInt32(data, at)) * width;
      at += 4;
    }
    if (bytes > remaining()) return false;
    at += static_cast<std::size_t>(bytes);
    return true;
  };

  for (std::uint32_t n = 0; n < count; ++n) {
    if (remaining() < 4) break;
    meter.charge(1);
    const std::uint16_t type = readLE16(data.data() + at);
    const std::uint16_t id = readLE16(data.data() + at + 2);
    at += 4;
    if (id >= 0x8000) {
      if (remaining() < 20) break;
      const std::uint32_t kind = readUInt32(data, at + 16);
      at += 20;
      if (kind == 0) {
        if (remaining() < 4) break;
        at += 4;
      } else {
        if (remaining() < 4) break;
        const std::uint64_t padded = (static_cast<std::uint64_t>(readUInt32(data, at)) + 3) / 4 * 4;
        at += 4;
        if (padded > remaining()) break;
        at += static_cast<std::size_t>(padded);
      }
    }
    const bool multiple = (type & 0x1000) != 0;
    const std::uint16_t base = type & static_cast<std::uint16_t>(~0x1000);
    bool readable = true;
    switch (base) {
      case 0x001E:
      case 0x001F:
      case 0x0102: {
        if (remaining() < 4) {
          readable = false;
          break;
        }
        const std::uint32_t values = readUInt32(data, at);
        at += 4;
        if (values > maximumValues) {
          readable = false;
          break;
        }
        for (std::uint32_t v = 0; v < values && readable; ++v) {
          if (remaining() < 4) {
            readable = false;
            break;
          }
          meter.charge(1);
          const std::uint32_t length = readUInt32(data, at);
          at += 4;
          const std::uint64_t padded = (static_cast<std::uint64_t>(length) + 3) / 4 * 4;
          if (padded > remaining()) {
            readable = false;
            break;
          }
          const ByteView value = data.substr(at, length);
          at += static_cast<std::size_t>(padded);
          if (v > 0) continue;
          if (base == 0x0102) {
            result.binaries[id] = keptCopy(value, meter);
          } else if (base == 0x001F) {
            std::string text = unicode::repairUTF16LE(value);
            meter.charge(text.size());
            const std::size_t first = text.find_first_not_of('\0');
            text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of('\0') - first + 1);
            result.texts[id] = std::move(text);
          } else {
            result.texts[id] = decodeString(value, meter);
          }
        }
        break;
      }
      case 0x0003:
      case 0x0004:
      case 0x000A:
      case 0x000B:
        readable = skipFixed(4, multiple);
        break;
      case 0x0005:
      case 0x0007:
      case 0x0014:
      case 0x0040:
        readable = skipFixed(8, multiple);
        break;
      case 0x0048:
        readable = skipFixed(16, false);
        break;
      default:
        readable = false;
    }
    if (!readable) break;
  }
  return result;
}

}  // namespace

bool looksLikeTNEF(ByteView data) { return data.size() >= 4 && readLE32(data.data()) == signature; }

bool isTNEFPart(std::string_view mimeType, const std::optional<std::string>& filename) {
  const std::string type = unicode::asciiLowercased(mimeType);
  if (type == "application/ms-tnef" || type == "application/vnd.ms-tnef") return true;
  return filename && unicode::asciiLowercased(*filename) == "winmail.dat";
}

std::string mimeType(std::string_view fileName) {
  static const std::map<std::string, std::string, std::less<>> types = {
      {"pdf", "application/pdf"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"txt", "text/plain"},
      {"htm", "text/html"},
      {"html", "text/html"},
      {"rtf", "application/rtf"},
      {"doc", "application/msword"},
      {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"xls", "application/vnd.ms-excel"},
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"ppt", "application/vnd.ms-powerpoint"},
      {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
      {"zip", "application/zip"},
      {"ics", "text/calendar"},
      {"vcf", "text/vcard"},
      {"msg", "application/vnd.ms-outlook"},
  };
  std::string extension = std::filesystem::path(fileName).filename().extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  auto found = types.find(unicode::asciiLowercased(extension));
  return found == types.end() ? "application/octet-stream" : found->second;
}

std::optional<Content> parse(ByteView data, WorkMeter& meter) {
  if (!looksLikeTNEF(data)) return std::nullopt;
  Content content;
  std::optional<Bytes> pendingData;
  std::optional<std::string> pendingTitle, pendingLongName, pendingMimeType;

  // An attachment begins at attAttachRendData; what was gathered before it is one file.
  auto flushAttachment = [&] {
    if (pendingData) {
      Attachment attachment;
      attachment.hasLongName = pendingLongName.has_value();
      attachment.filename = pendingLongName   ? *pendingLongName
                            : pendingTitle    ? *pendingTitle
                                              : "attachment-" + std::to_string(content.attachments.size() + 1) + ".bin";
      attachment.mimeType = pendingMimeType ? *pendingMimeType : mimeType(attachment.filename);
      attachment.data = std::move(*pendingData);
      content.attachments.push_back(std::move(attachment));
      pendingData.reset();
    }
    pendingTitle.reset();
    pendingLongName.reset();
    pendingMimeType.reset();
  };

  std::size_t at = 6;
  while (at <= data.size() && data.size() - at >= 9) {
    const auto level = static_cast<std::uint8_t>(data[at]);
    if (level != 1 && level != 2) break;
    const std::uint16_t id = readLE16(data.data() + at + 1);
    const std::uint32_t length = readLE32(data.data() + at + 5);
    const std::size_t start = at + 9;
    if (static_cast<std::uint64_t>(length) + 2 > data.size() - start) break;
    const ByteView value = data.substr(start, length);
    at = start + length + 2;
    meter.charge(1);

    if (level == 1) {
      switch (id) {
        case attMsgProps: {
          Properties properties = mapiProperties(value, meter);
          auto rtf = properties.binaries.find(pidTagRtfCompressed);
          if (rtf != properties.binaries.end())
            if (auto text = CompressedRTF::decompress(rtf->second, meter)) content.rtfBody = std::move(text);
          break;
        }
        case attSubject:
          content.subject = decodeString(value, meter);
          break;
        case attMessageClass:
          content.messageClass = decodeString(value, meter);
          break;
        case attBody:
          content.textBody = decodeString(value, meter);
          break;
        default:
          break;
      }
    } else {
      switch (id) {
        case attAttachRendData:
          flushAttachment();
          break;
        case attAttachment: {
          Properties properties = mapiProperties(value, meter);
          auto longName = properties.texts.find(pidTagAttachLongFilename);
          if (longName != properties.texts.end() && !longName->second.empty()) pendingLongName = longName->second;
          auto type = properties.texts.find(pidTagAttachMimeTag);
          if (type != properties.texts.end() && !type->second.empty())
            pendingMimeType = unicode::asciiLowercased(type->second);
          break;
        }
        case attAttachData:
          pendingData = keptCopy(value, meter);
          break;
        case attAttachTitle:
          pendingTitle = decodeString(value, meter);
          break;
        default:
          break;
      }
    }
  }
  flushAttachment();
  if (content.isEmpty()) return std::nullopt;
  return content;
}

}  // namespace vb::TNEF
