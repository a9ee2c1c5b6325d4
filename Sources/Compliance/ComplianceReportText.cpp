// The plain-text compliance report of evidence exports: English, fixed labels, numbers
// written without the process locale.
#include <charconv>

#include "Compliance/ComplianceReport.h"
#include "Foundation/ISO8601.h"

namespace vb {

namespace {

std::string decimal(std::int64_t v) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

// "%.1f": one decimal, a point, no grouping, whatever the locale.
std::string oneDecimal(double v) {
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1);
  if (ec != std::errc{}) return "0.0";
  return std::string(buffer, end);
}

}  // namespace

std::string ComplianceReport::plainText() const {
  std::vector<std::string> lines;
  lines.push_back("Vellumbox compliance report");
  lines.push_back(std::string(60, '='));
  lines.push_back("Archive:        " + archiveName_ + "  [" + archiveID_ + "]");
  lines.push_back("Generated:      " + iso8601::formatWholeSeconds(generatedAt_));
  std::string regimes;
  for (std::size_t i = 0; i < regimes_.size(); ++i) {
    if (i) regimes += ", ";
    regimes += regimes_[i];
  }
  lines.push_back("Regimes:        " + regimes);
  lines.push_back("Messages:       " + decimal(messageCount_));
  lines.push_back("Attachments:    " + decimal(attachmentCount_));
  if (originalBytes_ < 1) {
    lines.push_back("Stored size:    nothing stored yet");
  } else {
    const double stored = static_cast<double>(storedBytes_);
    const double original = static_cast<double>(originalBytes_);
    lines.push_back("Stored size:    " + oneDecimal(stored / 1048576.0) + " MB of " + oneDecimal(original / 1048576.0) +
                    " MB original (" + oneDecimal(stored / original * 100.0) + "%)");
  }
  lines.push_back("Chain head:     " + chainHead_);
  if (latestSeal_)
    lines.push_back("Latest seal:    #" + decimal(latestSeal_->sealNumber) + " at " +
                    iso8601::formatWholeSeconds(latestSeal_->createdAt) + ", " + decimal(latestSeal_->entryCount) +
                    " entries");
  else
    lines.push_back("Latest seal:    none");
  if (publicKeyFingerprint_) lines.push_back("Signing key:    SHA-256 " + *publicKeyFingerprint_);
  lines.push_back("Active holds:   " + decimal(static_cast<std::int64_t>(activeHolds_.size())));
  lines.push_back("Expiring \u226490d:  " + decimal(expiringWithin90Days_));
  lines.push_back("");
  lines.push_back("Checks");
  lines.push_back(std::string(60, '-'));
  for (const Check& c : checks_) {
    const char* mark = c.outcome() == Check::Outcome::passed   ? "PASS"
                       : c.outcome() == Check::Outcome::failed ? "FAIL"
                                                               : "OPEN";
    lines.push_back(std::string("[") + mark + "] " + c.name());
    lines.push_back("       " + c.detail());
    if (c.outcome() == Check::Outcome::outstanding && c.remedy() && !c.remedy()->empty())
      lines.push_back("       \u2192 " + *c.remedy());
  }
  lines.push_back("");
  const std::size_t open = outstanding().size();
  if (!allPassed())
    lines.push_back("RESULT: at least one check failed \u2014 see above.");
  else if (open >= 1)
    lines.push_back("RESULT: technically sound; " + decimal(static_cast<std::int64_t>(open)) +
                    (open == 1 ? " requirement" : " requirements") + " outstanding \u2014 see OPEN above.");
  else
    lines.push_back("RESULT: all checks passed.");

  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace vb
