/*
 * Folds journal entries into one set of facts and moves that set to and from a record file.
 * Entries pass through read one by one in journal order; save writes the result and load restores
 * it. Both must agree on the order of sections: title, JSON head, kept entries, seal lines,
 * fingerprints. Counts in the head tell load where each section ends. Holds are not stored: load
 * replays them from the kept entries, so keptEntry has to let through whatever the holds are built
 * from.
 */
#include "ArchiveStore/Core/JournalFacts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Core/JournalGround.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "CZlibShim/vbz.h"
#include "Foundation/StrictNumber.h"

namespace vb {

namespace {

// The record's first line: this text, the form's number, and the CRC-32 of all after that
// line in hex. Then one JSON line of the facts, one line per kept entry, one per seal file
// (its file's number, the seal's number, entries, messages, head and key, apart by spaces:
// thousands of them are read without a JSON parser), and the ingested fingerprints as 8
// bytes each, least significant first. The checksum guards against damage only (see the
// header for why the record needs no key); a CRC spares a fresh process loading the crypto
// library for it.
constexpr std::string_view recordTitle = "vellumbox journal checkpoint ";
// A record with another number is passed over by load without a warning. Raise it whenever the
// layout or the meaning of a field changes, or records already on disk would be read by the wrong
// rules.
constexpr int recordForm = 4;

std::string checksum(std::string_view body) {
  std::uint32_t crc = 0;
  while (!body.empty()) {
    // The length goes to the CRC as 32 bits, so a larger body is fed in pieces of at most 1 GiB,
    // each continuing from the last value: 2.5 GiB goes as 1, 1 and 0.5.
    const auto piece = static_cast<std::uint32_t>(std::min<std::size_t>(body.size(), 1u << 30));
    crc = vbz_crc32(crc, reinterpret_cast<const std::uint8_t*>(body.data()), piece);
    body.remove_prefix(piece);
  }
  // Eight digits and the terminating zero. Leading zeros stay, since load compares the checksum as
  // text.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", crc);
  return hex;
}

std::string sealFileLine(std::int64_t file, const ChainSeal& seal) {
  return std::to_string(file) + " " + std::to_string(seal.sealNumber) + " " + std::to_string(seal.entryCount) + " " +
         std::to_string(seal.messageCount) + " " + seal.chainHead + " " + seal.publicKey;
}

// Throws on a line sealFileLine did not write.
std::pair<std::int64_t, ChainSeal> sealFileOfLine(std::string_view line) {
  std::vector<std::string_view> fields;
  // Each field ends at a space, and what follows the last space is added after the loop. Empty
  // fields count: "5 2 90 40 ab " still gives six, the key being empty.
  for (std::size_t space; (space = line.find(' ')) != std::string_view::npos; line.remove_prefix(space + 1))
    fields.push_back(line.substr(0, space));
  fields.push_back(line);
  if (fields.size() != 6) throw std::runtime_error("a seal file's line has " + std::to_string(fields.size()) + " fields");
  ChainSeal seal;
  // A field that is no integer makes value() throw, which load turns into giving up the whole
  // record.
  seal.sealNumber = parseInteger<std::int64_t>(fields[1]).value();
  seal.entryCount = parseInteger<std::int64_t>(fields[2]).value();
  seal.messageCount = parseInteger<std::int64_t>(fields[3]).value();
  seal.chainHead = fields[4];
  seal.publicKey = fields[5];
  return {parseInteger<std::int64_t>(fields[0]).value(), std::move(seal)};
}

// Chooses the entries stored in full. JournalGround needs those with a set-aside detail whatever
// their action, hence the default case; leaving out a hold action here would lose holds after a
// reload.
bool keptEntry(const AuditEntry& entry) {
  switch (entry.action) {
    case AuditAction::legalHoldPlaced:
    case AuditAction::legalHoldReleased:
    case AuditAction::messageErased:
    case AuditAction::retentionApplied:
      return true;
    case AuditAction::archiveCreated:
    case AuditAction::policyChanged:
      return entry.details.count(journalledretention::policyKey) > 0 ||
             entry.details.count(JournalGround::setAsideKey) > 0;
    default:
      return entry.details.count(JournalGround::setAsideKey) > 0;
  }
}

}  // namespace

// Updates the holds, kept entries, seal numbers and fingerprints only; lastSeq, hashes, verified
// and sealFiles are left untouched. An entry may be both kept and counted in one of the branches
// below, but takes at most one branch.
void JournalFacts::read(const AuditEntry& entry) {
  holds.read(entry);
  if (keptEntry(entry)) entries.push_back(entry);
  if (entry.action == AuditAction::chainSealed && entry.subject) {
    if (const auto number = parseInteger<std::int64_t>(*entry.subject)) sealsJournalled.insert(*number);
  } else if (entry.action == AuditAction::messageIngested && entry.subject) {
    ingested.push_back(fingerprint(*entry.subject));
  } else if (entry.action == AuditAction::integrityVerified && entry.details.count("never_committed_ingest_entries")) {
    // An interrupted import of an earlier build journalled messages it never stored.
    ingested.clear();
  } else if (const auto left = entry.details.find(sealsLeftBehindKey); left != entry.details.end()) {
    // The first entry to name a seal wins: seal 7 named in entries 120 and 300 stays with 120.
    for (std::int64_t number : listedIDs(left->second)) sealsLeftBehind.emplace(number, entry.seq);
  }
}

std::uint64_t JournalFacts::fingerprint(std::string_view digest) {
  // FNV-1a: a record written by one build is read by the next.
  std::uint64_t hash = 14695981039346656037ull;
  // The unsigned char matters: a signed one would spread its sign bit over the hash for bytes
  // above 127. The product wraps at 64 bits by design.
  for (unsigned char c : digest) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::filesystem::path JournalFacts::recordPath(const std::filesystem::path& journal) {
  return journal.parent_path() / "journal.checkpoint";
}

std::optional<JournalFacts> JournalFacts::load(const std::filesystem::path& record) {
  try {
    const std::optional<Bytes> bytes = fileio::readFileIfExists(record);
    if (!bytes) return std::nullopt;
    const std::string_view text(*bytes);
    const std::size_t titleEnd = text.find('\n');
    const std::string expectedTitle = std::string(recordTitle) + std::to_string(recordForm) + " ";
    // The space after the form's number keeps form 4 from matching 40. As the expected title holds
    // no newline, a match also means titleEnd lies beyond it, so the subtraction below cannot go
    // under zero.
    if (titleEnd == std::string_view::npos || !text.starts_with(expectedTitle)) return std::nullopt;
    std::string_view rest = text.substr(titleEnd + 1);
    // Compared before nextLine moves rest on, because the checksum covers everything after the
    // title line.
    if (text.substr(expectedTitle.size(), titleEnd - expectedTitle.size()) != checksum(rest)) return std::nullopt;
    // Hands out one line and moves rest past it, so that after the last text line rest holds just
    // the fingerprint bytes. The views point into bytes, which must outlive them.
    const auto nextLine = [&]() -> std::string_view {
      const std::size_t newline = rest.find('\n');
      if (newline == std::string_view::npos) throw std::runtime_error("cut short");
      const std::string_view line = rest.substr(0, newline);
      rest = rest.substr(newline + 1);
      return line;
    };
    const nlohmann::json head = nlohmann::json::parse(nextLine());
    JournalFacts facts;
    facts.verified = AuditJournal::Prefix{head.at("length").get<std::int64_t>(),
                                          {head.at("seq").get<std::int64_t>(), head.at("hash").get<std::string>()},
                                          head.at("end_line").get<std::string>()};
    // Not stored on its own: a recorded reading ends at its last verified entry.
    facts.lastSeq = facts.verified->end.seq;
    for (const auto& [seq, hash] : head.at("hashes").items())
      facts.hashes.emplace(parseInteger<std::int64_t>(seq).value(), hash.get<std::string>());
    facts.sealsJournalled = head.at("seals_journalled").get<std::set<std::int64_t>>();
    for (const auto& [number, seq] : head.at("seals_left_behind").items())
      facts.sealsLeftBehind.emplace(parseInteger<std::int64_t>(number).value(), seq.get<std::int64_t>());
    for (auto count = head.at("entries").get<std::size_t>(); count > 0; --count) {
      std::optional<AuditEntry> entry = AuditEntry::fromJSONLine(nextLine());
      if (!entry) return std::nullopt;
      // Calls holds.read and not read: the seal numbers and fingerprints have their own places in
      // the record.
      facts.holds.read(*entry);
      facts.entries.push_back(std::move(*entry));
    }
    for (auto count = head.at("seal_files").get<std::size_t>(); count > 0; --count)
      facts.sealFiles.insert(sealFileOfLine(nextLine()));
    const auto ingested = head.at("ingested").get<std::size_t>();
    // The size must match exactly, 24 bytes for three fingerprints, since the copy below takes its
    // length from rest.
    if (rest.size() != ingested * 8) return std::nullopt;
    facts.ingested.resize(ingested);
    if constexpr (std::endian::native == std::endian::little) {
      // Stored least significant first: on this machine the bytes are the values already.
      if (!rest.empty()) std::memcpy(facts.ingested.data(), rest.data(), rest.size());
    } else {
      // Goes from the highest byte down, shifting into values that resize set to zero: bytes 01 02
      // and six zeros give 0x0201, or 513.
      for (std::size_t i = 0; i < ingested; ++i)
        for (int b = 7; b >= 0; --b)
          facts.ingested[i] = (facts.ingested[i] << 8) | static_cast<unsigned char>(rest[i * 8 + b]);
    }
    return facts;
  } catch (const std::exception& e) {
    log::warning("journal", "the journal's checkpoint " + record.string() + " cannot be read (" + e.what() +
                                "); the journal is read from its start");
    return std::nullopt;
  }
}

void JournalFacts::save(const std::filesystem::path& record) const {
  if (!verified || brokenAt) throw std::logic_error("only a verified reading of the journal is recorded");
  nlohmann::json hashesByEntry = nlohmann::json::object();
  // The record speaks for entries up to its end only: with the end at 500, a hash held for entry
  // 512 is left out.
  for (const auto& [seq, hash] : hashes)
    if (seq <= verified->end.seq) hashesByEntry[std::to_string(seq)] = hash;
  nlohmann::json leftBehind = nlohmann::json::object();
  for (const auto& [number, seq] : sealsLeftBehind) leftBehind[std::to_string(number)] = seq;
  std::string sealLines;
  std::size_t sealCount = 0;
  for (const auto& [file, seal] : sealFiles) {
    // A head or key that would break its line is not kept: that file is read at each opening.
    if (seal.chainHead.find_first_of(" \r\n") != std::string::npos ||
        seal.publicKey.find_first_of(" \r\n") != std::string::npos)
      continue;
    sealLines += sealFileLine(file, seal) + "\n";
    // Counts lines written, not seal files held. A count that included skipped files would have
    // load read fingerprint bytes as seal lines.
    ++sealCount;
  }
  // Without an indent dump() gives a single line, with newlines inside strings escaped, which load
  // relies on when it takes the head as one line.
  Bytes body = nlohmann::json{{"length", verified->length},
                              {"seq", verified->end.seq},
                              {"hash", verified->end.hash},
                              {"end_line", verified->endLine},
                              {"hashes", hashesByEntry},
                              {"seals_journalled", sealsJournalled},
                              {"seals_left_behind", leftBehind},
                              {"seal_files", sealCount},
                              {"entries", entries.size()},
                              {"ingested", ingested.size()}}
                   .dump();
  body.push_back('\n');
  for (const AuditEntry& entry : entries) body += entry.jsonLine() + "\n";
  body += sealLines;
  body.reserve(body.size() + ingested.size() * 8);
  // Shifting fixes the byte order on any machine: 513 is written as 01 02 and six zeros.
  for (std::uint64_t value : ingested)
    for (int b = 0; b < 8; ++b) body.push_back(static_cast<char>((value >> (8 * b)) & 0xff));
  // The title comes last because its checksum needs the finished body.
  const Bytes title = std::string(recordTitle) + std::to_string(recordForm) + " " + checksum(body) + "\n";
  fileio::writeFileAtomically(record, title + body, fileio::privateFileMode);
}

}  // namespace vb
