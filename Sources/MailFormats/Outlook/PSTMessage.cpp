#include "MailFormats/Outlook/PSTMessage.h"

#include <unicode/uchar.h>

#include <cmath>
#include <ctime>

#include "Foundation/Unicode.h"
#include "MailCore/Charset.h"
#include "MailFormats/Outlook/CompressedRTF.h"
#include "MailFormats/Outlook/RTFEncapsulatedHTML.h"

namespace vb {

namespace {

constexpr std::uint16_t kBody = 0x1000;
constexpr std::uint16_t kHTML = 0x1013;
constexpr std::uint16_t kRTFCompressed = 0x1009;
constexpr std::uint16_t kSubject = 0x0037;
constexpr std::uint16_t kNormalizedSubject = 0x0E1D;
constexpr std::uint16_t kMessageID = 0x1035;
constexpr std::uint16_t kTransportHeaders = 0x007D;
constexpr std::uint16_t kSenderName = 0x0C1A;
constexpr std::uint16_t kSentRepresentingName = 0x0042;
constexpr std::uint16_t kSenderSMTP = 0x5D01;
constexpr std::uint16_t kSenderEmail = 0x0C1F;
constexpr std::uint16_t kSentRepresentingEmail = 0x0065;
constexpr std::uint16_t kDisplayTo = 0x0E04;
constexpr std::uint16_t kDisplayCc = 0x0E03;
constexpr std::uint16_t kDeliveryTime = 0x0E06;
constexpr std::uint16_t kSubmitTime = 0x0039;
constexpr std::uint16_t kMessageFlags = 0x0E07;

bool isNeverCopied(std::string_view name) {
  const std::string lower = unicode::asciiLowercased(name);
  return lower == "content-type" || lower == "content-transfer-encoding" || lower == "mime-version" ||
         lower == "content-disposition" || lower == "content-length";
}

std::optional<std::string> firstText(const PSTProperties& p, std::initializer_list<std::uint16_t> ids) {
  for (auto id : ids) {
    if (auto text = p.text(id)) return text;
  }
  return std::nullopt;
}

// Items kept only as rich text: the HTML that Outlook encapsulated in the RTF, else the
// RTF's visible text as the plain body when the item has none. A stream that does not
// decompress, or would make far more than its size accounts for, adds nothing.
void takeRTFBody(const PSTProperties& p, MIMEBuilder& builder) {
  const auto compressed = p.binary(kRTFCompressed);
  if (!compressed) return;
  WorkMeter meter("the rich-text body", compressed->size());
  std::optional<std::string> rtf;
  try {
    rtf = CompressedRTF::decompress(*compressed, meter);
  } catch (const WorkMeter::Exhausted&) {
    return;
  }
  if (!rtf) return;
  if (RTFEncapsulatedHTML::carriesHTML(*rtf)) {
    std::string html = unicode::trimmed(
        RTFEncapsulatedHTML::Reader(unicode::decodeUTF8(*rtf), RTFEncapsulatedHTML::Mode::html).run());
    if (!html.empty()) {
      builder.htmlBody = std::move(html);
      return;
    }
  }
  if (builder.plainBody->empty()) builder.plainBody = RTFText::strip(*rtf);
}

bool isLetterOrNumber(char32_t c) {
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER: case U_LOWERCASE_LETTER: case U_TITLECASE_LETTER: case U_MODIFIER_LETTER:
    case U_OTHER_LETTER: case U_DECIMAL_DIGIT_NUMBER: case U_LETTER_NUMBER: case U_OTHER_NUMBER:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<Date> PSTMessage::received() const {
  for (auto id : {kDeliveryTime, kSubmitTime}) {
    const auto* v = properties.value(id);
    if (v && v->time()) return *v->time();
  }
  return std::nullopt;
}

bool PSTMessage::isRead() const {
  const auto flags = properties.integer(kMessageFlags);
  return flags && (*flags & 0x1) != 0;
}

std::string PSTMessage::subject() const {
  const std::string text = firstText(properties, {kSubject, kNormalizedSubject}).value_or("");
  if (text.empty() || text[0] != '\x01') return text;
  std::u32string scalars = unicode::decodeUTF8(text);
  std::string out;
  for (std::size_t i = 2; i < scalars.size(); ++i) out += unicode::encodeUTF8(scalars[i]);
  return out;
}

std::vector<std::pair<std::string, std::string>> PSTMessage::headers(std::string_view transport) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string name;
  std::string value;
  const auto flush = [&] {
    if (!name.empty() && !isNeverCopied(name)) out.emplace_back(name, value);
    name.clear();
    value.clear();
  };
  std::size_t start = 0;
  while (start <= transport.size()) {
    std::size_t end = transport.find('\n', start);
    if (end == std::string_view::npos) end = transport.size();
    std::string_view line = transport.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) break;
    if (line[0] == ' ' || line[0] == '\t') {
      value += " " + unicode::trimmed(line);
    } else {
      flush();
      if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        name = std::string(line.substr(0, colon));
        value = unicode::trimmed(line.substr(colon + 1));
      }
    }
    start = end + 1;
  }
  flush();
  return out;
}

std::string PSTMessage::address(const std::optional<std::string>& name, const std::optional<std::string>& address) {
  const std::string n = name.value_or("");
  const std::string a = address.value_or("");
  if (a.empty()) return n;
  if (n.empty() || n == a) return a;
  return MIMEBuilder::encodeHeader(n) + " <" + a + ">";
}

std::string PSTMessage::rfc2822(const std::optional<Date>& date) {
  if (!date || !std::isfinite(date->secondsSince1970) || std::fabs(date->secondsSince1970) > 1e15) return "";
  const auto seconds = static_cast<std::time_t>(std::floor(date->secondsSince1970));
  std::tm tm{};
  if (gmtime_r(&seconds, &tm) == nullptr) return "";
  static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char out[64];
  std::snprintf(out, sizeof out, "%s, %d %s %04lld %02d:%02d:%02d +0000", days[tm.tm_wday], tm.tm_mday,
                months[tm.tm_mon], static_cast<long long>(tm.tm_year) + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return out;
}

std::optional<std::string> PSTMessage::recipientList(PSTRecipient::Kind kind) const {
  bool any = false;
  std::string out;
  for (const auto& r : recipients) {
    if (r.kind != kind) continue;
    any = true;
    const std::string text = address(r.name, r.address);
    if (text.empty()) continue;
    if (!out.empty()) out += ", ";
    out += text;
  }
  return any ? std::optional(out) : std::nullopt;
}

std::string PSTMessage::boundarySeed(const std::string& subjectText) const {
  if (const auto id = properties.text(kMessageID)) {
    std::string seed;
    for (char32_t c : unicode::decodeUTF8(*id)) {
      if (isLetterOrNumber(c)) seed += unicode::encodeUTF8(c);
    }
    return seed;
  }
  std::string seconds;
  if (const auto date = received(); date && std::isfinite(date->secondsSince1970) &&
                                    std::fabs(date->secondsSince1970) < 1e15) {
    seconds = std::to_string(static_cast<long long>(std::trunc(date->secondsSince1970)));
  }
  return MIMEBuilder::stableSeed({subjectText, seconds, firstText(properties, {kSenderSMTP, kSenderName}).value_or("")});
}

Bytes PSTMessage::build(const std::vector<MIMEBuilder::Attachment>& attachments,
                        const std::vector<MissingAttachment>& missing) const {
  MIMEBuilder builder;
  builder.plainBody = properties.text(kBody).value_or("");
  if (const auto* html = properties.value(kHTML)) {
    std::optional<std::string> text;
    if (const auto* bytes = html->binary()) {
      text = unicode::isValidUTF8(*bytes) ? *bytes : Charset::decodeWindows1252(*bytes);
    } else if (html->text()) {
      text = *html->text();
    }
    if (text && !text->empty()) builder.htmlBody = std::move(*text);
  }
  if (!builder.htmlBody) takeRTFBody(properties, builder);

  const std::string subjectText = subject();
  builder.boundarySeed = boundarySeed(subjectText);

  const auto* transport = properties.value(kTransportHeaders);
  if (transport && transport->text() && transport->text()->find(':') != std::string::npos) {
    builder.headers = headers(*transport->text());
    builder.headers.emplace_back("X-Vellumbox-Origin", std::string(originAsReceived));
  } else {
    const std::string from = address(firstText(properties, {kSenderName, kSentRepresentingName}),
                                     firstText(properties, {kSenderSMTP, kSenderEmail, kSentRepresentingEmail}));
    std::string messageID;
    if (const auto id = properties.text(kMessageID)) messageID = id->starts_with("<") ? *id : "<" + *id + ">";
    builder.headers = {
        {"From", from},
        {"To", recipientList(PSTRecipient::Kind::to).value_or(properties.text(kDisplayTo).value_or(""))},
        {"Cc", recipientList(PSTRecipient::Kind::cc).value_or(properties.text(kDisplayCc).value_or(""))},
        {"Bcc", recipientList(PSTRecipient::Kind::bcc).value_or("")},
        {"Subject", subjectText},
        {"Date", rfc2822(received())},
        {"Message-ID", messageID},
        {"X-Vellumbox-Origin", std::string(originReconstructed)},
    };
  }
  for (const auto& m : missing) builder.headers.emplace_back(std::string(MissingAttachment::header), m.headerValue());
  builder.attachments = attachments;
  return builder.build();
}

}  // namespace vb
