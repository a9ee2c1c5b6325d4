#include "ArchiveStore/Export/WebPagePDF.h"

// This file uses std::shared_ptr only, never qpdf's older PointerHolder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace vb {

namespace {

// Reads one document strictly: damaged files are refused, not repaired behind our back.
// The bytes must outlive the returned document, which reads its streams lazily.
std::unique_ptr<QPDF> opened(const Bytes& document, const std::string& name) {
  auto pdf = std::make_unique<QPDF>();
  pdf->setSuppressWarnings(true);
  pdf->setAttemptRecovery(false);
  pdf->processMemoryFile(name.c_str(), document.data(), document.size());
  return pdf;
}

}  // namespace

Bytes WebPagePDF::combined(const std::vector<Bytes>& documents) {
  std::vector<const Bytes*> kept;
  for (const Bytes& document : documents)
    if (!document.empty()) kept.push_back(&document);
  if (kept.empty()) return {};
  if (kept.size() == 1) return *kept.front();

  std::vector<std::unique_ptr<QPDF>> sources;
  QPDF joined;
  joined.emptyPDF();
  QPDFPageDocumentHelper joinedPages(joined);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    try {
      sources.push_back(opened(*kept[i], "document " + std::to_string(i + 1)));
      for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*sources.back()).getAllPages())
        joinedPages.addPage(page, false);
    } catch (const std::exception& error) {
      throw Error(Error::Kind::unreadableDocument,
                  "PDF document " + std::to_string(i + 1) + " cannot be read: " + error.what());
    }
  }
  try {
    QPDFWriter writer(joined);
    writer.setOutputMemory();
    writer.setDeterministicID(true);
    writer.write();
    std::unique_ptr<Buffer> buffer(writer.getBuffer());
    return Bytes(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  } catch (const std::exception& error) {
    throw Error(Error::Kind::writeFailed, std::string("the joined PDF cannot be written: ") + error.what());
  }
}

std::optional<std::int64_t> WebPagePDF::pageCount(const Bytes& document) {
  if (document.empty()) return std::nullopt;
  try {
    std::unique_ptr<QPDF> pdf = opened(document, "document");
    return static_cast<std::int64_t>(QPDFPageDocumentHelper(*pdf).getAllPages().size());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace vb
