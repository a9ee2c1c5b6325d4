// Times the export of a realistic mailbox as PDF through the off-screen web-page renderers:
// sheets and messages per second and the peak memory of this process with its Chromium
// helper processes, at renderer widths 1, 2, 4 and 8 (each in a process of its own, so
// that peaks do not carry over). With --chromium it puts Debian's chromium beside it on
// the same printable pages: one `chromium --headless --print-to-pdf` process per page,
// and one warm instance printing every page over its DevTools pipe (chromium-pdf.py).
//
//   PdfBenchmark [--messages <n>] [--width <n>] [--chromium <pages for one process each>]
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "ArchiveStore/Export/PDFExporter.h"
#include "ArchiveStore/Export/WebPagePDF.h"
#include "Foundation/FileIO.h"
#include "MailFormats/Import/SyntheticCorpus.h"
#include "Support/RunCommand.h"
#include "Support/ScratchFolder.h"
#include "Support/WebEngineSanitizerOptions.h"
#include "VellumboxApp/Render/WebPagePool.h"

namespace fs = std::filesystem;
using namespace vb;

namespace {

// The resident memory of this process and every process below it, in bytes.
std::int64_t treeResidentBytes() {
  std::map<int, int> parents;
  std::map<int, std::int64_t> resident;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat"), statm(entry.path() / "statm");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 2));
    char state;
    int parent = 0;
    fields >> state >> parent;
    std::int64_t size = 0, pages = 0;
    statm >> size >> pages;
    const int pid = std::stoi(name);
    parents[pid] = parent;
    resident[pid] = pages * sysconf(_SC_PAGESIZE);
  }
  std::int64_t total = 0;
  for (const auto& [pid, bytes] : resident) {
    for (int p = pid; p > 1; p = parents.count(p) ? parents[p] : 0)
      if (p == getpid()) {
        total += bytes;
        break;
      }
  }
  return total;
}

PDFExporter::Settings settings(int width) {
  PDFExporter::Settings s;
  s.archiveName = "Benchmark";
  s.archiveID = "BENCH";
  s.producer = "Vellumbox";
  s.attachesFiles = true;
  s.width = width;
  return s;
}

// Hands every message to an exporter on a worker while this thread draws.
void exportMailbox(const SyntheticCorpus& corpus, std::int64_t count, HtmlPdfRenderer* renderer, int width,
                   const fs::path& folder, std::int64_t& plainly) {
  std::atomic<bool> finished = false;
  std::thread worker([&] {
    PDFExporter exporter(folder, settings(width), renderer);
    for (std::int64_t n = 0; n < count; ++n)
      exporter.write(corpus.message(n), ExportedMessage("INBOX", {}, std::nullopt, std::to_string(n), "Message", "a@b",
                                                        "c@d", n + 1));
    exporter.finish();
    plainly = exporter.pagesSetPlainly();
    finished = true;
  });
  while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  worker.join();
}

// Keeps every printable page as a file, for Chromium to print the same pages.
class PageRecorder final : public HtmlPdfRenderer {
 public:
  explicit PageRecorder(fs::path folder) : folder_(std::move(folder)) {}
  void render(const std::string& html, Completion done) override {
    fileio::writeFileAtomically(folder_ / (std::to_string(++count_) + ".html"), html);
    done(std::nullopt);
  }
  bool drawsOnCurrentThread() const override { return false; }

 private:
  fs::path folder_;
  std::atomic<int> count_ = 0;
};

int measure(const SyntheticCorpus& corpus, std::int64_t count, int width) {
  testing::ScratchFolder work("pdf-bench");
  WebPagePool pool(WebPagePool::Settings{width});
  std::unique_ptr<HtmlPdfRenderer> renderer = pool.renderer("Vellumbox · Benchmark · BENCH");
  std::atomic<std::int64_t> peak = 0;
  std::atomic<bool> sampling = true;
  std::thread sampler([&] {
    while (sampling) {
      peak = std::max<std::int64_t>(peak, treeResidentBytes());
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  std::int64_t plainly = 0;
  const auto started = std::chrono::steady_clock::now();
  exportMailbox(corpus, count, renderer.get(), width, work.path() / "pdf", plainly);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  sampling = false;
  sampler.join();
  std::int64_t sheets = 0;
  for (const auto& entry : fs::recursive_directory_iterator(work.path() / "pdf"))
    if (entry.is_regular_file()) sheets += WebPagePDF::pageCount(fileio::readFile(entry.path())).value_or(0);
  std::cout << "width " << width << ": " << count << " messages, " << sheets << " sheets in " << seconds << " s: "
            << static_cast<double>(sheets) / seconds << " sheets/s, " << static_cast<double>(count) / seconds
            << " msg/s, " << plainly << " set plainly, peak memory " << peak / 1000000 << " MB\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t count = 500;
  int width = 0;
  int chromiumProcesses = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--messages") count = std::stoll(argv[i + 1]);
    else if (option == "--width") width = std::stoi(argv[i + 1]);
    else if (option == "--chromium") chromiumProcesses = std::stoi(argv[i + 1]);
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  WebPagePool::registerScheme();
  WebPagePool::prepareForHeadlessUse();
  QApplication app(argc, argv);
  const SyntheticCorpus corpus = SyntheticCorpus::realisticMailbox(count, 7);
  if (width > 0) return measure(corpus, count, width);

  for (int each : {1, 2, 4, 8}) {
    std::string output;
    testing::runCommand("'" + std::string(argv[0]) + "' --messages " + std::to_string(count) + " --width " +
                            std::to_string(each),
                        &output);
    std::cout << output << std::flush;
  }
  if (chromiumProcesses >= 0) {
    testing::ScratchFolder work("pdf-bench-pages");
    std::int64_t plainly = 0;
    PageRecorder recorder(work.path() / "pages");
    fs::create_directories(work.path() / "pages");
    exportMailbox(corpus, count, &recorder, 4, work.path() / "typeset", plainly);
    std::string output;
    testing::runCommand("python3 '" + std::string(VB_BENCHMARKS_DIR) + "/chromium-pdf.py' '" +
                            (work.path() / "pages").string() + "' " + std::to_string(chromiumProcesses),
                        &output);
    std::cout << output;
  }
  return 0;
}
