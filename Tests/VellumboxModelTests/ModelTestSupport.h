#pragma once
// What the window model's tests share: real archives in a scratch folder, a preference
// store in memory, and a way to let the event loop run until something has happened.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "ArchiveStore/Core/ArchiveReader.h"
#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Core/MailArchiveInternals.h"
#include "Support/ScratchFolder.h"
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Support/Preferences.h"
#include "VellumboxAppTests/ModelDrain.h"

// gtest shows a QString as its text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace vb::testing {

// Every status line the model shows from now on: a test waiting for one must not miss it
// when a later one (an opening's statistics, say) replaces it between two polls.
class StatusLines {
 public:
  explicit StatusLines(AppModel& model) {
    QObject::connect(&model, &AppModel::statusLineChanged, &model,
                     [this, &model] { shown_.push_back(model.statusLine()); });
  }
  bool shown(const QString& line) const { return shown_.contains(line); }
  const QStringList& all() const { return shown_; }

 private:
  QStringList shown_;
};

// Makes the archive look written by a newer format version, which this build only reads.
inline void markWrittenByNewerVersion(const std::filesystem::path& folder) {
  auto manifest = nlohmann::json::parse(readText(folder / "archive.json"));
  manifest["formatVersion"] = 99;
  writeText(folder / "archive.json", manifest.dump());
}

inline QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// An import batch that holds the archive's writer on a thread of its own from construction
// until release() (or destruction), as a running import does between its commits.
class HeldWriter {
 public:
  explicit HeldWriter(std::shared_ptr<MailArchive> archive)
      : holder_([this, archive = std::move(archive)] {
          MailArchive::ImportBatch batch(*archive);
          open_.set_value();
          released_.get_future().wait();
        }) {
    open_.get_future().wait();
  }
  ~HeldWriter() { release(); }
  HeldWriter(const HeldWriter&) = delete;
  HeldWriter& operator=(const HeldWriter&) = delete;
  void release() {
    if (!holder_.joinable()) return;
    released_.set_value();
    holder_.join();
  }

 private:
  std::promise<void> open_;
  std::promise<void> released_;
  std::thread holder_;
};

class ModelTest : public ::testing::Test {
 protected:
  // A closed archive named `name` at <scratch>/<name>.vellumbox.
  std::filesystem::path makeArchive(const std::string& name,
                                    const std::set<ComplianceRegime>& regimes = {ComplianceRegime::swissGeBueV}) {
    const std::filesystem::path folder = scratch / (name + ".vellumbox");
    MailArchive::create(folder, name, RetentionPolicy(regimes), CompressionEffort::balanced)->close();
    return folder;
  }
  std::unique_ptr<AppModel> makeModel() { return std::make_unique<AppModel>(preferences); }

  ScratchFolder scratch{"model"};
  MemoryPreferenceStore preferences;
};

}  // namespace vb::testing
