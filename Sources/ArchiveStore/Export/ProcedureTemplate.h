#pragma once
// The Markdown template of the procedure documentation that record-keeping rules expect
// a firm to keep beside its archive. Saving it never replaces an existing file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Foundation/LocalizedMessage.h"

namespace vb::ProcedureTemplate {

inline constexpr std::string_view filename = "Verfahrensdokumentation.md";

// The template's UTF-8 text. Built into the program, so present in every build.
std::optional<std::string> text();

class TemplateError : public TranslatableError {
 public:
  enum class Kind { exists, unavailable };
  static TemplateError exists(const std::filesystem::path& path);
  static TemplateError unavailable();

  Kind kind;
  std::filesystem::path path;  // exists

 private:
  TemplateError(LocalizedMessage message, Kind k) : TranslatableError(std::move(message)), kind(k) {}
};

// Writes the template to `destination`. Throws TemplateError::exists when anything is
// already there (also when it appears during the write), TemplateError::unavailable
// without a template, and IOError when the file cannot be written.
void write(const std::filesystem::path& destination);

}  // namespace vb::ProcedureTemplate
