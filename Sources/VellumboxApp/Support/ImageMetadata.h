#pragma once
// What a picture says about itself: pixel size and colour properties, camera and capture
// details, where it was taken, and who made it. Read from the EXIF, GPS, IPTC and XMP
// blocks of a file on disk (through libexiv2) and from the file's own header, and turned into
// display texts. Reading writes nothing and never fails: a file that is not a picture, or
// that cannot be read, gives the empty summary.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vb {

struct ImageMetadata {
  // One labelled line of the camera or capture details; the label is one of "Camera",
  // "Lens", "Taken", "Digitised", "Exposure", "Aperture", "ISO", "Focal length", in English
  // (a view shows it translated).
  struct Field {
    std::string label;
    std::string value;
    friend bool operator==(const Field&, const Field&) = default;
  };
  struct PixelSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
  };
  struct Coordinate {
    double latitude = 0;   // south negative
    double longitude = 0;  // west negative
    friend bool operator==(const Coordinate&, const Coordinate&) = default;
  };

  std::optional<PixelSize> pixelSize;
  std::optional<std::string> colourModel;  // "RGB", "Gray", "CMYK"
  std::optional<std::int64_t> depth;       // bits per sample
  std::optional<std::int64_t> dpi;         // horizontal, only a whole number of at least 1
  std::optional<bool> hasAlpha;
  std::optional<std::string> orientation;
  std::vector<Field> camera;
  std::vector<Field> capture;
  std::optional<Coordinate> location;
  std::optional<std::string> locationText;  // "%.5f, %.5f"
  std::optional<std::string> software;
  std::optional<std::string> creator;
  std::optional<std::string> copyright;
  std::optional<std::string> description;
  std::vector<std::string> keywords;

  // Blocking (it reads the file); safe on any thread.
  static ImageMetadata read(const std::filesystem::path& file);

  // Whether the information panel has anything to show on an image tab: a pixel size, a
  // location, camera or capture lines, or one of software, creator, copyright, description.
  // Keywords and the colour properties alone do not count.
  bool isEmpty() const;

  // The name of an EXIF orientation number ("Normal", "Mirrored", "Rotated 180°", …).
  static std::string orientationName(std::int64_t value);
  // "1/250 s" below a second, "2.0 s" from one; none for 0 or less.
  static std::optional<std::string> exposureText(double seconds);
  // An EXIF date text ("2023:04:02 10:00:00", local time) as a medium date with short time;
  // any other text unchanged.
  static std::string readableDate(const std::string& exifDate);

  friend bool operator==(const ImageMetadata&, const ImageMetadata&) = default;
};

}  // namespace vb
