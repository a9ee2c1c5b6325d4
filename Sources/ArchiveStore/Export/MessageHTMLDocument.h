#pragma once
// One archived message as a self-contained HTML page for paper: the archive's header block
// (subject, archive name, sender, recipients, date, mailbox, attachments, SHA-256) above a
// rule, then the message's own HTML in a box that keeps its look but cannot restyle the
// header, or its plain text. A content-security policy lets nothing in from outside but
// data: pictures and fonts and inline styles: pictures fetched for it arrive as data.
// Every call is a pure function of its arguments and may run on any thread.
#include <string>
#include <string_view>
#include <vector>

#include "ArchiveStore/Export/MessageReport.h"

namespace vb {

class MessageHTMLDocument {
 public:
  MessageHTMLDocument() = delete;

  static constexpr const char* contentSecurityPolicy =
      "default-src 'none'; img-src data:; style-src 'unsafe-inline'; font-src data:";

  // The message's HTML made ready to sit in the page's message box.
  struct Fragment {
    std::string style;                 // the box's declarations, from the message's body element
    std::vector<std::string> classes;  // the body element's class names, in order
    std::string html;                  // without the document wrapper, style sheets bound to the box

    friend bool operator==(const Fragment&, const Fragment&) = default;
  };

  // The whole page. `body` is the message's HTML (absent: `plainText` is shown in a
  // pre.plain). Reads of the item: subject, from, to, date, mailbox, attachments,
  // sha256; of the options: archiveName, language, attachesFiles. Never fails.
  static std::string page(const MessageReport::Item& item, const MessageReport::Options& options,
                          const std::optional<std::string>& body, const std::string& plainText);

  // The body element's classes, style and background move onto the box; html, head, body,
  // title and doctype tags go; every style element is rebound (stylesheetsBoundToTheMessage).
  static Fragment fragment(std::string_view html);
  // Every style element's CSS without narrow-screen media blocks, with selectors of the
  // document root moved onto the box (class "body").
  static std::string stylesheetsBoundToTheMessage(std::string_view html);
  // The CSS without media blocks whose query asks for a maximum width below 900 (and no
  // minimum width); unclosed blocks stay with everything after them.
  static std::string withoutNarrowScreenRules(std::string_view css);
  // "&", "<", ">" and the double quote as character references; the apostrophe stays.
  static std::string escaped(std::string_view text);
};

}  // namespace vb
