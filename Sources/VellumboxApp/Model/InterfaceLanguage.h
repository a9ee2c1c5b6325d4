#pragma once
// Makes the stored language choice the interface language of this run: the compiled
// translations, the lookup of Support/ and the locale of every formatter. Called once at
// start, before any window exists; a later change of the choice waits for the next start.
#include <QLocale>
#include <QString>
#include <QStringList>

#include "Compliance/ReportLanguage.h"
#include "VellumboxApp/Support/Preferences.h"

namespace vb {

// Returns the language code in force ("de", "en", …). `preferredLanguages` defaults to the
// system's (QLocale::system().uiLanguages()).
QString installInterfaceLanguage(const PreferenceStore& store);
QString installInterfaceLanguage(const PreferenceStore& store, const QStringList& preferredLanguages);
// The locale dates and numbers are written in: the system's where it speaks the interface
// language (de_CH for German on a Swiss German system), otherwise the language's own, so
// that a number reads the way the interface language writes it (Spanish on a US system
// writes "34,2 %", not "34.2 %").
QLocale interfaceLocale(const QString& languageCode, const QLocale& system);
// The language of a message export's report words: the choice stored now, so that a
// language picked since the start already counts; for the system's choice the first of
// the preferred languages, whether the interface offers it or not ("pt" gives English).
ReportLanguage messageExportLanguage(const PreferenceStore& store);
ReportLanguage messageExportLanguage(const PreferenceStore& store, const QStringList& preferredLanguages);
// The language of the control report and of printed messages: the first of the system's
// preferred languages whatever the interface speaks ("pt" gives English), English when
// there is none.
ReportLanguage systemReportLanguage();
ReportLanguage systemReportLanguage(const QStringList& preferredLanguages);
// Removes what installInterfaceLanguage installed: English texts again.
void removeInterfaceLanguage();

}  // namespace vb
