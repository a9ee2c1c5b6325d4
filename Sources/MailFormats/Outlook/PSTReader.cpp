#include "MailFormats/Outlook/PSTReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "Foundation/Unicode.h"
#include "MailFormats/Outlook/OutlookMediaType.h"
#include "MailFormats/Outlook/PSTHeap.h"
#include "MailFormats/Outlook/PSTTable.h"

namespace vb {

namespace {

constexpr std::uint32_t kMessageStore = 0x21;
constexpr std::uint32_t kRecipientTable = 0x692;
constexpr std::uint16_t kIpmSubtreeEntryID = 0x35E0;
constexpr std::uint16_t kDisplayName = 0x3001;
constexpr std::uint16_t kAttachLongFilename = 0x3707;
constexpr std::uint16_t kAttachFilename = 0x3704;
constexpr std::uint16_t kAttachContentID = 0x3712;
constexpr std::uint16_t kAttachMethod = 0x3705;
constexpr std::uint16_t kAttachLongPathname = 0x370D;
constexpr std::uint16_t kAttachPathname = 0x3708;
constexpr std::uint16_t kAttachData = 0x3701;
constexpr std::uint16_t kAttachMimeTag = 0x370E;
constexpr std::uint16_t kSubject = 0x0037;
constexpr int kMaximumFolderLevels = 32;

bool isNodeType(std::uint32_t nid, std::uint32_t type) { return (nid & 0x1F) == type; }

// What a rebuilt message keeps for its headers and bodies besides its attachments.
constexpr std::uint64_t kMessageRoom = std::uint64_t{8} << 20;

std::optional<std::string> nameOf(const PSTProperties& attachment) {
  if (auto name = attachment.text(kAttachLongFilename)) return name;
  return attachment.text(kAttachFilename);
}

}  // namespace

// What one store message's walk keeps across its properties, recipients, attachments and
// embedded messages: one read budget for all of them, and the subnodes already assembled.
struct PSTReader::Walk {
  // Subnode data up to this size are kept for the rest of the message; larger ones are
  // read again (and paid for again) when named again.
  static constexpr std::size_t maximumCachedBytes = std::size_t{1} << 20;

  explicit Walk(const PSTFile& file, WorkMeter* total = nullptr) : budget(file.newBudget(total)) {}

  std::string where;  // "<file>, message <nid>"
  PSTFile::ReadBudget budget;
  std::unordered_map<std::uint64_t, Bytes> subnodes;  // by data BID
  // What the attachments carried so far add to the rebuilt message, base64 encoded.
  std::uint64_t carriedBytes = 0;
  int embeddedLeft = maximumEmbeddedMessages;
  std::set<std::uint64_t> embeddedSeen;  // data BIDs of the embedded messages rebuilt
  // The attachments the message names but does not carry, each with why.
  std::vector<std::string> leftOut;

  void report(const std::optional<std::string>& name, const std::string& reason) {
    leftOut.push_back("attachment \"" + name.value_or("(no name)") + "\" " + reason);
  }
};

bool PSTReader::looksLikePST(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  char magic[4];
  const ssize_t got = ::read(fd, magic, sizeof magic);
  ::close(fd);
  return got == 4 && std::string_view(magic, 4) == "!BDN";
}

PSTReader::PSTReader(std::filesystem::path path) : PSTReader(std::move(path), WalkBudget{}) {}

PSTReader::PSTReader(std::filesystem::path path, WalkBudget budget) : path_(std::move(path)), budget_(budget) {
  isOST_ = unicode::asciiLowercased(path_.extension().string()) == ".ost";
  try {
    file_ = std::make_shared<const PSTFile>(path_);
  } catch (const PSTFile::Failure& failure) {
    throw ImportError::unsupported(fileName() + ": " + failure.what());
  }
}

std::string PSTReader::displayName() const { return isOST_ ? "Outlook offline store" : "Outlook personal store"; }

std::int64_t PSTReader::estimatedCount() const { return static_cast<std::int64_t>(messageNIDs().size()); }

std::vector<std::uint32_t> PSTReader::messageNIDs() const {
  std::vector<std::uint32_t> nids;
  for (const auto& [nid, node] : file_->nodes()) {
    if (isNodeType(nid, 4)) nids.push_back(nid);
  }
  std::sort(nids.begin(), nids.end());
  return nids;
}

// Property records and attachments that name one subnode get it from the walk's cache;
// every copy handed out is charged to the message's budget all the same.
PSTProperties::SubnodeData PSTReader::subnodeData(const PSTFile::SubnodeMap& map, Walk& walk) const {
  return [this, &map, &walk](std::uint32_t nid) {
    const auto found = map.find(nid);
    if (found == map.end() || found->second.data == 0) return Bytes();
    const std::uint64_t bid = found->second.data & ~std::uint64_t{1};
    if (const auto cached = walk.subnodes.find(bid); cached != walk.subnodes.end()) {
      walk.budget.spend(cached->second.size());
      return cached->second;
    }
    Bytes data = file_->subnodeData(found->second.data, walk.budget);
    if (data.size() <= Walk::maximumCachedBytes) walk.subnodes.emplace(bid, data);
    return data;
  };
}

PSTProperties PSTReader::propertiesOf(std::vector<Bytes> blocks, const PSTFile::SubnodeMap& map, Walk& walk) const {
  const PSTHeap heap(std::move(blocks), file_->pageSize() == 4096);
  return PSTProperties(heap, subnodeData(map, walk));
}

PSTFile::SubnodeMap PSTReader::subnodes(std::uint32_t nid, Walk& walk) const {
  const auto found = file_->nodes().find(nid);
  return found == file_->nodes().end() ? PSTFile::SubnodeMap() : file_->subnodesOfBlock(found->second.subBID, walk.budget);
}

PSTProperties PSTReader::properties(std::uint32_t nid, const PSTFile::SubnodeMap& map, Walk& walk) const {
  const auto found = file_->nodes().find(nid);
  auto blocks = found == file_->nodes().end() ? std::vector<Bytes>()
                                              : file_->subnodeBlocks(found->second.dataBID, walk.budget);
  if (blocks.empty()) throw PSTFile::Failure::damaged("node " + std::to_string(nid) + " has no data");
  return propertiesOf(std::move(blocks), map, walk);
}

PSTProperties PSTReader::properties(const PSTFile::SubnodeRef& subnode, Walk& walk) const {
  auto blocks = file_->subnodeBlocks(subnode.data, walk.budget);
  if (blocks.empty()) throw PSTFile::Failure::damaged("a subnode with no data");
  return propertiesOf(std::move(blocks), file_->subnodesOfBlock(subnode.sub, walk.budget), walk);
}

std::optional<std::uint32_t> PSTReader::visibleTop() const {
  try {
    Walk walk(*file_);
    const auto entryID = properties(kMessageStore, subnodes(kMessageStore, walk), walk).binary(kIpmSubtreeEntryID);
    if (entryID && entryID->size() >= 24) return PSTFile::read32(*entryID, 20);
  } catch (const PSTFile::Failure&) {
    // Without the top folder's number, folder paths start at the store's root; no message is lost.
  }
  return std::nullopt;
}

std::vector<PSTRecipient> PSTReader::recipients(const PSTFile::SubnodeMap& map, Walk& walk) const {
  const auto entry = map.find(kRecipientTable);
  if (entry == map.end()) return {};
  try {
    auto blocks = file_->subnodeBlocks(entry->second.data, walk.budget);
    if (blocks.empty()) return {};
    const PSTHeap heap(std::move(blocks), file_->pageSize() == 4096);
    PSTFile::SubnodeMap tableMap;
    try {
      tableMap = file_->subnodesOfBlock(entry->second.sub, walk.budget);
    } catch (const PSTFile::Failure&) {
      // Recipients are a best effort, as the whole table is below: the rows its heap holds are still read.
    }
    const auto blocksOf = [&](std::uint32_t nid) {
      const auto found = tableMap.find(nid);
      return found == tableMap.end() ? std::vector<Bytes>() : file_->subnodeBlocks(found->second.data, walk.budget);
    };
    return PSTRecipient::read(PSTTable(heap, blocksOf, subnodeData(tableMap, walk)));
  } catch (const PSTFile::Failure&) {
    return {};
  }
}

std::string PSTReader::folderName(std::uint32_t nid) const {
  try {
    const auto found = file_->nodes().find(nid);
    if (found == file_->nodes().end() || found->second.dataBID == 0) return "";
    Walk walk(*file_);
    return properties(nid, subnodes(nid, walk), walk).text(kDisplayName).value_or("");
  } catch (const PSTFile::Failure&) {
    return "";
  }
}

std::string PSTReader::folderPath(std::uint32_t nid, std::optional<std::uint32_t> top,
                                  std::unordered_map<std::uint32_t, std::string>& names) const {
  const auto& nodes = file_->nodes();
  const auto message = nodes.find(nid);
  if (message == nodes.end() || message->second.parentNID == 0) return "Imported";
  std::vector<std::string> collected;
  std::uint32_t folder = message->second.parentNID;
  for (int level = 0; level < kMaximumFolderLevels; ++level) {
    if (top && folder == *top) break;
    auto cached = names.find(folder);
    if (cached == names.end()) cached = names.emplace(folder, folderName(folder)).first;
    const std::string& name = cached->second;
    if (name == "IPM_SUBTREE") break;
    if (!name.empty()) collected.push_back(name);
    const auto node = nodes.find(folder);
    if (node == nodes.end() || node->second.parentNID == folder || node->second.parentNID == 0) break;
    folder = node->second.parentNID;
  }
  if (collected.empty()) return "Imported";
  std::string path;
  for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
    if (!path.empty()) path += "/";
    path += *it;
  }
  return path;
}

std::optional<PSTReader::Embedded> PSTReader::embeddedMessage(const PSTProperties& attachment, const PSTFile::SubnodeRef& ref,
                                                int depth, Walk& walk) const {
  const auto* data = attachment.value(kAttachData);
  if (!data || !data->object() || ref.sub == 0) return std::nullopt;
  const auto inner = file_->subnodesOfBlock(ref.sub, walk.budget);
  const auto found = inner.find(data->object()->nid);
  if (found == inner.end()) return std::nullopt;
  // A store that makes messages embed each other, or one message many times over, would
  // otherwise multiply the work: each embedded message is rebuilt once, and only so many.
  if (walk.embeddedLeft <= 0 || !walk.embeddedSeen.insert(found->second.data & ~std::uint64_t{1}).second) {
    return std::nullopt;
  }
  --walk.embeddedLeft;
  auto blocks = file_->subnodeBlocks(found->second.data, walk.budget);
  if (blocks.empty()) return std::nullopt;
  const auto map = file_->subnodesOfBlock(found->second.sub, walk.budget);
  PSTMessage message{propertiesOf(std::move(blocks), map, walk), {}};
  const Attachments nested = attachments(map, depth + 1, walk);
  std::optional<std::string> subject;
  if (const auto* v = message.properties.value(kSubject); v && v->text()) subject = message.subject();
  return Embedded{message.build(nested.carried, nested.missing), std::move(subject)};
}

PSTReader::Attachments PSTReader::attachments(const PSTFile::SubnodeMap& map, int depth, Walk& walk) const {
  Attachments out;
  const auto missing = [&](std::optional<std::string> name, MissingAttachment::Reason reason) {
    out.missing.push_back(MissingAttachment{std::move(name), std::move(reason)});
  };
  // Whether an attachment of `size` bytes still fits a message the archive can hold; one
  // that does not is named in the message instead, and reported.
  const auto fitsTheMessage = [&](const std::string& name, std::size_t size) {
    const std::uint64_t encoded = MIMEBuilder::encodedLength(size);
    if (walk.carriedBytes + encoded <= static_cast<std::uint64_t>(SourceMessage::largestArchived) - kMessageRoom) {
      walk.carriedBytes += encoded;
      return true;
    }
    missing(name, MissingAttachment::Reason::beyondMessage());
    walk.report(name, "is left out: with it the message would be larger than the " +
                          std::string(SourceMessage::largestArchivedText) + " the archive holds");
    return false;
  };
  for (const auto& [nid, ref] : map) {
    if (!isNodeType(nid, 5)) continue;
    PSTProperties props;
    try {
      props = properties(ref, walk);
    } catch (const PSTFile::Failure& failure) {
      // Named by its own name where that can still be read: an attachment left out past
      // the message's budget is a file the user knows by name.
      const std::optional<std::string> name = attachmentName(ref);
      missing(name, MissingAttachment::Reason::unreadable());
      walk.report(name, std::string("could not be read: ") + failure.what());
      continue;
    }
    const std::string name = nameOf(props).value_or("attachment");
    // A message nested deeper than this reader carries keeps a marker for each of its
    // attachments, so that nothing disappears without a trace.
    if (depth >= maximumEmbeddingDepth) {
      missing(name, MissingAttachment::Reason::unreadable());
      walk.report(name, "is inside a message nested deeper than " + std::to_string(maximumEmbeddingDepth) +
                            " levels");
      continue;
    }
    const auto contentID = props.text(kAttachContentID);
    const auto method = props.values.empty() ? std::nullopt : props.integer(kAttachMethod);
    if (method == 2 || method == 3 || method == 4) {
      auto path = props.text(kAttachLongPathname);
      if (!path) {
        if (const auto* v = props.value(kAttachPathname); v && v->text()) path = *v->text();
      }
      missing(name, MissingAttachment::Reason::byReference(std::move(path)));
      continue;
    }
    if (method == 6) {
      missing(name, MissingAttachment::Reason::embeddedObject());
      continue;
    }
    if (method == 5) {
      std::optional<Embedded> rebuilt;
      std::string reason = "could not be read";
      try {
        rebuilt = embeddedMessage(props, ref, depth, walk);
      } catch (const PSTFile::Failure& failure) {
        reason += std::string(": ") + failure.what();
      }
      if (!rebuilt) {
        missing(name, MissingAttachment::Reason::unreadable());
        walk.report(name, reason);
        continue;
      }
      std::string filename = rebuilt->subject.value_or(name);
      if (filename.empty()) filename = "message";
      if (!fitsTheMessage(filename + ".eml", rebuilt->bytes.size())) continue;
      out.carried.push_back(MIMEBuilder::Attachment{filename + ".eml", "message/rfc822", std::nullopt, false,
                                                    std::move(rebuilt->bytes)});
      continue;
    }
    const auto bytes = props.value(kAttachData);
    if (!bytes || !bytes->binary()) {
      missing(name, MissingAttachment::Reason::unreadable());
      walk.report(name, "has no data");
      continue;
    }
    if (!fitsTheMessage(name, bytes->binary()->size())) continue;
    const auto* mimeTag = props.value(kAttachMimeTag);
    std::string type = mimeTag && mimeTag->text() ? *mimeTag->text() : OutlookMediaType::forFilename(name);
    // The data move into the message being built: the properties are not read again.
    Bytes data = std::move(std::get<PSTProperties::Binary>(props.values.at(kAttachData).content).value);
    out.carried.push_back(MIMEBuilder::Attachment{name, std::move(type), contentID, contentID.has_value(), std::move(data)});
  }
  return out;
}

std::optional<std::string> PSTReader::attachmentName(const PSTFile::SubnodeRef& subnode) const {
  try {
    PSTFile::ReadBudget budget = file_->newBudget();
    auto blocks = file_->subnodeBlocks(subnode.data, budget);
    if (blocks.empty()) return std::nullopt;
    const PSTHeap heap(std::move(blocks), file_->pageSize() == 4096);
    // The values kept in subnodes (the data above all) are left out: a name lies in the heap.
    return nameOf(PSTProperties(heap, [](std::uint32_t) { return Bytes(); }));
  } catch (const PSTFile::Failure&) {
    return std::nullopt;
  }
}

void PSTReader::forEachMessage(const Body& body) const { forEachMessage(body, nullptr); }

void PSTReader::forEachMessage(const Body& body, const Unreadable& unreadable) const {
  const auto report = [&](const std::string& text) {
    if (unreadable) unreadable(text);
  };
  std::unordered_map<std::uint32_t, std::string> names;
  const auto top = visibleTop();
  WorkMeter total(fileName(), file_->size(), budget_);
  for (const std::uint32_t nid : messageNIDs()) {
    Walk walk(*file_, &total);
    walk.where = fileName() + ", message " + std::to_string(nid);
    PSTFile::SubnodeMap map;
    PSTProperties props;
    try {
      map = subnodes(nid, walk);
      props = properties(nid, map, walk);
    } catch (const PSTFile::Failure& failure) {
      report(walk.where + ": " + failure.what());
      continue;
    }
    Attachments found;
    try {
      found = attachments(map, 0, walk);
    } catch (const PSTFile::Failure& failure) {
      found.missing.push_back(MissingAttachment{std::nullopt, MissingAttachment::Reason::unreadable()});
      walk.leftOut.push_back(std::string("its attachments could not be read: ") + failure.what());
    }
    std::vector<PSTRecipient> people = recipients(map, walk);
    const PSTMessage message{std::move(props), std::move(people)};
    Bytes raw = message.build(found.carried, found.missing);
    if (total.isSpent()) {
      // Parts of it may have been left out without a trace (recipients that fail are
      // dropped): nothing is handed on half.
      report(walk.where + ": " + WorkMeter::Exhausted(total.input(), total.limit()).what());
      continue;
    }
    if (raw.empty()) {
      report(walk.where + ": nothing to rebuild");
      continue;
    }
    MessageFlagSet flags;
    if (message.isRead()) flags.insert(MessageFlag::seen);
    SourceMessage source(std::move(raw), folderPath(nid, top, names), std::move(flags), message.received(),
                         std::to_string(nid), "pst://" + fileName() + "/" + std::to_string(nid),
                         MessageOrigin::reconstructed, isOST_ ? "ost" : "pst");
    // Named as a person knows the message, by its subject and date, not by its node.
    const std::string described = SourceMessage::described(source.raw);
    const std::string named = (described.empty() ? walk.where : fileName() + ", " + described) + ": ";
    for (const std::string& text : walk.leftOut) source.leftOutAttachments.push_back(named + text);
    if (!body(std::move(source))) return;
  }
}

}  // namespace vb
