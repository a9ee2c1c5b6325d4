#pragma once
// Text between Support/ (UTF-8 std::string) and Qt (QString).
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

inline QString qtext(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string utf8(const QString& text) { return text.toStdString(); }
// A path as the file system takes it (the file names' own encoding).
inline std::filesystem::path localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// `english` translated into the interface language, "%@" and "%1$@" filled in order.
inline QString filledText(const char* english, const std::vector<std::string>& arguments = {}) {
  return qtext(LocalizedMessage::fill(translated(english), arguments));
}

// The form of a text holding a count that the interface language uses for it: `other`
// ("%1 messages", marked with VB_TRANSLATE_N) is the key of the translation files; English
// takes `one` ("%1 message") for a count of 1.
inline QString countedForm(const char* one, const char* other, std::int64_t count) {
  return qtext(countedTranslation(one, other, count));
}
// That form with "%1" the count as the interface writes numbers.
inline QString countedText(const char* one, const char* other, std::int64_t count) {
  return countedForm(one, other, count).arg(qtext(FormatterCache::shared().count(count)));
}
// That form with its "%@" places filled in order (the count among them, as the caller writes it).
inline QString countedFilledText(const char* one, const char* other, std::int64_t count,
                                 const std::vector<std::string>& arguments) {
  return qtext(countedFill(one, other, count, arguments));
}

}  // namespace vb
