// Imports one mail source (any kind the import detects: an mbox file, a Maildir, an Apple
// Mail store, ...) or a seeded synthetic corpus into a fresh archive for each compression
// effort and prints messages per second, MB per second, stored bytes per message (packs, recovery
// indexes, catalog after its checkpoint, dictionaries), how the catalog splits into the
// full-text index and the rest, and the peak resident memory.
//
//   IngestBenchmark [--keep] <mail source> [fast|balanced|smallest ...]
//   IngestBenchmark [--keep] --synthetic <count> [--seed <n>] [fast|balanced|smallest ...]
//
// The synthetic corpus is the same for the same count and seed, so runs on different
// machines or builds compare like with like.
// Each effort runs in a child process of its own, so that its peak memory is its own.
// The archives live in a private temporary folder, vellumbox-bench-XXXXXX, that is removed
// afterwards with its sealed (immutable) files; --keep leaves it for inspection.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/StrictNumber.h"
#include "MailFormats/Import/SourceDetector.h"
#include "MailFormats/Import/SyntheticCorpus.h"
#include "Support/ScratchFolder.h"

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

// Where the catalog's bytes go, from SQLite's page statistics.
struct CatalogSplit {
  std::int64_t searchIndex = 0;  // message_fts and its shadow tables
  std::int64_t searchText = 0;   // of which the copy of the indexed text (message_fts_content)
  std::int64_t rest = 0;         // every other table and index
  std::int64_t free = 0;         // pages on the free list
};

CatalogSplit splitCatalog(const fs::path& catalog) {
  SQLiteDatabase db(catalog.string(), true, false, "benchmark");
  CatalogSplit split;
  for (const Row& row : db.query("SELECT name, SUM(pgsize) AS bytes FROM dbstat GROUP BY name")) {
    const std::string name = row.string("name").value_or("");
    const std::int64_t bytes = row.integer("bytes").value_or(0);
    if (name.rfind("message_fts", 0) == 0) {
      split.searchIndex += bytes;
      if (name == "message_fts_content") split.searchText += bytes;
    } else {
      split.rest += bytes;
    }
  }
  split.free = db.scalar("PRAGMA freelist_count").intValue().value_or(0) *
               db.scalar("PRAGMA page_size").intValue().value_or(0);
  return split;
}

// What to import: a source on disk, or a synthetic corpus of `syntheticCount` messages.
struct Input {
  fs::path path;
  std::optional<std::int64_t> syntheticCount;
  std::uint64_t seed = 1;

  std::unique_ptr<MessageImporter> reader() const {
    if (!syntheticCount) return SourceDetector::importer(path);
    return std::make_unique<SyntheticCorpus>(*syntheticCount, std::vector<std::string>{"office@firma.example"},
                                             std::vector<std::string>{"INBOX", "Sent", "Archive/2024", "Projects"},
                                             0.2, 0.05, seed);
  }
  std::string name() const {
    return syntheticCount ? "synthetic:" + std::to_string(*syntheticCount) + ":" + std::to_string(seed) : path.string();
  }
};

int runOne(const Input& input, CompressionEffort effort, const fs::path& workFolder) {
  TimestampDefaults::setAuthorities({});
  const fs::path url = workFolder / (std::string(rawValue(effort)) + ".vellumbox");
  auto archive = MailArchive::create(url, "Benchmark", RetentionPolicy(), effort);

  std::unique_ptr<MessageImporter> reader = input.reader();
  CountingSource source(*reader);

  MailArchive::IngestOptions options("Benchmark", "benchmark", std::nullopt, std::nullopt, input.name(),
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
  const CatalogSplit split = splitCatalog(url / "catalog.sqlite");
  const auto mbOf = [](std::int64_t bytes) { return fixed(static_cast<double>(bytes) / 1e6, 1) + " MB"; };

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
            << "  catalog " << mbOf(catalog) << ": full-text index " << mbOf(split.searchIndex) << " (of which copied text "
            << mbOf(split.searchText) << "), the rest " << mbOf(split.rest) << ", free pages " << mbOf(split.free)
            << "\n"
            << "  peak resident memory " << fixed(peakMB, 1) << " MB\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = std::string("usage: ") + argv[0] +
                            " [--keep] (<mail source> | --synthetic <count> [--seed <n>]) [fast|balanced|smallest ...]\n";
  bool keep = false;
  Input input;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--keep") {
      keep = true;
    } else if (argument == "--synthetic" || argument == "--seed") {
      const auto value = i + 1 < argc ? parseInteger<std::int64_t>(argv[++i]) : std::nullopt;
      if (!value || *value < 0) {
        std::cerr << argument << " needs a number of 0 or more\n" << usage;
        return 2;
      }
      if (argument == "--seed")
        input.seed = static_cast<std::uint64_t>(*value);
      else
        input.syntheticCount = *value;
    } else {
      arguments.emplace_back(argument);
    }
  }
  if (!input.syntheticCount) {
    if (arguments.empty()) {
      std::cerr << usage;
      return 2;
    }
    input.path = arguments.front();
    arguments.erase(arguments.begin());
    if (!fs::exists(input.path)) {
      std::cerr << input.path << " does not exist\n";
      return 2;
    }
  }
  std::vector<CompressionEffort> efforts;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    auto effort = compressionEffortFromRaw(arguments[i]);
    if (!effort) {
      std::cerr << "unknown effort " << arguments[i] << "\n";
      return 2;
    }
    efforts.push_back(*effort);
  }
  if (efforts.empty()) efforts = {CompressionEffort::fast, CompressionEffort::balanced, CompressionEffort::smallest};

  const fs::path work = testing::makePrivateFolder("vellumbox-bench");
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
  if (keep) {
    std::cout << "archives kept in " << work.string() << "\n";
    return status;
  }
  const std::vector<std::string> leftovers = testing::removeScratchTree(work);
  if (!leftovers.empty()) {
    std::cerr << "could not remove the benchmark's archives; remove " << work.string() << " by hand:\n";
    for (const std::string& problem : leftovers) std::cerr << "  " << problem << "\n";
    status = 1;
  }
  return status;
}
