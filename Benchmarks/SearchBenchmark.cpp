// Times searches on an archive the ingest benchmark kept (IngestBenchmark --keep): how long
// opening the archive takes, and for each query the first page of 50 hits, newest first,
// and the capped count, each the median of several runs, once in this process on a warm
// catalog and once from a fresh process (this program started again with --one, which
// opens the archive and runs the one statement), as a command-line search would be. Given
// the Maildir the archive was made from, and with notmuch installed, the same searches run
// through `notmuch search --limit=50` and `notmuch count` on an index notmuch builds in a
// private folder (the Maildir is not written to), each run in turn with ours from a fresh
// process, and each query prints both side by side. --notmuch-config names the
// configuration of an index notmuch already made of that Maildir, which is then used as
// it is instead of indexing the Maildir again.
//
// Beside each wall time of a first page stands the CPU time its thread spent, which a
// machine busy with other work changes far less; a fresh process also reports the wall and
// CPU time of the page alone, without starting the program and opening the archive.
//
//   SearchBenchmark <archive folder> [<Maildir> | --notmuch-config <file>] [--query "ours|notmuch's" ...]
//   SearchBenchmark --one page|count <archive folder> <query>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Search/ArchiveSearch.h"
#include "ArchiveStore/Search/SearchQueryParser.h"
#include "ArchiveStore/Search/SearchStatement.h"
#include "Foundation/StrictNumber.h"
#include "Support/ScratchFolder.h"

namespace fs = std::filesystem;
using namespace vb;

namespace {

constexpr int runs = 7;

struct Query {
  std::string ours;
  std::string notmuch;
};

// A common word, a very common one, two common words, two common words that are far rarer
// together (twice), the commonest word, a phrase, a German word and a rare name with an
// umlaut, a sender, a date range and a combination; then filters on fields beside them: a
// subject word, a subject with other spellings, a sender's name, a recipient, a recipient's
// domain in one message in twenty, a recipient of every message, and subjects no message
// has (which a filter that reads every message pays for in full): a plain one, and two
// whose many umlauts give them more spellings than one question to the index of fields holds. The realistic mailbox
// (IngestBenchmark --realistic) and make-search-corpus.py each give most of them hits.
const std::vector<Query> defaultQueries{
    {"meeting", "meeting"},
    {"report", "report"},
    {"invoice payment", "invoice AND payment"},
    {"turtle canvas", "turtle AND canvas"},
    {"return value", "return AND value"},
    {"the", "the"},
    {"\"freundlichen Gr\xC3\xBCssen\"", "\"freundlichen Gr\xC3\xBCssen\""},
    {"R\xC3\xBC" "ckfrage", "R\xC3\xBC" "ckfrage"},
    {"M\xC3\xBCller", "M\xC3\xBCller"},
    {"from:example.com", "from:example.com"},
    {"after:2021-01-01 before:2021-07-01", "date:2021-01-01..2021-06-30"},
    {"(invoice OR rechnung) AND NOT from:noreply", "(invoice OR rechnung) AND NOT from:noreply"},
    {"subject:invoice", "subject:invoice"},
    {"subject:R\xC3\xBC" "ckfrage", "subject:R\xC3\xBC" "ckfrage"},
    {"from:anna", "from:anna"},
    {"to:bob@example.org", "to:bob@example.org"},
    {"to:example.org", "to:example.org"},
    {"to:office@firma.example", "to:office@firma.example"},
    {"subject:zzyzx", "subject:zzyzx"},
    {"subject:\xC3\x9C" "bergr\xC3\xB6\xC3\x9F" "en\xC3\xA4" "nderungs\xC3\xBC" "berpr\xC3\xBC" "fung",
     "subject:\xC3\x9C" "bergr\xC3\xB6\xC3\x9F" "en\xC3\xA4" "nderungs\xC3\xBC" "berpr\xC3\xBC" "fung"},
    {"subject:\xC3\x84\xC3\x96\xC3\x9C\xC3\x85", "subject:\xC3\x84\xC3\x96\xC3\x9C\xC3\x85"},
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Medians of several runs of each piece of work, taken in turns: a machine that slows
// down or speeds up meanwhile then weighs on every figure alike.
std::vector<double> alternatingMedians(const std::vector<std::function<void()>>& works) {
  std::vector<std::vector<double>> times(works.size());
  for (int i = 0; i < runs; ++i)
    for (std::size_t w = 0; w < works.size(); ++w) {
      const auto start = std::chrono::steady_clock::now();
      works[w]();
      times[w].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  std::vector<double> medians;
  for (auto& t : times) medians.push_back(median(std::move(t)));
  return medians;
}

// Median wall time in milliseconds.
double medianMilliseconds(const std::function<void()>& work) { return alternatingMedians({work}).front(); }

double threadCPUMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Median CPU time of this thread in milliseconds.
double medianCPUMilliseconds(const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double start = threadCPUMilliseconds();
    work();
    times.push_back(threadCPUMilliseconds() - start);
  }
  return median(std::move(times));
}

// Runs a program (no shell: a query is one argument, whatever it holds) and gives its
// standard output, or nothing when it could not run or failed. Spawned, not forked: a
// fork copies this process's page tables, which grow with the archive it holds open, and
// would be charged to our figures but not to notmuch's, timed after it is closed.
std::optional<std::string> run(const std::vector<std::string>& argv) {
  int pipeFDs[2];
  if (pipe(pipeFDs) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFDs[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFDs[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFDs[1]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) child = -1;
  close(pipeFDs[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFDs[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  close(pipeFDs[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return out;
}

std::string ms(double value) { return formatFixed(value, 2) + " ms"; }

// The first page or the count of one query, from an archive opened for it; prints the
// number of hits and the page's wall and CPU time in milliseconds, or the count.
int runOne(const std::string& what, const fs::path& folder, const std::string& text) {
  MailArchive archive(folder, /*readOnly=*/true);
  const Catalog& catalog = archive.catalog();
  SearchQuery query = SearchQueryParser::parse(text);
  query.limit = 50;
  const SearchStatement statement = ArchiveSearch::statementFor(catalog, query);
  if (what == "page") {
    const auto start = std::chrono::steady_clock::now();
    const double startCPU = threadCPUMilliseconds();
    const std::size_t hits = ArchiveSearch::pageRows(catalog, statement, 50, 0).size();
    const double cpu = threadCPUMilliseconds() - startCPU;
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::cout << hits << " " << formatFixed(wall, 3) << " " << formatFixed(cpu, 3) << "\n";
  } else {
    std::cout << ArchiveSearch::countRows(catalog, statement) << "\n";
  }
  return 0;
}

struct Figures {
  double page = 0;
  double count = 0;
  std::size_t hits = 0;
  std::string total;
};

struct OurFigures {
  Figures warm;
  Figures fresh;
  double warmPageCPU = 0;
  double freshPageAlone = 0;  // the page's own time in the fresh process, wall and CPU
  double freshPageAloneCPU = 0;
  double search = 0;
};

std::string withoutNewline(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// The figures in this process on a warm catalog; the archive is closed again afterwards,
// so that the fresh processes of both programs start beside the same parent.
std::vector<OurFigures> benchmarkOursWarm(const fs::path& folder, const std::vector<Query>& queries) {
  const double opening = medianMilliseconds([&] { MailArchive archive(folder, /*readOnly=*/true); });
  MailArchive archive(folder, /*readOnly=*/true);
  const Catalog& catalog = archive.catalog();
  std::cout << "vellumbox (" << catalog.selectValue("SELECT COUNT(*) FROM message").intValue().value_or(0)
            << " messages, full-text index " << (catalog.supportsFTS() ? "on" : "off") << "): opening the archive "
            << ms(opening) << "\n";
  std::vector<OurFigures> figures;
  for (const Query& q : queries) {
    SearchQuery query = SearchQueryParser::parse(q.ours);
    query.limit = 50;
    query.recordInJournal = false;
    const SearchStatement statement = ArchiveSearch::statementFor(catalog, query);
    OurFigures f;
    std::int64_t count = 0;
    f.warm.page = medianMilliseconds(
        [&] { f.warm.hits = ArchiveSearch::pageRows(catalog, statement, 50, 0).size(); });
    f.warmPageCPU = medianCPUMilliseconds([&] { ArchiveSearch::pageRows(catalog, statement, 50, 0); });
    f.warm.count = medianMilliseconds(
        [&] { count = ArchiveSearch::countRows(catalog, statement); });
    f.warm.total = std::to_string(count) + (count >= SearchResult::countCap ? "+" : "");
    f.search = medianMilliseconds([&] { ArchiveSearch(archive).search(query); });
    figures.push_back(f);
  }
  return figures;
}

// notmuch's index of the Maildir in `work` (the Maildir is not written to); the arguments
// that name its configuration, or nothing without notmuch.
std::optional<std::string> indexWithNotmuch(const fs::path& maildir, const fs::path& work) {
  if (!run({"notmuch", "--version"})) {
    std::cout << "notmuch is not installed: no comparison\n";
    return std::nullopt;
  }
  const fs::path config = work / "notmuch-config";
  std::ofstream(config) << "[database]\npath=" << (work / "notmuch-db").string()
                        << "\nmail_root=" << fs::absolute(maildir).string()
                        << "\n[new]\ntags=\n[maildir]\nsynchronize_flags=false\n";
  fs::create_directories(work / "notmuch-db");
  const std::string configArgument = "--config=" + config.string();
  const auto start = std::chrono::steady_clock::now();
  if (!run({"notmuch", configArgument, "new", "--quiet"})) {
    std::cout << "notmuch could not index " << maildir << "\n";
    return std::nullopt;
  }
  std::cout << "notmuch indexed the Maildir in "
            << formatFixed(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1)
            << " s\n";
  return configArgument;
}

// Our first page and count from a fresh process (this program started again with --one),
// and notmuch's when it indexed the Maildir, each run in turn with the other.
void benchmarkFresh(const fs::path& folder, const std::vector<Query>& queries, std::vector<OurFigures>& ours,
                    const std::optional<std::string>& notmuchConfig, std::vector<Figures>& notmuch) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  for (std::size_t i = 0; i < queries.size(); ++i) {
    const Query& q = queries[i];
    OurFigures& f = ours[i];
    std::string notmuchHits;
    Figures theirs;
    std::vector<double> pageAlone, pageAloneCPU;
    std::vector<std::function<void()>> works{
        [&] {
          const std::string out = run({self, "--one", "page", folder.string(), q.ours}).value_or("");
          const std::size_t first = out.find(' '), second = out.find(' ', first + 1);
          if (second == std::string::npos) return;
          pageAlone.push_back(parseFiniteDouble(out.substr(first + 1, second - first - 1)).value_or(0));
          pageAloneCPU.push_back(parseFiniteDouble(withoutNewline(out.substr(second + 1))).value_or(0));
        },
        [&] { f.fresh.total = run({self, "--one", "count", folder.string(), q.ours}).value_or("?"); }};
    if (notmuchConfig) {
      works.push_back([&] {
        notmuchHits = run({"notmuch", *notmuchConfig, "search", "--limit=50", "--sort=newest-first",
                           "--output=messages", q.notmuch})
                          .value_or("");
      });
      works.push_back([&] { theirs.total = run({"notmuch", *notmuchConfig, "count", q.notmuch}).value_or("?"); });
    }
    const std::vector<double> medians = alternatingMedians(works);
    f.fresh.page = medians[0];
    f.freshPageAlone = median(pageAlone);
    f.freshPageAloneCPU = median(pageAloneCPU);
    f.fresh.count = medians[1];
    f.fresh.total = withoutNewline(f.fresh.total);
    std::cout << "  " << q.ours << ": first page " << ms(f.warm.page) << " warm (CPU " << ms(f.warmPageCPU) << "), "
              << ms(f.fresh.page) << " from a fresh process, the page alone " << ms(f.freshPageAlone) << " (CPU "
              << ms(f.freshPageAloneCPU) << ") (" << f.warm.hits << " hits); count " << ms(f.warm.count) << " warm, "
              << ms(f.fresh.count) << " from a fresh process (" << f.warm.total << "); whole search "
              << ms(f.search) << "\n";
    if (notmuchConfig) {
      theirs.page = medians[2];
      theirs.count = medians[3];
      theirs.hits = static_cast<std::size_t>(std::count(notmuchHits.begin(), notmuchHits.end(), '\n'));
      theirs.total = withoutNewline(theirs.total);
      std::cout << "  notmuch " << q.notmuch << ": first page " << ms(theirs.page) << " (" << theirs.hits
                << " hits), count " << ms(theirs.count) << " (" << theirs.total << ")\n";
      notmuch.push_back(theirs);
    }
  }
}

// One line per query: our first page and count from a fresh process and warm, beside
// notmuch's (which always start a process).
void printSideBySide(const std::vector<Query>& queries, const std::vector<OurFigures>& ours,
                     const std::vector<Figures>& notmuch) {
  std::cout << "side by side (fresh / warm / notmuch; the ratio is notmuch's time over our fresh one)\n";
  for (std::size_t i = 0; i < queries.size(); ++i) {
    const auto ratio = [](double theirs, double our) { return formatFixed(our > 0 ? theirs / our : 0, 1) + "x"; };
    std::cout << "  " << queries[i].ours << ": first page " << ms(ours[i].fresh.page) << " / " << ms(ours[i].warm.page)
              << " / " << ms(notmuch[i].page) << " (" << ratio(notmuch[i].page, ours[i].fresh.page) << "; hits "
              << ours[i].warm.hits << " / " << notmuch[i].hits << "); count " << ms(ours[i].fresh.count) << " / "
              << ms(ours[i].warm.count) << " / " << ms(notmuch[i].count) << " ("
              << ratio(notmuch[i].count, ours[i].fresh.count) << "; " << ours[i].warm.total << " / "
              << notmuch[i].total << ")\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == "--one") {
    try {
      return runOne(argv[2], argv[3], argv[4]);
    } catch (const std::exception& e) {
      std::cerr << argv[3] << ": " << e.what() << "\n";
      return 1;
    }
  }
  std::vector<std::string> positional;
  std::vector<Query> queries;
  std::optional<std::string> keptNotmuchConfig;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--notmuch-config" && i + 1 < argc) {
      keptNotmuchConfig = "--config=" + fs::absolute(argv[++i]).string();
    } else if (argument == "--query" && i + 1 < argc) {
      const std::string both = argv[++i];
      const std::size_t bar = both.find('|');
      queries.push_back(bar == std::string::npos ? Query{both, both} : Query{both.substr(0, bar), both.substr(bar + 1)});
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.empty()) {
    std::cerr << "usage: " << argv[0]
              << " <archive folder> [<Maildir> | --notmuch-config <file>] [--query \"ours|notmuch's\" ...]\n";
    return 2;
  }
  if (queries.empty()) queries = defaultQueries;
  std::vector<OurFigures> ours;
  try {
    ours = benchmarkOursWarm(positional[0], queries);
  } catch (const std::exception& e) {
    std::cerr << positional[0] << ": " << e.what() << "\n";
    return 1;
  }
  const fs::path work = testing::makePrivateFolder("vellumbox-search-bench");
  std::optional<std::string> notmuchConfig = keptNotmuchConfig;
  if (notmuchConfig && !run({"notmuch", *notmuchConfig, "count", "*"})) {
    std::cerr << "notmuch cannot read the index its configuration names: " << *notmuchConfig << "\n";
    return 1;
  }
  if (!notmuchConfig && positional.size() >= 2) notmuchConfig = indexWithNotmuch(positional[1], work);
  std::cout << "fresh processes" << (notmuchConfig ? ", ours and notmuch's in turn" : "")
            << " (each figure includes starting the program)\n";
  std::vector<Figures> notmuch;
  benchmarkFresh(positional[0], queries, ours, notmuchConfig, notmuch);
  if (notmuchConfig) printSideBySide(queries, ours, notmuch);
  testing::removeScratchTree(work);
  return 0;
}
