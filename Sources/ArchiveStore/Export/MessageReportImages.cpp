// The message's own pictures carried into its printable page as data: URLs, large ones
// scaled down with libvips first.
#include <vips/vips.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <limits>
#include <thread>
#include <unordered_map>

#include "ArchiveStore/Export/MessageReport.h"
#include "Foundation/Base64.h"
#include "Foundation/Unicode.h"
#include "MailCore/ParsedMessage.h"

namespace vb {

namespace {

constexpr int longerSide = 1400;
constexpr int jpegQuality = 78;
// A picture whose samples take more than this once decoded is not decoded at all: a few
// compressed bytes can announce an image that would take gigabytes and minutes to scale.
// A JPEG counts at the size it is shrunk to while it loads, a progressive one at its
// full size.
constexpr double mostDecodedBytes = 64.0 * 1024 * 1024;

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
    vips_cache_set_max_mem(0);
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

// Whether a JPEG's frame is progressive (SOF2, SOF6, SOF10 or SOF14): found by walking its
// marker segments up to the first frame or scan header.
bool isProgressiveJPEG(ByteView jpeg) {
  if (!jpeg.starts_with("\xFF\xD8")) return false;
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (static_cast<unsigned char>(jpeg[at]) != 0xFF) return false;
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (isFrame) return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    if (marker == 0xDA) return false;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    at += 2 + (static_cast<std::size_t>(static_cast<unsigned char>(jpeg[at + 2])) << 8 |
               static_cast<unsigned char>(jpeg[at + 3]));
  }
  return false;
}

// What the picture's samples take once decoded for scaling, from its header alone.
double decodedBytes(VipsImage* header, ByteView bytes) {
  const double width = vips_image_get_width(header), height = vips_image_get_height(header);
  const double samples = width * height * vips_image_get_bands(header);
  double decoded = samples * static_cast<double>(vips_format_sizeof(vips_image_get_format(header)));
  const char* loader = nullptr;
  if (vips_image_get_string(header, VIPS_META_LOADER, &loader) == 0 && std::string_view(loader).starts_with("jpegload")) {
    // libjpeg keeps a 16-bit coefficient for every sample of a progressive picture at its
    // full size, however small the picture it then decodes.
    if (isProgressiveJPEG(bytes)) return std::max(decoded, samples * 2);
    // libjpeg decodes at 1/2, 1/4 or 1/8 of the size when the scaled picture is that small.
    double shrink = 1;
    while (shrink < 8 && std::max(width, height) / (shrink * 2) >= longerSide) shrink *= 2;
    decoded /= shrink * shrink;
  }
  return decoded;
}

// The loaders give up on the first error in a picture instead of reading on past it:
// what a damaged picture would still make is not worth the work it can cost.
constexpr const char* loaderOptions = "fail_on=error";

// The most one chunk of a PNG other than its image data may announce: what libpng allows
// such a chunk by default.
constexpr std::uint32_t mostPNGChunkBytes = 8'000'000;

std::uint32_t bigEndian32(ByteView bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// Whether a PNG's chunks, from its signature to its end chunk, each announce a length
// within the limits of the PNG format and of libpng and lie within the bytes. A damaged
// chunk can announce gigabytes, which a decoder set to read on past errors then tries to
// read and allocate. Bytes that are no PNG pass: their loaders have limits of their own.
bool chunksFit(ByteView picture) {
  constexpr std::string_view signature = "\x89PNG\r\n\x1A\n";
  if (!picture.starts_with(signature)) return true;
  for (std::size_t at = signature.size(); picture.size() - at >= 12;) {
    const std::uint32_t length = bigEndian32(picture, at);
    const std::string_view type = picture.substr(at + 4, 4);
    if (length > 0x7FFF'FFFF || length > picture.size() - at - 12) return false;
    if (type != "IDAT" && length > mostPNGChunkBytes) return false;
    if (type == "IEND") return true;
    at += 12 + length;
  }
  return false;  // cut short before its end
}

// Characters that may continue a content ID: "cid:logo" must not be taken for the start of "cid:logo2".
bool continuesContentID(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%*+-/=?^_`{|}~.@").find(c) != std::string_view::npos;
}

// An image part of the message that the HTML names by "cid:".
struct NamedPicture {
  const MIMEPart* part = nullptr;
  std::string mediaType;
  std::int64_t references = 0;
  std::string url;  // empty: the references stay as they are
};

// One "cid:" reference (plain, or with its ID in quotes as "cid:%22…%22") to a picture.
struct PictureReference {
  std::size_t begin = 0, end = 0;
  NamedPicture* picture = nullptr;
};

// Every reference to one of the pictures, in one pass over the HTML: the text between
// "cid:%22" and the next "%22" within the longest ID, else the longest run of characters
// that may continue an ID.
std::vector<PictureReference> pictureReferences(std::string_view html,
                                                std::unordered_map<std::string, NamedPicture>& pictures,
                                                std::size_t longestID) {
  std::vector<PictureReference> found;
  const auto named = [&](std::string_view id) -> NamedPicture* {
    const auto picture = pictures.find(std::string(id));
    return picture == pictures.end() ? nullptr : &picture->second;
  };
  for (std::size_t at = html.find("cid:"); at != std::string_view::npos; at = html.find("cid:", at + 1)) {
    const std::size_t start = at + 4;
    if (html.substr(start, 3) == "%22") {
      const std::size_t close = html.substr(start + 3, longestID + 3).find("%22");
      if (close != std::string_view::npos)
        if (NamedPicture* picture = named(html.substr(start + 3, close))) {
          found.push_back({at, start + close + 6, picture});
          at = found.back().end - 1;
          continue;
        }
    }
    std::size_t end = start;
    while (end < html.size() && continuesContentID(html[end])) ++end;
    if (NamedPicture* picture = named(html.substr(start, end - start))) found.push_back({at, end, picture});
    if (end > start) at = end - 1;
  }
  return found;
}

}  // namespace

MessageReport::PrintablePicture MessageReport::forPrinting(Bytes bytes, std::string mediaType) {
  if (bytes.size() <= largestUnchangedPicture || !vipsReady()) return {std::move(bytes), std::move(mediaType)};
  const auto unchanged = [&] {
    vips_error_clear();
    return PrintablePicture{std::move(bytes), std::move(mediaType)};
  };
  if (!chunksFit(bytes)) return unchanged();
  {
    // Reading the header only decodes no pixels.
    ImageReference header{vips_image_new_from_buffer(bytes.data(), bytes.size(), loaderOptions, nullptr)};
    if (!header.image) return unchanged();
    if (decodedBytes(header.image, bytes) > mostDecodedBytes) return unchanged();
  }
  ImageReference thumbnail;
  if (vips_thumbnail_buffer(bytes.data(), bytes.size(), &thumbnail.image, longerSide, "height", longerSide, "size",
                            VIPS_SIZE_DOWN, "option_string", loaderOptions, nullptr) != 0)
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
  // The first image part of each content ID, in MIME-tree order; nothing decoded yet.
  std::unordered_map<std::string, NamedPicture> pictures;
  std::vector<NamedPicture*> inOrder;
  std::size_t longestID = 0;
  parsed.root().walk([&](const MIMEPart& part) {
    std::optional<std::string> id = part.contentID();
    if (!id || id->empty()) return;
    std::string type = unicode::asciiLowercased(part.contentType().value);
    if (!type.starts_with("image/")) return;
    longestID = std::max(longestID, id->size());
    const auto [picture, added] = pictures.try_emplace(std::move(*id), NamedPicture{&part, std::move(type), 0, {}});
    if (added) inOrder.push_back(&picture->second);
  });
  if (pictures.empty()) return std::string(html);
  const std::vector<PictureReference> references = pictureReferences(html, pictures, longestID);
  for (const PictureReference& reference : references) ++reference.picture->references;
  std::erase_if(inOrder, [](const NamedPicture* picture) { return picture->references == 0; });

  // Each picture costs the budget once, with its printable bytes. Every reference gets its
  // own copy of the data URL, though, so the copies together are held to a bound of their
  // own: a small picture named a hundred thousand times must not make gigabytes of page.
  // A picture goes in with all its copies or not at all. The pictures are decoded and made
  // printable a few side by side, and only while the budget has room: those past it cost
  // no work. Each slot is written by the one worker that took its index, and the budget is
  // charged in MIME-tree order, so the result does not depend on which picture is done first.
  const std::size_t workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::int64_t left = budget;
  std::int64_t copiesLeft = budget > std::numeric_limits<std::int64_t>::max() / inlineImageCopiesPerBudget
                                ? std::numeric_limits<std::int64_t>::max()
                                : budget * inlineImageCopiesPerBudget;
  for (std::size_t first = 0; first < inOrder.size() && left > 0; first += workers) {
    const std::size_t count = std::min(workers, inOrder.size() - first);
    std::vector<PrintablePicture> printable(count);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
      for (std::size_t i = next++; i < count; i = next++) {
        const NamedPicture& picture = *inOrder[first + i];
        // The budget above bounds the pictures; decoding one alone never outgrows its own.
        WorkMeter decoding("a picture", picture.part->rawBody(raw).size());
        Bytes bytes = picture.part->decodedBody(raw, decoding);
        if (bytes.empty()) continue;
        try {
          printable[i] = forPrinting(bytes, picture.mediaType);
        } catch (const std::exception&) {
          printable[i] = {std::move(bytes), picture.mediaType};
        }
      }
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < count; ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();

    for (std::size_t i = 0; i < count; ++i) {
      NamedPicture& picture = *inOrder[first + i];
      const auto size = static_cast<std::int64_t>(printable[i].bytes.size());
      if (size == 0 || size > left) continue;
      std::string url = "data:" + printable[i].mediaType + ";base64,";
      const std::size_t prefix = url.size();
      const auto urlSize = static_cast<std::int64_t>(prefix + base64::encodedLength(printable[i].bytes.size()));
      if (urlSize > copiesLeft / picture.references) continue;
      left -= size;
      copiesLeft -= urlSize * picture.references;
      url.resize(static_cast<std::size_t>(urlSize));
      base64::encodeInto(printable[i].bytes, url.data() + prefix);
      picture.url = std::move(url);
    }
  }

  std::string out;
  std::size_t copied = 0;
  for (const PictureReference& reference : references) {
    if (reference.picture->url.empty()) continue;
    out.append(html.substr(copied, reference.begin - copied));
    out += reference.picture->url;
    copied = reference.end;
  }
  out.append(html.substr(copied));
  return out;
}

}  // namespace vb
