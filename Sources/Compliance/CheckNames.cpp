#include "Compliance/CheckNames.h"

#include <array>
#include <optional>

#include "Compliance/ComplianceReport.h"

namespace vb {

namespace {

using Five = std::array<std::string_view, 5>;  // English, German, French, Italian, Spanish

struct NameRow {
  std::string_view given;
  Five names;
};

constexpr std::array<NameRow, 21> names{{
    {checkName::auditChain,
     {"Audit chain", "Protokollkette", "Cha\u00eene de journalisation", "Catena di registro", "Cadena de registro"}},
    {checkName::signingKeyContinuity,
     {"Signing key continuity", "Kontinuit\u00e4t des Signaturschl\u00fcssels", "Continuit\u00e9 de la cl\u00e9 de signature",
      "Continuit\u00e0 della chiave di firma", "Continuidad de la clave de firma"}},
    {checkName::chainSeals,
     {"Chain seals", "Siegel der Kette", "Sceaux de la cha\u00eene", "Sigilli della catena", "Sellos de la cadena"}},
    {checkName::messageProvenance,
     {"Message provenance", "Herkunft der Nachrichten", "Provenance des messages", "Provenienza dei messaggi",
      "Procedencia de los mensajes"}},
    {checkName::sealCurrency,
     {"Seal currency", "Aktualit\u00e4t des Siegels", "Actualit\u00e9 du sceau", "Attualit\u00e0 del sigillo",
      "Vigencia del sello"}},
    {checkName::sealedPackDigests,
     {"Sealed pack digests", "Pr\u00fcfsummen der gesiegelten Pack-Dateien", "Empreintes des packs scell\u00e9s",
      "Impronte dei pack sigillati", "Huellas de los packs sellados"}},
    {checkName::writeProtection,
     {"Write protection on sealed packs", "Schreibschutz der gesiegelten Pack-Dateien",
      "Protection en \u00e9criture des packs scell\u00e9s", "Protezione da scrittura dei pack sigillati",
      "Protecci\u00f3n contra escritura de los packs sellados"}},
    {checkName::messageContentHashes,
     {"Message content hashes", "Pr\u00fcfsummen der Nachrichten", "Empreintes du contenu des messages",
      "Impronte del contenuto dei messaggi", "Huellas del contenido de los mensajes"}},
    {checkName::contentKeys,
     {"Content keys", "Inhaltsschl\u00fcssel", "Cl\u00e9s de contenu", "Chiavi di contenuto", "Claves de contenido"}},
    {checkName::erasureCapability,
     {"Erasure capability", "L\u00f6schf\u00e4higkeit", "Capacit\u00e9 d'effacement", "Capacit\u00e0 di cancellazione",
      "Capacidad de borrado"}},
    {checkName::duplicateCopy,
     {"Duplicate copy (SEC 17a-4(f)(3)(iii))", "Zweitexemplar (SEC 17a-4(f)(3)(iii))",
      "Copie en double (SEC 17a-4(f)(3)(iii))", "Copia duplicata (SEC 17a-4(f)(3)(iii))",
      "Copia duplicada (SEC 17a-4(f)(3)(iii))"}},
    {checkName::storageLocation,
     {"Storage location", "Speicherort", "Emplacement de stockage", "Posizione di archiviazione",
      "Ubicaci\u00f3n de almacenamiento"}},
    {checkName::searchableIndex,
     {"Searchable index", "Suchindex", "Index de recherche", "Indice di ricerca", "\u00cdndice de b\u00fasqueda"}},
    {checkName::catalogDatabase,
     {"Catalog database", "Katalogdatenbank", "Base de donn\u00e9es du catalogue", "Database del catalogo",
      "Base de datos del cat\u00e1logo"}},
    {checkName::trustedTimestamps,
     {"Trusted timestamps on seals", "Vertrauensw\u00fcrdige Zeitstempel auf den Siegeln",
      "Horodatages de confiance sur les sceaux", "Marche temporali attendibili sui sigilli",
      "Sellos de tiempo de confianza en los sellos"}},
    {checkName::secondCopy,
     {"Second copy recorded", "Zweitexemplar erfasst", "Deuxi\u00e8me copie enregistr\u00e9e", "Seconda copia registrata",
      "Segunda copia registrada"}},
    {checkName::procedure,
     {"Verfahrensdokumentation (procedural documentation)", "Verfahrensdokumentation",
      "Verfahrensdokumentation (documentation de proc\u00e9dure)", "Verfahrensdokumentation (documentazione di procedura)",
      "Verfahrensdokumentation (documentaci\u00f3n del procedimiento)"}},
    {checkName::periodicControl,
     {"Periodic control", "Periodische Kontrolle", "Contr\u00f4le p\u00e9riodique", "Controllo periodico",
      "Control peri\u00f3dico"}},
    {checkName::publisherIdentity,
     {"Publisher identity", "Identit\u00e4t des Herausgebers", "Identit\u00e9 de l'\u00e9diteur", "Identit\u00e0 dell'editore",
      "Identidad del editor"}},
    {checkName::continuousCapture,
     {"Continuous capture", "L\u00fcckenlose Erfassung", "Collecte continue", "Raccolta continua", "Captura continua"}},
    {checkName::journalledPolicy,
     {"Journalled retention policy", "Protokollierte Aufbewahrungsrichtlinie",
      "Politique de conservation journalis\u00e9e", "Politica di conservazione registrata",
      "Pol\u00edtica de conservaci\u00f3n registrada"}},
}};

struct RemedyRow {
  std::string_view name;
  Five remedies;  // the English entry is the standard remedy itself
};

constexpr std::array<RemedyRow, 6> remedies{{
    {checkName::periodicControl,
     {checkRemedy::periodicControl,
      "Eine Kontrolle durchf\u00fchren und festhalten: vellumbox control <archiv> --by <name>",
      "Effectuer un contr\u00f4le et le consigner : vellumbox control <archive> --by <nom>",
      "Eseguire un controllo e registrarlo: vellumbox control <archivio> --by <nome>",
      "Realice un control y reg\u00edstrelo: vellumbox control <archivo> --by <nombre>"}},
    {checkName::publisherIdentity,
     {checkRemedy::publisherIdentity,
      "Linux pr\u00fcft zur Laufzeit keine Herausgebersignatur: die Fassung aus dem signierten Paket ihres "
      "Herausgebers installieren und Paket und Pr\u00fcfsumme in der Verfahrensdokumentation festhalten. Eine "
      "Entwickler- oder selbst erstellte Fassung ist zum Testen geeignet, nicht zur Vorlage bei einer Pr\u00fcfung.",
      "Linux ne v\u00e9rifie aucune signature d'\u00e9diteur \u00e0 l'ex\u00e9cution : installer la version depuis le "
      "paquet sign\u00e9 de son \u00e9diteur et consigner le paquet et son empreinte dans la "
      "Verfahrensdokumentation. Une version de d\u00e9veloppement ou compil\u00e9e soi-m\u00eame convient aux tests, "
      "pas \u00e0 une v\u00e9rification.",
      "Linux non verifica alcuna firma dell'editore durante l'esecuzione: installare la versione dal pacchetto "
      "firmato del suo editore e registrare il pacchetto e la sua impronta nella Verfahrensdokumentation. Una "
      "versione di sviluppo o compilata in proprio va bene per i test, non per una verifica.",
      "Linux no comprueba ninguna firma del editor en tiempo de ejecuci\u00f3n: instale la versi\u00f3n desde el "
      "paquete firmado de su editor y registre el paquete y su huella en la Verfahrensdokumentation. Una versi\u00f3n "
      "de desarrollo o compilada por uno mismo sirve para pruebas, no para una auditor\u00eda."}},
    {checkName::continuousCapture,
     {checkRemedy::continuousCapture,
      "Die automatische Sammlung einschalten: vellumbox schedule <archiv> --every daily --at 03:00",
      "Activer la collecte automatique : vellumbox schedule <archive> --every daily --at 03:00",
      "Attivare la raccolta automatica: vellumbox schedule <archivio> --every daily --at 03:00",
      "Active la recogida autom\u00e1tica: vellumbox schedule <archivo> --every daily --at 03:00"}},
    {checkName::procedure,
     {checkRemedy::procedure,
      "Die Vorlage sichern (Aufbewahrungsrichtlinie \u25b8 Organisation oder vellumbox procedure-template <datei>), "
      "ausf\u00fcllen, beim Archiv aufbewahren und erfassen, wo sie liegt: vellumbox policy <archiv> --procedure "
      "<pfad oder referenz>",
      "Enregistrer le mod\u00e8le (Politique de conservation \u25b8 Organisation, ou vellumbox procedure-template "
      "<fichier>), le remplir, le conserver avec l'archive et indiquer o\u00f9 il se trouve : vellumbox policy "
      "<archive> --procedure <chemin ou r\u00e9f\u00e9rence>",
      "Salvare il modello (Criterio di conservazione \u25b8 Organizzazione, oppure vellumbox procedure-template "
      "<file>), compilarlo, conservarlo con l'archivio e registrare dove si trova: vellumbox policy <archivio> "
      "--procedure <percorso o riferimento>",
      "Guarde la plantilla (Pol\u00edtica de conservaci\u00f3n \u25b8 Organizaci\u00f3n, o vellumbox procedure-template "
      "<archivo>), rell\u00e9nela, cons\u00e9rvela con el archivo y registre d\u00f3nde est\u00e1: vellumbox policy "
      "<archivo> --procedure <ruta o referencia>"}},
    {checkName::secondCopy,
     {checkRemedy::secondCopy,
      "Eine Kopie auf getrennten Datentr\u00e4gern oder ausser Haus f\u00fchren, die Wiederherstellung testen und den "
      "Ort erfassen: vellumbox policy <archiv> --second-copy <beschreibung>",
      "Conserver une copie sur un support distinct ou hors site, tester la restauration et enregistrer "
      "l'emplacement : vellumbox policy <archive> --second-copy <description>",
      "Conservare una copia su supporti separati o fuori sede, verificarne il ripristino e registrarne il luogo: "
      "vellumbox policy <archivio> --second-copy <descrizione>",
      "Mantenga una copia en soportes separados o fuera de las instalaciones, pruebe su restauraci\u00f3n y registre "
      "su ubicaci\u00f3n: vellumbox policy <archivo> --second-copy <descripci\u00f3n>"}},
    {checkName::trustedTimestamps,
     {checkRemedy::trustedTimestamps,
      "Eine Zeitstempelstelle hinterlegen, damit jedes Siegel ein RFC-3161-Token tr\u00e4gt: vellumbox policy "
      "<archiv> --timestamp-authority <url>",
      "D\u00e9signer une autorit\u00e9 d'horodatage pour que chaque sceau porte un jeton RFC 3161 : vellumbox policy "
      "<archive> --timestamp-authority <url>",
      "Indicare un'autorit\u00e0 di marcatura temporale affinch\u00e9 ogni sigillo porti un token RFC 3161: vellumbox "
      "policy <archivio> --timestamp-authority <url>",
      "Designe una autoridad de sellado de tiempo para que cada sello lleve un token RFC 3161: vellumbox policy "
      "<archivo> --timestamp-authority <url>"}},
}};

// The remedies that replace a standard one in a particular case, in the same five languages.
constexpr std::array<RemedyRow, 2> otherRemedies{{
    {checkName::trustedTimestamps,
     {checkRemedy::authorityUnreachable,
      "Die Zeitstempelstelle %1 war nicht erreichbar, als diese Siegel geschrieben wurden. Erneut siegeln, sobald "
      "sie es ist: vellumbox seal <archiv>",
      "L'autorit\u00e9 %1 \u00e9tait injoignable lors de l'\u00e9criture de ces sceaux. Sceller \u00e0 nouveau d\u00e8s "
      "qu'elle r\u00e9pond : vellumbox seal <archive>",
      "L'autorit\u00e0 %1 non era raggiungibile quando questi sigilli sono stati scritti. Sigillare di nuovo appena "
      "lo \u00e8: vellumbox seal <archivio>",
      "La autoridad %1 no estaba disponible cuando se escribieron estos sellos. Selle de nuevo en cuanto lo est\u00e9: "
      "vellumbox seal <archivo>"}},
    {checkName::continuousCapture,
     {checkRemedy::captureFailing, "Pr\u00fcfen, warum der Lauf fehlschl\u00e4gt: vellumbox schedule <archiv> --status",
      "V\u00e9rifier pourquoi l'ex\u00e9cution \u00e9choue : vellumbox schedule <archive> --status",
      "Verificare perch\u00e9 l'esecuzione non riesce: vellumbox schedule <archivio> --status",
      "Compruebe por qu\u00e9 falla la ejecuci\u00f3n: vellumbox schedule <archivo> --status"}},
}};

constexpr std::string_view placeholder = "%1";

// The value that stands at the placeholder when `text` is `remedy` with one put in; the empty
// text for a remedy without a placeholder that equals `text`; nothing when `text` is not it.
std::optional<std::string_view> valueIn(std::string_view remedy, std::string_view text) {
  const std::size_t at = remedy.find(placeholder);
  if (at == std::string_view::npos) return remedy == text ? std::optional<std::string_view>("") : std::nullopt;
  const std::string_view before = remedy.substr(0, at), after = remedy.substr(at + placeholder.size());
  if (text.size() < before.size() + after.size() || !text.starts_with(before) || !text.ends_with(after))
    return std::nullopt;
  return text.substr(before.size(), text.size() - before.size() - after.size());
}

}  // namespace

std::string checkRemedy::withValue(std::string_view remedy, std::string_view value) {
  std::string text(remedy);
  if (const std::size_t at = text.find(placeholder); at != std::string::npos)
    text.replace(at, placeholder.size(), value);
  return text;
}

std::string ComplianceReport::Check::localisedName(std::string_view name, ReportLanguage language) {
  for (const NameRow& row : names)
    if (row.given == name) return std::string(row.names[static_cast<std::size_t>(language)]);
  return std::string(name);
}

std::string ComplianceReport::Check::localisedRemedy(std::string_view name, std::string_view fallback,
                                                     ReportLanguage language) {
  for (const RemedyRow& row : remedies)
    if (row.name == name && row.remedies[0] == fallback)
      return std::string(row.remedies[static_cast<std::size_t>(language)]);
  for (const RemedyRow& row : otherRemedies)
    if (row.name == name)
      if (const std::optional<std::string_view> value = valueIn(row.remedies[0], fallback))
        return checkRemedy::withValue(row.remedies[static_cast<std::size_t>(language)], *value);
  return std::string(fallback);
}

std::optional<std::string_view> ComplianceReport::Check::standardRemedy(std::string_view name) {
  for (const RemedyRow& row : remedies)
    if (row.name == name) return row.remedies[0];
  return std::nullopt;
}

const std::array<std::string_view, 21>& ComplianceReport::Check::checkNames() {
  static const std::array<std::string_view, 21> all = [] {
    std::array<std::string_view, 21> a{};
    for (std::size_t i = 0; i < names.size(); ++i) a[i] = names[i].given;
    return a;
  }();
  return all;
}

}  // namespace vb
