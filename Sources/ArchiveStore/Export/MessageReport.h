#pragma once
// The message report: a printable account of chosen archived messages, each with its
// sender, recipients, date, mailbox, attachments, SHA-256 digest and, on request, its
// body. The same items feed the plain-text report, the A4 PDF report typeset here with
// cairo and pango (no web engine), and the printable HTML page of one message
// (MessageHTMLDocument). Holds no state; every call may run on any thread.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Compliance/RawValue.h"
#include "Compliance/ReportLanguage.h"
#include "Foundation/Bytes.h"
#include "Foundation/Date.h"

namespace vb {

class ParsedMessage;

class MessageReport {
 public:
  MessageReport() = delete;

  // How pictures of HTML messages reach a PDF.
  enum class ImageHandling {
    included,         // pictures carried inside the message; nothing fetched
    omitted,          // no pictures at all
    includingLinked,  // as included, and linked pictures may be loaded from the network
  };
  static constexpr std::array allImageHandlings{ImageHandling::included, ImageHandling::omitted,
                                                ImageHandling::includingLinked};

  // One message as a report shows it, already formatted by the caller.
  struct Item {
    std::string subject;  // empty: the no-subject caption
    std::string from;
    std::string to;
    std::optional<Date> date;  // absent: "—"
    std::string mailbox;
    std::vector<std::string> attachments;  // one line each (attachmentLine); empty hides the row
    std::string sha256;
    std::string body;  // the plain-text body
    std::optional<std::string> html;

    friend bool operator==(const Item&, const Item&) = default;
  };

  // How a report is made.
  struct Options {
    Options(std::string archiveName, std::string archiveID, std::string title, std::string producer,
            ReportLanguage language, bool includeBodies, std::int64_t maximumBodyCharacters)
        : archiveName(std::move(archiveName)),
          archiveID(std::move(archiveID)),
          title(std::move(title)),
          producer(std::move(producer)),
          language(language),
          includeBodies(includeBodies),
          maximumBodyCharacters(maximumBodyCharacters < 0 ? 0 : maximumBodyCharacters) {}

    std::string archiveName;  // header line, PDF footer
    std::string archiveID;    // PDF footer
    std::string title;
    std::string producer;  // PDF footer
    ReportLanguage language;
    bool includeBodies;
    ImageHandling images = ImageHandling::included;
    bool provenanceNote = true;  // PDF only
    bool itemHeadings = true;    // PDF only
    bool attachesFiles = false;  // the HTML page only
    std::int64_t maximumBodyCharacters;  // characters of each body printed; never negative

    friend bool operator==(const Options&, const Options&) = default;
  };

  // The caption column of the PDF, in points.
  static constexpr double messageCaptionWidth = 78;
  // What a report lays out of one field (subject, sender, recipients, mailboxes, the
  // attachments' names), in characters: the most that fits on one sheet in any script. A
  // list of a million addresses would otherwise be set as one block, taking minutes and
  // gigabytes, and run off its page.
  static constexpr std::size_t maximumFieldCharacters = 2000;

  // The report as plain text, lines joined by LF with none after the last. Never fails.
  static std::string text(const std::vector<Item>& items, const Options& options);
  // The report laid out on A4 pages; empty bytes when no PDF context can be made.
  static Bytes pdf(const std::vector<Item>& items, const Options& options);

  // Decimal units: "999 B", "1.5 KB", "10 KB", "1.0 MB", never beyond "TB".
  static std::string humanBytes(std::int64_t bytes);
  // The trimmed name ("(unnamed)" when absent or blank), with " (<size>)" for a size above 0.
  static std::string attachmentLine(const std::optional<std::string>& name, std::int64_t bytes);
  // "<archive> · <n> messages · <now as ISO 8601 UTC>", shared by the text and the PDF.
  static std::string header(const Options& options, std::int64_t count);

  // The captions and sentences of the report, in its language.
  struct Words {
    std::string from, to, date, mailbox, attached, attachments, noSubject, rest, restOfField, provenance;
  };
  static Words words(ReportLanguage language);
  // `value` as every form of the report lays it out: whole, or its first
  // maximumFieldCharacters characters, " … " and the sentence that says the rest of the
  // field is held in the archive.
  static std::string shownField(const std::string& value, const Words& words);
  // How many of the attachment lines the report shows in full, joined with ", ": those
  // within maximumFieldCharacters, at least one (itself cut by shownField).
  static std::size_t attachmentsShown(const std::vector<std::string>& lines);
  // The attachments field as the text and PDF reports lay it out: the lines shown, joined
  // with ", ", then " … " and the rest-of-field sentence when some are left out.
  static std::string attachmentsField(const std::vector<std::string>& lines, const Words& words);

  // The message's HTML without anything that would load from elsewhere: elements that
  // fetch (link, base, script, iframe, frame, object, embed, source, video, audio) lose
  // their tags, attributes that point elsewhere go (cid: and data: values stay), pictures
  // left without a source keep their declared box, style-sheet imports and remote url()
  // values are neutralised. Never fails.
  static std::string withoutRemoteReferences(std::string_view html);
  // Without the tags of img, picture, svg and canvas elements. Never fails.
  static std::string withoutImages(std::string_view html);

  // What the PDF exporter allows the pictures of one message to add to its page.
  static constexpr std::int64_t inlineImageBudget = 8 * 1024 * 1024;
  // The data URLs of all references together may add this many budgets to the page.
  static constexpr std::int64_t inlineImageCopiesPerBudget = 8;
  // The message's own pictures (image parts of `parsed` that the HTML names by "cid:")
  // as data: URLs, in MIME-tree order while their printable bytes, each picture counted
  // once, fit into `budget` bytes and the URLs of all their references into
  // inlineImageCopiesPerBudget budgets; one that does not fit keeps its cid: references.
  // Pictures are decoded only while the budget has room, and their printable forms are
  // made a few in parallel. Never fails.
  static std::string embeddingInlineImages(std::string_view html, const ParsedMessage& parsed, ByteView raw,
                                           std::int64_t budget);
  struct PrintablePicture {
    Bytes bytes;
    std::string mediaType;
    friend bool operator==(const PrintablePicture&, const PrintablePicture&) = default;
  };
  static constexpr std::size_t largestUnchangedPicture = 524288;
  // A picture above largestUnchangedPicture (512 KiB) scaled to at most 1,400 pixels on its longer side (stored
  // orientation applied) and written as JPEG at quality 78, when that makes it smaller;
  // otherwise, for anything that cannot be read and for a picture whose samples would
  // take more than 64 MiB to decode (told from its header; a progressive JPEG counts at
  // its full size), the picture as given.
  static PrintablePicture forPrinting(Bytes bytes, std::string mediaType);
};

std::string_view rawValue(MessageReport::ImageHandling handling);
template <>
std::optional<MessageReport::ImageHandling> fromRaw<MessageReport::ImageHandling>(std::string_view text);

}  // namespace vb
