// The reader of a PDF's structure for the attachment update (cross-reference tables along
// the /Prev chain, trailer, catalog, page tree) and the update written over it.
#include "ArchiveStore/Export/PDFAttachments.h"
#include "Fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vb::Bytes pdf(vb::fuzz::text(data, size));
  const std::vector<vb::EmbeddedFile> files{{"notes.txt", "text/plain", "note"}};
  const std::map<std::int64_t, std::vector<vb::PDFArea>> areas{{0, {{0, {10, 10, 100, 12}}, {1, {10, 30, 100, 12}}}}};
  const vb::PDFAttachments::Outcome outcome = vb::PDFAttachments::attachingWherePossible(files, areas, pdf);
  // The input stays as it was, whether the update is written or refused.
  if (outcome.pdf.compare(0, pdf.size(), pdf) != 0) __builtin_trap();
  if (!outcome.failure) {
    // What was written reads back with its files.
    try {
      const vb::PDFAttachments::Document again(outcome.pdf);
      if (again.catalog.find("/EmbeddedFiles") == std::string::npos) __builtin_trap();
    } catch (const vb::PDFAttachments::Failure&) {
      __builtin_trap();
    }
  }
  return 0;
}
