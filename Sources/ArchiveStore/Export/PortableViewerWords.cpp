// The viewer's words in the five report languages.
#include "ArchiveStore/Export/PortableExport.h"

namespace vb {

namespace {

// One text under its key, with its translations in a fixed order: English, German, French,
// Italian, Spanish. Position is all that ties a translation to its language, so a new entry must
// keep this order and leave no language out. A swapped pair still compiles and shows up only as a
// text in the wrong language.
struct Word {
  // Serves first as the map key and then as a bare property name in JavaScript, so it must be a
  // valid identifier, such as loadingIndex, and unique within its list.
  const char* key;
  // Refers to an array that lives only until the end of the full expression holding the braces.
  // That is long enough for a call to picked, but a Word copied out of that call would point at
  // dead storage.
  std::initializer_list<std::string_view> texts;
};

// Narrows each Word to one language and copies the chosen text into a string the map owns, so the
// result outlives the braced lists. For German, the Word with the key "from" becomes an entry with
// the text "Von".
std::map<std::string, std::string> picked(ReportLanguage language, std::initializer_list<Word> words) {
  std::map<std::string, std::string> out;
  // A later Word with the same key replaces the earlier one without an error, so a duplicate
  // silently loses a text.
  for (const Word& word : words) out[word.key] = reportLanguage::pick(language, word.texts);
  return out;
}

// Joins the map into the inside of a JavaScript object literal and leaves the outer braces to the
// caller, which can then add further properties. The map iterates in key order, so the order in
// which the words are listed does not affect the output. The entries from = Von and to = An give
// from:"Von",to:"An".
std::string objectLiteral(const std::map<std::string, std::string>& words) {
  std::string out;
  // Only the text is escaped; the key goes in as it is. Even these fixed texts need escaping,
  // because the search hint contains double quotes, as in subject:"invoice", which would end the
  // string early. An empty `out` marks the first pair, which takes no comma. Each pair adds at
  // least a colon and two quotes, so the test also holds after an empty text.
  for (const auto& [key, text] : words) out += (out.empty() ? "" : ",") + key + ":\"" + PortableExport::escapeJS(text) + "\"";
  return out;
}

}  // namespace

// The texts are templates: %@ stands for a single value, %1$@ and %2$@ for numbered ones, and
// nothing here fills them in. The numbers let a translation change its word order, so each
// translation must keep the same set of placeholders. Filled with 3 and 120, "counted" reads "3 of
// 120 messages" or "3 von 120 Nachrichten".
std::map<std::string, std::string> PortableExport::viewerWords(ReportLanguage language) {
  // Search words such as from:, subject: and has:attachment, and the values attachment and anhang,
  // are the same in every language because the user types them as shown; only the sample value
  // changes, as in subject:"Rechnung". The texts for notADate, notAYear, notAChoice and
  // archiveOnly also tell the user that nothing was searched. A change to the accepted input or to
  // that rule means changing all their translations together.
  return picked(
      language,
      {{"search",
        {"Search — press / — from:supplier subject:\"invoice\" has:attachment 2024",
         "Suchen — Taste / — from:supplier subject:\"Rechnung\" has:attachment 2024",
         "Rechercher — touche / — from:supplier subject:\"facture\" has:attachment 2024",
         "Cerca — tasto / — from:supplier subject:\"fattura\" has:attachment 2024",
         "Buscar — tecla / — from:supplier subject:\"factura\" has:attachment 2024"}},
       {"loading", {"Loading…", "Wird geladen…", "Chargement…", "Caricamento…", "Cargando…"}},
       {"loadingIndex",
        {"Loading the search index…", "Suchindex wird geladen…", "Chargement de l'index de recherche…",
         "Caricamento dell'indice di ricerca…", "Cargando el índice de búsqueda…"}},
       {"selectMessage",
        {"Select a message.", "Wählen Sie eine Nachricht.", "Sélectionnez un message.", "Seleziona un messaggio.",
         "Seleccione un mensaje."}},
       {"notADate",
        {"The search cannot read “%@”: the value is not a date (write it as 2024-03-01, 01.03.2024, 2024-03 or "
         "2024). Nothing was searched; correct the value and search again.",
         "Die Suche kann „%@“ nicht lesen: Der Wert ist kein Datum (schreiben Sie 2024-03-01, 01.03.2024, 2024-03 "
         "oder 2024). Es wurde nichts gesucht; korrigieren Sie den Wert und suchen Sie erneut.",
         "La recherche ne peut pas lire « %@ » : la valeur n'est pas une date (écrivez 2024-03-01, 01.03.2024, "
         "2024-03 ou 2024). Rien n'a été recherché ; corrigez la valeur et relancez la recherche.",
         "La ricerca non può leggere «%@»: il valore non è una data (scrivi 2024-03-01, 01.03.2024, 2024-03 o "
         "2024). Non è stato cercato nulla; correggi il valore e cerca di nuovo.",
         "La búsqueda no puede leer «%@»: el valor no es una fecha (escríbala como 2024-03-01, 01.03.2024, 2024-03 "
         "o 2024). No se ha buscado nada; corrija el valor y vuelva a buscar."}},
       {"notAYear",
        {"The search cannot read “%@”: the value is not a year (write it as 2024). Nothing was searched; correct the "
         "value and search again.",
         "Die Suche kann „%@“ nicht lesen: Der Wert ist kein Jahr (schreiben Sie 2024). Es wurde nichts gesucht; "
         "korrigieren Sie den Wert und suchen Sie erneut.",
         "La recherche ne peut pas lire « %@ » : la valeur n'est pas une année (écrivez 2024). Rien n'a été "
         "recherché ; corrigez la valeur et relancez la recherche.",
         "La ricerca non può leggere «%@»: il valore non è un anno (scrivi 2024). Non è stato cercato nulla; "
         "correggi il valore e cerca di nuovo.",
         "La búsqueda no puede leer «%@»: el valor no es un año (escríbalo como 2024). No se ha buscado nada; "
         "corrija el valor y vuelva a buscar."}},
       {"notAChoice",
        {"The search cannot read “%@”: the value can only be attachment or anhang. Nothing was searched; correct "
         "the value and search again.",
         "Die Suche kann „%@“ nicht lesen: Der Wert kann nur attachment oder anhang sein. Es wurde nichts gesucht; "
         "korrigieren Sie den Wert und suchen Sie erneut.",
         "La recherche ne peut pas lire « %@ » : la valeur ne peut être que attachment ou anhang. Rien n'a été "
         "recherché ; corrigez la valeur et relancez la recherche.",
         "La ricerca non può leggere «%@»: il valore può essere solo attachment o anhang. Non è stato cercato "
         "nulla; correggi il valore e cerca di nuovo.",
         "La búsqueda no puede leer «%@»: el valor solo puede ser attachment o anhang. No se ha buscado nada; "
         "corrija el valor y vuelva a buscar."}},
       {"archiveOnly",
        {"This viewer cannot search by “%@”: only the archive itself knows it. Nothing was searched; remove the word "
         "or search in the archive.",
         "Diese Ansicht kann nicht nach „%@“ suchen: Das kennt nur das Archiv selbst. Es wurde nichts gesucht; "
         "entfernen Sie das Wort oder suchen Sie im Archiv.",
         "Cette visionneuse ne peut pas rechercher par « %@ » : seule l'archive le connaît. Rien n'a été "
         "recherché ; retirez le mot ou recherchez dans l'archive.",
         "Questo visualizzatore non può cercare per «%@»: solo l'archivio lo conosce. Non è stato cercato nulla; "
         "togli la parola o cerca nell'archivio.",
         "Este visor no puede buscar por «%@»: solo el archivo lo conoce. No se ha buscado nada; quite la palabra "
         "o busque en el archivo."}},
       {"nothingMatches",
        {"Nothing matches.", "Nichts gefunden.", "Aucun résultat.", "Nessun risultato.", "Sin resultados."}},
       {"checking",
        {"Checking %@ matches…", "%@ Treffer werden geprüft…", "Vérification de %@ résultats…",
         "Verifica di %@ risultati…", "Comprobando %@ resultados…"}},
       {"counted",
        {"%1$@ of %2$@ messages", "%1$@ von %2$@ Nachrichten", "%1$@ sur %2$@ messages", "%1$@ di %2$@ messaggi",
         "%1$@ de %2$@ mensajes"}},
       {"showing",
        {"Showing %1$@ of %2$@ — scroll for more", "%1$@ von %2$@ angezeigt — zum Weiterlesen scrollen",
         "%1$@ sur %2$@ affichés — faites défiler pour la suite", "Mostrati %1$@ di %2$@ — scorri per altri",
         "Se muestran %1$@ de %2$@ — desplácese para ver más"}},
       {"mailboxes", {"Mailboxes", "Postfächer", "Boîtes", "Caselle", "Buzones"}},
       {"smartFolders",
        {"Smart folders", "Intelligente Ordner", "Dossiers intelligents", "Cartelle intelligenti",
         "Carpetas inteligentes"}},
       {"allMail", {"All Mail", "Alle Nachrichten", "Tout le courrier", "Tutta la posta", "Todo el correo"}},
       {"from", {"From", "Von", "De", "Da", "De"}},
       {"to", {"To", "An", "À", "A", "Para"}},
       {"cc", {"Cc", "Kopie", "Cc", "Cc", "Cc"}},
       {"date", {"Date", "Datum", "Date", "Data", "Fecha"}},
       {"mailbox", {"Mailbox", "Postfach", "Boîte", "Casella", "Buzón"}},
       {"size", {"Size", "Grösse", "Taille", "Dimensione", "Tamaño"}},
       {"noSubject", {"(no subject)", "(kein Betreff)", "(sans objet)", "(nessun oggetto)", "(sin asunto)"}},
       {"files", {"%@ file(s)", "%@ Datei(en)", "%@ fichier(s)", "%@ file", "%@ archivo(s)"}},
       {"onlyEml",
        {"This message is only in its .eml file.", "Diese Nachricht liegt nur als .eml-Datei vor.",
         "Ce message n'existe que dans son fichier .eml.", "Questo messaggio esiste solo nel suo file .eml.",
         "Este mensaje solo existe en su archivo .eml."}},
       {"openIt", {"Open it", "Öffnen", "L'ouvrir", "Aprilo", "Abrirlo"}},
       {"notIncluded", {"not included", "nicht enthalten", "non inclus", "non incluso", "no incluido"}},
       {"originalEml",
        {"Original .eml", "Original-.eml", "Fichier .eml d'origine", "File .eml originale", "Archivo .eml original"}},
       {"retentionClass",
        {"Retention class %@", "Aufbewahrungsklasse %@", "Classe de conservation %@", "Classe di conservazione %@",
         "Clase de conservación %@"}},
       {"keepUntil",
        {"keep until %@", "aufbewahren bis %@", "conserver jusqu'au %@", "conservare fino al %@",
         "conservar hasta %@"}}});
}

// The keys do not depend on the language; only the names shown do. A class outside these five has
// no entry, so whoever looks one up needs an answer of their own for an unknown key.
std::map<std::string, std::string> PortableExport::retentionClassNames(ReportLanguage language) {
  return picked(language,
                {{"business",
                  {"Business correspondence", "Geschäftskorrespondenz", "Correspondance commerciale",
                   "Corrispondenza commerciale", "Correspondencia comercial"}},
                 {"accounting",
                  {"Accounting voucher", "Buchungsbeleg", "Pièce comptable", "Documento contabile",
                   "Comprobante contable"}},
                 {"contract", {"Contract", "Vertrag", "Contrat", "Contratto", "Contrato"}},
                 {"personnel",
                  {"Personnel record", "Personalakte", "Dossier du personnel", "Fascicolo del personale",
                   "Expediente de personal"}},
                 {"transient",
                  {"Transient / no statutory duty", "Kurzlebig / keine gesetzliche Pflicht",
                   "Éphémère / aucune obligation légale", "Transitorio / nessun obbligo di legge",
                   "Efímero / sin obligación legal"}}});
}

// Builds one literal with the words as top-level properties and the class names as a nested
// object, so the two sets of keys cannot collide. In English it starts with allMail:"All Mail" and
// its classNames object starts with accounting:"Accounting voucher". The bare keys make it a
// JavaScript expression rather than strict JSON, so it has to be evaluated as script.
std::string PortableExport::viewerWordsJSON(ReportLanguage language) {
  // The comma before classNames is fixed and relies on viewerWords returning at least one entry.
  // No word may use the key classNames, because the later property would replace it.
  return "{" + objectLiteral(viewerWords(language)) + ",classNames:{" +
         objectLiteral(retentionClassNames(language)) + "}}";
}

}  // namespace vb
