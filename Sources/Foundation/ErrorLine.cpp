#include "Foundation/ErrorLine.h"

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "Foundation/FileIO.h"
#include "Foundation/Log.h"
#include "Foundation/SQLiteDatabase.h"

namespace vb {

namespace {

constexpr const char* noSpace = noSpaceText;

bool isNoSpace(const std::error_code& code) {
  return code == std::errc::no_space_on_device || (code.category() == std::generic_category() && code.value() == EDQUOT);
}

// Lines of a longer text joined by blanks; other control characters escaped.
std::string singleLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return log::oneLine(text);
}

}  // namespace

bool isNoSpaceError(const std::exception& error) {
  if (const auto* io = dynamic_cast<const fileio::IOError*>(&error)) return io->kind() == fileio::IOError::Kind::noSpace;
  if (const auto* sql = dynamic_cast<const SQLiteError*>(&error)) return sql->diskFull();
  if (const auto* system = dynamic_cast<const std::system_error*>(&error)) return isNoSpace(system->code());
  return false;
}

std::string errorLine(const std::exception& error) {
  if (const auto* io = dynamic_cast<const fileio::IOError*>(&error)) {
    if (io->kind() == fileio::IOError::Kind::noSpace) {
      // The file it concerns, without the cause said twice.
      std::string detail = io->what();
      if (const std::string cause = std::string(": ") + noSpace; detail.ends_with(cause))
        detail.resize(detail.size() - cause.size());
      return std::string(noSpace) + " (" + singleLine(detail) + ")";
    }
  }
  if (const auto* sql = dynamic_cast<const SQLiteError*>(&error)) {
    if (sql->diskFull()) return noSpace;
    if (sql->kind == SQLiteError::Kind::open) return singleLine(sql->errorDescription());
    return "the archive's catalog failed: " + singleLine(sql->sqliteMessage);
  }
  if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
    if (isNoSpace(system->code())) return noSpace;
  }
  if (const auto* file = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
    if (isNoSpace(file->code())) return noSpace;
  }
  if (dynamic_cast<const nlohmann::json::exception*>(&error))
    return "a file the archive needs is not readable JSON (" + singleLine(error.what()) + ")";
  return singleLine(error.what());
}

}  // namespace vb
