// Attachments embedded into PDFs of several producers (cairo, reportlab, qpdf, the
// engine's own report and joined PDFs) and read back by tools that share no code with
// ours: qpdf --check, pdfdetach, pdfinfo, pdftotext. Damaged, looping and hand-made
// PDFs show what the reader refuses, and that a refused PDF comes back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "ArchiveStore/Export/MessageReport.h"
#include "ArchiveStore/Export/PDFAttachments.h"
#include "ArchiveStore/Export/WebPagePDF.h"
#include "CairoPDF.h"
#include "Foundation/FileIO.h"
#include "Support/PopplerTools.h"
#include "Support/RunCommand.h"
#include "Support/ScratchFolder.h"

namespace vb {
namespace {

namespace fs = std::filesystem;
using testing::runCommand;
using Areas = std::map<std::int64_t, std::vector<PDFArea>>;

// Wraps a path for the shell, so that blanks in it do not split the argument. A path holding a
// single quote itself would end the quoting early.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A file that cannot be opened reads as empty bytes, not as an error, so callers compare the
// result or check that it is not empty.
Bytes readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Binary mode keeps carriage returns and line feeds as they are. The stream closes on return, so a
// tool started next sees the whole file.
void writeAll(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A PDF assembled from object bodies with a classic cross-reference table whose offsets
// are right; the trailer's entries and the startxref value are the caller's.
struct HandmadePDF {
  // Written in ascending order of number. Object 1, if present, therefore starts at byte 9, right
  // behind the nine bytes of the header line, and some tests count on that offset.
  std::map<std::int64_t, std::string> objects;
  std::string trailerEntries;  // besides /Root
  // Unset, it becomes the table's real position; a test sets it to send the reader elsewhere.
  std::optional<std::string> startxref;

  // Notes each object's offset just before appending it, then writes the table from those notes,
  // so the offsets hold whatever the bodies contain.
  Bytes bytes() const {
    Bytes out = "%PDF-1.4\n";
    std::map<std::int64_t, std::size_t> offsets;
    for (const auto& [number, body] : objects) {
      offsets[number] = out.size();
      out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const std::size_t table = out.size();
    out += "xref\n0 1\n0000000000 65535 f\r\n";
    // Each object gets a subsection of its own ("5 1", then one entry), so gaps between the object
    // numbers need no entries for free objects.
    for (const auto& [number, offset] : offsets) {
      char entry[32];
      // Ten digits, a blank, five digits, a blank, the letter and a two-byte line end make the 20
      // bytes the PDF format fixes for an entry.
      std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offset);
      out += std::to_string(number) + " 1\n" + entry;
    }
    out += "trailer\n<< /Root 1 0 R " + trailerEntries + " >>\nstartxref\n" +
           startxref.value_or(std::to_string(table)) + "\n%%EOF\n";
    return out;
  }
};

// Catalog 1, page tree 2, page 3. The default size of 4 is one above the highest object number; a
// test that adds objects passes a larger one, and one test passes 3 to make it wrong.
HandmadePDF onePage(std::int64_t size = 4) {
  HandmadePDF pdf;
  pdf.objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
  pdf.objects[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
  pdf.objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>";
  pdf.trailerEntries = "/Size " + std::to_string(size);
  return pdf;
}

// An empty text means that the document could be read. Exceptions of another type pass through and
// fail the test.
std::string failureOf(const Bytes& pdf) {
  try {
    PDFAttachments::Document document(pdf);
    return {};
  } catch (const PDFAttachments::Failure& failure) {
    return failure.text();
  }
}

// 24 bytes long, twelve for each line with its line end; the expected /Length and /Size below rest
// on that.
const EmbeddedFile note{"notes.txt", "text/plain", "first line\r\nsecond line\n"};

TEST(PDFAttachments, WritesTheUpdateWithItsObjectNumbersTableAndTrailer) {
  HandmadePDF source = onePage(12);
  // Objects 4 to 11 fill the numbers up to /Size 12, so the update's first new object must be 12.
  // Each of the two files takes two numbers (12 and 13, 14 and 15), the shared appearance form
  // takes 16 and the annotations 17 and 18.
  for (int number = 4; number < 12; ++number) source.objects[number] = "<< /Filler " + std::to_string(number) + " >>";
  source.trailerEntries += " /Info 4 0 R /ID [<AB12> <CD34>]";
  const Bytes input = source.bytes();
  const std::vector<EmbeddedFile> files{note, {"scan.pdf", "application/pdf", "%PDF-1.4 inner"}};
  // The outer key is a file's position; each area gives a zero-based page and then x, y, width and
  // height. The first becomes the corners 51 + 69.5 = 120.50 and 700.25 + 11.75 = 712.00 of its
  // /Rect.
  const Areas areas{{0, {{0, {51, 700.25, 69.5, 11.75}}}}, {1, {{0, {10, 20, 30, 40}}}}};

  const Bytes out = PDFAttachments::attaching(files, areas, input);
  // An incremental update only appends: the input must remain the exact beginning of the output,
  // or the offsets in its old table would no longer hold.
  ASSERT_EQ(out.substr(0, input.size()), input);
  const std::string update = out.substr(input.size());
  for (const char* expected :
       {"12 0 obj\n<< /Type /EmbeddedFile /Subtype /text#2Fplain /Length 24 /Params << /Size 24 /CheckSum <",
        "14 0 obj\n<< /Type /EmbeddedFile /Subtype /application#2Fpdf ",
        "13 0 obj\n<< /Type /Filespec /F (notes.txt) /UF <FEFF006E006F007400650073002E007400780074> ",
        "/EF << /F 12 0 R /UF 12 0 R >> >>", "16 0 obj\n<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >>",
        "17 0 obj\n<< /Type /Annot /Subtype /FileAttachment /Rect [51.00 700.25 120.50 712.00] /FS 13 0 R ",
        "18 0 obj\n<< /Type /Annot /Subtype /FileAttachment /Rect [10.00 20.00 40.00 60.00] /FS 15 0 R ",
        "/Name /Paperclip /AP << /N 16 0 R >> /P 3 0 R >>",
        "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842]  /Annots [ 17 0 R 18 0 R ] >>",
        "1 0 obj\n<< /Type /Catalog /Pages 2 0 R  /Names << /EmbeddedFiles << /Names [ (0001) 13 0 R (0002) 15 0 R ] "
        ">> >> >>",
        "trailer\n<< /Size 19 /Root 1 0 R /Prev "})
    EXPECT_NE(update.find(expected), std::string::npos) << expected;
  // /Info and /ID come over from the old trailer, because a reader starts from the newest one.
  EXPECT_NE(update.find(" /Info 4 0 R /ID [<AB12> <CD34>] >>\nstartxref\n"), std::string::npos);
  // An /ID of anything but hexadecimal strings is left out: copied, this one would have
  // left the update's trailer without its end.
  HandmadePDF oddID = onePage();
  // The closing brackets behind the array balance the "<<" inside it, so the source's own trailer
  // stays readable and the test gets as far as copying the /ID.
  oddID.trailerEntries += " /ID [<00> << ] >>";
  const Bytes withoutID = PDFAttachments::attaching({note}, {}, oddID.bytes());
  // The search starts behind the input, whose own trailer does contain an /ID.
  EXPECT_EQ(withoutID.find("/ID", oddID.bytes().size()), std::string::npos);
  EXPECT_EQ(PDFAttachments::Document(withoutID).root, 1);
  // Page and catalog under their old numbers, the new objects as one run.
  std::string table = update.substr(update.find("xref\n"));
  table = table.substr(0, table.find("trailer"));
  // Offsets depend on the lengths of the objects, so they are blanked before the comparison. An
  // entry's ten digits and a blank stand before the text found, which puts the offset's first
  // digit at line - 11.
  for (std::size_t line = table.find("00000 n\r\n"); line != std::string::npos; line = table.find("00000 n\r\n", line + 1))
    table.replace(line - 11, 10, "<offset>");
  // Three runs follow the head of the free list: the catalog alone, the page alone, and objects 12
  // to 18, seven in number.
  EXPECT_EQ(table, "xref\n0 1\n0000000000 65535 f\r\n1 1\n<offset> 00000 n\r\n3 1\n<offset> 00000 n\r\n12 7\n" +
                       [] {
                         std::string entries;
                         for (int i = 0; i < 7; ++i) entries += "<offset> 00000 n\r\n";
                         return entries;
                       }());
  EXPECT_TRUE(out.ends_with("%%EOF\n"));

  // The update reads back as the newest section of a chain of two.
  const PDFAttachments::Document reread(out);
  // One above 18, the highest number the update used.
  EXPECT_EQ(reread.size, 19);
  EXPECT_EQ(reread.pages.size(), 1u);
  EXPECT_NE(reread.pages[0].dictionary.find("/Annots [ 17 0 R 18 0 R ]"), std::string::npos);
  // Object 5 was not rewritten, so its offset has to come from the older table that /Prev leads
  // to.
  EXPECT_EQ(reread.offsets.at(5), PDFAttachments::Document(input).offsets.at(5));
  // A second embedding would need a second name dictionary: refused, PDF kept.
  const PDFAttachments::Outcome again = PDFAttachments::attachingWherePossible({note}, {}, out);
  EXPECT_EQ(again.failure, "the catalog already has a name dictionary");
  EXPECT_EQ(again.pdf, out);
}

TEST(PDFAttachments, EncodesNamesTypesAndAnnotationArrays) {
  // An empty media type falls back to the general binary one. The slash inside a type is written
  // as #2F, since a bare slash would begin another PDF name.
  EXPECT_EQ(PDFAttachments::name(""), "/application#2Foctet-stream");
  EXPECT_EQ(PDFAttachments::name("application/pdf"), "/application#2Fpdf");
  EXPECT_EQ(PDFAttachments::name("a b#(x)"), "/a#20b#23#28x#29");
  // A character outside ASCII becomes one underscore, even where UTF-8 needs two bytes for it.
  // Parentheses and the backslash pass unchanged here; they are escaped when the literal string is
  // written.
  EXPECT_EQ(PDFAttachments::ascii("Übersicht (v2)\\.pdf"), "_bersicht (v2)\\.pdf");
  // UTF-16 in big-endian order behind the mark FEFF; the emoji lies above U+FFFF and so takes the
  // surrogate pair D83D DE00.
  EXPECT_EQ(PDFAttachments::text("é😀"), "<FEFF00E9D83DDE00>");
  // The entry goes before the outer closing brackets, not into the nested dictionary. Text without
  // a dictionary comes back unchanged.
  EXPECT_EQ(PDFAttachments::inserting(" /A 1", "<< /B << /C 2 >> >>"), "<< /B << /C 2 >>  /A 1 >>");
  EXPECT_EQ(PDFAttachments::inserting(" /A 1", "no dictionary"), "no dictionary");
  // An array written directly in the page is extended, with its old entries kept and any line
  // break before it accepted. A reference to an array, or an array without its closing bracket,
  // throws.
  EXPECT_EQ(PDFAttachments::withAnnotations("<< /Annots\r\n[ 9 0 R ] >>", {17}), "<< /Annots\r\n[ 9 0 R  17 0 R ] >>");
  EXPECT_THROW(PDFAttachments::withAnnotations("<< /Annots 9 0 R >>", {17}), PDFAttachments::Failure);
  EXPECT_THROW(PDFAttachments::withAnnotations("<< /Annots [ 9 0 R >>", {17}), PDFAttachments::Failure);

  // The literal string /F escapes what would end or break it.
  const Bytes out = PDFAttachments::attaching({{"Ä (1)\\x.txt", "", "x"}}, {}, onePage().bytes());
  EXPECT_NE(out.find("/F (_ \\(1\\)\\\\x.txt) /UF <FEFF00C4"), std::string::npos);
  // No areas: no appearance form, no annotation, no page rewritten; the catalog still is.
  EXPECT_EQ(out.find("/Annot"), std::string::npos);
  EXPECT_EQ(out.find("/XObject"), std::string::npos);
  // Areas only on pages that do not exist: the form is written, no annotation is.
  const Bytes nowhere = PDFAttachments::attaching({note}, {{0, {{5, {}}}}, {3, {{0, {}}}}}, onePage().bytes());
  // The second area does name an existing page, 0, but belongs to file 3 of a list that holds one
  // file, so the file's position rules it out.
  EXPECT_NE(nowhere.find("/XObject"), std::string::npos);
  // The trailing blank limits the search to the annotation type, so that an /Annots entry would
  // not match.
  EXPECT_EQ(nowhere.find("/Annot "), std::string::npos);
}

TEST(PDFAttachments, NoFilesLeaveTheInputAloneEvenWhenItIsNoPDF) {
  EXPECT_EQ(PDFAttachments::attaching({}, {}, "not a pdf at all"), "not a pdf at all");
  // A file ending without a line feed gets exactly one before the update.
  Bytes input = onePage().bytes();
  // Takes off the line feed behind %%EOF.
  input.pop_back();
  const Bytes out = PDFAttachments::attaching({note}, {}, input);
  // Nine bytes more than the input: the added line feed and the eight of "4 0 obj\n", whose number
  // comes from /Size 4.
  EXPECT_EQ(out.substr(0, input.size() + 9), input + "\n4 0 obj\n");
}

// Every damage the reader must notice, and what it says; the PDF always comes back as it
// was, never cut or half updated.
TEST(PDFAttachments, RefusesDamagedAndHostilePDFsAndKeepsThemUnchanged) {
  const Bytes good = onePage().bytes();
  // The first "xref" is the table's own keyword; the one inside "startxref" comes later.
  const std::size_t table = good.find("xref");
  struct Case {
    std::string name;
    Bytes pdf;
    // A prefix is enough, because some messages go on with details such as an object number or a
    // position.
    std::string failure;  // a prefix
  };
  // Object 3 exists, so a /Size of 3 is too small by one.
  HandmadePDF tooSmall = onePage(3);
  HandmadePDF encrypted = onePage();
  encrypted.trailerEntries += " /Encrypt 9 0 R";
  HandmadePDF cyclic = onePage();
  // Node 2 is its own child, which would send a reader that keeps no record of visited nodes round
  // without end.
  cyclic.objects[2] = "<< /Type /Pages /Kids [2 0 R] /Count 1 >>";
  HandmadePDF shared = onePage(6);
  // No loop here, but node 4 is reached twice, and page 3 with it; the update would have one page
  // object to write for two pages.
  shared.objects[2] = "<< /Type /Pages /Kids [4 0 R 4 0 R] /Count 2 >>";
  shared.objects[4] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
  // A catalog that is its own page tree, or a page of it: the update would write the
  // catalog object twice, and a reader would keep only one of its edits.
  HandmadePDF catalogAsTree = onePage();
  catalogAsTree.objects[1] = "<< /Type /Catalog /Pages 1 0 R >>";
  HandmadePDF catalogAsPage = onePage();
  catalogAsPage.objects[2] = "<< /Type /Pages /Kids [3 0 R 1 0 R] /Count 2 >>";
  // A page whose dictionary lost its end: read on into the next object, its update would
  // carry that object's text.
  HandmadePDF unclosedPage = onePage(5);
  unclosedPage.objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >";
  unclosedPage.objects[4] = "<< /Type /Page /Parent 2 0 R >>";
  HandmadePDF noTree = onePage();
  noTree.objects[1] = "<< /Type /Catalog >>";
  HandmadePDF noRoot = onePage();
  HandmadePDF annotsElsewhere = onePage();
  // The array would be in object 9, outside the page's dictionary, where new entries cannot simply
  // be added.
  annotsElsewhere.objects[3] = "<< /Type /Page /Parent 2 0 R /Annots 9 0 R >>";
  HandmadePDF streams = onePage();
  streams.startxref = "0";  // "%PDF" where a table should be: a cross-reference stream's place
  std::string noRootText = noRoot.bytes();
  // Blanked with the same eleven characters' width, so that nothing behind it moves.
  noRootText.replace(noRootText.find("/Root 1 0 R"), 11, "           ");

  // Changes the first match in a copy of the good PDF. The text must occur in it: otherwise find
  // gives npos and replace throws. The edits below fall within the table or behind it, so the
  // objects stay where their entries say and each case shows one damage.
  auto edited = [&](std::string_view from, std::string_view to) {
    Bytes pdf = good;
    pdf.replace(pdf.find(from), from.size(), to);
    return pdf;
  };
  // Some cases turn on exact numbers. Object 1 starts at byte 9, so an entry of 10 points at the
  // blank after its number. The first object number 9223372036854775807 is the largest a signed
  // 64-bit integer holds, so the second entry of that run would overflow. With the line feed
  // before %%EOF gone, the startxref number no longer ends its line.
  const std::vector<Case> cases{
      {"not a PDF", "Hello, world", "no startxref"},
      {"empty", "", "no startxref"},
      {"cut short", good.substr(0, good.size() / 2), "no startxref"},
      {"startxref glued to %%EOF", edited("\n%%EOF", "%%EOF"), "no startxref"},
      {"startxref beyond the end", edited("startxref\n" + std::to_string(table), "startxref\n99999999"),
       "no cross-reference table at 99999999"},
      {"negative startxref", edited("startxref\n" + std::to_string(table), "startxref\n-5"),
       "no cross-reference table at -5"},
      {"cross-reference stream", streams.bytes(), "no cross-reference table at 0"},
      {"entry count beyond the table", edited("0 1\n0000000000", "0 99999999999999\n0000000000"),
       "cross-reference table cut short"},
      {"negative count", edited("0 1\n0000000000", "0 -1\n0000000000"), "unreadable cross-reference table"},
      {"object numbers that overflow", edited("0 1\n0000000000", "9223372036854775807 2\n0000000000 65535 f\r\n0"),
       "unreadable cross-reference table"},
      {"offset beyond the end", edited("0000000009 00000 n", "0099999999 00000 n"), "object 1 is not where"},
      {"offset inside another object", edited("0000000009 00000 n", "0000000010 00000 n"), "object 1 is not where"},
      {"unreadable offset", edited("0000000009 00000 n", "00000000x9 00000 n"), "unreadable cross-reference entry"},
      {"no trailer keyword", edited("trailer", "trailor"), "no trailer after"},
      {"unclosed trailer", edited(" >>\nstartxref", "\nstartxref"), "unreadable trailer"},
      {"no /Root", noRootText, "no trailer"},
      {"/Size not above the objects", tooSmall.bytes(), "the trailer's /Size"},
      {"encrypted", encrypted.bytes(), "the document is encrypted"},
      {"no page tree", noTree.bytes(), "no page tree"},
      {"page tree naming itself", cyclic.bytes(), "the page tree names a node twice"},
      {"page tree sharing a node", shared.bytes(), "the page tree names a node twice"},
      {"catalog as the page tree", catalogAsTree.bytes(), "the page tree names the catalog"},
      {"catalog as a page", catalogAsPage.bytes(), "the page tree names the catalog"},
      {"page dictionary without its end", unclosedPage.bytes(), "object 3 is not where the table says"},
      {"annotations kept elsewhere", annotsElsewhere.bytes(), "a page keeps its annotations elsewhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The area on page 0 asks for an annotation, so the page must be rewritten as well as the
    // catalog; the case with annotations kept elsewhere depends on that.
    const PDFAttachments::Outcome outcome = PDFAttachments::attachingWherePossible({note}, {{0, {{0, {1, 1, 1, 1}}}}}, c.pdf);
    // Stops the case here, because the next line reads the optional.
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_TRUE(outcome.failure->starts_with(c.failure)) << *outcome.failure;
    EXPECT_EQ(outcome.pdf, c.pdf);
  }
}

// A page tree of `levels` levels: inner nodes 2, 3, … each holding the next, the page last.
HandmadePDF pageTree(int levels) {
  HandmadePDF pdf;
  pdf.objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
  // With 32 levels the loop writes nodes 2 to 32; node 2 names 3 and node 32 names 33, which is
  // the page. /Size is then 34.
  for (int level = 0; level < levels - 1; ++level)
    pdf.objects[2 + level] = "<< /Type /Pages /Kids [" + std::to_string(3 + level) + " 0 R] /Count 1 >>";
  pdf.objects[1 + levels] = "<< /Type /Page >>";
  pdf.trailerEntries = "/Size " + std::to_string(2 + levels);
  return pdf;
}

TEST(PDFAttachments, ReadsPageTreesUpTo32LevelsDeep) {
  // Both sides of the limit are tried, and the page itself counts as a level: 31 inner nodes and a
  // page are read, one node more is refused.
  const PDFAttachments::Document deepest(pageTree(32).bytes());
  ASSERT_EQ(deepest.pages.size(), 1u);
  EXPECT_EQ(deepest.pages[0].number, 33);
  EXPECT_EQ(failureOf(pageTree(33).bytes()), "page tree too deep");
}

TEST(PDFAttachments, FollowsThePrevChainAndEndsItsLoops) {
  // Two sections: the newer one moves object 3 and frees object 4; each trailer's /Prev
  // names the other one, a loop. Offsets are written at a fixed width so that they can be
  // filled in afterwards.
  const auto padded = [](std::size_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%010zu", value);
    return std::string(text);
  };
  HandmadePDF base = onePage(5);
  // Ten zeros hold the place of an offset not known yet. Replacing them with ten digits keeps the
  // length, so the positions measured below remain true.
  base.trailerEntries += " /Prev 0000000000";
  Bytes pdf = base.bytes();
  const std::size_t older = pdf.find("xref");
  const std::size_t moved = pdf.size();
  // The page's string holds ">>" and an escaped parenthesis. Neither may end the dictionary or the
  // string early, or the text compared below would be cut short.
  pdf += "3 0 obj\r\n<< /Type /Page /Parent 2 0 R /Marker (moved >> here \\) ) >>\nendobj\n";
  const std::size_t newer = pdf.size();
  // One subsection covers objects 3 and 4. Its entries end in a blank and a line feed, the other
  // form of the two-byte line end.
  pdf += "xref\n3 2\n" + padded(moved) + " 00000 n \n0000000000 00000 f \ntrailer\n<< /Size 5 /Root 1 0 R /Prev " +
         padded(older) + " >>\nstartxref\n" + std::to_string(newer) + "\n%%EOF\n";
  pdf.replace(pdf.find("/Prev 0000000000"), 16, "/Prev " + padded(newer));

  // The constructor returns only if the reader notices a section it has already been to.
  const PDFAttachments::Document document(pdf);
  EXPECT_EQ(document.startxref, static_cast<std::int64_t>(newer));
  ASSERT_EQ(document.pages.size(), 1u);
  EXPECT_EQ(document.pages[0].dictionary, "<< /Type /Page /Parent 2 0 R /Marker (moved >> here \\) ) >>");
  // The newest section wins for object 3, while object 1, missing from it, is still found through
  // the older one.
  EXPECT_EQ(document.offsets.at(3), static_cast<std::int64_t>(moved));
  EXPECT_EQ(document.offsets.at(1), 9);
  // An entry marked free gives no offset.
  EXPECT_EQ(document.offsets.count(4), 0u);
  EXPECT_FALSE(PDFAttachments::attachingWherePossible({note}, {{0, {{0, {1, 1, 1, 1}}}}}, pdf).failure);

  // A section whose /Prev names itself.
  Bytes self = onePage().bytes();
  // The text grows inside the trailer, which lies behind the table, so the position written into
  // /Prev is still the table's.
  self.replace(self.find("/Size 4"), 7, "/Size 4 /Prev " + std::to_string(self.find("xref")));
  EXPECT_EQ(failureOf(self), "");
}

// The producers whose PDFs reach the embedding, each with what the reader makes of them.
struct Producer {
  std::string name;
  // Gets the test's folder for producers that run a tool; the others ignore it.
  std::function<Bytes(const fs::path& scratch)> make;
  std::string marker;  // text pdftotext finds in every page
  // The beginning of the expected failure text; unset where the embedding must succeed.
  std::optional<std::string> refusal;
};

Bytes reportlabPDF(const fs::path& scratch) {
  const fs::path out = scratch / "reportlab.pdf";
  const std::string script =
      "import sys\nfrom reportlab.pdfgen import canvas\nc = canvas.Canvas(sys.argv[1])\n"
      "for n in (1, 2):\n    c.drawString(72, 720, 'REPORTLAB PAGE %d' % n)\n    c.showPage()\nc.save()\n";
  // The script goes through a file, which spares quoting Python code for the shell; the output
  // path is its first argument.
  writeAll(scratch / "make-pdf.py", script);
  // A failed run is recorded here but does not stop the test; the caller's check for an empty
  // input does.
  EXPECT_EQ(runCommand("/usr/bin/python3 " + quoted(scratch / "make-pdf.py") + " " + quoted(out)), 0);
  return readAll(out);
}

// The options decide how the same two pages are stored. Object streams can only be indexed by a
// cross-reference stream, so generating them leaves no classic table for the reader, and disabling
// them gives one.
Bytes rewrittenByQpdf(const fs::path& scratch, const std::string& options) {
  writeAll(scratch / "qpdf-in.pdf", archivetest::cairoPDF(2, "QPDF PAGE"));
  EXPECT_EQ(runCommand("qpdf " + options + " " + quoted(scratch / "qpdf-in.pdf") + " " + quoted(scratch / "qpdf-out.pdf")),
            0);
  return readAll(scratch / "qpdf-out.pdf");
}

// The position in this list is the test's parameter. Building the list runs no tool, since a PDF
// is made only when its make function is called; that matters because the list is built anew at
// registration and in each test.
std::vector<Producer> producers() {
  return {
      {"cairo", [](const fs::path&) { return archivetest::cairoPDF(2, "CAIRO PAGE"); }, "CAIRO PAGE", std::nullopt},
      {"reportlab", reportlabPDF, "REPORTLAB PAGE", std::nullopt},
      {"qpdf with tables", [](const fs::path& s) { return rewrittenByQpdf(s, "--object-streams=disable"); },
       "QPDF PAGE", std::nullopt},
      {"qpdf with cross-reference streams",
       [](const fs::path& s) { return rewrittenByQpdf(s, "--object-streams=generate"); }, "QPDF PAGE",
       "no cross-reference table at "},
      {"the message report",
       [](const fs::path&) {
         MessageReport::Options options("Firm archive", "ID-1", "Report", "Vellumbox", ReportLanguage::english, true, 10000);
         std::vector<MessageReport::Item> items;
         for (int i = 0; i < 3; ++i) {
           MessageReport::Item item;
           item.subject = "REPORT ITEM " + std::to_string(i);
           item.from = "a@example.org";
           item.date = Date{1.7e9};
           item.attachments = {"a.pdf (1 KB)"};
           item.sha256 = std::string(64, 'a');
           item.body = "Body line\nanother line";
           items.push_back(item);
         }
         return MessageReport::pdf(items, options);
       },
       "Body line", std::nullopt},
      {"joined by the engine",
       [](const fs::path&) {
         return WebPagePDF::combined({archivetest::cairoPDF(1, "JOINED PAGE"), archivetest::cairoPDF(1, "JOINED PAGE")});
       },
       "JOINED PAGE", std::nullopt},
  };
}

struct AttachmentSet {
  std::string name;
  std::vector<EmbeddedFile> files;
  Areas areas;

  // The areas that fall on a file and a page that exist.
  std::size_t annotations(int pages) const {
    // Adds one for each area whose file position and zero-based page both exist. For the last set
    // below and a PDF of two pages that is 2: page 0 for the first file and page 1 for the second,
    // while page 99 and file 7 drop out.
    std::size_t count = 0;
    for (const auto& [position, list] : areas)
      for (const PDFArea& area : list)
        count += position < static_cast<std::int64_t>(files.size()) && area.page < pages;
    return count;
  }
};

std::vector<AttachmentSet> attachmentSets() {
  Bytes binary;
  // As 7919 is odd, each run of 256 bytes holds every byte value once.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) % 256);
  // Text that looks like the end of the stream, the object and the file: a reader that searched
  // for these words instead of using /Length would cut the data short.
  binary += "\nendstream\nendobj\n%%EOF\r\n";
  const PDFArea first{0, {51, 700, 80, 12}}, second{1, {51, 500.5, 40, 12}};
  // The last set combines a name outside ASCII with parentheses and a backslash, an empty type, an
  // empty file, two files of one name, and areas for a page and a file that do not exist.
  return {
      {"one file, no areas", {note}, {}},
      {"one file over its name on two pages", {note}, {{0, {first, second}}}},
      {"names, types and contents that need care",
       {{"Übersicht (März) \\ €.pdf", "application/pdf", archivetest::cairoPDF(1, "INNER")},
        {"data.bin", "", binary},
        {"data.bin", "application/octet-stream", ""}},
       {{0, {first}}, {1, {second, {99, {0, 0, 1, 1}}}}, {2, {}}, {7, {first}}}},
  };
}

// One producer per test, so that the slow tool runs spread over the test runner's jobs.
class PDFAttachmentsProducers : public ::testing::TestWithParam<std::size_t> {
 protected:
  void SetUp() override {
    // Each tool is probed first, so that a machine without it skips the tests instead of failing
    // them.
    if (!testing::hasPopplerTools() || runCommand("qpdf --version >/dev/null 2>&1") != 0 ||
        runCommand("/usr/bin/python3 -c 'import reportlab' 2>/dev/null") != 0)
      GTEST_SKIP() << "qpdf, poppler-utils or python3-reportlab is not installed";
    scratch_ = testing::makePrivateFolder("vellumbox-pdf-attachments");
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp too, when no folder has been made and the path is still
    // empty.
    if (!scratch_.empty()) fs::remove_all(scratch_);
  }
  fs::path scratch_;
};

// What pdfdetach lists: the embedded files first, then one entry per annotation.
std::vector<std::string> detachList(const fs::path& pdf) {
  std::string listing;
  // The exit status is not looked at: a failed run gives a short or empty list, which the caller's
  // count catches. The UTF-8 encoding lets names be compared with the source's own strings.
  runCommand("pdfdetach -enc UTF-8 -list " + quoted(pdf) + " 2>/dev/null", &listing);
  std::vector<std::string> names;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(": ");
    // The heading with the number of files also starts with a digit but has no colon and blank, so
    // both conditions are needed. The cast keeps isdigit defined for bytes above 127.
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) && colon != std::string::npos)
      names.push_back(line.substr(colon + 2));
  }
  return names;
}

TEST_P(PDFAttachmentsProducers, EveryAttachmentSetReadsBackWithIndependentTools) {
  {
    const Producer producer = producers().at(GetParam());
    const Bytes input = producer.make(scratch_);
    ASSERT_FALSE(input.empty()) << producer.name;
    writeAll(scratch_ / "input.pdf", input);
    // Counted before anything is embedded: the output must keep this number, and it decides which
    // areas can become annotations.
    const int pages = testing::pdfPageCount(scratch_ / "input.pdf");
    ASSERT_GT(pages, 0) << producer.name;
    for (const AttachmentSet& set : attachmentSets()) {
      SCOPED_TRACE(producer.name + " × " + set.name);
      const PDFAttachments::Outcome outcome = PDFAttachments::attachingWherePossible(set.files, set.areas, input);
      // For a producer the reader refuses, the test ends at the unchanged input; there is no
      // output to hand to the tools.
      if (producer.refusal) {
        ASSERT_TRUE(outcome.failure.has_value());
        EXPECT_TRUE(outcome.failure->starts_with(*producer.refusal)) << *outcome.failure;
        EXPECT_EQ(outcome.pdf, input);
        continue;
      }
      ASSERT_FALSE(outcome.failure.has_value()) << *outcome.failure;
      ASSERT_EQ(outcome.pdf.substr(0, input.size()), input);
      const fs::path output = scratch_ / "output.pdf";
      writeAll(output, outcome.pdf);

      std::string check;
      EXPECT_EQ(runCommand("qpdf --check " + quoted(output) + " 2>&1", &check), 0) << check;
      // The exit status and the wording are both checked, and the tool's whole answer is shown if
      // either is wrong.
      EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
      EXPECT_EQ(testing::pdfPageCount(output), pages);
      EXPECT_NE(testing::pdfText(output, 1).find(producer.marker), std::string::npos);

      const std::vector<std::string> listed = detachList(output);
      // The last set on two pages gives 3 files and 2 annotations, so five entries.
      ASSERT_EQ(listed.size(), set.files.size() + set.annotations(pages));
      std::string checksums;
      runCommand("qpdf --list-attachments --verbose " + quoted(output), &checksums);
      for (std::size_t i = 0; i < set.files.size(); ++i) {
        // The name tree's keys count up (0001, 0002), so the files are listed in the order of the
        // set.
        EXPECT_EQ(listed[i], set.files[i].name);
        const fs::path saved = scratch_ / ("saved-" + std::to_string(i));
        // A file left by the previous set could otherwise pass for the result of this one.
        fs::remove(saved);
        // pdfdetach counts the files from 1.
        ASSERT_EQ(runCommand("pdfdetach -save " + std::to_string(i + 1) + " -o " + quoted(saved) + " " +
                             quoted(output) + " >/dev/null 2>&1"),
                  0);
        EXPECT_EQ(readAll(saved), set.files[i].data);
        std::string md5;
        runCommand("md5sum " + quoted(saved), &md5);
        // The first 32 characters of md5sum's output are the digest; it must equal the checksum
        // stored in the PDF, which qpdf prints.
        EXPECT_NE(checksums.find("checksum: " + md5.substr(0, 32)), std::string::npos) << checksums;
      }
      // Everything saved at once, where the names are distinct and so name distinct files.
      std::set<std::string> names;
      for (const EmbeddedFile& file : set.files) names.insert(file.name);
      // The last set has two files called data.bin, and saving all of them would put one over the
      // other.
      if (names.size() < set.files.size()) continue;
      const fs::path all = scratch_ / "all";
      fs::remove_all(all);
      fs::create_directory(all);
      // pdfdetach saves into the current folder, so the shell changes into the empty one first;
      // the change ends with that shell.
      ASSERT_EQ(runCommand("cd " + quoted(all) + " && pdfdetach -saveall " + quoted(output) + " >/dev/null 2>&1"), 0);
      for (const EmbeddedFile& file : set.files) EXPECT_EQ(readAll(all / file.name), file.data) << file.name;
    }
  }
}

// The count is taken when the tests are registered, so a producer added to the list gets its test
// without a change here.
INSTANTIATE_TEST_SUITE_P(Producers, PDFAttachmentsProducers, ::testing::Range<std::size_t>(0, producers().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           // GoogleTest wants distinct parameter names without blanks, so just
                           // letters and digits are kept: "qpdf with tables" becomes
                           // "qpdfwithtables". Producers must therefore differ in those
                           // characters.
                           const std::string producer = producers().at(info.param).name;
                           std::string name;
                           for (char c : producer)
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
}  // namespace vb
