#include "ArchiveStore/Storage/ArchiveFormatDocument.h"

namespace vb::ArchiveFormatDocument {
namespace {

constexpr std::string_view formatText = R"FORMAT(# Vellumbox archive format

This folder is a Vellumbox mail archive (format version 3). Everything needed to read
the stored messages back is in this folder and described below; no part of it depends
on the program that wrote it. All integers in binary structures are unsigned and
little-endian unless stated otherwise. Hashes written as text are lower-case
hexadecimal SHA-256 digests (64 characters).

## Folder layout

| Name | Contents |
|---|---|
| `archive.json` | the manifest: archive ID (upper-case UUID), name, creation time, retention policy, compression effort, attachment extraction threshold, dictionary training sample size, maximum pack size, `formatVersion` and `minimumReaderVersion`; JSON, pretty-printed with sorted keys |
| `FORMAT.md` | this description |
| `lock` | the inter-process write lock and a JSON record of the process holding it |
| `catalog.sqlite` | the SQLite catalog (messages, headers, mailboxes, attachments, blobs, dictionaries, tags, notes, holds, full-text index); it can be rebuilt from `packs/`, `dict/` and the journal |
| `packs/%08d.pack` | append-only pack files holding every stored record |
| `packs/%08d.idx` | the recovery index beside each pack |
| `dict/%05d.dict` | preset dictionaries of the deflate codec, raw bytes |
| `keys/master.key` | 32 raw bytes: the AES-256 master key (mode 0600) |
| `keys/seal.key` | the 32-byte Ed25519 seed that signs journal seals (mode 0600) |
| `keys/content-keys.sqlite` | wrapped content keys and the erasure register (mode 0600) |
| `chain/journal.jsonl` | the hash-chained audit journal, one JSON object per line |
| `chain/seals/%08d.seal.json` | Ed25519 seals over the journal head, with RFC 3161 time stamps where available |
| `chain/imported/` | evidence of archives merged into this one |
| `export/` | an empty folder for the user's exports |

## Pack files

A pack starts with a 16-byte file header: the ASCII letters `VBPACK`, the bytes 0x01
0x00, then 8 zero bytes. Records follow back to back, each a 20-byte header and its
payload. Records are addressed by the byte offset of their header; the catalog and the
recovery index hold these offsets.

| Offset | Size | Field |
|---|---|---|
| 0 | 4 | record magic, ASCII `VBR1` |
| 4 | 2 | flags (below) |
| 6 | 2 | dictionary number the payload needs (0 = none) |
| 8 | 4 | original length: bytes before compression and encryption |
| 12 | 4 | payload length n (at most 536,870,912) |
| 16 | 4 | CRC-32 (ISO-HDLC, as in gzip and ZIP, initial value 0) of the n payload bytes |
| 20 | n | payload |

A pack is sealed when it is full: its SHA-256 and length are recorded in the catalog and
the journal, and with WORM enforcement the file is made read-only (mode 0444 and the
file system's immutable flag, `chattr +i`, where allowed). Bytes after the last complete
record (left by an interrupted write) belong to no record and are skipped by readers.

### Record flags

| Bits | Mask | Meaning |
|---|---|---|
| 0 | 0x0001 | payload compressed (every codec except stored) |
| 1 | 0x0002 | payload encrypted under a content key |
| 2 | 0x0004 | attachment blob, not a message record |
| 3 | 0x0008 | solid block of several message records |
| 4–6 | 0x0070 | codec number |
| 7–15 | | zero |

A payload is decompressed only when bit 0 is set. Codec numbers 5 to 7 read as 0.

### Codecs

| Number | Codec | Payload |
|---|---|---|
| 0 | deflate+dictionary | a zlib stream (RFC 1950), level 9, 32 KiB window; when the stream header names a preset dictionary (its Adler-32), the dictionary is `dict/NNNNN.dict` for the record's dictionary number |
| 1 | LZFSE | the LZFSE format; written only by builds that have an LZFSE encoder (this one has none) |
| 2 | LZMA | one `.xz` stream (xz file format 1.0.4): a single LZMA2 filter (preset 6, 8 MiB dictionary), CRC-64 integrity check, one block, no further streams or padding after it; `xz -d` reads it |
| 3 | stored | the bytes unchanged |
| 4 | Brotli | one raw Brotli stream (RFC 7932) without framing, written at quality 9 with a 4 MiB window (22 bits), generic mode; `brotli -d` reads it |

A record decodes correctly only when the stream ends and yields exactly the original
length from the record header. An archive that holds a Brotli record declares
`minimumReaderVersion` 2 or higher, one that holds solid blocks 3.

Every archive starts with a built-in dictionary (1,408 bytes of common header lines and
closing phrases) and later trains its own from its first messages; dictionaries are
never changed or deleted, and each record names the one it was compressed with.

### Encryption

With crypto-shredding on, every message record and every blob payload is compressed
first and then sealed with AES-256-GCM under a key of its own: the stored payload is
nonce (12 bytes) ‖ ciphertext ‖ tag (16 bytes). The associated data is the message's
SHA-256 text for a message, the blob hash text for a blob. Encrypted records are never
put into solid blocks.

## Message records

A stored message is a message record: the raw message (RFC 5322 bytes as received) cut
into literal runs, with the encoded text of each large attachment replaced by a
reference to a blob stored once per archive.

| Offset | Size | Field |
|---|---|---|
| 0 | 1 | version, 1 |
| 1 | 2 | segment count n |
| 3 | … | n descriptors: kind (1 byte: 1 blob, any other value literal), length (4 bytes), and for a blob its 32-byte SHA-256 |
| after them | … | the bytes of all literal segments, joined in order |

Joining each literal's bytes and each blob's re-created encoded text (exactly `length`
bytes) in segment order gives the raw message byte for byte; its SHA-256 is the
message's identity.

A blob record (flag 0x0004) holds either the attachment's encoded text as it appeared in
the message, or, when the text is regular base64, the decoded bytes. In the second case
the catalog's `blob.recipe` column and the blob's recovery-index line carry a JSON
recipe `{"lineLength":76,"usesCRLF":true,"trailingNewline":true,"leadingWhitespace":""}`:
re-encode the bytes as standard base64 with `=` padding, write `leadingWhitespace`,
then lines of `lineLength` characters separated by CR LF (or LF), with a line end after
the last line only when `trailingNewline` is true.

## Solid blocks

With the effort "smallest" (and crypto-shredding off), messages are stored together in
solid blocks: one pack record with flags 0x29 (LZMA) or 0x38 (stored) and dictionary
number 0 whose decoded payload is a container:

| Offset | Size | Field |
|---|---|---|
| 0 | 4 | ASCII `VBB1` |
| 4 | 4 | member count n |
| 8 | 4 × n | length of each member |
| 8 + 4n | … | the members back to back; each is one uncompressed message record |

The catalog row and the recovery-index line of such a message name the block's record
offset and the member's position, counted from 0.

## Recovery index

`packs/NNNNNNNN.idx` lists every record of the pack with what the pack bytes do not say.
UTF-8 text, one line per record, each ending in LF, fields separated by TAB. Text fields
are escaped: backslash as `\\`, TAB as `\t`, LF as `\n`.

- Message line, ten fields: `m`, record offset, message SHA-256, mailbox path, account
  name, UID (may be empty), flags (sorted, space-separated), internal date in whole
  seconds since 1970 (may be empty), retention class, solid-block member (empty for a
  record of its own).
- Blob line, six fields: `b`, record offset, blob hash, content hash (may be empty),
  encoded size, base64 recipe JSON (empty when the blob holds the encoded text).

Readers skip lines they cannot parse and a last line without its LF.

## Keys and erasure

`keys/content-keys.sqlite` has three tables: `content_key(message_id, wrapped,
created_at)`, `blob_key(hash, wrapped, created_at)` and `erasure(message_id, erased_at,
reason, requester)`. A wrapped key is the 32-byte content key sealed with AES-256-GCM
under `keys/master.key` (nonce ‖ ciphertext ‖ tag, 60 bytes), with the message id in
decimal digits, or the blob hash, as associated data. Erasing a message deletes its
wrapped key and records the erasure; the database is then rebuilt so that no copy of
the key remains, and the message's record can no longer be decrypted. Times are seconds
since 1970.

## Journal and seals

`chain/journal.jsonl` holds one JSON object per line for every act on the archive
(storing, exporting, erasing, sealing, settings); each entry carries the SHA-256 of the
entry before it, so that a changed, removed or reordered entry breaks the chain.
`chain/seals/` holds periodic Ed25519 signatures over the journal's head hash and entry
count, verifiable with the public key recorded in each seal, and RFC 3161 time-stamp
tokens from independent authorities where they could be obtained.

## Reading a message without the program

1. Find the message's pack, offset (and solid-block member) in the catalog table
   `message`, or in the recovery index lines.
2. Read the 20-byte record header at that offset, check the magic and the CRC-32.
3. If flag 0x0002 is set, open the AES-GCM box with the message's content key.
4. If flag 0x0001 is set, decompress by the codec number, with the numbered dictionary
   for codec 0; for a solid block, take the member from the container.
5. Decode the message record and replace each blob segment with the blob's bytes,
   re-encoded with its recipe where it has one.
)FORMAT";

}  // namespace

std::optional<std::string> text() { return std::string(formatText); }

}  // namespace vb::ArchiveFormatDocument
