/*
 * Checks the text DictionaryTrainer offers as a compression dictionary, both the built-in table
 * and the one it learns from samples. Samples go in through add, which cuts each one and stops
 * taking them once a byte limit is reached. build then keeps lines and field names found in more
 * than one sample, scores them and writes them with the best last. The expected strings are exact
 * bytes, so a change in cutting, scoring or order shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveStore/Storage/DictionaryTrainer.h"

namespace vb {

TEST(BootstrapDictionary, MatchesTheBuiltInTableLineForLine) {
  const Bytes d = DictionaryTrainer::bootstrapDictionary();
  // The 41 lines hold 1,368 bytes and the 40 line feeds between them make 1,408; there is no line
  // feed at the end.
  EXPECT_EQ(d.size(), 1408u);
  EXPECT_EQ(d.rfind("Content-Transfer-Encoding: quoted-printable", 0), 0u);
  EXPECT_NE(d.back(), '\n');
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t lf; (lf = d.find('\n', start)) != std::string::npos; start = lf + 1)
    lines.push_back(d.substr(start, lf - start));
  lines.push_back(d.substr(start));
  const std::size_t sizes[] = {43, 33, 41, 46, 40, 47, 41, 43, 43, 27, 17, 27, 13, 41,
                               15, 14, 53, 73, 14, 15, 14, 106, 26, 8, 6, 6, 10, 39,
                               16, 92, 146, 17, 16, 3, 25, 19, 12, 12, 13, 49, 47};
  // A fatal check, because the loop below indexes 41 lines.
  ASSERT_EQ(lines.size(), 41u);
  for (std::size_t i = 0; i < 41; ++i) EXPECT_EQ(lines[i].size(), sizes[i]) << "line " << i + 1;
  EXPECT_EQ(lines[13], "Received: from  by  with ESMTP id  for ; ");
  EXPECT_EQ(lines[21].substr(0, 45), "Date: Mon, Tue, Wed, Thu, Fri, Sat, Sun  Jan ");
  EXPECT_EQ(lines[33], "-- ");
  // The literal is split because the letter e is a hex digit and would otherwise be read as part
  // of the escape before it.
  EXPECT_EQ(lines[38], "Viele Gr\xC3\xBC\xC3\x9F" "e");
  EXPECT_EQ(lines[40], "This message contains confidential information.");
}

TEST(DictionaryTrainer, SamplesAreHeaderPlusBodyStartOrThePlainStart) {
  DictionaryTrainer t;
  t.add("Subject: a\r\nFrom: b\r\n\r\n" + std::string(1000, 'x'));
  t.add("Subject: a\nFrom: b\n\n");
  t.add(std::string(3000, 'y'));
  t.add("short");
  ASSERT_EQ(t.sampleCount(), 4u);
  EXPECT_EQ(t.samples[0], "Subject: a\r\nFrom: b\r\n\r\n" + std::string(512, 'x'));
  EXPECT_EQ(t.samples[1], "Subject: a\nFrom: b\r\n\r\n");
  EXPECT_EQ(t.samples[2], std::string(2048, 'y'));
  EXPECT_EQ(t.samples[3], "short");
  // The first sample is 23 bytes of header and blank line plus 512 of body; the second is 18 bytes
  // of header plus a four-byte separator.
  EXPECT_EQ(t.totalBytes, static_cast<std::int64_t>(535 + 22 + 2048 + 5));

  // Two samples make 2,000 bytes, still under the limit, so a third goes in and the total reaches
  // 3,000; the other seven are turned away.
  DictionaryTrainer small(100);
  for (int i = 0; i < 10; ++i) small.add(std::string(1000, 'z'));
  EXPECT_EQ(small.sampleCount(), 3u);  // limit 2,400 is checked before adding
}

TEST(DictionaryTrainer, BuildsSharedEntriesBestLast) {
  EXPECT_TRUE(DictionaryTrainer().build().empty());
  DictionaryTrainer one;
  // The line occurs twice but inside one sample, so samples are counted, not occurrences.
  one.add("Subject: Quarterly figures\r\nSubject: Quarterly figures\r\n\r\nbody");
  EXPECT_TRUE(one.build().empty());  // nothing occurs in two samples

  DictionaryTrainer t;
  for (int i = 0; i < 3; ++i)
    t.add("From: Anna Muster <anna@example.org>\r\nTo: x\r\nX-Tag: abc\r\nOnly" + std::to_string(i) +
          ": unique value here\r\n\r\nThis line is shared by all.\r\n");
  t.add("Caf\xE9: lait au cafe\r\n\r\n");
  t.add("Caf\xE9: another value\r\n\r\n");
  const Bytes d = t.build();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.substr(d.size() - 2), "\r\n");
  EXPECT_NE(d.find("From: Anna Muster <anna@example.org>\r\n"), std::string::npos);
  EXPECT_NE(d.find("From:\r\n"), std::string::npos);
  EXPECT_NE(d.find("This line is shared by all.\r\n"), std::string::npos);
  EXPECT_NE(d.find("X-Tag:\r\n"), std::string::npos);
  EXPECT_EQ(d.find("X-Tag: abc"), std::string::npos);  // value shorter than 6
  EXPECT_EQ(d.find("To:"), std::string::npos);          // shorter than 4 bytes
  EXPECT_EQ(d.find("Only"), std::string::npos);         // one sample each
  EXPECT_NE(d.find("Caf\xC3\xA9:\r\n"), std::string::npos);  // Latin-1 byte as UTF-8
  // The highest score, (3 − 1) × 36, ends the dictionary.
  const std::string best = "From: Anna Muster <anna@example.org>\r\n";
  EXPECT_EQ(d.substr(d.size() - best.size()), best);
}

TEST(DictionaryTrainer, StaysWithinTargetAndSkipsEntriesThatDoNotFit) {
  DictionaryTrainer t(40);
  for (int i = 0; i < 2; ++i) t.add("A-Long-Field-Name: value long enough to be kept\r\nShort: x\r\n\r\n");
  // With its line end the whole line takes 49 bytes, more than the target by itself; the two names
  // take 8 and 20.
  const Bytes d = t.build();
  EXPECT_LE(d.size(), 40u);
  // The long entry (score 48) does not fit; lower-scored ones still do.
  EXPECT_EQ(d, "Short:\r\nA-Long-Field-Name:\r\n");
}

}  // namespace vb
