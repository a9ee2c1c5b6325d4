#include "VellumboxApp/Model/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <vector>

#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/AppLanguage.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

std::vector<std::unique_ptr<QTranslator>>& installed() {
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

void install(std::unique_ptr<QTranslator> translator) {
  QCoreApplication::installTranslator(translator.get());
  installed().push_back(std::move(translator));
}

}  // namespace

QString installInterfaceLanguage(const PreferenceStore& store) {
  return installInterfaceLanguage(store, QLocale::system().uiLanguages());
}

QString installInterfaceLanguage(const PreferenceStore& store, const QStringList& preferredLanguages) {
  removeInterfaceLanguage();
  std::vector<std::string> preferred;
  for (const QString& language : preferredLanguages) preferred.push_back(utf8(language));
  const QString code = qtext(interfaceLanguageCode(currentAppLanguage(store), preferred));

  if (code != QStringLiteral("en")) {
    auto ours = std::make_unique<QTranslator>();
    if (ours->load(QStringLiteral(":/i18n/vellumbox_") + code)) install(std::move(ours));
    // Qt's own texts (standard buttons), when the system carries them.
    auto qtBase = std::make_unique<QTranslator>();
    if (qtBase->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      install(std::move(qtBase));
  }
  setTranslationLookup(
      [](const std::string& english) {
        return utf8(QCoreApplication::translate(interfaceTextContext, english.c_str()));
      },
      [](const std::string& english, int count) {
        return utf8(QCoreApplication::translate(interfaceTextContext, english.c_str(), nullptr, count));
      });

  // Dates and numbers in the interface language, with the system's region when it has one.
  const QLocale system = QLocale::system();
  QLocale locale(code);
  if (system.language() == locale.language()) locale = system;
  else if (system.territory() != QLocale::AnyTerritory)
    locale = QLocale(locale.language(), system.territory());
  QLocale::setDefault(locale);
  FormatterCache::shared().setLocale(utf8(locale.name()));
  return code;
}

void removeInterfaceLanguage() {
  for (const auto& translator : installed()) QCoreApplication::removeTranslator(translator.get());
  installed().clear();
  setTranslationLookup(nullptr);
}

}  // namespace vb
