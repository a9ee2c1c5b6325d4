// The reading side of a portable export: the data/ scripts (manifest, list rows, bodies,
// word index) and the text operations they need. The page itself is PortableViewerPage.cpp.
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ArchiveStore/Catalog/CJKBigrams.h"
#include "ArchiveStore/Catalog/GermanFolding.h"
#include "ArchiveStore/Catalog/WordRule.h"
#include "ArchiveStore/Export/PortableExport.h"
#include "ArchiveStore/Export/PortableFiles.h"
#include "Foundation/FileIO.h"
#include "Foundation/Unicode.h"
#include "MailCore/RemoteContent.h"

namespace vb {

namespace fs = std::filesystem;

namespace {

using JSON = nlohmann::json;

// Goes by Unicode category, so "é" and "漢" count as letters too.
bool isLetterOrNumber(UChar32 c) { return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0; }

// A JSON text for a script: compact, "/" as is, invalid UTF-8 repaired, and "</" never
// standing in it, so that no HTML parser can take it for the end of a script.
std::string scriptJSON(const JSON& value) {
  std::string text = value.dump(-1, ' ', false, JSON::error_handler_t::replace);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // "</script>" becomes "<\/script>", which a script reads as the same text. In JSON a "<"
    // occurs only inside strings, where this escape is valid.
    if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/') out += '\\';
  }
  return out;
}

// A word as the archive's index holds it (WordRule).
std::string foldedWord(const std::string& word) { return WordRule::folded(word); }

// A word under each of its spellings, as the archive's index keeps it.
void addWord(std::set<std::string>& words, const std::string& word) {
  for (const std::string& spelling : GermanFolding::spellings(word)) {
    std::string folded = foldedWord(spelling);
    // Measured after folding, in visible characters, so a spelling that folds to a single one is
    // not indexed.
    if (unicode::graphemeCount(folded) >= 2) words.insert(std::move(folded));
  }
}

// Picks the index file for a word: "rechnung" goes to "r", "2024" to "0", "東京" to "_". The key
// ends up unescaped in a file name and in a quoted script string, so it must stay a single ASCII
// letter, "0" or "_".
std::string indexKey(const std::string& word) {
  if (word.empty()) return "_";
  const std::u32string scalars = unicode::decodeUTF8(word);
  if (scalars.empty()) return "_";
  const char32_t first = scalars.front();
  if (unicode::isNumber(first)) return "0";
  if (first < 0x80 && ((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
    return std::string(1, static_cast<char>(first));
  return "_";
}

// A header text as the viewer shows it: control and direction characters visible, as
// index.csv writes them, so that no name shows reversed or hides a part of itself.
std::string shown(const std::string& text) { return unicode::withVisibleControls(text, false); }

// The digest and the file path are left out when unknown, not written as null.
JSON attachmentJSON(const PortableAttachment& attachment) {
  JSON object = {{"name", shown(attachment.name)}, {"mime", attachment.mime}, {"size", attachment.size}};
  if (attachment.sha256) object["sha256"] = *attachment.sha256;
  if (attachment.file) object["file"] = *attachment.file;
  return object;
}

// The sender shown is the name, else the address, else "(unknown)". The keys "a" and "d" are
// missing when the message has no address or no date, so a reader must allow for that.
JSON listEntry(const PortableMessage& message) {
  JSON entry = {{"i", message.id},
                {"s", shown(message.subject)},
                {"f", shown(message.fromName ? *message.fromName
                                             : (message.fromAddress ? *message.fromAddress : std::string("(unknown)")))},
                {"t", message.dateText},
                {"m", shown(message.folder)},
                {"z", message.size},
                {"n", message.attachments.size()},
                {"p", shown(message.snippet)},
                {"e", message.file}};
  if (message.fromAddress) entry["a"] = shown(*message.fromAddress);
  if (message.date) entry["d"] = *message.date;
  return entry;
}

// Text and HTML are passed on unchanged, while the addresses and the account go through shown().
JSON body(const PortableMessage& message) {
  JSON object = {{"text", message.text},
                 {"to", shown(message.to)},
                 {"cc", shown(message.cc)},
                 {"sha256", message.sha256},
                 {"account", shown(message.account)},
                 {"retentionClass", message.retentionClass}};
  if (message.html) object["html"] = *message.html;
  if (message.expiresAt) object["expiresAt"] = *message.expiresAt;
  JSON attachments = JSON::array();
  for (const PortableAttachment& attachment : message.attachments) attachments.push_back(attachmentJSON(attachment));
  object["attachments"] = std::move(attachments);
  if (message.html && !message.html->empty()) {
    const RemoteContentSummary summary = RemoteContentScanner::scan(*message.html);
    if (summary.count() > 0) {
      std::vector<std::string> hosts = summary.hosts();
      // At most 12 hosts are listed, but "n" and "t" still come from the whole summary.
      if (hosts.size() > 12) hosts.resize(12);
      object["remote"] = {{"n", summary.count()}, {"t", summary.trackerCount()}, {"h", hosts}};
    }
  }
  return object;
}

void writeScript(const fs::path& path, const std::string& text) { portablefiles::createNew(path, text); }

}  // namespace

// Reads scalar by scalar into two buffers, of which at most one is filled: `current` for a word,
// `run` for characters indexed in pairs. A character of the other kind closes the open buffer, so
// "abc東京" yields the word and the pair separately.
std::set<std::string> PortableExport::tokens(const std::string& text) {
  // The page's tokensOf, step by step, so that both read a text alike.
  std::set<std::string> words;
  std::string current;
  // Counts word characters without their marks; both the minimum of 2 and the limit of 41 refer to
  // this number.
  std::size_t currentScalars = 0;
  std::vector<std::u32string> run;  // a script written without spaces, indexed as pairs of characters
  const auto endWord = [&] {
    if (currentScalars >= 2) addWord(words, current);
    current.clear();
    currentScalars = 0;
  };
  const auto endRun = [&] {
    for (const std::u32string& piece : CJKBigrams::pieces(run)) {
      std::string utf8;
      for (char32_t c : piece) utf8 += unicode::encodeUTF8(c);
      if (std::string folded = foldedWord(utf8); !folded.empty()) words.insert(std::move(folded));
    }
    run.clear();
  };
  for (char32_t scalar : unicode::decodeUTF8(WordRule::normalForm(text))) {
    // Skipped before any other test, so an invisible character inside a word does not split it.
    if (WordRule::isInvisible(scalar)) continue;
    // A mark joins the character before it, in whichever buffer is open; with nothing before it,
    // it is dropped.
    if (WordRule::isMark(scalar)) {
      if (!run.empty())
        run.back() += scalar;
      else if (currentScalars > 0)
        current += unicode::encodeUTF8(scalar);
      continue;
    }
    if (WordRule::isRunCharacter(scalar)) {
      endWord();
      run.emplace_back(1, scalar);
      continue;
    }
    endRun();
    if (WordRule::isWordCharacter(scalar)) {
      current += unicode::encodeUTF8(scalar);
      ++currentScalars;
      // A longer word is split, not cut off: 50 letters give one word of 41 and one of 9.
      if (currentScalars >= 41) endWord();
    } else {
      endWord();
    }
  }
  // The end of the text closes whichever buffer is still open.
  endWord();
  endRun();
  return words;
}

std::string PortableExport::escapeJS(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  // Going byte by byte is enough: the escaped characters are ASCII, and no byte of a longer UTF-8
  // sequence equals one.
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default: out += c;
    }
  }
  // Line and paragraph separators end a line in older script engines.
  std::string safe;
  safe.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 3, "\xE2\x80\xA8") == 0) {
      safe += "\\u2028";
      // With the loop's own step this passes over all three bytes of the separator.
      i += 2;
    } else if (out.compare(i, 3, "\xE2\x80\xA9") == 0) {
      safe += "\\u2029";
      i += 2;
    } else {
      safe += out[i];
    }
  }
  return safe;
}

// Works on visible characters, so an emoji built from several scalars becomes one "_".
// "../Rechnung März.pdf" turns into "_._Rechnung_März.pdf": the slash and the space are replaced,
// then the leading dot.
std::string PortableExport::safeFileName(const std::string& name) {
  std::string kept;
  // Repaired first, so that stray bytes cannot reach the file name.
  for (const std::string& character : unicode::graphemes(unicode::repairUTF8(name))) {
    const std::u32string scalars = unicode::decodeUTF8(character);
    bool allowed = !scalars.empty();
    for (std::size_t i = 0; i < scalars.size() && allowed; ++i) {
      const char32_t c = scalars[i];
      // A base letter or digit may carry combining marks; nothing else passes.
      allowed = i == 0 ? (isLetterOrNumber(static_cast<UChar32>(c)) || c == '.' || c == '-' || c == '_')
                       : (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0;
    }
    kept += allowed ? character : "_";
  }
  // No hidden file, no "..".
  if (!kept.empty() && kept.front() == '.') kept.front() = '_';
  // Each turn removes one dot, so the loop ends: "a...b" becomes "a._.b".
  for (std::size_t at; (at = kept.find("..")) != std::string::npos;) kept[at + 1] = '_';
  if (kept.empty()) return "attachment";
  // Two limits apply, both cutting between visible characters. 80 characters of three bytes each
  // make 240 bytes, so the loop below goes on down to 66 characters, or 198 bytes.
  kept = unicode::prefixGraphemes(kept, 80);
  // Within every file system's limit of 255 bytes, with room for a prefix.
  while (kept.size() > 200) kept = unicode::prefixGraphemes(kept, unicode::graphemeCount(kept) - 1);
  // Names the other common systems reserve for devices.
  std::string stem = unicode::asciiLowercased(kept.substr(0, kept.find('.')));
  static const std::set<std::string> reserved{"con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4",
                                               "com5", "com6", "com7", "com8", "com9", "lpt1", "lpt2", "lpt3",
                                               "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
  // The stem ends at the first dot, since a reserved name stays reserved with an extension:
  // "CON.tar.gz" becomes "_CON.tar.gz".
  if (reserved.count(stem)) kept.insert(0, "_");
  return kept;
}

PortableExport::WrittenViewer PortableExport::writeViewer(const std::vector<PortableMessage>& messages,
                                                          const Options& options, const std::string& archiveName,
                                                          bool truncated,
                                                          const std::vector<SmartFolderMembership>& smartFolders,
                                                          const fs::path& destination) {
  const fs::path data = destination / "data";
  fileio::createPrivateDirectories(data);

  std::vector<std::string> folderNames;
  // Keyed by the raw name, not the shown one, so two folders that merely look alike keep separate
  // numbers.
  std::map<std::string, std::size_t> folderIndex;
  // Three lists in message order, one element per message. With the first message in INBOX and
  // Work and the second in Work, the folders are ["INBOX","Work"] and folderOf is [[0,1],[1]].
  JSON folderOf = JSON::array(), dates = JSON::array(), files = JSON::array();
  for (const PortableMessage& message : messages) {
    const std::vector<std::string> names =
        message.folders.empty() ? std::vector<std::string>{message.folder} : message.folders;
    JSON indexes = JSON::array();
    for (const std::string& name : names) {
      // A known name keeps its number; a new one takes the next, which is also its place in
      // folderNames.
      auto [at, added] = folderIndex.emplace(name, folderNames.size());
      if (added) folderNames.push_back(shown(name));
      indexes.push_back(at->second);
    }
    folderOf.push_back(std::move(indexes));
    // An undated message still needs an element, or the dates after it would shift to the wrong
    // messages; 0 fills the place.
    if (message.date) dates.push_back(*message.date);
    else dates.push_back(0);
    files.push_back(message.attachments.size());
  }
  JSON smart = JSON::array();
  for (const SmartFolderMembership& folder : smartFolders)
    smart.push_back({{"name", shown(folder.name)}, {"of", folder.positions}});
  // Like the other data files, a script that calls a function of VB, which therefore has to exist
  // before the script runs.
  writeScript(data / "meta.js", "VB.meta({\"count\":" + std::to_string(messages.size()) +
                                    ",\"rowsPerShard\":" + std::to_string(rowsPerShard) +
                                    ",\"folders\":" + scriptJSON(folderNames) + ",\"folderOf\":" + scriptJSON(folderOf) +
                                    ",\"smart\":" + scriptJSON(smart) + ",\"date\":" + scriptJSON(dates) +
                                    ",\"files\":" + scriptJSON(files) + "});");

  std::int64_t rowShards = 0;
  JSON rows = JSON::array();
  // Does nothing when no rows are waiting, so the call after the loop adds no empty file. 1200
  // messages at 500 a shard give files 0 and 1 with 500 rows and file 2 with 200; 1000 messages
  // give just two files.
  const auto flushRows = [&] {
    if (rows.empty()) return;
    writeScript(data / ("rows-" + std::to_string(rowShards) + ".js"),
                "VB.rows(" + std::to_string(rowShards) + "," + scriptJSON(rows) + ");");
    ++rowShards;
    rows = JSON::array();
  };
  for (const PortableMessage& message : messages) {
    rows.push_back(listEntry(message));
    if (static_cast<std::int64_t>(rows.size()) >= rowsPerShard) flushRows();
  }
  flushRows();

  WrittenViewer written;
  std::int64_t currentShard = 0;
  JSON bodies = JSON::object();
  const auto flushBodies = [&] {
    if (bodies.empty()) return;
    writeScript(data / ("body-" + std::to_string(currentShard) + ".js"),
                "VB.bodies(" + std::to_string(currentShard) + "," + scriptJSON(bodies) + ");");
    ++written.bodyShards;
    bodies = JSON::object();
  };
  for (const PortableMessage& message : messages) {
    // The shard follows from the id: 1 to 200 go to body-0, 201 starts body-1. Messages must
    // therefore come in ascending id order; returning to an earlier shard would try to create its
    // file again and throw.
    const std::int64_t shard = (message.id - 1) / bodiesPerShard;
    if (shard != currentShard) {
      flushBodies();
      currentShard = shard;
    }
    bodies[std::to_string(message.id)] = body(message);
  }
  flushBodies();

  // Index key to word to message ids. The ids of a word are in message order.
  std::map<std::string, std::map<std::string, std::vector<std::int64_t>>> index;
  for (const PortableMessage& message : messages) {
    // Gathered as a set first, so a word found in both subject and text enters the message's id
    // only once. Only the plain text of the body is indexed, and for a shortened message only what
    // is left of it.
    std::set<std::string> words;
    for (const std::string* text : {&message.subject, &message.to, &message.cc, &message.text}) words.merge(tokens(*text));
    if (message.fromName) words.merge(tokens(*message.fromName));
    if (message.fromAddress) words.merge(tokens(*message.fromAddress));
    for (const PortableAttachment& attachment : message.attachments) words.merge(tokens(attachment.name));
    for (const std::string& word : words) index[indexKey(word)][word].push_back(message.id);
  }
  JSON shardList = JSON::array();
  for (const auto& [key, words] : index) {
    writeScript(data / ("idx-" + key + ".js"), "VB.index('" + key + "'," + scriptJSON(words) + ");");
    // Tells the page which index files exist, as only keys with at least one word get one.
    shardList.push_back(key);
  }
  written.indexShards = static_cast<std::int64_t>(index.size());

  // Built last because it needs the number of row shards and the list of index keys. If a data
  // file fails, no index.html is written.
  const std::string page = viewerShell(archiveName, options, truncated, static_cast<std::int64_t>(messages.size()),
                                       bodiesPerShard, rowsPerShard, rowShards, scriptJSON(shardList));
  written.viewerURL = destination / "index.html";
  writeScript(written.viewerURL, page);
  // The size of the page alone, without the data scripts.
  written.shellBytes = static_cast<std::int64_t>(page.size());
  return written;
}

}  // namespace vb
