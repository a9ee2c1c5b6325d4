/*
 * Builds export folders on disk, each with a JSON manifest and usually some message files, and
 * checks what PortableExportReader makes of them. Most tests write the files first, then the
 * manifest, then walk a reader over the folder, either collecting messages or catching the
 * ImportError that ends the walk. They cover how entries become messages, which paths are refused,
 * how an import's walk reports trouble, and which manifests are rejected. The last test calls
 * readManifest directly and measures its peak memory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "MailFormats/Import/PortableExportReader.h"
#include "Support/PeakHeap.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using F = MessageFlag;
using testing::ScratchFolder;
using testing::walk;

// The entries go in as raw text, so a caller can pass none or malformed ones. The version 99 and
// the "extra" key are there to show that neither stops a manifest from being read.
std::string manifest(const std::string& entries) {
  return "{\"formatVersion\": 99, \"archiveName\": \"A\", \"extra\": [1],\n \"messages\": [" + entries + "]}";
}

// The walk's error, or "" when it ended normally; `delivered` counts the messages before.
std::string walkError(const PortableExportReader& reader, std::size_t& delivered) {
  // Reset here so that one counter can serve several walks in a row.
  delivered = 0;
  try {
    reader.forEachMessage([&](SourceMessage&&) {
      ++delivered;
      // Returning true keeps the walk going, so the count covers what came before the error or the
      // end.
      return true;
    });
  } catch (const ImportError& error) {
    // An exception of another type is not caught here and fails the test that called.
    return error.what();
  }
  return "";
}

// Entries are not checked against each other: one that names a file again, by another
// spelling, through a hard link or by a ".." that stays inside the folder, yields the
// message again with its own mailbox and flags, for the ingest to add to the one it holds.
TEST(PortableExportReader, AFileNamedAgainYieldsItsMessageAgainWithItsMailboxAndFlags) {
  ScratchFolder folder("portable");
  folder.write("messages/0001.eml", "Subject: one\r\n\r\n1\r\n");
  // The link needs an existing target, so it is made after the message is written. It is a second
  // name for the same file, not a symbolic link, which the reader refuses when it leads outside
  // the folder.
  fs::create_hard_link(folder / "messages/0001.eml", folder / "messages/link.eml");
  folder.write(std::string(PortableExportReader::manifestName),
               manifest(R"({"file": "messages/0001.eml", "folder": "A"},
                            {"file": "messages/0001.eml", "folder": "B", "flags": ["\\Seen"]},
                            {"file": "./messages/../messages/0001.eml", "folder": "C"},
                            {"file": "messages/link.eml", "folder": "D", "flags": ["\\Flagged"]})"));
  const auto result = walk(PortableExportReader(folder.path()));
  ASSERT_EQ(result.messages.size(), 4u);
  std::vector<std::string> folders;
  for (const SourceMessage& message : result.messages) {
    EXPECT_EQ(message.raw, "Subject: one\r\n\r\n1\r\n");
    folders.push_back(message.folderPath);
  }
  EXPECT_EQ(folders, (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(result.messages[1].flags, (MessageFlagSet{F::seen}));
  // The origin path is the tidied one: "./messages/../messages/0001.eml" comes back as
  // messages/0001.eml under the export folder.
  EXPECT_EQ(result.messages[2].originPath, (folder / "messages/0001.eml").string());
  EXPECT_EQ(result.messages[3].flags, (MessageFlagSet{F::flagged}));
}

// Follows three entries through the reader, with the defaults and odd values in the first and
// third: an empty folder, flags in mixed case, one repeated and one unknown, a date of zero, and
// nulls.
TEST(PortableExportReader, YieldsTheListedMessagesWithMailboxesFlagsAndDates) {
  ScratchFolder folder("portable");
  folder.write("messages/0001.eml", "Subject: one\r\n\r\n1\r\n");
  folder.write("messages/sent/0002.eml", "Subject: two\r\n\r\n2\r\n");
  folder.write("messages/0003.eml", "Subject: three\r\n\r\n3\r\n");
  folder.write(std::string(PortableExportReader::manifestName),
               manifest(R"({"file": "messages/0001.eml", "folder": "", "flags": ["\\seen", "\\FLAGGED", "$Junk", "\\Seen"],
                             "internalDate": 0, "sha256": "ab", "id": 7},
                            {"file": "./messages/sent/0002.eml", "folder": "Sent/2020", "internalDate": 1600000000.25},
                            {"file": "messages/0003.eml", "folder": "Copy", "flags": null, "internalDate": null})"));
  PortableExportReader reader(folder.path());
  EXPECT_EQ(reader.displayName(), "Portable export: " + folder.path().filename().string());
  // The count comes from the manifest's entries and is available before a walk.
  EXPECT_EQ(reader.estimatedCount(), 3);
  auto result = walk(reader);
  ASSERT_EQ(result.messages.size(), 3u);
  const SourceMessage& first = result.messages[0];
  EXPECT_EQ(first.raw, "Subject: one\r\n\r\n1\r\n");
  // An empty folder name means the inbox.
  EXPECT_EQ(first.folderPath, "INBOX");
  // Four listed flags give two: case is ignored, the repeated "\Seen" collapses into one, and
  // "$Junk" adds nothing to the set.
  EXPECT_EQ(first.flags, (MessageFlagSet{F::seen, F::flagged}));
  // Zero is a real date and must not be taken for a missing one; the third entry's null is what
  // gives no date.
  EXPECT_EQ(first.internalDate, Date{0});
  EXPECT_EQ(first.sourceIdentifier, "0001.eml");
  EXPECT_EQ(first.originPath, (folder / "messages/0001.eml").string());
  EXPECT_EQ(first.origin, MessageOrigin::received);
  EXPECT_EQ(result.messages[1].folderPath, "Sent/2020");
  // A quarter of a second has an exact binary form, so comparing for equality is sound and shows
  // that the fraction is kept.
  EXPECT_EQ(result.messages[1].internalDate, Date{1600000000.25});
  EXPECT_EQ(result.messages[1].originPath, (folder / "messages/sent/0002.eml").string());
  EXPECT_TRUE(result.messages[2].flags.empty());
  EXPECT_FALSE(result.messages[2].internalDate);
  // The same reader can be walked a second time, and this walk ends after one message.
  EXPECT_EQ(walk(reader, 1).messages.size(), 1u);
}

TEST(PortableExportReader, EntriesCanNameOnlyFilesInsideTheExport) {
  ScratchFolder outside("portable-outside");
  const fs::path secret = outside.write("secret.eml", "Subject: secret\r\n\r\n");
  ScratchFolder folder("portable-escape");
  folder.write("messages/1.eml", "Subject: ok\r\n\r\n");
  fs::create_symlink(secret, folder / "messages/link.eml");
  fs::create_directory_symlink(outside.path(), folder / "elsewhere");
  // The first ".." returns to the export folder and the second leaves it, so this names the
  // outside file when both scratch folders share a parent.
  const std::string climbing = "messages/../../" + outside.path().filename().string() + "/secret.eml";

  struct Case {
    std::string file;
    std::string error;
  };
  // The wording shows which check failed. A path that leads outside is quoted as the manifest
  // spells it, while one that stays inside but cannot be read, being missing or a directory, is
  // given as the full path.
  const std::vector<Case> cases{
      {climbing, "Cannot read " + climbing},
      {secret.string(), "Cannot read " + secret.string()},
      {"messages/../../x/../" + outside.path().filename().string() + "/secret.eml",
       "Cannot read messages/../../x/../" + outside.path().filename().string() + "/secret.eml"},
      // A ".." resolved as text: never through the link it follows.
      {"elsewhere/../../" + outside.path().filename().string() + "/secret.eml",
       "Cannot read elsewhere/../../" + outside.path().filename().string() + "/secret.eml"},
      {"messages/link.eml", "Cannot read messages/link.eml"},
      {"elsewhere/secret.eml", "Cannot read elsewhere/secret.eml"},
      {"messages/missing.eml", "Cannot read " + (folder / "messages/missing.eml").string()},
      {"messages", "Cannot read " + (folder / "messages").string()},
  };
  for (const Case& c : cases) {
    std::string escaped;
    // Puts a backslash before quotes and backslashes so that a path stays valid inside a JSON
    // string: a"b becomes a\"b.
    for (char ch : c.file) escaped += ch == '"' || ch == '\\' ? std::string("\\") + ch : std::string(1, ch);
    folder.write(std::string(PortableExportReader::manifestName),
                 manifest(R"({"file": "messages/1.eml", "folder": "INBOX"}, {"file": ")" + escaped +
                          R"(", "folder": "INBOX"})"));
    std::size_t delivered = 0;
    EXPECT_EQ(walkError(PortableExportReader(folder.path()), delivered), c.error) << c.file;
    // The good first entry is delivered before the bad one ends the walk, so paths are judged as
    // the walk reaches them and not all up front.
    EXPECT_EQ(delivered, 1u) << c.file;
  }
}

// Walked for an import, an entry whose file is missing ends the walk with the place it
// stopped and the entries it leaves unread named; a file larger than a message of the
// archive is refused by its size, named with its place, and the walk goes on.
TEST(PortableExportReader, AnImportsWalkNamesWhereItStopsAndRefusesAFileTooLargeByItsSize) {
  ScratchFolder folder("portable-reported");
  folder.write("messages/1.eml", "Subject: one\r\n\r\n");
  // The header and blank line take 22 bytes and the body 200, which gives the 222 in the expected
  // report, over the limit of 100 set below.
  folder.write("messages/2.eml", "Subject: too large\r\n\r\n" + std::string(200, 'x'));
  folder.write("messages/3.eml", "Subject: three\r\n\r\n");
  folder.write("messages/5.eml", "Subject: five\r\n\r\n");
  folder.write(std::string(PortableExportReader::manifestName),
               manifest(R"({"file": "messages/1.eml", "folder": ""}, {"file": "messages/2.eml", "folder": ""},)"
                        R"({"file": "messages/3.eml", "folder": ""}, {"file": "messages/4.eml", "folder": ""},)"
                        R"({"file": "messages/5.eml", "folder": ""}, {"file": "messages/1.eml", "folder": ""})"));
  PortableExportReader reader(folder.path());
  reader.setLargestMessage(100);
  std::vector<std::string> subjects, reports;
  // With a second callback, trouble arrives there as text and the missing file ends the walk
  // without an ImportError. The walks made through walkError pass no such callback and get the
  // exception.
  reader.forEachMessage(
      [&](SourceMessage&& m) {
        // "Subject: " is 9 characters long. In "Subject: one" the carriage return is at index 12,
        // so 12 - 9 = 3 characters are taken.
        subjects.push_back(m.raw.substr(9, m.raw.find('\r') - 9));
        return true;
      },
      [&](const std::string& text) { reports.push_back(text); });
  // "five" is absent because 4.eml was never written: the walk stops at entry 4, leaving entries 5
  // and 6 unread.
  EXPECT_EQ(subjects, (std::vector<std::string>{"one", "three"}));
  const std::string messages = (folder / "messages").string();
  // The manifest lists only file and folder, so the subject in the first report has to come from
  // the message file itself.
  EXPECT_EQ(reports, (std::vector<std::string>{
                         messages + "/2.eml (entry 2 of reimport-manifest.json): the message \"too large\" is 222 "
                                    "bytes, more than the 100 bytes a message of the archive can hold; it was not read",
                         messages + "/4.eml: No such file or directory; the import stops at entry 4 of 6 of "
                                    "reimport-manifest.json, and the 2 entries after it were not read"}));
}

// A manifest that cannot be read refuses the export with its fault, for detection, the
// importer and the walk alike: never read as a plain folder, nor silently as nothing.
TEST(PortableExportReader, AManifestThatCannotBeReadIsRefusedWithItsFault) {
  ScratchFolder folder("portable-bad");
  folder.write("messages/1.eml", "Subject: one\r\n\r\n");
  const fs::path path = folder / std::string(PortableExportReader::manifestName);
  struct Case {
    std::string text;
    std::string fault;
  };
  const std::string notValid = "The given data was not valid JSON: it goes wrong at byte ";
  // Byte positions count from 1 and entry indexes from 0. The unclosed manifest is 54 bytes long,
  // so its fault is at byte 55, just past the end. The nesting limit holds even under "extra", a
  // key the reader otherwise passes over.
  const std::vector<Case> cases{
      {"", notValid + "1."},
      {"[]", "Expected a portable export manifest (a JSON object)."},
      {"{\"count\": 1}", "messages: No value associated with key \"messages\"."},
      {"{\"messages\": {}}", "messages: Expected an array but found another kind of value."},
      {manifest(R"({"file": "messages/1.eml", "folder": ""}, {"file": "a.eml"})"),
       "messages[1].folder: No value associated with key \"folder\"."},
      {manifest(R"({"file": "a.eml", "folder": "", "internalDate": "0"})"),
       "messages[0].internalDate: Expected a number but found another kind of value."},
      {manifest(R"({"file": 1, "folder": ""})"), "messages[0].file: Expected a string but found another kind of value."},
      {manifest(R"({"file": "a.eml", "folder": "", "flags": "\\Seen"})"),
       "messages[0].flags: Expected an array but found another kind of value."},
      {"{\"messages\": [{\"file\": \"messages/1.eml\", \"folder\": \"\"}", notValid + "55."},
      {"{\"extra\": " + std::string(1'000'000, '[') + "}", "The data is nested more than 64 levels deep."},
  };
  for (const Case& c : cases) {
    folder.write(std::string(PortableExportReader::manifestName), c.text);
    const std::string refusal = ImportError::damagedManifest(path.string(), c.fault).what();
    PortableExportReader reader(folder.path());
    // An unreadable manifest gives -1 as the estimate instead of throwing; the refusal comes with
    // the walk.
    EXPECT_EQ(reader.estimatedCount(), -1) << c.fault;
    std::size_t delivered = 0;
    // The text is cut to 80 characters so that a failure in the million-bracket case does not
    // flood the log.
    EXPECT_EQ(walkError(reader, delivered), refusal) << c.text.substr(0, 80);
    // One case has a good first entry and a faulty second, yet nothing is delivered: the whole
    // manifest is checked before the first message is handed out.
    EXPECT_EQ(delivered, 0u);
  }
  // Larger than a manifest may be: refused by its size, before it is read.
  fs::resize_file(path, PortableExportReader::maximumManifestBytes + 1);
  // 96 MiB is 96 × 1,048,576 = 100,663,296 bytes, and the file is one byte longer.
  std::size_t delivered = 0;
  EXPECT_EQ(walkError(PortableExportReader(folder.path()), delivered),
            ImportError::damagedManifest(path.string(), "it is 100663297 bytes, more than the 96 MiB a manifest may hold")
                .what());
  fs::remove(path);
  EXPECT_EQ(walkError(PortableExportReader(folder.path()), delivered),
            ImportError::damagedManifest(path.string(), "No such file or directory").what());

  // An empty list is a valid export: the walk ends normally with no messages.
  folder.write(std::string(PortableExportReader::manifestName), manifest(""));
  EXPECT_EQ(walkError(PortableExportReader(folder.path()), delivered), "");
  EXPECT_EQ(delivered, 0u);
}

// A manifest is refused or read within half a gigabyte: 64 MB of empty lists, which once
// built 24 times their text, and 80 MB of brackets nested 40 million levels deep, which once
// took gigabytes, are refused; a manifest of 300,000 messages, each entry as the export
// writes it (some 90 MB), is read.
TEST(PortableExportReader, ManifestsAreReadOrRefusedWithinTheMemoryBound) {
  constexpr std::uint64_t bound = std::uint64_t{512} << 20;
  ScratchFolder folder("portable-memory");
  const fs::path path = folder / std::string(PortableExportReader::manifestName);
  {
    std::string text = "{\"messages\": [";
    while (text.size() < (std::size_t{64} << 20)) text += "[],";
    // The last empty list follows the trailing comma, so the text is well-formed JSON and the
    // refusal cannot be due to its syntax.
    text += "[]]}";
    folder.write(std::string(PortableExportReader::manifestName), text);
  }
  std::optional<PortableExportReader::Manifest> read;
  // Run inside the memory measurement. A refusal clears the result, so an earlier success cannot
  // pass for this one.
  const auto readOrRefuse = [&] {
    try {
      read = PortableExportReader::readManifest(folder.path());
    } catch (const ImportError&) {
      read.reset();
    }
  };
  std::uint64_t peak = testing::peakMemoryOf(readOrRefuse);
  // Printed in units of a million bytes, whereas the bound is binary: 512 MiB would show as 536.9
  // MB.
  std::printf("64 MB of empty lists: peak %.1f MB\n", peak / 1e6);
  EXPECT_FALSE(read);
  EXPECT_LE(peak, bound);
  folder.write(std::string(PortableExportReader::manifestName), "{\"messages\": " + std::string(40'000'000, '['));
  peak = testing::peakMemoryOf(readOrRefuse);
  std::printf("40 million levels: peak %.1f MB\n", peak / 1e6);
  EXPECT_FALSE(read);
  EXPECT_LE(peak, bound);

  {
    std::string text = "{\n  \"formatVersion\": 1,\n  \"messages\": [";
    char entry[512];
    for (int i = 0; i < 300'000; ++i) {
      // The index is padded to 64 digits to give the checksum the length of a real SHA-256 in hex,
      // so the entry has a realistic size.
      std::snprintf(entry, sizeof entry,
                    "%s\n    {\n      \"file\": \"messages/Projects/%06d.eml\",\n      \"flags\": [\n        \"\\\\Seen\"\n      ],\n"
                    "      \"folder\": \"INBOX/Projects\",\n      \"internalDate\": 1700000000.0,\n"
                    "      \"messageId\": \"<%06d.1700000000@mail.example.org>\",\n"
                    "      \"sha256\": \"%064d\",\n      \"size\": 12345\n    }",
                    i == 0 ? "" : ",", i, i, i);
      text += entry;
    }
    text += "\n  ]\n}\n";
    folder.write(std::string(PortableExportReader::manifestName), text);
    std::printf("manifest of 300,000 messages: %zu bytes\n", text.size());
    // An entry takes 335 bytes with its comma, so the text comes to about 100.5 million bytes,
    // close under the limit of 100,663,296. Even one more byte per entry would exceed it.
    EXPECT_LT(text.size(), PortableExportReader::maximumManifestBytes);
  }
  peak = testing::peakMemoryOf(readOrRefuse);
  std::printf("manifest of 300,000 messages: peak %.1f MB\n", peak / 1e6);
  // Stops the test here if the manifest was refused, since the lines below dereference the result.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->messages.size(), 300'000u);
  EXPECT_EQ(read->messages.back().file, "messages/Projects/299999.eml");
  EXPECT_EQ(read->messages.back().folder, "INBOX/Projects");
  // readManifest keeps flags as the strings in the JSON, unescaped; the walk is what turns them
  // into a flag set.
  EXPECT_EQ(read->messages.back().flags, std::vector<std::string>{"\\Seen"});
  EXPECT_EQ(read->messages.back().internalDate, Date::fromSecondsSince1970(1700000000.0));
  EXPECT_LE(peak, bound);
}

}  // namespace
}  // namespace vb
