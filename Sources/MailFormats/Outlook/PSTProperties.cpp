#include "MailFormats/Outlook/PSTProperties.h"

#include "Foundation/Unicode.h"
#include "MailFormats/Outlook/CodePage.h"
#include "MailFormats/Outlook/PSTFile.h"
#include "MailFormats/Outlook/PSTHeap.h"

namespace vb {

namespace {

std::optional<std::string> trimmedOfNUL(const std::string& text) {
  const auto first = text.find_first_not_of('\0');
  if (first == std::string::npos) return std::nullopt;
  return text.substr(first, text.find_last_not_of('\0') - first + 1);
}

}  // namespace

const std::string* PSTProperties::Value::text() const {
  const auto* t = std::get_if<Text>(&content);
  return t ? &t->value : nullptr;
}

const Bytes* PSTProperties::Value::binary() const {
  const auto* b = std::get_if<Binary>(&content);
  return b ? &b->value : nullptr;
}

std::optional<std::string> PSTProperties::Value::textValue() const {
  const auto* t = text();
  return t ? trimmedOfNUL(*t) : std::nullopt;
}

Date PSTProperties::fromFileTime(std::uint64_t fileTime) {
  return Date::fromSecondsSince1970(static_cast<double>(fileTime) / 10'000'000.0 - 11'644'473'600.0);
}

std::string PSTProperties::utf16(ByteView bytes) { return unicode::repairUTF16LE(bytes); }

std::optional<PSTProperties::Value> PSTProperties::Value::decode(std::uint16_t type, ByteView bytes) {
  switch (type) {
    case 0x0002:
      if (bytes.size() < 2) return std::nullopt;
      return Value{static_cast<std::int64_t>(static_cast<std::int16_t>(PSTFile::read16(bytes, 0)))};
    case 0x0003:
      if (bytes.size() < 4) return std::nullopt;
      return Value{static_cast<std::int64_t>(static_cast<std::int32_t>(PSTFile::read32(bytes, 0)))};
    case 0x000B:
      if (bytes.empty()) return std::nullopt;
      return Value{bytes[0] != 0};
    case 0x0014:
      if (bytes.size() < 8) return std::nullopt;
      return Value{static_cast<std::int64_t>(PSTFile::read64(bytes, 0))};
    case 0x0040: {
      const std::uint64_t fileTime = PSTFile::read64(bytes, 0);
      if (bytes.size() < 8 || fileTime == 0) return std::nullopt;
      return Value{fromFileTime(fileTime)};
    }
    case 0x000D:
      if (bytes.size() < 4) return std::nullopt;
      return Value{Object{PSTFile::read32(bytes, 0)}};
    case 0x001F:
      return Value{Text{utf16(bytes)}};
    case 0x001E:
      return Value{Text{CodePage::windows1252OrUTF8(bytes)}};
    case 0x0102:
      return Value{Binary{Bytes(bytes)}};
    default:
      return std::nullopt;
  }
}

Bytes PSTProperties::fetch(std::uint32_t hnid, const PSTHeap& heap, const SubnodeData& subnode) {
  if (hnid == 0) return {};
  if ((hnid & 0x1F) == 0) return heap.item(hnid);
  return subnode(hnid);
}

PSTProperties::PSTProperties(const PSTHeap& heap, const SubnodeData& subnode) {
  if (heap.clientSignature != 0xBC) throw PSTFile::Failure::damaged("not a property context");
  for (const auto& record : heap.tree(heap.userRoot)) {
    if (record.key.size() < 2 || record.value.size() < 6) continue;
    const std::uint16_t id = PSTFile::read16(record.key, 0);
    const std::uint16_t type = PSTFile::read16(record.value, 0);
    const std::uint32_t hnid = PSTFile::read32(record.value, 2);
    std::optional<Value> value;
    if (type == 0x0002 || type == 0x0003 || type == 0x000B) {
      value = Value::decode(type, ByteView(record.value).substr(2, 4));
    } else if (type == 0x0014 || type == 0x0040 || type == 0x000D || type == 0x001F || type == 0x001E ||
               type == 0x0102) {
      value = Value::decode(type, fetch(hnid, heap, subnode));
    }
    if (value) values[id] = std::move(*value);
  }
}

const PSTProperties::Value* PSTProperties::value(std::uint16_t id) const {
  const auto found = values.find(id);
  return found == values.end() ? nullptr : &found->second;
}

std::optional<std::int64_t> PSTProperties::integer(std::uint16_t id) const {
  const auto* v = value(id);
  const auto* i = v ? v->integer() : nullptr;
  return i ? std::optional(*i) : std::nullopt;
}

std::optional<std::string> PSTProperties::text(std::uint16_t id) const {
  const auto* v = value(id);
  return v ? v->textValue() : std::nullopt;
}

std::optional<Bytes> PSTProperties::binary(std::uint16_t id) const {
  const auto* v = value(id);
  const auto* b = v ? v->binary() : nullptr;
  return b && !b->empty() ? std::optional(*b) : std::nullopt;
}

}  // namespace vb
