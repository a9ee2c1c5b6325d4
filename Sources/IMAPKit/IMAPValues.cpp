/*
 * Gives the value types their text forms and builds, classifies and words the client's errors. An
 * error is made by a factory that fixes its kind, puts a shortened copy of the server's text into
 * the translatable message and keeps the full text beside it. The predicates take a plain
 * std::exception, look for an IMAPError inside it and decide by kind, in one case also by that
 * full text. The description functions go back to the stored parts to choose what a person reads.
 * Folder helpers work from the path, the listed name and the lower-cased attributes.
 */
#include "IMAPKit/IMAPValues.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <iterator>

#include "Foundation/ErrorLine.h"
#include "Foundation/Log.h"
#include "Foundation/Unicode.h"
#include "IMAPKit/ModifiedUTF7.h"

namespace vb {

std::string IMAPServer::description() const {
  return host + ":" + std::to_string(port) + (useTLS ? " (TLS)" : " (plaintext)");
}

bool IMAPServer::isLoopback() const {
  std::string name = host;
  // An IPv6 literal may be written in brackets, so "[::1]" becomes "::1" before the comparison.
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  if (name == "localhost" || name == "::1") return true;
  in_addr address{};
  return ::inet_pton(AF_INET, name.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

std::string_view label(IMAPAccessMode mode) {
  return mode == IMAPAccessMode::readOnly ? "read-only" : "read-write";
}

IMAPFolder IMAPFolder::named(std::string path) {
  IMAPFolder folder;
  folder.path = std::move(path);
  // wireName stays empty, which makes commandName() encode the path instead of sending a listed
  // name.
  folder.delimiter = "/";
  return folder;
}

std::string IMAPFolder::commandName() const { return wireName.empty() ? ModifiedUTF7::encode(path) : wireName; }

bool IMAPFolder::isSelectable() const {
  // The match is exact, so it relies on the attributes being held lower-cased with their
  // backslash.
  return !attributes.contains("\\noselect") && !attributes.contains("\\nonexistent");
}

bool IMAPFolder::isInbox() const { return unicode::uppercased(path) == "INBOX"; }

std::optional<std::string> IMAPFolder::specialUse() const {
  static constexpr std::array<std::string_view, 7> uses{"all", "archive", "drafts", "flagged",
                                                        "junk", "sent", "trash"};
  for (std::string_view use : uses)
    if (attributes.contains("\\" + std::string(use))) return std::string(use);
  return std::nullopt;
}

// Returns the last non-empty part of the path: with "/" as delimiter, "Work/2024/" gives "2024".
// Only the first byte of the delimiter is used. A path made of delimiters alone has no such part
// and is returned whole.
std::string IMAPFolder::displayName() const {
  if (delimiter.empty()) return path;
  char cut = delimiter[0];
  std::string last;
  std::size_t start = 0;
  // At start == path.size() the search finds nothing and start moves one past the end, so the loop
  // ends for an empty path too.
  while (start <= path.size()) {
    std::size_t end = path.find(cut, start);
    if (end == std::string::npos) end = path.size();
    if (end > start) last = path.substr(start, end - start);
    start = end + 1;
  }
  return last.empty() ? path : last;
}

std::optional<std::string> IMAPDiagnostic::detail() const {
  if (!detailMessage) return std::nullopt;
  return detailMessage->text();
}

std::vector<std::string> IMAPDiagnostic::hints() const {
  std::vector<std::string> texts;
  for (const auto& hint : hintMessages) texts.push_back(hint.text());
  return texts;
}

std::string IMAPDiagnostic::combined() const {
  std::vector<std::string> lines{summary(), detail().value_or("")};
  for (const auto& hint : hints()) lines.push_back("\u2022 " + hint);
  std::string out;
  for (const auto& line : lines) {
    if (line.empty()) continue;
    if (!out.empty()) out += "\n";
    out += line;
  }
  return out;
}

std::string IMAPError::shownServerText(std::string_view text) {
  std::string repaired = unicode::repairUTF8(text);
  std::string shown = unicode::prefixCharacters(repaired, shownServerCharacters);
  // The cut is detected against the repaired text, since repairing may itself change the length in
  // bytes.
  return shown.size() < repaired.size() ? shown + "\u2026" : shown;
}

IMAPError IMAPError::carrying(Kind kind, const char* format, std::string text) {
  // The message must be built before the text is moved into text_ on the next line; the other way
  // round it would show an emptied string.
  IMAPError e(kind, LocalizedMessage(format, shownServerText(text)));
  e.text_ = std::move(text);
  return e;
}

IMAPError IMAPError::connectionFailed(std::string text) { return carrying(Kind::connectionFailed, "Connection failed: %@", std::move(text)); }

IMAPError IMAPError::diagnosed(IMAPDiagnostic diagnostic) {
  // The summary becomes the message here, before the move; errorDescription() later shows the
  // whole diagnosis.
  IMAPError e(Kind::diagnosed, diagnostic.summaryMessage);
  e.diagnostic_ = std::move(diagnostic);
  return e;
}

IMAPError IMAPError::timedOut(std::string text) { return carrying(Kind::timedOut, "Timed out waiting for %@", std::move(text)); }

IMAPError IMAPError::protocolViolation(std::string text) { return carrying(Kind::protocolViolation, "The server sent something unexpected: %@", std::move(text)); }

IMAPError IMAPError::commandFailed(std::string command, std::string response) {
  IMAPError e(Kind::commandFailed, LocalizedMessage("%1$@ failed: %2$@", command, shownServerText(response)));
  e.command_ = std::move(command);
  e.text_ = std::move(response);
  return e;
}

namespace {

// How servers say that a mailbox does not exist, lower-cased: the response code of RFC
// 5530, and the words of those that send none (Dovecot: "Mailbox doesn't exist: Name").
constexpr std::string_view missingMailboxWords[] = {"[nonexistent]", "doesn't exist", "does not exist",
                                                     "no such mailbox"};

// The server's words in a tagged line "<tag> NO|BAD [code] words (timing secs)."; empty
// when nothing is left.
std::string serverWords(std::string_view line) {
  // Drops everything through the next space, or the whole line when there is none, so "A5 NO" ends
  // up empty.
  auto skipWord = [&] {
    const std::size_t space = line.find(' ');
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  };
  skipWord();  // the tag
  const std::string_view status = line.substr(0, line.find(' '));
  if (unicode::asciiEqualsIgnoringCase(status, "NO") || unicode::asciiEqualsIgnoringCase(status, "BAD")) skipWord();
  auto trimEnd = [&] {
    while (!line.empty() && (line.back() == ' ' || line.back() == '.' || line.back() == '\r' || line.back() == '\n'))
      line.remove_suffix(1);
  };
  // Trimming comes first because a full stop or line ending after the timing note would hide the "
  // secs)" ending.
  trimEnd();
  constexpr std::string_view secs = " secs)";
  if (const std::size_t open = line.rfind('('); open != std::string_view::npos && line.ends_with(secs)) {
    const std::string_view timing = line.substr(open + 1, line.size() - open - 1 - secs.size());
    // Only digits, dots, plus signs and spaces count as a timing. "A5 NO Mailbox is gone (0.001 +
    // 0.000 secs)." becomes "Mailbox is gone", while "(retry in 5 secs)" stays because of its
    // letters. The subtraction above cannot wrap: the suffix holds no "(", so the bracket found
    // lies before it.
    if (timing.find_first_not_of("0123456789.+ ") == std::string_view::npos) {
      line = line.substr(0, open);
      trimEnd();
    }
  }
  return std::string(line);
}

}  // namespace

std::string IMAPError::plainDescription() const {
  if (kind_ != Kind::commandFailed) return errorDescription();
  const std::string words = serverWords(text_);
  // The words are stripped first and shortened afterwards, so the tag and timing take none of the
  // shown characters. With no words left, the ordinary description is used.
  return words.empty() ? errorDescription() : command_ + " failed: " + shownServerText(words);
}

std::string IMAPError::lineFor(const std::exception& error) {
  if (const auto* imap = dynamic_cast<const IMAPError*>(&error)) return log::readableLine(imap->plainDescription());
  return errorLine(error);
}

IMAPError IMAPError::authenticationFailed(std::string text) { return carrying(Kind::authenticationFailed, "Authentication rejected: %@", std::move(text)); }

IMAPError IMAPError::tlsRequired(std::string text) { return carrying(Kind::tlsRequired, "%@", std::move(text)); }

IMAPError IMAPError::unsupported(std::string text) { return carrying(Kind::unsupported, "Unsupported: %@", std::move(text)); }

IMAPError IMAPError::notConnected() { return IMAPError(Kind::notConnected, LocalizedMessage("Not connected to the server")); }

IMAPError IMAPError::cancelled() { return IMAPError(Kind::cancelled, LocalizedMessage("Cancelled")); }

bool IMAPError::isCancellation(const std::exception& error) {
  // The pointer form of dynamic_cast yields null for an error of another type, which then counts
  // as no match instead of throwing.
  const auto* imap = dynamic_cast<const IMAPError*>(&error);
  return imap && imap->kind() == Kind::cancelled;
}

IMAPError IMAPError::messageTooLarge(std::uint64_t size, std::uint64_t limit) {
  IMAPError e(Kind::messageTooLarge, LocalizedMessage("%@", SourceMessage::tooLargeText(size, limit)));
  // text() carries the announced size as decimal digits, without the limit.
  e.text_ = std::to_string(size);
  return e;
}

bool IMAPError::isRefusal(const std::exception& error) {
  const auto* imap = dynamic_cast<const IMAPError*>(&error);
  return imap && (imap->kind() == Kind::protocolViolation || imap->kind() == Kind::messageTooLarge);
}

bool IMAPError::isTimeout(const std::exception& error) {
  const auto* imap = dynamic_cast<const IMAPError*>(&error);
  return imap && imap->kind() == Kind::timedOut;
}

bool IMAPError::isMissingMailbox(const std::exception& error) {
  const auto* imap = dynamic_cast<const IMAPError*>(&error);
  if (!imap || imap->kind() != Kind::commandFailed) return false;
  // Searches the full response, not the shortened one, so a phrase beyond the shown characters
  // still counts. Lower-casing lets "[NONEXISTENT]" match the list, whose entries must therefore
  // stay lower-case.
  const std::string words = unicode::asciiLowercased(imap->text());
  return std::any_of(std::begin(missingMailboxWords), std::end(missingMailboxWords),
                     [&](std::string_view said) { return words.find(said) != std::string::npos; });
}

std::string IMAPError::errorDescription() const {
  // Only diagnosed() fills diagnostic_, so errors of the other kinds fall through to their own
  // message.
  if (diagnostic_) return diagnostic_->combined();
  return message().text();
}

}  // namespace vb
