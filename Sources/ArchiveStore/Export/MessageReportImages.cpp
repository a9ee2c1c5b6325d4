// The message's own pictures carried into its printable page as data: URLs, large ones
// scaled down with libvips first.
#include <vips/vips.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>

#include "ArchiveStore/Export/MessageReport.h"
#include "Foundation/Base64.h"
#include "Foundation/Unicode.h"
#include "MailCore/ParsedMessage.h"

namespace vb {

namespace {

constexpr std::size_t largestUnchangedPicture = 524288;
constexpr int longerSide = 1400;
constexpr int jpegQuality = 78;
// A picture larger than this is not decoded at all: a few compressed bytes can announce
// an image that would take gigabytes and minutes to scale.
constexpr double mostPixels = 100e6;

// libvips once per process: only the loaders that are fuzzed and maintained for hostile
// input (pictures come from strangers' mail), no operation cache (each picture is seen
// once), and one thread per picture, because pictures are scaled side by side already.
bool vipsReady() {
  static const bool ready = [] {
    if (VIPS_INIT("vellumbox") != 0) {
      vips_error_clear();
      return false;
    }
    vips_block_untrusted_set(TRUE);
    vips_cache_set_max(0);
    vips_concurrency_set(1);
    return true;
  }();
  return ready;
}

struct ImageReference {
  VipsImage* image = nullptr;
  ~ImageReference() {
    if (image) g_object_unref(image);
  }
};

// Characters that may continue a content ID: "cid:logo" must not be taken for the start of "cid:logo2".
bool continuesContentID(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%*+-/=?^_`{|}~.@").find(c) != std::string_view::npos;
}

std::string replacingReferences(std::string_view html, const std::string& reference, const std::string& url,
                                bool whole) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = html.find(reference); at != std::string_view::npos; at = html.find(reference, at + 1)) {
    const std::size_t end = at + reference.size();
    if (whole && end < html.size() && continuesContentID(html[end])) continue;
    out.append(html.substr(copied, at - copied));
    out += url;
    copied = end;
    at = end - 1;
  }
  out.append(html.substr(copied));
  return out;
}

}  // namespace

MessageReport::PrintablePicture MessageReport::forPrinting(Bytes bytes, std::string mediaType) {
  if (bytes.size() <= largestUnchangedPicture || !vipsReady()) return {std::move(bytes), std::move(mediaType)};
  const auto unchanged = [&] {
    vips_error_clear();
    return PrintablePicture{std::move(bytes), std::move(mediaType)};
  };
  {
    // Reading the header only decodes no pixels.
    ImageReference header{vips_image_new_from_buffer(bytes.data(), bytes.size(), "", nullptr)};
    if (!header.image) return unchanged();
    if (static_cast<double>(vips_image_get_width(header.image)) * vips_image_get_height(header.image) > mostPixels)
      return unchanged();
  }
  ImageReference thumbnail;
  if (vips_thumbnail_buffer(bytes.data(), bytes.size(), &thumbnail.image, longerSide, "height", longerSide, "size",
                            VIPS_SIZE_DOWN, nullptr) != 0)
    return unchanged();
  ImageReference flattened;
  VipsImage* opaque = thumbnail.image;
  if (vips_image_hasalpha(thumbnail.image)) {
    // JPEG has no transparency: transparent parts become paper white, not black.
    VipsArrayDouble* white = vips_array_double_newv(3, 255.0, 255.0, 255.0);
    const int failed = vips_flatten(thumbnail.image, &flattened.image, "background", white, nullptr);
    vips_area_unref(VIPS_AREA(white));
    if (failed != 0) return unchanged();
    opaque = flattened.image;
  }
  void* buffer = nullptr;
  std::size_t length = 0;
  if (vips_jpegsave_buffer(opaque, &buffer, &length, "Q", jpegQuality, "strip", TRUE, nullptr) != 0) return unchanged();
  Bytes jpeg(static_cast<const char*>(buffer), length);
  g_free(buffer);
  if (jpeg.empty() || jpeg.size() >= bytes.size()) return unchanged();
  return {std::move(jpeg), "image/jpeg"};
}

std::string MessageReport::embeddingInlineImages(std::string_view html, const ParsedMessage& parsed, ByteView raw,
                                                 std::int64_t budget) {
  struct Candidate {
    std::string contentID;
    std::string mediaType;
    Bytes bytes;
  };
  std::vector<Candidate> candidates;
  parsed.root().walk([&](const MIMEPart& part) {
    const std::optional<std::string> id = part.contentID();
    if (!id || id->empty()) return;
    std::string type = unicode::asciiLowercased(part.contentType().value);
    if (!type.starts_with("image/")) return;
    if (html.find("cid:" + *id) == std::string_view::npos && html.find("cid:%22" + *id + "%22") == std::string_view::npos)
      return;
    Bytes bytes = part.decodedBody(raw);
    if (!bytes.empty()) candidates.push_back({*id, std::move(type), std::move(bytes)});
  });
  if (candidates.empty()) return std::string(html);

  // Each slot is written by the one worker that took its index; the substitutions below
  // run in candidate order, so the result does not depend on which picture is done first.
  std::vector<PrintablePicture> printable(candidates.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < candidates.size(); i = next++) {
      try {
        printable[i] = forPrinting(candidates[i].bytes, candidates[i].mediaType);
      } catch (const std::exception&) {
        printable[i] = {candidates[i].bytes, candidates[i].mediaType};
      }
    }
  };
  const std::size_t workers =
      std::min<std::size_t>(candidates.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();

  std::string out(html);
  std::int64_t total = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const auto size = static_cast<std::int64_t>(printable[i].bytes.size());
    if (size > budget - total) continue;
    total += size;
    std::string url = "data:" + printable[i].mediaType + ";base64,";
    const std::size_t prefix = url.size();
    url.resize(prefix + base64::encodedLength(printable[i].bytes.size()));
    base64::encodeInto(printable[i].bytes, url.data() + prefix);
    const std::string& id = candidates[i].contentID;
    out = replacingReferences(out, "cid:%22" + id + "%22", url, false);
    out = replacingReferences(out, "cid:" + id, url, true);
  }
  return out;
}

}  // namespace vb
