#include "MailFormats/Outlook/OlmReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <set>
#include <unordered_map>
#include <vector>

#include "Foundation/Unicode.h"
#include "Foundation/WorkMeter.h"
#include "MailFormats/Attachments/ZipReader.h"
#include "MailFormats/Import/ImportSupport.h"
#include "MailFormats/Outlook/OlmMessage.h"
#include "MailFormats/Outlook/OutlookMediaType.h"

namespace vb {
namespace {

constexpr std::string_view messagesFolder = "com.microsoft.__Messages";
// What a rebuilt message's header fields and MIME framing may take beside its texts and
// its attachments' encoded bytes.
constexpr std::uint64_t rebuiltMessageRoom = std::uint64_t{8} << 20;
constexpr std::string_view attachmentsFolder = "com.microsoft.__Attachments";

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > at) parts.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  return parts;
}

std::optional<std::size_t> lastMessagesComponent(const std::vector<std::string_view>& parts) {
  for (std::size_t i = parts.size(); i-- > 0;)
    if (parts[i] == messagesFolder) return i;
  return std::nullopt;
}

std::string lastComponentOf(std::string_view path) {
  auto parts = components(path);
  return parts.empty() ? std::string() : std::string(parts.back());
}

// The members by every ending of their names that starts after a "/", for resolving
// attachment paths without scanning all names per reference: the names reversed and
// sorted, so that the names ending in "/" + path are one range found by binary search.
// Of several, the one whose reversed name sorts first is taken, the same on every run.
class MemberSuffixes {
 public:
  explicit MemberSuffixes(const ZipReader::Index& index) {
    reversed_.reserve(index.members().size());
    for (const auto& [name, member] : index.members()) reversed_.emplace_back(name.rbegin(), name.rend());
    std::sort(reversed_.begin(), reversed_.end());
  }

  // A member whose name is longer than "/" + path and ends with it.
  std::optional<std::string> find(const std::string& path) const {
    const std::string key = std::string(path.rbegin(), path.rend()) + "/";
    for (auto it = std::lower_bound(reversed_.begin(), reversed_.end(), key);
         it != reversed_.end() && it->starts_with(key); ++it) {
      if (it->size() > key.size()) return std::string(it->rbegin(), it->rend());
    }
    return std::nullopt;
  }

 private:
  std::vector<std::string> reversed_;
};

// How a refusal names the message: its subject and date, as far as it has them.
std::string described(const OLMMessage& message) {
  std::string text = message.subject.empty() ? std::string("a message without subject")
                                             : "the message \"" + message.subject + "\"";
  const std::optional<Date> when = message.sent ? message.sent : message.received;
  if (when) text += " of " + OLMMessage::rfc2822(when);
  return text;
}

}  // namespace

OLMReader::OLMReader(std::filesystem::path path) : OLMReader(std::move(path), ReadBudget{}) {}

OLMReader::OLMReader(std::filesystem::path path, ReadBudget budget) : path_(std::move(path)), budget_(budget) {
  struct stat status {};
  int fd = -1;
  if (importsupport::openRegularFile(path_, true, fd, status)) throw ImportError::unreadable(path_.filename().string());
  file_.reset(fd);
  size_ = static_cast<std::uint64_t>(status.st_size);
}

ZipReader::Source OLMReader::archive() const { return ZipReader::Source::file(file_.get(), size_); }

bool OLMReader::looksLikeOLM(const std::filesystem::path& path) {
  if (unicode::asciiLowercased(path.extension().string()) != ".olm") return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  char head[2];
  const ssize_t n = ::read(fd, head, 2);
  ::close(fd);
  return n == 2 && head[0] == 'P' && head[1] == 'K';
}

bool OLMReader::isMessage(std::string_view memberName) {
  auto parts = components(memberName);
  if (parts.empty()) return false;
  bool inMessages = false;
  for (auto p : parts) {
    if (p == attachmentsFolder) return false;
    if (p == messagesFolder) inMessages = true;
  }
  const std::string_view file = parts.back();
  return inMessages && file.size() >= 12 && file.substr(0, 8) == "message_" && file.substr(file.size() - 4) == ".xml";
}

std::optional<std::string> OLMReader::account(std::string_view memberName) {
  auto parts = components(memberName);
  auto index = lastMessagesComponent(parts);
  if (!index || *index == 0) return std::nullopt;
  return std::string(parts[*index - 1]);
}

std::string OLMReader::mailbox(std::string_view memberName, bool prefixingAccount) {
  auto parts = components(memberName);
  auto index = lastMessagesComponent(parts);
  if (!index) return "Imported";
  std::vector<std::string> path;
  if (prefixingAccount)
    if (auto a = account(memberName)) path.push_back(*a);
  for (std::size_t i = *index + 1; i + 1 < parts.size(); ++i) path.emplace_back(parts[i]);
  if (path.empty()) return "Imported";
  std::string joined;
  for (const auto& p : path) joined += (joined.empty() ? "" : "/") + p;
  return joined;
}

std::string OLMReader::mimeType(std::string_view filename) { return OutlookMediaType::forFilename(filename); }

std::int64_t OLMReader::estimatedCount() const {
  std::int64_t count = 0;
  for (const auto& name : ZipReader::names(archive()))
    if (isMessage(name)) ++count;
  return count;
}

void OLMReader::forEachMessage(const Body& body) const { forEachMessage(body, [](const std::string&) {}); }

void OLMReader::forEachMessage(const Body& body, const Unreadable& unreadable) const {
  const ZipReader::Index index(archive());
  std::set<std::string> accounts;
  for (const auto& [name, member] : index.members())
    if (isMessage(name))
      if (auto a = account(name)) accounts.insert(*a);
  const bool prefixingAccount = accounts.size() > 1;
  const std::string archiveName = path_.filename().string();
  const MemberSuffixes suffixes(index);
  WorkMeter walk(archiveName, size_,
                 {.factor = static_cast<std::uint64_t>(budget_.walkFactor),
                  .allowance = static_cast<std::uint64_t>(budget_.walkAllowance)});

  std::set<std::string> unpackedOnce;  // the attachment members unpacked so far

  auto resolve = [&](const std::string& path) -> std::optional<std::string> {
    if (index.contains(path)) return path;
    return suffixes.find(path);
  };

  // Message texts count against the walk's budget before they are unpacked.
  const ZipReader::ReadCheck withinBudget = [&](const ZipReader::Member& member) -> std::optional<std::string> {
    const auto size = static_cast<std::uint64_t>(member.uncompressedSize);
    if (!walk.fits(size)) return "more than the archive's size can account for";
    walk.charge(size);
    return std::nullopt;
  };

  // A message's XML is unpacked up to the size of a message the archive holds: its texts
  // cannot make a smaller message than they are.
  ZipReader::forEachEntry(
      archive(), largestMessage(), [](const std::string& name) { return isMessage(name); }, withinBudget,
      [&](const std::string& name, const std::string& reason) { unreadable(archiveName + ", " + name + ": " + reason); },
      [&](ZipReader::Entry&& entry) {
        auto message = OLMMessage::parse(entry.data);
        // The record holds the texts now: the XML goes before the message is rebuilt.
        Bytes().swap(entry.data);
        if (!message) {
          unreadable(archiveName + ", " + entry.name + ": not a message this reads");
          return true;
        }
        const std::string folder = mailbox(entry.name, prefixingAccount);
        std::vector<std::optional<std::string>> members;
        members.reserve(message->attachments.size());
        for (const auto& ref : message->attachments)
          members.push_back(ref.path ? resolve(*ref.path) : std::nullopt);
        // The texts come first: a message whose texts alone the archive cannot hold is
        // refused before any of its attachments is unpacked. The attachments follow while
        // the message still holds them, told from the directory alone; the rest are named
        // in the message as left out, as the PST reader does.
        const auto largest = static_cast<std::uint64_t>(largestMessage());
        const std::uint64_t holds = largest - std::min(rebuiltMessageRoom, largest);
        std::uint64_t rebuilt = message->plainBody.size() + message->htmlBody.size();
        if (rebuilt > holds) {
          unreadable(archiveName + ", " + folder + ", " + described(*message) + " (" + entry.name +
                     "): its text comes to " + std::to_string(rebuilt) + " bytes, more than the " +
                     (largestMessage() == SourceMessage::largestArchived
                          ? std::string(SourceMessage::largestArchivedText)
                          : std::to_string(largestMessage()) + " bytes") +
                     " a message of the archive can hold");
          return true;
        }
        std::vector<bool> fits(members.size(), false);
        for (std::size_t i = 0; i < members.size(); ++i) {
          if (!members[i]) continue;
          const ZipReader::Member& listed = index.members().at(*members[i]);
          if (listed.uncompressedSize > maximumAttachmentBytes) continue;
          // A damaged member takes no room: it is named as unreadable when it is unpacked.
          const std::uint64_t encoded =
              listed.damaged ? 0 : MIMEBuilder::encodedLength(static_cast<std::size_t>(listed.uncompressedSize));
          fits[i] = rebuilt + encoded <= holds;
          if (fits[i]) rebuilt += encoded;
        }
        std::vector<MIMEBuilder::Attachment> carried;
        std::vector<MissingAttachment> missing;
        // Each attachment carried is unpacked once and moved into the message; a member that
        // several references carried name is kept for the references still to come.
        std::unordered_map<std::string, std::size_t> namings;
        for (std::size_t i = 0; i < members.size(); ++i)
          if (fits[i]) ++namings[*members[i]];
        std::unordered_map<std::string, Bytes> unpacked;
        for (std::size_t i = 0; i < message->attachments.size(); ++i) {
          const auto& ref = message->attachments[i];
          if (!ref.path) {
            missing.push_back({ref.name, MissingAttachment::Reason::notInArchive()});
            continue;
          }
          const auto& member = members[i];
          if (!member) {
            std::optional<std::string> name = ref.name;
            if (!name) {
              std::string last = lastComponentOf(*ref.path);
              if (!last.empty()) name = last;
            }
            missing.push_back({name, MissingAttachment::Reason::notInArchive()});
            continue;
          }
          std::string filename = ref.name.value_or(lastComponentOf(*member));
          if (filename.empty()) filename = "attachment";
          const std::int64_t size = index.members().at(*member).uncompressedSize;
          if (size > maximumAttachmentBytes) {
            missing.push_back({filename, MissingAttachment::Reason::tooLarge()});
            continue;
          }
          if (!fits[i]) {
            missing.push_back({filename, MissingAttachment::Reason::beyondMessage()});
            continue;
          }
          const std::size_t laterNamings = --namings[*member];
          // A member's first unpacking is carried whatever it unpacks to: it is a file of its
          // own. Every further copy, in this message or another, counts against the walk.
          const bool again = !unpackedOnce.insert(*member).second;
          if (again && !walk.fits(static_cast<std::uint64_t>(size))) {
            missing.push_back({filename, MissingAttachment::Reason::beyondBound()});
            continue;
          }
          Bytes bytes;
          if (auto kept = unpacked.find(*member); kept != unpacked.end()) {
            bytes = laterNamings > 0 ? kept->second : std::move(kept->second);
            if (laterNamings == 0) unpacked.erase(kept);
          } else {
            auto read = index.data(*member, maximumAttachmentBytes);
            if (!read) {
              missing.push_back({filename, MissingAttachment::Reason::unreadable()});
              continue;
            }
            if (laterNamings > 0) unpacked.emplace(*member, *read);
            bytes = std::move(*read);
          }
          if (again) walk.charge(static_cast<std::uint64_t>(size));
          std::optional<std::string> contentID;
          if (ref.contentID && message->htmlBody.find("cid:" + *ref.contentID) != std::string::npos)
            contentID = ref.contentID;
          const bool isInline = contentID.has_value();
          std::string type = ref.contentType ? *ref.contentType : mimeType(filename);
          carried.emplace_back(std::move(filename), std::move(type), std::move(contentID), isInline, std::move(bytes));
        }
        unpacked.clear();
        MessageFlagSet flags;
        if (message->isRead) flags.insert(MessageFlag::seen);
        const std::optional<Date> internalDate = message->sent ? message->sent : message->received;
        const std::string named = described(*message);
        SourceMessage source(std::move(*message).message(std::move(carried), missing), folder, std::move(flags),
                             internalDate, entry.name, "olm://" + archiveName + "/" + entry.name,
                             MessageOrigin::reconstructed, std::string("olm"));
        // What the archive file should have held and did not give: named for the import.
        for (const MissingAttachment& gone : missing)
          if (gone.reason.kind != MissingAttachment::Reason::Kind::byReference)
            source.leftOutAttachments.push_back(archiveName + ", " + folder + ", " + named + ": attachment " +
                                                gone.headerValue());
        return body(std::move(source));
      });
}

}  // namespace vb
