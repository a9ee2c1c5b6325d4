// Times the portable export of an archive the ingest benchmark kept (IngestBenchmark
// --keep): messages and MB per second of the export into a fresh folder, the size of its
// viewer data, and, with --viewer and Chromium installed, how long the viewer in headless
// Chromium takes from opening index.html to its first list page and for one search (the
// probe of the viewer test drives it over the DevTools pipe). Compare the export rate with
// the import rate IngestBenchmark printed for the same mailbox.
//
//   PortableExportBenchmark <archive folder> [--attachments] [--viewer <search text>]
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Export/PortableExport.h"
#include "Support/RunCommand.h"
#include "Support/ScratchFolder.h"

namespace fs = std::filesystem;
using namespace vb;

int main(int argc, char** argv) {
  std::string archivePath;
  std::string viewerQuery;
  bool attachments = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--viewer" && i + 1 < argc) viewerQuery = argv[++i];
    else if (argument == "--attachments") attachments = true;
    else archivePath = argument;
  }
  if (archivePath.empty()) {
    std::cerr << "usage: " << argv[0] << " <archive folder> [--attachments] [--viewer <search text>]\n";
    return 2;
  }
  try {
    MailArchive archive(archivePath, true);
    testing::ScratchFolder work("bench");
    const fs::path destination = work.path() / "export";
    PortableExport::Options options;
    options.maxInlineBytes = 64ll << 20;
    options.includeAttachmentFiles = attachments;
    options.title = "Benchmark";
    std::int64_t bytes = 0;
    const auto started = std::chrono::steady_clock::now();
    const PortableExport::Result result = PortableExport(archive).exportPortable(
        SearchQuery(), destination, options, {}, [&](const PortableExport::Progress& p) { bytes = p.bytes; });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "exported " << result.messages << " messages (" << result.skipped << " skipped, "
              << result.attachments << " attachment files) in " << seconds << " s: "
              << static_cast<double>(result.messages) / seconds << " msg/s, "
              << static_cast<double>(bytes) / seconds / 1e6 << " MB/s\n";
    std::cout << "viewer: " << result.indexShards << " index files, " << result.bodyShards << " body files, page "
              << result.shellBytes << " bytes, data " << fileio::directorySize(destination / "data") / 1000
              << " kB, bodies cut: " << (result.truncated ? "yes" : "no") << "\n";
    if (!viewerQuery.empty()) {
      std::string output;
      const int status = testing::runCommand("python3 '" + std::string(VB_FIXTURES_DIR) +
                                                 "/portable-viewer/probe.py' '" + (destination / "index.html").string() +
                                                 "' '" + viewerQuery + "' 2>&1",
                                             &output);
      if (status != 0) {
        std::cerr << "the viewer probe failed: " << output << "\n";
        return 1;
      }
      std::cout << "viewer in Chromium: " << output;
    }
  } catch (const std::exception& e) {
    std::cerr << archivePath << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
