#pragma once
// The catalog's rows as plain values: messages, attachments, accounts, mailboxes, tags
// and notes. MessageRow and AttachmentRow build themselves from a query Row; the others
// are filled by the catalog's queries.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ArchiveStore/Storage/PackError.h"  // PackLocation
#include "Foundation/JSONCoding.h"
#include "Foundation/Date.h"
#include "MailFormats/Import/SourceMessage.h"  // MessageOrigin

namespace vb {

class Row;

// One message row. Read from a row holding the columns of the message table under their
// own names; a missing column or NULL cell reads as the field's default.
struct MessageRow {
  std::int64_t id = 0;
  std::string sha256;
  std::optional<std::string> messageID;
  std::optional<std::string> threadKey;
  std::string subject;
  std::optional<std::string> fromName;
  std::optional<std::string> fromAddress;
  std::optional<std::string> fromDomain;
  std::optional<std::string> toAddresses;
  std::optional<std::string> ccAddresses;
  std::string participants;
  std::optional<Date> sentAt;
  std::optional<Date> internalAt;
  Date ingestedAt{0};
  std::int64_t size = 0;
  std::int64_t storedSize = 0;
  bool hasAttachments = false;
  std::int64_t attachmentCount = 0;
  std::optional<std::int64_t> packID;
  std::optional<std::int64_t> packOffset;
  std::optional<std::int64_t> blockMember;
  MessageOrigin origin = MessageOrigin::received;
  std::optional<std::string> originSource;
  std::uint16_t recordFlags = 0;   // low 16 bits of the stored value
  std::uint16_t dictionaryID = 0;  // low 16 bits of the stored value
  std::string retentionClass = "business";
  std::optional<Date> expiresAt;
  bool erased = false;
  std::optional<Date> erasedAt;
  std::optional<std::string> erasureReason;
  std::optional<std::string> snippet;
  // Left out of the catalog when the message was stored (CatalogMessages::MessageInsert).
  std::int64_t unlistedParts = 0;
  std::int64_t unlistedAddresses = 0;

  MessageRow() = default;
  explicit MessageRow(const Row& row);

  // fromName when present and not empty, else fromAddress when present, else
  // "(unknown sender)".
  std::string displayFrom() const;
  // Present when both packID and packOffset are; a reserved row never completed has none.
  std::optional<PackLocation> location() const;

  friend bool operator==(const MessageRow&, const MessageRow&) = default;
};

// One attachment row with its blob's columns (the attachment query's blob_* aliases).
struct AttachmentRow {
  std::int64_t id = 0;
  std::int64_t messageID = 0;
  std::optional<std::int64_t> blobID;
  std::optional<std::string> filename;
  std::string mimeType = "application/octet-stream";
  std::string section;
  std::int64_t sizeEncoded = 0;
  std::int64_t sizeDecoded = 0;
  std::optional<std::string> contentHash;
  bool isInline = false;
  std::string transferEncoding = "base64";
  std::optional<PackLocation> blobLocation;
  std::uint16_t blobFlags = 0;
  std::uint16_t blobDictionaryID = 0;
  std::optional<std::string> blobRecipe;
  std::optional<std::string> blobHash;

  AttachmentRow() = default;
  explicit AttachmentRow(const Row& row);

  // filename when present (even empty), else "part-" + section + ".bin".
  std::string displayName() const;

  friend bool operator==(const AttachmentRow&, const AttachmentRow&) = default;
};

struct AccountRow {
  std::int64_t id = 0;
  std::string name;
  std::string kind;
  std::optional<std::string> host;
  std::optional<std::string> username;
  std::optional<std::string> sourcePath;
  std::optional<Date> lastSync;
  std::optional<std::string> settings;  // saved connection settings as JSON text

  friend bool operator==(const AccountRow&, const AccountRow&) = default;
};

struct FolderRow {
  std::int64_t id = 0;
  std::int64_t accountID = 0;
  std::string path;
  std::string delimiter = "/";
  std::int64_t messageCount = 0;
  std::optional<std::int64_t> uidValidity;
  std::optional<std::int64_t> uidNext;
  std::optional<Date> lastSync;

  // The last piece of the path split at the delimiter's first character (whole path when
  // there is no piece), and the number of pieces minus one.
  std::string displayName() const;
  std::int64_t depth() const;

  friend bool operator==(const FolderRow&, const FolderRow&) = default;
};

struct ArchiveTag {
  std::int64_t id = 0;
  std::string name;
  std::string colour;
  Date createdAt;
  std::int64_t messageCount = 0;

  // The tag palette, in this order.
  static constexpr std::array<std::string_view, 8> colours{"grey",  "red",  "orange", "yellow",
                                                           "green", "blue", "purple", "pink"};

  // One object keyed by the field names, in field order. Decoding needs every key and
  // throws DecodingError otherwise; unknown keys are ignored.
  std::string toJSON(JSONDateForm dates) const;
  static ArchiveTag fromJSON(std::string_view json, JSONDateForm dates);

  friend bool operator==(const ArchiveTag&, const ArchiveTag&) = default;
};

struct MessageNote {
  std::int64_t id = 0;
  std::int64_t messageID = 0;
  std::string body;
  std::string author;
  Date createdAt;
  Date updatedAt;

  // Changed more than one second after it was written.
  bool wasEdited() const { return updatedAt.secondsSince(createdAt) > 1.0; }

  std::string toJSON(JSONDateForm dates) const;
  static MessageNote fromJSON(std::string_view json, JSONDateForm dates);

  friend bool operator==(const MessageNote&, const MessageNote&) = default;
};

}  // namespace vb

// Hashing over every field, consistent with equality.
template <>
struct std::hash<vb::MessageRow> {
  std::size_t operator()(const vb::MessageRow& row) const noexcept;
};
template <>
struct std::hash<vb::AttachmentRow> {
  std::size_t operator()(const vb::AttachmentRow& row) const noexcept;
};
template <>
struct std::hash<vb::AccountRow> {
  std::size_t operator()(const vb::AccountRow& row) const noexcept;
};
template <>
struct std::hash<vb::FolderRow> {
  std::size_t operator()(const vb::FolderRow& row) const noexcept;
};
template <>
struct std::hash<vb::ArchiveTag> {
  std::size_t operator()(const vb::ArchiveTag& tag) const noexcept;
};
template <>
struct std::hash<vb::MessageNote> {
  std::size_t operator()(const vb::MessageNote& note) const noexcept;
};
