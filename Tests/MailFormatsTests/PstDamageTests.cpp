#include <gtest/gtest.h>

#include <unistd.h>

#include <tuple>

#include "MailFormats/Outlook/PSTReader.h"
#include "PstFixtureWriter.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

using namespace pstfixture;

Store smallStore(int leafCapacity = 0) {
  Store store;
  store.encoding = 0;
  store.leafCapacity = leafCapacity;
  std::vector<Message> messages;
  for (const char* subject : {"one", "two", "three"}) {
    Message m;
    m.subject = subject;
    m.body = std::string(subject) + " body";
    messages.push_back(m);
  }
  store.folders = {Folder{"Inbox", messages, {}}};
  return store;
}

std::string openFailure(const Bytes& bytes) {
  try {
    PSTFile file(bytes);
  } catch (const PSTFile::Failure& failure) {
    return failure.what();
  }
  return "";
}

std::uint64_t rootOf(const Bytes& file, bool nodeTree) { return PSTFile::read64(file, nodeTree ? 224 : 240); }

TEST(PstDamageTests, DamagedHeadersAndTreesGiveClearErrors) {
  const Bytes good = writePstStore(smallStore());
  const auto patched = [&](std::size_t at, std::string_view bytes) {
    Bytes b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  const std::uint64_t nbt = rootOf(good, true);
  const struct {
    const char* what;
    Bytes bytes;
    const char* failure;
  } cases[] = {
      {"short", good.substr(0, 564), "not a PST or OST file"},
      {"magic", patched(0, "!BDX"), "not a PST or OST file"},
      {"encoding", patched(513, "\x10"), "the file uses encoding method 16, which is not one this reads"},
      {"root outside", patched(224, std::string("\xFF\xFF\xFF\x00\x00\x00\x00\x00", 8)),
       "damaged: a tree page lies outside the file"},
      {"entry size 0", patched(nbt + 490, std::string("\0", 1)), "damaged: a tree page claims 2 entries of 0 bytes"},
      {"cut short", good.substr(0, nbt + 100), "damaged: a tree page lies outside the file"},
  };
  for (const auto& c : cases) EXPECT_EQ(openFailure(c.bytes), c.failure) << c.what;
  EXPECT_EQ(openFailure(good), "");
}

TEST(PstDamageTests, LoopInTheNodeTreeIsWalkedOnce) {
  Bytes file = writePstStore(smallStore(2));
  const std::uint64_t root = rootOf(file, true);
  ASSERT_NE(static_cast<unsigned char>(file[root + 491]), 0);  // an index page
  for (int i = 0; i < 8; ++i) file[root + 16 + i] = static_cast<char>(root >> (8 * i));  // entry 0 points back
  const PSTFile store(file);
  EXPECT_FALSE(store.nodes().empty());
}

TEST(PstDamageTests, DataAndSubnodeTreesCannotOutgrowTheFile) {
  PstLayout layout(Format::unicode, 0);
  const std::uint64_t data = layout.addBlock(Bytes(1000, 'x'));
  Bytes x{0x01, 0x01};
  x += Bytes("\xE8\x03\0\0\0\0\0\0", 6);  // 1000 children, all the same block
  for (int i = 0; i < 1000; ++i) x += std::string(reinterpret_cast<const char*>(&data), 8);
  const std::uint64_t tree = layout.addBlock(x, true);
  // A subnode index whose only entry is itself: its BID is the next one handed out.
  const std::uint64_t self = tree + 4;
  Bytes si{0x02, 0x01, 0x01, 0x00, 0, 0, 0, 0};
  si += Bytes(8, '\0') + std::string(reinterpret_cast<const char*>(&self), 8);
  ASSERT_EQ(layout.addBlock(si, true), self);
  layout.addNode(0x44, tree, self, 0);
  const PSTFile file(layout.finish());
  try {
    file.nodeData(0x44);
    ADD_FAILURE() << "a data tree of one block listed 1000 times was assembled";
  } catch (const PSTFile::Failure& failure) {
    EXPECT_STREQ(failure.what(), "damaged: more blocks are read than the file holds");
  }
  EXPECT_TRUE(file.subnodes(0x44).empty());
}

// Message nodes (NID 0x200024 and on) of one property context over a subnode tree whose
// entries are placed as they stand: a store that shares subnodes between them.
struct SharingStore {
  PstLayout layout{Format::unicode, 0};

  // An SLBLOCK of (NID, data BID, subnode BID) entries.
  std::uint64_t subnodeBlock(const std::vector<std::tuple<std::uint32_t, std::uint64_t, std::uint64_t>>& entries) {
    Bytes sl{0x02, 0x00};
    appendLE16(sl, static_cast<std::uint16_t>(entries.size()));
    appendLE32(sl, 0);
    for (const auto& [nid, data, sub] : entries) {
      appendLE64(sl, nid);
      appendLE64(sl, data);
      appendLE64(sl, sub);
    }
    return layout.addBlock(sl, true);
  }

  // An attachment "shared.bin" of `bytes` by value, stored once: the BIDs of its property
  // context and its subnode tree, for entries that name it.
  std::pair<std::uint64_t, std::uint64_t> attachment(std::size_t bytes) {
    SubnodeList subnodes;
    std::uint32_t next = 0x1001F;
    const Bytes context = propertyContext(
        {{0x3705, int32(1)}, {0x3707, unicodeText("shared.bin")}, {0x3701, binary(Bytes(bytes, 'x'), true)}},
        subnodes, next);
    return {layout.addBlock(context), layout.addSubnodeTree(subnodes)};
  }

  // A message property context with nothing but a subject.
  static Bytes message(const std::string& subject) {
    SubnodeList none;
    std::uint32_t unused = 0x1001F;
    return propertyContext({{0x0037, unicodeText(subject)}}, none, unused);
  }

  std::vector<SourceMessage> walk(const Bytes& messageHeap, std::uint64_t subnodes, std::vector<std::string>& reports,
                                  std::uint32_t copies = 1, PSTReader::WalkBudget budget = {}) {
    const std::uint64_t heap = layout.addBlock(messageHeap);
    for (std::uint32_t i = 0; i < copies; ++i) layout.addNode(0x200024 + 0x20 * i, heap, subnodes, 0);
    testing::ScratchFolder scratch("pst-sharing");
    std::vector<SourceMessage> messages;
    const Bytes file = layout.finish();
    size = file.size();
    PSTReader(scratch.write("sharing.pst", file), budget)
        .forEachMessage([&](SourceMessage&& m) { messages.push_back(std::move(m)); return true; },
                        [&](const std::string& line) { reports.push_back(line); });
    return messages;
  }

  std::size_t size = 0;  // of the store written by walk()
};

TEST(PstDamageTests, AttachmentsSharingOneSubnodeCostTheMessageEachCopy) {
  SharingStore store;
  // One attachment of 200 KB, stored once, that 300 attachment entries of the message
  // name: read with a fresh allowance each, it made a 60 MB message of a 200 KB file.
  const auto [attachmentBID, attachmentSub] = store.attachment(200'000);
  std::vector<std::tuple<std::uint32_t, std::uint64_t, std::uint64_t>> entries;
  for (std::uint32_t i = 0; i < 300; ++i) entries.emplace_back(0x8005 + 0x20 * i, attachmentBID, attachmentSub);

  std::vector<std::string> reports;
  const auto messages = store.walk(SharingStore::message("sharing"), store.subnodeBlock(entries), reports);
  ASSERT_EQ(messages.size(), 1u);
  const std::string& raw = messages[0].raw;
  EXPECT_LT(raw.size(), 400'000u);
  EXPECT_NE(raw.find("Subject: sharing"), std::string::npos);
  EXPECT_NE(raw.find("name=\"shared.bin\""), std::string::npos);
  // Every copy the budget refused is named in the message and handed on with it, by its own
  // name and the message's subject, for the import to count as what it is: no failed message.
  std::size_t missing = 0;
  for (std::size_t at = 0; (at = raw.find("X-Vellumbox-Missing-Attachment: ", at)) != std::string::npos; ++at) ++missing;
  EXPECT_EQ(missing, 299u);
  EXPECT_TRUE(reports.empty());
  ASSERT_EQ(messages[0].leftOutAttachments.size(), 299u);
  EXPECT_EQ(messages[0].leftOutAttachments[0],
            "sharing.pst, the message \"sharing\": attachment \"shared.bin\" could not be read: damaged: more blocks "
            "are read than the file holds");
}

TEST(PstDamageTests, MessagesSharingOneAttachmentStayWithinTheWalksTotal) {
  // Sixty message nodes over one message that carries one attachment of 20 KB: with a
  // fresh budget per message, each rebuilt the shared attachment again.
  const auto sharing = [](PSTReader::WalkBudget budget, std::vector<std::string>& reports,
                           std::uint32_t attachmentSize = 20'000) {
    SharingStore store;
    const auto [data, subnodes] = store.attachment(attachmentSize);
    const std::uint64_t entry = store.subnodeBlock({{0x8005, data, subnodes}});
    std::size_t handedOn = 0;
    for (const SourceMessage& m : store.walk(SharingStore::message("shared"), entry, reports, 60, budget))
      handedOn += m.raw.size();
    return std::make_pair(handedOn, store.size);
  };

  std::vector<std::string> reports;
  const auto [all, storeSize] = sharing({.factor = 64, .allowance = 0}, reports);
  EXPECT_GT(all, 60 * 20'000u);
  EXPECT_TRUE(reports.empty());

  // Four times the store's size in all: a few messages carry the attachment, the others
  // are reported, and what is handed on stays within a small multiple of the file.
  const auto [bounded, size] = sharing({.factor = 4, .allowance = 0}, reports);
  EXPECT_GT(bounded, 0u);
  EXPECT_LT(bounded, 8 * size);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), "sharing.pst, message " + std::to_string(0x200024 + 0x20 * 59) +
                                ": sharing.pst: stopped reading: it takes more than " + std::to_string(4 * size) +
                                " bytes of work, more than its size can account for");
  EXPECT_EQ(bounded / (all / 60) + reports.size(), 60u);

  // The default bound is a multiple of the store, with no large fixed allowance beside it.
  reports.clear();
  const auto [byDefault, largerSize] = sharing({}, reports, 200'000);
  EXPECT_LT(byDefault, 32 * largerSize);
  EXPECT_GT(reports.size(), 30u);
}

TEST(PstDamageTests, PropertiesNamingOneSubnodeMakeTheMessageUnreadable) {
  SharingStore store;
  // 1000 binary properties whose values all lie in one 200 KB subnode: once 200 MB read
  // for a message of a few hundred bytes.
  const std::uint32_t valueNID = 0x1001F;
  Bytes records;
  for (std::uint16_t id = 0x8000; id < 0x8000 + 1000; ++id) {
    appendLE16(records, id);
    appendLE16(records, 0x0102);
    appendLE32(records, valueNID);
  }
  Bytes bth{static_cast<char>(0xB5), 2, 6, 0};
  appendLE32(bth, 0x40);
  const Bytes message = heapBlock(0xBC, 0x20, {bth, records});
  std::vector<Bytes> blocks;
  for (int i = 0; i < 25; ++i) blocks.push_back(Bytes(8000, 'v'));
  const std::uint64_t value = store.layout.addDataTree(blocks);

  std::vector<std::string> reports;
  const auto messages = store.walk(message, store.subnodeBlock({{valueNID, value, 0}}), reports);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(reports, std::vector<std::string>{"sharing.pst, message 2097188: damaged: more blocks are read than the "
                                              "file holds"});
}

TEST(PstDamageTests, UnreadableMessagesAreReportedAndTheWalkGoesOn) {
  testing::ScratchFolder scratch("pst-damage");
  Bytes bytes = writePstStore(smallStore());
  const PSTFile probe(bytes);
  const std::uint32_t second = 0x200024;
  const auto ref = probe.blocks().at(probe.nodes().at(second).dataBID);
  bytes[ref.offset + 2] = 0;  // not a heap any more
  const auto path = scratch.write("broken.pst", bytes);
  std::vector<std::string> subjects;
  std::vector<std::string> reports;
  PSTReader(path).forEachMessage(
      [&](SourceMessage&& m) {
        subjects.push_back(m.raw.substr(m.raw.find("Subject: ") + 9, 3));
        return true;
      },
      [&](const std::string& line) { reports.push_back(line); });
  EXPECT_EQ(subjects, (std::vector<std::string>{"one", "thr"}));
  EXPECT_EQ(reports, std::vector<std::string>{"broken.pst, message 2097188: damaged: not a heap node"});

  try {
    PSTReader reader(scratch.write("empty.pst", "!BDN"));
    ADD_FAILURE() << "a 4-byte file opened";
  } catch (const ImportError& error) {
    EXPECT_EQ(error.kind, ImportError::Kind::unsupported);
    EXPECT_EQ(error.path, "empty.pst: not a PST or OST file");
  }
  EXPECT_TRUE(PSTReader::looksLikePST(path));
  EXPECT_FALSE(PSTReader::looksLikePST(scratch.write("three", "!BD")));
}

TEST(PstDamageTests, AFileCutShortWhileMappedGivesErrorsNotACrash) {
  testing::ScratchFolder scratch("pst-cut");
  const auto path = scratch.write("store.pst", writePstStore(smallStore()));
  const PSTReader reader(path);  // B-trees loaded, blocks not yet read
  ASSERT_EQ(::truncate(path.c_str(), 0x4800), 0);
  std::vector<std::string> reports;
  std::size_t messages = 0;
  reader.forEachMessage(
      [&](SourceMessage&&) {
        ++messages;
        return true;
      },
      [&](const std::string& line) { reports.push_back(line); });
  EXPECT_EQ(messages, 0u);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_NE(reports[0].find("damaged: the file was cut short while being read"), std::string::npos) << reports[0];
}

}  // namespace
}  // namespace vb
