/*
 * Turns one message's XML into an OLMMessage, and that record back into mail bytes. For reading,
 * parse() repairs the input where needed and runs expat over it, whose callbacks fill a Delegate:
 * start tags set the context, character data gathers in a buffer, and end tags store the buffer in
 * a field. For writing, both message() overloads end in rebuilt(), which hands headers, bodies and
 * attachments to a MIMEBuilder. Times pass through date() on the way in and rfc2822() on the way
 * out. Input that cannot be read gives an empty optional, not an exception of this code.
 */
#include "MailFormats/Outlook/OlmMessage.h"

#include <expat.h>
#include <unicode/uchar.h>

#include <array>
#include <cmath>
#include <ctime>
#include <memory>

#include "Foundation/ISO8601.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"

namespace vb {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Blank means spaces and tabs alone, and what is kept is not trimmed: "  " gives nothing, while "
// a " comes back as " a ".
std::optional<std::string> nonBlank(const char* value) {
  if (!value) return std::nullopt;
  std::string_view v(value);
  for (char c : v)
    if (!isBlank(c)) return std::string(v);
  return std::nullopt;
}

std::string trimmedBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// The parser's callbacks fill one record; a delegate serves exactly one parse.
struct Delegate {
  OLMMessage message;
  // Character data since the last start or end tag.
  std::string text;
  // The address list being read, or empty outside one; emailAddress() uses it to choose the
  // target, since the element itself does not tell.
  std::string addressField;

  const char* attribute(const char** attributes, std::string_view name) const {
    // Expat passes names and values alternately and ends them with a null pointer, hence the step
    // of two and the stop condition.
    for (int i = 0; attributes[i]; i += 2)
      if (name == attributes[i]) return attributes[i + 1];
    return nullptr;
  }

  void start(std::string_view element, const char** attributes) {
    // Drops the white space between a parent's tag and its child's, so that it does not end up in
    // the child's value.
    text.clear();
    if (element == "OPFMessageCopyFromAddresses") addressField = "from";
    else if (element == "OPFMessageCopySenderAddress") addressField = "sender";
    else if (element == "OPFMessageCopyToAddresses") addressField = "to";
    else if (element == "OPFMessageCopyCCAddresses") addressField = "cc";
    else if (element == "OPFMessageCopyBCCAddresses") addressField = "bcc";
    else if (element == "emailAddress") emailAddress(attributes);
    else if (element == "messageAttachment") {
      message.attachments.push_back({nonBlank(attribute(attributes, "OPFAttachmentURL")),
                                     nonBlank(attribute(attributes, "OPFAttachmentName")),
                                     nonBlank(attribute(attributes, "OPFAttachmentContentType")),
                                     nonBlank(attribute(attributes, "OPFAttachmentContentID"))});
    }
  }

  // Recipients are appended in document order, even with both parts empty. An element outside the
  // known address lists is ignored.
  void emailAddress(const char** attributes) {
    const char* a = attribute(attributes, "OPFContactEmailAddressAddress");
    const char* n = attribute(attributes, "OPFContactEmailAddressName");
    std::string address = a ? a : "";
    std::string name = n ? n : "";
    if (addressField == "from" || addressField == "sender") {
      std::string& targetAddress = addressField == "from" ? message.fromAddress : message.senderAddress;
      std::string& targetName = addressField == "from" ? message.fromName : message.senderName;
      // The first entry with an address wins. Until then each entry overwrites the one before,
      // name included, so a name and an address always come from the same element.
      if (targetAddress.empty()) {
        targetAddress = std::move(address);
        targetName = std::move(name);
      }
    } else if (addressField == "to") {
      message.to.push_back({std::move(name), std::move(address)});
    } else if (addressField == "cc") {
      message.cc.push_back({std::move(name), std::move(address)});
    } else if (addressField == "bcc") {
      message.bcc.push_back({std::move(name), std::move(address)});
    }
  }

  void end(std::string_view element) {
    // Each field is assigned, not appended: if an element occurs twice, the later one counts.
    if (element == "OPFMessageCopySubject") message.subject = text;
    // The bodies move out of the text: a body of hundreds of megabytes is held once.
    else if (element == "OPFMessageCopyBody") message.plainBody = std::move(text);
    else if (element == "OPFMessageCopyHTMLBody") message.htmlBody = std::move(text);
    else if (element == "OPFMessageCopyMessageID") message.messageID = unicode::trimmed(text);
    else if (element == "OPFMessageCopySentTime") message.sent = OLMMessage::date(text);
    else if (element == "OPFMessageCopyReceivedTime") message.received = OLMMessage::date(text);
    else if (element == "OPFMessageCopyIsRead" || element == "OPFMessageGetIsRead") message.isRead = trimmedBlanks(text) == "1";
    else if (element == "OPFMessageCopyFromAddresses" || element == "OPFMessageCopySenderAddress" ||
             element == "OPFMessageCopyToAddresses" || element == "OPFMessageCopyCCAddresses" ||
             element == "OPFMessageCopyBCCAddresses")
      addressField.clear();
    // After a body has been moved out, the buffer's content is unspecified; clearing gives it a
    // known state again.
    text.clear();
  }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  static_cast<Delegate*>(data)->start(name, attributes);
}
void XMLCALL onEnd(void* data, const XML_Char* name) { static_cast<Delegate*>(data)->end(name); }
// Expat may deliver one run of text in several calls, and the pieces are not null-terminated, so
// each is appended by its length.
void XMLCALL onText(void* data, const XML_Char* s, int length) {
  static_cast<Delegate*>(data)->text.append(s, static_cast<std::size_t>(length));
}

// Invalid UTF-8 inside CDATA sections replaced by U+FFFD; everything else as it stands.
Bytes repairedCDATA(ByteView xml) {
  constexpr std::string_view open = "<![CDATA[";
  constexpr std::string_view close = "]]>";
  Bytes out;
  out.reserve(xml.size());
  std::size_t at = 0;
  for (;;) {
    const std::size_t start = xml.find(open, at);
    if (start == ByteView::npos) break;
    const std::size_t contentStart = start + open.size();
    const std::size_t end = xml.find(close, contentStart);
    // A section that is never closed is left alone; the tail is copied unchanged below.
    if (end == ByteView::npos) break;
    out += xml.substr(at, contentStart - at);
    out += unicode::repairUTF8(xml.substr(contentStart, end - contentStart));
    // Continues at the "]]>" itself, not after it, so the closing mark is copied with the next
    // piece or the tail.
    at = end;
  }
  out += xml.substr(at);
  return out;
}

// Exactly `count` decimal digits at `at`.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  // Keeps the loop below inside the text. Signs and spaces are refused as well: "07" gives 7, "+7"
  // gives nothing.
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// "yyyy-MM-dd?HH:mm:ss" with the given separator; the seconds since 1970 as UTC.
std::optional<std::int64_t> civil(std::string_view text, char separator) {
  // The length is tested first because the index reads after it rely on it. Text beyond the 19
  // characters is accepted here and left for date() to judge.
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != separator || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
  auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
  if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
  return iso8601::secondsFromCivil(*y, *mo, *d, *h, *mi, *s);
}

}  // namespace

std::optional<Date> OLMMessage::date(std::string_view raw) {
  const std::string text = unicode::trimmed(raw);
  const std::string_view t(text);
  auto at = [](std::int64_t seconds) { return Date::fromSecondsSince1970(static_cast<double>(seconds)); };
  if (auto base = civil(t, 'T')) {
    const std::string_view rest = t.substr(19);
    if (rest == "Z") return at(*base);
    if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':') {
      auto hours = digits(rest, 1, 2), minutes = digits(rest, 4, 2);
      if (hours && minutes && *hours < 24 && *minutes < 60) {
        // Local time with a positive offset is ahead of UTC, so the offset is subtracted: "+02:30"
        // is (2 * 60 + 30) * 60 = 9000 seconds, and 02:30:00 with that zone becomes 00:00:00 UTC.
        const int offset = (*hours * 60 + *minutes) * 60;
        return at(*base - (rest[0] == '+' ? offset : -offset));
      }
      return std::nullopt;
    }
    if (rest.empty()) return at(*base);
    // Exactly three digits: ".250" adds 250 / 1000.0 = 0.25 seconds, while ".25Z" has the right
    // length but fails the digit test.
    if (rest.size() == 4 && rest[0] == '.' && digits(rest, 1, 3))
      return Date::fromSecondsSince1970(static_cast<double>(*base) + *digits(rest, 1, 3) / 1000.0);
    return std::nullopt;
  }
  // With a space as separator nothing may follow the seconds, neither a zone nor a fraction.
  if (auto base = civil(t, ' '); base && t.size() == 19) return at(*base);
  return std::nullopt;
}

std::optional<OLMMessage> OLMMessage::parse(ByteView xml) {
  // Valid input is parsed in place without a copy; an empty `repaired` stands for that case. It
  // must outlive the parse, because `input` may be a view of it.
  const Bytes repaired = unicode::isValidUTF8(xml) ? Bytes() : repairedCDATA(xml);
  const ByteView input = repaired.empty() ? xml : ByteView(repaired);
  // XML_Parse takes the length as an int, so the cast below needs this limit.
  if (input.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;

  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
  if (!parser) return std::nullopt;
  // External entities are never loaded (no handler is set); parameter entities neither.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  Delegate delegate;
  XML_SetUserData(parser.get(), &delegate);
  XML_SetElementHandler(parser.get(), onStart, onEnd);
  XML_SetCharacterDataHandler(parser.get(), onText);
  // XML_TRUE marks this as the whole document, so input that stops early is an error too. A record
  // filled up to the error is dropped.
  if (XML_Parse(parser.get(), input.data(), static_cast<int>(input.size()), XML_TRUE) != XML_STATUS_OK)
    return std::nullopt;
  // A member of a local is not moved implicitly; without the move the bodies would be copied.
  return std::move(delegate.message);
}

std::string OLMMessage::address(const std::string& name, const std::string& address) {
  if (address.empty()) return name;
  if (name.empty() || name == address) return address;
  // Just the name is encoded, so the brackets and the address stay readable as header syntax.
  return MIMEBuilder::encodeHeader(name) + " <" + address + ">";
}

std::string OLMMessage::rfc2822(const std::optional<Date>& date) {
  if (!date) return {};
  // Fixed English names, as the mail date format demands, whatever the locale. Their order matches
  // tm_wday (0 is Sunday) and tm_mon (0 is January).
  static constexpr std::array<const char*, 7> days{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Rounds down also before 1970: -0.5 becomes -1, where a plain cast would give 0.
  const double seconds = std::floor(date->secondsSince1970);
  // Must come before the cast, since converting a NaN or an out-of-range double to an integer is
  // undefined.
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) return {};
  const auto t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (!::gmtime_r(&t, &utc)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d +0000", days[static_cast<std::size_t>(utc.tm_wday)],
                utc.tm_mday, months[static_cast<std::size_t>(utc.tm_mon)], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                utc.tm_sec);
  return text;
}

Bytes OLMMessage::message(std::vector<MIMEBuilder::Attachment> attachmentsToCarry,
                          const std::vector<MissingAttachment>& missing) const& {
  return rebuilt(plainBody, htmlBody, std::move(attachmentsToCarry), missing);
}

Bytes OLMMessage::message(std::vector<MIMEBuilder::Attachment> attachmentsToCarry,
                          const std::vector<MissingAttachment>& missing) && {
  // The two bodies alone are moved out; rebuilt() still reads the other fields from this record.
  std::string plain = std::move(plainBody);
  std::string html = std::move(htmlBody);
  return rebuilt(std::move(plain), std::move(html), std::move(attachmentsToCarry), missing);
}

// The bodies must be taken from the parameters: on the expiring path the members plainBody and
// htmlBody have already been moved from.
Bytes OLMMessage::rebuilt(std::string plain, std::string html, std::vector<MIMEBuilder::Attachment> attachmentsToCarry,
                          const std::vector<MissingAttachment>& missing) const {
  auto list = [](const std::vector<Recipient>& recipients) {
    std::string joined;
    for (const Recipient& r : recipients) {
      std::string one = address(r.name, r.address);
      // A recipient with neither name nor address is skipped, so no stray comma appears in the
      // list.
      if (one.empty()) continue;
      if (!joined.empty()) joined += ", ";
      joined += one;
    }
    return joined;
  };
  // The sent time is preferred; the same choice serves the Date header and the fallback seed
  // below.
  const std::optional<Date> when = sent ? sent : received;
  MIMEBuilder builder;
  // The sender stands in for From when both from fields are empty. A message ID that lacks its
  // opening bracket is wrapped: "abc" becomes "<abc>".
  builder.headers = {
      {"From", fromName.empty() && fromAddress.empty() ? address(senderName, senderAddress) : address(fromName, fromAddress)},
      {"To", list(to)},
      {"Cc", list(cc)},
      {"Bcc", list(bcc)},
      {"Subject", subject},
      {"Date", rfc2822(when)},
      {"Message-ID", messageID.empty() ? "" : (messageID.front() == '<' ? messageID : "<" + messageID + ">")},
      {"X-Vellumbox-Origin", std::string(originHeaderValue)},
  };
  for (const MissingAttachment& m : missing) builder.headers.emplace_back(std::string(MissingAttachment::header), m.headerValue());
  builder.plainBody = std::move(plain);
  if (!html.empty()) builder.htmlBody = std::move(html);
  builder.attachments = std::move(attachmentsToCarry);
  // The seed keeps just the letters and numbers of the ID, so "<ab-1.c>" gives "ab1c".
  if (!messageID.empty()) {
    std::string seed;
    for (char32_t c : unicode::decodeUTF8(messageID))
      if (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) seed += unicode::encodeUTF8(c);
    builder.boundarySeed = seed;
  } else {
    // Without an ID the seed comes from subject, time and address. The time is cut to whole
    // seconds, 1700000000.25 giving "1700000000", and stays empty when there is no date or it does
    // not fit. Nothing here may depend on the clock or on chance, or a repeated import would give
    // different bytes.
    std::string time;
    if (const auto seconds = when ? truncatedInteger<std::int64_t>(when->secondsSince1970) : std::nullopt)
      time = std::to_string(*seconds);
    builder.boundarySeed = MIMEBuilder::stableSeed({subject, time, fromAddress.empty() ? senderAddress : fromAddress});
  }
  return std::move(builder).build();
}

}  // namespace vb
