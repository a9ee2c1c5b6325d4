#include "MailFormats/Import/EMLX.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "MailFormats/Import/ImportSupport.h"

namespace vb::EMLX {

namespace {

// White space and line breaks as the bytes of the count line read as Latin-1.
bool isCountLineSpace(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0; }

std::optional<std::int64_t> messageLength(std::string_view line) {
  while (!line.empty() && isCountLineSpace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
  while (!line.empty() && isCountLineSpace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
  auto count = importsupport::wholeDecimalNumber(line);
  if (!count || *count < 0) return std::nullopt;
  return count;
}

struct PlistDeleter {
  void operator()(plist_t node) const { plist_free(node); }
};

// libplist's node as our value; nothing for a node nested too deeply or of a kind a
// property list does not carry at the top (keys, UIDs).
std::optional<PropertyListValue> convert(plist_t node, int depth) {
  if (depth > maximumPropertyListDepth) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      std::uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return PropertyListValue{value != 0};
    }
    case PLIST_UINT: {
      std::uint64_t value = 0;
      plist_get_uint_val(node, &value);
      return PropertyListValue{static_cast<std::int64_t>(value)};
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return PropertyListValue{value};
    }
    case PLIST_STRING: {
      char* text = nullptr;
      plist_get_string_val(node, &text);
      std::string value = text ? text : "";
      std::free(text);
      return PropertyListValue{std::move(value)};
    }
    case PLIST_DATA: {
      char* bytes = nullptr;
      std::uint64_t length = 0;
      plist_get_data_val(node, &bytes, &length);
      PropertyListValue::Data data{Bytes(bytes ? bytes : "", bytes ? length : 0)};
      std::free(bytes);
      return PropertyListValue{std::move(data)};
    }
    case PLIST_DATE: {
      std::int32_t seconds = 0, microseconds = 0;
      plist_get_date_val(node, &seconds, &microseconds);
      return PropertyListValue{Date::fromReferenceDate(seconds + microseconds / 1e6)};
    }
    case PLIST_ARRAY: {
      PropertyListValue::Array array;
      const std::uint32_t size = plist_array_get_size(node);
      for (std::uint32_t i = 0; i < size; ++i) {
        auto item = convert(plist_array_get_item(node, i), depth + 1);
        if (!item) return std::nullopt;
        array.push_back(std::move(*item));
      }
      return PropertyListValue{std::move(array)};
    }
    case PLIST_DICT: {
      PropertyListValue::Dictionary dictionary;
      plist_dict_iter it = nullptr;
      plist_dict_new_iter(node, &it);
      std::unique_ptr<void, decltype(&std::free)> ownedIterator(it, &std::free);
      while (true) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, it, &key, &value);
        if (!key) break;
        std::string name = key;
        std::free(key);
        if (!value) return std::nullopt;
        auto item = convert(value, depth + 1);
        if (!item) return std::nullopt;
        dictionary.insert_or_assign(std::move(name), std::move(*item));
      }
      return PropertyListValue{std::move(dictionary)};
    }
    default:
      return std::nullopt;
  }
}

MessageFlagSet flagsFrom(const PropertyListValue::Dictionary& plist) {
  MessageFlagSet flags;
  auto found = plist.find("flags");
  if (found == plist.end()) return flags;
  std::uint64_t bits = 0;
  if (const auto* integer = std::get_if<std::int64_t>(&found->second.value)) {
    bits = static_cast<std::uint64_t>(*integer);
  } else if (const auto* real = std::get_if<double>(&found->second.value)) {
    // A real is read as the integer it holds, when it holds one that fits.
    if (!(*real >= 0 && *real < 18446744073709551616.0)) return flags;
    bits = static_cast<std::uint64_t>(*real);
  } else {
    return flags;
  }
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
  if (!std::isfinite(seconds) || seconds <= 0) return std::nullopt;
  return Date::fromSecondsSince1970(seconds);
}

std::optional<std::string> identifierFrom(const PropertyListValue::Dictionary& plist) {
  for (const char* key : {"remote-id", "message-id"}) {
    auto found = plist.find(key);
    if (found == plist.end()) continue;
    if (const auto* text = std::get_if<std::string>(&found->second.value)) return *text;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PropertyListValue::Dictionary> readPropertyList(ByteView data) {
  if (data.empty() || data.size() > maximumPropertyListBytes) return std::nullopt;
  plist_t root = nullptr;
  plist_from_memory(data.data(), static_cast<std::uint32_t>(data.size()), &root);
  if (!root) return std::nullopt;
  std::unique_ptr<void, PlistDeleter> owned(root);
  if (plist_get_node_type(root) != PLIST_DICT) return std::nullopt;
  auto value = convert(root, 0);
  if (!value) return std::nullopt;
  return std::get<PropertyListValue::Dictionary>(std::move(value->value));
}

std::optional<Parsed> parse(ByteView data) {
  const std::size_t lineEnd = data.find('\n');
  if (lineEnd == ByteView::npos) return std::nullopt;
  auto count = messageLength(data.substr(0, lineEnd));
  if (!count) return std::nullopt;
  const ByteView rest = data.substr(lineEnd + 1);
  const std::size_t length =
      static_cast<std::uint64_t>(*count) < rest.size() ? static_cast<std::size_t>(*count) : rest.size();
  Parsed parsed;
  parsed.message = Bytes(rest.substr(0, length));
  if (length < rest.size()) {
    if (auto plist = readPropertyList(rest.substr(length))) parsed.plist = std::move(*plist);
  }
  parsed.flags = flagsFrom(parsed.plist);
  parsed.dateReceived = dateFrom(parsed.plist);
  parsed.remoteID = identifierFrom(parsed.plist);
  return parsed;
}

}  // namespace vb::EMLX
