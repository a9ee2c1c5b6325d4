#pragma once
// An import source that invents mail: a given number of business-like messages in German
// and English, some with a PDF-named attachment of random bytes, some exact copies of a
// message among the 100 before them (from the 102nd on), spread over given mailboxes.
// Everything follows from the seed: the same parameters give the same messages byte for
// byte, so benchmarks and tests can repeat a run exactly. Message n's bytes depend only on
// the seed, n, the accounts and the attachment ratio.
//
// realisticMailbox() shapes the messages like an office mailbox instead: threads of
// replies, names and subjects with umlauts in RFC 2047 words, 40 % with an HTML
// alternative and a tracking image, 18 % with attachments (CSV and text files that carry
// words, zipped documents, incompressible photos), about 37 KB on average, 5 % exact copies.
#include <cstdint>
#include <string>
#include <vector>

#include "Foundation/Bytes.h"
#include "MailFormats/Import/MessageImporter.h"

namespace vb {

// The published SplitMix64 generator; all arithmetic wraps modulo 2^64.
struct SplitMix64 {
  std::uint64_t state = 0;

  std::uint64_t next() {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 <= fraction < 1, from the top 53 bits of the next value.
  double fraction() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
  // The entry at (next value modulo size); `list` must not be empty.
  template <class List>
  const auto& pick(const List& list) {
    return list[static_cast<std::size_t>(next() % list.size())];
  }
};

class SyntheticCorpus final : public MessageImporter {
 public:
  // Throws std::invalid_argument when `accounts` or `folders` is empty.
  SyntheticCorpus(std::int64_t count, std::vector<std::string> accounts, std::vector<std::string> folders,
                  double attachmentRatio, double duplicateRatio, std::uint64_t seed,
                  std::string displayName = "Synthetic corpus");

  enum class Shape { plain, realistic };

  // The office mailbox shape (see above) for one account, over five mailboxes.
  static SyntheticCorpus realisticMailbox(std::int64_t count, std::uint64_t seed);

  std::string displayName() const override { return displayName_; }
  // Exactly the number of messages the walk yields.
  std::int64_t estimatedCount() const override { return count_; }
  // Builds one message at a time and hands it on; what `body` throws ends the walk.
  void forEachMessage(const Body& body) const override;
  using MessageImporter::forEachMessage;

  // The bytes of message number n (a copy yields the bytes of the message it repeats).
  Bytes message(std::int64_t n) const;

 private:
  std::string displayName_;
  std::int64_t count_;
  std::vector<std::string> accounts_;
  std::vector<std::string> folders_;
  double attachmentRatio_;
  double duplicateRatio_;
  std::uint64_t seed_;
  Shape shape_ = Shape::plain;
};

}  // namespace vb
