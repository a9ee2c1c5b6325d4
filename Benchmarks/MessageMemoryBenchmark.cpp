// The memory table of large and odd messages. Each row is a source written to disk: one
// message of a shape that once cost far more than its size, or a large source of many
// messages. It is imported into a fresh archive at each compression effort, and the
// archive's catalog is then rebuilt from its packs, each in a child process of its own
// whose peak memory is read (in sanitizer builds: the heap the allocator hands out). The
// archives of the rows of the largest messages are also merged into a new archive of the
// same effort and converted to the next effort. A message costs at most three times its
// size plus 64 MiB in each; a row over its bound fails the run, and the program exits with
// status 1.
//
//   MessageMemoryBenchmark [--percent <n>] [row ...]
//
// Rows (all by default):
//   long-subject      one message whose Subject is 32 MiB of words
//   large-attachment  one message carrying a 250 MiB attachment in base64; merged and
//                     converted as well
//   largest           one message of 499 MiB, nearly all of it an attachment in base64:
//                     the largest an archive takes; merged and converted as well
//   over-the-limit    one message of 501 MiB in an mbox file: refused by the reader before
//                     it is read, so it costs the fixed amount only, nothing of its size
//   long-line         one message of a single 1.2 GB line in an mbox file, and one after
//                     it: the line is counted as it is read, never held, and the message
//                     after it is stored
//   olm               an Outlook for Mac archive of 1.5 GB in messages of 1 MiB: read
//                     member by member, it costs what an import of ordinary mail costs,
//                     nothing of the file's size
// --percent scales every size down (for instance 10 for a quick run); the bounds follow.
// The sources and archives live in a private temporary folder that is removed afterwards.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/StrictNumber.h"
#include "MailFormats/Import/SourceDetector.h"
#include "Support/PeakHeap.h"
#include "Support/ScratchFolder.h"

namespace fs = std::filesystem;
using namespace vb;

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
// What every row may take beside its message: the program, the catalog's cache, the
// encoders' tables, the threads.
constexpr std::uint64_t fixedCost = 64 * MiB;
// What an import of many ordinary messages keeps to, whatever the size of its source (as
// IngestBenchmark holds it): the messages read ahead of the preparation and prepared ahead
// of the commits, the solid block in the making, the encoders' tables.
constexpr std::uint64_t ordinaryImport = 256 * MiB;

// Writes a file front to back, so that a source of any size is made without holding it.
class FileWriter {
 public:
  explicit FileWriter(const fs::path& path) : out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot write " + path.string());
  }
  void write(std::string_view bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    written_ += bytes.size();
    if (!out_) throw std::runtime_error("a write failed");
  }
  std::uint64_t written() const { return written_; }

 private:
  std::ofstream out_;
  std::uint64_t written_ = 0;
};

// Lines of words, each ending in CR LF, up to `size` bytes.
void writeText(FileWriter& file, std::uint64_t size, std::string_view lineEnd = "\r\n") {
  const std::string line = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor";
  std::string chunk;
  while (chunk.size() < MiB) chunk += line + std::string(lineEnd);
  for (std::uint64_t left = size; left > 0;) {
    const std::uint64_t take = std::min<std::uint64_t>(left, chunk.size());
    file.write(std::string_view(chunk).substr(0, take));
    left -= take;
  }
}

// Base64 lines of 76 characters of random data, about `size` bytes in all.
void writeBase64(FileWriter& file, std::uint64_t size, std::uint64_t seed) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::mt19937_64 random(seed);
  std::string chunk;
  for (std::uint64_t written = 0; written < size;) {
    chunk.clear();
    while (chunk.size() < MiB && written + chunk.size() < size) {
      for (int i = 0; i < 76; ++i) chunk += alphabet[random() % 64];
      chunk += "\r\n";
    }
    file.write(chunk);
    written += chunk.size();
  }
}

void writeLongSubject(const fs::path& path, std::uint64_t subject) {
  FileWriter file(path);
  file.write("From: sender@example.org\r\nTo: office@example.org\r\nDate: Tue, 14 Nov 2023 10:00:00 +0100\r\nSubject: ");
  std::string words;
  while (words.size() < MiB) words += "quarterly report ";
  for (std::uint64_t left = subject; left > 0;) {
    const std::uint64_t take = std::min<std::uint64_t>(left, words.size());
    file.write(std::string_view(words).substr(0, take));
    left -= take;
  }
  file.write("\r\nMessage-ID: <long.subject@example.org>\r\n\r\nSee the subject.\r\n");
}

// `encoded` bytes of base64: an attachment of three quarters of that.
void writeLargeAttachment(const fs::path& path, std::uint64_t encoded) {
  FileWriter file(path);
  file.write("From: sender@example.org\r\nTo: office@example.org\r\nDate: Tue, 14 Nov 2023 10:00:00 +0100\r\n"
             "Subject: the scan\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
             "Content-Type: text/plain\r\n\r\nThe scan is attached.\r\n--b\r\n"
             "Content-Type: application/octet-stream; name=scan.bin\r\nContent-Transfer-Encoding: base64\r\n"
             "Content-Disposition: attachment; filename=scan.bin\r\n\r\n");
  writeBase64(file, encoded, 7);
  file.write("--b--\r\n");
}

void writeOverTheLimit(const fs::path& path, std::uint64_t size) {
  FileWriter file(path);
  file.write("From sender@example.org Tue Nov 14 10:00:00 2023\n");
  file.write("From: sender@example.org\nDate: Tue, 14 Nov 2023 10:00:00 +0100\nSubject: the whole archive\n\n");
  writeText(file, size, "\n");
  file.write("\nFrom sender@example.org Tue Nov 14 10:05:00 2023\nFrom: sender@example.org\nSubject: after it\n\nok\n");
}

// A message of one line of `size` bytes, and a message after it.
void writeLongLine(const fs::path& path, std::uint64_t size) {
  FileWriter file(path);
  file.write("From sender@example.org Tue Nov 14 10:00:00 2023\n");
  file.write("From: sender@example.org\nDate: Tue, 14 Nov 2023 10:00:00 +0100\nSubject: one line\n\n");
  const std::string chunk(MiB, 'x');
  for (std::uint64_t left = size; left > 0;) {
    const std::uint64_t take = std::min<std::uint64_t>(left, chunk.size());
    file.write(std::string_view(chunk).substr(0, take));
    left -= take;
  }
  file.write("\n\nFrom sender@example.org Tue Nov 14 10:05:00 2023\nFrom: sender@example.org\nSubject: after it\n\nok\n");
}

// An Outlook for Mac archive of stored (uncompressed) ZIP members: one message file and one
// attachment of `attachment` bytes per message, `total` bytes in all.
void writeOLM(const fs::path& path, std::uint64_t total, std::uint64_t attachment) {
  struct Entry {
    std::string name;
    std::uint32_t crc;
    std::uint32_t size;
    std::uint32_t offset;
  };
  FileWriter file(path);
  std::vector<Entry> entries;
  const auto le = [](std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
  };
  const auto member = [&](const std::string& name, const std::string& data) {
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    entries.push_back({name, crc, static_cast<std::uint32_t>(data.size()), static_cast<std::uint32_t>(file.written())});
    file.write(le(0x04034B50, 4) + le(20, 2) + le(0, 2) + le(0, 2) + le(0, 4) + le(crc, 4) + le(data.size(), 4) +
               le(data.size(), 4) + le(name.size(), 2) + le(0, 2) + name);
    file.write(data);
  };
  std::mt19937_64 random(11);
  std::string bytes(attachment, '\0');
  for (int n = 0; file.written() + attachment < total; ++n) {
    for (char& c : bytes) c = static_cast<char>(random());
    const std::string id = std::to_string(n);
    member("com.microsoft.__Attachments/scan" + id + ".bin", bytes);
    member("Accounts/office/com.microsoft.__Messages/Inbox/message_" + id + ".xml",
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<emails><email>"
           "<OPFMessageCopySubject>Scan " + id + "</OPFMessageCopySubject>"
           "<OPFMessageCopyFromAddresses><emailAddress OPFContactEmailAddressName=\"Desk\" "
           "OPFContactEmailAddressAddress=\"desk@example.org\"/></OPFMessageCopyFromAddresses>"
           "<OPFMessageCopySentTime>2020-02-04T09:05:03+01:00</OPFMessageCopySentTime>"
           "<OPFMessageCopyMessageID>scan." + id + "@example.org</OPFMessageCopyMessageID>"
           "<OPFMessageCopyBody>Scan number " + id + ".</OPFMessageCopyBody>"
           "<OPFMessageCopyAttachmentList><messageAttachment OPFAttachmentURL=\"com.microsoft.__Attachments/scan" +
               id + ".bin\" OPFAttachmentName=\"scan" + id + ".bin\"/></OPFMessageCopyAttachmentList>"
           "</email></emails>");
  }
  const std::uint64_t directory = file.written();
  for (const Entry& e : entries)
    file.write(le(0x02014B50, 4) + le(20, 2) + le(20, 2) + le(0, 2) + le(0, 2) + le(0, 4) + le(e.crc, 4) +
               le(e.size, 4) + le(e.size, 4) + le(e.name.size(), 2) + le(0, 2) + le(0, 2) + le(0, 2) + le(0, 2) +
               le(0, 4) + le(e.offset, 4) + e.name);
  const std::uint64_t directorySize = file.written() - directory;
  file.write(le(0x06054B50, 4) + le(0, 2) + le(0, 2) + le(entries.size(), 2) + le(entries.size(), 2) +
             le(directorySize, 4) + le(directory, 4) + le(0, 2));
}

struct MemoryRow {
  std::string name;
  std::string file;  // the source's file name
  std::uint64_t size;  // what the row is sized by: its message, or for olm the file
  std::function<void(const fs::path&, std::uint64_t)> write;
  // The row's bound on each measurement, from its size.
  std::function<std::uint64_t(std::uint64_t)> bound;
  bool carried = false;  // its archives are merged and converted too
};

std::string mib(std::uint64_t bytes) { return formatFixed(static_cast<double>(bytes) / static_cast<double>(MiB), 1) + " MiB"; }

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t percent = 100;
  std::vector<std::string> wanted;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--percent" && i + 1 < argc) {
      const auto value = parseInteger<std::int64_t>(argv[++i]);
      if (!value || *value < 1 || *value > 100) {
        std::cerr << "--percent needs a number from 1 to 100\n";
        return 2;
      }
      percent = static_cast<std::uint64_t>(*value);
    } else {
      wanted.push_back(argument);
    }
  }
  const auto scaled = [&](std::uint64_t size) { return size * percent / 100; };
  const auto threeTimes = [](std::uint64_t size) { return 3 * size + fixedCost; };
  const std::vector<MemoryRow> rows{
      {"long-subject", "subject.eml", scaled(32 * MiB), writeLongSubject, threeTimes},
      // 250 MiB in base64 lines of 76 characters and a line break.
      {"large-attachment", "scan.eml", scaled(250 * MiB) / 3 * 4 / 76 * 78, writeLargeAttachment, threeTimes, true},
      // The header and the text part take 400 bytes of the archive's 500 MB.
      {"largest", "largest.eml", scaled(499 * MiB), writeLargeAttachment, threeTimes, true},
      {"over-the-limit", "large.mbox", scaled(501 * MiB), writeOverTheLimit,
       [](std::uint64_t) { return fixedCost; }},
      {"long-line", "line.mbox", scaled(1229 * MiB), writeLongLine, [](std::uint64_t) { return fixedCost; }},
      {"olm", "archive.olm", scaled(1536 * MiB),
       [](const fs::path& path, std::uint64_t size) { writeOLM(path, size, MiB); },
       [](std::uint64_t) { return ordinaryImport; }},
  };

  TimestampDefaults::setAuthorities({});
  const fs::path work = testing::makePrivateFolder("vellumbox-memory");
  int status = 0;
  for (const MemoryRow& row : rows) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), row.name) == wanted.end()) continue;
    const fs::path source = work / row.file;
    row.write(source, row.size);
    // Flushed before each child is forked (here and after each effort), or the child would
    // print it again.
    std::cout << row.name << " (" << mib(fs::file_size(source)) << " on disk):" << std::endl;
    for (CompressionEffort effort : {CompressionEffort::fast, CompressionEffort::balanced, CompressionEffort::smallest}) {
      const fs::path archive = work / (row.name + "-" + std::string(rawValue(effort)) + ".vellumbox");
      MailArchive::create(archive, "Memory", RetentionPolicy(), effort);
      const std::uint64_t bound = row.bound(row.size);
      // Each measurement in a child of its own: what one takes is not counted in the next.
      const std::uint64_t imported = testing::peakMemoryOf([&] {
        MailArchive opened(archive);
        const std::unique_ptr<MessageImporter> importer = SourceDetector::importer(source);
        // The archive's limit, scaled as the row's sizes are.
        importer->setLargestMessage(static_cast<std::int64_t>(scaled(SourceMessage::largestArchived)));
        const IngestSummary summary = opened.ingestAll(
            *importer,
            MailArchive::IngestOptions("Memory", "benchmark", std::nullopt, std::nullopt, source.string(), std::nullopt));
        std::cout << "  " << rawValue(effort) << ": " << summary.added << " added, " << summary.failed << " failed"
                  << (summary.failures.empty() ? std::string() : " (" + summary.failures.front().text().substr(0, 160) + ")")
                  << "\n";
        std::cout.flush();
      });
      const std::uint64_t rebuilt = testing::peakMemoryOf([&] {
        MailArchive opened(archive);
        opened.rebuildCatalog();
      });
      std::vector<std::pair<std::string, std::uint64_t>> peaks{{"import", imported}, {"rebuild", rebuilt}};
      if (row.carried) {
        const fs::path merged = work / (row.name + "-merged.vellumbox");
        peaks.emplace_back("merge", testing::peakMemoryOf([&] {
          MailArchive from(archive);
          const MailArchive::MergeOutcome outcome =
              MailArchive::create(merged, "Merged", RetentionPolicy(), effort)->merge(from, "benchmark");
          std::cout << "  merge: " << outcome.messages << " stored, " << outcome.failed << " failed\n";
          std::cout.flush();
        }));
        const CompressionEffort next = effort == CompressionEffort::fast       ? CompressionEffort::balanced
                                       : effort == CompressionEffort::balanced ? CompressionEffort::smallest
                                                                               : CompressionEffort::fast;
        const fs::path converted = work / (row.name + "-converted.vellumbox");
        peaks.emplace_back("conversion to " + std::string(rawValue(next)), testing::peakMemoryOf([&] {
          MailArchive from(archive);
          const MailArchive::ConversionOutcome outcome = from.convert(converted, next, std::nullopt, "benchmark");
          std::cout << "  conversion: " << outcome.messages << " written, " << outcome.failed << " failed\n";
          std::cout.flush();
        }));
        // Only one archive of the row's size stays on the disk at a time beside the source.
        for (const fs::path& made : {merged, converted, archive})
          for (const std::string& problem : testing::removeScratchTree(made))
            std::cerr << "could not remove: " << problem << "\n";
      }
      for (const auto& [what, peak] : peaks) {
        std::cout << "    " << what << " peak " << mib(peak) << " (bound " << mib(bound) << ")\n";
        if (peak > bound) {
          std::cerr << row.name << ", " << rawValue(effort) << ", " << what << ": " << mib(peak)
                    << " exceeds the bound of " << mib(bound) << "\n";
          status = 1;
        }
      }
      std::cout.flush();
    }
    fs::remove(source);
  }
  const std::vector<std::string> leftovers = testing::removeScratchTree(work);
  for (const std::string& problem : leftovers) std::cerr << "could not remove: " << problem << "\n";
  return leftovers.empty() ? status : 1;
}
