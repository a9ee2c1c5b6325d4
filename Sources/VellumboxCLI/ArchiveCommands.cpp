// Commands that act on one archive folder.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "ArchiveStore/Core/MailArchive.h"
#include "Foundation/ISO8601.h"
#include "VellumboxCLI/Commands.h"

namespace vb::cli {

std::string archiveOperand(const std::string& operand) {
  std::error_code ec;
  std::filesystem::path folder(operand);
  if (!std::filesystem::is_directory(folder, ec))
    throw UsageError("\"" + operand + "\" is not a folder");
  if (!std::filesystem::is_regular_file(folder / "archive.json", ec))
    throw UsageError("\"" + operand + "\" is not a Vellumbox archive (it has no archive.json)");
  return operand;
}

std::string loginName() {
  if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name) return entry->pw_name;
  return "unknown";
}

Command sealCommand() {
  return {{"seal",
           {"<archive>"},
           {},
           "Seal the archive's audit journal now.",
           "Signs the journal's current head with the archive's seal key and, when a time-stamping\n"
           "authority is set, has the seal time-stamped."},
          [](const Arguments& arguments) {
            MailArchive archive(archiveOperand(arguments.operand(0)));
            ChainSeal seal = archive.sealNow();
            std::printf("Sealed the journal of %s: seal %lld over %lld entries, head %s, at %s.\n",
                        archive.manifest().name.c_str(), static_cast<long long>(seal.sealNumber),
                        static_cast<long long>(seal.entryCount), seal.chainHead.c_str(),
                        iso8601::formatWholeSeconds(seal.createdAt).c_str());
            if (seal.timestampToken && seal.timestampAuthority)
              std::printf("Time-stamped by %s.\n", seal.timestampAuthority->c_str());
            else if (seal.timestampFailure)
              std::printf("No time stamp: %s\n", seal.timestampFailure->c_str());
            archive.close();
            return exitSuccess;
          }};
}

}  // namespace vb::cli
