#include "MailFormats/Preview/FileSymbol.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "Foundation/Unicode.h"

namespace vb {

namespace {

const std::unordered_map<std::string_view, std::string_view>& extensionTable() {
  static const auto table = [] {
    const std::pair<std::string_view, std::vector<std::string_view>> groups[] = {
        {"doc.richtext", {"pdf"}},
        {"photo", {"png", "jpg", "jpeg", "gif", "heic", "heif", "tiff", "tif", "bmp", "webp", "svg", "ico", "raw",
                   "cr2", "nef", "dng", "avif"}},
        {"shippingbox", {"zip", "tar", "gz", "bz2", "xz", "7z", "rar", "tgz", "zst", "lz", "cab"}},
        {"tablecells", {"csv", "tsv", "xls", "xlsx", "xlsm", "ods", "numbers"}},
        {"doc.text", {"doc", "docx", "odt", "rtf", "pages", "wpd"}},
        {"doc.plaintext", {"txt", "md", "markdown", "log", "nfo", "readme"}},
        {"rectangle.on.rectangle", {"ppt", "pptx", "odp", "key"}},
        {"envelope", {"eml", "emlx", "msg", "mbox", "olm", "pst", "ost"}},
        {"calendar", {"ics", "ical", "vcs"}},
        {"person.crop.rectangle", {"vcf", "vcard"}},
        {"waveform", {"mp3", "wav", "m4a", "aac", "flac", "ogg", "aiff", "wma", "opus"}},
        {"film", {"mp4", "mov", "avi", "mkv", "wmv", "m4v", "webm", "mpg", "mpeg", "flv"}},
        {"globe", {"html", "htm", "xhtml"}},
        {"curlybraces", {"xml", "json", "yaml", "yml", "toml", "ini", "plist", "csv-schema"}},
        {"chevron.left.forwardslash.chevron.right", {"js", "ts", "swift", "py", "rb", "php", "java", "c", "h", "cpp",
                                                     "cs", "go", "rs", "kt", "pl", "lua", "r", "m", "mm"}},
        {"terminal", {"sh", "bash", "zsh", "command", "bat", "ps1"}},
        {"cylinder", {"sql", "db", "sqlite", "sqlite3", "mdb", "accdb"}},
        {"seal", {"p7s", "p7m", "pem", "cer", "crt", "der", "pfx", "p12", "asc", "sig", "gpg", "pgp"}},
        {"key", {"key-file", "ppk", "pub"}},
        {"externaldrive", {"dmg", "iso", "img", "vhd", "vmdk"}},
        {"gearshape", {"exe", "msi", "app", "pkg", "deb", "rpm", "apk", "jar"}},
        {"textformat", {"ttf", "otf", "woff", "woff2", "eot", "fon"}},
        {"book", {"epub", "mobi", "azw", "azw3", "djvu"}},
        {"paintpalette", {"psd", "ai", "indd", "sketch", "fig", "xd", "afphoto", "afdesign"}},
        {"ruler", {"dwg", "dxf", "step", "stp", "iges"}},
        {"cube", {"stl", "obj", "fbx", "3mf", "blend", "gltf", "glb"}},
        {"arrow.down.circle", {"torrent"}},
        {"map", {"gpx", "kml", "kmz", "geojson"}},
        {"point.3.connected.trianglepath.dotted", {"ttl", "rdf", "owl"}},
    };
    std::unordered_map<std::string_view, std::string_view> map;
    for (const auto& [symbol, extensions] : groups)
      for (auto extension : extensions) map.emplace(extension, symbol);
    return map;
  }();
  return table;
}

struct MIMERule {
  bool prefix;  // a prefix test, else a substring test
  std::string_view text;
  std::string_view symbol;
};

constexpr MIMERule mimeRules[] = {
    {true, "image/", "photo"},
    {true, "audio/", "waveform"},
    {true, "video/", "film"},
    {true, "font/", "textformat"},
    {false, "pdf", "doc.richtext"},
    {false, "pkcs7", "seal"},
    {false, "pkix", "seal"},
    {false, "x-x509", "seal"},
    {false, "zip", "shippingbox"},
    {false, "compressed", "shippingbox"},
    {false, "x-tar", "shippingbox"},
    {false, "gzip", "shippingbox"},
    {false, "spreadsheet", "tablecells"},
    {false, "excel", "tablecells"},
    {false, "csv", "tablecells"},
    {false, "presentation", "rectangle.on.rectangle"},
    {false, "powerpoint", "rectangle.on.rectangle"},
    {false, "word", "doc.text"},
    {false, "opendocument.text", "doc.text"},
    {false, "rtf", "doc.text"},
    {false, "calendar", "calendar"},
    {false, "vcard", "person.crop.rectangle"},
    {false, "rfc822", "envelope"},
    {false, "message/", "envelope"},
    {false, "html", "globe"},
    {false, "json", "curlybraces"},
    {false, "xml", "curlybraces"},
    {false, "javascript", "terminal"},
    {false, "x-sh", "terminal"},
    {true, "text/", "doc.plaintext"},
    {false, "ms-tnef", "shippingbox"},
};

// The part of the last path component after its last dot; none for a name that only
// begins with a dot or ends with one.
std::string_view pathExtension(std::string_view filename) {
  auto slash = filename.find_last_of('/');
  if (slash != std::string_view::npos) filename.remove_prefix(slash + 1);
  auto dot = filename.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return filename.substr(dot + 1);
}

}  // namespace

std::optional<std::string> FileSymbol::byExtension(std::string_view extension) {
  auto found = extensionTable().find(extension);
  if (found == extensionTable().end()) return std::nullopt;
  return std::string(found->second);
}

std::optional<std::string> FileSymbol::byMIME(std::string_view mimeType) {
  for (const auto& rule : mimeRules)
    if (rule.prefix ? mimeType.starts_with(rule.text) : mimeType.find(rule.text) != std::string_view::npos)
      return std::string(rule.symbol);
  return std::nullopt;
}

std::string FileSymbol::name(const std::optional<std::string>& filename, const std::optional<std::string>& mimeType) {
  if (filename)
    if (auto symbol = byExtension(unicode::lowercased(pathExtension(*filename)))) return *symbol;
  if (mimeType)
    if (auto symbol = byMIME(unicode::lowercased(*mimeType))) return *symbol;
  if (filename && unicode::lowercased(*filename) == "winmail.dat") return "shippingbox";
  return "doc";
}

}  // namespace vb
