// What the IMAP path costs: the same messages (10,000 unless told) collected from the local
// test Dovecot into a fresh archive, the same again through a window model (AccountsModel::syncIMAP,
// every progress report shown as the window's activity), by mbsync into a Maildir on the same
// server, and imported straight from that server's Maildir into another archive, each timed
// and printed in messages per second; the collection and mbsync also with their CPU seconds
// and cores busy, run in turn twice. The window's collection runs in seven rounds, each next
// to one of ours, and is given as its ratio to that run: every round's, the median and the
// worst. Then a collection killed half-way (a child process that stops with SIGKILL once
// half of the messages are stored) and run again: how many messages the second run fetches
// again.
//
//   CollectionBenchmark <services folder of start-dovecot.sh> [messages, default 10000] [--ours-only | --window-only]
//   CollectionBenchmark <services folder of start-dovecot.sh> --large <MiB> [in a row, default 1]
//
// With --large, one message of that size (300 MiB: one larger than a literal held in
// memory), or that many of them one after another (3 of 250 MiB: the next one must not
// download while the one before is prepared), is collected at each effort and the peak
// memory printed beside the bound any one message keeps (3 x its size + 64 MiB); the run
// fails when a collection passes it.
//
// With --mailboxes, that many mailboxes of one small message each (1,000 unless told) are
// collected, first into a new archive and then again with nothing new, and the same by
// mbsync into a Maildir, each the faster of two: the time a mailbox costs when an account
// has many. The aim: a run with nothing new within mbsync's time.
//
//   CollectionBenchmark <services folder of start-dovecot.sh> --mailboxes [count, default 1000] [--ours-only]
//
// With --ours-only, only our collection runs, once, and prints its figures: the run to
// profile (perf record, strace -c) without mbsync, the window or the import in the samples.
// --window-only does the same for the collection through the window, to compare with it.
//
// The messages are generated (plain text of varied length, every tenth with a base64
// attachment) and delivered into the Maildir of the test user collect12, which no test
// uses; its mail is replaced on every start. Dovecot indexes them before the clock starts.
// mbsync (Debian's isync) is skipped with a remark when it is not installed. The archives
// live in a private temporary folder that is removed afterwards.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>

#include "ArchiveStore/Catalog/Catalog.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "Compliance/Journal/Timestamp.h"
#include "Foundation/StrictNumber.h"
#include "MailFormats/Import/MaildirReader.h"
#include "Support/PeakHeap.h"
#include "Support/ScratchFolder.h"
#include "SyncEngine/IMAPArchiveSync.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/BackgroundWork.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Preferences.h"

namespace fs = std::filesystem;
using namespace vb;

namespace {

const std::string user = "collect12";
// Pairs of our collection and the same through the window.
constexpr int windowRounds = 7;

std::map<std::string, std::string> readEndpoints(const fs::path& services) {
  std::map<std::string, std::string> endpoints;
  std::ifstream in(services / "dovecot" / "endpoints");
  for (std::string line; std::getline(in, line);)
    if (auto eq = line.find('='); eq != std::string::npos) endpoints[line.substr(0, eq)] = line.substr(eq + 1);
  return endpoints;
}

std::string message(int n, std::mt19937& random) {
  static const char* words[] = {"invoice", "meeting", "contract", "delivery", "Zürich", "quarter", "please",
                                "attached", "review",  "offer",   "schedule", "budget", "thanks", "regards"};
  std::uniform_int_distribution<int> word(0, 13), length(40, 1200);
  std::string body;
  for (int i = length(random); i > 0; --i) body += std::string(words[word(random)]) + (i % 12 ? " " : "\r\n");
  std::string head = "From: Sender " + std::to_string(n % 97) + " <sender" + std::to_string(n % 97) +
                     "@example.org>\r\nTo: team@example.com\r\nSubject: Message " + std::to_string(n) +
                     "\r\nDate: Tue, 14 Nov 2023 10:00:00 +0100\r\nMessage-ID: <bench." + std::to_string(n) +
                     "@example.org>\r\nMIME-Version: 1.0\r\n";
  if (n % 10 != 0) return head + "Content-Type: text/plain; charset=utf-8\r\n\r\n" + body + "\r\n";
  std::string attachment;
  std::uniform_int_distribution<int> letter(0, 63);
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int line = 0; line < 300; ++line) {
    for (int i = 0; i < 76; ++i) attachment += alphabet[letter(random)];
    attachment += "\r\n";
  }
  return head + "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n" +
         body + "\r\n--b\r\nContent-Type: application/octet-stream; name=\"data" + std::to_string(n) +
         ".bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + attachment + "--b--\r\n";
}

// Message `n` of about `bytes` bytes: a short text and an attachment of random base64,
// which does not compress.
std::string largeMessage(std::int64_t bytes, int n) {
  std::string text =
      "From: Sender <sender@example.org>\r\nTo: team@example.com\r\nSubject: Large\r\nDate: Tue, 14 Nov 2023 "
      "10:00:00 +0100\r\nMessage-ID: <bench.large." + std::to_string(n) + "@example.org>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; "
      "boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nThe data.\r\n--b\r\nContent-Type: "
      "application/octet-stream; name=\"large.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  text.reserve(static_cast<std::size_t>(bytes) + 256);
  std::mt19937 random(7 + static_cast<unsigned>(n));
  std::uniform_int_distribution<int> letter(0, 63);
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  while (static_cast<std::int64_t>(text.size()) < bytes) {
    for (int i = 0; i < 76; ++i) text += alphabet[letter(random)];
    text += "\r\n";
  }
  return text + "--b--\r\n";
}

// The user's Maildir, emptied of whatever an earlier run left.
fs::path emptyMaildir(const fs::path& services) {
  // The servers' files live in a folder of their own that <services>/dovecot/folder names.
  std::string serverFolder;
  std::getline(std::ifstream(services / "dovecot" / "folder"), serverFolder);
  if (serverFolder.empty()) throw std::runtime_error("no server folder under " + (services / "dovecot").string());
  const fs::path home = fs::path(serverFolder) / "mail" / user;
  fs::remove_all(home);
  const fs::path maildir = home / "Maildir";
  for (const char* sub : {"cur", "new", "tmp"}) fs::create_directories(maildir / sub);
  return maildir;
}

// Gives the user's mail to the owner of the rest of Dovecot's mail.
void handToDovecot(const fs::path& maildir) {
  const fs::path home = maildir.parent_path(), mail = home.parent_path();
  struct stat owner {};
  if (::stat(mail.c_str(), &owner) != 0) throw std::runtime_error("cannot read the owner of " + mail.string());
  for (const auto& entry : fs::recursive_directory_iterator(home))
    if (::chown(entry.path().c_str(), owner.st_uid, owner.st_gid) != 0) throw std::runtime_error("chown failed");
  if (::chown(home.c_str(), owner.st_uid, owner.st_gid) != 0) throw std::runtime_error("chown failed");
}

// Replaces the user's mail with `count` new messages, owned like the rest of Dovecot's mail;
// with `largeBytes`, with `count` large messages instead.
fs::path fillMaildir(const fs::path& services, int count, std::int64_t largeBytes = 0) {
  const fs::path maildir = emptyMaildir(services);
  std::mt19937 random(42);
  for (int n = 1; n <= count && largeBytes > 0; ++n)
    std::ofstream(maildir / "new" / ("1700000000." + std::to_string(n) + ".bench"), std::ios::binary)
        << largeMessage(largeBytes, n);
  for (int n = 1; n <= count && largeBytes == 0; ++n) {
    const fs::path file = maildir / "new" / ("1700000000." + std::to_string(n) + ".bench");
    std::ofstream(file, std::ios::binary) << message(n, random);
  }
  handToDovecot(maildir);
  return maildir;
}

// Replaces the user's mail with `count` mailboxes "Box0001" … of one message each (Maildir++
// folders, owned like the rest of Dovecot's mail).
void fillMailboxes(const fs::path& services, int count) {
  const fs::path maildir = emptyMaildir(services);
  std::mt19937 random(42);
  for (int n = 1; n <= count; ++n) {
    std::string name = std::to_string(n);
    name = "Box" + std::string(4 - std::min<std::size_t>(4, name.size()), '0') + name;
    const fs::path folder = maildir / ("." + name);
    for (const char* sub : {"cur", "new", "tmp"}) fs::create_directories(folder / sub);
    std::ofstream(folder / "maildirfolder");
    std::ofstream(folder / "new" / ("1700000000." + std::to_string(n) + ".bench"), std::ios::binary) << message(n, random);
  }
  handToDovecot(maildir);
}

// Writes out what earlier runs (and the generated mail) left for the disk, so that each run
// starts with the disk as idle as the one it is compared with.
void settleDisk() { ::sync(); }

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// User and system CPU seconds of this process (RUSAGE_SELF) or of its waited-for children
// (RUSAGE_CHILDREN) so far.
double cpuSeconds(int who) {
  struct rusage usage {};
  ::getrusage(who, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall and CPU time of one collection, and what it wrote.
struct Run {
  double seconds = 0;
  double cpu = 0;
  std::int64_t messages = 0;
  // Until the collection returned, before the archive was closed: what the window waits for.
  double secondsCollecting = 0;
  // Through the window: from the end of its activity until its list counted the new mail.
  double secondsUntilListed = 0;
  double rate() const { return seconds > 0 ? static_cast<double>(messages) / seconds : 0; }
  std::string figures() const {
    return std::to_string(messages) + " in " + formatFixed(seconds, 2) + " s = " + formatFixed(rate(), 0) +
           " msg/s, " + formatFixed(cpu, 2) + " CPU s, " + formatFixed(seconds > 0 ? cpu / seconds : 0, 2) +
           " cores busy";
  }
};

SyncProgress collectInbox(MailArchive& archive, const IMAPServer& server,
                          const IMAPArchiveSync::ProgressHandler& progress = {}) {
  static const SyncScope inbox({}, {}, std::nullopt, std::nullopt, true, 25, std::nullopt, true, {"INBOX"});
  GivenCredentials credentials(IMAPCredentials::password(user, "secret"));
  IMAPArchiveSync sync(archive, server, credentials, "Benchmark");
  return sync.run(inbox, {}, progress);
}

// The same collection as a window runs it, until its activity ended.
Run collectThroughWindow(const fs::path& folder, const IMAPServer& server) {
  MailArchive::create(folder, "Window", RetentionPolicy(), CompressionEffort::balanced)->close();
  MemoryPreferenceStore preferences;
  AppModel model(preferences);
  model.open(QString::fromStdString(folder.string()));
  // A user starts a collection once the window shows its archive: the reads that opening
  // started have handed back their lists by then.
  while (model.isOpening() || backgroundWorkOutstanding() > 0)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  const SyncScope inbox({}, {}, std::nullopt, std::nullopt, true, 25, std::nullopt, true, {"INBOX"});
  settleDisk();
  const double cpuBefore = cpuSeconds(RUSAGE_SELF);
  const auto start = std::chrono::steady_clock::now();
  model.accounts().syncIMAP(server, IMAPCredentials::password(user, "secret"), QStringLiteral("Benchmark"), inbox,
                            std::nullopt);
  // Sleeps until the next report, as a window's event loop does: a loop that polls would
  // take a core from the collection it measures.
  while (model.activity()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  Run run{secondsSince(start), cpuSeconds(RUSAGE_SELF) - cpuBefore};
  run.secondsCollecting = run.seconds;
  // The end of the activity reloads what the window shows.
  while (backgroundWorkOutstanding() > 0)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  run.secondsUntilListed = secondsSince(start) - run.seconds;
  run.messages = model.search().totalMatches();
  model.close();
  return run;
}

// An mbsync configuration under work whose channel `name` pulls the mailboxes `patterns`
// names into the Maildir `name` under work.
fs::path mbsyncConfig(const fs::path& work, const std::string& name, const std::string& patterns,
                      const std::map<std::string, std::string>& endpoints) {
  const fs::path local = work / name;
  fs::create_directories(local);
  const fs::path config = work / (name + "rc");
  std::ofstream(config) << "IMAPAccount bench\nHost localhost\nPort " << endpoints.at("imaps") << "\nUser " << user
                        << "\nPass secret\nSSLType IMAPS\nCertificateFile " << endpoints.at("ca")
                        << "\n\nIMAPStore remote\nAccount bench\n\nMaildirStore local\nPath " << local.string()
                        << "/\nInbox " << (local / "INBOX").string() << "\nSubFolders Verbatim\n\nChannel " << name
                        << "\nFar :remote:\nNear :local:\nPatterns " << patterns
                        << "\nSync Pull\nCreate Near\nSyncState *\n";
  return config;
}

// One run of that channel, timed, or nothing when mbsync failed.
std::optional<Run> mbsyncTimed(const fs::path& config, const std::string& name) {
  settleDisk();
  const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
  const auto start = std::chrono::steady_clock::now();
  if (std::system(("mbsync -q -c '" + config.string() + "' " + name).c_str()) != 0) return std::nullopt;
  return Run{secondsSince(start), cpuSeconds(RUSAGE_CHILDREN) - cpuBefore};
}

bool mbsyncInstalled() { return std::system("command -v mbsync >/dev/null 2>&1") == 0; }

// mbsync pulling INBOX into a new Maildir (`name` under work): its times and the messages it
// wrote, or nothing when it is not installed or failed.
std::optional<Run> mbsync(const fs::path& work, const std::string& name,
                          const std::map<std::string, std::string>& endpoints) {
  if (!mbsyncInstalled()) return std::nullopt;
  std::optional<Run> run = mbsyncTimed(mbsyncConfig(work, name, "INBOX", endpoints), name);
  if (!run) return std::nullopt;
  for (const char* sub : {"cur", "new"})
    for (const auto& entry : fs::directory_iterator(work / name / "INBOX" / sub))
      run->messages += entry.is_regular_file() ? 1 : 0;
  return run;
}

// mbsync pulling every mailbox into the Maildir `name` under work, once and then again with
// nothing new: the times of both runs, or nothing when it is not installed or failed.
std::optional<std::pair<Run, Run>> mbsyncAll(const fs::path& work, const std::string& name,
                                             const std::map<std::string, std::string>& endpoints) {
  if (!mbsyncInstalled()) return std::nullopt;
  const fs::path config = mbsyncConfig(work, name, "*", endpoints);
  const std::optional<Run> first = mbsyncTimed(config, name);
  if (!first) return std::nullopt;
  const std::optional<Run> again = mbsyncTimed(config, name);
  if (!again) return std::nullopt;
  return std::pair{*first, *again};
}

// Our collection of every mailbox into a new archive at `folder`, once and then again with
// nothing new, timed like mbsync's; `stored` counts what the first run stored.
std::pair<Run, Run> collectAllTimed(const fs::path& folder, const IMAPServer& server, std::int64_t& stored,
                                    std::int64_t& failed) {
  const SyncScope all({}, {}, std::nullopt, std::nullopt, true, 25);
  MailArchive::create(folder, "Mailboxes", RetentionPolicy(), CompressionEffort::balanced)->close();
  const auto timed = [&] {
    MailArchive archive(folder);
    GivenCredentials credentials(IMAPCredentials::password(user, "secret"));
    IMAPArchiveSync sync(archive, server, credentials, "Benchmark");
    settleDisk();
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    const auto start = std::chrono::steady_clock::now();
    const SyncProgress result = sync.run(all);
    const double collecting = secondsSince(start);
    archive.close();
    failed += result.failed;
    return std::pair{Run{secondsSince(start), cpuSeconds(RUSAGE_SELF) - cpuBefore, result.stored, collecting},
                     result.stored};
  };
  const auto [first, firstStored] = timed();
  stored = firstStored;
  const auto [again, againStored] = timed();
  return {first, again};
}

// Many mailboxes of one message: ours against mbsync's, each the faster of two, for a first
// collection and for a run with nothing new. False when a collection did not store each
// message once.
bool manyMailboxes(const fs::path& services, const std::map<std::string, std::string>& endpoints,
                   const IMAPServer& server, const fs::path& work, int count, bool oursOnly) {
  fillMailboxes(services, count);
  const std::string doveadm = endpoints.at("doveadm") + " -c " + endpoints.at("config");
  if (std::system((doveadm + " index -u " + user + " '*' >/dev/null").c_str()) != 0) return false;
  if (oursOnly) {
    std::int64_t stored = 0, failed = 0;
    const auto [first, again] = collectAllTimed(work / "mailboxes.vellumbox", server, stored, failed);
    std::cout << count << " mailboxes of one message, ours once\nfirst collection: " << first.figures()
              << "\nnothing new: " << formatFixed(again.seconds * 1000 / count, 2) << " ms a mailbox ("
              << formatFixed(again.seconds, 2) << " s, " << formatFixed(again.cpu, 2) << " CPU s)\n";
    return stored == count && failed == 0;
  }
  std::optional<std::pair<Run, Run>> ours, theirs;
  bool complete = true;
  for (int round = 0; round < 2; ++round) {
    std::int64_t stored = 0, failed = 0;
    const auto run = collectAllTimed(work / ("mailboxes" + std::to_string(round) + ".vellumbox"), server, stored, failed);
    complete = complete && stored == count && failed == 0;
    if (!ours || run.first.seconds < ours->first.seconds) ours = std::pair{run.first, ours ? ours->second : run.second};
    if (run.second.seconds < ours->second.seconds) ours->second = run.second;
    if (const auto pulled = mbsyncAll(work, "mbsync-mailboxes" + std::to_string(round), endpoints)) {
      if (!theirs || pulled->first.seconds < theirs->first.seconds)
        theirs = std::pair{pulled->first, theirs ? theirs->second : pulled->second};
      if (pulled->second.seconds < theirs->second.seconds) theirs->second = pulled->second;
    }
  }
  const auto perMailbox = [&](const Run& run) {
    return formatFixed(run.seconds * 1000 / count, 2) + " ms a mailbox (" + formatFixed(run.seconds, 2) + " s, " +
           formatFixed(run.cpu, 2) + " CPU s)";
  };
  std::cout << count << " mailboxes of one message, the faster of two runs each\n"
            << "first collection: ours " << perMailbox(ours->first) << (complete ? "" : "  NOT EVERY MESSAGE STORED ONCE")
            << "\nnothing new: ours " << perMailbox(ours->second) << "\n";
  if (theirs)
    std::cout << "mbsync: first " << perMailbox(theirs->first) << ", nothing new " << perMailbox(theirs->second)
              << "\nours takes " << formatFixed(ours->first.seconds / theirs->first.seconds, 2)
              << "x mbsync's time on a first collection and "
              << formatFixed(ours->second.seconds / theirs->second.seconds, 2)
              << "x with nothing new (aim: at most 1.00x with nothing new)\n";
  else
    std::cout << "mbsync: not installed or failed (Debian package isync)\n";
  return complete;
}

// Our collection of INBOX into a new archive at `folder`, timed like mbsync's.
Run collectTimed(const fs::path& folder, const IMAPServer& server, SyncProgress& progress) {
  auto archive = MailArchive::create(folder, "IMAP", RetentionPolicy(), CompressionEffort::balanced);
  settleDisk();
  const double cpuBefore = cpuSeconds(RUSAGE_SELF);
  const auto start = std::chrono::steady_clock::now();
  progress = collectInbox(*archive, server);
  const double collecting = secondsSince(start);
  archive->close();
  return Run{secondsSince(start), cpuSeconds(RUSAGE_SELF) - cpuBefore, progress.stored, collecting};
}

// The memory of collecting `inARow` messages of `mebibytes` MiB each at each effort (the heap's peak in
// a sanitizer build, whose own quarantine would swell the resident size; else the peak
// resident size of a process of its own), against the bound any one message keeps: three
// times its size and 64 MiB. A message over the 256 MiB a literal may take in memory comes
// through a temporary file. False when a collection failed or passed the bound.
bool largeMessageMemory(const fs::path& services, const IMAPServer& server, const std::string& doveadm,
                        const fs::path& work, std::int64_t mebibytes, int inARow) {
  const std::int64_t bytes = mebibytes << 20;
  fillMaildir(services, inARow, bytes);
  if (std::system((doveadm + " mailbox status -u " + user + " messages INBOX >/dev/null").c_str()) != 0) return false;
  bool within = true;
  for (const CompressionEffort effort : compression_effort::allCases) {
    const fs::path folder = work / ("large-" + std::string(rawValue(effort)) + ".vellumbox");
    MailArchive::create(folder, "Large", RetentionPolicy(), effort)->close();
    std::string why;
    const std::int64_t peak = static_cast<std::int64_t>(testing::peakMemoryOf([&] {
      MailArchive archive(folder);
      const SyncProgress result = collectInbox(archive, server);
      for (const std::string& failed : result.failedFolders) why += " " + failed;
      for (const NotArchivedMessage& message : result.notArchived) why += " " + message.line();
      archive.close();
    }));
    MailArchive collected(folder);
    const bool stored = collected.catalog().stats().messages == inARow;
    collected.close();
    const std::int64_t bound = 3 * bytes + (std::int64_t{64} << 20);
    within = within && stored && peak <= bound;
    std::cout << inARow << " message(s) of " << mebibytes << " MiB in a row over IMAP, " << rawValue(effort) << ": "
              << (stored ? "stored" : "NOT STORED" + why) << ", peak " << (peak >> 20) << " MiB (bound " << (bound >> 20)
              << " MiB = 3 x its size + 64 MiB)" << (peak > bound ? "  OVER THE BOUND" : "") << "\n"
              << std::flush;
  }
  return within;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: CollectionBenchmark <services folder> [messages] [--ours-only | --window-only]\n"
                 "       CollectionBenchmark <services folder> --large <MiB> [in a row]\n"
                 "       CollectionBenchmark <services folder> --mailboxes [count] [--ours-only]\n";
    return 2;
  }
  QCoreApplication application(argc, argv);
  const fs::path services = argv[1];
  const int count = argc > 2 ? std::atoi(argv[2]) : 10000;
  auto endpoints = readEndpoints(services);
  if (!endpoints.count("imaps")) {
    std::cerr << "no Dovecot endpoints under " << services << " (start Tests/Integration/start-dovecot.sh)\n";
    return 2;
  }
  ::setenv("SSL_CERT_FILE", endpoints.at("ca").c_str(), 1);
  TimestampDefaults::setAuthorities({});
  if (argc > 2 && std::string(argv[2]) == "--mailboxes") {
    testing::ScratchFolder work("bench-mailboxes");
    const IMAPServer server{"localhost", static_cast<std::uint16_t>(std::stoi(endpoints.at("imaps"))), true, false, 60};
    const bool oursOnly = std::string(argv[argc - 1]) == "--ours-only";
    const int mailboxes = argc > 3 && std::string(argv[3]) != "--ours-only" ? std::max(1, std::atoi(argv[3])) : 1000;
    return manyMailboxes(services, endpoints, server, work.path(), mailboxes, oursOnly) ? 0 : 1;
  }
  if (argc > 3 && std::string(argv[2]) == "--large") {
    testing::ScratchFolder work("bench-large");
    const IMAPServer server{"localhost", static_cast<std::uint16_t>(std::stoi(endpoints.at("imaps"))), true, false, 60};
    return largeMessageMemory(services, server, endpoints.at("doveadm") + " -c " + endpoints.at("config"), work.path(),
                              std::atoll(argv[3]), argc > 4 ? std::max(1, std::atoi(argv[4])) : 1)
               ? 0
               : 1;
  }

  const fs::path maildir = fillMaildir(services, count);
  const std::string doveadm = endpoints.at("doveadm") + " -c " + endpoints.at("config");
  if (std::system((doveadm + " mailbox status -u " + user + " messages INBOX >/dev/null").c_str()) != 0) {
    std::cerr << "doveadm could not index the messages\n";
    return 1;
  }

  testing::ScratchFolder work("bench");
  const RetentionPolicy policy;
  const IMAPServer server{"localhost", static_cast<std::uint16_t>(std::stoi(endpoints.at("imaps"))), true, false, 60};
  if (argc > 3 && std::string(argv[3]) == "--ours-only") {
    SyncProgress alone;
    const Run run = collectTimed(work / "alone.vellumbox", server, alone);
    std::cout << "IMAP collection over TLS (fetches of 25 messages): " << run.figures() << " (" << alone.failed
              << " failed; " << formatFixed(run.secondsCollecting, 2) << " s before the archive was closed)\n";
    return alone.stored == count ? 0 : 1;
  }
  if (argc > 3 && std::string(argv[3]) == "--window-only") {
    const Run run = collectThroughWindow(work / "window.vellumbox", server);
    std::cout << "IMAP collection through the window model: " << run.figures() << "; listed "
              << formatFixed(run.secondsUntilListed * 1000, 0) << " ms after\n";
    return run.messages == count ? 0 : 1;
  }

  // Ours and mbsync's in turn, twice, so that a machine that slows down or speeds up
  // meanwhile weighs on both alike; the faster of each pair is reported. Each round also
  // collects through the window, right before or after ours in turns, and compares the two
  // runs of the round: pairs taken close together share the machine's state, and more than
  // one pair shows how much a single figure can stray.
  SyncProgress progress;
  std::optional<Run> ours, theirs;
  std::vector<double> windowRatios;
  std::int64_t windowStored = count;
  double slowestListing = 0;
  for (int round = 0; round < windowRounds; ++round) {
    const auto ourRun = [&] {
      SyncProgress roundProgress;
      const Run run = collectTimed(work / ("imap" + std::to_string(round) + ".vellumbox"), server, roundProgress);
      if (round < 2 && (!ours || run.seconds < ours->seconds)) {
        ours = run;
        progress = roundProgress;
      }
      // The window keeps its archive open: closing it is no part of what it is compared with.
      return run.secondsCollecting;
    };
    const auto windowRun = [&] {
      const Run run = collectThroughWindow(work / ("window" + std::to_string(round) + ".vellumbox"), server);
      windowStored = std::min(windowStored, run.messages);
      slowestListing = std::max(slowestListing, run.secondsUntilListed);
      return run.seconds;
    };
    const bool windowFirst = round % 2 == 1;
    const double first = windowFirst ? windowRun() : ourRun();
    const double second = windowFirst ? ourRun() : windowRun();
    const double engineSeconds = windowFirst ? second : first, windowSeconds = windowFirst ? first : second;
    windowRatios.push_back(windowSeconds / engineSeconds);
    std::cout << "round " << round + 1 << (windowFirst ? " (window first)" : "") << ": engine "
              << formatFixed(engineSeconds, 2) << " s, through the window " << formatFixed(windowSeconds, 2) << " s = "
              << formatFixed(windowRatios.back(), 2) << "x\n"
              << std::flush;
    if (round < 2)
      if (const auto pulled = mbsync(work.path(), "mbsync" + std::to_string(round), endpoints))
        if (!theirs || pulled->seconds < theirs->seconds) theirs = pulled;
  }
  const double imapSeconds = ours->seconds;

  auto imported = MailArchive::create(work / "maildir.vellumbox", "Maildir", policy, CompressionEffort::balanced);
  MaildirReader reader(maildir, false);
  auto start = std::chrono::steady_clock::now();
  IngestSummary summary = imported->ingestAll(
      reader, MailArchive::IngestOptions("Benchmark", "maildir", std::nullopt, std::nullopt, maildir.string(),
                                         std::nullopt));
  imported->close();
  const double maildirSeconds = secondsSince(start);

  // Killed once half of the messages are stored, then run again.
  const fs::path killedURL = work / "killed.vellumbox";
  MailArchive::create(killedURL, "Killed", policy, CompressionEffort::balanced)->close();
  const pid_t child = ::fork();
  if (child == 0) {
    MailArchive archive(killedURL);
    collectInbox(archive, server, [&](const SyncProgress& p) {
      if (p.stored >= count / 2) ::raise(SIGKILL);
    });
    ::_exit(3);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  MailArchive resumedArchive(killedURL);
  const std::int64_t heldAfterKill =
      resumedArchive.catalog().selectValue("SELECT COUNT(*) FROM message").intValue().value_or(0);
  std::int64_t asked = 0;
  const SyncProgress resumed =
      collectInbox(resumedArchive, server, [&](const SyncProgress& p) { asked = std::max(asked, p.messagesTotalInFolder); });
  const std::int64_t heldAtEnd =
      resumedArchive.catalog().selectValue("SELECT COUNT(*) FROM message").intValue().value_or(0);
  resumedArchive.close();

  const double imapRate = static_cast<double>(progress.stored) / imapSeconds;
  const double maildirRate = static_cast<double>(summary.added) / maildirSeconds;
  std::cout << "messages: " << count << " (" << formatFixed(static_cast<double>(progress.bytesIn) / 1e6, 1)
            << " MB)\n"
            << "IMAP collection over TLS (fetches of 25 messages), the faster of two: " << ours->figures() << " ("
            << progress.failed << " failed)\n";
  if (theirs)
    std::cout << "mbsync over TLS into a Maildir, the faster of two, each run after ours: " << theirs->figures()
              << "\n  collection runs at " << formatFixed(theirs->rate() > 0 ? imapRate / theirs->rate() : 0, 2)
              << "x mbsync's msg/s (aim: at least 1.5x) with "
              << formatFixed(theirs->cpu > 0 ? ours->cpu / theirs->cpu : 0, 1) << "x its CPU seconds\n";
  else
    std::cout << "mbsync: not installed or failed (Debian package isync)\n";
  std::vector<double> sortedRatios = windowRatios;
  std::sort(sortedRatios.begin(), sortedRatios.end());
  std::cout << "the same through the window model, " << windowRounds << " rounds, each against the engine's run of its round: median "
            << formatFixed(sortedRatios[sortedRatios.size() / 2], 2) << "x, worst " << formatFixed(sortedRatios.back(), 2)
            << "x the engine's time (aim: at most 1.10x); at least " << windowStored
            << " listed each time, at most " << formatFixed(slowestListing * 1000, 0)
            << " ms after the activity ended\n";
  std::cout << "Maildir import: " << summary.added << " stored, " << summary.failed << " failed in "
            << formatFixed(maildirSeconds, 2) << " s = " << formatFixed(maildirRate, 0) << " msg/s\n"
            << "IMAP takes " << formatFixed(imapSeconds / maildirSeconds, 2) << "x the time of the local import\n"
            << "killed at 50 %: " << (killed ? "" : "(the child was not killed) ") << heldAfterKill
            << " held; the next run asked for " << asked << ", fetched again " << resumed.duplicates << " ("
            << formatFixed(100.0 * static_cast<double>(resumed.duplicates) / count, 2) << " % of all), stored "
            << resumed.stored << ", " << heldAtEnd << " held at the end\n";
  return progress.stored == count && windowStored == count && summary.added == count && killed && heldAtEnd == count ? 0 : 1;
}
