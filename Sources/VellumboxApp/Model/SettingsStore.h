#pragma once
// The preference store of the application: a QSettings file in JSON, so that every value
// keeps its type (a boolean stays a boolean, a text a text) across a restart. By default
// ~/.config/Brackenfield/Vellumbox.json; tests hand in a file of their own.
#include <QSettings>
#include <QString>
#include <memory>
#include <mutex>

#include "VellumboxApp/Support/Preferences.h"

namespace vb {

class SettingsStore final : public PreferenceStore {
 public:
  // The file and its folder are made owner-only (0600, 0700).
  SettingsStore();
  explicit SettingsStore(const QString& file);
  ~SettingsStore() override;

  std::optional<PreferenceValue> value(const std::string& key) const override;
  void setValue(const std::string& key, const PreferenceValue& value) override;
  void remove(const std::string& key) override;
  // Writes pending changes to the file now (QSettings also writes them on its own) and
  // keeps it owner-only.
  void sync();
  QString fileName() const;

 private:
  mutable std::mutex mutex_;  // QSettings is reentrant, not thread-safe
  std::unique_ptr<QSettings> settings_;
};

}  // namespace vb
