#include "MailFormats/Import/SyntheticCorpus.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "Foundation/StrictBase64.h"
#include "Foundation/Unicode.h"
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
constexpr double firstDate = 1'600'000'000;
constexpr double dateStep = 37;

struct Person {
  std::string name;
  std::string address;
};

Person person(SplitMix64& random) {
  const std::string_view given = random.pick(givenNames);
  const std::string_view surname = random.pick(surnames);
  const std::string_view domain = random.pick(domains);
  return {std::string(given) + " " + std::string(surname),
          unicode::asciiLowercased(given) + "." + unicode::asciiLowercased(surname) + "@" + std::string(domain)};
}

std::string subject(SplitMix64& random) {
  const std::string_view opener = random.pick(subjectOpeners);
  const std::string_view noun = random.pick(nouns);
  const std::uint64_t number = 1000 + random.next() % 9000;
  const bool reply = random.fraction() < 0.3;
  return (reply ? "Re: " : "") + std::string(opener) + " " + std::string(noun) + " " + std::to_string(number);
}

std::string paragraph(SplitMix64& random) {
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
  const double d = random.fraction();
  const std::uint64_t r = random.next();
  if (d < firstBand) return base1 + r % span1;
  if (d < secondBand) return base2 + r % span2;
  return base3 + r % span3;
}

Bytes attachmentBytes(std::uint64_t contentSeed, std::uint64_t size) {
  SplitMix64 random{contentSeed};
  Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(size) + attachmentFiller.size());
  while (bytes.size() < size) {
    if (random.fraction() < 0.12) {
      bytes += attachmentFiller;
    } else {
      std::uint64_t value = random.next();
      for (int i = 0; i < 8; ++i, value >>= 8) bytes += static_cast<char>(value & 0xFF);
    }
  }
  return bytes;
}

Bytes buildMessage(std::int64_t n, SplitMix64& random, const std::vector<std::string>& accounts,
                   double attachmentRatio) {
  const Person sender = person(random);
  const std::string& recipient = random.pick(accounts);
  const std::string subjectText = subject(random);
  const std::string date = OLMMessage::rfc2822(Date::fromSecondsSince1970(firstDate + dateStep * static_cast<double>(n)));
  const std::uint64_t paragraphs = banded(random, 0.72, 1, 3, 0.96, 4, 8, 15, 40);
  std::string body;
  for (std::uint64_t i = 0; i < paragraphs; ++i) body += paragraph(random) + "\r\n\r\n";
  const std::uint64_t messageNumber = random.next();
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
  const std::uint64_t size = banded(random, 0.72, 15'000, 120'000, 0.97, 150'000, 700'000, 1'500'000, 3'500'000);
  const std::uint64_t contentSeed = random.next();
  const std::string fileName = std::string(random.pick(attachmentBaseNames)) + "-" + number + ".pdf";
  const std::string boundary = "b" + number + "x" + std::to_string(boundaryNumber);

  out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  out += "--" + boundary + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body + "\r\n";
  out += "--" + boundary + "\r\nContent-Type: application/pdf; name=\"" + fileName + "\"\r\n" +
         "Content-Disposition: attachment; filename=\"" + fileName + "\"\r\n" +
         "Content-Transfer-Encoding: base64\r\n\r\n";
  const std::string encoded = strictbase64::encode(attachmentBytes(contentSeed, size));
  for (std::size_t at = 0; at < encoded.size(); at += 76) {
    if (at > 0) out += "\r\n";
    out.append(encoded, at, 76);
  }
  out += "\r\n--" + boundary + "--\r\n";
  return out;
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
  if (accounts_.empty()) throw std::invalid_argument("a synthetic corpus needs at least one account");
  if (folders_.empty()) throw std::invalid_argument("a synthetic corpus needs at least one mailbox");
}

Bytes SyntheticCorpus::message(std::int64_t n) const {
  SplitMix64 random{seed_ + static_cast<std::uint64_t>(n) * messageSeedStep};
  return buildMessage(n, random, accounts_, attachmentRatio_);
}

void SyntheticCorpus::forEachMessage(const Body& body) const {
  SplitMix64 corpus{seed_};
  for (std::int64_t i = 0; i < count_; ++i) {
    const double d = corpus.fraction();
    std::int64_t n = i;
    if (i >= 101 && d < duplicateRatio_) n = i - 1 - static_cast<std::int64_t>(corpus.next() % 100);
    Bytes raw = message(n);
    const std::string& folder = corpus.pick(folders_);
    SourceMessage source(std::move(raw), folder, {},
                         Date::fromSecondsSince1970(firstDate + dateStep * static_cast<double>(n)),
                         "synthetic-" + std::to_string(i), std::nullopt, MessageOrigin::received, std::nullopt);
    if (!body(std::move(source))) return;
  }
}

}  // namespace vb
