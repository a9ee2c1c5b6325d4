#include "ArchiveStore/Storage/DictionaryTrainer.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "ArchiveStore/Storage/StorageText.h"

namespace vb {
namespace {

// Header lines without their variable parts, HTML framing of a quoted reply, reply
// lead-ins and closing phrases; LF-separated, no LF after the last line.
constexpr std::string_view bootstrapText =
    "Content-Transfer-Encoding: quoted-printable\n"
    "Content-Transfer-Encoding: base64\n"
    "Content-Type: text/plain; charset=\"utf-8\"\n"
    "Content-Type: text/plain; charset=\"iso-8859-1\"\n"
    "Content-Type: text/html; charset=\"utf-8\"\n"
    "Content-Type: multipart/alternative; boundary=\"\n"
    "Content-Type: multipart/mixed; boundary=\"\n"
    "Content-Type: multipart/related; boundary=\"\n"
    "Content-Disposition: attachment; filename=\"\n"
    "Content-Disposition: inline\n"
    "MIME-Version: 1.0\n"
    "X-Mailer: Microsoft Outlook\n"
    "X-Priority: 3\n"
    "Received: from  by  with ESMTP id  for ; \n"
    "Return-Path: <>\n"
    "Delivered-To: \n"
    "Authentication-Results: spf=pass dkim=pass dmarc=pass\n"
    "DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=; s=; t=; bh=; h=\n"
    "Message-ID: <>\n"
    "In-Reply-To: <>\n"
    "References: <>\n"
    "Date: Mon, Tue, Wed, Thu, Fri, Sat, Sun  Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec "
    "+0000 +0100 +0200\n"
    "Subject: Re: AW: Fwd: WG: \n"
    "From: <>\n"
    "To: <>\n"
    "Cc: <>\n"
    "Reply-To: \n"
    "List-Unsubscribe: <mailto:>, <https://>\n"
    "Precedence: bulk\n"
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
    "charset=utf-8\"></head><body>\n"
    "<div dir=\"ltr\"><br></div><blockquote class=\"gmail_quote\" style=\"margin:0px 0px 0px "
    "0.8ex;border-left:1px solid rgb(204,204,204);padding-left:1ex\">\n"
    "Am  um  schrieb :\n"
    "On  at ,  wrote:\n"
    "-- \n"
    "Mit freundlichen Gr\xC3\xBCssen\n"
    "Freundliche Gr\xC3\xBCsse\n"
    "Best regards\n"
    "Kind regards\n"
    "Viele Gr\xC3\xBC\xC3\x9F" "e\n"
    "Diese E-Mail enth\xC3\xA4lt vertrauliche Informationen.\n"
    "This message contains confidential information.";

constexpr std::size_t samplesBodyBytes = 512;
constexpr std::size_t samplesPlainBytes = 2048;
constexpr std::size_t maxLineChars = 120;
constexpr std::size_t maxValueChars = 64;

// The whitespace-and-newline set, for the code points a Latin-1 text can hold.
bool isWhitespace(unsigned char c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0;
}

}  // namespace

void DictionaryTrainer::add(ByteView m) {
  if (totalBytes >= 24 * targetSize) return;
  Bytes sample;
  if (auto split = storage_text::splitHeaderAndBody(m)) {
    sample.reserve(split->first.size() + 4 + samplesBodyBytes);
    sample += split->first;
    sample += "\r\n\r\n";
    sample += split->second.substr(0, samplesBodyBytes);
  } else {
    sample = Bytes(m.substr(0, samplesPlainBytes));
  }
  totalBytes += static_cast<std::int64_t>(sample.size());
  samples.push_back(std::move(sample));
}

Bytes DictionaryTrainer::build() const {
  if (samples.empty()) return Bytes();
  // Candidates are kept as Latin-1 byte strings (one byte per character) and turned
  // into UTF-8 when written. Counts are per sample; order is first occurrence, which
  // fixes the order among equal scores.
  std::unordered_map<std::string, std::size_t> counts;
  std::vector<std::string> order;
  for (const Bytes& sample : samples) {
    std::unordered_set<std::string> seen;
    auto note = [&](std::string candidate) {
      if (!seen.insert(candidate).second) return;
      auto [it, inserted] = counts.try_emplace(std::move(candidate), 0);
      if (inserted) order.push_back(it->first);
      ++it->second;
    };
    for (ByteView line : storage_text::splitLines(sample)) {
      if (line.size() < 4) continue;
      ByteView text = line.substr(0, maxLineChars);
      const std::size_t colon = text.find(':');
      if (colon != ByteView::npos) {
        ByteView name = text.substr(0, colon + 1);
        note(std::string(name));
        ByteView value = text.substr(colon + 1);
        while (!value.empty() && isWhitespace(static_cast<unsigned char>(value.front())))
          value.remove_prefix(1);
        while (!value.empty() && isWhitespace(static_cast<unsigned char>(value.back())))
          value.remove_suffix(1);
        if (value.size() >= 6)
          note(std::string(name) + " " + std::string(value.substr(0, maxValueChars)));
      } else if (text.size() >= 8) {
        note(std::string(text.substr(0, maxValueChars)));
      }
    }
  }

  struct Kept {
    std::string utf8;
    std::int64_t score;
  };
  std::vector<Kept> kept;
  for (const std::string& c : order) {
    const std::size_t count = counts[c];
    std::string utf8 = storage_text::latin1ToUTF8(c);
    if (count < 2 || utf8.size() < 4) continue;
    const auto score = static_cast<std::int64_t>(count - 1) * static_cast<std::int64_t>(utf8.size());
    kept.push_back({std::move(utf8), score});
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Kept& a, const Kept& b) { return a.score < b.score; });

  std::vector<const std::string*> taken;
  std::int64_t used = 0;
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    const auto size = static_cast<std::int64_t>(it->utf8.size()) + 2;
    if (used + size > targetSize) continue;
    used += size;
    taken.push_back(&it->utf8);
  }
  Bytes out;
  out.reserve(static_cast<std::size_t>(used));
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    out += **it;
    out += "\r\n";
  }
  if (static_cast<std::int64_t>(out.size()) > targetSize)
    out.erase(0, out.size() - static_cast<std::size_t>(targetSize));
  return out;
}

Bytes DictionaryTrainer::bootstrapDictionary() {
  constexpr std::size_t limit = 32768;
  std::string_view text = bootstrapText;
  if (text.size() > limit) text.remove_prefix(text.size() - limit);
  return Bytes(text);
}

}  // namespace vb
