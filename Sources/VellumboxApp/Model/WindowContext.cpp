#include "VellumboxApp/Model/WindowContext.h"

#include "VellumboxApp/Support/Formatting.h"

namespace vb {

ReportLanguage WindowContext::interfaceReportLanguage() {
  return reportLanguage::matching(FormatterCache::shared().localeID());
}

}  // namespace vb
