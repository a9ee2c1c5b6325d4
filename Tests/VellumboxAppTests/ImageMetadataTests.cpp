// Picture metadata read from real files that exiftool wrote, checked against what exiftool
// itself reads back from the same files; and the display texts of the raw values.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Support/ScratchFolder.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/ImageMetadata.h"

namespace vb {
namespace {

// Writes a plain 64 by 48 picture without metadata. With alpha the fill is half transparent (128
// of 255), so the saved file really needs its alpha channel. A failed save is reported, but the
// path is returned all the same.
std::filesystem::path writePicture(const std::filesystem::path& folder, const char* name, const char* format,
                                   bool alpha = false) {
  QImage picture(64, 48, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  picture.fill(alpha ? QColor(40, 90, 200, 128) : QColor(40, 90, 200));
  const std::filesystem::path file = folder / name;
  EXPECT_TRUE(picture.save(qtext(file.string()), format));
  return file;
}

// exiftool run over `file`; its standard output.
QByteArray exiftool(const QStringList& arguments, const std::filesystem::path& file) {
  QProcess tool;
  // The arguments go to the program as a list without a shell, so blanks and parentheses in tag
  // values need no quoting.
  tool.start(QStringLiteral("exiftool"), QStringList(arguments) << qtext(file.string()));
  EXPECT_TRUE(tool.waitForFinished(120000));
  // The error output is read only when the check fails, since gtest evaluates a streamed message
  // for failures alone.
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  return tool.readAllStandardOutput();
}

// Every tag exiftool reads from `file`, as numbers where it has them, by tag name (the
// composite GPS position signed by its references).
QJsonObject exiftoolTags(const std::filesystem::path& file) {
  // exiftool prints a JSON array with one object per file, and one file is passed, so the first
  // element holds its tags. Output that does not parse ends as an empty object, and lookups in it
  // then find nothing.
  const QJsonDocument document = QJsonDocument::fromJson(exiftool({QStringLiteral("-json"), QStringLiteral("-n")}, file));
  return document.array().at(0).toObject();
}

// The tag as text, or nullopt when exiftool did not report it. Numbers take the way through
// QVariant because QJsonValue::toString gives an empty string for them: an ISO of 400 becomes
// "400".
std::optional<std::string> tagText(const QJsonObject& tags, const char* name) {
  const QJsonValue value = tags.value(QLatin1String(name));
  if (value.isUndefined()) return std::nullopt;
  return utf8(value.isString() ? value.toString() : value.toVariant().toString());
}

// exiftool writes a list tag with several values as an array and one with a single value as a
// plain value. Both come back as a list here, and a missing tag as an empty one, so front() may be
// called only where the tag is known to exist.
std::vector<std::string> tagList(const QJsonObject& tags, const char* name) {
  const QJsonValue value = tags.value(QLatin1String(name));
  std::vector<std::string> list;
  if (value.isArray())
    for (const QJsonValue& entry : value.toArray()) list.push_back(utf8(entry.toVariant().toString()));
  else if (!value.isUndefined())
    list.push_back(utf8(value.toVariant().toString()));
  return list;
}

// The value of the first field with this label, or nullopt. Comparing it with another optional
// therefore also checks presence: two missing values would count as equal.
std::optional<std::string> field(const std::vector<ImageMetadata::Field>& fields, const char* label) {
  for (const ImageMetadata::Field& entry : fields)
    if (entry.label == label) return entry.value;
  return std::nullopt;
}

// Formats one number the way printf does. The buffer holds 63 characters and the terminator;
// longer text is cut.
std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Gives each test a scratch folder of its own and a way to make a tagged picture: Qt draws it,
// then exiftool writes the tags into it. The reader under test thus meets metadata that it did not
// produce itself.
class ImageMetadataFiles : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch{"image-metadata"};

  std::filesystem::path photo(const char* name, const QStringList& tags, const char* format = "JPG") {
    const std::filesystem::path file = writePicture(scratch.path(), name, format);
    // Without -overwrite_original exiftool would leave a backup copy beside the picture. Its
    // output is not needed here, and a failure is reported inside the helper.
    exiftool(QStringList(tags) << QStringLiteral("-overwrite_original"), file);
    return file;
  }
};

TEST_F(ImageMetadataFiles, PhotoWithCameraCaptureAndGPSReadsAsExiftoolReadsIt) {
  // The # after Orientation makes exiftool take 6 as the raw stored number instead of as a
  // description. The exposure and the focal length are chosen so that the display text has to
  // convert or round them.
  const std::filesystem::path file = photo(
      "holiday.jpg", {QStringLiteral("-Make=Fujifilm"), QStringLiteral("-Model=X100V"),
                      QStringLiteral("-LensModel=23mm F2"), QStringLiteral("-DateTimeOriginal=2023:04:02 10:00:00"),
                      QStringLiteral("-CreateDate=2023:04:02 10:00:05"), QStringLiteral("-ExposureTime=0.004"),
                      QStringLiteral("-FNumber=2.8"), QStringLiteral("-ISO=400"), QStringLiteral("-FocalLength=4.25"),
                      QStringLiteral("-Orientation#=6"), QStringLiteral("-XResolution=300"),
                      QStringLiteral("-YResolution=300"), QStringLiteral("-ResolutionUnit=inches"),
                      QStringLiteral("-GPSLatitude=33.8688"), QStringLiteral("-GPSLatitudeRef=S"),
                      QStringLiteral("-GPSLongitude=70.6483"), QStringLiteral("-GPSLongitudeRef=W"),
                      QStringLiteral("-Software=Darkroom 4"), QStringLiteral("-Artist=Ann Archer"),
                      QStringLiteral("-Copyright=(c) 2023 Ann Archer"),
                      QStringLiteral("-ImageDescription=Harbour at dawn")});
  // The same file is read twice, once by exiftool and once by the code under test. Most checks
  // compare the two; literals stand where the wording or rounding of the display text matters.
  const QJsonObject tags = exiftoolTags(file);
  const ImageMetadata metadata = ImageMetadata::read(file);

  ASSERT_TRUE(metadata.pixelSize);
  EXPECT_EQ(metadata.pixelSize->width, tags.value(QStringLiteral("ImageWidth")).toDouble());
  EXPECT_EQ(metadata.pixelSize->height, tags.value(QStringLiteral("ImageHeight")).toDouble());
  EXPECT_EQ(metadata.depth, tags.value(QStringLiteral("BitsPerSample")).toInt());
  EXPECT_EQ(metadata.colourModel, std::optional<std::string>("RGB"));
  EXPECT_EQ(tags.value(QStringLiteral("ColorComponents")).toInt(), 3);
  EXPECT_EQ(metadata.hasAlpha, std::optional<bool>(false));
  EXPECT_EQ(metadata.dpi, tags.value(QStringLiteral("XResolution")).toInt());
  EXPECT_EQ(metadata.orientation, ImageMetadata::orientationName(tags.value(QStringLiteral("Orientation")).toInt()));
  EXPECT_EQ(metadata.orientation, std::optional<std::string>("Rotated 90\u00B0 clockwise"));

  // Make and model are joined with one blank, here "Fujifilm X100V".
  EXPECT_EQ(field(metadata.camera, "Camera"), *tagText(tags, "Make") + " " + *tagText(tags, "Model"));
  EXPECT_EQ(field(metadata.camera, "Lens"), tagText(tags, "LensModel"));
  EXPECT_EQ(field(metadata.capture, "Taken"), ImageMetadata::readableDate(*tagText(tags, "DateTimeOriginal")));
  EXPECT_EQ(field(metadata.capture, "Digitised"), ImageMetadata::readableDate(*tagText(tags, "CreateDate")));
  EXPECT_EQ(field(metadata.capture, "Exposure"),
            ImageMetadata::exposureText(tags.value(QStringLiteral("ExposureTime")).toDouble()));
  // 1 / 0.004 is 250, so a time under a second is shown as a fraction.
  EXPECT_EQ(field(metadata.capture, "Exposure"), std::optional<std::string>("1/250 s"));
  EXPECT_EQ(field(metadata.capture, "Aperture"), printed("\u0192/%.1f", tags.value(QStringLiteral("FNumber")).toDouble()));
  EXPECT_EQ(field(metadata.capture, "ISO"), tagText(tags, "ISO"));
  // The focal length of 4.25 is shown in whole millimetres.
  EXPECT_EQ(field(metadata.capture, "Focal length"), std::optional<std::string>("4 mm"));
  // The fields are shown in the order of the vector, so the order is part of the result and not
  // only the content.
  std::vector<std::string> order;
  for (const ImageMetadata::Field& entry : metadata.capture) order.push_back(entry.label);
  EXPECT_EQ(order, (std::vector<std::string>{"Taken", "Digitised", "Exposure", "Aperture", "ISO", "Focal length"}));

  ASSERT_TRUE(metadata.location);
  // EXIF stores a position as unsigned fractions with a separate hemisphere letter. South and west
  // must turn both numbers negative, and the tolerance absorbs the rounding of the fractions.
  EXPECT_NEAR(metadata.location->latitude, tags.value(QStringLiteral("GPSLatitude")).toDouble(), 1e-6);
  EXPECT_NEAR(metadata.location->longitude, tags.value(QStringLiteral("GPSLongitude")).toDouble(), 1e-6);
  EXPECT_EQ(metadata.locationText, std::optional<std::string>("-33.86880, -70.64830"));

  EXPECT_EQ(metadata.software, tagText(tags, "Software"));
  EXPECT_EQ(metadata.creator, tagText(tags, "Artist"));
  EXPECT_EQ(metadata.copyright, tagText(tags, "Copyright"));
  EXPECT_EQ(metadata.description, tagText(tags, "ImageDescription"));
  EXPECT_FALSE(metadata.isEmpty());
}

TEST_F(ImageMetadataFiles, IPTCFillsWhatTheTIFFFieldsLeaveOpen) {
  // A make without a model gives no camera line; an empty artist gives way to the by-line;
  // the TIFF description wins over the caption.
  const std::filesystem::path file =
      photo("press.jpg", {QStringLiteral("-Make=Leica"), QStringLiteral("-Artist="),
                          QStringLiteral("-ImageDescription=From the TIFF block"),
                          QStringLiteral("-codedcharacterset=utf8"), QStringLiteral("-By-line=Jörg Fotograf"),
                          QStringLiteral("-By-line=Second Person"), QStringLiteral("-Caption-Abstract=From IPTC"),
                          QStringLiteral("-CopyrightNotice=Agentur Zürich"), QStringLiteral("-Keywords=harbour"),
                          QStringLiteral("-Keywords=dawn"), QStringLiteral("-Keywords=Zürich")});
  const QJsonObject tags = exiftoolTags(file);
  const ImageMetadata metadata = ImageMetadata::read(file);

  EXPECT_TRUE(metadata.camera.empty());
  // Two by-lines are stored and the first one becomes the creator.
  EXPECT_EQ(metadata.creator, tagList(tags, "By-line").front());
  EXPECT_EQ(metadata.creator, std::optional<std::string>("Jörg Fotograf"));
  EXPECT_EQ(metadata.description, tagText(tags, "ImageDescription"));
  EXPECT_EQ(metadata.copyright, tagText(tags, "CopyrightNotice"));
  EXPECT_EQ(metadata.keywords, tagList(tags, "Keywords"));
  // Keywords keep their stored order, and the umlaut survives because the file declares its IPTC
  // text as UTF-8.
  EXPECT_EQ(metadata.keywords, (std::vector<std::string>{"harbour", "dawn", "Zürich"}));
  EXPECT_TRUE(metadata.capture.empty());
  EXPECT_FALSE(metadata.location);
}

// A PNG with nothing but XMP tags: creator, rights, description and subjects must all be found
// there. The size and depth still come from the picture itself.
TEST_F(ImageMetadataFiles, XMPDescribesAPictureWithoutEXIFOrIPTC) {
  const std::filesystem::path file =
      photo("drawing.png", {QStringLiteral("-XMP-dc:Creator=Bea Brush"), QStringLiteral("-XMP-dc:Rights=CC BY 4.0"),
                            QStringLiteral("-XMP-dc:Description=Sketch of the quay"), QStringLiteral("-XMP-dc:Subject=sketch"),
                            QStringLiteral("-XMP-dc:Subject=quay")},
            "PNG");
  const QJsonObject tags = exiftoolTags(file);
  const ImageMetadata metadata = ImageMetadata::read(file);

  EXPECT_EQ(metadata.creator, tagList(tags, "Creator").front());
  EXPECT_EQ(metadata.copyright, tagText(tags, "Rights"));
  EXPECT_EQ(metadata.description, tagText(tags, "Description"));
  EXPECT_EQ(metadata.keywords, tagList(tags, "Subject"));
  ASSERT_TRUE(metadata.pixelSize);
  EXPECT_EQ(metadata.pixelSize->width, tags.value(QStringLiteral("ImageWidth")).toDouble());
  // For a PNG exiftool reports the depth under BitDepth, where the JPEG test reads BitsPerSample.
  EXPECT_EQ(metadata.depth, tags.value(QStringLiteral("BitDepth")).toInt());
  EXPECT_EQ(metadata.hasAlpha, std::optional<bool>(false));
}

TEST_F(ImageMetadataFiles, TransparentPNGAndFilesThatAreNoPictures) {
  const ImageMetadata transparent = ImageMetadata::read(writePicture(scratch.path(), "logo.png", "PNG", true));
  EXPECT_EQ(transparent.hasAlpha, std::optional<bool>(true));
  EXPECT_EQ(transparent.colourModel, std::optional<std::string>("RGB"));
  // A size alone is worth an image tab; keywords alone are not.
  EXPECT_FALSE(transparent.isEmpty());
  // Built by hand, without a file: isEmpty must stay true although two members are set, so neither
  // keywords nor a colour model count as content.
  ImageMetadata keywordsOnly;
  keywordsOnly.keywords = {"a"};
  keywordsOnly.colourModel = "RGB";
  EXPECT_TRUE(keywordsOnly.isEmpty());

  // Plain text, a PDF header and the first bytes of a JPEG that breaks off. The last one passes a
  // check of the signature alone, so the reader has to cope with a header that leads nowhere.
  for (const char* content : {"just words\n", "%PDF-1.4\n%%EOF\n", "\xFF\xD8\xFF\xE0 cut short"}) {
    const std::filesystem::path file = scratch.path() / "not-a-picture";
    // Opening with "wb" empties the file, so one name serves the three contents in turn.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::fputs(content, out);
    std::fclose(out);
    const ImageMetadata metadata = ImageMetadata::read(file);
    EXPECT_TRUE(metadata.isEmpty()) << content;
    EXPECT_TRUE(metadata.keywords.empty());
  }
  // A missing file gives the same value as a default-constructed result; the read does not throw.
  EXPECT_EQ(ImageMetadata::read(scratch.path() / "missing.jpg"), ImageMetadata{});
}

// A one-pixel TIFF whose resolution, orientation and resolution unit are stored as
// doubles: values no cast to an integer may take are left out, whole ones are read, and
// centimetres become dots per inch. Then the same for the density of a JPEG's JFIF header.
TEST_F(ImageMetadataFiles, ResolutionInDotsPerInch) {
  // Builds the TIFF byte by byte: an 8-byte header, a directory of five entries, three doubles and
  // the pixel. The orientation and the resolution both receive `value`, and the resolution unit
  // receives `unit`.
  const auto tiff = [&](const char* name, double value, double unit) {
    // The header announces little-endian order and a directory at offset 8. The explicit length is
    // needed because the text contains zero bytes, at the first of which a plain C string would
    // end.
    std::string bytes("II*\0\x08\0\0\0", 8);
    // Appends the lowest `size` bytes of a number, low byte first: put(274, 2) adds 0x12 and then
    // 0x01.
    const auto put = [&bytes](std::uint64_t v, int size) {
      for (int i = 0; i < size; ++i) bytes += static_cast<char>(v >> (8 * i));
    };
    std::uint64_t raw = 0;
    // Copies the bit pattern of the double into an integer, so that put can write it in the file's
    // byte order.
    std::memcpy(&raw, &value, sizeof raw);
    // The header, entry count, five 12-byte entries and closing offset add up to 74. The doubles
    // stand at 74, 82 and 90, and the pixel at 98. Another entry in the loop would need this sum
    // and the count below changed as well.
    const std::uint32_t values = 8 + 2 + 5 * 12 + 4;  // where the doubles stand
    put(5, 2);
    // TIFF wants the entries in ascending order of tag. Type 3 is a 16-bit integer, used for width
    // and height; type 12 is a double.
    for (const auto& [tag, type] : {std::pair{256, 3}, {257, 3}, {274, 12}, {282, 12}, {296, 12}}) {
      put(tag, 2);
      put(type, 2);
      put(1, 4);
      // An entry has four bytes for its value. The width and height of 1 fit in there, but a
      // double does not, so its entry holds the offset where it stands.
      if (type == 3) put(1, 4);
      else put(values + 8 * (tag == 274 ? 0 : tag == 282 ? 1 : 2), 4);
    }
    // A zero offset says that no further directory follows.
    put(0, 4);
    for (int i = 0; i < 2; ++i) put(raw, 8);
    std::memcpy(&raw, &unit, sizeof raw);
    put(raw, 8);
    bytes += std::string(3, '\0');  // the pixel
    return scratch.write(name, bytes);
  };
  constexpr double noUnit = 1, inches = 2, centimetres = 3;
  struct Case {
    double value;
    double unit;
    std::optional<std::int64_t> dpi;
  };
  // Centimetres are multiplied by 2.54 and then rounded: 118 gives 299.72 and so 300, and 1 gives
  // 2.54 and so 3. A stored 72.5 is left out, so the test for a whole number comes before the
  // conversion. 4e18 fits a 64-bit integer, but 2.54 times as much does not, so the limit must
  // hold after the conversion too.
  const Case cases[] = {{300, inches, 300},
                        {118, centimetres, 300},
                        {1, centimetres, 3},
                        {300, noUnit, std::nullopt},
                        {std::numeric_limits<double>::infinity(), inches, std::nullopt},
                        {-std::numeric_limits<double>::infinity(), inches, std::nullopt},
                        {std::numeric_limits<double>::quiet_NaN(), inches, std::nullopt},
                        {1e300, inches, std::nullopt},
                        {4e18, centimetres, std::nullopt},
                        {72.5, inches, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " unit " << c.unit);
    const ImageMetadata metadata = ImageMetadata::read(tiff("values.tif", c.value, c.unit));
    EXPECT_EQ(metadata.dpi, c.dpi);
    // The orientation carries the same double, so a value unfit as a resolution in inches must be
    // refused there too. The other cases without a result are excluded because 300 and 4e18 are
    // whole numbers that fit an integer.
    if (!c.dpi && c.unit == inches) EXPECT_FALSE(metadata.orientation);
  }

  struct Density {
    const char* unit;
    int value;
    std::optional<std::int64_t> dpi;
  };
  // JFIF counts its units from zero: 0 is none, 1 is inches and 2 is centimetres, one less than in
  // TIFF. The expected results match those of the TIFF cases.
  for (const Density& d : {Density{"1", 300, 300}, Density{"2", 118, 300}, Density{"0", 300, std::nullopt}}) {
    SCOPED_TRACE(d.unit);
    const std::filesystem::path file =
        photo("density.jpg", {QStringLiteral("-JFIF:ResolutionUnit#=%1").arg(QLatin1String(d.unit)),
                              QStringLiteral("-JFIF:XResolution=%1").arg(d.value),
                              QStringLiteral("-JFIF:YResolution=%1").arg(d.value)});
    // Confirms that exiftool stored the intended unit; otherwise the density check below would
    // prove nothing.
    EXPECT_EQ(tagText(exiftoolTags(file), "ResolutionUnit"), d.unit);
    EXPECT_EQ(ImageMetadata::read(file).dpi, d.dpi);
  }
}

TEST(ImageMetadataTexts, ExposureOrientationAndDates) {
  // Below one second the reciprocal is rounded: 1 / 0.3 is 3.33 and gives "1/3 s". From one second
  // on, one decimal is shown. Zero and negative times have no text. For 1e-20 the reciprocal would
  // be 1e20, beyond a 64-bit integer, so the number itself is printed.
  const std::pair<double, std::optional<std::string>> exposures[] = {
      {0.004, "1/250 s"}, {0.3, "1/3 s"}, {2, "2.0 s"}, {1, "1.0 s"}, {0, std::nullopt}, {-1, std::nullopt},
      {1e-20, "1e-20 s"}};
  for (const auto& [seconds, text] : exposures) EXPECT_EQ(ImageMetadata::exposureText(seconds), text) << seconds;

  // Values 2 and 7 share one name, and a value outside the EXIF range of 1 to 8 is shown with its
  // number.
  const std::pair<int, const char*> orientations[] = {{1, "Normal"},
                                                      {2, "Mirrored"},
                                                      {7, "Mirrored"},
                                                      {3, "Rotated 180\u00B0"},
                                                      {6, "Rotated 90\u00B0 clockwise"},
                                                      {8, "Rotated 90\u00B0 anticlockwise"},
                                                      {9, "Orientation 9"}};
  for (const auto& [value, name] : orientations) EXPECT_EQ(ImageMetadata::orientationName(value), name);

  // The EXIF text names no time zone and is read as local time. The expected text is built from
  // local time as well, so the test holds in any zone.
  const QDateTime local(QDate(2023, 4, 2), QTime(10, 0, 0), Qt::LocalTime);
  EXPECT_EQ(ImageMetadata::readableDate("2023:04:02 10:00:00"),
            Format::fullDate(Date::fromSecondsSince1970(static_cast<double>(local.toSecsSinceEpoch()))));
  // Text that does not match the EXIF pattern exactly comes back unchanged instead of being
  // dropped. That covers other separators, a month of 13, a trailing Z and the empty string.
  for (const char* malformed : {"2023-04-02 10:00:00", "2023:13:02 10:00:00", "yesterday", "", "2023:04:02 10:00:00Z"})
    EXPECT_EQ(ImageMetadata::readableDate(malformed), malformed);
}

}  // namespace
}  // namespace vb
