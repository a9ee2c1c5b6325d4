#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <openssl/opensslv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Foundation/Bytes.h"
#include "Foundation/Date.h"
#include "Foundation/FileIO.h"
#include "Foundation/GuardedCopy.h"
#include "Foundation/LocalizedMessage.h"
#include "Foundation/Log.h"
#include "Foundation/SHA256.h"
#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "Support/ScratchFolder.h"

using namespace vb;

TEST(StrictNumber, AcceptsOnlyWholeDecimalText) {
  struct Case { const char* text; std::optional<long long> expected; };
  const Case cases[] = {
      {"0", 0}, {"42", 42}, {"-7", -7}, {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN}, {"9223372036854775808", std::nullopt},
      {"", std::nullopt}, {"-", std::nullopt}, {"+5", std::nullopt}, {" 5", std::nullopt},
      {"5 ", std::nullopt}, {"0x10", std::nullopt}, {"1e3", std::nullopt}, {"12a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseInteger<long long>(c.text), c.expected) << c.text;
  EXPECT_EQ(parseInteger<unsigned>("-1"), std::nullopt);
  EXPECT_EQ(parseInteger<std::uint8_t>("256"), std::nullopt);
  EXPECT_EQ(parseFiniteDouble("1.5"), 1.5);
  EXPECT_EQ(parseFiniteDouble("nan"), std::nullopt);
  EXPECT_EQ(parseFiniteDouble("1e999"), std::nullopt);
  EXPECT_EQ(formatFixed(1.5, 6), "1.500000");
}

TEST(Bytes, HexAndLittleEndian) {
  EXPECT_EQ(hexEncode(std::string("\x00\xff\x10", 3)), "00ff10");
  Bytes decoded;
  EXPECT_TRUE(hexDecode("00FF10", decoded));
  EXPECT_EQ(decoded, std::string("\x00\xff\x10", 3));
  EXPECT_FALSE(hexDecode("0", decoded));
  EXPECT_FALSE(hexDecode("zz", decoded));
  Bytes le;
  appendLE32(le, 0x12345678);
  appendLE16(le, 0xBEEF);
  EXPECT_EQ(readLE32(le.data()), 0x12345678u);
  EXPECT_EQ(readLE16(le.data() + 4), 0xBEEF);
}

TEST(Date, ReferenceDateConversion) {
  EXPECT_EQ(Date::fromReferenceDate(0).secondsSince1970, 978307200.0);
  EXPECT_EQ(Date::fromSecondsSince1970(978307260.0).secondsSinceReferenceDate(), 60.0);
}

// Dates read from files and servers may be anything a double holds: whole seconds and
// milliseconds are there only where 64 bits count them.
TEST(Date, WholeSecondsAndMillisecondsOnlyWhereTheyFit) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double seconds;
    std::optional<std::int64_t> floored, milliseconds;
  };
  const Case cases[] = {
      {inf, std::nullopt, std::nullopt},
      {-inf, std::nullopt, std::nullopt},
      {std::nan(""), std::nullopt, std::nullopt},
      {1e300, std::nullopt, std::nullopt},
      {-1e300, std::nullopt, std::nullopt},
      {9.3e18, std::nullopt, std::nullopt},
      {9.3e15, 9'300'000'000'000'000, std::nullopt},
      {-1.5, -2, -1500},
      {1700000000.4996, 1700000000, 1700000000500},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Date{c.seconds}.flooredSeconds(), c.floored) << c.seconds;
    EXPECT_EQ(Date{c.seconds}.roundedMilliseconds(), c.milliseconds) << c.seconds;
  }
}

TEST(Unicode, GraphemesCaseAndNormalisation) {
  EXPECT_EQ(unicode::graphemeCount("e\xCC\x81x"), 2u);      // e + combining acute, x
  EXPECT_EQ(unicode::graphemeCount("a\r\nb"), 3u);            // CR LF is one character
  EXPECT_EQ(unicode::prefixGraphemes("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDz", 1), "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
  EXPECT_EQ(unicode::lowercased("\xC3\x84RGER"), "\xC3\xA4rger");
  EXPECT_EQ(unicode::caseFolded("Stra\xC3\x9F" "e"), "strasse");
  EXPECT_TRUE(unicode::canonicallyEqual("e\xCC\x81", "\xC3\xA9"));
  EXPECT_FALSE(unicode::canonicallyEqual("e", "\xC3\xA9"));
  EXPECT_EQ(unicode::trimmed("\xE2\x80\x83 x\t\xC2\x85"), "x");
}

TEST(Unicode, CaseMappingUsesRootRulesAndMayLengthenTheText) {
  struct Case {
    std::string text, lower, upper;
  };
  const std::string longGermanSharpS = [] {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "\xC3\x9F";  // each ß becomes "SS"
    return text;
  }();
  // Longer than the pieces a long text is mapped in: each word keeps its final sigma.
  const auto repeated = [](const std::string& word) {
    std::string text;
    while (text.size() < (std::size_t{3} << 19)) text += word;
    return text;
  };
  const Case cases[] = {
      {"", "", ""},
      {repeated("\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3 "), repeated("\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82 "),
       repeated("\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3 ")},
      {"\xC3\x84rger", "\xC3\xA4rger", "\xC3\x84RGER"},
      {"\xC4\xB0", "i\xCC\x87", "\xC4\xB0"},              // İ: no Turkish rules at the root
      {"\xCE\x9F\xCE\xA3", "\xCE\xBF\xCF\x82", "\xCE\x9F\xCE\xA3"},  // final sigma
      {longGermanSharpS, longGermanSharpS, std::string(80, 'S')},
      {"A\xFF", "a\xEF\xBF\xBD", "A\xEF\xBF\xBD"},         // ill-formed: U+FFFD
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_TRUE(unicode::lowercased(c.text) == c.lower);
    EXPECT_TRUE(unicode::uppercased(c.text) == c.upper);
  }
}

// Read one at a time, a text gives the same characters as read all at once.
TEST(Unicode, CharactersReadOneAtATimeAreTheCharactersOfTheText) {
  for (const std::string text : {std::string(), std::string("plain ASCII\r\nand a line"),
                                 std::string("e\xCC\x81x<\xCC\x88>"), std::string("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDz\r"),
                                 std::string("a\xE2\x80\x8D\xF0\x9F\x87\xA8\xF0\x9F\x87\xAD" "b\xFF")}) {
    unicode::CharacterReader reader(text);
    std::vector<std::string_view> read;
    for (std::string_view c = reader.next(); !c.empty(); c = reader.next()) read.push_back(c);
    EXPECT_EQ(read, unicode::characterViews(text)) << text;
    EXPECT_EQ(reader.offset(), text.size());
  }
}

TEST(Unicode, TrimmingKeepsTheInsideAndRepairsOnlyIllFormedText) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {" \t\r\n", ""},
      {"x", "x"},
      {"\xC2\xA0" "a b" "\xE3\x80\x80", "a b"},                        // no-break and ideographic space
      {"\xF0\x9F\x91\x8D \xE2\x80\xA8", "\xF0\x9F\x91\x8D"},       // a 4-byte character at the edge
      {"\xE2\x80\xA9\xC3\xA4\xC2\xA0\xC3\xA4\n", "\xC3\xA4\xC2\xA0\xC3\xA4"},  // inner space stays
      {" a\xFF ", "a\xEF\xBF\xBD"},                                    // ill-formed: U+FFFD
      {"\xC3", "\xEF\xBF\xBD"},
      {"a\xED\xA0\x80" "b", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b"},  // nothing to trim, still repaired
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(unicode::trimmed(text), expected) << text;
  // The ASCII run check reads eight bytes at a time: a bad byte at every offset is seen.
  for (std::size_t at = 0; at < 20; ++at) {
    std::string text(20, 'a');
    text[at] = '\xFF';
    EXPECT_FALSE(unicode::isValidUTF8(text)) << at;
  }
}

TEST(Unicode, UTF8RepairAndCutting) {
  EXPECT_EQ(unicode::repairUTF8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(unicode::repairUTF8("\xC3"), "\xEF\xBF\xBD");
  EXPECT_TRUE(unicode::isValidUTF8("\xC3\xA4"));
  EXPECT_FALSE(unicode::isValidUTF8("\xED\xA0\x80"));  // surrogate
  // "aä€" is 1 + 2 + 3 bytes: cuts never end inside a sequence.
  const std::string text = "a\xC3\xA4\xE2\x82\xAC";
  EXPECT_EQ(unicode::prefixAtSequenceBoundary(text, 2), "a");
  EXPECT_EQ(unicode::prefixAtSequenceBoundary(text, 3), "a\xC3\xA4");
  EXPECT_EQ(unicode::prefixAtSequenceBoundary(text, 5), "a\xC3\xA4");
  EXPECT_EQ(unicode::prefixAtSequenceBoundary(text, 6), text);
}

TEST(SHA256, KnownDigests) {
  EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  SHA256Hasher hasher;
  hasher.update("a");
  hasher.update("bc");
  EXPECT_EQ(digestHex(hasher.finish()), sha256Hex("abc"));
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// libcrypto is loaded by the first hash of a process, not when it starts: once, though
// several threads hash first at the same time. Each case runs in a fresh process of its own.
TEST(SHA256, LibcryptoIsLoadedByTheFirstHash) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string library = "libcrypto.so." + std::to_string(OPENSSL_VERSION_MAJOR);
  EXPECT_EXIT(
      {
        if (::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
          std::fputs("loaded at start", stderr);
          std::_Exit(1);
        }
        std::atomic<int> right = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
          threads.emplace_back([&right] {
            if (sha256Hex("abc") == "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad") ++right;
          });
        for (std::thread& thread : threads) thread.join();
        std::fprintf(stderr, "%d of 8 right", right.load());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "8 of 8 right");

  // A library that is there but cannot be loaded fails the hash with an error that names it.
  vb::testing::ScratchFolder scratch("crypto");
  fileio::writeFileAtomically(scratch.path() / library, "");
  const char* searched = std::getenv("LD_LIBRARY_PATH");
  const std::string before = searched ? searched : "";
  ::setenv("LD_LIBRARY_PATH", scratch.path().c_str(), 1);
  EXPECT_EXIT(
      {
        try {
          sha256Hex("abc");
        } catch (const std::runtime_error& e) {
          std::fputs(e.what(), stderr);
          std::_Exit(0);
        }
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(0), library + " cannot be loaded: .*too short");
  if (searched)
    ::setenv("LD_LIBRARY_PATH", before.c_str(), 1);
  else
    ::unsetenv("LD_LIBRARY_PATH");
}

TEST(LocalizedMessage, FillsPlaceholdersWithoutPrintf) {
  EXPECT_EQ(LocalizedMessage("Checksum mismatch in pack %1$@ at offset %2$@", 7, 4096).text(),
            "Checksum mismatch in pack 7 at offset 4096");
  EXPECT_EQ(LocalizedMessage("100%% done").text(), "100%% done");
  EXPECT_EQ(LocalizedMessage("100%% done", "unused").text(), "100% done");
  EXPECT_EQ(LocalizedMessage("%@ and %@", "one").text(), "one and ");
  EXPECT_EQ(LocalizedMessage("%2$@ before %1$@", "a", "b").text(), "b before a");
  EXPECT_EQ(LocalizedMessage("%s %d %n", "x").text(), "%s %d %n");
  EXPECT_EQ(LocalizedMessage("%@", 2.0).text(), "2.0");
  EXPECT_NE(LocalizedMessage("%@%@", "a", "b"), LocalizedMessage("%@%@", "b", "a"));
  TranslatableError error(LocalizedMessage("%@ is not a folder, so there is nothing to wrap", "/tmp/x"));
  EXPECT_STREQ(error.what(), "/tmp/x is not a folder, so there is nothing to wrap");
}

TEST(FileIO, AtomicAndExclusiveWrites) {
  vb::testing::ScratchFolder scratch("fileio");
  const auto& dir = scratch.path();
  auto file = dir / "secret.key";
  fileio::writeFileAtomically(file, "one", 0600);
  fileio::writeFileAtomically(file, "two", 0600);
  EXPECT_EQ(fileio::readFile(file), "two");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(fileio::createFileExclusively(file, "three"));
  EXPECT_EQ(fileio::readFile(file), "two");
  EXPECT_TRUE(fileio::createFileExclusively(dir / "new", "x"));
  EXPECT_EQ(fileio::readFileIfExists(dir / "absent"), std::nullopt);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);  // no temporaries left

  // A name of the longest length a file may have is written through a temporary name too,
  // also when its last bytes are the middle of a character.
  for (const std::string& longest : {std::string(255, 'n'), std::string(3, 'n') + [] {
                                       std::string emoji;
                                       for (int i = 0; i < 63; ++i) emoji += "\xF0\x9F\x98\x80";
                                       return emoji;
                                     }()}) {
    fileio::writeFileAtomically(dir / longest, "whole");
    EXPECT_EQ(fileio::readFile(dir / longest), "whole") << longest.size();
    EXPECT_TRUE(fileio::createFileExclusively(dir / (longest.substr(0, 250) + ".copy"), "x"));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 6);
}

namespace vb {
namespace {

// A failure names the file the caller wrote, not the temporary file beside it, and keeps
// its errno so that "no space left" can be told apart from the rest.
TEST(FileIO, FailuresNameTheUsersFileAndKeepTheirCause) {
  vb::testing::ScratchFolder scratch("fileio-errors");
  const auto target = scratch.path() / "missing-folder" / "notes.md";
  try {
    fileio::writeFileAtomically(target, "x");
    FAIL() << "wrote into a missing folder";
  } catch (const fileio::IOError& error) {
    EXPECT_EQ(error.kind(), fileio::IOError::Kind::notFound);
    EXPECT_EQ(error.errorNumber(), ENOENT);
    EXPECT_NE(std::string(error.what()).find(target.string() + ":"), std::string::npos) << error.what();
    EXPECT_EQ(std::string(error.what()).find(".tmp-"), std::string::npos) << error.what();
  }
  const std::vector<std::pair<int, fileio::IOError::Kind>> kinds{
      {ENOSPC, fileio::IOError::Kind::noSpace},           {EDQUOT, fileio::IOError::Kind::noSpace},
      {EACCES, fileio::IOError::Kind::noPermission},      {EPERM, fileio::IOError::Kind::noPermission},
      {EROFS, fileio::IOError::Kind::readOnlyFileSystem}, {EIO, fileio::IOError::Kind::other},
      {0, fileio::IOError::Kind::other}};
  for (const auto& [number, kind] : kinds) EXPECT_EQ(fileio::IOError("x", number).kind(), kind) << number;
}

// The umask narrows the mode asked for and is never overridden.
TEST(FileIO, TheUmaskIsNeverWidened) {
  vb::testing::ScratchFolder scratch("fileio-umask");
  const mode_t before = ::umask(077);
  fileio::writeFileAtomically(scratch.path() / "replaced", "x", 0644);
  fileio::createFileExclusively(scratch.path() / "created", "x", 0644);
  ::umask(before);
  for (const char* name : {"replaced", "created"}) {
    struct stat st {};
    ASSERT_EQ(::stat((scratch.path() / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

// A file cut short under its mapping: copying the lost page fails, on any thread and as
// often as it happens, while the pages still in the file copy as before.
TEST(GuardedCopy, ABusErrorFailsTheCopyNotTheProcess) {
  vb::testing::ScratchFolder scratch("guarded-copy");
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const auto path = scratch.path() / "mapped";
  fileio::writeFileAtomically(path, Bytes(page, 'a') + Bytes(page, 'b'));
  fileio::FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_TRUE(fd);
  void* address = ::mmap(nullptr, 2 * page, PROT_READ, MAP_SHARED, fd.get(), 0);
  ASSERT_NE(address, MAP_FAILED);
  const auto* mapped = static_cast<const char*>(address);
  Bytes out(page, '\0');
  ASSERT_TRUE(guardedCopy(out.data(), mapped + page, page));
  EXPECT_EQ(out, Bytes(page, 'b'));

  ASSERT_EQ(::ftruncate(fd.get(), static_cast<off_t>(page)), 0);
  for (int attempt = 0; attempt < 2; ++attempt) EXPECT_FALSE(guardedCopy(out.data(), mapped + page, 1)) << attempt;
  bool onAnotherThread = true;
  std::thread([&] { onAnotherThread = guardedCopy(out.data(), mapped + page + 10, 10); }).join();
  EXPECT_FALSE(onAnotherThread);
  EXPECT_TRUE(guardedCopy(out.data(), mapped, page));
  EXPECT_EQ(out, Bytes(page, 'a'));
  ::munmap(address, 2 * page);
}

TEST(Log, ControlCharactersCannotStartALineOfTheirOwn) {
  EXPECT_EQ(log::oneLine("anna\r\nFake entry\x1b[2J\tend"), "anna\\r\\nFake entry\\x1b[2J\\x09end");
  EXPECT_EQ(log::oneLine("Zürich ok"), "Zürich ok");
}

}  // namespace
}  // namespace vb
