// The work meter over the readers of the attachment previews. Each reader gets an input of
// the shape that costs it most, at scale 1 and at scale 16: the first is read whole
// within its budget, the second stops with the meter's message naming the input.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "MailFormats/Attachments/Containers.h"
#include "MailFormats/Preview/DelimitedText.h"
#include "MailFormats/Preview/ICalendar.h"
#include "Support/PeakHeap.h"
#include "ZipTestSupport.h"

namespace vb {
namespace {

// What a compressed input of scale 1 unpacks to: small enough that the container's
// allowance covers unpacking it and handing it out.
constexpr std::size_t unpacked = std::size_t{512} << 10;

// One ustar member holding `size` zero bytes.
Bytes tarOfZeros(std::size_t size) {
  Bytes header(512, '\0');
  header.replace(0, 9, "zeros.bin");
  char octal[12];
  std::snprintf(octal, sizeof octal, "%011zo", size);
  header.replace(124, 11, octal);
  header[156] = '0';
  header.replace(257, 5, "ustar");
  return header + Bytes((size + 511) / 512 * 512, '\0') + Bytes(1024, '\0');
}

// A calendar whose one zone changes every Sunday, and `events` events each so many years
// after the one before that placing it walks the zone's rules anew.
Bytes farApartEvents(int events) {
  Bytes text =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:Far\r\nBEGIN:STANDARD\r\n"
      "DTSTART:16010101T030000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\n"
      "RRULE:FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYDAY=SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
  for (int i = 0; i < events; ++i)
    text += "BEGIN:VEVENT\r\nDTSTART;TZID=Far:" + std::to_string(2000 + 300 * i) + "0101T100000\r\nEND:VEVENT\r\n";
  return text + "END:VCALENDAR\r\n";
}

// The inspection's note once the meter ran out, or the reason a member that could not be
// paid for gives; nothing when everything was read.
std::optional<std::string> inspectAndUnpack(const Bytes& bytes, const std::string& name) {
  const ContainerWork work = Containers::containerWork(name, bytes.size());
  const ContainerInspection inspection = Containers::inspect(bytes, name, work);
  if (work->isSpent()) return inspection.note;
  for (const ContainerEntry& entry : inspection.entries)
    if (entry.extractable && !entry.extract()) return entry.extractionStop().value_or("no reason given");
  return std::nullopt;
}

template <class Read>
std::optional<std::string> stopped(Read read) {
  try {
    read();
    return std::nullopt;
  } catch (const WorkMeter::Exhausted& spent) {
    return spent.what();
  }
}

struct Route {
  std::string reader;
  std::string name;  // the input's file name
  std::function<Bytes(int scale)> input;
  std::function<std::optional<std::string>(const Bytes&, const std::string& name)> read;
};

TEST(PreviewBudget, ScaleOneIsReadWholeAndScaleSixteenStopsNamingTheInput) {
  const auto zeros = [](int scale) { return Bytes(unpacked * static_cast<std::size_t>(scale), '\0'); };
  const std::vector<Route> routes{
      {"ZIP member", "zeros.zip",
       [&](int scale) { return testing::buildZip({{.name = "zeros.bin", .data = zeros(scale)}}); }, inspectAndUnpack},
      {"TAR in gzip", "zeros.tar.gz",
       [](int scale) { return testing::gzipped(tarOfZeros(unpacked * static_cast<std::size_t>(scale))); },
       inspectAndUnpack},
      {"gzip", "zeros.bin.gz", [&](int scale) { return testing::gzipped(zeros(scale)); }, inspectAndUnpack},
      {"bzip2", "zeros.bin.bz2",
       [](int scale) {
         return Bytes(testing::runTool("head -c " + std::to_string(unpacked * static_cast<std::size_t>(scale)) +
                                       " /dev/zero | bzip2 -c"));
       },
       inspectAndUnpack},
      {"iCalendar", "invitation.ics", farApartEvents,
       [](const Bytes& bytes, const std::string& name) {
         return stopped([&] {
           WorkMeter meter(name, bytes.size());
           EXPECT_EQ(ICalendar::parse(bytes, bytes.size(), meter, "UTC")->events.size(), 1u);
         });
       }},
      {"delimited text", "commas.csv",
       [](int scale) { return Bytes(64 * 1024 * static_cast<std::size_t>(scale), ','); },
       [](const Bytes& bytes, const std::string& name) {
         return stopped([&] {
           WorkMeter meter(name, bytes.size(), DelimitedText::workBudget);
           EXPECT_EQ(DelimitedText::parse(bytes, std::nullopt, meter)->rows.at(0).size(), bytes.size() + 1);
         });
       }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.reader);
    EXPECT_EQ(route.read(route.input(1), route.name), std::nullopt);
    const std::optional<std::string> message = route.read(route.input(16), route.name);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->starts_with(route.name + ": stopped reading: it takes more than ")) << *message;
    EXPECT_TRUE(message->ends_with(" bytes of work, more than its size can account for")) << *message;
  }
}

// Lines of 16,384 one-digit fields: each field a string of its own in the table. The
// digits vary, so that a ZIP archive keeps them at a fifth of their size or so.
Bytes wideTable(int scale) {
  Bytes text;
  std::uint32_t random = 1;
  for (int line = 0; line < 8 * scale; ++line)
    for (int i = 0; i < 16384; ++i) {
      random = random * 1103515245 + 12345;
      text += static_cast<char>('0' + (random >> 16) % 10);
      text += i + 1 < 16384 ? ',' : '\n';
    }
  return text;
}

// The table preview of a file, as the preview runs it; whether it was shown.
bool previewTable(ByteView bytes, const std::string& name) {
  try {
    WorkMeter meter(name, bytes.size(), DelimitedText::workBudget);
    return DelimitedText::parse(bytes, std::nullopt, meter).has_value();
  } catch (const WorkMeter::Exhausted&) {
    return false;
  }
}

TEST(PreviewBudget, PeakMemoryStaysWithinASmallMultipleOfWhatIsRead) {
  // What a preview may hold for an input of `size` bytes it reads (for a member of a
  // container, the member): at 64 MB, no more than 512 MB.
  const auto bound = [](std::size_t size) { return 6 * static_cast<std::uint64_t>(size) + (std::uint64_t{32} << 20); };
  struct Shape {
    const char* name;
    std::function<std::pair<bool, std::size_t>(int scale)> read;  // shown whole; bytes read
  };
  const std::vector<Shape> shapes{
      {"wide table",
       [](int scale) {
         const Bytes table = wideTable(scale);
         return std::pair(previewTable(table, "wide.csv"), table.size());
       }},
      {"wide table in a ZIP archive",
       [](int scale) {
         const Bytes zip = testing::buildZip({{.name = "wide.csv", .data = wideTable(scale)}});
         const ContainerWork work = Containers::containerWork("wide.zip", zip.size());
         const ContainerInspection inspection = Containers::inspect(zip, "wide.zip", work);
         const std::optional<Bytes> member = inspection.entries.at(0).extract();
         return std::pair(member && previewTable(*member, "wide.csv"), member ? member->size() : 0);
       }},
  };
  for (const Shape& shape : shapes)
    for (const int scale : {1, 16}) {
      SCOPED_TRACE(std::string(shape.name) + " ×" + std::to_string(scale));
      std::pair<bool, std::size_t> read;
      const std::uint64_t peak = testing::peakMemoryOf([&] { read = shape.read(scale); });
      std::printf("%-30s ×%-2d %9zu bytes read, peak %6.1f MB\n", shape.name, scale, read.second, peak / 1e6);
      if (scale == 1) EXPECT_TRUE(read.first);
      EXPECT_LE(peak, bound(read.second));
    }
}

}  // namespace
}  // namespace vb
