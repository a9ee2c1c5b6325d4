#pragma once
// Attachments carried inside a message PDF. One incremental update is appended to the
// rendered PDF: every file becomes an embedded-file stream with a /Filespec dictionary,
// listed in a new /EmbeddedFiles name tree of the catalog, and every click area over a
// printed attachment name becomes an invisible file-attachment annotation on its page.
// The input's bytes are never changed: the result starts with them byte for byte.
//
// The reader (Document) follows just enough of a PDF for that: classic cross-reference
// tables along the /Prev chain, the newest trailer, the catalog and the page tree, each
// dictionary as text between balanced "<<" and ">>". Everything else (cross-reference
// streams, objects in object streams, encryption, damage) is refused with a Failure, and
// the caller keeps the PDF as it was. Every offset, length and object number read from
// the file is checked against the file before it is used. Pure functions throughout; any
// number of documents may be handled at once on different threads.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Foundation/Bytes.h"

namespace vb {

// One file to embed.
struct EmbeddedFile {
  std::string name;      // as the message gives it
  std::string mimeType;  // may be empty
  Bytes data;

  friend bool operator==(const EmbeddedFile&, const EmbeddedFile&) = default;
};

// One click area: a page counted from 0 in page-tree order, and a rectangle in the page's
// default user space (points, origin at the lower-left corner).
struct PDFArea {
  struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
  };
  std::int64_t page = 0;
  Rect rect;

  friend bool operator==(const PDFArea&, const PDFArea&) = default;
};

class PDFAttachments {
 public:
  PDFAttachments() = delete;

  // A PDF whose structure this reader does not follow. The texts are fixed English
  // sentences for counting and tests; no user sees them.
  class Failure : public std::runtime_error {
   public:
    enum class Kind { unexpectedStructure };
    explicit Failure(const std::string& text) : std::runtime_error(text) {}
    Kind kind() const { return Kind::unexpectedStructure; }
    std::string text() const { return what(); }
    friend bool operator==(const Failure& a, const Failure& b) { return a.text() == b.text(); }
  };

  // What an update needs of an existing PDF. Dictionary texts are the file's bytes as
  // they stand (never re-encoded), so that rewriting one keeps every byte it held.
  struct Document {
    struct Page {
      std::int64_t number = 0;
      std::string dictionary;
      friend bool operator==(const Page&, const Page&) = default;
    };

    Bytes data;
    std::int64_t startxref = 0;  // offset of the newest cross-reference section
    std::int64_t size = 0;       // /Size of the newest trailer: the first unused object number
    std::int64_t root = 0;       // the catalog's object number
    std::optional<std::int64_t> info;
    std::optional<std::string> id;  // the /ID array's text from "[" to "]", when of hexadecimal strings
    std::map<std::int64_t, std::int64_t> offsets;  // object number → offset of its header; newest section wins
    std::string catalog;
    std::vector<Page> pages;  // leaves of the page tree, in document order

    // Reads the document or throws Failure.
    explicit Document(Bytes data);

    // The next white-space-delimited word at or after `from`; empty at the end.
    static std::string word(ByteView data, std::int64_t from);
    // The dictionary ("<<" … matching ">>") that starts at `from` after white space;
    // nothing when "endobj" comes first outside a string.
    static std::optional<std::string> balancedDictionary(ByteView data, std::int64_t from);
    struct CrossReference {
      std::vector<std::pair<std::int64_t, std::int64_t>> entries;  // in-use (object, offset), table order
      std::string trailer;
    };
    // The classic cross-reference section at `offset` and the trailer after it.
    static CrossReference crossReference(ByteView data, std::int64_t offset);
    // The integer after `key`: a direct number, or the object number of a reference.
    static std::optional<std::int64_t> reference(std::string_view key, std::string_view dictionary, bool direct);
    // The dictionary of object `number` at its listed offset.
    static std::string dictionary(std::int64_t number, ByteView data, const std::map<std::int64_t, std::int64_t>& offsets);
    // The object numbers of the references in the array after `key`.
    static std::vector<std::int64_t> references(std::string_view key, std::string_view dictionary);
  };

  // The PDF with the files embedded and the areas annotated (file position → areas), as
  // one incremental update; the input itself unchanged when there are no files. Areas
  // naming a file or a page that does not exist are skipped. Throws Failure.
  static Bytes attaching(const std::vector<EmbeddedFile>& files,
                         const std::map<std::int64_t, std::vector<PDFArea>>& clickAreas, const Bytes& pdf);

  // attaching(), or the PDF unchanged with the reason when it cannot be done: a message
  // PDF is never lost or damaged because its attachments could not be put into it.
  struct Outcome {
    Bytes pdf;
    std::optional<std::string> failure;  // absent: every file is embedded
  };
  static Outcome attachingWherePossible(const std::vector<EmbeddedFile>& files,
                                        const std::map<std::int64_t, std::vector<PDFArea>>& clickAreas,
                                        const Bytes& pdf);

  // A MIME type as a PDF name ("/application#2Fpdf").
  static std::string name(std::string_view mimeType);
  // A file name with every character outside U+0020…U+007F as "_".
  static std::string ascii(std::string_view fileName);
  // A file name as a UTF-16BE PDF text string in hexadecimal ("<FEFF…>").
  static std::string text(std::string_view fileName);
  // `entry` and a blank inserted before the dictionary's last ">>".
  static std::string inserting(std::string_view entry, std::string_view dictionary);
  // The page dictionary with the annotations appended to its /Annots array. Throws
  // Failure when the page keeps its annotations anywhere but in a direct array.
  static std::string withAnnotations(std::string_view page, const std::vector<std::int64_t>& annotations);
};

}  // namespace vb
