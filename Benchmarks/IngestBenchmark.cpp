// Imports one mail source (any kind the import detects: an mbox file, a Maildir, an Apple
// Mail store, ...) or a seeded synthetic corpus into a fresh archive for each compression
// effort and prints messages per second, MB per second, stored bytes per message (packs, recovery
// indexes, catalog after its checkpoint, dictionaries), how the catalog splits into the
// full-text index and the rest, and the peak resident memory. An import whose peak exceeds
// the bound an import keeps (peakMemoryBound) fails the run: the benchmark exits non-zero.
//
//   IngestBenchmark [--keep] <mail source> [fast|balanced|smallest ...]
//   IngestBenchmark [--keep] --synthetic <count> [--seed <n>] [fast|balanced|smallest ...]
//   IngestBenchmark [--keep] --realistic <count> [--seed <n>] [--mbox] [fast|balanced|smallest ...]
//   IngestBenchmark --write-realistic <count> <folder> [--seed <n>]
//
// The synthetic corpus is the same for the same count and seed, so runs on different
// machines or builds compare like with like. --realistic writes the realistic mailbox
// (SyntheticCorpus::realisticMailbox) as a Maildir and as mbox files into the work folder
// and imports the Maildir (--mbox: the mbox files), so that the reading is real file
// reading; --write-realistic only writes them, for other tools. It also times
// `notmuch new` on the same Maildir when notmuch is installed, and each import prints
// its speed against it. Each import prints how many cores it kept busy ((user + system
// time) / wall time), how busy the committing thread and the preparation workers were
// (their CPU time over the import's wall time), its phases on the committing thread
// (committing, synchronising, the batch COMMIT, waiting for preparation, finishing) and how long
// opening the finished archive takes.
// Each effort runs in a child process of its own, so that its peak memory is its own.
// The archives live in a private temporary folder, vellumbox-bench-XXXXXX, that is removed
// afterwards with its sealed (immutable) files; --keep leaves it for inspection.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/SQLiteDatabase.h"
#include "Foundation/StrictNumber.h"
#include "MailFormats/Export/Exporters.h"
#include "MailFormats/Import/SourceDetector.h"
#include "MailFormats/Import/SyntheticCorpus.h"
#include "Support/ScratchFolder.h"

namespace fs = std::filesystem;
using namespace vb;

namespace {

// The most resident memory an import of ordinary mail may take, whatever its effort.
constexpr std::int64_t peakMemoryBound = 256ll << 20;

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
  // Read as immutable: a read-only connection would leave "-wal" and "-shm" files behind,
  // and every later read-only opening of the kept archive would then take the slower road
  // of one beside a writer.
  SQLiteDatabase db(catalog.string(), true, true, "benchmark");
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

// Writes the corpus as a Maildir++ tree under folder/maildir and as one mbox file per
// mailbox under folder/mbox.
void writeCorpus(const MessageImporter& corpus, const fs::path& folder) {
  MaildirExporter maildir(folder / "maildir");
  MboxExporter mbox(folder / "mbox");
  std::int64_t sequence = 0;
  corpus.forEachMessage([&](SourceMessage&& message) {
    ++sequence;
    ExportedMessage exported(message.folderPath, message.flags, message.internalDate, std::to_string(sequence), "",
                             "bench@example.com", "", sequence);
    maildir.write(message.raw, exported);
    mbox.write(message.raw, exported);
    return true;
  });
  maildir.finish();
  mbox.finish();
}

// CPU seconds (user and system) in a resource usage record.
double cpuSeconds(const struct rusage& usage) {
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double cpuSecondsOf(int who) {
  struct rusage usage {};
  getrusage(who, &usage);
  return cpuSeconds(usage);
}

// Wall and CPU time of one run of a program.
struct ProgramTimes {
  double wall = 0;
  double cpu = 0;
};

// Times `notmuch new` indexing the Maildir into a database of its own; nothing when
// notmuch is not installed or fails.
std::optional<ProgramTimes> timeNotmuch(const fs::path& maildir, const fs::path& workFolder) {
  if (std::system("command -v notmuch >/dev/null 2>&1") != 0) return std::nullopt;
  const fs::path database = workFolder / "notmuch-database";
  const fs::path config = workFolder / "notmuch-config";
  fs::create_directories(database);
  {
    std::ofstream out(config);
    out << "[database]\npath=" << database.string() << "\nmail_root=" << maildir.string()
        << "\n[new]\ntags=unread;inbox;\n[user]\nname=Benchmark\nprimary_email=bench@example.com\n";
  }
  const std::string configArgument = "--config=" + config.string();
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0) {
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
    }
    execlp("notmuch", "notmuch", configArgument.c_str(), "new", "--quiet", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return ProgramTimes{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), cpuSeconds(usage)};
}

// Where the import's time went. Each share is CPU time over wall time: the committing
// thread's own, and the preparation workers' on average.
void printPhases(const IngestSummary::Phases& phases, double seconds, double committingCPU) {
  const auto share = [&](double part) { return fixed(part, 2) + " s (" + fixed(100.0 * part / seconds, 0) + "%)"; };
  const double workers = static_cast<double>(std::max<std::int64_t>(phases.preparationWorkers, 1));
  std::cout << "  busy (CPU time / wall time): committing thread " << fixed(100.0 * committingCPU / seconds, 0)
            << "%, each of " << phases.preparationWorkers << " preparation workers "
            << fixed(100.0 * phases.prepare / (seconds * workers), 0) << "% (" << fixed(phases.prepare, 2)
            << " CPU s together)\n"
            << "  committing thread, wall: committing " << share(phases.commit) << "; sync " << share(phases.sync)
            << "; batch COMMIT " << share(phases.batchCommit) << "; waiting for preparation "
            << share(phases.waitingForPreparation) << "; finishing (search index optimisation, seal) "
            << share(phases.finish) << "\n";
}

// What to import: a source on disk, or a synthetic corpus of `syntheticCount` messages.
struct Input {
  fs::path path;
  std::optional<std::int64_t> syntheticCount;
  std::uint64_t seed = 1;
  bool realistic = false;

  std::unique_ptr<MessageImporter> reader() const {
    if (!syntheticCount) return SourceDetector::importer(path);
    if (realistic) return std::make_unique<SyntheticCorpus>(SyntheticCorpus::realisticMailbox(*syntheticCount, seed));
    return std::make_unique<SyntheticCorpus>(*syntheticCount, std::vector<std::string>{"office@firma.example"},
                                             std::vector<std::string>{"INBOX", "Sent", "Archive/2024", "Projects"},
                                             0.2, 0.05, seed);
  }
  std::string name() const {
    return syntheticCount ? "synthetic:" + std::to_string(*syntheticCount) + ":" + std::to_string(seed) : path.string();
  }
};

int runOne(const Input& input, CompressionEffort effort, const fs::path& workFolder,
           const std::optional<ProgramTimes>& notmuch) {
  TimestampDefaults::setAuthorities({});
  const fs::path url = workFolder / (std::string(rawValue(effort)) + ".vellumbox");
  auto archive = MailArchive::create(url, "Benchmark", RetentionPolicy(), effort);

  std::unique_ptr<MessageImporter> reader = input.reader();
  CountingSource source(*reader);

  MailArchive::IngestOptions options("Benchmark", "benchmark", std::nullopt, std::nullopt, input.name(),
                                     std::nullopt);
  const auto start = std::chrono::steady_clock::now();
  const double processCPUBefore = cpuSecondsOf(RUSAGE_SELF);
  const double threadCPUBefore = cpuSecondsOf(RUSAGE_THREAD);
  IngestSummary summary = archive->ingestAll(source, options);
  archive->close();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double processCPU = cpuSecondsOf(RUSAGE_SELF) - processCPUBefore;
  const double committingCPU = cpuSecondsOf(RUSAGE_THREAD) - threadCPUBefore;

  const std::int64_t packs = sizeOfFiles(url / "packs", {".pack"});
  const std::int64_t indexes = sizeOfFiles(url / "packs", {".idx"});
  const std::int64_t catalog = fileSize(url / "catalog.sqlite") + fileSize(url / "catalog.sqlite-wal");
  const std::int64_t dictionaries = sizeOfFiles(url / "dict", {".dict"});
  const std::int64_t stored = packs + indexes + catalog + dictionaries;
  archive.reset();
  // Opening the new archive again, as a search from a fresh process does.
  const auto openStart = std::chrono::steady_clock::now();
  { MailArchive reopened(url, true); }
  const double openMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - openStart).count();
  const CatalogSplit split = splitCatalog(url / "catalog.sqlite");
  const auto mbOf = [](std::int64_t bytes) { return fixed(static_cast<double>(bytes) / 1e6, 1) + " MB"; };

  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  const std::int64_t peakBytes = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;  // ru_maxrss is in KiB
  const auto mibOf = [](std::int64_t bytes) { return fixed(static_cast<double>(bytes) / 1048576.0, 1) + " MiB"; };
  const double mb = static_cast<double>(source.bytes) / 1e6;
  const std::int64_t kept = std::max<std::int64_t>(summary.added, 1);

  std::cout << rawValue(effort) << ": " << source.messages << " messages (" << summary.added << " added, "
            << summary.duplicates << " duplicates, " << summary.failed << " failed, " << summary.notMail
            << " not mail), " << fixed(mb, 1) << " MB in " << fixed(seconds, 2) << " s\n"
            << "  " << fixed(static_cast<double>(source.messages) / seconds, 0) << " messages/s, "
            << fixed(mb / seconds, 1) << " MB/s, " << fixed(processCPU / seconds, 1) << " cores busy"
            << (notmuch ? ", " + fixed(notmuch->wall / seconds, 2) + "x the speed of notmuch new" : std::string())
            << "\n"
            << "  stored " << fixed(static_cast<double>(stored) / 1e6, 1) << " MB = "
            << fixed(static_cast<double>(stored) / static_cast<double>(kept), 0)
            << " bytes/message (packs " << packs << ", indexes " << indexes << ", catalog " << catalog
            << ", dictionaries " << dictionaries << "), "
            << fixed(source.bytes > 0 ? 100.0 * static_cast<double>(stored) / static_cast<double>(source.bytes) : 0, 1)
            << "% of the input\n"
            << "  catalog " << mbOf(catalog) << ": full-text index " << mbOf(split.searchIndex) << " (of which copied text "
            << mbOf(split.searchText) << "), the rest " << mbOf(split.rest) << ", free pages " << mbOf(split.free)
            << "\n"
            << "  peak resident memory " << mibOf(peakBytes) << " (bound " << mibOf(peakMemoryBound)
            << "); opening the archive again (read-only) " << fixed(openMilliseconds, 1) << " ms\n";
  printPhases(summary.phases, seconds, committingCPU);
  if (peakBytes > peakMemoryBound) {
    std::cerr << rawValue(effort) << ": the peak resident memory, " << mibOf(peakBytes) << ", exceeds the bound of "
              << mibOf(peakMemoryBound) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usage = std::string("usage: ") + argv[0] +
                            " [--keep] (<mail source> | --synthetic <count> | --realistic <count> [--mbox]) [--seed <n>]"
                            " [fast|balanced|smallest ...]\n   or: " + argv[0] +
                            " --write-realistic <count> <folder> [--seed <n>]\n";
  bool keep = false;
  bool fromMbox = false;
  std::optional<fs::path> writeOnly;
  Input input;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--keep") {
      keep = true;
    } else if (argument == "--mbox") {
      fromMbox = true;
    } else if (argument == "--synthetic" || argument == "--seed" || argument == "--realistic" ||
               argument == "--write-realistic") {
      const auto value = i + 1 < argc ? parseInteger<std::int64_t>(argv[++i]) : std::nullopt;
      if (!value || *value < 0) {
        std::cerr << argument << " needs a number of 0 or more\n" << usage;
        return 2;
      }
      if (argument == "--seed") {
        input.seed = static_cast<std::uint64_t>(*value);
        continue;
      }
      input.syntheticCount = *value;
      input.realistic = argument != "--synthetic";
      if (argument == "--write-realistic") {
        if (i + 1 >= argc) {
          std::cerr << usage;
          return 2;
        }
        writeOnly = fs::path(argv[++i]);
      }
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

  if (writeOnly) {
    writeCorpus(*input.reader(), *writeOnly);
    std::cout << "written to " << (*writeOnly / "maildir").string() << " and " << (*writeOnly / "mbox").string()
              << "\n";
    return 0;
  }

  const fs::path work = testing::makePrivateFolder("vellumbox-bench");
  std::optional<ProgramTimes> notmuch;
  if (input.realistic) {
    // Imported from files, as a user's mailbox is; the corpus is written once for every effort.
    const fs::path corpus = work / "corpus";
    const auto writeStart = std::chrono::steady_clock::now();
    const std::unique_ptr<MessageImporter> generator = input.reader();
    writeCorpus(*generator, corpus);
    const std::int64_t maildirBytes = [&] {
      std::int64_t total = 0;
      for (const auto& entry : fs::recursive_directory_iterator(corpus / "maildir"))
        if (entry.is_regular_file()) total += static_cast<std::int64_t>(entry.file_size());
      return total;
    }();
    std::cout << "realistic mailbox: " << *input.syntheticCount << " messages, "
              << fixed(static_cast<double>(maildirBytes) / static_cast<double>(std::max<std::int64_t>(*input.syntheticCount, 1)) / 1024.0, 1)
              << " KiB on average, written in "
              << fixed(std::chrono::duration<double>(std::chrono::steady_clock::now() - writeStart).count(), 1) << " s\n";
    notmuch = timeNotmuch(corpus / "maildir", work);
    if (notmuch)
      std::cout << "notmuch new: " << fixed(notmuch->wall, 2) << " s, "
                << fixed(static_cast<double>(*input.syntheticCount) / notmuch->wall, 0) << " messages/s, "
                << fixed(notmuch->cpu / notmuch->wall, 1) << " cores busy\n";
    else
      std::cout << "notmuch new: not installed or failed; no comparison\n";
    input.path = corpus / (fromMbox ? "mbox" : "maildir");
    input.syntheticCount.reset();
  }
  int status = 0;
  for (CompressionEffort effort : efforts) {
    std::cout.flush();
    pid_t child = fork();
    if (child == 0) {
      int code = 1;
      try {
        code = runOne(input, effort, work, notmuch);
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
