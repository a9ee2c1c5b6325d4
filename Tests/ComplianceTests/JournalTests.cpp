#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "Compliance/Journal/AuditJournal.h"
#include "JournalTestSupport.h"
#include "Support/FileSizeLimit.h"

namespace vb {
namespace {

using testing::readText;
using testing::ScratchFolder;
using testing::writeText;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

AuditJournal::ActorProvider fixedActor(std::string actor) {
  return [actor] { return actor; };
}

TEST(AuditJournalTests, NewJournalStartsAtGenesisAndChainsAppends) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "chain" / "journal.jsonl";
  AuditJournal journal(journalFile, fixedActor("clerk@studio"));
  struct stat st {};
  ASSERT_EQ(::stat(journalFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(journal.head(), AuditJournal::genesisHash);
  EXPECT_EQ(journal.count(), 0);
  EXPECT_TRUE(journal.isWritable());

  AuditEntry first = journal.append(AuditAction::archiveCreated, std::string("archive"));
  EXPECT_EQ(first.seq, 1);
  EXPECT_EQ(first.previousHash, AuditJournal::genesisHash);
  EXPECT_EQ(first.actor, "clerk@studio");
  AuditEntry second =
      journal.append(AuditAction::messageIngested, std::nullopt, {{"size", "12"}}, std::string("importer"));
  EXPECT_EQ(second.seq, 2);
  EXPECT_EQ(second.previousHash, first.entryHash);
  EXPECT_EQ(second.actor, "importer");
  EXPECT_EQ(journal.head(), second.entryHash);
  EXPECT_EQ(journal.count(), 2);

  std::string text = readText(journalFile);
  EXPECT_EQ(text, first.jsonLine() + "\n" + second.jsonLine() + "\n");
  auto result = journal.verify();
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.entriesChecked, 2);
  EXPECT_EQ(result.message, "Chain intact across 2 entries");
  EXPECT_EQ(result.head, second.entryHash);
  EXPECT_FALSE(result.firstBadSeq);

  // A journal opened again continues the chain.
  AuditJournal reopened(journalFile, fixedActor("x"));
  EXPECT_EQ(reopened.count(), 2);
  EXPECT_EQ(reopened.head(), second.entryHash);
  EXPECT_EQ(reopened.allEntries(10), (std::vector<AuditEntry>{first, second}));
}

TEST(AuditJournalTests, EmptyMissingAndReadOnlyJournals) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  {
    AuditJournal readOnly(journalFile, {}, false);
    EXPECT_FALSE(readOnly.isWritable());
    EXPECT_FALSE(std::filesystem::exists(journalFile));
    auto missing = readOnly.verify();
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, "Journal missing or unreadable");
    ASSERT_TRUE(missing.finding);
    EXPECT_EQ(missing.finding->kind(), Finding::Kind::verbatim);
    EXPECT_EQ(missing.head, AuditJournal::genesisHash);
    EXPECT_FALSE(missing.firstBadSeq);
    try {
      readOnly.append(AuditAction::noteAdded);
      FAIL() << "append on a read-only journal";
    } catch (const AuditJournal::JournalError& e) {
      EXPECT_EQ(e.kind(), AuditJournal::JournalError::Kind::notWritable);
      EXPECT_EQ(e.message().text(),
                "This archive is kept where nothing can be written, so nothing can be recorded in its journal");
    }
    EXPECT_FALSE(std::filesystem::exists(journalFile));
  }
  writeText(journalFile, "");
  AuditJournal readOnly(journalFile, {}, false);
  auto empty = readOnly.verify();
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.entriesChecked, 0);
  EXPECT_EQ(empty.message, "Chain intact across 0 entries");
  EXPECT_EQ(empty.head, AuditJournal::genesisHash);
  EXPECT_TRUE(readOnly.recent(5).empty());
}

TEST(AuditJournalTests, VerificationNamesEachKindOfDamage) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  std::vector<AuditEntry> entries;
  {
    AuditJournal journal(journalFile, fixedActor("clerk"));
    for (int i = 0; i < 4; ++i)
      entries.push_back(journal.append(AuditAction::noteAdded, "note " + std::to_string(i), {{"n", std::to_string(i)}}));
  }
  const std::string original = readText(journalFile);
  const auto lines = linesOf(original);
  ASSERT_EQ(lines.size(), 4u);

  struct Case {
    const char* name;
    std::string text;
    std::int64_t checked;
    std::int64_t firstBad;
    std::string message;
  };
  std::string changedByte = original;
  changedByte[changedByte.find("note 1")] = 'N';
  auto reordered = lines;
  std::swap(reordered[1], reordered[2]);
  auto deleted = lines;
  deleted.erase(deleted.begin() + 1);
  auto brokenLink = lines;
  brokenLink[2].replace(brokenLink[2].find(entries[1].entryHash), 64, std::string(64, 'f'));
  std::vector<Case> cases = {
      {"changed byte", changedByte, 1, 2, "Entry 2 has been modified"},
      {"deleted line", joinLines(deleted), 1, 3, "Sequence gap: expected 2, found 3"},
      {"reordered lines", joinLines(reordered), 1, 3, "Sequence gap: expected 2, found 3"},
      {"changed previous hash", joinLines(brokenLink), 2, 3, "Chain break at entry 3"},
      {"torn last line", original + lines[0].substr(0, 40), 4, 5, "Malformed journal entry at position 5"},
      {"foreign line", joinLines({lines[0], "hello"}) , 1, 2, "Malformed journal entry at position 2"},
  };
  for (const auto& c : cases) {
    writeText(journalFile, c.text);
    AuditJournal reader(journalFile, {}, false);
    auto result = reader.verify();
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_EQ(result.entriesChecked, c.checked) << c.name;
    EXPECT_EQ(result.firstBadSeq, c.firstBad) << c.name;
    EXPECT_EQ(result.message, c.message) << c.name;
    ASSERT_TRUE(result.finding) << c.name;
    EXPECT_EQ(result.finding->english(), c.message) << c.name;
    EXPECT_EQ(result.head, entries[static_cast<std::size_t>(c.checked) - 1].entryHash) << c.name;
  }
  // Blank lines (a stand-alone line feed) are not damage.
  writeText(journalFile, "\n" + joinLines({lines[0], "", lines[1]}));
  EXPECT_TRUE(AuditJournal(journalFile, {}, false).verify().ok);
}

TEST(AuditJournalTests, TornLastLineIsClosedBeforeTheNextEntry) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  AuditEntry last;
  {
    AuditJournal journal(journalFile, fixedActor("clerk"));
    journal.append(AuditAction::archiveCreated);
    last = journal.append(AuditAction::messageIngested);
  }
  std::string fragment = R"({"action":"message.ingested","actor":"cl)";
  writeText(journalFile, readText(journalFile) + fragment);

  AuditJournal journal(journalFile, fixedActor("clerk"));
  EXPECT_EQ(journal.count(), 2);
  EXPECT_EQ(journal.head(), last.entryHash);
  AuditEntry next = journal.append(AuditAction::messageIngested);
  EXPECT_EQ(next.seq, 3);
  EXPECT_EQ(next.previousHash, last.entryHash);
  std::string text = readText(journalFile);
  EXPECT_NE(text.find(fragment + "\n" + next.jsonLine() + "\n"), std::string::npos);

  auto all = journal.allEntries(100);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all.back(), next);
  EXPECT_EQ(journal.recent(10).size(), 3u);
  auto result = journal.verify();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "Malformed journal entry at position 3");
}

// A line the disk does not take leaves no fragment behind, and the failure says once what
// could not be written.
TEST(AuditJournalTests, AFailedWriteIsCutBackAndSaysWhatItCouldNotWrite) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  AuditJournal journal(journalFile, fixedActor("clerk"));
  journal.append(AuditAction::archiveCreated);
  const std::string before = readText(journalFile);
  std::string message;
  testing::withFileSizeLimit(before.size() + 20, [&] {
    try {
      journal.append(AuditAction::messageIngested, std::string("a subject longer than twenty bytes"));
    } catch (const fileio::IOError& e) {
      message = e.what();
    }
  });
  EXPECT_EQ(readText(journalFile), before);
  EXPECT_TRUE(message.starts_with("cannot write the journal " + journalFile.string() + ": ")) << message;
  EXPECT_EQ(message.find("cannot write", 1), std::string::npos) << message;
}

TEST(AuditJournalTests, OpeningReadsOnlyTheEndOfALongJournal) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  AuditEntry last;
  {
    AuditJournal journal(journalFile, fixedActor("clerk"));
    journal.beginBatch();
    for (int i = 0; i < 8000; ++i) last = journal.append(AuditAction::messageIngested, std::to_string(i));
    journal.endBatch();
  }
  const auto size = std::filesystem::file_size(journalFile);
  ASSERT_GT(size, 1'000'000u);

  // Whatever follows the last entry is walked over, however far back that takes the scan:
  // a line torn inside the last chunk, lines that are not entries spanning several chunks.
  const std::string foreignLines = [] {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "not an entry " + std::to_string(i) + "\n";
    return text;
  }();
  const std::string journalText = readText(journalFile);
  struct Case {
    const char* name;
    std::string tail;
    std::uint64_t maximumRead;
  };
  const Case cases[] = {
      {"clean end", "", 4 * 1024},
      {"torn last line", R"({"action":"message.ingested","actor":"cl)", 64 * 1024},
      {"foreign lines", foreignLines, foreignLines.size() + 64 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeText(journalFile, journalText + c.tail);
    const std::uint64_t before = fileio::bytesReadOnThisThread();
    AuditJournal journal(journalFile, fixedActor("clerk"));
    EXPECT_LE(fileio::bytesReadOnThisThread() - before, c.maximumRead);
    EXPECT_EQ(journal.count(), last.seq);
    EXPECT_EQ(journal.head(), last.entryHash);
    EXPECT_EQ(journal.append(AuditAction::searchPerformed).previousHash, last.entryHash);
  }

  // A file of nothing but lines that are no entries is an empty chain.
  writeText(journalFile, foreignLines);
  AuditJournal foreign(journalFile, fixedActor("clerk"), false);
  EXPECT_EQ(foreign.count(), 0);
  EXPECT_EQ(foreign.head(), AuditJournal::genesisHash);
}

TEST(AuditJournalTests, AppendsOfOtherProcessesKeepOneChain) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  AuditJournal journal(journalFile, fixedActor("parent"));
  journal.append(AuditAction::archiveCreated);

  // Two other processes append while this one does: flock and the size check keep a
  // single chain without duplicate numbers.
  constexpr int perProcess = 40;
  std::vector<pid_t> children;
  for (int c = 0; c < 2; ++c) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int status = 0;
      try {
        AuditJournal other(journalFile, [c] { return "child" + std::to_string(c); });
        for (int i = 0; i < perProcess; ++i) other.append(AuditAction::messageIngested);
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    children.push_back(pid);
  }
  for (int i = 0; i < perProcess; ++i) journal.append(AuditAction::searchPerformed);
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  AuditEntry last = journal.append(AuditAction::chainSealed);
  EXPECT_EQ(last.seq, 2 + 3 * perProcess);
  auto result = journal.verify();
  EXPECT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.entriesChecked, last.seq);
  EXPECT_EQ(journal.count(), last.seq);
}

// Another writer appended, and then the file cannot be read back: the append refuses
// rather than starting a second chain at seq 1 inside the file, and goes on once the end
// can be read again. As root no mode bits keep a file from being read, so a folder stands
// in the journal's place while this journal's write handle keeps the file itself.
TEST(AuditJournalTests, AnAppendThatCannotReadTheJournalsEndWritesNothing) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  auto setAside = scratch.path() / "journal.set-aside";
  AuditJournal journal(journalFile, fixedActor("clerk"));
  journal.append(AuditAction::archiveCreated);
  AuditJournal(journalFile, fixedActor("other")).append(AuditAction::messageIngested);
  const std::string before = readText(journalFile);

  std::filesystem::rename(journalFile, setAside);
  std::filesystem::create_directory(journalFile);
  EXPECT_THROW(journal.append(AuditAction::searchPerformed), fileio::IOError);
  EXPECT_EQ(readText(setAside), before);
  EXPECT_EQ(journal.count(), 1);
  std::filesystem::remove(journalFile);
  EXPECT_THROW(journal.append(AuditAction::searchPerformed), fileio::IOError);  // a missing file alike
  EXPECT_EQ(readText(setAside), before);

  std::filesystem::rename(setAside, journalFile);
  EXPECT_EQ(journal.append(AuditAction::searchPerformed).seq, 3);
  auto result = journal.verify();
  EXPECT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.entriesChecked, 3);
}

TEST(AuditJournalTests, LockPrimitiveInterruptionsAndFailures) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  std::vector<int> operations;
  int interruptions = 2;
  AuditJournal interrupted(journalFile, fixedActor("x"), true, [&](int fd, int op) {
    operations.push_back(op);
    if (op == LOCK_EX && interruptions > 0) {
      --interruptions;
      errno = EINTR;
      return -1;
    }
    return ::flock(fd, op);
  });
  interrupted.append(AuditAction::noteAdded);
  EXPECT_EQ(operations, (std::vector<int>{LOCK_EX, LOCK_EX, LOCK_EX, LOCK_UN}));
  EXPECT_EQ(linesOf(readText(journalFile)).size(), 1u);

  operations.clear();
  AuditJournal failing(journalFile, fixedActor("x"), true, [&](int, int op) {
    operations.push_back(op);
    errno = ENOLCK;
    return -1;
  });
  AuditEntry e = failing.append(AuditAction::noteEdited);
  EXPECT_EQ(e.seq, 2);
  EXPECT_EQ(operations, (std::vector<int>{LOCK_EX}));  // no unlock of a lock never taken
  EXPECT_TRUE(failing.verify().ok);
}

TEST(AuditJournalTests, AGroupChainsLikeSingleAppendsUnderOneLockAndIsWrittenWholeOrNotAtAll) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  std::vector<int> operations;
  AuditJournal journal(journalFile, fixedActor("collector"), true, [&](int fd, int op) {
    operations.push_back(op);
    return ::flock(fd, op);
  });
  AuditEntry first = journal.append(AuditAction::syncStarted);
  operations.clear();

  std::vector<AuditJournal::NewEntry> group;
  for (const char* hash : {"aa", "bb", "cc"})
    group.push_back({AuditAction::messageIngested, std::string(hash), {{"size", "12"}}});
  journal.appendAll(group);
  EXPECT_EQ(operations, (std::vector<int>{LOCK_EX, LOCK_UN}));
  const std::vector<AuditEntry> all = AuditJournal(journalFile, fixedActor("x"), false).allEntries(10);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0], first);
  for (std::size_t i = 1; i < all.size(); ++i) {
    EXPECT_EQ(all[i].seq, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(all[i].previousHash, all[i - 1].entryHash);
    EXPECT_EQ(all[i].subject, group[i - 1].subject);
    EXPECT_EQ(all[i].details, group[i - 1].details);
    EXPECT_EQ(all[i].actor, "collector");
  }
  EXPECT_EQ(journal.count(), 4);
  EXPECT_EQ(journal.head(), all.back().entryHash);
  EXPECT_TRUE(journal.verify().ok);

  // One entry that cannot be stored as it was hashed keeps the whole group out.
  const std::string before = readText(journalFile);
  group[1].subject = std::string("bad \xFF byte");
  EXPECT_THROW(journal.appendAll(group), fileio::IOError);
  EXPECT_EQ(readText(journalFile), before);
  EXPECT_EQ(journal.count(), 4);
  EXPECT_EQ(journal.append(AuditAction::syncFinished).seq, 5);
  EXPECT_TRUE(journal.verify().ok);
}

TEST(AuditJournalTests, RecentAndAllEntriesLimits) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  AuditJournal journal(journalFile, fixedActor("x"));
  journal.beginBatch();
  journal.beginBatch();
  for (int i = 0; i < 30; ++i)
    journal.append(i % 3 == 0 ? AuditAction::messageIngested : AuditAction::tagApplied, std::to_string(i));
  journal.endBatch();

  EXPECT_TRUE(journal.recent(0).empty());
  auto ingests = journal.recent(5, AuditAction::messageIngested);
  ASSERT_EQ(ingests.size(), 5u);
  EXPECT_EQ(ingests[0].subject, "27");
  EXPECT_EQ(ingests[4].subject, "15");
  auto newest = journal.recent(2);
  ASSERT_EQ(newest.size(), 2u);
  EXPECT_EQ(newest[0].seq, 30);
  EXPECT_EQ(newest[1].seq, 29);

  auto first = journal.allEntries(0);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].seq, 1);
  EXPECT_EQ(journal.allEntries(7).size(), 7u);
  int visited = 0;
  journal.forEachEntry([&](const AuditEntry&) { return ++visited < 4; });
  EXPECT_EQ(visited, 4);
  EXPECT_TRUE(journal.verify().ok);
}

TEST(AuditJournalTests, RecentWalksBackFromTheEndOfALongJournal) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  {
    AuditJournal journal(journalFile, fixedActor("clerk"));
    journal.beginBatch();
    for (int i = 0; i < 3000; ++i)
      journal.append(i % 4 == 0 ? AuditAction::messageRead : AuditAction::tagApplied, std::to_string(i));
    journal.endBatch();
  }
  // Now and then a line that is no entry, some longer than a chunk read, and a torn last line.
  std::vector<std::string> lines;
  int entries = 0;
  for (const std::string& line : linesOf(readText(journalFile))) {
    lines.push_back(line);
    if (++entries % 500 == 0) lines.push_back(std::string(entries % 1000 ? 70000 : 30, 'x'));
  }
  writeText(journalFile, joinLines(lines) + R"({"action":"tag.applied","actor":"cl)");
  AuditJournal journal(journalFile, fixedActor("clerk"), false);

  // What reading the whole file forwards finds: the newest admitted entries, newest first.
  std::vector<AuditEntry> newestFirst = journal.allEntries(1'000'000);
  std::reverse(newestFirst.begin(), newestFirst.end());
  ASSERT_EQ(newestFirst.size(), 3000u);
  const std::function<bool(const AuditEntry&)> everything = [](const AuditEntry&) { return true; };
  const std::function<bool(const AuditEntry&)> reads = [](const AuditEntry& e) {
    return e.action == AuditAction::messageRead;
  };
  const std::function<bool(const AuditEntry&)> rare = [](const AuditEntry& e) { return e.subject->ends_with("77"); };
  for (const auto* admits : {&everything, &reads, &rare})
    for (std::int64_t limit : {1, 50, 700}) {
      SCOPED_TRACE(limit);
      std::vector<AuditEntry> expected;
      for (const AuditEntry& entry : newestFirst)
        if (static_cast<std::int64_t>(expected.size()) < limit && (*admits)(entry)) expected.push_back(entry);
      EXPECT_EQ(journal.recent(limit, *admits), expected);
    }

  const std::uint64_t before = fileio::bytesReadOnThisThread();
  EXPECT_EQ(journal.recent(50, AuditAction::tagApplied).size(), 50u);
  EXPECT_LE(fileio::bytesReadOnThisThread() - before, 64u * 1024);

  // The walk gives up after a bounded number of lines, entries or not.
  std::string foreign;
  for (int i = 0; i < 200000; ++i) foreign += "-\n";
  writeText(journalFile, readText(journalFile) + "\n" + foreign);
  EXPECT_TRUE(journal.recent(10).empty());
}

// What was added after a known place, read from the end back to it: the entries of the
// actions asked for, in file order; a place this journal does not hold gives nothing.
TEST(AuditJournalTests, EntriesAfterAPlaceAreReadBackToItOrNotAtAll) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  AuditJournal journal(journalFile, fixedActor("clerk"));
  journal.append(AuditAction::messageErased, std::string("before"));
  const JournalPosition place = journal.position();
  // A detail named "seq" does not pass for the entry's own.
  journal.append(AuditAction::tagApplied, std::string("a"), {{"seq", "1"}});
  journal.append(AuditAction::messageErased, std::string("after"));
  journal.append(AuditAction::retentionApplied, std::string("later"));
  const auto after = [&](const JournalPosition& from) {
    std::vector<std::string> subjects;
    const bool found = journal.forEachEntryAfter(from, {AuditAction::messageErased, AuditAction::retentionApplied},
                                                 [&](const AuditEntry& entry) { subjects.push_back(*entry.subject); });
    return found ? subjects : std::vector<std::string>{"(not found)"};
  };
  EXPECT_EQ(after(place), (std::vector<std::string>{"after", "later"}));
  EXPECT_EQ(after(JournalPosition{}), (std::vector<std::string>{"before", "after", "later"}));
  EXPECT_EQ(after(journal.position()), std::vector<std::string>{});
  EXPECT_EQ(after(JournalPosition{place.seq, std::string(64, 'f')}), std::vector<std::string>{"(not found)"});
  EXPECT_EQ(after(JournalPosition{9, place.hash}), std::vector<std::string>{"(not found)"});
}

// The entries after a verified place in the file, their chain continuing from it; nothing
// where the file no longer holds that place: the line ending there must be the one the
// place recorded, byte for byte, or, recorded without it, must hash to its entry's hash,
// so an altered line keeping its stored hash does not pass either way.
TEST(AuditJournalTests, EntriesAfterAVerifiedPrefixAreReadOnlyWhereTheFileStillHoldsIt) {
  ScratchFolder scratch("journal");
  const auto journalFile = scratch.path() / "journal.jsonl";
  AuditJournal journal(journalFile, fixedActor("clerk"));
  journal.append(AuditAction::tagApplied, std::string("a1"));
  journal.append(AuditAction::tagApplied, std::string("b2"));
  AuditJournal::Prefix prefix{static_cast<std::int64_t>(std::filesystem::file_size(journalFile)),
                              journal.position()};
  const AuditJournal::Prefix prefixWithoutItsLine = prefix;
  journal.append(AuditAction::tagApplied, std::string("c3"));
  journal.append(AuditAction::tagApplied, std::string("d4"));
  const std::string whole = readText(journalFile);
  const std::vector<std::string> lines = linesOf(whole);
  prefix.endLine = lines[1];

  std::vector<std::string> subjects;
  const auto readAfter = [&](const AuditJournal::Prefix& from) {
    subjects.clear();
    return journal.forEachEntryVerifyingAfter(
        from, [&](const AuditEntry& entry, bool chainHolds) { subjects.push_back(*entry.subject + (chainHolds ? "" : "!")); });
  };
  std::optional<AuditJournal::VerifyingRead> read;
  for (const AuditJournal::Prefix& from : {prefix, prefixWithoutItsLine}) {
    read = readAfter(from);
    ASSERT_TRUE(read);
    EXPECT_EQ(subjects, (std::vector<std::string>{"c3", "d4"}));
    EXPECT_FALSE(read->brokenAt);
    EXPECT_EQ(read->verified,
              (AuditJournal::Prefix{static_cast<std::int64_t>(whole.size()), journal.position(), lines[3]}));
  }

  std::string altered = lines[1];
  altered.replace(altered.find("b2"), 2, "x2");
  const struct {
    const char* change;
    std::string text;
    AuditJournal::Prefix from;
  } notHeld[] = {
      {"cut before its end", lines[0] + "\n", prefix},
      {"its entry altered, the stored hash kept", joinLines({lines[0], altered, lines[2], lines[3]}), prefix},
      {"its entry altered, the stored hash kept, against a place recorded without its line",
       joinLines({lines[0], altered, lines[2], lines[3]}), prefixWithoutItsLine},
      {"a length inside a line", whole, {prefix.length - 1, prefix.end, prefix.endLine}},
      {"another entry's hash", whole, {prefix.length, {2, std::string(64, 'f')}, prefix.endLine}},
  };
  for (const auto& row : notHeld) {
    SCOPED_TRACE(row.change);
    writeText(journalFile, row.text);
    EXPECT_FALSE(readAfter(row.from));
    EXPECT_TRUE(subjects.empty());
  }

  // Lines from elsewhere after the place break the chain there; a torn last line leaves no
  // verified end.
  ScratchFolder otherScratch("other");
  AuditJournal other(otherScratch.path() / "journal.jsonl", fixedActor("clerk"));
  for (const char* subject : {"o1", "o2", "o3"}) other.append(AuditAction::tagApplied, std::string(subject));
  writeText(journalFile, lines[0] + "\n" + lines[1] + "\n" + linesOf(readText(otherScratch.path() / "journal.jsonl"))[2] + "\n");
  read = readAfter(prefix);
  ASSERT_TRUE(read);
  EXPECT_EQ(subjects, std::vector<std::string>{"o3!"});
  EXPECT_EQ(read->brokenAt, 3);
  EXPECT_FALSE(read->verified);
  writeText(journalFile, whole + lines[3].substr(0, 20));
  read = readAfter(prefix);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->brokenAt, 5);
  EXPECT_FALSE(read->verified);
}

TEST(AuditJournalTests, TextThatCannotBeStoredAsItWasHashedIsRefused) {
  ScratchFolder scratch("journal");
  auto journalFile = scratch.path() / "journal.jsonl";
  AuditJournal journal(journalFile, fixedActor("x"));
  journal.append(AuditAction::noteAdded);
  EXPECT_THROW(journal.append(AuditAction::noteAdded, std::string("bad \xFF byte")), fileio::IOError);
  EXPECT_EQ(journal.count(), 1);
  EXPECT_EQ(journal.append(AuditAction::noteAdded).seq, 2);
  EXPECT_TRUE(journal.verify().ok);
}

}  // namespace
}  // namespace vb
