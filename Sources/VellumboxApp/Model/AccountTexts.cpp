/*
 * Builds the text shown for an exception, expanding an IMAP error that carries a diagnostic into
 * summary, detail and bulleted hints.
 */
#include "VellumboxApp/Model/AccountTexts.h"

#include "IMAPKit/IMAPValues.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

QString failureText(const std::exception& error) {
  // The pointer cast yields null for other exception types, which then take the plain localised
  // text.
  const auto* imap = dynamic_cast<const IMAPError*>(&error);
  if (imap == nullptr || !imap->diagnostic()) return qtext(localised(error));
  const IMAPDiagnostic& diagnostic = *imap->diagnostic();
  std::string text = localised(diagnostic.summaryMessage);
  if (diagnostic.detailMessage) {
    const std::string detail = localised(*diagnostic.detailMessage);
    if (!detail.empty()) text += "\n" + detail;
  }
  for (const LocalizedMessage& hint : diagnostic.hintMessages) {
    const std::string line = localised(hint);
    if (!line.empty()) text += "\n\u2022 " + line;
  }
  return qtext(text);
}

}  // namespace vb
