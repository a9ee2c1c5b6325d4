#pragma once
// The interface of every mail-source reader. A walk hands the messages one at a time, in
// the reader's order, on the caller's thread; the callback may move out of the message it
// receives. Readers stream: only the message in hand (and, for folder readers, the list
// of names of the current folder) is held in memory, and a message larger than an
// archive stores is reported through `unreadable`, named, as soon as its size is known,
// never read whole.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Foundation/LocalizedMessage.h"

#include "MailFormats/Import/SourceMessage.h"

namespace vb {

class MessageImporter {
 public:
  // Returns true to go on, false to stop the walk at once (without error). An exception
  // it throws ends the walk and reaches the walk's caller unchanged.
  using Body = std::function<bool(SourceMessage&&)>;
  // One item a walk could not hand on: the text that names it and says why
  // ("<path>: <reason>"). A file refused by its size before it was read whole carries its
  // name and first bytes as well (up to 64 KiB, read to name it), from which the caller
  // tells a message too large for the archive from a file that is no mail at all and that
  // it may set aside as such. A receiver that only reports takes the item as its text.
  struct Unread {
    std::string report;
    std::string file;  // empty but for a file refused by its size
    Bytes head;
    // The report as a text to translate, when the reader says why in its own words.
    std::optional<LocalizedMessage> said;
    // A file the walk met and left unread on purpose (mail of another kind, to be imported
    // on its own; hidden; a link leading out), not one it failed to read.
    bool leftOut = false;

    // A file left unread on purpose, with why.
    static Unread leftOutFile(LocalizedMessage why) {
      Unread item(why.text());
      item.said = std::move(why);
      item.leftOut = true;
      return item;
    }

    Unread(std::string report) : report(std::move(report)) {}
    Unread(const char* report) : report(report) {}
    Unread(std::string report, std::string file, Bytes head)
        : report(std::move(report)), file(std::move(file)), head(std::move(head)) {}
    operator const std::string&() const { return report; }
  };
  // Receives one item per thing that cannot be read; the walk goes on.
  using Unreadable = std::function<void(const Unread&)>;

  virtual ~MessageImporter() = default;

  // A short description of the source, such as "mbox: Archive.mbox".
  virtual std::string displayName() const = 0;
  // A cheap estimate of the number of messages, for progress; -1 when unknown.
  virtual std::int64_t estimatedCount() const = 0;
  // The walk. Fails (as a rule with ImportError) for a source that cannot be read at all.
  virtual void forEachMessage(const Body& body) const = 0;
  // The walk with reports of unreadable items. By default those are not reported.
  virtual void forEachMessage(const Body& body, const Unreadable& unreadable) const {
    (void)unreadable;
    forEachMessage(body);
  }

  // The files below its folder that a folder reader's walk reads or names itself, each
  // once; nothing for a reader of anything but a folder. A folder import names every
  // other file it meets (see FolderAccount).
  virtual std::optional<std::vector<std::filesystem::path>> claimedFiles() const { return std::nullopt; }

  // The largest message a walk hands on: the archive's limit, unless set smaller (a test
  // of the refusal need not write half a gigabyte).
  std::int64_t largestMessage() const { return largestMessage_; }
  void setLargestMessage(std::int64_t bytes) { largestMessage_ = bytes; }

 private:
  std::int64_t largestMessage_ = SourceMessage::largestArchived;
};

}  // namespace vb
