/*
 * Works out one language code from the stored choice and the preferred languages and applies it to
 * Qt's translators, the translation lookup, the default locale and the shared formatter cache. The
 * installed translators live in one process-wide list, which removeInterfaceLanguage empties
 * before a new set goes in. The functions that return a ReportLanguage only compute it and install
 * nothing.
 */
#include "VellumboxApp/Model/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveStore/Core/MessageTranslations.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Support/AppLanguage.h"
#include "VellumboxApp/Support/Formatting.h"
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// Owns the translators: Qt keeps only the bare pointer it is given, so each object must outlive
// its installation.
std::vector<std::unique_ptr<QTranslator>>& installed() {
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

void install(std::unique_ptr<QTranslator> translator) {
  QCoreApplication::installTranslator(translator.get());
  installed().push_back(std::move(translator));
}

std::vector<std::string> languageTags(const QStringList& languages) {
  std::vector<std::string> tags;
  for (const QString& language : languages) tags.push_back(utf8(language));
  return tags;
}

}  // namespace

QString installInterfaceLanguage(const PreferenceStore& store) {
  return installInterfaceLanguage(store, QLocale::system().uiLanguages());
}

QString installInterfaceLanguage(const PreferenceStore& store, const QStringList& preferredLanguages) {
  // Taken out first, so that a second call replaces the earlier translators instead of adding to
  // them.
  removeInterfaceLanguage();
  const QString code = qtext(interfaceLanguageCode(currentAppLanguage(store), languageTags(preferredLanguages)));

  // The source texts are English already, so "en" needs no translator.
  if (code != QStringLiteral("en")) {
    auto ours = std::make_unique<QTranslator>();
    // A translator that finds no file is not installed and is destroyed at the end of the block;
    // its texts then stay as they are.
    if (ours->load(QStringLiteral(":/i18n/vellumbox_") + code)) install(std::move(ours));
    // Qt's own texts (standard buttons), when the system carries them.
    auto qtBase = std::make_unique<QTranslator>();
    if (qtBase->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      install(std::move(qtBase));
    // The web engine's, for what it shows of its own in the reading pane.
    auto webEngine = std::make_unique<QTranslator>();
    if (webEngine->load(QStringLiteral("qtwebengine_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      install(std::move(webEngine));
  }
  // The engines' own table of their messages holds what the translation files do not (the
  // notes of an import or a collection, the refusals of compliance operations, …).
  const ReportLanguage language = reportLanguage::matching(utf8(code));
  // Both functions outlive this call, which is why `language` is captured by value.
  setTranslationLookup(
      [language](const std::string& english) {
        std::string text = utf8(QCoreApplication::translate(interfaceTextContext, english.c_str()));
        // Qt returns the source text when it has no translation, so an unchanged text sends the
        // search on to the engines' table. If that has none either, the result is empty.
        if (text != english) return text;
        return std::string(messagetranslations::format(english, language).value_or(std::string_view()));
      },
      [](const std::string& english, int count) {
        // The count picks the plural form and replaces %n; the engines' table is not asked here.
        return utf8(QCoreApplication::translate(interfaceTextContext, english.c_str(), nullptr, count));
      });

  const QLocale locale = interfaceLocale(code, QLocale::system());
  QLocale::setDefault(locale);
  FormatterCache::shared().setLocale(utf8(locale.name()));
  return code;
}

QLocale interfaceLocale(const QString& languageCode, const QLocale& system) {
  const QLocale language(languageCode);
  // Only the language is compared, not the territory: "en" on an en_GB system keeps en_GB.
  return system.language() == language.language() ? system : language;
}

ReportLanguage messageExportLanguage(const PreferenceStore& store) {
  return messageExportLanguage(store, QLocale::system().uiLanguages());
}

ReportLanguage messageExportLanguage(const PreferenceStore& store, const QStringList& preferredLanguages) {
  return reportLanguage::matching(languageCode(currentAppLanguage(store), languageTags(preferredLanguages)));
}

ReportLanguage systemReportLanguage() { return systemReportLanguage(QLocale::system().uiLanguages()); }

ReportLanguage systemReportLanguage(const QStringList& preferredLanguages) {
  // The fixed AppLanguage::system keeps the stored choice out of it.
  return reportLanguage::matching(languageCode(AppLanguage::system, languageTags(preferredLanguages)));
}

void removeInterfaceLanguage() {
  // Detached from Qt before clear() destroys them.
  for (const auto& translator : installed()) QCoreApplication::removeTranslator(translator.get());
  installed().clear();
  setTranslationLookup(nullptr);
}

}  // namespace vb
