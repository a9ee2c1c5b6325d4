/*
 * Generates mail from seeded random draws and hands it out as an import source. message(n) starts
 * a SplitMix64 stream from the seed and n, so messages can be built in any order without keeping
 * earlier ones. forEachMessage runs one more stream over the whole walk, which decides on copies
 * and folders, and asks message() for the bytes. The plain shape is built by buildMessage, the
 * realistic one by buildRealisticMessage, which recomputes facts about other messages through
 * threadFacts. A draw added, removed or moved changes what follows it in its stream.
 */
#include "MailFormats/Import/SyntheticCorpus.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "CZlibShim/vbz.h"
#include "Foundation/Bytes.h"
#include "Foundation/StrictBase64.h"
#include "Foundation/Unicode.h"
#include "MailCore/RFC2047.h"
#include "MailFormats/Outlook/OlmMessage.h"

namespace vb {

namespace {

// Picks are by index, so the order of every table is part of the output.
constexpr std::array<std::string_view, 18> givenNames{"Anna",   "Beat",  "Claudia", "Daniel", "Eva",    "Felix",
                                                      "Gabriela", "Hans", "Irene",  "Jonas",  "Katrin", "Lukas",
                                                      "Monika", "Nico",  "Olivia",  "Peter",  "Regula", "Stefan"};
constexpr std::array<std::string_view, 12> surnames{"Mueller", "Meier",   "Schmid",  "Keller",  "Weber",   "Huber",
                                                    "Schneider", "Meyer", "Steiner", "Fischer", "Gerber", "Brunner"};
constexpr std::array<std::string_view, 6> domains{"example.com",   "example.org", "example.net",
                                                  "firma.example", "kunde.example", "lieferant.example"};
constexpr std::string_view messageIDDomain = "synthetic.example";

constexpr std::array<std::string_view, 12> subjectOpeners{"Rechnung", "Angebot", "Bestellung", "Lieferschein",
                                                          "Protokoll", "Termin", "Vertrag",    "Mahnung",
                                                          "Offerte",  "Anfrage", "Gutschrift", "Bericht"};
constexpr std::array<std::string_view, 10> nouns{"Projekt", "Auftrag", "Nummer", "Q1",        "Q2",
                                                 "Wartung", "Support", "Lizenz", "Abschluss", "Revision"};
constexpr std::array<std::string_view, 63> vocabulary{
    "Rechnung",  "Betrag",     "Zahlungsziel", "Konditionen", "Lieferung",     "Termin",      "Besprechung",
    "Unterlagen", "Vertrag",   "Kündigung",    "Verlängerung", "Angebot",      "Preis",       "Rabatt",
    "Mehrwertsteuer", "Buchhaltung", "Revision", "Abschluss",  "Bilanz",        "Aufwand",     "Ertrag",
    "Konto",     "Beleg",      "Quittung",     "Auftrag",     "Projekt",       "Meilenstein", "Abnahme",
    "Freigabe",  "Spezifikation", "Anforderung", "Änderung",  "Version",       "Dokumentation", "Schulung",
    "Wartung",   "Support",    "Störung",      "Behebung",    "Priorität",     "Rückfrage",   "Antwort",
    "Bestätigung", "freundlichen", "Grüssen",  "Anhang",      "beiliegend",    "Rücksprache", "Verfügung",
    "invoice",   "payment",    "contract",     "delivery",    "schedule",      "meeting",     "report",
    "attached",  "regards",    "quotation",    "purchase",    "order",         "reference",   "account"};
constexpr std::array<std::string_view, 5> attachmentBaseNames{"Rechnung", "Angebot", "Vertrag", "Protokoll",
                                                              "Bericht"};
constexpr std::string_view attachmentFiller = "%PDF-1.4 obj stream endstream endobj xref ";

constexpr std::uint64_t messageSeedStep = 0x9E3779B97F4A7C15ULL;
// Seconds since 1970. Message n is dated firstDate + 37 * n, so message 100 gets 1,600,003,700.
// The header date and the walk's source date both use this formula and must stay equal.
constexpr double firstDate = 1'600'000'000;
constexpr double dateStep = 37;

struct Person {
  std::string name;
  std::string address;
};

// Each draw has its own statement, which fixes the order given name, surname, domain. The address
// lowercases ASCII letters only, which is enough because both name tables are plain ASCII.
Person person(SplitMix64& random) {
  const std::string_view given = random.pick(givenNames);
  const std::string_view surname = random.pick(surnames);
  const std::string_view domain = random.pick(domains);
  return {std::string(given) + " " + std::string(surname),
          unicode::asciiLowercased(given) + "." + unicode::asciiLowercased(surname) + "@" + std::string(domain)};
}

// The number lies in 1000 to 9999. The "Re: " is only a prefix here: plain messages carry no
// In-Reply-To or References.
std::string subject(SplitMix64& random) {
  const std::string_view opener = random.pick(subjectOpeners);
  const std::string_view noun = random.pick(nouns);
  const std::uint64_t number = 1000 + random.next() % 9000;
  const bool reply = random.fraction() < 0.3;
  return (reply ? "Re: " : "") + std::string(opener) + " " + std::string(noun) + " " + std::to_string(number);
}

std::string paragraph(SplitMix64& random) {
  // 12 to 51 words.
  const std::uint64_t words = 12 + random.next() % 40;
  std::string text;
  for (std::uint64_t i = 0; i < words; ++i) {
    if (i > 0) text += ' ';
    text += random.pick(vocabulary);
  }
  return text + ".";
}

// Three bands: mostly small, some medium, a few large.
std::uint64_t banded(SplitMix64& random, double firstBand, std::uint64_t base1, std::uint64_t span1, double secondBand,
                     std::uint64_t base2, std::uint64_t span2, std::uint64_t base3, std::uint64_t span3) {
  // Both values are drawn before the band is chosen, so a call uses two draws whichever band wins.
  // The limits are cumulative: 0.72 and 0.96 give shares of 72 %, 24 % and 4 %. With d = 0.8, r =
  // 21, base2 = 4 and span2 = 8 the result is 4 + 21 % 8 = 9. No span may be zero.
  const double d = random.fraction();
  const std::uint64_t r = random.next();
  if (d < firstBand) return base1 + r % span1;
  if (d < secondBand) return base2 + r % span2;
  return base3 + r % span3;
}

// The size is a minimum: the loop tests before it adds, and a 42-byte filler can overshoot by up
// to 41 bytes, which the reserve covers. By expected length about 42 % of the bytes are filler and
// the rest random, so the content compresses only in part.
Bytes attachmentBytes(std::uint64_t contentSeed, std::uint64_t size) {
  SplitMix64 random{contentSeed};
  Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(size) + attachmentFiller.size());
  while (bytes.size() < size) {
    if (random.fraction() < 0.12) {
      bytes += attachmentFiller;
    } else {
      std::uint64_t value = random.next();
      // Taking the low byte first by shifting gives the same bytes on machines of either byte
      // order.
      for (int i = 0; i < 8; ++i, value >>= 8) bytes += static_cast<char>(value & 0xFF);
    }
  }
  return bytes;
}

// The draws for the attachment come after those for sender, subject, body and Message-ID, so a
// different attachmentRatio leaves these four unchanged. `accounts` must not be empty, since
// pick() takes a remainder by its size.
Bytes buildMessage(std::int64_t n, SplitMix64& random, const std::vector<std::string>& accounts,
                   double attachmentRatio) {
  const Person sender = person(random);
  const std::string& recipient = random.pick(accounts);
  const std::string subjectText = subject(random);
  const std::string date = OLMMessage::rfc2822(Date::fromSecondsSince1970(firstDate + dateStep * static_cast<double>(n)));
  // 72 % have 1 to 3 paragraphs, 24 % have 4 to 11, and 4 % have 15 to 54.
  const std::uint64_t paragraphs = banded(random, 0.72, 1, 3, 0.96, 4, 8, 15, 40);
  std::string body;
  for (std::uint64_t i = 0; i < paragraphs; ++i) body += paragraph(random) + "\r\n\r\n";
  const std::uint64_t messageNumber = random.next();
  // fraction() stays below 1, so a ratio of 1 attaches a file to every message and a ratio of 0 to
  // none.
  const bool withAttachment = random.fraction() < attachmentRatio;
  const std::string number = std::to_string(n);

  Bytes out = "From: " + sender.name + " <" + sender.address + ">\r\n" + "To: " + recipient + "\r\n" +
              "Subject: " + subjectText + "\r\n" + "Date: " + date + "\r\n" + "Message-ID: <" + number + "-" +
              std::to_string(messageNumber) + "@" + std::string(messageIDDomain) + ">\r\n" + "MIME-Version: 1.0\r\n";
  if (!withAttachment) {
    out += "Content-Type: text/plain; charset=utf-8\r\n\r\n";
    out += body;
    return out;
  }
  const std::uint64_t boundaryNumber = random.next() % 100'000;
  // 72 % are 15,000 to 134,999 bytes, 25 % are 150,000 to 849,999, and 3 % are 1,500,000 to
  // 4,999,999.
  const std::uint64_t size = banded(random, 0.72, 15'000, 120'000, 0.97, 150'000, 700'000, 1'500'000, 3'500'000);
  // The content runs on a stream of its own and costs one draw here, so the file name picked next
  // does not depend on how long the attachment is.
  const std::uint64_t contentSeed = random.next();
  const std::string fileName = std::string(random.pick(attachmentBaseNames)) + "-" + number + ".pdf";
  const std::string boundary = "b" + number + "x" + std::to_string(boundaryNumber);

  out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  // MIME counts the line break before a delimiter as part of the delimiter, hence the extra break
  // after the body. Body lines start with a vocabulary word or are blank, so none can pass for a
  // boundary line.
  out += "--" + boundary + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body + "\r\n";
  out += "--" + boundary + "\r\nContent-Type: application/pdf; name=\"" + fileName + "\"\r\n" +
         "Content-Disposition: attachment; filename=\"" + fileName + "\"\r\n" +
         "Content-Transfer-Encoding: base64\r\n\r\n";
  const std::string encoded = strictbase64::encode(attachmentBytes(contentSeed, size));
  // MIME allows at most 76 characters on a base64 line. The break goes before each line but the
  // first, because the closing boundary brings its own: 200 characters become lines of 76, 76 and
  // 48. append() stops at the end of the string for the short last line.
  for (std::size_t at = 0; at < encoded.size(); at += 76) {
    if (at > 0) out += "\r\n";
    out.append(encoded, at, 76);
  }
  out += "\r\n--" + boundary + "--\r\n";
  return out;
}

// The realistic mailbox.

constexpr std::array<std::string_view, 12> realisticGivenNames{"Jürgen", "Björn",  "Käthi", "Sören", "Anna",  "Zoë",
                                                               "Hans",   "Regula", "Jörg",  "Beat",  "Märta", "Lukas"};
constexpr std::array<std::string_view, 10> realisticSurnames{"Müller", "Schäfer", "Böhm",    "Küng",   "Jäggi",
                                                             "Würth",  "Meier",   "Brunner", "Gächter", "Keller"};
constexpr std::array<std::string_view, 8> realisticSubjects{
    "Änderung der Lieferfrist",   "Rückfrage zur Offerte",   "Protokoll der Sitzung", "Prüfung der Jahresrechnung",
    "Bestätigung Ihrer Bestellung", "Zahlungserinnerung",      "Übergabe des Projekts", "Schulung für das Büro"};
constexpr std::string_view realisticAccount = "office@firma.example";
constexpr double repliedShare = 0.55;
// A reply answers a message 1 to 30 numbers before it.
constexpr std::int64_t replyReach = 30;

std::string rfc2047Words(std::string_view text) { return RFC2047::encodeIfNeeded(text); }

// Message n's own draws that other messages need too (its parent, its topic, its
// sender), from a stream of its own so that they never depend on the rest of its bytes.
struct ThreadFacts {
  std::optional<std::int64_t> parent;
  std::string topic;
  Person sender;
};

// Depends on nothing but the seed and n, so it may be asked about numbers beyond the corpus as
// well. The n + 1 matters for message 0: with n alone the product would be zero and this stream
// would start from the bare seed, just as message 0's own stream in buildRealisticMessage does.
ThreadFacts threadFacts(std::uint64_t seed, std::int64_t n) {
  SplitMix64 random{seed ^ (0xD1B54A32D192ED03ULL * static_cast<std::uint64_t>(n + 1))};
  ThreadFacts facts;
  const bool reply = random.fraction() < repliedShare;
  const std::uint64_t back = 1 + random.next() % replyReach;
  // A reply that would reach back before message 0 starts a thread instead: for n = 5, back = 12
  // gives no parent and back = 3 gives parent 2. Since back is at least 1, message 0 has no parent
  // and a parent's number is below its reply's, so threads cannot loop.
  if (reply && static_cast<std::uint64_t>(n) >= back) facts.parent = n - static_cast<std::int64_t>(back);
  facts.topic = std::string(random.pick(realisticSubjects)) + " " + std::to_string(1000 + random.next() % 9000);
  const std::string_view given = random.pick(realisticGivenNames);
  const std::string_view surname = random.pick(realisticSurnames);
  const std::string_view domain = random.pick(domains);
  facts.sender = {std::string(given) + " " + std::string(surname),
                  "m" + std::to_string(random.next() % 400) + "@" + std::string(domain)};
  return facts;
}

// Computed without building the message, so a reply can name its ancestors. n keeps the IDs apart
// within a corpus; of the seed only the last five decimal digits count, so seed 1234567 and n 42
// give an ID that begins "42.34567".
std::string realisticMessageID(std::uint64_t seed, std::int64_t n) {
  return "<" + std::to_string(n) + "." + std::to_string(seed % 100000) + "@" + std::string(messageIDDomain) + ">";
}

// CSV rows of words and figures, text that compresses and carries words for the index.
Bytes csvAttachment(SplitMix64& random, std::uint64_t size) {
  Bytes out = "Datum;Position;Beschreibung;Betrag\r\n";
  // The header row counts towards the size, and the last row is finished even when it passes it.
  // Days stay within 1 to 28, which March has, and the figure after the point is 10 to 99, so it
  // has two digits without padding.
  while (out.size() < size)
    out += std::to_string(1 + random.next() % 28) + ".03.2024;" + std::to_string(random.next() % 9000) + ";" +
           std::string(random.pick(vocabulary)) + " " + std::string(random.pick(vocabulary)) + ";" +
           std::to_string(random.next() % 100000) + "." + std::to_string(10 + random.next() % 90) + "\r\n";
  return out;
}

// Adds whole paragraphs, so the result may run past `size` by part of the last one.
Bytes textAttachment(SplitMix64& random, std::uint64_t size) {
  Bytes out;
  while (out.size() < size) out += paragraph(random) + "\r\n\r\n";
  return out;
}

// A ZIP file holding one deflated document of words.
Bytes zipAttachment(SplitMix64& random, std::uint64_t size, const std::string& innerName) {
  // Filler text with a random token in every line, so that it shrinks only about 3:1.
  Bytes document;
  // Three times the wanted size, to match the shrinkage: a size of 100,000 deflates some 300,000
  // bytes of text to a file near 100,000.
  while (document.size() < size * 3) {
    document += paragraph(random);
    document += " " + std::to_string(random.next()) + "\r\n";
  }
  // Sized for the worst case of deflate, as text that does not shrink comes out slightly longer
  // than it went in.
  Bytes deflated(vbz_deflate_bound(document.size()), '\0');
  const std::int64_t length =
      vbz_deflate(reinterpret_cast<const std::uint8_t*>(document.data()), document.size(),
                  reinterpret_cast<std::uint8_t*>(deflated.data()), deflated.size(), nullptr, 0, 6);
  // The zlib stream less its two-byte header and four-byte checksum is the raw deflate
  // data that a ZIP entry holds.
  const Bytes raw = length > 6 ? deflated.substr(2, static_cast<std::size_t>(length) - 6) : Bytes();
  // ZIP wants the checksum of the uncompressed text. The 32-bit casts here and below hold because
  // callers ask for at most 329,999 bytes, which makes a document of about 1 MB.
  const std::uint32_t crc =
      vbz_crc32(0, reinterpret_cast<const std::uint8_t*>(document.data()), static_cast<std::uint32_t>(document.size()));
  // The run of fields that a local header and a directory entry have in common, in the same order.
  // One lambda for both keeps the two records in agreement, as ZIP readers expect. The name itself
  // is left to the caller, because a directory entry has further fields between the name's length
  // and the name.
  auto entryFields = [&](Bytes& out) {
    appendLE16(out, 20);  // version needed
    appendLE16(out, 0);   // flags
    appendLE16(out, 8);   // deflate
    // Time and date are constants; taking them from the clock would make the bytes differ between
    // runs.
    appendLE16(out, 0);   // time
    appendLE16(out, 0x5863);  // date
    appendLE32(out, crc);
    appendLE32(out, static_cast<std::uint32_t>(raw.size()));
    appendLE32(out, static_cast<std::uint32_t>(document.size()));
    appendLE16(out, static_cast<std::uint16_t>(innerName.size()));
    appendLE16(out, 0);  // extra field
  };
  Bytes zip;
  appendLE32(zip, 0x04034b50);
  entryFields(zip);
  zip += innerName;
  zip += raw;
  // Taken after the entry's data and before the directory's first byte, since the end record must
  // point exactly there.
  const std::size_t directoryOffset = zip.size();
  appendLE32(zip, 0x02014b50);
  appendLE16(zip, 20);  // version made by
  entryFields(zip);
  appendLE16(zip, 0);  // comment
  appendLE16(zip, 0);  // disk
  appendLE16(zip, 0);  // internal attributes
  appendLE32(zip, 0);  // external attributes
  // Zero because the only entry begins at the start of the file.
  appendLE32(zip, 0);  // local header offset
  zip += innerName;
  // Must be measured before the end record is appended, which is not part of the directory.
  const std::size_t directorySize = zip.size() - directoryOffset;
  // End record: two disk numbers, the entry count for this disk and in total, the directory's size
  // and offset, and an empty comment.
  appendLE32(zip, 0x06054b50);
  appendLE16(zip, 0);
  appendLE16(zip, 0);
  appendLE16(zip, 1);
  appendLE16(zip, 1);
  appendLE32(zip, static_cast<std::uint32_t>(directorySize));
  appendLE32(zip, static_cast<std::uint32_t>(directoryOffset));
  appendLE16(zip, 0);
  return zip;
}

// A JPEG start and end around random bytes: incompressible, and no text to find.
Bytes photoAttachment(SplitMix64& random, std::uint64_t size) {
  Bytes out = "\xFF\xD8\xFF\xE0";
  // The 2 leaves room for the end marker. Bytes come in eights, so the result may exceed `size` by
  // up to 7.
  while (out.size() + 2 < size) {
    std::uint64_t value = random.next();
    for (int i = 0; i < 8; ++i, value >>= 8) out += static_cast<char>(value & 0xFF);
  }
  return out + "\xFF\xD9";
}

// Every line ends in a break, the last one too, so the caller can write the next boundary
// directly. Empty input adds nothing.
void appendBase64Lines(Bytes& out, ByteView bytes) {
  const std::string encoded = strictbase64::encode(bytes);
  for (std::size_t at = 0; at < encoded.size(); at += 76) {
    out.append(encoded, at, std::min<std::size_t>(76, encoded.size() - at));
    out += "\r\n";
  }
}

// Makes one <p> of each stretch between blank lines: "A", a blank line and "B" give two. The text
// goes in without escaping, which works because the vocabulary and the sender names hold no "<" or
// "&"; new table entries must keep to that.
std::string htmlBody(const std::string& text, std::int64_t n) {
  std::string html = "<html><head><meta charset=\"utf-8\"><style>p{font-family:Arial,sans-serif;font-size:11pt}"
                     "</style></head><body>";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) html += "<p style=\"margin:0 0 12px 0\">" + text.substr(start, end - start) + "</p>\r\n";
    // Skips the four separator bytes. After the last paragraph this lands beyond the end of the
    // text, which ends the loop.
    start = end + 4;
  }
  return html + "<img src=\"https://track.newsletter.example/open/" + std::to_string(n) +
         ".gif\" width=\"1\" height=\"1\" alt=\"\"></body></html>\r\n";
}

// Uses two kinds of stream: `random` for what belongs to this message alone, and threadFacts for
// what its replies must be able to work out again. Reading a parent through threadFacts takes no
// draws from `random`, so the body does not depend on the thread.
Bytes buildRealisticMessage(std::int64_t n, std::uint64_t seed) {
  SplitMix64 random{seed + static_cast<std::uint64_t>(n) * messageSeedStep};
  const ThreadFacts facts = threadFacts(seed, n);
  std::string subjectText = facts.topic;
  std::string references;
  if (facts.parent) {
    const ThreadFacts parent = threadFacts(seed, *facts.parent);
    subjectText = "Re: " + parent.topic;
    // At most two IDs, oldest first: if 9 answers 5 and 5 answers 2, message 9 lists 2 and then 5.
    if (parent.parent) references = realisticMessageID(seed, *parent.parent) + " ";
    references += realisticMessageID(seed, *facts.parent);
  }
  const std::string date = OLMMessage::rfc2822(Date::fromSecondsSince1970(firstDate + dateStep * static_cast<double>(n)));
  // 70 % have 2 to 5 paragraphs, 25 % have 6 to 15, and 5 % have 16 to 45.
  const std::uint64_t paragraphs = banded(random, 0.7, 2, 4, 0.95, 6, 10, 16, 30);
  std::string text;
  for (std::uint64_t i = 0; i < paragraphs; ++i) text += paragraph(random) + "\r\n\r\n";
  text += facts.sender.name + "\r\n";
  const bool html = random.fraction() < 0.40;
  const bool attached = random.fraction() < 0.18;
  // Begins with n, so boundaries and file names built from it differ between messages.
  const std::string tag = std::to_string(n) + "x" + std::to_string(random.next() % 100000);

  Bytes out;
  // The transport's trace fields, as a real mailbox has them.
  for (int hop = 0; hop < 3; ++hop)
    out += "Received: from mx" + std::to_string(hop) + "." + std::string(random.pick(domains)) + " (mx" +
           std::to_string(hop) + " [192.0.2." + std::to_string(random.next() % 250) +
           "])\r\n\tby mail.firma.example with ESMTPS id " + tag + std::to_string(hop) + "\r\n\tfor <" +
           std::string(realisticAccount) + ">; " + date + "\r\n";
  // Only the display name is encoded; RFC 2047 does not allow encoded words inside the address.
  out += "From: " + rfc2047Words(facts.sender.name) + " <" + facts.sender.address + ">\r\n";
  out += "To: " + rfc2047Words(std::string(random.pick(realisticGivenNames)) + " Büro") + " <" +
         std::string(realisticAccount) + ">\r\n";
  // Borrows the sender of a far-off number. That message need not exist in the corpus, since
  // threadFacts does not look at the count.
  if (random.fraction() < 0.3) out += "Cc: " + threadFacts(seed, n + 7919).sender.address + "\r\n";
  out += "Subject: " + rfc2047Words(subjectText) + "\r\n";
  out += "Date: " + date + "\r\n";
  out += "Message-ID: " + realisticMessageID(seed, n) + "\r\n";
  if (facts.parent) {
    out += "In-Reply-To: " + realisticMessageID(seed, *facts.parent) + "\r\n";
    out += "References: " + references + "\r\n";
  }
  out += "MIME-Version: 1.0\r\n";

  // Carries its own Content-Type lines and the blank line after them, so the same string can
  // finish the message's header or stand as a part inside a multipart.
  const std::string textPart = "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + text;
  const std::string alternativeBoundary = "alt-" + tag;
  std::string bodyPart = textPart;
  // Plain text goes before HTML because MIME orders alternatives from the simplest to the
  // preferred one. The prefixes "alt-" and "mix-" keep the inner boundary from being taken for the
  // outer.
  if (html)
    bodyPart = "Content-Type: multipart/alternative; boundary=\"" + alternativeBoundary + "\"\r\n\r\n--" +
               alternativeBoundary + "\r\n" + textPart + "\r\n--" + alternativeBoundary +
               "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
               htmlBody(text, n) + "\r\n--" + alternativeBoundary + "--\r\n";
  if (!attached) return out + bodyPart;

  const std::string mixedBoundary = "mix-" + tag;
  out += "Content-Type: multipart/mixed; boundary=\"" + mixedBoundary + "\"\r\n\r\n--" + mixedBoundary + "\r\n" +
         bodyPart + "\r\n";
  const int files = random.fraction() < 0.8 ? 1 : 2;
  for (int f = 0; f < files; ++f) {
    // Shares by cumulative limits: 30 % CSV, 15 % text, 27 % ZIP and 28 % photo. A value of 0.5
    // makes a ZIP file.
    const double kind = random.fraction();
    std::string type, name;
    Bytes content;
    if (kind < 0.30) {
      content = csvAttachment(random, 12'000 + random.next() % 90'000);
      type = "text/csv";
      name = "Auszug-" + tag + ".csv";
    } else if (kind < 0.45) {
      content = textAttachment(random, 5'000 + random.next() % 40'000);
      type = "text/plain";
      name = "Notizen-" + tag + ".txt";
    } else if (kind < 0.72) {
      name = "Unterlagen-" + tag + ".zip";
      content = zipAttachment(random, 30'000 + random.next() % 300'000, "Bericht-" + tag + ".txt");
      type = "application/zip";
    } else {
      content = photoAttachment(random, 60'000 + random.next() % 380'000);
      type = "image/jpeg";
      name = "Foto-" + tag + ".jpg";
    }
    out += "--" + mixedBoundary + "\r\nContent-Type: " + type + "; name=\"" + name +
           "\"\r\nContent-Disposition: attachment; filename=\"" + name + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    appendBase64Lines(out, content);
  }
  return out + "--" + mixedBoundary + "--\r\n";
}

}  // namespace

SyntheticCorpus::SyntheticCorpus(std::int64_t count, std::vector<std::string> accounts, std::vector<std::string> folders,
                                 double attachmentRatio, double duplicateRatio, std::uint64_t seed,
                                 std::string displayName)
    : displayName_(std::move(displayName)),
      count_(count),
      accounts_(std::move(accounts)),
      folders_(std::move(folders)),
      attachmentRatio_(attachmentRatio),
      duplicateRatio_(duplicateRatio),
      seed_(seed) {
  // Tests the members because the parameters have been moved from. pick() would otherwise divide
  // by zero on an empty list. A count of zero or less is accepted and gives an empty walk.
  if (accounts_.empty()) throw std::invalid_argument("a synthetic corpus needs at least one account");
  if (folders_.empty()) throw std::invalid_argument("a synthetic corpus needs at least one mailbox");
}

SyntheticCorpus SyntheticCorpus::realisticMailbox(std::int64_t count, std::uint64_t seed) {
  // The 0.05 is the share of copies in forEachMessage. The share of messages with attachments is
  // set in buildRealisticMessage, so changing the 0.18 here does not alter it.
  SyntheticCorpus corpus(count, {std::string(realisticAccount)},
                         {"INBOX", "Sent", "Archive/2024", "Projects", "Lieferanten"}, 0.18, 0.05, seed,
                         "Realistic mailbox");
  corpus.shape_ = Shape::realistic;
  return corpus;
}

// Keeps no state and does not check n against the count.
Bytes SyntheticCorpus::message(std::int64_t n) const {
  if (shape_ == Shape::realistic) return buildRealisticMessage(n, seed_);
  SplitMix64 random{seed_ + static_cast<std::uint64_t>(n) * messageSeedStep};
  return buildMessage(n, random, accounts_, attachmentRatio_);
}

void SyntheticCorpus::forEachMessage(const Body& body) const {
  SplitMix64 corpus{seed_};
  for (std::int64_t i = 0; i < count_; ++i) {
    // Drawn at every position, even the first 101 where no copy is made.
    const double d = corpus.fraction();
    std::int64_t n = i;
    // Goes back 1 to 100 numbers: at position 150 a remainder of 20 gives message 129. From
    // position 101 on the result is at least 1, so it cannot turn negative. A copy takes one draw
    // more, so changing duplicateRatio also shifts the folders picked afterwards.
    if (i >= 101 && d < duplicateRatio_) n = i - 1 - static_cast<std::int64_t>(corpus.next() % 100);
    Bytes raw = message(n);
    const std::string& folder = corpus.pick(folders_);
    // The date follows n, so a copy keeps the date in its header, while the "synthetic-" name
    // follows i and stays unique for each position. The folder is picked anew, so a copy may land
    // in another mailbox.
    SourceMessage source(std::move(raw), folder, {},
                         Date::fromSecondsSince1970(firstDate + dateStep * static_cast<double>(n)),
                         "synthetic-" + std::to_string(i), std::nullopt, MessageOrigin::received, std::nullopt);
    // A false result from `body` ends the walk early.
    if (!body(std::move(source))) return;
  }
}

}  // namespace vb
