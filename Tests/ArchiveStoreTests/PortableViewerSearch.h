#pragma once
// The portable viewer's own search, run by node on the files an export wrote
// (Tests/Fixtures/portable-viewer/search.js): the page's script as a browser runs it, with
// a small stand-in for the document.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Support/RunCommand.h"

namespace vb::viewertest {

inline bool nodeInstalled() { return testing::runCommand("node --version >/dev/null 2>&1") == 0; }

// The harness's answer to {"search": [...], "parse": [...]}; nothing when node fails, with
// what it said in `failure`. The page runs in `timeZone` when one is named, as a browser
// runs in the reader's.
inline std::optional<nlohmann::json> run(const std::filesystem::path& exportFolder, const nlohmann::json& requests,
                                         std::string& failure, const std::string& timeZone = {}) {
  const std::filesystem::path file = exportFolder.parent_path() / "viewer-requests.json";
  std::ofstream(file) << requests.dump();
  const auto quoted = [](const std::filesystem::path& p) { return "'" + p.string() + "'"; };
  std::string output;
  const int status = testing::runCommand(
      (timeZone.empty() ? std::string() : "TZ=" + quoted(timeZone) + " ") + "node " + quoted(std::filesystem::path(VB_FIXTURES_DIR) / "portable-viewer" / "search.js") + " " +
          quoted(exportFolder) + " " + quoted(file) + " 2>&1",
      &output);
  if (status != 0) {
    failure = output;
    return std::nullopt;
  }
  return nlohmann::json::parse(output);
}

}  // namespace vb::viewertest
