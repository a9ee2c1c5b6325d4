#pragma once
// What the reading pane writes about the shown message, worked out without any widget: the
// sender's name and address, the date, the "filed in" label, the stored-size and retention
// explanations, the provenance rows, the remote-content summary, the state banners, the
// mailbox flag badges and the sender picture's fallback (initials and hue). Texts come in
// the interface language.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "Compliance/RetentionPolicy.h"
#include "MailCore/Address.h"
#include "MailCore/RemoteContent.h"
#include "MailFormats/Import/SourceMessage.h"
#include "VellumboxApp/Model/MessageDetail.h"

namespace vb::readingpane {

// The display name of the first From address, else its address, else the row's sender.
std::string senderName(const MessageDetail& detail);
// The first From address, else the row's sender address (which may be absent).
std::optional<std::string> senderAddress(const MessageDetail& detail);
// The Date header when it parses, else the row's sent date.
std::optional<Date> shownDate(const MessageDetail& detail);
// The first addresses of a recipient header ("to", "cc", "bcc") and how many it holds;
// none without a parsed message.
AddressParser::Head recipients(const MessageDetail& detail, std::string_view field);
// What "All Headers" shows of the header, "Name:value" lines in the message's order (a
// folded field is one line): at most allHeaderLinesShown lines and allHeaderBytesShown bytes,
// each line cut after allHeaderLineBytes with "…", and how many lines are left out. A field
// of millions of addresses shows its start, and the fields after it still show.
struct HeaderLines {
  std::string text;
  std::int64_t leftOut = 0;
};
inline constexpr std::size_t allHeaderLinesShown = 1000;
inline constexpr std::size_t allHeaderBytesShown = 65536;
inline constexpr std::size_t allHeaderLineBytes = 4096;
HeaderLines allHeaderLines(const ParsedMessage& parsed);

struct FiledIn {
  std::string shown;  // last named piece of the first current mailbox's path, " +n" for more
  std::string full;   // every current mailbox path, one per line
};
std::optional<FiledIn> filedIn(const MessageDetail& detail);

std::string storedExplanation(const MessageDetail& detail);
std::string remoteSummaryText(const RemoteContentSummary& summary);
// Without a policy (no archive open) or for a class the policy no longer lists, the class
// identifier and the stored keep-until date only.
std::string retentionExplanation(const MessageDetail& detail, const RetentionPolicy* policy);

struct ProvenanceRow {
  std::string label;  // translated
  std::string value;  // shown as is
  bool monospaced = false;
};
std::vector<ProvenanceRow> provenanceRows(const MessageDetail& detail, const RetentionPolicy* policy);

enum class BannerKind { onHold, erased, loadError, partlyListed };
struct Banner {
  BannerKind kind;
  std::string text;
};
// In the order they stand: hold, erased, the load error, then what the catalog left out of
// a message stored whole (its parts, addresses beyond those it keeps).
std::vector<Banner> banners(const MessageDetail& detail);

struct FlagBadge {
  MessageFlag flag;
  std::vector<std::string> mailboxes;  // paths of the current memberships carrying it
};
// Flagged, answered, draft, marked deleted, read — each only when a current membership
// carries it; "recent" is never shown.
std::vector<FlagBadge> flagBadges(const std::vector<Catalog::Membership>& memberships);
std::string flagLabel(MessageFlag flag);
std::string flagTooltip(const FlagBadge& badge);

// The first letters of the name's first two words, upper-cased; "?" for none.
std::string initials(std::string_view name);
// A hue in [0, 1) that stays the same for the same name (also between runs).
double fallbackHue(std::string_view name);
// The text after the last "@" of the address; none for an address that has no such text.
std::optional<std::string> contactDomain(std::string_view address);

}  // namespace vb::readingpane
