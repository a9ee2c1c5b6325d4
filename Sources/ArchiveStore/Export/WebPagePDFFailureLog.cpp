/*
 * Tallies the pages that could not be drawn, with a few of the reasons, behind one lock shared by
 * recording, reading and resetting. Callers reach a single log through failures().
 */
#include <algorithm>
#include <utility>

#include "ArchiveStore/Export/WebPagePDF.h"
#include "Foundation/Log.h"

namespace vb {

namespace {
constexpr std::size_t keptReasons = 5;
}

void WebPagePDF::FailureLog::record(const std::string& reason) {
  log::error("render", "a page could not be drawn: " + reason);
  const std::lock_guard<std::mutex> guard(lock_);
  ++tally_.count;
  // The count rises whether or not the reason is kept: six different reasons leave a count of 6
  // and the first five texts.
  if (tally_.reasons.size() < keptReasons &&
      std::find(tally_.reasons.begin(), tally_.reasons.end(), reason) == tally_.reasons.end())
    tally_.reasons.push_back(reason);
}

WebPagePDF::FailureLog::Tally WebPagePDF::FailureLog::snapshot() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return tally_;
}

WebPagePDF::FailureLog::Tally WebPagePDF::FailureLog::take() {
  const std::lock_guard<std::mutex> guard(lock_);
  // Copying out and clearing happen under one lock, so a failure recorded meanwhile falls into
  // this tally or the next.
  return std::exchange(tally_, Tally{});
}

std::string WebPagePDF::FailureLog::Tally::sentence() const {
  if (count == 0) return {};
  std::string text = std::to_string(count) + (count == 1 ? " page" : " pages") +
                     " could not be drawn by the browser engine and were set plainly";
  for (std::size_t i = 0; i < reasons.size(); ++i) text += (i == 0 ? ": " : "; ") + reasons[i];
  return text;
}

WebPagePDF::FailureLog& WebPagePDF::failures() {
  static FailureLog log;
  return log;
}

}  // namespace vb
