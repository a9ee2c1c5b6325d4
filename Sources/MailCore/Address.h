#pragma once
// Mail addresses and the address lists of From, Sender, Reply-To, To, Cc and Bcc.
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/WorkMeter.h"

namespace vb {

// One address with its display name and the RFC 5322 group it was listed in.
// Display names come out of RFC 2047 decoding and may hold any character, CR and LF
// included: they are for showing and indexing, never to be written back into a header.
struct MailAddress {
  std::optional<std::string> displayName;  // unquoted and decoded; never empty from the parser
  std::string address;                     // as written, case kept; may lack "@" or be empty
  std::optional<std::string> group;        // group name as written before ":", trimmed

  MailAddress() = default;
  // An empty display name is stored as absent.
  MailAddress(std::optional<std::string> displayName, std::string address, std::optional<std::string> group = {});

  // The second "@"-separated non-empty piece, lower-cased («a@b@c» gives «b»).
  std::optional<std::string> domain() const;
  // The whole address lower-cased, local part included.
  std::string normalizedAddress() const;
  // «Name <address>», or the address alone; the name is written as it stands, unquoted.
  std::string formatted() const;
  // As formatted(), with a name that holds one of RFC 5322's specials ( ) < > @ , : ; . " [ ]
  // in double quotes, its quotes and backslashes escaped, as Python's email package writes
  // an address: a list of these reads back as the addresses it was made of.
  std::string quotedFormatted() const;

  friend bool operator==(const MailAddress&, const MailAddress&) = default;
};

// Stored form: {"address": …, "displayName": …, "group": …}; absent values are left out
// and read back as absent; "address" is required (nlohmann::json::exception otherwise).
void to_json(nlohmann::json& json, const MailAddress& address);
void from_json(const nlohmann::json& json, MailAddress& address);

struct AddressParser {
  AddressParser() = delete;

  // Every address of a header value, in order, duplicates kept. The value is split into
  // items first, and each display name, address and group name is then decoded (RFC 2047)
  // on its own, so that a comma or bracket an encoded word holds never splits an item.
  // A quote that opens a quoted local part («"John Smith"@site») stays. Never fails: unreadable items are dropped, except
  // that an item inside a group yields an entry with an empty address.
  static std::vector<MailAddress> parseList(std::optional<std::string_view> value);
  // The addresses of a list kept, and those counted beyond them.
  struct Listed {
    std::vector<MailAddress> addresses;
    std::size_t unlisted = 0;
  };
  // As parseList(value), keeping at most `maxListed` addresses and counting the rest. The
  // value's length is charged to the meter, and each address kept at what it takes on the heap,
  // before it is made, to a meter of listBudget (sized from the value) under it; each brings
  // addressAllowance of its own to both, for what holding it takes beyond its text wherever
  // the message is read under the same meter. An address that does not fit is counted
  // instead of kept, and so is every one after it: a long list costs its count, never the
  // message. A meter without a limit sets none. Throws WorkMeter::Exhausted only when the
  // meter cannot take the value's length.
  static Listed parseListed(std::optional<std::string_view> value, WorkMeter& meter, std::size_t maxListed);
  // As parseListed, for a field's whole value as it stands in the message: still folded,
  // its charset undecided (HeaderSet's rule: UTF-8, else Windows-1252). It is read in
  // pieces, so that a list of millions of addresses costs the addresses kept, never a copy
  // of itself, and every address is listed or counted whatever the value's length.
  static Listed parseListedFolded(ByteView folded, WorkMeter& meter, std::size_t maxListed);
  // Every address of a value, in order, handed to `each` as it is read and never kept here:
  // a list of any length costs one pass over its text, charged to the meter, and what the
  // caller keeps of each address. Throws WorkMeter::Exhausted only when the meter cannot
  // take the value's length.
  static void forEachIn(std::optional<std::string_view> value, WorkMeter& meter,
                        const std::function<void(MailAddress&&)>& each);
  // As forEachIn, for a field's whole value as it stands in the message (parseListedFolded).
  static void forEachInFolded(ByteView folded, WorkMeter& meter, const std::function<void(MailAddress&&)>& each);
  static constexpr WorkMeter::Budget listBudget{.factor = 4, .allowance = std::uint64_t{1} << 20};
  static constexpr std::uint64_t addressAllowance = 512;
  // The most addresses of one message over all its fields that bring addressAllowance to
  // its budget. A message to a whole organisation is stored whole whatever its lists hold,
  // and every address is searchable as long as the message's budget holds its text.
  static constexpr std::size_t maxListedPerMessage = 20'000;

  // The first `limit` addresses parseList(value) gives and how many it gives in all, without
  // keeping the rest: what a screen shows of a list that may hold millions.
  struct Head {
    std::vector<MailAddress> first;
    std::size_t total = 0;
  };
  static Head parseHead(std::optional<std::string_view> value, std::size_t limit);
  // As parseHead, for a field's whole value as it stands in the message (parseListedFolded).
  static Head parseHeadFolded(ByteView folded, std::size_t limit);

  // One list item, in the given group.
  static std::optional<MailAddress> parseSingle(std::string_view item, const std::optional<std::string>& group);

  // Splits at "," ";" and ":" outside quotes, comments and angle brackets; a ";" comes
  // out as a token of its own and a ":" stays at the end of its token.
  static std::vector<std::string> splitTopLevel(std::string_view text);
  // Removes parenthesised comments outside quotes; backslash escapes are kept.
  static std::string stripComments(std::string_view text);
  // The text between surrounding double quotes with backslash escapes resolved, or the
  // trimmed text when it is not quoted.
  static std::string unquote(std::string_view text);
};

}  // namespace vb

template <>
struct std::hash<vb::MailAddress> {
  std::size_t operator()(const vb::MailAddress& address) const noexcept;
};
