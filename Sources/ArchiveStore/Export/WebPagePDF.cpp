/*
 * Takes PDF documents apart and puts them together in memory with qpdf: bytes are parsed by
 * opened(), pages or dictionaries are changed, and written() serialises the result. Each call
 * builds its own QPDF objects, so the operations share no state. Content copied between documents
 * is still read from its source while writing, so each source and its bytes must live until
 * written() returns. Reading is strict except where pageCount is asked to repair. combined reports
 * failures as Error, while the other operations turn qpdf's exceptions into an empty result.
 */
#include "ArchiveStore/Export/WebPagePDF.h"

// This file uses std::shared_ptr only, never qpdf's older PointerHolder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <memory>

namespace vb {

namespace {

// Reads one document, strictly unless asked to repair: damaged files are refused, not
// repaired behind our back. The bytes must outlive the returned document, which reads its
// streams lazily.
std::unique_ptr<QPDF> opened(const Bytes& document, const std::string& name,
                             WebPagePDF::Reading reading = WebPagePDF::Reading::strict) {
  auto pdf = std::make_unique<QPDF>();
  // qpdf would otherwise print its warnings to standard error.
  pdf->setSuppressWarnings(true);
  // With recovery off, a damaged cross-reference table makes processMemoryFile throw, and the
  // callers' catch blocks rely on that.
  pdf->setAttemptRecovery(reading == WebPagePDF::Reading::repairing);
  pdf->processMemoryFile(name.c_str(), document.data(), document.size());
  return pdf;
}

Bytes written(QPDF& pdf) {
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  // The document ID is derived from the content and not from the time, so equal input gives equal
  // bytes. It has to be chosen before write().
  writer.setDeterministicID(true);
  writer.write();
  // getBuffer is valid only after write() and hands over ownership, so the pointer goes straight
  // into a unique_ptr.
  std::unique_ptr<Buffer> buffer(writer.getBuffer());
  return Bytes(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// PDF rectangles hold two corners, not a size: x 10 and width 100 give 10 and 110 as the
// horizontal values. Coordinates are rounded to 4 decimals.
QPDFObjectHandle rectangle(double x, double y, double width, double height) {
  return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
      QPDFObjectHandle::newReal(x, 4), QPDFObjectHandle::newReal(y, 4), QPDFObjectHandle::newReal(x + width, 4),
      QPDFObjectHandle::newReal(y + height, 4)});
}

}  // namespace

std::optional<WebPagePDF::MediaBox> WebPagePDF::firstMediaBox(const Bytes& document) {
  const std::optional<std::vector<MediaBox>> boxes = mediaBoxes(document);
  if (!boxes || boxes->empty()) return std::nullopt;
  return boxes->front();
}

std::optional<std::vector<WebPagePDF::MediaBox>> WebPagePDF::mediaBoxes(const Bytes& document) {
  if (document.empty()) return std::nullopt;
  try {
    std::unique_ptr<QPDF> pdf = opened(document, "document");
    std::vector<MediaBox> boxes;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*pdf).getAllPages()) {
      // getMediaBox also finds a box inherited from the page tree, and getArrayAsRectangle puts
      // the corners in order, so the width and height computed below are not negative.
      const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
      boxes.push_back({box.llx, box.lly, box.urx - box.llx, box.ury - box.lly});
    }
    return boxes;
  } catch (const std::exception&) {
    // One page that throws discards the boxes gathered so far; the caller gets either the full
    // list or nothing.
    return std::nullopt;
  }
}

std::optional<Bytes> WebPagePDF::withTopOfFirstPage(const Bytes& document, double height) {
  if (document.empty()) return std::nullopt;
  try {
    std::unique_ptr<QPDF> pdf = opened(document, "document");
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*pdf).getAllPages();
    if (pages.empty()) return std::nullopt;
    const QPDFObjectHandle::Rectangle box = pages.front().getMediaBox().getArrayAsRectangle();
    // PDF y grows upwards, so the top is kept by raising the lower edge: a box from 0 to 842 with
    // height 100 becomes 742 to 842. The content is not moved. A height beyond the page's leaves
    // the lower edge at lly.
    const double bottom = std::max(box.lly, box.ury - height);
    pages.front().getObjectHandle().replaceKey("/MediaBox", rectangle(box.llx, bottom, box.urx - box.llx, box.ury - bottom));
    // A crop box of the page refers to the old area and could hide or contradict the new one.
    pages.front().getObjectHandle().removeKey("/CropBox");
    return written(*pdf);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::vector<Bytes>> WebPagePDF::pages(const Bytes& document) {
  if (document.empty()) return std::nullopt;
  try {
    std::unique_ptr<QPDF> pdf = opened(document, "document");
    std::vector<Bytes> pages;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*pdf).getAllPages()) {
      // A fresh document per page; addPage copies the foreign page with what it refers to, so
      // resources shared by several pages are repeated in each result. It is written inside the
      // loop, while the source is still open.
      QPDF single;
      single.emptyPDF();
      QPDFPageDocumentHelper(single).addPage(page, false);
      pages.push_back(written(single));
    }
    return pages;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Bytes WebPagePDF::drawnSheets(const std::vector<Bytes>& parts, const std::vector<SheetDrawing>& sheets) {
  try {
    // Keeps all parts open until the sheets are written, because the copied forms read their
    // stream data from them. Declared before the target so that it is destroyed after it.
    std::vector<std::unique_ptr<QPDF>> sources;
    QPDF drawn;
    drawn.emptyPDF();
    QPDFObjectHandle forms = QPDFObjectHandle::newDictionary();
    for (std::size_t i = 0; i < parts.size(); ++i) {
      sources.push_back(opened(parts[i], "part " + std::to_string(i + 1)));
      std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*sources.back()).getAllPages();
      if (pages.empty()) return {};
      // Names count from 0 and must match those used in the sheets' content streams: the first
      // part is /P0, although its name in qpdf's messages is "part 1". A part without pages ends
      // the whole call with empty bytes.
      forms.replaceKey("/P" + std::to_string(i), drawn.copyForeignObject(pages.front().getFormXObjectForPage()));
    }
    QPDFPageDocumentHelper drawnPages(drawn);
    for (const SheetDrawing& sheet : sheets) {
      QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
      // Each sheet lists all the parts, but the forms are indirect objects, so a part drawn on
      // several sheets is stored once.
      resources.replaceKey("/XObject", forms);
      QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
      page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
      page.replaceKey("/MediaBox", rectangle(0, 0, sheet.width, sheet.height));
      page.replaceKey("/Resources", resources);
      page.replaceKey("/Contents", QPDFObjectHandle::newStream(&drawn, sheet.content));
      // The page must be an indirect object of this document to enter its page tree; false appends
      // it, which keeps the sheets in list order.
      drawnPages.addPage(QPDFPageObjectHelper(drawn.makeIndirectObject(page)), false);
    }
    return written(drawn);
  } catch (const std::exception&) {
    return {};
  }
}

std::optional<Bytes> WebPagePDF::overlaid(const Bytes& document, const Bytes& overlay) {
  if (document.empty() || overlay.empty()) return std::nullopt;
  try {
    std::unique_ptr<QPDF> pdf = opened(document, "document");
    std::unique_ptr<QPDF> over = opened(overlay, "overlay");
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*pdf).getAllPages();
    std::vector<QPDFPageObjectHelper> overPages = QPDFPageDocumentHelper(*over).getAllPages();
    // Pages are paired by position and the shorter document decides: with 3 pages and 2 overlay
    // pages the third page stays as it is, and surplus overlay pages are ignored.
    for (std::size_t i = 0; i < pages.size() && i < overPages.size(); ++i) {
      QPDFPageObjectHelper& page = pages[i];
      QPDFObjectHandle form = pdf->copyForeignObject(overPages[i].getFormXObjectForPage());
      // The true asks for a copy when the resources are inherited or shared, so that the entry
      // added below does not appear in other pages' dictionaries.
      QPDFObjectHandle resources = page.getAttribute("/Resources", true);
      if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.getObjectHandle().replaceKey("/Resources", resources);
      }
      QPDFObjectHandle xobjects = resources.getKey("/XObject");
      if (!xobjects.isDictionary()) {
        xobjects = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
      }
      int suffix = 0;
      // Tries /Overlay0, then /Overlay1 and so on until a name is free in these resources, so an
      // overlay added earlier is not replaced.
      const std::string name = resources.getUniqueResourceName("/Overlay", suffix);
      xobjects.replaceKey(name, form);
      // The page's own drawing is enclosed, so that a state it leaves behind cannot move the overlay.
      page.addPageContents(QPDFObjectHandle::newStream(pdf.get(), "q\n"), true);
      // The contents now run: q, the page's drawing, Q, then q, the form and Q. The leading
      // newline keeps Q apart from the last token of the page. No scaling is added, so the overlay
      // should be laid out in the page's own coordinates.
      page.addPageContents(QPDFObjectHandle::newStream(pdf.get(), "\nQ\nq " + name + " Do Q\n"), false);
    }
    return written(*pdf);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Bytes WebPagePDF::combined(const std::vector<Bytes>& documents) {
  // Holds pointers into the caller's list, not copies, so no document bytes are duplicated before
  // joining.
  std::vector<const Bytes*> kept;
  for (const Bytes& document : documents)
    if (!document.empty()) kept.push_back(&document);
  if (kept.empty()) return {};
  // A single document is returned without being parsed, so unreadableDocument cannot arise for it.
  if (kept.size() == 1) return *kept.front();

  // Must outlive the joined document's writing, since the added pages still take their stream data
  // from these sources.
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
      // The number counts from 1 among the documents kept, after the empty ones were dropped.
      throw Error(Error::Kind::unreadableDocument,
                  "PDF document " + std::to_string(i + 1) + " cannot be read: " + error.what());
    }
  }
  // Stream data is first needed here, so a source whose structure could be read may still fail at
  // this point, which then counts as writeFailed.
  try {
    return written(joined);
  } catch (const std::exception& error) {
    throw Error(Error::Kind::writeFailed, std::string("the joined PDF cannot be written: ") + error.what());
  }
}

std::optional<std::int64_t> WebPagePDF::pageCount(const Bytes& document, Reading reading) {
  if (document.empty()) return std::nullopt;
  try {
    std::unique_ptr<QPDF> pdf = opened(document, "document", reading);
    return static_cast<std::int64_t>(QPDFPageDocumentHelper(*pdf).getAllPages().size());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<Bytes> WebPagePDF::withoutInformation(const Bytes& document) {
  if (document.empty()) return std::nullopt;
  try {
    std::unique_ptr<QPDF> pdf = opened(document, "document");
    // The trailer holds the reference to the information dictionary. Metadata that the catalog
    // itself refers to, such as an XMP stream, is not touched.
    pdf->getTrailer().removeKey("/Info");
    // Rewriting keeps only what the catalog reaches, so the dictionary's object goes too.
    return written(*pdf);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace vb
