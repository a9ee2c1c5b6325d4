/*
 * Declares the catalog's reports as const methods of one base class, which return counts, plain
 * value structs or lists of them. The structs keep raw counts and byte sums and work out their
 * totals on request, so a changed field can't leave a stale total behind. The protected
 * constructor means the class exists only as a base of another, and its methods work on the
 * connection state inherited from CatalogConnection.
 */
#pragma once
// The catalog's statistics and reports: sizes, savings, duplicates, contacts, expiry.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ArchiveStore/Catalog/CatalogConnection.h"
#include "ArchiveStore/Catalog/CatalogRows.h"
#include "Foundation/Date.h"

namespace vb {

// Virtual inheritance gives a class that combines several such bases one shared CatalogConnection,
// which the most derived class has to construct.
class CatalogStats : public virtual CatalogConnection {
 public:
  struct Stats {
    std::int64_t messages = 0;  // erased ones included
    std::int64_t erased = 0;
    std::int64_t attachments = 0;
    std::int64_t blobs = 0;
    std::int64_t originalBytes = 0;
    std::int64_t storedBytes = 0;
    std::int64_t blobStoredBytes = 0;
    std::int64_t blobOriginalBytes = 0;
    std::int64_t packs = 0;
    std::optional<Date> oldest;
    std::optional<Date> newest;
    std::int64_t deduplicatedMessages = 0;  // not set by stats()

    std::int64_t totalOriginal() const { return originalBytes; }
    // Adds message records and blobs: storedBytes 300 and blobStoredBytes 200 give 500.
    // totalOriginal() uses originalBytes alone, without blobOriginalBytes.
    std::int64_t totalStored() const { return storedBytes + blobStoredBytes; }
    double ratio() const;
    std::int64_t savedBytes() const;
    // Compares every field, so setting deduplicatedMessages makes a result differ from an
    // otherwise equal one.
    friend bool operator==(const Stats&, const Stats&) = default;
  };

  struct StoredFootprint {
    std::int64_t record = 0;
    std::int64_t attachments = 0;  // stored bytes of the distinct blobs used
    std::int64_t attachmentCount = 0;
    std::int64_t sharedCount = 0;  // of those, also used elsewhere
    std::int64_t sharedBytes = 0;
    std::int64_t total() const { return record + attachments; }
    // sharedBytes has to be a part of attachments, or the result is too small. With record 100,
    // attachments 500 and sharedBytes 200, total() is 600 and this is 400.
    std::int64_t uniqueToThisMessage() const { return record + (attachments - sharedBytes); }
    friend bool operator==(const StoredFootprint&, const StoredFootprint&) = default;
  };

  struct DuplicateFile {
    std::string contentHash;
    std::optional<std::string> filename;
    std::string mimeType = "application/octet-stream";
    std::int64_t size = 0;
    std::int64_t messageCount = 0;
    std::int64_t savedBytes() const;
    friend bool operator==(const DuplicateFile&, const DuplicateFile&) = default;
  };

  struct ContactSummary {
    std::string address;  // lower-cased
    std::optional<std::string> displayName;
    std::int64_t total = 0;
    std::int64_t fromThem = 0;
    std::int64_t toThem = 0;
    std::int64_t withAttachments = 0;
    std::int64_t bytes = 0;
    std::optional<Date> firstSeen;
    std::optional<Date> lastSeen;
    std::vector<std::string> domains;  // at most 10, ascending
    friend bool operator==(const ContactSummary&, const ContactSummary&) = default;
  };

  struct FolderCount {
    std::string path;
    std::int64_t count = 0;
    friend bool operator==(const FolderCount&, const FolderCount&) = default;
  };

  Stats stats() const;
  // Mailbox links beyond the first of every message, removed links included.
  std::int64_t deduplicatedMessageCount() const;
  StoredFootprint storedFootprint(std::int64_t messageID) const;
  std::vector<DuplicateFile> duplicateAttachments(std::int64_t minimumCopies, std::int64_t limit) const;
  ContactSummary contactSummary(const std::string& address) const;
  std::vector<FolderCount> contactFolders(const std::string& address, std::int64_t limit) const;
  std::int64_t expiredMessageCount(Date asOf) const;

 protected:
  CatalogStats() = default;
};

}  // namespace vb
