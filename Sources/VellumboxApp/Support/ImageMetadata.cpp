#include "VellumboxApp/Support/ImageMetadata.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exiv2/exiv2.hpp>
#include <fstream>
#include <limits>
#include <mutex>

#include "Foundation/StrictNumber.h"
#include "Foundation/Unicode.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// The format must consume exactly one double. Output that does not fit is cut at 63 characters,
// still terminated, because snprintf is given the size of the buffer.
std::string printed(const char* format, double value) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), format, value);
  return text.data();
}

// ---- What the file's own header says (colour model, depth, alpha, JFIF or PNG density)

struct HeaderFacts {
  // An empty field means that the header did not say. That differs from a definite answer: a JPEG
  // whose frame header was read has hasAlpha set to false, while one that broke off earlier leaves
  // it empty.
  std::optional<std::string> colourModel;
  // Bits per sample, not per pixel: an ordinary 24-bit RGB picture has 8 here.
  std::optional<std::int64_t> depth;
  std::optional<bool> hasAlpha;
  // Set only when the file gives a physical unit; a bare aspect ratio leaves it empty so that Exif
  // can supply the resolution.
  std::optional<std::int64_t> dpi;
};

// Takes up to four bytes, most significant first; more would shift the earliest ones out. For
// example 0x01 0x2C gives 1 * 256 + 44 = 300.
std::uint32_t bigEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Reads exactly count bytes at an absolute offset and reports a short read as false, in which case
// the buffer may be partly overwritten.
bool readAt(std::ifstream& in, std::streamoff offset, unsigned char* into, std::streamsize count) {
  // A previous read past the end leaves the stream's error flags set, and the next read would then
  // fail even at a valid offset.
  in.clear();
  in.seekg(offset);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(into), count));
}

// A density per centimetre or per metre in dots per inch, rounded to the nearest dot; none
// below one or beyond 64 bits.
std::optional<std::int64_t> dotsPerInch(double perUnit, double unitsPerInch) {
  // For example 2835 dots per metre * 0.0254 = 72.009, which rounds to 72. Rounding has to come
  // before the truncating conversion, or 299.72 would turn into 299.
  const std::optional<std::int64_t> perInch = truncatedInteger<std::int64_t>(std::round(perUnit * unitsPerInch));
  if (!perInch || *perInch < 1) return std::nullopt;
  return perInch;
}

// Hops from marker to marker by the lengths the segments state, without decoding any image data,
// until a frame header gives depth and component count. The JFIF density is picked up on the way,
// since that segment stands before the frame.
void readJPEGHeader(std::ifstream& in, HeaderFacts& facts) {
  // The first two bytes are the start-of-image marker, which has no length field.
  std::streamoff at = 2;
  unsigned char segment[16];
  // Markers until the frame header; a damaged file ends the walk.
  for (int markers = 0; markers < 4096 && readAt(in, at, segment, 4); ++markers) {
    // Anything but 0xFF here means the offset no longer points at a marker, so later lengths could
    // not be relied on.
    if (segment[0] != 0xFF) return;
    // Marker and length are copied out first because the reads further down reuse the segment
    // buffer.
    const unsigned char marker = segment[1];
    // Any number of 0xFF bytes may precede a marker code. Moving on by one makes the next 0xFF the
    // candidate marker start; each such step also counts towards the limit of 4096.
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::uint32_t length = bigEndian(segment + 2, 2);
    // The stated length includes its own two bytes, so a smaller value is impossible in a
    // well-formed segment.
    if (length < 2) return;
    // The five compared bytes include the NUL after "JFIF". From the payload start, byte 7 is the
    // unit and bytes 8 and 9 are the horizontal density. A failed read here does not end the walk.
    if (marker == 0xE0 && readAt(in, at + 4, segment, 12) && std::memcmp(segment, "JFIF", 5) == 0) {
      // units 1 = dots per inch, 2 = dots per centimetre, 0 = an aspect ratio only
      const std::uint32_t density = bigEndian(segment + 8, 2);
      if (segment[7] == 1 && density >= 1) facts.dpi = density;
      // For example 118 dots per centimetre * 2.54 = 299.72, shown as 300.
      if (segment[7] == 2) facts.dpi = dotsPerInch(density, 2.54);
    }
    // The range 0xC0 to 0xCF holds the frame headers except for three codes: 0xC4 defines Huffman
    // tables, 0xC8 is reserved and 0xCC defines arithmetic coding conditioning.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // The payload starts with one byte of precision, two of height and two of width, so the
      // component count is byte 5.
      if (!readAt(in, at + 4, segment, 6)) return;
      facts.depth = segment[0];
      // The colour model is derived from the component count alone; other counts leave it empty
      // while depth is still reported.
      switch (segment[5]) {
        case 1: facts.colourModel = "Gray"; break;
        case 3: facts.colourModel = "RGB"; break;
        case 4: facts.colourModel = "CMYK"; break;
        default: break;
      }
      facts.hasAlpha = false;
      return;
    }
    // Two marker bytes plus the length, which already covers itself. A segment at offset 2 with
    // length 16 puts the next marker at 20.
    at += 2 + static_cast<std::streamoff>(length);
  }
}

// IHDR must be the first chunk, so its position is fixed: length and type at offset 8, data at 16.
// After that the chunks are walked for transparency and density.
void readPNGHeader(std::ifstream& in, HeaderFacts& facts) {
  unsigned char chunk[16];
  if (!readAt(in, 8, chunk, 8) || std::memcmp(chunk + 4, "IHDR", 4) != 0) return;
  unsigned char header[13];
  if (!readAt(in, 16, header, 13)) return;
  // Width and height fill the first eight bytes of the IHDR data; bit depth is byte 8 and colour
  // type byte 9.
  const unsigned char colourType = header[9];
  facts.depth = header[8];
  // Types 0 and 4 are grey without and with alpha. The rest, palette images of type 3 included,
  // are reported as RGB.
  facts.colourModel = colourType == 0 || colourType == 4 ? "Gray" : "RGB";
  facts.hasAlpha = colourType == 4 || colourType == 6;
  // Transparency and density chunks stand before the image data.
  std::streamoff at = 8;
  // The walk starts again at IHDR, which matches none of the cases and is simply stepped over. The
  // limit of 4096 chunks bounds the work on a file made of many tiny chunks.
  for (int chunks = 0; chunks < 4096 && readAt(in, at, chunk, 8); ++chunks) {
    const std::uint32_t length = bigEndian(chunk, 4);
    const std::string type(reinterpret_cast<const char*>(chunk + 4), 4);
    if (type == "IDAT" || type == "IEND") return;
    // Palette, grey and RGB images can carry transparency in this chunk without an alpha channel,
    // so it overrides the answer taken from the colour type.
    if (type == "tRNS") facts.hasAlpha = true;
    unsigned char density[9];
    // Bytes 0 to 3 are the horizontal density, 4 to 7 the vertical one, and byte 8 the unit. Only
    // unit 1, the metre, gives a resolution; 0 states a mere pixel ratio.
    if (type == "pHYs" && length == 9 && readAt(in, at + 8, density, 9) && density[8] == 1)
      facts.dpi = dotsPerInch(bigEndian(density, 4), 0.0254);
    // Four bytes each of length, type and checksum surround the data, and the length counts the
    // data alone. IHDR at 8 with 13 bytes of data puts the next chunk at 33.
    at += 12 + static_cast<std::streamoff>(length);
  }
}

// The format is chosen by the leading bytes, not by the file extension. A file that cannot be
// opened, is shorter than eight bytes or is of another format gives facts that are all empty.
HeaderFacts headerFacts(const std::filesystem::path& file) {
  HeaderFacts facts;
  std::ifstream in(file, std::ios::binary);
  unsigned char magic[8];
  if (!in || !readAt(in, 0, magic, 8)) return facts;
  if (magic[0] == 0xFF && magic[1] == 0xD8)
    readJPEGHeader(in, facts);
  else if (std::memcmp(magic, "\x89PNG\r\n\x1a\n", 8) == 0)
    readPNGHeader(in, facts);
  return facts;
}

// ---- Typed reads of exiv2 properties: a property of the wrong type counts as absent.

template <class Data, class Key>
auto find(const Data& data, const char* key) -> decltype(&*data.begin()) {
  // The result points into the metadata container and owns nothing, so it must not outlive the
  // container. An absent key gives null, which the typed readers below accept.
  auto found = data.findKey(Key(key));
  return found == data.end() ? nullptr : &*found;
}

// Text as stored; trailing NULs (some writers pad ASCII fields) are dropped. IPTC texts not
// in UTF-8 are taken as Latin-1, the standard's default.
template <class Datum>
std::optional<std::string> text(const Datum* datum, long component = 0) {
  if (!datum) return std::nullopt;
  const Exiv2::TypeId type = datum->typeId();
  if (type != Exiv2::asciiString && type != Exiv2::string && type != Exiv2::xmpText && type != Exiv2::xmpSeq &&
      type != Exiv2::xmpBag && type != Exiv2::xmpAlt && type != Exiv2::comment)
    return std::nullopt;
  // The component matters for XMP arrays, where one property holds several texts; the other
  // callers leave it at 0.
  std::string value = datum->toString(component);
  while (!value.empty() && value.back() == '\0') value.pop_back();
  if (!unicode::isValidUTF8(value)) {
    std::string converted;
    // Latin-1 code points equal their byte values, so each byte from 0x80 up becomes two UTF-8
    // bytes. For example 0xE9 (é) gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9. The branch applies
    // to any text that is not valid UTF-8, not just IPTC.
    for (unsigned char c : value) {
      if (c < 0x80) {
        converted += static_cast<char>(c);
      } else {
        converted += static_cast<char>(0xC0 | (c >> 6));
        converted += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    value = std::move(converted);
  }
  return value;
}

// Cameras may write blank fields. Turning an empty text into an absent one lets the next metadata
// source fill the gap, since those steps test only whether a value is present.
std::optional<std::string> nonEmpty(std::optional<std::string> value) {
  if (value && value->empty()) return std::nullopt;
  return value;
}

// Text and undefined types are left out, so a number stored as a string counts as absent.
bool numeric(Exiv2::TypeId type) {
  switch (type) {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::unsignedRational:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::signedRational:
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble:
      return true;
    default:
      return false;
  }
}

// The component as a number; none for a wrong type, a missing component or a rational over 0.
std::optional<double> number(const Exiv2::Exifdatum* datum, long component = 0) {
  // The count check also covers a property with no components at all, where even component 0 is
  // missing.
  if (!datum || !numeric(datum->typeId()) || component >= datum->count()) return std::nullopt;
  // Rationals are divided here rather than by toFloat, so that a zero denominator can be caught
  // and the quotient is computed in double.
  if (datum->typeId() == Exiv2::unsignedRational || datum->typeId() == Exiv2::signedRational) {
    const Exiv2::Rational fraction = datum->toRational(component);
    if (fraction.second == 0) return std::nullopt;
    return static_cast<double>(fraction.first) / fraction.second;
  }
  return static_cast<double>(datum->toFloat(component));
}

// The value as a whole number; none for a fraction, an infinity or one beyond 64 bits.
std::optional<std::int64_t> integer(const Exiv2::Exifdatum* datum) {
  const std::optional<double> value = number(datum);
  return value ? wholeInteger<std::int64_t>(*value) : std::nullopt;
}

// Degrees, minutes and seconds of a GPS coordinate as degrees.
std::optional<double> degrees(const Exiv2::Exifdatum* datum) {
  // Exactly three components are required; a missing or unreadable one discards the whole
  // coordinate rather than yielding a position that is slightly off.
  if (!datum || datum->count() != 3) return std::nullopt;
  double total = 0;
  for (long part = 0; part < 3; ++part) {
    const std::optional<double> value = number(datum, part);
    if (!value) return std::nullopt;
    // The divisors are 1, 60 and 3600. For example 47, 22 and 30 give 47 + 0.36667 + 0.00833 =
    // 47.375. The sign is applied later from the reference tags.
    total += *value / std::pow(60.0, static_cast<double>(part));
  }
  return total;
}

// All entries of an IPTC data set that may repeat (by-lines, keywords), in file order.
std::vector<std::string> repeated(const Exiv2::IptcData& iptc, const char* key) {
  std::vector<std::string> values;
  const Exiv2::IptcKey wanted(key);
  for (const Exiv2::Iptcdatum& datum : iptc)
    if (datum.tag() == wanted.tag() && datum.record() == wanted.record())
      if (std::optional<std::string> value = text(&datum)) values.push_back(std::move(*value));
  return values;
}

// The entries of an XMP array (dc:creator, dc:subject), or the default language's text of
// a language alternative (dc:description, dc:rights).
std::vector<std::string> xmpTexts(const Exiv2::XmpData& xmp, const char* key) {
  std::vector<std::string> values;
  const Exiv2::Xmpdatum* datum = find<Exiv2::XmpData, Exiv2::XmpKey>(xmp, key);
  if (!datum) return values;
  // A language alternative is a map from language code to text, handled apart because text() does
  // not accept that type. It yields at most one entry: x-default if present, otherwise the first
  // in the map's order.
  if (datum->typeId() == Exiv2::langAlt) {
    // The cast relies on the type check just made; for any other type it would be undefined
    // behaviour.
    const auto& alternatives = static_cast<const Exiv2::LangAltValue&>(datum->value()).value_;
    const auto preferred = alternatives.find("x-default");
    if (preferred != alternatives.end())
      values.push_back(preferred->second);
    else if (!alternatives.empty())
      values.push_back(alternatives.begin()->second);
    return values;
  }
  for (long at = 0; at < datum->count(); ++at)
    if (std::optional<std::string> value = text(datum, at)) values.push_back(std::move(*value));
  return values;
}

// Runs last and fills only what Exif and IPTC left open, so it overwrites nothing found earlier.
void fillFromXMP(const Exiv2::XmpData& xmp, ImageMetadata& metadata) {
  // Only the first entry is considered. With several creators the first one is shown, and an empty
  // first entry counts as no value.
  auto first = [&](const char* key) -> std::optional<std::string> {
    std::vector<std::string> values = xmpTexts(xmp, key);
    if (values.empty() || values.front().empty()) return std::nullopt;
    return values.front();
  };
  if (!metadata.description) metadata.description = first("Xmp.dc.description");
  if (!metadata.creator) metadata.creator = first("Xmp.dc.creator");
  if (!metadata.copyright) metadata.copyright = first("Xmp.dc.rights");
  if (metadata.keywords.empty()) metadata.keywords = xmpTexts(xmp, "Xmp.dc.subject");
}

void fillFromExif(const Exiv2::ExifData& exif, ImageMetadata& metadata) {
  using ExifKey = Exiv2::ExifKey;
  auto datum = [&](const char* key) { return find<Exiv2::ExifData, ExifKey>(exif, key); };

  if (const std::optional<std::int64_t> value = integer(datum("Exif.Image.Orientation")))
    metadata.orientation = ImageMetadata::orientationName(*value);
  if (!metadata.dpi) {
    // Inches (2, EXIF's own default) or centimetres (3); 1 says the resolution has no unit.
    const std::optional<std::int64_t> unit = integer(datum("Exif.Image.ResolutionUnit"));
    // Only a whole resolution is used: 300/1 gives 300, while 145/2 = 72.5 gives none.
    if (const std::optional<std::int64_t> resolution = integer(datum("Exif.Image.XResolution"))) {
      // A missing unit is treated like 2, inches. Unit 1 matches neither condition and leaves the
      // resolution empty.
      if ((!unit || *unit == 2) && *resolution >= 1) metadata.dpi = *resolution;
      // Comparing the optional directly with 3 is false when the unit is absent, so this line and
      // the one before cannot both apply.
      if (unit == 3) metadata.dpi = dotsPerInch(static_cast<double>(*resolution), 2.54);
    }
  }

  const std::optional<std::string> make = text(datum("Exif.Image.Make"));
  const std::optional<std::string> model = text(datum("Exif.Image.Model"));
  // The line appears only when both parts are present; a model without a maker is not shown.
  if (make && model) metadata.camera.push_back({VB_TRANSLATE("Vellumbox", "Camera"), *make + " " + *model});
  metadata.software = text(datum("Exif.Image.Software"));
  metadata.creator = nonEmpty(text(datum("Exif.Image.Artist")));
  metadata.copyright = nonEmpty(text(datum("Exif.Image.Copyright")));
  metadata.description = nonEmpty(text(datum("Exif.Image.ImageDescription")));

  if (std::optional<std::string> lens = text(datum("Exif.Photo.LensModel")))
    metadata.camera.push_back({VB_TRANSLATE("Vellumbox", "Lens"), std::move(*lens)});
  if (std::optional<std::string> taken = text(datum("Exif.Photo.DateTimeOriginal")))
    metadata.capture.push_back({VB_TRANSLATE("Vellumbox", "Taken"), ImageMetadata::readableDate(*taken)});
  if (std::optional<std::string> digitised = text(datum("Exif.Photo.DateTimeDigitized")))
    metadata.capture.push_back({VB_TRANSLATE("Vellumbox", "Digitised"), ImageMetadata::readableDate(*digitised)});
  // Two checks in turn: number() drops a rational over zero, and exposureText() drops zero and
  // negative times.
  if (const std::optional<double> exposure = number(datum("Exif.Photo.ExposureTime")))
    if (std::optional<std::string> shown = ImageMetadata::exposureText(*exposure))
      metadata.capture.push_back({VB_TRANSLATE("Vellumbox", "Exposure"), std::move(*shown)});
  if (const std::optional<double> aperture = number(datum("Exif.Photo.FNumber")))
    metadata.capture.push_back({VB_TRANSLATE("Vellumbox", "Aperture"), printed("\u0192/%.1f", *aperture)});
  // The value passes through a double and is truncated to a whole number, so 100.0 is shown as
  // "100" without decimals.
  if (const std::optional<double> iso = number(datum("Exif.Photo.ISOSpeedRatings")))
    if (const std::optional<std::int64_t> speed = truncatedInteger<std::int64_t>(*iso))
      metadata.capture.push_back({"ISO", std::to_string(*speed)});
  if (const std::optional<double> focal = number(datum("Exif.Photo.FocalLength")))
    metadata.capture.push_back({VB_TRANSLATE("Vellumbox", "Focal length"), printed("%.0f mm", *focal)});

  std::optional<double> latitude = degrees(datum("Exif.GPSInfo.GPSLatitude"));
  std::optional<double> longitude = degrees(datum("Exif.GPSInfo.GPSLongitude"));
  // A position needs both halves; one alone is dropped.
  if (latitude && longitude) {
    // Only the references exactly as the standard spells them turn the sign.
    if (text(datum("Exif.GPSInfo.GPSLatitudeRef")) == std::optional<std::string>("S")) latitude = -*latitude;
    // A missing reference compares unequal, so the value stays positive, as for "N" and "E".
    if (text(datum("Exif.GPSInfo.GPSLongitudeRef")) == std::optional<std::string>("W")) longitude = -*longitude;
    // The coordinate keeps full precision; only the display text is rounded to five decimals,
    // about a metre on the ground.
    metadata.location = ImageMetadata::Coordinate{*latitude, *longitude};
    std::array<char, 96> shown{};
    std::snprintf(shown.data(), shown.size(), "%.5f, %.5f", *latitude, *longitude);
    metadata.locationText = shown.data();
  }
}

void fillFromIPTC(const Exiv2::IptcData& iptc, ImageMetadata& metadata) {
  using IptcKey = Exiv2::IptcKey;
  if (!metadata.description)
    metadata.description = text(find<Exiv2::IptcData, IptcKey>(iptc, "Iptc.Application2.Caption"));
  if (!metadata.creator)
    if (std::vector<std::string> bylines = repeated(iptc, "Iptc.Application2.Byline"); !bylines.empty())
      metadata.creator = bylines.front();
  if (!metadata.copyright)
    metadata.copyright = text(find<Exiv2::IptcData, IptcKey>(iptc, "Iptc.Application2.Copyright"));
  metadata.keywords = repeated(iptc, "Iptc.Application2.Keywords");
}

void prepareLibrary() {
  static std::once_flag once;
  // Threads arriving during the first call wait until it has finished, so none can parse XMP with
  // the toolkit half set up. The log level is a process-wide setting of exiv2, so it affects its
  // other users in the program as well.
  std::call_once(once, [] {
    // The XMP toolkit must be set up once before threads use it; warnings about odd files
    // are no business of the user's.
    Exiv2::XmpParser::initialize();
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
  });
}

}  // namespace

ImageMetadata ImageMetadata::read(const std::filesystem::path& file) {
  prepareLibrary();
  // Declared outside the try block so that fields filled before an exception survive it. If exiv2
  // fails on open, the header facts are not read either, as that step comes later.
  ImageMetadata metadata;
  try {
    auto image = Exiv2::ImageFactory::open(file.string());
    if (!image.get()) return {};
    image->readMetadata();
    // A size is reported only if both sides are known; zero means exiv2 found none.
    if (image->pixelWidth() > 0 && image->pixelHeight() > 0)
      metadata.pixelSize = PixelSize{static_cast<double>(image->pixelWidth()), static_cast<double>(image->pixelHeight())};
    // Opens the file a second time through its own stream, independent of exiv2. The result is
    // copied before Exif is read, so a density from the header takes precedence.
    const HeaderFacts header = headerFacts(file);
    metadata.colourModel = header.colourModel;
    metadata.depth = header.depth;
    metadata.hasAlpha = header.hasAlpha;
    metadata.dpi = header.dpi;
    fillFromExif(image->exifData(), metadata);
    fillFromIPTC(image->iptcData(), metadata);
    fillFromXMP(image->xmpData(), metadata);
  } catch (const std::exception&) {
    // Not a picture exiv2 knows, or a damaged one: whatever was read before stands.
  }
  return metadata;
}

// Colour model, depth, alpha, density, orientation and keywords do not count: a result holding
// nothing but these is still empty.
bool ImageMetadata::isEmpty() const {
  return !pixelSize && !location && camera.empty() && capture.empty() && !software && !creator && !copyright &&
         !description;
}

std::string ImageMetadata::orientationName(std::int64_t value) {
  // The eight values are those of the Exif orientation tag. Four of them involve a mirror image
  // and share one label, although 5 and 7 are also rotated. Any other number is shown as it is,
  // for example "Orientation 9".
  switch (value) {
    case 1: return VB_TRANSLATE("Vellumbox", "Normal");
    case 2:
    case 4:
    case 5:
    case 7: return VB_TRANSLATE("Vellumbox", "Mirrored");
    case 3: return VB_TRANSLATE("Vellumbox", "Rotated 180\u00B0");
    case 6: return VB_TRANSLATE("Vellumbox", "Rotated 90\u00B0 clockwise");
    case 8: return VB_TRANSLATE("Vellumbox", "Rotated 90\u00B0 anticlockwise");
    default: return "Orientation " + std::to_string(value);
  }
}

std::optional<std::string> ImageMetadata::exposureText(double seconds) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative values.
  if (!(seconds > 0)) return std::nullopt;
  if (seconds >= 1) return printed("%.1f s", seconds);
  // Times below a second are shown as a fraction, as on a camera: 0.004 gives 1 / 0.004 = 250 and
  // so "1/250 s". Rounding absorbs the small error of the division.
  const std::optional<std::int64_t> reciprocal = truncatedInteger<std::int64_t>(std::round(1 / seconds));
  // Shorter than any integer reciprocal can say: the seconds themselves.
  if (!reciprocal) return printed("%.3g s", seconds);
  return "1/" + std::to_string(*reciprocal) + " s";
}

// Turns "2024:05:17 14:03:09" into the program's full date format. Whatever does not fit that
// pattern, or cannot be converted, is returned as it was stored, so the user still sees what the
// file says.
std::string ImageMetadata::readableDate(const std::string& exifDate) {
  std::tm parts{};
  char rest = 0;
  // Nineteen is the length of the full pattern. The extra %c catches characters left over after
  // the seconds when a field was shorter than usual: it would make the count seven, so exactly six
  // is required.
  if (exifDate.size() != 19 ||
      std::sscanf(exifDate.c_str(), "%4d:%2d:%2d %2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &rest) != 6)
    return exifDate;
  // Needed because mktime would silently carry values over into the next unit instead of refusing
  // them. The all-zero date "0000:00:00 00:00:00" fails on the month. A second of 60 is allowed
  // for leap seconds.
  if (parts.tm_mon < 1 || parts.tm_mon > 12 || parts.tm_mday < 1 || parts.tm_mday > 31 || parts.tm_hour > 23 ||
      parts.tm_min > 59 || parts.tm_sec > 60)
    return exifDate;
  // std::tm counts years from 1900 and months from 0, so 2024 and 5 become 124 and 4. The range
  // checks above work on the month as written and must therefore come first.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  parts.tm_isdst = -1;  // EXIF dates carry no zone: the local one
  const std::time_t seconds = std::mktime(&parts);
  // mktime reports failure as -1, which is also the genuine value one second before the epoch;
  // that single moment is returned as stored as well.
  if (seconds == static_cast<std::time_t>(-1)) return exifDate;
  return Format::fullDate(Date::fromSecondsSince1970(static_cast<double>(seconds)));
}

}  // namespace vb
