#include "MailCore/Address.h"

#include <algorithm>
#include <utility>

#include "Foundation/HeapCost.h"
#include "MailCore/RFC2047.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

std::string join(const std::vector<std::string_view>& chars, std::size_t begin, std::size_t end) {
  std::string out;
  for (std::size_t i = begin; i < end && i < chars.size(); ++i) out += chars[i];
  return out;
}

bool endsWithCharacter(const std::string& text, std::string_view sign) {
  const auto chars = unicode::characterViews(text);
  return !chars.empty() && chars.back() == sign;
}

}  // namespace

MailAddress::MailAddress(std::optional<std::string> displayName, std::string address, std::optional<std::string> group)
    : displayName(displayName && !displayName->empty() ? std::move(displayName) : std::nullopt),
      address(std::move(address)),
      group(std::move(group)) {}

std::optional<std::string> MailAddress::domain() const {
  std::vector<std::string> pieces;
  std::string piece;
  unicode::forEachCharacterView(address, [&](std::string_view c) {
    if (c == "@") {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece += c;
    }
    return pieces.size() < 2;
  });
  if (pieces.size() < 2 && !piece.empty()) pieces.push_back(std::move(piece));
  if (pieces.size() < 2) return std::nullopt;
  return unicode::lowercased(pieces[1]);
}

std::string MailAddress::normalizedAddress() const { return unicode::lowercased(address); }

std::string MailAddress::formatted() const {
  if (displayName && !displayName->empty()) return *displayName + " <" + address + ">";
  return address;
}

namespace {

// Hands each token of splitTopLevel() to `take` as it is cut, so that a list of millions
// of items is never held as a list of strings.
template <class Take>
void forEachTopLevel(std::string_view text, Take&& take) {
  std::string current;
  bool escaped = false, quoted = false;
  int angle = 0, comment = 0;
  auto emit = [&] {
    take(std::move(current));
    current.clear();
    escaped = quoted = false;
    angle = comment = 0;
  };
  unicode::forEachCharacterView(text, [&](std::string_view c) {
    if (escaped) {
      current += c;
      escaped = false;
    } else if (c == "\\") {
      current += c;
      escaped = true;
    } else if (c == "\"") {
      current += c;
      quoted = !quoted;
    } else if (!quoted && c == "(") {
      current += c;
      ++comment;
    } else if (!quoted && c == ")") {
      current += c;
      if (comment > 0) --comment;
    } else if (!quoted && comment == 0 && c == "<") {
      current += c;
      ++angle;
    } else if (!quoted && comment == 0 && c == ">") {
      current += c;
      if (angle > 0) --angle;
    } else if (!quoted && comment == 0 && angle == 0 && c == ":") {
      current += c;
      emit();
    } else if (!quoted && comment == 0 && angle == 0 && c == ";") {
      emit();
      current.push_back(';');  // emit() left current empty
      emit();
    } else if (!quoted && comment == 0 && angle == 0 && c == ",") {
      emit();
    } else {
      current += c;
    }
    return true;
  });
  take(std::move(current));
}

}  // namespace

std::vector<std::string> AddressParser::splitTopLevel(std::string_view text) {
  std::vector<std::string> tokens;
  forEachTopLevel(text, [&](std::string&& token) { tokens.push_back(std::move(token)); });
  return tokens;
}

std::string AddressParser::stripComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  int depth = 0;
  bool quoted = false, escaped = false;
  unicode::forEachCharacterView(text, [&](std::string_view c) {
    if (escaped) {
      escaped = false;
      if (depth == 0) out += c;
    } else if (c == "\\") {
      escaped = true;
      if (depth == 0) out += c;
    } else if (c == "\"") {
      quoted = !quoted;
      if (depth == 0) out += c;
    } else if (!quoted && c == "(") {
      ++depth;
    } else if (!quoted && c == ")") {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      out += c;
    }
    return true;
  });
  return out;
}

std::string AddressParser::unquote(std::string_view text) {
  std::string trimmedText = unicode::trimmed(text);
  const auto chars = unicode::characterViews(trimmedText);
  if (chars.size() < 2 || chars.front() != "\"" || chars.back() != "\"") return trimmedText;
  std::string out;
  for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
    if (chars[i] == "\\") {
      // The escaped character is kept as it is; a backslash before the closing quote goes.
      if (i + 2 < chars.size()) out += chars[++i];
      continue;
    }
    out += chars[i];
  }
  return out;
}

std::optional<MailAddress> AddressParser::parseSingle(std::string_view item, const std::optional<std::string>& group) {
  const auto chars = unicode::characterViews(item);
  std::optional<std::size_t> open, close;
  for (std::size_t i = chars.size(); i-- > 0;)
    if (chars[i] == "<") {
      open = i;
      break;
    }
  if (open)
    for (std::size_t i = *open + 1; i < chars.size(); ++i)
      if (chars[i] == ">") {
        close = i;
        break;
      }

  std::string addressText;
  std::optional<std::string> displayName;
  if (open && close) {
    addressText = unicode::trimmed(join(chars, *open + 1, *close));
    displayName = unquote(stripComments(unicode::trimmed(join(chars, 0, *open))));
  } else {
    addressText = unicode::trimmed(stripComments(item));
    std::optional<std::size_t> commentOpen, commentClose;
    for (std::size_t i = 0; i < chars.size(); ++i)
      if (chars[i] == "(") {
        commentOpen = i;
        break;
      }
    if (commentOpen)
      for (std::size_t i = *commentOpen + 1; i < chars.size(); ++i)
        if (chars[i] == ")") {
          commentClose = i;
          break;
        }
    if (commentOpen && commentClose) displayName = unicode::trimmed(join(chars, *commentOpen + 1, *commentClose));
  }

  addressText = unicode::trimmed(addressText);
  if (addressText.empty()) {
    if (group) return MailAddress(std::nullopt, "", group);
    return std::nullopt;
  }
  const auto addressChars = unicode::characterViews(addressText);
  auto isEdge = [](std::string_view c) { return c == "<" || c == ">" || c == "\"" || c == "'" || c == " "; };
  std::size_t begin = 0, end = addressChars.size();
  while (begin < end && isEdge(addressChars[begin])) ++begin;
  while (end > begin && isEdge(addressChars[end - 1])) --end;
  return MailAddress(std::move(displayName), join(addressChars, begin, end), group);
}

namespace {

// Hands each address of an already decoded list to `take`, in order, with the group it is
// listed in. Once `wanted` says no more are wanted, each further item is only counted, by
// `skip`, without being read.
template <class Take, class Wanted, class Skip>
void forEachAddress(std::string_view decoded, Take&& take, Wanted&& wanted, Skip&& skip) {
  std::optional<std::string> group;
  forEachTopLevel(decoded, [&](std::string&& raw) {
    std::string token = unicode::trimmed(raw);
    if (token.empty()) return;
    if (endsWithCharacter(token, ":")) {
      group = unicode::trimmed(std::string_view(token).substr(0, token.size() - 1));
      return;
    }
    if (token == ";") {
      group.reset();
      return;
    }
    if (endsWithCharacter(token, ";")) {
      token = unicode::trimmed(std::string_view(token).substr(0, token.size() - 1));
      if (token.empty()) {
        group.reset();
        return;
      }
    }
    if (!wanted()) {
      skip();
      return;
    }
    if (auto address = AddressParser::parseSingle(token, group)) take(std::move(*address));
  });
}

// The list, the decoding charged to `meter` and what it keeps to `kept`; `bounded` for a
// meter with a limit, whose addresses bring their allowance and stop at `maxListed`.
AddressParser::Listed parsedList(std::string_view value, WorkMeter& meter, WorkMeter& kept, bool bounded,
                                 std::size_t maxListed) {
  AddressParser::Listed result;
  // The whole value is decoded first, so separators that decoding yields take part.
  meter.charge(value.size());
  const std::string decoded = RFC2047::decode(value);
  kept.charge(heapcost::of(decoded));
  bool listing = true;
  std::vector<MailAddress>& list = result.addresses;
  forEachAddress(
      decoded,
      [&](MailAddress&& address) {
        if (listing && bounded) {
          if (list.size() >= maxListed) {
            listing = false;
          } else {
            kept.allow(AddressParser::addressAllowance);
            const std::uint64_t cost = heapcost::growth(list) +
                                       (address.displayName ? heapcost::of(*address.displayName) : 0) +
                                       heapcost::of(address.address) + (address.group ? heapcost::of(*address.group) : 0);
            if (kept.fits(cost))
              kept.charge(cost);
            else
              listing = false;
          }
        }
        if (listing)
          list.push_back(std::move(address));
        else
          ++result.unlisted;
      },
      [] { return true; }, [] {});
  return result;
}

}  // namespace

std::vector<MailAddress> AddressParser::parseList(std::optional<std::string_view> value) {
  if (!value || unicode::trimmed(*value).empty()) return {};
  WorkMeter unmetered("an address list", 0, WorkMeter::Budget{.factor = 0, .allowance = UINT64_MAX});
  return parsedList(*value, unmetered, unmetered, false, 0).addresses;
}

// The items past the first `limit` are counted, not read: one among them that names no
// address (which parseList would drop) is counted too, so a list of millions costs one pass
// over its text.
AddressParser::Head AddressParser::parseHead(std::optional<std::string_view> value, std::size_t limit) {
  Head head;
  if (!value || unicode::trimmed(*value).empty()) return head;
  forEachAddress(
      RFC2047::decode(*value),
      [&](MailAddress&& address) {
        head.first.push_back(std::move(address));
        ++head.total;
      },
      [&] { return head.first.size() < limit; }, [&] { ++head.total; });
  return head;
}

AddressParser::Listed AddressParser::parseListed(std::optional<std::string_view> value, WorkMeter& meter,
                                                 std::size_t maxListed) {
  if (!value || unicode::trimmed(*value).empty()) return {};
  // A meter without a limit (a stored message read back) sets none here either.
  if (meter.limit() == UINT64_MAX) return parsedList(*value, meter, meter, false, 0);
  WorkMeter kept(meter.input(), value->size(), listBudget, meter);
  return parsedList(*value, meter, kept, true, maxListed);
}

}  // namespace vb

std::size_t std::hash<vb::MailAddress>::operator()(const vb::MailAddress& a) const noexcept {
  const std::hash<std::string> h;
  std::size_t seed = h(a.address);
  auto mix = [&seed](std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
  mix(a.displayName ? h(*a.displayName) : 0x51ed27);
  mix(a.group ? h(*a.group) : 0x2f6b1d);
  return seed;
}
