#pragma once
// What the information panel learns about an attachment from its decoded copy on disk and
// its MIME type: the kind of file as the desktop's shared MIME database names and describes
// it, and one measurement for three kinds of file — the pages of a PDF, the pixel size of a
// picture, the lines of a text. Reading never fails: what cannot be found out stays empty.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "VellumboxApp/Support/ImageMetadata.h"

namespace vb {

struct FileFacts {
  // Texts are counted over their first 2 MiB.
  static constexpr std::int64_t textCountLimit = 2097152;

  std::optional<ImageMetadata::PixelSize> pixelSize;
  std::optional<std::int64_t> pageCount;
  std::optional<std::int64_t> textLineCount;
  // The text is longer than textCountLimit: its count is of that first part.
  bool textLineCountIsOfTheStart = false;
  // The MIME database's name of the type and its description in the interface language.
  std::optional<std::string> uniformType;
  std::optional<std::string> typeDescription;
  // A picture by its MIME type or its registered type: worth reading its metadata.
  bool isImage = false;

  // Blocking; safe on any thread. The type comes from `mimeType` as the catalog holds it,
  // else from the file name's extension; at most one measurement is taken.
  static FileFacts read(const QString& file, const std::string& mimeType);

  friend bool operator==(const FileFacts&, const FileFacts&) = default;
};

}  // namespace vb
