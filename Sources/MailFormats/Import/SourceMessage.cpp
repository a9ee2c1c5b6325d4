/*
 * Puts into words what an import refuses or leaves out, and turns flags and origins into their
 * stored text and back. The size reports take a message's name from its subject and date and its
 * limit from one shared wording, so they agree with each other. The parsers go through the same
 * text functions that write the values, so both directions share one spelling. The error factories
 * build the sentence for the user first and then move the path and details into the error, where
 * callers can read them apart from the sentence.
 */
#include "MailFormats/Import/SourceMessage.h"

#include <algorithm>
#include <cstdint>

#include "Foundation/Unicode.h"
#include "MailCore/ByteScanner.h"
#include "MailCore/Header.h"

namespace vb {

namespace {

// What a report quotes of a header value: one line, at most so many characters.
std::string quoted(std::string_view value, std::size_t characters) {
  std::string line = unicode::trimmed(value);
  // Each line break or tab becomes one blank and runs are not collapsed, so a CR LF inside a value
  // leaves two blanks. This keeps a value folded over several lines on one line of the report.
  for (char& c : line)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return line.size() > characters ? unicode::prefixCharacters(line, characters) + "\u2026" : line;
}

}  // namespace

std::string SourceMessage::described(ByteView header) {
  // The header block only, of the start of the message: the body's lines are no fields.
  header = header.substr(0, std::size_t{64} << 10);
  // A header cut short has no blank line to split at; the whole piece is then parsed as header
  // fields, so a subject before the cut still names the message.
  if (auto split = splitHeaderAndBody(header)) header = split->header;
  const HeaderSet fields = HeaderSet::parse(header);
  const std::string subject = quoted(fields.decoded("subject").value_or(""), 120);
  const std::string date = quoted(fields["date"].value_or(""), 60);
  // A missing field and a blank one count the same here. The empty result tells the callers to
  // choose their own wording.
  if (subject.empty() && date.empty()) return {};
  std::string text = subject.empty() ? std::string("a message without subject") : "the message \"" + subject + "\"";
  if (!date.empty()) text += " of " + date;
  return text;
}

namespace {

// Only the exact archive limit of 524,288,000 gets the short text; a reader set to 1,048,576
// reports "1048576 bytes".
std::string limitText(std::int64_t limit) {
  return limit == SourceMessage::largestArchived ? std::string(SourceMessage::largestArchivedText)
                                                 : std::to_string(limit) + " bytes";
}

}  // namespace

std::string SourceMessage::beginning(ByteView bytes) {
  bytes = bytes.substr(0, 4096);
  // Blank lines are passed over: for "\n\nHello\n" start goes 0, 1, 2 and the third round quotes
  // "Hello". A last line without a line feed sets end to the size, so start passes it and the loop
  // ends.
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == ByteView::npos) end = bytes.size();
    // The 4,096-byte cut can fall inside a multi-byte character, and the bytes need not be UTF-8
    // at all, so the line is repaired before it is quoted.
    const std::string line = quoted(unicode::repairUTF8(bytes.substr(start, end - start)), 60);
    if (!line.empty()) return "beginning \"" + line + "\"";
    start = end + 1;
  }
  return {};
}

std::string SourceMessage::tooLargeToArchive(const std::string& place, ByteView header, std::uint64_t size,
                                             bool atLeast, std::int64_t limit) {
  const std::string named = described(header);
  // With no name the verb goes too: "a.mbox: at least 600000000 bytes, more than the 500 MB ...".
  return place + ": " + (named.empty() ? std::string() : named + " is ") + (atLeast ? "at least " : "") +
         std::to_string(size) + " bytes, more than the " + limitText(limit) +
         " a message of the archive can hold; it was not read";
}

std::string SourceMessage::tooLargeToStore(const std::string& place, ByteView header, std::uint64_t size) {
  const std::string named = described(header);
  return place + ": " + (named.empty() ? std::string("the message") : named) + " is " + std::to_string(size) +
         " bytes, more than the " + limitText(largestArchived) + " a message of the archive can hold; it was not stored";
}

std::string_view rawValue(MessageFlag flag) {
  // There is no default case, so a compiler can warn when a new flag lacks its text; the empty
  // return below serves only values outside the enum.
  switch (flag) {
    case MessageFlag::seen: return "\\Seen";
    case MessageFlag::answered: return "\\Answered";
    case MessageFlag::flagged: return "\\Flagged";
    case MessageFlag::deleted: return "\\Deleted";
    case MessageFlag::draft: return "\\Draft";
    case MessageFlag::recent: return "\\Recent";
  }
  return {};
}

std::optional<MessageFlag> messageFlagFromRaw(std::string_view text) {
  // Searches by the written text, so a new flag must be in both allCases and rawValue to be read
  // back.
  for (MessageFlag flag : messageflag::allCases)
    if (rawValue(flag) == text) return flag;
  return std::nullopt;
}

std::optional<MessageFlag> messageFlagFromIMAP(std::string_view text) {
  // Every stored text starts with a backslash, so a keyword or an empty text matches nothing in
  // the exact lookup.
  if (text.empty() || text[0] != '\\') return messageFlagFromRaw(text);
  // Capitalise each word of the rest: first letter upper case, the others lower case.
  std::string normalised = "\\";
  bool wordStart = true;
  // For "\SEEN" the S stays, as it starts a word, and "EEN" is lowered, giving "\Seen". Only ASCII
  // letters change; a digit or sign leaves wordStart as it was, so the next letter is still
  // capitalised.
  for (char c : text.substr(1)) {
    bool isSpace = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (c >= 'a' && c <= 'z' && wordStart) c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z' && !wordStart) c = static_cast<char>(c - 'A' + 'a');
    normalised.push_back(c);
    bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (isSpace) wordStart = true;
    else if (isLetter) wordStart = false;
  }
  return messageFlagFromRaw(normalised);
}

std::string_view rawValue(MessageOrigin origin) {
  // Whatever is not received is written as reconstructed, so a third origin would need its own
  // text here or it could not be told apart when read back.
  return origin == MessageOrigin::received ? "received" : "reconstructed";
}

std::optional<MessageOrigin> messageOriginFromRaw(std::string_view text) {
  for (MessageOrigin origin : messageorigin::allCases)
    if (rawValue(origin) == text) return origin;
  return std::nullopt;
}

ImportError ImportError::unreadable(std::string path) {
  // The message must be built before path is moved into the error; the other factories keep the
  // same order.
  LocalizedMessage message("Cannot read %@", path);
  return ImportError(Kind::unreadable, std::move(path), std::move(message));
}

ImportError ImportError::unsupported(std::string path) {
  LocalizedMessage message("Unsupported mail source at %@", path);
  return ImportError(Kind::unsupported, std::move(path), std::move(message));
}

ImportError ImportError::damagedManifest(std::string path, std::string fault) {
  // The size bound is said in words of this program, translated with the sentence; the
  // decoder's own descriptions stay as it gives them.
  constexpr std::string_view sizePrefix = "it is ", sizeSuffix = " bytes, more than the 96 MiB a manifest may hold";
  // A fault "it is 104857600 bytes, more than the 96 MiB a manifest may hold" passes on just
  // "104857600". Prefix and suffix could share a blank, as in "it is bytes, ..."; the length test
  // rules that out, as the unsigned subtraction would otherwise wrap around.
  LocalizedMessage message =
      fault.starts_with(sizePrefix) && fault.ends_with(sizeSuffix) && fault.size() > sizePrefix.size() + sizeSuffix.size()
          ? LocalizedMessage("%1$@ cannot be read as the manifest of a portable export (it is %2$@ bytes, more than "
                             "the 96 MiB a manifest may hold). Nothing was imported; export the messages again, or "
                             "move the manifest aside to import the folder's files as a folder of messages.",
                             path,
                             fault.substr(sizePrefix.size(), fault.size() - sizePrefix.size() - sizeSuffix.size()))
          : LocalizedMessage(
                "%1$@ cannot be read as the manifest of a portable export (%2$@). Nothing was imported; export the "
                "messages again, or move the manifest aside to import the folder's files as a folder of messages.",
                path, fault);
  ImportError error(Kind::damagedManifest, std::move(path), std::move(message));
  // The fault is kept whole, with the prefix and suffix that were cut for the sentence.
  error.fault = std::move(fault);
  return error;
}

ImportError ImportError::holdsPortableExports(std::string path, std::vector<std::string> exports) {
  std::string listed;
  for (const std::string& folder : exports) listed += (listed.empty() ? "" : ", ") + folder;
  LocalizedMessage message(
      "%1$@ holds portable exports, which are imported one at a time so that they keep their mailboxes and flags: "
      "%2$@. Nothing was imported; import each export on its own.",
      path, listed);
  ImportError error(Kind::holdsPortableExports, std::move(path), std::move(message));
  error.exports = std::move(exports);
  return error;
}

ImportError ImportError::cancelled() {
  return ImportError(Kind::cancelled, std::string(), LocalizedMessage("Import cancelled"));
}

std::string SourceMessage::tooLargeText(std::uint64_t size, std::uint64_t limit) {
  return "the message is " + std::to_string(size) + " bytes, more than the " +
         limitText(static_cast<std::int64_t>(std::min<std::uint64_t>(limit, INT64_MAX))) +
         " a message of the archive can hold";
}

std::string MissingAttachment::Reason::text() const {
  switch (kind) {
    case Kind::byReference: {
      std::string t = "attached by reference, not stored in the source";
      // The path is optional even for this kind; without it the text ends after "source".
      if (path) t += ": " + *path;
      return t;
    }
    case Kind::unreadable: return "could not be read from the source";
    case Kind::embeddedObject: return "an embedded OLE object, not converted";
    case Kind::tooLarge: return "larger than 1 GB, not read";
    case Kind::notInArchive: return "not found in the archive file";
    case Kind::beyondBound: return "unpacks to more than the archive file's size can account for, not read";
    case Kind::beyondMessage:
      return "with it the message would be larger than the " + std::string(SourceMessage::largestArchivedText) +
             " the archive holds, not carried";
  }
  return {};
}

std::string MissingAttachment::headerValue() const {
  std::string value = "\"";
  if (name) {
    // A double quote in the name becomes an apostrophe, as double quotes mark where the name
    // starts and ends: a"b.pdf is written "a'b.pdf".
    for (char c : *name) value.push_back(c == '"' ? '\'' : c);
  } else {
    value += "(no name)";
  }
  value += "\"; ";
  value += reason.text();
  return value;
}

}  // namespace vb
