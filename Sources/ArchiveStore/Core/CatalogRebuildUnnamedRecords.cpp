// Records that no recovery line names: the line was cut by a crash, damaged, or never
// written. The pack's own record headers still lead to them. Their mailbox is unknown,
// so they come back in a mailbox of their own that the user can find.
#include <algorithm>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/CatalogRebuild.h"
#include "ArchiveStore/Storage/ContentKeyStore.h"
#include "ArchiveStore/Storage/MessageRecord.h"
#include "ArchiveStore/Storage/PackStore.h"
#include "ArchiveStore/Storage/SolidBlock.h"
#include "Foundation/Log.h"
#include "Foundation/SHA256.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

// The offsets of the records of one pack, found by following the record headers from the
// file header on. Where a header is damaged the walk looks for the next record magic, so
// that one bad record does not hide those behind it; a candidate counts only when the
// pack store reads it back with a matching CRC. Where the pack cannot be read further
// (a disk error) the walk ends with the records found before it.
std::vector<std::int64_t> recordOffsets(const MappedPack& pack, std::int64_t packID) {
  std::vector<std::int64_t> offsets;
  const auto size = static_cast<std::int64_t>(pack.size());
  std::int64_t offset = PackStore::fileHeaderSize;
  try {
    while (offset + PackStore::headerSize <= size) {
      char header[PackStore::headerSize];
      pack.copy(static_cast<std::size_t>(offset), sizeof header, header);
      if (std::string_view(header, PackStore::recordMagic.size()) == PackStore::recordMagic) {
        const std::int64_t length = readLE32(header + packRecordLayout::payloadLength.offset);
        const std::int64_t next = offset + PackStore::headerSize + length;
        if (length <= PackStore::maxRecordSize && next <= size) {
          offsets.push_back(offset);
          offset = next;
          continue;
        }
      }
      const std::optional<std::size_t> found = pack.find(PackStore::recordMagic, static_cast<std::size_t>(offset) + 1);
      if (!found) break;
      offset = static_cast<std::int64_t>(*found);
    }
  } catch (const fileio::IOError& e) {
    log::warning("archive", "pack " + std::to_string(packID) + " is walked up to byte " + std::to_string(offset) +
                                " only: " + e.what());
  }
  return offsets;
}

// The base64 layout (Base64Recipe::analyze's forms) under which `decoded` becomes text of
// `encodedLength` bytes with the digest `hash`; nothing when none does. The length is
// checked before anything is encoded.
std::optional<Base64Recipe> layoutRecreating(const Bytes& decoded, const std::string& hash,
                                             std::int64_t encodedLength) {
  const std::size_t n = (decoded.size() + 2) / 3 * 4;
  if (n == 0) return std::nullopt;
  for (const char* leading : {"", "\r\n", "\n"})
    for (bool crlf : {true, false})
      for (bool trailing : {true, false})
        for (std::size_t L = 4; L <= 998; L += 4) {
          const std::size_t lines = (n + L - 1) / L;
          const std::size_t ends = trailing ? lines : lines - 1;
          const std::size_t length = std::char_traits<char>::length(leading) + n + ends * (crlf ? 2 : 1);
          if (static_cast<std::int64_t>(length) != encodedLength) continue;
          Base64Recipe recipe{static_cast<std::int64_t>(L), crlf, trailing, leading};
          if (sha256Hex(recipe.encode(decoded)) == hash) return recipe;
        }
  return std::nullopt;
}

}  // namespace

std::optional<Catalog::BlobEntry> CatalogRebuild::recoverBlob(const std::string& hash, std::int64_t encodedLength,
                                                              Catalog& catalog) {
  UnnamedBlobSearch& search = unnamedBlobs_;
  if (!search.packIDs || !search.named) return std::nullopt;
  if (!search.records) {
    std::vector<std::pair<std::int64_t, std::int64_t>> unnamed, named;
    for (std::int64_t packID : *search.packIDs) {
      try {
        std::shared_ptr<const MappedPack> pack = archive_.packs_->mappedPack(packID);
        for (std::int64_t offset : recordOffsets(*pack, packID))
          if (archive_.packs_->read(PackLocation{packID, offset, 0, 0}).flags.contains(RecordFlags::blob))
            (search.named->count({packID, offset, -1}) ? named : unnamed).emplace_back(packID, offset);
      } catch (const std::exception& e) {
        log::warning("archive", "pack " + std::to_string(packID) + " cannot be walked for blobs: " + e.what());
      }
    }
    unnamed.insert(unnamed.end(), named.begin(), named.end());
    search.records = std::move(unnamed);
  }
  for (const auto& [packID, offset] : *search.records) {
    try {
      PackStore::RawRecord raw = archive_.packs_->read(PackLocation{packID, offset, 0, 0});
      const std::int64_t storedLength = PackStore::headerSize + static_cast<std::int64_t>(raw.payload.size());
      // An encrypted blob opens only with the key of its own digest.
      Bytes bytes = archive_.decryptedBlobPayload(hash, raw.flags, std::move(raw.payload));
      if (raw.flags.isCompressed()) {
        auto decompressed = Compressor::decompress(bytes, raw.flags.codec(), rebuildDictionary(raw.dictionaryID, catalog),
                                                   raw.originalLength);
        if (!decompressed) continue;
        bytes = std::move(*decompressed);
      }
      std::optional<std::string> recipe, contentHash;
      if (static_cast<std::int64_t>(bytes.size()) != encodedLength || sha256Hex(bytes) != hash) {
        std::optional<Base64Recipe> layout = layoutRecreating(bytes, hash, encodedLength);
        if (!layout) continue;
        recipe = layout->toJSON();
        contentHash = sha256Hex(bytes);
      }
      const PackLocation location{packID, offset, storedLength, raw.originalLength};
      // A row that a damaged line gave another digest claims this record wrongly.
      catalog.db().run("DELETE FROM blob WHERE pack_id = ? AND pack_offset = ? AND hash <> ? AND refcount = 0",
                       {packID, offset, hash});
      if (catalog.blob(hash))
        catalog.db().run("UPDATE blob SET content_hash = ?, pack_id = ?, pack_offset = ?, stored_size = ?, orig_size = ?, "
                         "record_flags = ?, dictionary_id = ?, recipe = ?, encoded_size = ? WHERE hash = ?",
                         {contentHash, packID, offset, storedLength, raw.originalLength,
                          static_cast<std::int64_t>(raw.flags.rawValue), static_cast<std::int64_t>(raw.dictionaryID),
                          recipe, encodedLength, hash});
      else
        catalog.insertBlob(hash, contentHash, location, raw.flags.rawValue, raw.dictionaryID, recipe, encodedLength);
      log::info("archive", "blob " + hash.substr(0, 12) + " found by walking pack " + std::to_string(packID) +
                               ": its recovery line was damaged");
      return catalog.blob(hash);
    } catch (const std::exception&) {
      // Not this blob (another key, another content) or unreadable: the next one.
    }
  }
  return std::nullopt;
}

std::int64_t CatalogRebuild::recoverUnnamedRecords(const std::vector<std::int64_t>& packIDs,
                                                   const std::set<NamedRecord>& named, Catalog& catalog,
                                                   std::map<std::string, std::int64_t>& accountIDs,
                                                   std::map<std::string, std::int64_t>& folderIDs, RebuildIDs& known) {
  struct Unnamed {
    std::int64_t packID = 0;
    std::int64_t offset = 0;
  };
  std::vector<Unnamed> unnamed;
  for (std::int64_t packID : packIDs) {
    std::shared_ptr<const MappedPack> pack;
    try {
      pack = archive_.packs_->mappedPack(packID);
    } catch (const std::exception& e) {
      log::warning("archive", "pack " + std::to_string(packID) + " cannot be walked: " + e.what());
      continue;
    }
    for (std::int64_t offset : recordOffsets(*pack, packID))
      if (!named.count({packID, offset, -1})) unnamed.push_back({packID, offset});
  }
  if (unnamed.empty()) return 0;

  // The ids and digests of acknowledged messages: an unnamed record takes its message's
  // id again, and an encrypted one can only be opened knowing its digest.
  std::map<std::string, std::int64_t> ingested;
  for (const JournalledIngest& ingest : ingests_) ingested[ingest.hash()] = ingest.id;
  auto restoredAlready = [&](const std::string& hash) {
    return !catalog.db().scalar("SELECT id FROM message WHERE sha256 = ? AND pack_id IS NOT NULL", {hash}).isNull();
  };

  std::int64_t recovered = 0;
  auto restoreUnder = [&](const std::string& hash, const Unnamed& record, std::optional<std::int64_t> member) {
    RecoveryIndex::Entry entry;
    entry.kind = RecoveryIndex::Kind::message;
    entry.offset = record.offset;
    entry.hash = hash;
    entry.folder = recoveredMailbox;
    entry.account = recoveredMailbox;
    entry.blockMember = member;
    if (auto it = ingested.find(hash); it != ingested.end()) entry.messageID = it->second;
    const RecoveryIndex::Entry held = heldAgainstRecords(std::move(entry), false);
    restore(held, record.packID, catalog, accountIDs, folderIDs, known);
    ++recovered;
    if (held.folder != recoveredMailbox || held.account != recoveredMailbox) ++recoveredToOwnMailbox_;
  };

  for (const Unnamed& record : unnamed) {
    try {
      PackStore::RawRecord raw = archive_.packs_->read(PackLocation{record.packID, record.offset, 0, 0});
      if (raw.flags.contains(RecordFlags::blob)) continue;

      // An encrypted record opens only with its message's key and digest: the journal
      // names both for every acknowledged message not back yet.
      if (raw.flags.contains(RecordFlags::encrypted)) {
        for (const auto& [hash, id] : ingested) {
          if (restoredAlready(hash) || !archive_.keys_->key(id)) continue;
          try {
            ContentKeyStore::open(raw.payload, *archive_.keys_->key(id), hash);
          } catch (const std::exception&) {
            continue;
          }
          restoreUnder(hash, record, std::nullopt);
          break;
        }
        continue;
      }

      Bytes plain = std::move(raw.payload);
      if (raw.flags.isCompressed()) {
        auto decompressed = Compressor::decompress(plain, raw.flags.codec(), rebuildDictionary(raw.dictionaryID, catalog),
                                                   raw.originalLength);
        if (!decompressed) throw PackError::corruptRecord("decompression failed");
        plain = std::move(*decompressed);
      }
      if (!raw.flags.contains(RecordFlags::solidBlock)) {
        const std::string hash = sha256Hex(splicedMessage(plain, catalog));
        if (!restoredAlready(hash)) restoreUnder(hash, record, std::nullopt);
        continue;
      }
      const std::vector<SolidBlock::Range> members = SolidBlock::members(plain);
      for (std::size_t index = 0; index < members.size(); ++index) {
        const auto member = static_cast<std::int64_t>(index);
        if (named.count({record.packID, record.offset, member})) continue;
        try {
          const std::string hash = sha256Hex(splicedMessage(SolidBlock::member(member, plain), catalog));
          if (!restoredAlready(hash)) restoreUnder(hash, record, member);
        } catch (const std::exception& e) {
          log::warning("archive", "member " + std::to_string(member) + " of the block at offset " +
                                      std::to_string(record.offset) + " cannot be recovered: " + e.what());
        }
      }
    } catch (const std::exception& e) {
      log::warning("archive", "record at offset " + std::to_string(record.offset) + " of pack " +
                                  std::to_string(record.packID) + " cannot be recovered: " + e.what());
    }
  }
  return recovered;
}

}  // namespace vb
