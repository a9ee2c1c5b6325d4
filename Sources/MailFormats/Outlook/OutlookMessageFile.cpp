#include "MailFormats/Outlook/OutlookMessageFile.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Foundation/Unicode.h"
#include "MailFormats/Export/MIMEBuilder.h"
#include "MailFormats/Import/SourceMessage.h"
#include "MailFormats/Outlook/CodePage.h"
#include "MailFormats/Outlook/OutlookMediaType.h"
#include "MailFormats/Outlook/PSTMessage.h"

namespace vb {

namespace {

constexpr std::string_view propertyStreamName = "__properties_version1.0";
constexpr std::string_view substreamPrefix = "__substg1.0_";
constexpr std::string_view recipientPrefix = "__recip_version1.0_#";
constexpr std::string_view attachmentPrefix = "__attach_version1.0_#";
constexpr std::string_view embeddedMessageName = "__substg1.0_3701000D";

constexpr std::uint16_t pidSubject = 0x0037;
constexpr std::uint16_t pidRecipientType = 0x0C15;
constexpr std::uint16_t pidDisplayName = 0x3001;
constexpr std::uint16_t pidEmailAddress = 0x3003;
constexpr std::uint16_t pidSmtpAddress = 0x39FE;
constexpr std::uint16_t pidRecipientDisplayName = 0x5FF6;
constexpr std::uint16_t pidHtml = 0x1013;
constexpr std::uint16_t pidMessageCodepage = 0x3FFD;
constexpr std::uint16_t pidInternetCodepage = 0x3FDE;
constexpr std::uint16_t pidAttachDataBinary = 0x3701;
constexpr std::uint16_t pidAttachFilename = 0x3704;
constexpr std::uint16_t pidAttachMethod = 0x3705;
constexpr std::uint16_t pidAttachLongFilename = 0x3707;
constexpr std::uint16_t pidAttachPathname = 0x3708;
constexpr std::uint16_t pidAttachLongPathname = 0x370D;
constexpr std::uint16_t pidAttachMimeTag = 0x370E;
constexpr std::uint16_t pidAttachContentId = 0x3712;

constexpr std::size_t messageBudget = 256;
constexpr int deepestWithAttachments = 3;

struct Walk {
  WorkMeter& meter;
  std::set<std::int64_t> visited{};
  std::int64_t messagesLeft = messageBudget;
  // An intact file stores each attachment's bytes once; streams that share sectors could
  // otherwise make a small file rebuild into an unbounded message.
  std::uint64_t attachmentBytesLeft = 0;
};

struct Rebuilt {
  PSTMessage built;
  Bytes raw;
};

const std::string& nameOf(const CompoundFile& file, std::int64_t entry) {
  return file.entries()[static_cast<std::size_t>(entry)].name;
}

std::optional<std::int64_t> childNamed(const CompoundFile& file, std::int64_t storage, std::string_view name) {
  for (std::int64_t child : file.children(storage))
    if (unicode::asciiEqualsIgnoringCase(nameOf(file, child), name)) return child;
  return std::nullopt;
}

// Child storages whose name begins with the prefix, by name: storages numbered with
// eight hexadecimal digits after the "#" come in numeric order.
std::vector<std::int64_t> substorages(std::string_view prefix, const CompoundFile& file, std::int64_t storage) {
  const std::string wanted = unicode::asciiLowercased(prefix);
  std::vector<std::int64_t> found;
  for (std::int64_t child : file.children(storage))
    if (file.entries()[static_cast<std::size_t>(child)].isStorage() && unicode::asciiLowercased(nameOf(file, child)).starts_with(wanted))
      found.push_back(child);
  std::stable_sort(found.begin(), found.end(),
                   [&](std::int64_t a, std::int64_t b) { return nameOf(file, a) < nameOf(file, b); });
  return found;
}

std::optional<std::uint32_t> codePageOf(const PSTProperties& props, std::optional<std::uint32_t> handedDown) {
  if (auto cp = props.integer(pidMessageCodepage)) return static_cast<std::uint32_t>(*cp);
  if (auto cp = props.integer(pidInternetCodepage)) return static_cast<std::uint32_t>(*cp);
  return handedDown;
}

Rebuilt message(const CompoundFile& file, std::int64_t storage, std::size_t headerSize, int depth,
                std::optional<std::uint32_t> codepage, Walk& walk);

std::vector<PSTRecipient> recipients(const CompoundFile& file, std::int64_t storage,
                                     std::optional<std::uint32_t> codepage, Walk& walk) {
  std::vector<PSTRecipient> out;
  for (std::int64_t entry : substorages(recipientPrefix, file, storage)) {
    if (!walk.visited.insert(entry).second) continue;
    PSTProperties props;
    try {
      props = OutlookMessageFile::properties(file, entry, 8, codepage, walk.meter);
    } catch (const CompoundFile::Failure&) {
      continue;  // a recipient that cannot be read names nobody
    } catch (const OutlookMessageFile::Failure&) {
      continue;
    }
    PSTRecipient recipient;
    const auto type = props.integer(pidRecipientType);
    recipient.kind = type == 2 ? PSTRecipient::Kind::cc : type == 3 ? PSTRecipient::Kind::bcc : PSTRecipient::Kind::to;
    recipient.address = props.text(pidSmtpAddress);
    if (!recipient.address) {
      auto email = props.text(pidEmailAddress);
      if (email && email->find('@') != std::string::npos) recipient.address = std::move(email);
    }
    recipient.name = props.text(pidDisplayName);
    if (!recipient.name) recipient.name = props.text(pidRecipientDisplayName);
    if (recipient.name || recipient.address) out.push_back(std::move(recipient));
  }
  return out;
}

void attachments(const CompoundFile& file, std::int64_t storage, int depth, std::optional<std::uint32_t> codepage,
                 Walk& walk, std::vector<MIMEBuilder::Attachment>& carried, std::vector<MissingAttachment>& missing) {
  for (std::int64_t entry : substorages(attachmentPrefix, file, storage)) {
    if (!walk.visited.insert(entry).second) continue;
    PSTProperties props;
    try {
      props = OutlookMessageFile::properties(file, entry, 8, codepage, walk.meter);
    } catch (const CompoundFile::Failure&) {
      missing.push_back({std::nullopt, MissingAttachment::Reason::unreadable()});
      continue;
    } catch (const OutlookMessageFile::Failure&) {
      missing.push_back({std::nullopt, MissingAttachment::Reason::unreadable()});
      continue;
    }
    std::string filename = props.text(pidAttachLongFilename).value_or(props.text(pidAttachFilename).value_or("attachment"));
    // A message nested deeper than this reader follows keeps a marker for each of its
    // attachments, so that none of them disappears without a trace.
    if (depth > deepestWithAttachments) {
      missing.push_back({filename, MissingAttachment::Reason::unreadable()});
      continue;
    }
    const std::optional<std::string> contentID = props.text(pidAttachContentId);
    const std::int64_t method = props.integer(pidAttachMethod).value_or(1);

    if (method == 2 || method == 3 || method == 4) {
      auto path = props.text(pidAttachLongPathname);
      if (!path) path = props.text(pidAttachPathname);
      missing.push_back({filename, MissingAttachment::Reason::byReference(std::move(path))});
    } else if (method == 6) {
      missing.push_back({filename, MissingAttachment::Reason::embeddedObject()});
    } else if (method == 5) {
      const auto inner = childNamed(file, entry, embeddedMessageName);
      if (!inner || !file.entries()[static_cast<std::size_t>(*inner)].isStorage()) {
        missing.push_back({filename, MissingAttachment::Reason::unreadable()});
        continue;
      }
      std::optional<Rebuilt> embedded;
      try {
        embedded = message(file, *inner, 24, depth + 1, codepage, walk);
      } catch (const CompoundFile::Failure&) {
        missing.push_back({filename, MissingAttachment::Reason::unreadable()});
        continue;
      } catch (const OutlookMessageFile::Failure&) {
        missing.push_back({filename, MissingAttachment::Reason::unreadable()});
        continue;
      }
      std::string name = embedded->built.properties.text(pidSubject) ? embedded->built.subject() : filename;
      if (name.empty()) name = "message";
      carried.push_back({name + ".eml", "message/rfc822", std::nullopt, false, std::move(embedded->raw)});
    } else {
      auto data = props.binary(pidAttachDataBinary);
      if (!data) {
        missing.push_back({filename, MissingAttachment::Reason::unreadable()});
        continue;
      }
      if (data->size() > walk.attachmentBytesLeft) {
        missing.push_back({filename, MissingAttachment::Reason::unreadable()});
        continue;
      }
      walk.attachmentBytesLeft -= data->size();
      std::string type = props.text(pidAttachMimeTag).value_or(OutlookMediaType::forFilename(filename));
      carried.push_back({std::move(filename), std::move(type), contentID, contentID.has_value(), std::move(*data)});
    }
  }
}

Rebuilt message(const CompoundFile& file, std::int64_t storage, std::size_t headerSize, int depth,
                std::optional<std::uint32_t> codepage, Walk& walk) {
  if (walk.messagesLeft < 1 || !walk.visited.insert(storage).second) throw OutlookMessageFile::Failure::notAnOutlookMessage();
  --walk.messagesLeft;
  Rebuilt result;
  result.built.properties = OutlookMessageFile::properties(file, storage, headerSize, codepage, walk.meter);
  const auto handedOn = codePageOf(result.built.properties, codepage);
  result.built.recipients = recipients(file, storage, handedOn, walk);
  std::vector<MIMEBuilder::Attachment> carried;
  std::vector<MissingAttachment> missing;
  attachments(file, storage, depth, handedOn, walk, carried, missing);
  result.raw = result.built.build(carried, missing);
  return result;
}

}  // namespace

OutlookMessageFile::Failure OutlookMessageFile::Failure::notAnOutlookMessage() { return Failure(); }

PSTProperties OutlookMessageFile::properties(const CompoundFile& file, std::int64_t storage, std::size_t headerSize,
                                             std::optional<std::uint32_t> codepage, WorkMeter& meter) {
  // Looked up by name once: a property stream may list far more entries than the storage
  // has children.
  std::map<std::string, std::int64_t> children;
  for (std::int64_t child : file.children(storage)) children.emplace(unicode::asciiLowercased(nameOf(file, child)), child);
  const auto childNamed = [&](std::string_view name) -> std::optional<std::int64_t> {
    const auto found = children.find(unicode::asciiLowercased(name));
    if (found == children.end()) return std::nullopt;
    return found->second;
  };
  const auto propertyStream = childNamed(propertyStreamName);
  if (!propertyStream) throw Failure::notAnOutlookMessage();
  const Bytes stream = file.stream(*propertyStream, meter);

  struct Fixed {
    std::uint16_t id, type;
    ByteView value;
  };
  std::vector<Fixed> fixed;
  for (std::size_t at = headerSize; at + 16 <= stream.size(); at += 16) {
    const std::uint32_t tag = readLE32(stream.data() + at);
    fixed.push_back({static_cast<std::uint16_t>(tag >> 16), static_cast<std::uint16_t>(tag & 0xFFFF),
                     ByteView(stream).substr(at + 8, 8)});
  }

  std::optional<std::uint32_t> messageCodepage, internetCodepage;
  for (const Fixed& f : fixed) {
    if (f.type != 0x0003) continue;
    if (f.id == pidMessageCodepage && !messageCodepage) messageCodepage = readLE32(f.value.data());
    if (f.id == pidInternetCodepage && !internetCodepage) internetCodepage = readLE32(f.value.data());
  }
  if (!internetCodepage) internetCodepage = codepage;
  const std::uint32_t textCodepage = messageCodepage.value_or(internetCodepage.value_or(1252));

  auto variable = [&](std::uint16_t id, std::uint16_t type, ByteView bytes) -> std::optional<PSTProperties::Value> {
    switch (type) {
      case 0x0102:
        if (id == pidHtml && internetCodepage)
          return PSTProperties::Value{PSTProperties::Text{CodePage::decode(bytes, *internetCodepage)}};
        return PSTProperties::Value::decode(type, bytes);
      case 0x001F:
        return PSTProperties::Value::decode(type, bytes);
      case 0x001E:
        return PSTProperties::Value{PSTProperties::Text{CodePage::decode(bytes, textCodepage)}};
      default:
        return std::nullopt;
    }
  };
  auto substream = [&](std::int64_t entry) -> std::optional<Bytes> {
    try {
      return file.stream(entry, meter);
    } catch (const CompoundFile::Failure&) {
      return std::nullopt;  // the property is left out
    }
  };

  std::map<std::uint16_t, PSTProperties::Value> values;
  for (const Fixed& f : fixed) {
    std::optional<PSTProperties::Value> value;
    switch (f.type) {
      case 0x0002:
      case 0x0003:
      case 0x0014:
      case 0x0040:
        value = PSTProperties::Value::decode(f.type, f.value);
        break;
      case 0x000B:
        value = PSTProperties::Value{readLE16(f.value.data()) != 0};
        break;
      case 0x001E:
      case 0x001F:
      case 0x0102: {
        char name[24];
        std::snprintf(name, sizeof name, "__substg1.0_%04X%04X", f.id, f.type);
        if (const auto entry = childNamed(name))
          if (const auto bytes = substream(*entry)) value = variable(f.id, f.type, *bytes);
        break;
      }
      default:
        break;
    }
    if (value) values.insert_or_assign(f.id, std::move(*value));
  }

  // Substreams that no fixed entry lists are read too.
  for (std::int64_t child : file.children(storage)) {
    const CompoundFile::Entry& entry = file.entries()[static_cast<std::size_t>(child)];
    const std::string name = unicode::asciiLowercased(entry.name);
    if (entry.type != CompoundFile::Entry::stream || name.size() != 20 || !name.starts_with(substreamPrefix)) continue;
    std::uint32_t tag = 0;
    const char* digits = name.data() + substreamPrefix.size();
    if (std::from_chars(digits, name.data() + name.size(), tag, 16).ptr != name.data() + name.size()) continue;
    const auto id = static_cast<std::uint16_t>(tag >> 16);
    if (values.count(id)) continue;
    if (const auto bytes = substream(child))
      if (auto value = variable(id, static_cast<std::uint16_t>(tag & 0xFFFF), *bytes))
        values.emplace(id, std::move(*value));
  }
  return PSTProperties(std::move(values));
}

OutlookMessageFile::Parsed OutlookMessageFile::parse(ByteView data) {
  WorkMeter meter("the message file", data.size());
  return parse(data, meter);
}

OutlookMessageFile::Parsed OutlookMessageFile::parse(ByteView data, WorkMeter& meter) {
  const CompoundFile file{Bytes(data)};
  if (!childNamed(file, 0, propertyStreamName)) throw Failure::notAnOutlookMessage();
  Walk walk{.meter = meter};
  walk.attachmentBytesLeft = data.size();
  Rebuilt top = message(file, 0, 32, 0, std::nullopt, walk);
  return Parsed{std::move(top.raw), top.built.received(), top.built.isRead()};
}

}  // namespace vb
