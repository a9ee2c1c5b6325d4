#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "ArchiveStore/Catalog/CatalogRows.h"
#include "ArchiveStore/Catalog/SmartFolder.h"
#include "ArchiveStore/Core/ArchiveManifest.h"
#include "ArchiveStore/Storage/ArchiveLock.h"
#include "ArchiveStore/Storage/MessageRecord.h"
#include "Support/HostileJSON.h"

namespace vb {
namespace {

constexpr JSONDateForm dates = JSONDateForm::secondsSince1970;

// A stored form's valid text and its reader; the reader returns false (or throws its
// own error, caught here) when it refuses the text.
struct Reader {
  const char* name;
  std::string valid;
  std::function<bool(std::string_view)> reads;
};

template <class Error, class Read>
std::function<bool(std::string_view)> throwing(Read read) {
  return [read](std::string_view text) {
    try {
      read(text);
      return true;
    } catch (const Error&) {
      return false;
    }
  };
}

TEST(HostileJSON, ArchiveReadersRefuseDeepNestingAndTooManyKeys) {
  const SmartFolder folder = SmartFolder::makeNew(0, Date{1700000000});
  ArchiveTag tag;
  tag.name = "Steuer";
  tag.colour = "red";
  MessageNote note;
  note.body = "text";
  ArchiveLock::Holder holder;
  holder.processID = 42;
  holder.hostName = "host";

  const Reader readers[] = {
      {"manifest", ArchiveManifest::makeNew("A", RetentionPolicy(), CompressionEffort::balanced).encode(),
       throwing<DecodingError>([](std::string_view t) { ArchiveManifest::decode(t); })},
      {"smart folder", folder.toJSON(dates),
       throwing<DecodingError>([](std::string_view t) { SmartFolder::fromJSON(t, dates); })},
      {"tag", tag.toJSON(dates), throwing<DecodingError>([](std::string_view t) { ArchiveTag::fromJSON(t, dates); })},
      {"note", note.toJSON(dates),
       throwing<DecodingError>([](std::string_view t) { MessageNote::fromJSON(t, dates); })},
      {"base64 recipe", Base64Recipe{}.toJSON(),
       throwing<std::invalid_argument>([](std::string_view t) { Base64Recipe::fromJSON(t); })},
      {"lock holder", holder.jsonText(),
       [](std::string_view t) { return ArchiveLock::Holder::fromJSONText(t).has_value(); }},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.name);
    EXPECT_TRUE(reader.reads(reader.valid));
    EXPECT_FALSE(reader.reads(testing::withDeepMember(reader.valid)));
    EXPECT_FALSE(reader.reads(testing::withManyKeys(reader.valid)));
  }
}

}  // namespace
}  // namespace vb
