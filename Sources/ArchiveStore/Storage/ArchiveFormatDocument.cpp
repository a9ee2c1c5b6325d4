#include "ArchiveStore/Storage/ArchiveFormatDocument.h"

#include "ArchiveStore/Core/ArchiveManifest.h"

namespace vb::ArchiveFormatDocument {
namespace {

constexpr std::string_view formatText = R"FORMAT(# Vellumbox archive format

This folder is a Vellumbox mail archive (format version %VERSION%). Everything needed to read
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
| `catalog.sqlite` | the SQLite catalog (messages, headers, mailboxes, attachments, blobs, dictionaries, tags, notes, holds, full-text index); it can be rebuilt from `packs/`, `dict/` and the journal. Format 7 puts the full-text index's text in NFC and cuts its words with the tokenizer `words` (runs of letters and digits by the Unicode word break property, each mark and joiner inside the word it stands in; Chinese, Japanese, Korean, Thai, Lao, Khmer and Myanmar cut into overlapping pairs of characters with their marks), wrapped by `spelled`, which keeps each word at its place under every spelling (ä ö ü å as written, without their marks and as ae oe ue aa; ß æ ø as written and as ss ae oe); Latin, Greek and Cyrillic letters are read without their marks (ά as α, ё as е), the marks of every other script are kept, the ligatures ﬀ ﬁ ﬂ ﬃ ﬄ ﬅ ﬆ are read as their letters, and soft hyphens and joiners are not there; an SQLite program without those tokenizers cannot read the index, and the index can always be made again from the catalog's messages |
| `packs/%08d.pack` | append-only pack files holding every stored record |
| `packs/%08d.idx` | the recovery index beside each pack |
| `dict/%05d.dict` | preset dictionaries of the deflate codec, raw bytes |
| `keys/master.key` | 32 raw bytes: the AES-256 master key (mode 0600) |
| `keys/seal.key` | the 32-byte Ed25519 seed that signs journal seals (mode 0600) |
| `keys/content-keys.sqlite` | wrapped content keys and the erasure register (mode 0600) |
| `chain/journal.jsonl` | the hash-chained audit journal, one JSON object per line |
| `chain/journal.checkpoint` | what the journal's entries up to a verified one record, and what the seal files then there sign, so that an opening reads only the entries and seal files added since; rewritten freely; its entries are ignored unless the journal still holds the last of them, its seal files unless every one of them is still there |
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
the journal, and with WORM enforcement the file is made read-only (its write permission
removed and the file system's immutable flag, `chattr +i`, set where allowed). Bytes after the last complete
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
| 1 | LZFSE | one LZFSE stream (below), ending with its end block, nothing after it |
| 2 | LZMA | one `.xz` stream (xz file format 1.0.4): a single LZMA2 filter (preset 6, 8 MiB dictionary), CRC-64 integrity check, one block, no further streams or padding after it; `xz -d` reads it |
| 3 | stored | the bytes unchanged |
| 4 | Brotli | one raw Brotli stream (RFC 7932) without framing, written at quality 9 with a 4 MiB window (22 bits), generic mode; `brotli -d` reads it |

A record decodes correctly only when the stream ends and yields exactly the original
length from the record header. An archive that holds a Brotli record declares
`minimumReaderVersion` 2 or higher, one that holds solid blocks 3.

Every archive starts with a built-in dictionary (1,408 bytes of common header lines and
closing phrases) and later trains its own from its first messages; dictionaries are
never changed or deleted, and each record names the one it was compressed with.

### LZFSE streams

An LZFSE payload is a sequence of blocks, each starting with a 4-byte ASCII magic, and
ends with the 4 bytes `bvx$`. Integers are unsigned little-endian unless marked signed.

| Magic | Block |
|---|---|
| `bvx$` | end of stream |
| `bvx-` | uncompressed: byte count n (4), then the n bytes |
| `bvxn` | LZVN: decoded byte count (4), payload byte count p (4), then p bytes of LZVN instructions |
| `bvx1` | LZFSE with plain tables: a 772-byte header, the literal payload, the LMD payload |
| `bvx2` | LZFSE with coded tables: a header of variable size, the literal payload, the LMD payload |

Matches in every block kind copy bytes already decoded, possibly from earlier blocks,
one byte at a time (a match may overlap the bytes it writes).

LZVN instructions (the first byte is the opcode; bit 7 is written first; a match
length M of 0 means no match; "previous" is the last distance named in the block):

| Opcode | Then | Literal bytes | Match length | Distance |
|---|---|---|---|---|
| `LLMMMDDD`, DDD 0–5 | 1 byte d | LL | MMM + 3 | DDD × 256 + d |
| `LLMMM110`, LL > 0 | — | LL | MMM + 3 | previous |
| `LLMMM111` | 2 bytes D | LL | MMM + 3 | D |
| `101LLMMM` | 2 bytes x | LL | MMM × 4 + (x AND 3) + 3 | x >> 2 |
| `1110LLLL`, LLLL > 0 | — | LLLL | 0 | — |
| `11100000` | 1 byte n | n + 16 | 0 | — |
| `1111MMMM`, MMMM > 0 | — | 0 | MMMM | previous |
| `11110000` | 1 byte n | 0 | n + 16 | previous |
| `00000110` | 7 bytes | end of the payload | | |
| `00001110`, `00010110` | — | no operation | | |

Literal bytes follow the instruction's own bytes. The first three forms apply only
where no later row does: with LL = 1, 2 or 3, MMM is at most 5, 3 or 1. All other
opcodes (0x1E, 0x26, 0x2E, 0x36, 0x3E, 0x70–0x7F, 0xD0–0xDF) are invalid.

An LZFSE block decodes up to 10,000 triples (L literal bytes taken in order from the
block's literals, then M bytes copied from D bytes back; D = 0 repeats the previous
triple's distance) from at most 40,000 literal bytes, a multiple of 4. It is coded with
finite state entropy (tANS) coders: four for the literals (1,024 states each, literal
i decoded by coder i mod 4) and one each for L, M and D (64, 64 and 256 states), whose
symbols stand for a base value plus extra bits:

- L: symbols 0–15 are the values 0–15; 16–19 are 16, 20, 28, 60 plus 2, 3, 5, 8 extra bits.
- M: symbols 0–15 are the values 0–15; 16–19 are 16, 24, 56, 312 plus 3, 5, 8, 11 extra bits.
- D: symbol s has s div 4 extra bits; symbol 0 is 0, and each next symbol's base is the
  previous base plus 2 to the power of the previous symbol's extra bits (up to 229,372
  plus 15 bits).

A coder has N states and a frequency f for each symbol (their sum at most N); the
symbols own consecutive states in symbol order, f states each. For the j-th state of a
symbol, with k = log2 N − floor(log2 f) and j0 = 2N / 2^k − f: if j < j0 it reads k bits
b and moves to state ((f + j) × 2^k) − N + b; otherwise it reads k − 1 bits b and moves
to ((j − j0) × 2^(k−1)) + b. The current state's symbol is the decoded one.

Both payloads are bit streams written from the least significant bit of each byte and
read backwards from their last byte, whose top (−bits) bits are zero padding (bits in
−7 … 0, from the header). The literal payload is read literal by literal from the
header's four literal states. The LMD payload begins with 8 zero bytes; per triple it
is read for L, M, then D, each as one field of (state bits + extra bits) with the
coder's state bits above the extra bits.

`bvx1` header: magic, decoded bytes, payload bytes, literal count, triple count,
literal payload bytes, LMD payload bytes (4 bytes each), literal bits (signed, 4),
literal states 0–3 (2 each), LMD bits (signed, 4), L, M and D states (2 each), the
frequencies of the 20 L, 20 M, 64 D and 256 literal symbols (2 each), 2 zero bytes.

`bvx2` header: magic, decoded bytes (4 each) and three 64-bit fields:

| Field | Bits | Value |
|---|---|---|
| 0 | 0–19, 20–39, 40–59, 60–62 | literal count, literal payload bytes, triple count, literal bits + 7 |
| 1 | 0–39, 40–59, 60–62 | literal states 0–3 (10 bits each), LMD payload bytes, LMD bits + 7 |
| 2 | 0–31, 32–41, 42–51, 52–61 | header size in bytes, L state, M state, D state |

The 360 frequencies (L, M, D, literals) follow, each as a prefix code read from the
least significant bit on: `0` then 1 bit a gives a; `1 0` then a gives 2 + a; `1 1 0`
then 2 bits gives 4 plus them; `1 1 1 0` then 4 bits gives 8 plus them; `1 1 1 1` then
10 bits gives 24 plus them (value bits least significant first). The codes end in the
header's last byte with fewer than 8 bits to spare; a 32-byte header means every
frequency is 0.

This program writes one LZVN block for inputs under 4,096 bytes and `bvx2` blocks for
larger ones, with an uncompressed block wherever coding does not pay.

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

`keys/content-keys.sqlite` has four tables: `content_key(message_id, wrapped,
created_at, sha256)`, `blob_key(hash, wrapped, created_at)`, `erasure(message_id,
erased_at, reason, requester)` and `key_store_identity(id, archive_id, key_check,
written_at)`. A wrapped key is the 32-byte content key sealed with AES-256-GCM under
`keys/master.key` (nonce ‖ ciphertext ‖ tag, 60 bytes), with the message id in decimal
digits, or the blob hash, as associated data. `sha256` is the SHA-256 (lower-case hex)
of the message the key belongs to; keys written by versions before it exist have NULL
there. `key_store_identity` holds one row (id 1): the archive ID of the manifest the
store belongs to, and `key_check`, that archive ID sealed under `keys/master.key` with
the associated data `vellumbox key store identity`. A store without that row was made by
an earlier version; the archive records itself there once one of the store's keys opens
one of its records (or the store holds no key and no encrypted message needs one). An
archive refuses to write into a store that names another archive, or whose keys are
recorded for other messages than its own under the same ids (a copy of the archive that
went on by itself). A backup of the store is merged into it, never copied over it: the
keys it holds that the store lacks are added, those of erased messages left out. Erasing a message deletes its
wrapped key and records the erasure; the database is then rebuilt so that no copy of
the key remains, and the message's record can no longer be decrypted. Times are seconds
since 1970. The journal names every erased message before anything is destroyed (a
"message.erased" entry with action "erasure started", or a "<run> batch" entry whose
`message_ids` lists them) and confirms it afterwards (an entry whose `intent_seq` is the
first entry's `seq`); meanwhile the catalog's `meta` row `pending_erasure` records the
erasure. It is confirmed only once the key's bytes and the message's former catalog
rows are out of every file (a reader can hold them there); the next erasure, closing
the archive or opening it completes one whose first entry was written. A key store
SQLite finds damaged is repaired when the archive is next opened for writing: what can be
read is copied into a new store, and the damaged file stays beside it as
`keys/content-keys.sqlite.damaged-<time>` (the journal's "integrity.failed" entry for
"key-store" names it in `kept_aside`) unless every row could be read; every erasure
overwrites the erased messages' keys in it, wherever the archive folder has moved.

## Journal and seals

`chain/journal.jsonl` holds one JSON object per line for every act on the archive
(storing, exporting, erasing, sealing, settings); each entry carries the SHA-256 of the
entry before it, so that a changed, removed or reordered entry breaks the chain.
`chain/seals/` holds periodic Ed25519 signatures over the journal's head hash and entry
count, verifiable with the public key recorded in each seal, and RFC 3161 time-stamp
tokens from independent authorities where they could be obtained; each seal is named by
the "chain.sealed" entry written after it.

The journal is the record the catalog and the erasure register are held against. Every
stored message has a "message.ingested" entry: its subject is the message's SHA-256, its
time the moment the message was taken into the archive, its details give the catalog id
(`id`) and the pack file (`pack`). Legal holds ("hold.placed" with the hold's criteria,
"hold.released") and erasures are sealed as soon as they are journalled. A rebuild gives
every message the journal records as stored a row and its archived date, also when its
pack is missing; an opening erases again what the journal records as erased and the
catalog or the register does not show, and places or releases again the holds the catalog
does not show as the journal records them; a damaged erasure register is built anew from
the journal. The catalog's `meta` row `journal_erasures_seen` (JSON: `seq`, `hash`,
`state`) names the journal's last entry the catalog has seen and the SHA-256 of its erased
message ids and holds then. A journal shorter than that entry, with another entry there,
or whose chain does not verify after it, was cut, replaced or added to; so was one that
lacks the entry a seal file in `chain/seals` signs (unless a catalog rebuild's entry names
that seal in `seals_past_the_journal`). Nothing is then erased, released, disposed of or
sealed. An opening holds the catalog's erasures and holds against the whole journal, and
erases or releases on the journal's word only where its whole chain verifies.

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

// The version comes from the manifest's constant, so the description never claims a
// format other than the one archive.json records.
std::optional<std::string> text() {
  std::string document(formatText);
  constexpr std::string_view marker = "%VERSION%";
  document.replace(document.find(marker), marker.size(), std::to_string(ArchiveManifest::currentFormatVersion));
  return document;
}

}  // namespace vb::ArchiveFormatDocument
