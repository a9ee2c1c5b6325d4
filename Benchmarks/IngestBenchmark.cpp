// Imports one mbox file or Maildir folder into a fresh archive for each compression effort
// and prints messages per second, MB per second, stored bytes per message (packs, recovery
// indexes, catalog after its checkpoint, dictionaries) and the peak resident memory.
//
//   IngestBenchmark <mbox file | Maildir folder> [fast|balanced|smallest ...]
//
// Each effort runs in a child process of its own, so that its peak memory is its own.
// The archives live in a private temporary folder that is removed afterwards.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/StrictNumber.h"
#include "MailFormats/Import/MaildirReader.h"
#include "MailFormats/Import/MboxReader.h"

namespace fs = std::filesystem;
using namespace vb;

namespace {

// Counts what the reader hands over, so that MB/s measures the source read, duplicates
// and refusals included.
class CountingSource final : public MessageImporter {
 public:
  explicit CountingSource(const MessageImporter& inner) : inner_(inner) {}
  std::string displayName() const override { return inner_.displayName(); }
  std::int64_t estimatedCount() const override { return inner_.estimatedCount(); }
  void forEachMessage(const Body& body) const override {
    forEachMessage(body, [](const std::string&) {});
  }
  void forEachMessage(const Body& body, const Unreadable& unreadable) const override {
    inner_.forEachMessage(
        [&](SourceMessage&& message) {
          ++messages;
          bytes += static_cast<std::int64_t>(message.raw.size());
          return body(std::move(message));
        },
        unreadable);
  }
  mutable std::int64_t messages = 0;
  mutable std::int64_t bytes = 0;

 private:
  const MessageImporter& inner_;
};

std::int64_t sizeOfFiles(const fs::path& folder, const std::vector<std::string>& extensions) {
  std::int64_t total = 0;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    for (const std::string& wanted : extensions)
      if (ext == wanted) total += static_cast<std::int64_t>(entry.file_size());
  }
  return total;
}

std::int64_t fileSize(const fs::path& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

std::string fixed(double value, int digits) { return formatFixed(value, digits); }

int runOne(const fs::path& input, CompressionEffort effort, const fs::path& workFolder) {
  TimestampDefaults::setAuthorities({});
  const fs::path url = workFolder / (std::string(rawValue(effort)) + ".vellumbox");
  auto archive = MailArchive::create(url, "Benchmark", RetentionPolicy(), effort);

  std::unique_ptr<MessageImporter> reader;
  if (fs::is_directory(input))
    reader = std::make_unique<MaildirReader>(input, true);
  else
    reader = std::make_unique<MboxReader>(input);
  CountingSource source(*reader);

  MailArchive::IngestOptions options("Benchmark", "benchmark", std::nullopt, std::nullopt, input.string(),
                                     std::nullopt);
  const auto start = std::chrono::steady_clock::now();
  IngestSummary summary = archive->ingestAll(source, options);
  archive->close();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const std::int64_t packs = sizeOfFiles(url / "packs", {".pack"});
  const std::int64_t indexes = sizeOfFiles(url / "packs", {".idx"});
  const std::int64_t catalog = fileSize(url / "catalog.sqlite") + fileSize(url / "catalog.sqlite-wal");
  const std::int64_t dictionaries = sizeOfFiles(url / "dict", {".dict"});
  const std::int64_t stored = packs + indexes + catalog + dictionaries;
  archive.reset();

  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  const double peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  const double mb = static_cast<double>(source.bytes) / 1e6;
  const std::int64_t kept = std::max<std::int64_t>(summary.added, 1);

  std::cout << rawValue(effort) << ": " << source.messages << " messages (" << summary.added << " added, "
            << summary.duplicates << " duplicates, " << summary.failed << " failed, " << summary.notMail
            << " not mail), " << fixed(mb, 1) << " MB in " << fixed(seconds, 2) << " s\n"
            << "  " << fixed(static_cast<double>(source.messages) / seconds, 0) << " messages/s, "
            << fixed(mb / seconds, 1) << " MB/s\n"
            << "  stored " << fixed(static_cast<double>(stored) / 1e6, 1) << " MB = "
            << fixed(static_cast<double>(stored) / static_cast<double>(kept), 0)
            << " bytes/message (packs " << packs << ", indexes " << indexes << ", catalog " << catalog
            << ", dictionaries " << dictionaries << "), "
            << fixed(source.bytes > 0 ? 100.0 * static_cast<double>(stored) / static_cast<double>(source.bytes) : 0, 1)
            << "% of the input\n"
            << "  peak resident memory " << fixed(peakMB, 1) << " MB\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " <mbox file | Maildir folder> [fast|balanced|smallest ...]\n";
    return 2;
  }
  const fs::path input = argv[1];
  if (!fs::exists(input)) {
    std::cerr << input << " does not exist\n";
    return 2;
  }
  std::vector<CompressionEffort> efforts;
  for (int i = 2; i < argc; ++i) {
    auto effort = compressionEffortFromRaw(argv[i]);
    if (!effort) {
      std::cerr << "unknown effort " << argv[i] << "\n";
      return 2;
    }
    efforts.push_back(*effort);
  }
  if (efforts.empty()) efforts = {CompressionEffort::fast, CompressionEffort::balanced, CompressionEffort::smallest};

  std::random_device rd;
  const fs::path work = fs::temp_directory_path() / ("vb-ingest-benchmark-" + std::to_string(rd()));
  fs::create_directory(work);
  fs::permissions(work, fs::perms::owner_all, fs::perm_options::replace);

  int status = 0;
  for (CompressionEffort effort : efforts) {
    std::cout.flush();
    pid_t child = fork();
    if (child == 0) {
      int code = 1;
      try {
        code = runOne(input, effort, work);
      } catch (const std::exception& e) {
        std::cerr << rawValue(effort) << ": " << e.what() << "\n";
      }
      std::cout.flush();
      _exit(code);
    }
    int childStatus = 0;
    if (child < 0 || waitpid(child, &childStatus, 0) < 0 || !WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0)
      status = 1;
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return status;
}
