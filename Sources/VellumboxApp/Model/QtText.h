#pragma once
// Text between Support/ (UTF-8 std::string) and Qt (QString).
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "VellumboxApp/Support/Localisation.h"

namespace vb {

inline QString qtext(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string utf8(const QString& text) { return text.toStdString(); }

// `english` translated into the interface language, "%@" and "%1$@" filled in order.
inline QString filledText(const char* english, const std::vector<std::string>& arguments = {}) {
  return qtext(LocalizedMessage::fill(translated(english), arguments));
}

}  // namespace vb
