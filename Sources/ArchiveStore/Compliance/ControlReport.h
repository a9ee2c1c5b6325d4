#pragma once
// The report of a periodic control as an A4 PDF for the responsible person to print, sign
// and keep: which archive was controlled, by whom and when, every check's outcome, the
// requirements only people can satisfy, the evidence that ties the paper to the archive
// (chain head, latest seal, signature, time stamp, the signed program), a statement and
// lines for place, date and signature. Every text exists in the five report languages.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "ArchiveStore/Compliance/ControlReportPage.h"
#include "Compliance/ComplianceReport.h"
#include "Compliance/ReportLanguage.h"
#include "Foundation/Bytes.h"
#include "Foundation/Date.h"

namespace vb {

class ControlReport {
 public:
  using Page = ControlReportPage;

  // The person who performed the control.
  struct Signatory {
    std::string name;
    std::optional<std::string> role;
  };

  // The caption column of the report's caption–value rows, in points.
  static constexpr double captionWidth = 132;

  // The bytes of the whole document; empty when no PDF could be made. Missing parts of the
  // report (seal, time stamp, note, role, authority) drop their rows or texts; never throws.
  static Bytes pdf(const ComplianceReport& report, const std::filesystem::path& archiveURL,
                   const Signatory& performedBy, const std::optional<std::string>& note, ReportLanguage language,
                   const std::string& producer);

  // Long date and short time in the language's locale (en_GB, de_CH, fr_CH, it_CH, es_ES)
  // and the computer's time zone.
  static std::string longDate(Date date, ReportLanguage language);
  // The same with the medium date style.
  static std::string mediumDate(Date date, ReportLanguage language);
  // Decimal digits grouped as the language's locale groups them.
  static std::string decimal(std::int64_t value, ReportLanguage language);
  // The sentence describing a present RFC 3161 time stamp: issued by the authority (or an
  // unnamed one) and, when the time is known, at that time, with a closing sentence.
  static std::string timestampPresent(ReportLanguage language, const std::optional<std::string>& authority,
                                      const std::optional<std::string>& at);
};

}  // namespace vb
