#pragma once
// IMAP responses as the client reads them: tokens, one whole response, and the reader that
// cuts a connection's bytes into responses within fixed limits.
//
// Framing: lines end in CR LF or a bare LF; a line ending in {n} or {n+} announces n bytes
// of literal data, after which the next line continues the same response. In the response
// text each announcement (from its "{" to the end of its line) is replaced by U+0000, the
// literal marker, and the literal bytes are kept apart. Tokens keep the bytes the server
// sent, in every form (atom, quoted string or literal): a mailbox name that is not UTF-8
// goes back to the server unchanged. Text for display is decoded from them apart.
//
// Reading and parsing work under the work meter of the command being answered: every
// byte received (a literal's before it is read), every character of text that is not
// ASCII (the text is then cut into characters) and every token kept is charged to it, so
// that a server cannot make the client hold far more than it sent, nor send without end.
// The same charges of one response also count against that response's own bound, which
// holds what one response may take in memory whatever the command's budget.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/FileIO.h"
#include "Foundation/WorkMeter.h"
#include "MailFormats/Import/SourceMessage.h"

namespace vb {

// A literal too large to be held in memory while its answer is read: a message between
// the reader's in-memory limit and the largest message the archive takes. Its bytes go to a
// private file that nothing can find (FileIO's createUnnamedPrivateFile) and that ends
// with the last token holding it.
class SpilledLiteral {
 public:
  // Throws fileio::IOError when no such file can be made.
  SpilledLiteral();
  // Throws fileio::IOError (a full disk).
  void append(ByteView bytes);
  std::uint64_t size() const { return size_; }
  // The bytes read back whole, in storage of exactly their size. Throws fileio::IOError.
  Bytes bytes() const;

 private:
  fileio::FileDescriptor file_;
  std::uint64_t size_ = 0;
};

struct IMAPToken {
  enum class Kind { atom, quoted, literal, list, nilValue };
  Kind kind = Kind::atom;
  std::string text;              // atom, quoted and literal: the bytes as sent (quoted: unescaped)
  std::vector<IMAPToken> items;  // list: its items
  // literal only: its bytes when they were kept in a file (`text` is then empty).
  std::shared_ptr<const SpilledLiteral> spilled;

  static IMAPToken atom(std::string text) { return {Kind::atom, std::move(text), {}, {}}; }
  static IMAPToken quoted(std::string text) { return {Kind::quoted, std::move(text), {}, {}}; }
  static IMAPToken literal(Bytes bytes) { return {Kind::literal, std::move(bytes), {}, {}}; }
  static IMAPToken literal(std::shared_ptr<const SpilledLiteral> file) { return {Kind::literal, {}, {}, std::move(file)}; }
  static IMAPToken list(std::vector<IMAPToken> items) { return {Kind::list, {}, std::move(items), {}}; }
  static IMAPToken nilValue() { return {Kind::nilValue, {}, {}, {}}; }

  // Atom, quoted and literal: the bytes as UTF-8 text, ill-formed sequences replaced.
  std::optional<std::string> stringValue() const;
  const std::vector<IMAPToken>* listValue() const { return kind == Kind::list ? &items : nullptr; }
  // Atom only: its text upper-cased (ASCII).
  std::optional<std::string> keyword() const;
  // stringValue as a decimal integer with an optional sign; none on anything else or overflow.
  std::optional<std::int64_t> intValue() const;
  // Atom, quoted and literal: the bytes exactly as the server sent them.
  std::optional<Bytes> dataValue() const;

  friend bool operator==(const IMAPToken&, const IMAPToken&) = default;
};

struct IMAPResponse {
  enum class Kind { tagged, untagged, continuation };
  Kind kind = Kind::untagged;
  std::string tag;  // tagged responses only
  std::vector<IMAPToken> tokens;
  std::string rawText;  // the response's lines as UTF-8 text, for messages and errors

  bool isTagged(std::string_view t) const { return kind == Kind::tagged && tag == t; }
  // "+" for a continuation; else the first atom after the tag (untagged: the first token),
  // upper-cased.
  std::optional<std::string> status() const;
  // The first top-level atom in brackets, without them, as text.
  std::optional<std::string> responseCode() const;
  // The rest of the response code after its first word, when that word is `name` (any case).
  std::optional<std::string> responseCodeValue(std::string_view name) const;

  // Builds a response from its text and literals (the reader's last step; also used by
  // tests), charging its characters and tokens to `meter`. Throws
  // IMAPError::protocolViolation when lists nest deeper than maximumNestingDepth, and
  // WorkMeter::Exhausted.
  // `spilled` gives the literals, by their place among all, that were kept in files (their
  // entry in `literals` is empty).
  static IMAPResponse parse(std::string_view text, std::vector<Bytes> literals, WorkMeter& meter,
                            std::map<std::size_t, std::shared_ptr<const SpilledLiteral>> spilled = {});
  static constexpr std::size_t maximumNestingDepth = 64;

  // The bytes the response takes in memory: its texts and tokens with the room their
  // strings and lists hold, and the allocator's share of each block.
  std::uint64_t memoryCost() const;
};

// Where the reader takes its bytes from: the transport, or a test's in-memory stream.
class IMAPByteSource {
 public:
  virtual ~IMAPByteSource() = default;
  // The next line without its ending. Throws IMAPError.
  virtual Bytes readLine() = 0;
  // Exactly n bytes; storage grows as bytes arrive, never ahead of them. Throws IMAPError.
  virtual Bytes readBytes(std::size_t n) = 0;
  // Exactly n bytes, handed to `piece` as they arrive, none of them kept here. Throws
  // IMAPError, and what `piece` throws.
  virtual void readBytes(std::uint64_t n, const std::function<void(ByteView)>& piece);
};

// Beside the command's meter, which bounds all a command receives, these bound the shape
// of one response: the largest message, how many pieces it comes in, and its text.
class IMAPResponseReader {
 public:
  // The largest literal held in memory, and in a message's answer the largest kept in a
  // file instead (the archive's largest message): a server cannot make the client hold
  // more, and every message the archive takes can be collected.
  static constexpr std::size_t maximumLiteralBytes = 268'435'456;
  struct Limits {
    std::uint64_t heldInMemory = maximumLiteralBytes;
    std::uint64_t largestMessage = static_cast<std::uint64_t>(SourceMessage::largestArchived);
  };
  static constexpr std::size_t maximumLiteralsPerResponse = 4096;
  // All line text of one response together (the literals are counted apart).
  static constexpr std::size_t maximumResponseTextBytes = 16 * 1024 * 1024;
  // All that one response is charged while it is read and parsed (its lines, literals,
  // characters and tokens): the memory one response may take, whatever the command's
  // budget. Room for the largest literal with its text around it.
  static constexpr std::uint64_t maximumResponseCharge = maximumLiteralBytes + (std::uint64_t{64} << 20);
  // How much of the text of a response that could not be read is kept for unfinishedText.
  static constexpr std::size_t unfinishedTextBytes = 4096;

  explicit IMAPResponseReader(IMAPByteSource& source) : source_(&source) {}

  // For tests, limits smaller than the defaults.
  void setLimits(const Limits& limits) { limits_ = limits; }
  const Limits& limits() const { return limits_; }

  // The next whole response, charged to `meter`. Throws WorkMeter::Exhausted when the
  // meter or the response's own bound (maximumResponseCharge) cannot pay for it (a
  // literal before any of it is read), IMAPError::protocolViolation for a response beyond
  // the limits (a literal over the in-memory limit is refused before any of it is read),
  // and whatever the source throws. After a failure the connection is out of step.
  //
  // With `messageBodies` (the answer to a body fetch), one literal of a response over the
  // in-memory limit goes to a SpilledLiteral instead, charged to `meter` but not to the
  // response's bound; one over Limits::largestMessage is refused before any of it is read
  // with IMAPError::messageTooLarge, and a file that cannot be written throws its
  // fileio::IOError.
  IMAPResponse read(WorkMeter& meter, bool messageBodies = false);
  // After read() failed: the first unfinishedTextBytes of the text it had read of that
  // response, the line it stopped at included (literals as markers), which tells what the
  // response was about. Empty after a read that succeeded.
  const std::string& unfinishedText() const { return unfinished_; }

  // The size a line's ending "{n}" or "{n+}" announces, or none.
  static std::optional<std::uint64_t> trailingLiteralSize(std::string_view line);
  // The same; throws IMAPError::protocolViolation for a size over maximumLiteralBytes,
  // also for one too large for 64 bits.
  static std::optional<std::uint64_t> announcedLiteralSize(std::string_view line);

 private:
  IMAPByteSource* source_;
  Limits limits_;
  std::string unfinished_;
};

}  // namespace vb
