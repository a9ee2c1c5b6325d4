// Times searches on an archive the ingest benchmark kept (IngestBenchmark --keep): for each
// query the first page of 50 hits, newest first, and the capped count, each the median of
// several runs on a warm catalog. Given the Maildir the archive was made from, and with
// notmuch installed, the same searches run through `notmuch search --limit=50` and
// `notmuch count` on an index notmuch builds in a private folder (the Maildir is not
// written to).
//
//   SearchBenchmark <archive folder> [<Maildir>] [--query "ours|notmuch's" ...]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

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

// A common word, a rare name with an umlaut, a sender, a date range and a combination.
const std::vector<Query> defaultQueries{
    {"meeting", "meeting"},
    {"M\xC3\xBCller", "M\xC3\xBCller"},
    {"from:example.com", "from:example.com"},
    {"after:2021-01-01 before:2021-07-01", "date:2021-01-01..2021-06-30"},
    {"(invoice OR rechnung) AND NOT from:noreply", "(invoice OR rechnung) AND NOT from:noreply"},
};

// Median wall time in milliseconds.
double medianMilliseconds(const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Runs a program (no shell: a query is one argument, whatever it holds) and gives its
// standard output, or nothing when it could not run or failed.
std::optional<std::string> run(const std::vector<std::string>& argv) {
  int pipeFDs[2];
  if (pipe(pipeFDs) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeFDs[1], STDOUT_FILENO);
    close(pipeFDs[0]);
    close(pipeFDs[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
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

std::string ms(double value) { return formatFixed(value, 1) + " ms"; }

void benchmarkOurs(MailArchive& archive, const std::vector<Query>& queries) {
  const Catalog& catalog = archive.catalog();
  std::cout << "vellumbox (" << catalog.selectValue("SELECT COUNT(*) FROM message").intValue().value_or(0)
            << " messages, full-text index " << (catalog.supportsFTS() ? "on" : "off") << ")\n";
  for (const Query& q : queries) {
    SearchQuery query = SearchQueryParser::parse(q.ours);
    query.limit = 50;
    query.recordInJournal = false;
    const SearchStatement statement =
        SearchStatement::build(query, catalog.supportsFTS(), catalog.supportsHeaderIndex(), Date::now());
    std::size_t hits = 0;
    std::int64_t count = 0;
    const double page = medianMilliseconds(
        [&] { hits = catalog.select(statement.pageSQL(), statement.pageParameters(50, 0)).size(); });
    const double counting = medianMilliseconds(
        [&] { count = catalog.selectValue(statement.countSQL(), statement.parameters()).intValue().value_or(0); });
    const double whole = medianMilliseconds([&] { ArchiveSearch(archive).search(query); });
    std::cout << "  " << q.ours << ": first page " << ms(page) << " (" << hits << " hits), count " << ms(counting)
              << " (" << count << (count >= SearchResult::countCap ? "+" : "") << "), search " << ms(whole) << "\n";
  }
}

void benchmarkNotmuch(const fs::path& maildir, const std::vector<Query>& queries, const fs::path& work) {
  if (!run({"notmuch", "--version"})) {
    std::cout << "notmuch is not installed: no comparison\n";
    return;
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
    return;
  }
  std::cout << "notmuch (indexed in "
            << formatFixed(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1)
            << " s; each figure includes starting the program)\n";
  for (const Query& q : queries) {
    std::string hits, count;
    const double page = medianMilliseconds([&] {
      hits = run({"notmuch", configArgument, "search", "--limit=50", "--sort=newest-first", "--output=messages",
                  q.notmuch})
                 .value_or("");
    });
    const double counting =
        medianMilliseconds([&] { count = run({"notmuch", configArgument, "count", q.notmuch}).value_or("?"); });
    if (!count.empty() && count.back() == '\n') count.pop_back();
    std::cout << "  " << q.notmuch << ": first page " << ms(page) << " ("
              << std::count(hits.begin(), hits.end(), '\n') << " hits), count " << ms(counting) << " (" << count
              << ")\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  std::vector<Query> queries;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--query" && i + 1 < argc) {
      const std::string both = argv[++i];
      const std::size_t bar = both.find('|');
      queries.push_back(bar == std::string::npos ? Query{both, both} : Query{both.substr(0, bar), both.substr(bar + 1)});
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.empty()) {
    std::cerr << "usage: " << argv[0] << " <archive folder> [<Maildir>] [--query \"ours|notmuch's\" ...]\n";
    return 2;
  }
  if (queries.empty()) queries = defaultQueries;
  try {
    MailArchive archive(positional[0], /*readOnly=*/true);
    benchmarkOurs(archive, queries);
  } catch (const std::exception& e) {
    std::cerr << positional[0] << ": " << e.what() << "\n";
    return 1;
  }
  if (positional.size() >= 2) {
    const fs::path work = testing::makePrivateFolder("vellumbox-search-bench");
    benchmarkNotmuch(positional[1], queries, work);
    testing::removeScratchTree(work);
  }
  return 0;
}
