#include "MailCore/Address.h"

#include <algorithm>
#include <utility>

#include "Foundation/HeapCost.h"
#include "MailCore/Charset.h"
#include "MailCore/RFC2047.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

std::string join(const std::vector<std::string_view>& chars, std::size_t begin, std::size_t end) {
  std::string out;
  for (std::size_t i = begin; i < end && i < chars.size(); ++i) out += chars[i];
  return out;
}

// The text as an RFC 5322 quoted string: in double quotes, its quotes and backslashes
// escaped.
std::string quotedString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

bool endsWithCharacter(const std::string& text, std::string_view sign) {
  const auto chars = unicode::characterViews(text);
  return !chars.empty() && chars.back() == sign;
}

// Whether the quote at `at` opens a quoted local part («"John Smith"@example.com»): its
// closing quote, escapes skipped, stands just before an "@". Such a quote belongs to the
// address; a quote that closes nothing so is stray.
bool opensQuotedLocalPart(const std::vector<std::string_view>& chars, std::size_t at) {
  if (chars[at] != "\"") return false;
  for (std::size_t i = at + 1; i < chars.size(); ++i) {
    if (chars[i] == "\\") {
      ++i;
    } else if (chars[i] == "\"") {
      return i + 1 < chars.size() && chars[i + 1] == "@";
    }
  }
  return false;
}

}  // namespace

MailAddress::MailAddress(std::optional<std::string> displayName, std::string address, std::optional<std::string> group)
    : displayName(displayName && !displayName->empty() ? std::move(displayName) : std::nullopt),
      address(std::move(address)),
      group(std::move(group)) {}

std::optional<std::string> MailAddress::domain() const {
  // A quoted local part keeps the "@" it may hold to itself: the domain follows its
  // closing quote, or there is none.
  if (address.starts_with('"')) {
    for (std::size_t i = 1; i < address.size(); ++i) {
      if (address[i] == '\\') {
        ++i;
      } else if (address[i] == '"') {
        if (i + 1 >= address.size() || address[i + 1] != '@') return std::nullopt;
        return MailAddress(std::nullopt, "q" + address.substr(i + 1)).domain();  // any local part
      }
    }
  }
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

std::string MailAddress::quotedFormatted() const {
  if (!displayName || displayName->empty()) return address;
  if (displayName->find_first_of("()<>@,:;.\"[]") == std::string::npos) return formatted();
  return quotedString(*displayName) + " <" + address + ">";
}

namespace {

// Cuts a list into the tokens of splitTopLevel() as its text arrives, piece by
// piece, handing each to `take` as it is cut: a list of millions of items is never held as
// a list of strings, nor as one text.
class TopLevelTokens {
 public:
  template <class Take>
  void feed(std::string_view text, Take&& take) {
    auto emit = [&] {
      take(std::move(current_));
      current_.clear();
      escaped_ = quoted_ = false;
      angle_ = comment_ = 0;
    };
    unicode::forEachCharacterView(text, [&](std::string_view c) {
      if (escaped_) {
        current_ += c;
        escaped_ = false;
      } else if (c == "\\") {
        current_ += c;
        escaped_ = true;
      } else if (c == "\"") {
        current_ += c;
        quoted_ = !quoted_;
      } else if (!quoted_ && c == "(") {
        current_ += c;
        ++comment_;
      } else if (!quoted_ && c == ")") {
        current_ += c;
        if (comment_ > 0) --comment_;
      } else if (!quoted_ && comment_ == 0 && c == "<") {
        current_ += c;
        ++angle_;
      } else if (!quoted_ && comment_ == 0 && c == ">") {
        current_ += c;
        if (angle_ > 0) --angle_;
      } else if (!quoted_ && comment_ == 0 && angle_ == 0 && c == ":") {
        current_ += c;
        emit();
      } else if (!quoted_ && comment_ == 0 && angle_ == 0 && c == ";") {
        emit();
        current_.push_back(';');  // emit() left current_ empty
        emit();
      } else if (!quoted_ && comment_ == 0 && angle_ == 0 && c == ",") {
        emit();
      } else {
        current_ += c;
      }
      return true;
    });
  }
  // The last token, once the text has all arrived.
  template <class Take>
  void finish(Take&& take) {
    take(std::move(current_));
    current_.clear();
  }

 private:
  std::string current_;
  bool escaped_ = false, quoted_ = false;
  int angle_ = 0, comment_ = 0;
};

template <class Take>
void forEachTopLevel(std::string_view text, Take&& take) {
  TopLevelTokens tokens;
  tokens.feed(text, take);
  tokens.finish(take);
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
    // Decoded before it is unquoted, as a whole header value would be: a quoted name keeps
    // the blanks inside its quotes, and quotes an encoded word yields enclose the name.
    displayName = unquote(RFC2047::decode(stripComments(unicode::trimmed(join(chars, 0, *open)))));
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
    if (commentOpen && commentClose) displayName = RFC2047::decode(join(chars, *commentOpen + 1, *commentClose));
  }

  const std::string encoded = addressText;
  addressText = RFC2047::decode(addressText);
  // An encoded word that holds a whole «Name <address>» (or any angle bracket) is a
  // sender's mistake: read as it stands, as other mail software reads it, one address whose
  // local part is the whole decoded text, quoted, without a domain. Its brackets are kept:
  // cutting them at the edges left «Name <address» behind.
  if (addressText != encoded && addressText.find_first_of("<>") != std::string::npos) {
    return MailAddress(std::move(displayName), quotedString(addressText), group);
  }
  if (addressText.empty()) {
    if (group) return MailAddress(std::nullopt, "", group);
    return std::nullopt;
  }
  const auto addressChars = unicode::characterViews(addressText);
  auto isEdge = [](std::string_view c) { return c == "<" || c == ">" || c == "\"" || c == "'" || c == " "; };
  std::size_t begin = 0, end = addressChars.size();
  while (begin < end && isEdge(addressChars[begin]) && !opensQuotedLocalPart(addressChars, begin)) ++begin;
  while (end > begin && isEdge(addressChars[end - 1])) --end;
  return MailAddress(std::move(displayName), join(addressChars, begin, end), group);
}

namespace {

// Hands each address of a list to `take`, in order, with the group it is
// listed in, as the list's text arrives piece by piece. Once `wanted` says no more are
// wanted, each further item is only counted, by `skip`, without being read.
template <class Take, class Wanted, class Skip>
class AddressItems {
 public:
  AddressItems(Take take, Wanted wanted, Skip skip) : take_(take), wanted_(wanted), skip_(skip) {}
  void feed(std::string_view text) {
    tokens_.feed(text, [this](std::string&& raw) { item(std::move(raw)); });
  }
  void finish() {
    tokens_.finish([this](std::string&& raw) { item(std::move(raw)); });
  }

 private:
  void item(std::string&& raw) {
    std::string token = unicode::trimmed(raw);
    if (token.empty()) return;
    if (endsWithCharacter(token, ":")) {
      group_ = RFC2047::decode(std::string_view(token).substr(0, token.size() - 1));
      return;
    }
    if (token == ";") {
      group_.reset();
      return;
    }
    if (endsWithCharacter(token, ";")) {
      token = unicode::trimmed(std::string_view(token).substr(0, token.size() - 1));
      if (token.empty()) {
        group_.reset();
        return;
      }
    }
    if (!wanted_()) {
      skip_();
      return;
    }
    if (auto address = AddressParser::parseSingle(token, group_)) take_(std::move(*address));
  }

  Take take_;
  Wanted wanted_;
  Skip skip_;
  TopLevelTokens tokens_;
  std::optional<std::string> group_;
};

template <class Take, class Wanted, class Skip>
void forEachAddress(std::string_view text, Take&& take, Wanted&& wanted, Skip&& skip) {
  AddressItems items(std::ref(take), std::ref(wanted), std::ref(skip));
  items.feed(text);
  items.finish();
}

// Whether `bytes` open an encoded word ("=?") that they do not close: one needs the two
// "?" around its encoding before its closing "?=".
class EncodedWordState {
 public:
  void read(char c) {
    if (open_) {
      if (c == '?') {
        ++marks_;
      } else if (c == '=' && previous_ == '?' && marks_ >= 3) {
        open_ = false;
      }
    } else if (c == '?' && previous_ == '=') {
      open_ = true;
      marks_ = 0;
    }
    previous_ = c;
  }
  bool open() const { return open_; }

 private:
  bool open_ = false;
  int marks_ = 0;
  char previous_ = 0;
};

// Hands a field's value as it stands in a message (folded, its charset undecided) to
// `piece`, unfolded and read as HeaderSet reads a value, in pieces of about pieceBytes cut
// only just after a comma that separates items, outside quotes, comments, angle brackets
// and encoded words: reading the pieces one by one gives the addresses that reading the
// whole value gives.
template <class Piece>
void forEachValuePiece(ByteView folded, Piece&& piece) {
  constexpr std::size_t pieceBytes = std::size_t{64} << 10;
  const bool utf8 = unicode::isValidUTF8(folded);
  Bytes pending;
  auto hand = [&] {
    piece(utf8 ? std::string(pending) : Charset::decodeWindows1252(pending));
    pending.clear();
  };
  EncodedWordState word;
  bool escaped = false, quoted = false;
  int angle = 0, comment = 0;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const char c = folded[i];
    // Line ends go, as when the continuation lines are joined on; a lone CR stays.
    if (c == '\n' || (c == '\r' && i + 1 < folded.size() && folded[i + 1] == '\n')) continue;
    pending.push_back(c);
    word.read(c);
    if (escaped) {
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '(') {
      ++comment;
    } else if (!quoted && c == ')') {
      if (comment > 0) --comment;
    } else if (!quoted && comment == 0 && c == '<') {
      ++angle;
    } else if (!quoted && comment == 0 && c == '>') {
      if (angle > 0) --angle;
    } else if (c == ',' && !quoted && comment == 0 && angle == 0 && !word.open() && pending.size() >= pieceBytes) {
      hand();
    }
  }
  hand();
}

// The list, its reading charged to `meter` and what it keeps to `kept`; `bounded` for a
// meter with a limit, whose addresses bring their allowance and stop at `maxListed`. The
// list's text comes from `forEachPiece`, which hands it over in one or more pieces.
template <class ForEachPiece>
AddressParser::Listed parsedList(ForEachPiece&& forEachPiece, WorkMeter& meter, WorkMeter& kept, bool bounded,
                                 std::size_t maxListed) {
  AddressParser::Listed result;
  bool listing = true;
  std::vector<MailAddress>& list = result.addresses;
  AddressItems items(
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
  forEachPiece([&](std::string_view value) {
    meter.charge(value.size());
    items.feed(value);
  });
  items.finish();
  return result;
}

template <class ForEachPiece>
void streamedList(ForEachPiece&& forEachPiece, WorkMeter& meter, const std::function<void(MailAddress&&)>& each) {
  AddressItems items([&](MailAddress&& address) { each(std::move(address)); }, [] { return true; }, [] {});
  forEachPiece([&](std::string_view value) {
    meter.charge(value.size());
    items.feed(value);
  });
  items.finish();
}

AddressParser::Listed listedWithin(std::uint64_t valueSize, WorkMeter& meter, std::size_t maxListed,
                                   const auto& forEachPiece) {
  // A meter without a limit (a stored message read back) sets none here either.
  if (meter.limit() == UINT64_MAX) return parsedList(forEachPiece, meter, meter, false, 0);
  WorkMeter kept(meter.input(), valueSize, AddressParser::listBudget, meter);
  return parsedList(forEachPiece, meter, kept, true, maxListed);
}

}  // namespace

std::vector<MailAddress> AddressParser::parseList(std::optional<std::string_view> value) {
  if (!value || unicode::trimmed(*value).empty()) return {};
  WorkMeter unmetered("an address list", 0, WorkMeter::Budget{.factor = 0, .allowance = UINT64_MAX});
  return parsedList([&](const auto& piece) { piece(*value); }, unmetered, unmetered, false, 0).addresses;
}

// The items past the first `limit` are counted, not read: one among them that names no
// address (which parseList would drop) is counted too, so a list of millions costs one pass
// over its text.
AddressParser::Head AddressParser::parseHead(std::optional<std::string_view> value, std::size_t limit) {
  Head head;
  if (!value || unicode::trimmed(*value).empty()) return head;
  forEachAddress(
      *value,
      [&](MailAddress&& address) {
        head.first.push_back(std::move(address));
        ++head.total;
      },
      [&] { return head.first.size() < limit; }, [&] { ++head.total; });
  return head;
}

AddressParser::Head AddressParser::parseHeadFolded(ByteView folded, std::size_t limit) {
  Head head;
  AddressItems items(
      [&](MailAddress&& address) {
        head.first.push_back(std::move(address));
        ++head.total;
      },
      [&] { return head.first.size() < limit; }, [&] { ++head.total; });
  forEachValuePiece(folded, [&](std::string_view piece) { items.feed(piece); });
  items.finish();
  return head;
}

AddressParser::Listed AddressParser::parseListed(std::optional<std::string_view> value, WorkMeter& meter,
                                                 std::size_t maxListed) {
  if (!value || unicode::trimmed(*value).empty()) return {};
  return listedWithin(value->size(), meter, maxListed, [&](const auto& piece) { piece(*value); });
}

AddressParser::Listed AddressParser::parseListedFolded(ByteView folded, WorkMeter& meter, std::size_t maxListed) {
  return listedWithin(folded.size(), meter, maxListed, [&](const auto& piece) { forEachValuePiece(folded, piece); });
}

void AddressParser::forEachIn(std::optional<std::string_view> value, WorkMeter& meter,
                              const std::function<void(MailAddress&&)>& each) {
  if (!value || unicode::trimmed(*value).empty()) return;
  streamedList([&](const auto& piece) { piece(*value); }, meter, each);
}

void AddressParser::forEachInFolded(ByteView folded, WorkMeter& meter,
                                    const std::function<void(MailAddress&&)>& each) {
  streamedList([&](const auto& piece) { forEachValuePiece(folded, piece); }, meter, each);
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
