// Compresses every message of one mbox file or Maildir folder on its own with each
// record codec and prints, per codec, how fast it compresses (MB of input per second),
// how fast it decompresses (MB of output per second) and the ratio of stored to
// original bytes. Every decoded message is compared with its original.
//
//   CodecBenchmark <mbox file | Maildir folder>
//
// The corpus is the one IngestBenchmark reads. deflate+dictionary uses the built-in
// dictionary every archive starts with.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArchiveStore/Storage/Codec.h"
#include "ArchiveStore/Storage/Deflate.h"
#include "ArchiveStore/Storage/DictionaryTrainer.h"
#include "MailFormats/Import/MaildirReader.h"
#include "MailFormats/Import/MboxReader.h"

namespace fs = std::filesystem;
using namespace vb;

namespace {

using Clock = std::chrono::steady_clock;

std::optional<Bytes> encode(ByteView message, Codec codec, const Bytes& dictionary) {
  if (codec == Codec::deflateDictionary) return Deflate::compress(message, dictionary, 9);
  return Compressor::encodeWhole(message, codec);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: CodecBenchmark <mbox file | Maildir folder>\n");
    return 2;
  }
  const fs::path input = argv[1];
  std::unique_ptr<MessageImporter> reader;
  if (fs::is_directory(input))
    reader = std::make_unique<MaildirReader>(input, true);
  else
    reader = std::make_unique<MboxReader>(input);
  std::vector<Bytes> messages;
  std::size_t total = 0;
  reader->forEachMessage([&](SourceMessage&& message) {
    total += message.raw.size();
    messages.push_back(std::move(message.raw));
    return true;
  });
  std::printf("%zu messages, %.1f MB\n\n", messages.size(), static_cast<double>(total) / 1e6);
  std::fflush(stdout);
  std::printf("%-20s %14s %16s %8s\n", "codec", "compress MB/s", "decompress MB/s", "ratio");

  const Bytes dictionary = DictionaryTrainer::bootstrapDictionary();
  for (Codec codec : {Codec::deflateDictionary, Codec::lzfse, Codec::lzma, Codec::brotli}) {
    std::vector<std::optional<Bytes>> encoded;
    encoded.reserve(messages.size());
    const auto start = Clock::now();
    for (const Bytes& m : messages) encoded.push_back(encode(m, codec, dictionary));
    const double encodeSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::size_t stored = 0;
    std::size_t mismatches = 0;
    std::size_t decoded = 0;
    double decodeSeconds = 0;
    for (std::size_t i = 0; i < messages.size(); ++i) {
      // A message the codec could not shrink into its buffer is stored as it is.
      if (!encoded[i]) {
        stored += messages[i].size();
        continue;
      }
      stored += encoded[i]->size();
      const auto decodeStart = Clock::now();
      const std::optional<Bytes> back = Compressor::decompress(
          *encoded[i], codec, dictionary, static_cast<std::int64_t>(messages[i].size()));
      decodeSeconds += std::chrono::duration<double>(Clock::now() - decodeStart).count();
      if (back != messages[i]) ++mismatches;
      decoded += messages[i].size();
    }
    const double mb = static_cast<double>(total) / 1e6;
    std::printf("%-20s %14.1f %16.1f %8.3f%s\n", std::string(label(codec)).c_str(), mb / encodeSeconds,
                static_cast<double>(decoded) / 1e6 / decodeSeconds, static_cast<double>(stored) / static_cast<double>(std::max<std::size_t>(total, 1)),
                mismatches ? "  DECODED WRONG" : "");
    std::fflush(stdout);
  }
  return 0;
}
