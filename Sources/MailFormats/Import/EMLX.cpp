/*
 * Splits the bytes of one message file into message and property list, then draws flags, date and
 * identifier from the list. parse runs the steps in order: the count line fixes where the message
 * ends, and what follows is the list. Only a bad count line makes the whole parse return nothing;
 * a missing or unreadable list just leaves the derived fields empty.
 */
#include "MailFormats/Import/EMLX.h"

#include <cmath>

#include "MailFormats/Import/ImportSupport.h"

namespace vb::EMLX {

namespace {

// White space and line breaks as the bytes of the count line read as Latin-1.
bool isCountLineSpace(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0; }

// Trims both ends before reading the number, so "1234  " followed by a carriage return gives 1234.
std::optional<std::int64_t> messageLength(std::string_view line) {
  while (!line.empty() && isCountLineSpace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
  while (!line.empty() && isCountLineSpace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
  auto count = importsupport::wholeDecimalNumber(line);
  // The number parser accepts a sign, so a negative length has to be turned away here.
  if (!count || *count < 0) return std::nullopt;
  return count;
}

MessageFlagSet flagsFrom(const PropertyListValue::Dictionary& plist) {
  MessageFlagSet flags;
  auto found = plist.find("flags");
  if (found == plist.end()) return flags;
  std::uint64_t bits = 0;
  if (const auto* integer = std::get_if<std::int64_t>(&found->second.value)) {
    // A negative integer keeps its two's complement bit pattern: -1 has every tested bit set.
    bits = static_cast<std::uint64_t>(*integer);
  } else if (const auto* real = std::get_if<double>(&found->second.value)) {
    // A real is read as the integer it holds, when it holds one that fits.
    if (!(*real >= 0 && *real < 18446744073709551616.0)) return flags;
    // The range test above must come first, since converting a double outside the target range is
    // undefined. Being negated, it also stops NaN, which fails both comparisons. A fraction is cut
    // off: 3.7 becomes 3.
    bits = static_cast<std::uint64_t>(*real);
  } else {
    return flags;
  }
  // For example 65 is 64 + 1, bits 6 and 0, and gives draft and seen. Other bits are ignored.
  if (bits & (1u << 0)) flags.insert(MessageFlag::seen);
  if (bits & (1u << 1)) flags.insert(MessageFlag::answered);
  if (bits & (1u << 2)) flags.insert(MessageFlag::flagged);
  if (bits & (1u << 3)) flags.insert(MessageFlag::deleted);
  if (bits & (1u << 6)) flags.insert(MessageFlag::draft);
  return flags;
}

std::optional<Date> dateFrom(const PropertyListValue::Dictionary& plist) {
  auto found = plist.find("date-received");
  if (found == plist.end()) return std::nullopt;
  double seconds = 0;
  if (const auto* integer = std::get_if<std::int64_t>(&found->second.value))
    seconds = static_cast<double>(*integer);
  else if (const auto* real = std::get_if<double>(&found->second.value))
    seconds = *real;
  else
    return std::nullopt;
  // Zero and negative values count as no date, so callers can fall back on another one.
  if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
  return Date::fromSecondsSince1970(seconds);
}

std::optional<std::string> identifierFrom(const PropertyListValue::Dictionary& plist) {
  // The order of the keys is their priority. A "remote-id" that is not a string does not end the
  // search; "message-id" is still tried.
  for (const char* key : {"remote-id", "message-id"}) {
    auto found = plist.find(key);
    if (found == plist.end()) continue;
    if (const auto* text = std::get_if<std::string>(&found->second.value)) return *text;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PropertyListValue::Dictionary> readPropertyList(ByteView data, WorkMeter& meter) {
  if (data.empty()) return std::nullopt;
  auto value = PropertyList::read(data, maximumPropertyListDepth, meter);
  if (!value) return std::nullopt;
  auto* dictionary = std::get_if<PropertyListValue::Dictionary>(&value->value);
  if (!dictionary) return std::nullopt;
  return std::move(*dictionary);
}

std::optional<Parsed> parse(ByteView data, WorkMeter& meter) {
  const std::size_t lineEnd = data.find('\n');
  if (lineEnd == ByteView::npos) return std::nullopt;
  auto count = messageLength(data.substr(0, lineEnd));
  if (!count) return std::nullopt;
  const ByteView rest = data.substr(lineEnd + 1);
  // Compared in 64 bits before narrowing, so a huge count cannot be truncated to a small one. A
  // count of 500 with 300 bytes left gives 300.
  const std::size_t length =
      static_cast<std::uint64_t>(*count) < rest.size() ? static_cast<std::size_t>(*count) : rest.size();
  Parsed parsed;
  // Charged before the copy and outside the try below, so exhaustion here leaves parse altogether.
  meter.charge(length);
  parsed.message = Bytes(rest.substr(0, length));
  if (length < rest.size()) {
    const ByteView list = rest.substr(length);
    WorkMeter listWork(meter.input() + ", property list", list.size(), WorkMeter::Budget{}, meter);
    try {
      // Assigned only after a complete read, so a list that fails midway leaves plist empty, never
      // half filled.
      if (auto plist = readPropertyList(list, listWork)) parsed.plist = std::move(*plist);
    } catch (const WorkMeter::Exhausted&) {
      // The flags are lost, not the message.
    }
  }
  parsed.flags = flagsFrom(parsed.plist);
  parsed.dateReceived = dateFrom(parsed.plist);
  parsed.remoteID = identifierFrom(parsed.plist);
  return parsed;
}

}  // namespace vb::EMLX
