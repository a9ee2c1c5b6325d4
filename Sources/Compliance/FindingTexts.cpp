// The sentences of the 57 findings in the five report languages. Numbers are written in
// plain decimal digits in every language; texts are inserted as the finding holds them.
#include <array>
#include <charconv>
#include <map>

#include "Compliance/Finding.h"

namespace vb {

namespace {

using Five = std::array<std::string_view, 5>;  // English, German, French, Italian, Spanish

// One pattern per case, in declaration order. Braces name the values to insert.
constexpr std::array<Five, Finding::kindCount> patterns{{
    // chainIntact
    {"Chain intact across {entries} entries", "Kette \u00fcber {entries} Eintr\u00e4ge unversehrt",
     "Cha\u00eene intacte sur {entries} entr\u00e9es", "Catena integra su {entries} voci",
     "Cadena intacta a lo largo de {entries} entradas"},
    // chainMalformed
    {"Malformed journal entry at position {at}", "Fehlerhafter Protokolleintrag an Position {at}",
     "Entr\u00e9e de journal mal form\u00e9e \u00e0 la position {at}", "Voce di registro malformata alla posizione {at}",
     "Entrada de registro mal formada en la posici\u00f3n {at}"},
    // chainSequenceGap
    {"Sequence gap: expected {expected}, found {found}",
     "L\u00fccke in der Reihenfolge: erwartet {expected}, gefunden {found}",
     "Rupture de s\u00e9quence : {expected} attendu, {found} trouv\u00e9",
     "Interruzione di sequenza: atteso {expected}, trovato {found}",
     "Salto en la secuencia: se esperaba {expected}, se encontr\u00f3 {found}"},
    // chainBreak
    {"Chain break at entry {at}", "Kettenbruch bei Eintrag {at}", "Rupture de la cha\u00eene \u00e0 l'entr\u00e9e {at}",
     "Interruzione della catena alla voce {at}", "Ruptura de la cadena en la entrada {at}"},
    // chainEntryModified
    {"Entry {at} has been modified", "Eintrag {at} wurde ver\u00e4ndert", "L'entr\u00e9e {at} a \u00e9t\u00e9 modifi\u00e9e",
     "La voce {at} \u00e8 stata modificata", "La entrada {at} ha sido modificada"},
    // allMessagesAsReceived
    {"All {count} messages are stored as the mail server delivered them.",
     "Alle {count} Nachrichten sind so gespeichert, wie der Mailserver sie geliefert hat.",
     "Les {count} messages sont tous conserv\u00e9s tels que le serveur de messagerie les a remis.",
     "Tutti i {count} messaggi sono conservati cos\u00ec come il server di posta li ha consegnati.",
     "Los {count} mensajes se conservan tal como los entreg\u00f3 el servidor de correo."},
    // someMessagesReconstructed
    {"{reconstructed} of {of} messages were rebuilt from fields rather than received as messages (from: {sources}). "
     "Their digests are digests of the rendering, not of anything a mail server sent; the remainder are stored as "
     "delivered.",
     "{reconstructed} von {of} Nachrichten wurden aus Feldern neu aufgebaut statt als Nachrichten empfangen (aus: "
     "{sources}). Ihre Pr\u00fcfsummen sind Pr\u00fcfsummen der Aufbereitung, nicht von etwas, das ein Mailserver "
     "gesendet hat; die \u00fcbrigen sind so gespeichert, wie sie geliefert wurden.",
     "{reconstructed} messages sur {of} ont \u00e9t\u00e9 reconstitu\u00e9s \u00e0 partir de champs au lieu d'\u00eatre "
     "re\u00e7us comme messages (source : {sources}). Leurs empreintes sont celles de la restitution, et non de ce "
     "qu'un serveur de messagerie a envoy\u00e9 ; les autres sont conserv\u00e9s tels qu'ils ont \u00e9t\u00e9 remis.",
     "{reconstructed} messaggi su {of} sono stati ricostruiti a partire da campi anzich\u00e9 ricevuti come messaggi "
     "(da: {sources}). Le loro impronte sono impronte della resa, non di qualcosa inviato da un server di posta; gli "
     "altri sono conservati cos\u00ec come consegnati.",
     "{reconstructed} de {of} mensajes se reconstruyeron a partir de campos en lugar de recibirse como mensajes (de: "
     "{sources}). Sus huellas son huellas de la representaci\u00f3n, no de algo que enviara un servidor de correo; el "
     "resto se conserva tal como se entreg\u00f3."},
    // noSealYet
    {"No seal has been written yet", "Es wurde noch kein Siegel geschrieben", "Aucun sceau n'a encore \u00e9t\u00e9 \u00e9crit",
     "Non \u00e8 ancora stato scritto alcun sigillo", "Todav\u00eda no se ha escrito ning\u00fan sello"},
    // sealsVerify
    {"{count} seals verify against the key each carries; the latest covers {entries} entries",
     "{count} Siegel lassen sich mit dem jeweils mitgef\u00fchrten Schl\u00fcssel pr\u00fcfen; das neueste umfasst "
     "{entries} Eintr\u00e4ge",
     "{count} sceaux sont v\u00e9rifi\u00e9s avec la cl\u00e9 que chacun contient ; le dernier couvre {entries} "
     "entr\u00e9es",
     "{count} sigilli risultano verificati con la chiave che ciascuno contiene; l'ultimo copre {entries} voci",
     "{count} sellos se verifican con la clave que incorpora cada uno; el \u00faltimo abarca {entries} entradas"},
    // sealsFailVerification
    {"{bad} of {of} seals fail signature verification", "{bad} von {of} Siegeln bestehen die Signaturpr\u00fcfung nicht",
     "{bad} sceaux sur {of} \u00e9chouent \u00e0 la v\u00e9rification de signature",
     "{bad} sigilli su {of} non superano la verifica della firma",
     "{bad} de {of} sellos no superan la verificaci\u00f3n de la firma"},
    // signingKeys
    {"{keys} signing key(s) across {seals} seals; each seal verifies against the key it embeds. Record the rotation in "
     "the Verfahrensdokumentation.",
     "{keys} Signaturschl\u00fcssel \u00fcber {seals} Siegel; jedes Siegel l\u00e4sst sich mit dem mitgef\u00fchrten "
     "Schl\u00fcssel pr\u00fcfen. Den Schl\u00fcsselwechsel in der Verfahrensdokumentation festhalten.",
     "{keys} cl\u00e9(s) de signature pour {seals} sceaux ; chaque sceau est v\u00e9rifi\u00e9 avec la cl\u00e9 qu'il "
     "contient. Consigner la rotation dans la Verfahrensdokumentation.",
     "{keys} chiave/i di firma su {seals} sigilli; ogni sigillo \u00e8 verificato con la chiave che contiene. Registrare "
     "la rotazione nella Verfahrensdokumentation.",
     "{keys} clave(s) de firma en {seals} sellos; cada sello se verifica con la clave que incorpora. Registre la "
     "rotaci\u00f3n en la Verfahrensdokumentation."},
    // sealAnchored
    {"The latest seal anchors entry {entry}; {added} entries added since",
     "Das neueste Siegel verankert Eintrag {entry}; seither {added} Eintr\u00e4ge hinzugekommen",
     "Le dernier sceau ancre l'entr\u00e9e {entry} ; {added} entr\u00e9es ajout\u00e9es depuis",
     "L'ultimo sigillo ancora la voce {entry}; da allora sono state aggiunte {added} voci",
     "El \u00faltimo sello ancla la entrada {entry}; {added} entradas a\u00f1adidas desde entonces"},
    // sealNotAnchored
    {"The latest seal's head does not match journal entry {entry}",
     "Der Kopf des neuesten Siegels stimmt nicht mit Protokolleintrag {entry} \u00fcberein",
     "La t\u00eate du dernier sceau ne correspond pas \u00e0 l'entr\u00e9e de journal {entry}",
     "La testa dell'ultimo sigillo non corrisponde alla voce di registro {entry}",
     "La cabecera del \u00faltimo sello no coincide con la entrada de registro {entry}"},
    // packDigestsMatch
    {"All sealed pack files match their recorded SHA-256",
     "Alle gesiegelten Pack-Dateien stimmen mit ihrem erfassten SHA-256 \u00fcberein",
     "Tous les packs scell\u00e9s correspondent \u00e0 leur SHA-256 enregistr\u00e9",
     "Tutti i pack sigillati corrispondono al loro SHA-256 registrato",
     "Todos los packs sellados coinciden con su SHA-256 registrado"},
    // packDigestFailures
    {"{_0}", "{_0}", "{_0}", "{_0}", "{_0}"},
    // noPackSealedYet
    {"No pack has been sealed yet \u2014 the active pack stays writable by design",
     "Es wurde noch keine Pack-Datei gesiegelt \u2014 die aktive Pack-Datei bleibt bauartbedingt beschreibbar",
     "Aucun pack n'a encore \u00e9t\u00e9 scell\u00e9 \u2014 le pack actif reste modifiable par conception",
     "Nessun pack \u00e8 ancora stato sigillato \u2014 il pack attivo resta scrivibile per progettazione",
     "Todav\u00eda no se ha sellado ning\u00fan pack \u2014 el pack activo sigue siendo escribible por dise\u00f1o"},
    // packsImmutable: on Linux the immutable attribute (chattr +i), which root can clear.
    {"{_0} sealed packs carry the immutable attribute. This is the Linux immutable attribute (chattr +i), set where "
     "the file system allows it: it stops accidental modification, and a user with root can clear it \u2014 so it is "
     "not an unalterable medium under GeB\u00fcV Art. 9 Abs. 1 lit. a.",
     "{_0} gesiegelte Pack-Dateien tragen das Attribut \u00abunver\u00e4nderlich\u00bb. Es ist das Linux-Attribut "
     "immutable (chattr +i), gesetzt, wo das Dateisystem es zul\u00e4sst: es verhindert versehentliche \u00c4nderungen, "
     "und ein Benutzer mit Root-Rechten kann es entfernen \u2014 es ist daher kein unver\u00e4nderbarer "
     "Datentr\u00e4ger im Sinne von GeB\u00fcV Art. 9 Abs. 1 lit. a.",
     "{_0} packs scell\u00e9s portent l'attribut immuable. Il s'agit de l'attribut immuable de Linux (chattr +i), "
     "pos\u00e9 l\u00e0 o\u00f9 le syst\u00e8me de fichiers le permet : il emp\u00eache les modifications accidentelles, "
     "et un utilisateur root peut le retirer \u2014 ce n'est donc pas un support inalt\u00e9rable au sens de l'art. 9 "
     "al. 1 let. a GeB\u00fcV.",
     "{_0} pack sigillati portano l'attributo di immutabilit\u00e0. Si tratta dell'attributo immutable di Linux "
     "(chattr +i), impostato dove il file system lo consente: impedisce le modifiche accidentali, e un utente root "
     "pu\u00f2 rimuoverlo \u2014 non \u00e8 quindi un supporto inalterabile ai sensi dell'art. 9 cpv. 1 lett. a GeB\u00fcV.",
     "{_0} packs sellados llevan el atributo inmutable. Se trata del atributo inmutable de Linux (chattr +i), fijado "
     "donde el sistema de archivos lo permite: impide modificaciones accidentales, y un usuario root puede quitarlo "
     "\u2014 por lo que no es un soporte inalterable en el sentido del art. 9 apdo. 1 letra a GeB\u00fcV."},
    // packsWritable
    {"{_0} sealed packs are writable", "{_0} gesiegelte Pack-Dateien sind beschreibbar",
     "{_0} packs scell\u00e9s sont modifiables", "{_0} pack sigillati sono scrivibili",
     "{_0} packs sellados son escribibles"},
    // messagesRehashed
    {"{checked} messages reassembled from storage and re-hashed byte-for-byte against the digest taken at ingest",
     "{checked} Nachrichten aus dem Speicher zusammengesetzt und Byte f\u00fcr Byte gegen die bei der \u00dcbernahme "
     "gebildete Pr\u00fcfsumme neu berechnet",
     "{checked} messages reconstitu\u00e9s depuis le stockage et hach\u00e9s \u00e0 nouveau octet par octet par rapport "
     "\u00e0 l'empreinte prise \u00e0 l'ingestion",
     "{checked} messaggi ricomposti dall'archivio e ricalcolati byte per byte rispetto all'impronta presa "
     "all'acquisizione",
     "{checked} mensajes recompuestos desde el almacenamiento y verificados de nuevo byte a byte con la huella tomada "
     "en la ingesta"},
    // messagesFailedRehash
    {"{failures} of {checked} messages no longer match their stored digest",
     "{failures} von {checked} Nachrichten stimmen nicht mehr mit ihrer gespeicherten Pr\u00fcfsumme \u00fcberein",
     "{failures} messages sur {checked} ne correspondent plus \u00e0 leur empreinte enregistr\u00e9e",
     "{failures} messaggi su {checked} non corrispondono pi\u00f9 alla loro impronta registrata",
     "{failures} de {checked} mensajes ya no coinciden con su huella almacenada"},
    // contentKeysOpen
    {"The archive's master key opens the stored content keys, so every retained message is readable",
     "Der Hauptschl\u00fcssel des Archivs \u00f6ffnet die gespeicherten Inhaltsschl\u00fcssel; jede aufbewahrte "
     "Nachricht ist damit lesbar",
     "La cl\u00e9 ma\u00eetresse de l'archive ouvre les cl\u00e9s de contenu enregistr\u00e9es : chaque message "
     "conserv\u00e9 est donc lisible",
     "La chiave principale dell'archivio apre le chiavi di contenuto registrate, quindi ogni messaggio conservato "
     "\u00e8 leggibile",
     "La clave maestra del archivo abre las claves de contenido almacenadas, por lo que cada mensaje conservado es "
     "legible"},
    // contentKeysBroken
    {"The master key does not match the stored content keys \u2014 restore keys/master.key from backup",
     "Der Hauptschl\u00fcssel passt nicht zu den gespeicherten Inhaltsschl\u00fcsseln \u2014 keys/master.key aus der "
     "Sicherung wiederherstellen",
     "La cl\u00e9 ma\u00eetresse ne correspond pas aux cl\u00e9s de contenu enregistr\u00e9es \u2014 restaurer "
     "keys/master.key depuis la sauvegarde",
     "La chiave principale non corrisponde alle chiavi di contenuto registrate \u2014 ripristinare keys/master.key dal "
     "backup",
     "La clave maestra no coincide con las claves de contenido almacenadas \u2014 restaure keys/master.key desde la "
     "copia de seguridad"},
    // erasurePossible
    {"Per-message keys in place; {erased} messages erased so far",
     "Schl\u00fcssel je Nachricht vorhanden; bisher {erased} Nachrichten gel\u00f6scht",
     "Cl\u00e9s par message en place ; {erased} messages effac\u00e9s \u00e0 ce jour",
     "Chiavi per messaggio presenti; finora {erased} messaggi cancellati",
     "Claves por mensaje disponibles; {erased} mensajes suprimidos hasta ahora"},
    // erasureImpossible
    {"Crypto-shredding is off, so GDPR Art. 17 erasure is not possible on WORM media",
     "Crypto-Shredding ist ausgeschaltet; eine L\u00f6schung nach DSGVO Art. 17 ist auf WORM-Datentr\u00e4gern daher "
     "nicht m\u00f6glich",
     "Le crypto-shredding est d\u00e9sactiv\u00e9 : l'effacement au titre de l'art. 17 RGPD n'est donc pas possible sur "
     "un support WORM",
     "Il crypto-shredding \u00e8 disattivato, quindi la cancellazione ai sensi dell'art. 17 GDPR non \u00e8 possibile "
     "su supporti WORM",
     "El crypto-shredding est\u00e1 desactivado, por lo que la supresi\u00f3n seg\u00fan el art. 17 RGPD no es posible "
     "en soportes WORM"},
    // duplicateCopyConfigured
    {"Mirror configured at {_0}", "Spiegel eingerichtet unter {_0}", "Miroir configur\u00e9 vers {_0}",
     "Mirror configurato su {_0}", "R\u00e9plica configurada en {_0}"},
    // duplicateCopyMissing
    {"No duplicate copy configured \u2014 configure a mirror target",
     "Kein Zweitexemplar eingerichtet \u2014 ein Spiegelziel einrichten",
     "Aucune copie en double configur\u00e9e \u2014 configurer une cible miroir",
     "Nessuna copia duplicata configurata \u2014 configurare una destinazione mirror",
     "No hay copia duplicada configurada \u2014 configure un destino de r\u00e9plica"},
    // catalogDatabase (the same pattern in every language; the words come from the tables below)
    {"{detail} \u00b7 {on} {fileSystem} \u00b7 {recovery}", "{detail} \u00b7 {on} {fileSystem} \u00b7 {recovery}",
     "{detail} \u00b7 {on} {fileSystem} \u00b7 {recovery}", "{detail} \u00b7 {on} {fileSystem} \u00b7 {recovery}",
     "{detail} \u00b7 {on} {fileSystem} \u00b7 {recovery}"},
    // networkVolume
    {"The archive is on a network volume ({fileSystem}). File locking over SMB, NFS and AFP is unreliable and is the "
     "usual cause of database corruption. Keep the archive on local storage and back it up to the network instead.",
     "Das Archiv liegt auf einem Netzlaufwerk ({fileSystem}). Dateisperren \u00fcber SMB, NFS und AFP sind "
     "unzuverl\u00e4ssig und die h\u00e4ufigste Ursache besch\u00e4digter Datenbanken. Das Archiv auf lokalem Speicher "
     "f\u00fchren und stattdessen ins Netz sichern.",
     "L'archive se trouve sur un volume r\u00e9seau ({fileSystem}). Le verrouillage de fichiers via SMB, NFS et AFP "
     "n'est pas fiable et est la cause habituelle de corruption des bases de donn\u00e9es. Conserver l'archive sur un "
     "stockage local et la sauvegarder plut\u00f4t sur le r\u00e9seau.",
     "L'archivio si trova su un volume di rete ({fileSystem}). Il blocco dei file tramite SMB, NFS e AFP non \u00e8 "
     "affidabile ed \u00e8 la causa abituale di danni al database. Tenere l'archivio su uno spazio locale ed eseguirne "
     "invece il backup in rete.",
     "El archivo est\u00e1 en un volumen de red ({fileSystem}). El bloqueo de archivos mediante SMB, NFS y AFP no es "
     "fiable y es la causa habitual de que se da\u00f1en las bases de datos. Mantenga el archivo en almacenamiento "
     "local y haga en cambio la copia de seguridad en la red."},
    // indexCovers
    {"FTS5 index covers {messages} messages", "Der FTS5-Index umfasst {messages} Nachrichten",
     "L'index FTS5 couvre {messages} messages", "L'indice FTS5 copre {messages} messaggi",
     "El \u00edndice FTS5 abarca {messages} mensajes"},
    // indexUnavailable
    {"Full-text search unavailable in this SQLite build; metadata search still works",
     "Volltextsuche in dieser SQLite-Version nicht verf\u00fcgbar; die Suche nach Metadaten funktioniert weiterhin",
     "Recherche plein texte indisponible dans cette version de SQLite ; la recherche par m\u00e9tadonn\u00e9es "
     "fonctionne toujours",
     "Ricerca a testo completo non disponibile in questa versione di SQLite; la ricerca per metadati funziona comunque",
     "La b\u00fasqueda de texto completo no est\u00e1 disponible en esta versi\u00f3n de SQLite; la b\u00fasqueda por "
     "metadatos sigue funcionando"},
    // timestampsOnAllSeals
    {"All {count} seals carry an RFC 3161 token from {issuers}.",
     "Alle {count} Siegel tragen ein RFC-3161-Token von {issuers}.",
     "Les {count} sceaux portent tous un jeton RFC 3161 de {issuers}.",
     "I {count} sigilli portano tutti un token RFC 3161 di {issuers}.",
     "Los {count} sellos llevan todos un token RFC 3161 de {issuers}."},
    // timestampsMissing
    {"{missing} of {of} seals are signed with this machine's clock and carry no external timestamp. A clock can be "
     "set backwards by anyone with administrator rights, so the seals show that nothing changed relative to itself "
     "\u2014 not when it was written.",
     "{missing} von {of} Siegeln sind mit der Uhr dieses Rechners signiert und tragen keinen externen Zeitstempel. "
     "Eine Uhr kann von jedem mit Administratorrechten zur\u00fcckgestellt werden; die Siegel zeigen daher, dass sich "
     "nichts gegen\u00fcber sich selbst ver\u00e4ndert hat \u2014 nicht aber, wann es geschrieben wurde.",
     "{missing} sceaux sur {of} sont sign\u00e9s avec l'horloge de cette machine et ne portent aucun horodatage "
     "externe. Toute personne disposant de droits d'administrateur peut reculer une horloge : les sceaux montrent "
     "donc que rien n'a chang\u00e9 par rapport \u00e0 lui-m\u00eame \u2014 pas quand cela a \u00e9t\u00e9 \u00e9crit.",
     "{missing} sigilli su {of} sono firmati con l'orologio di questa macchina e non portano alcuna marca temporale "
     "esterna. Chiunque abbia diritti di amministratore pu\u00f2 spostare indietro un orologio, quindi i sigilli "
     "mostrano che nulla \u00e8 cambiato rispetto a s\u00e9 stesso \u2014 non quando \u00e8 stato scritto.",
     "{missing} de {of} sellos est\u00e1n firmados con el reloj de esta m\u00e1quina y no llevan ning\u00fan sello de "
     "tiempo externo. Cualquiera con derechos de administrador puede atrasar un reloj, por lo que los sellos muestran "
     "que nada cambi\u00f3 respecto de s\u00ed mismo \u2014 no cu\u00e1ndo se escribi\u00f3."},
    // secondCopyRecorded
    {"A copy is kept at {_0}. The archive records the location; it cannot check that the copy is current.",
     "Eine Kopie wird aufbewahrt unter {_0}. Das Archiv erfasst den Ort; ob die Kopie aktuell ist, kann es nicht "
     "pr\u00fcfen.",
     "Une copie est conserv\u00e9e \u00e0 {_0}. L'archive enregistre l'emplacement ; elle ne peut pas v\u00e9rifier que "
     "la copie est \u00e0 jour.",
     "Una copia \u00e8 conservata presso {_0}. L'archivio registra il luogo; non pu\u00f2 verificare che la copia sia "
     "aggiornata.",
     "Se guarda una copia en {_0}. El archivo registra la ubicaci\u00f3n; no puede comprobar que la copia est\u00e9 al "
     "d\u00eda."},
    // secondCopyMissing
    {"No second copy is recorded. An archive on one disk is one disk failure away from not existing.",
     "Es ist kein Zweitexemplar erfasst. Ein Archiv auf einem einzigen Datentr\u00e4ger ist nur einen Plattenausfall "
     "davon entfernt, nicht mehr zu existieren.",
     "Aucune deuxi\u00e8me copie n'est enregistr\u00e9e. Une archive sur un seul disque n'est qu'\u00e0 une panne de "
     "disque de ne plus exister.",
     "Non \u00e8 registrata alcuna seconda copia. Un archivio su un solo disco \u00e8 a un guasto del disco dal non "
     "esistere pi\u00f9.",
     "No hay ninguna segunda copia registrada. Un archivo en un solo disco est\u00e1 a una aver\u00eda de disco de "
     "dejar de existir."},
    // procedureRecorded
    {"Recorded as {_0}.", "Erfasst als {_0}.", "Enregistr\u00e9e sous {_0}.", "Registrata come {_0}.",
     "Registrada como {_0}."},
    // procedureMissing
    {"No procedural documentation is recorded for this archive. It has to describe how records reach the archive, who "
     "may do what, and how the archive is checked.",
     "F\u00fcr dieses Archiv ist keine Verfahrensdokumentation erfasst. Sie muss beschreiben, wie Unterlagen ins Archiv "
     "gelangen, wer was tun darf und wie das Archiv gepr\u00fcft wird.",
     "Aucune documentation de proc\u00e9dure n'est enregistr\u00e9e pour cette archive. Elle doit d\u00e9crire comment "
     "les documents parviennent \u00e0 l'archive, qui peut faire quoi et comment l'archive est contr\u00f4l\u00e9e.",
     "Per questo archivio non \u00e8 registrata alcuna documentazione di procedura. Deve descrivere come i documenti "
     "arrivano nell'archivio, chi pu\u00f2 fare che cosa e come l'archivio viene controllato.",
     "No hay documentaci\u00f3n del procedimiento registrada para este archivo. Debe describir c\u00f3mo llegan los "
     "registros al archivo, qui\u00e9n puede hacer qu\u00e9 y c\u00f3mo se comprueba el archivo."},
    // lastControl
    {"Last recorded control {when} by {by}.", "Letzte erfasste Kontrolle am {when} durch {by}.",
     "Dernier contr\u00f4le enregistr\u00e9 le {when} par {by}.", "Ultimo controllo registrato il {when} da {by}.",
     "\u00daltimo control registrado el {when} por {by}."},
    // controlOverdue
    {"The last recorded control was {when} by {by}, more than a year ago.",
     "Die letzte erfasste Kontrolle war am {when} durch {by}, vor mehr als einem Jahr.",
     "Le dernier contr\u00f4le enregistr\u00e9 date du {when}, par {by}, il y a plus d'un an.",
     "L'ultimo controllo registrato risale al {when}, da {by}, pi\u00f9 di un anno fa.",
     "El \u00faltimo control registrado fue el {when} por {by}, hace m\u00e1s de un a\u00f1o."},
    // neverControlled
    {"No control has ever been recorded for this archive.",
     "F\u00fcr dieses Archiv wurde noch nie eine Kontrolle erfasst.",
     "Aucun contr\u00f4le n'a jamais \u00e9t\u00e9 enregistr\u00e9 pour cette archive.",
     "Per questo archivio non \u00e8 mai stato registrato alcun controllo.",
     "Nunca se ha registrado ning\u00fan control para este archivo."},
    // captureManualOnly
    {"Mail is collected only when somebody presses a button. Whatever arrives between one sync and the next is in the "
     "archive only if someone remembers \u2014 and a fortnight nobody collected looks exactly like a fortnight nobody "
     "wrote.",
     "Nachrichten werden nur eingesammelt, wenn jemand eine Taste dr\u00fcckt. Was zwischen zwei Abgleichen eintrifft, "
     "gelangt nur ins Archiv, wenn jemand daran denkt \u2014 und zwei Wochen, in denen niemand eingesammelt hat, sehen "
     "genauso aus wie zwei Wochen, in denen niemand geschrieben hat.",
     "Le courrier n'est collect\u00e9 que lorsque quelqu'un appuie sur un bouton. Ce qui arrive entre deux "
     "synchronisations n'entre dans l'archive que si quelqu'un y pense \u2014 et une quinzaine sans collecte "
     "ressemble exactement \u00e0 une quinzaine sans courrier.",
     "La posta viene raccolta solo quando qualcuno preme un pulsante. Ci\u00f2 che arriva tra una sincronizzazione e "
     "l'altra entra nell'archivio solo se qualcuno se ne ricorda \u2014 e due settimane senza raccolta sembrano "
     "esattamente due settimane in cui nessuno ha scritto.",
     "El correo solo se recoge cuando alguien pulsa un bot\u00f3n. Lo que llega entre una sincronizaci\u00f3n y la "
     "siguiente solo entra en el archivo si alguien se acuerda \u2014 y dos semanas sin recogida parecen exactamente "
     "dos semanas en las que nadie escribi\u00f3."},
    // captureScheduled
    {"Mail is collected automatically {schedule}; the last successful run was {lastSuccess}.",
     "Nachrichten werden automatisch eingesammelt ({schedule}); der letzte erfolgreiche Lauf war am {lastSuccess}.",
     "Le courrier est collect\u00e9 automatiquement ({schedule}) ; la derni\u00e8re ex\u00e9cution r\u00e9ussie date du "
     "{lastSuccess}.",
     "La posta viene raccolta automaticamente ({schedule}); l'ultima esecuzione riuscita \u00e8 del {lastSuccess}.",
     "El correo se recoge autom\u00e1ticamente ({schedule}); la \u00faltima ejecuci\u00f3n correcta fue el "
     "{lastSuccess}."},
    // captureScheduledButStale
    {"Automatic collection is configured ({schedule}) but has not succeeded since {lastSuccess}. An archive that "
     "appears to be tended and is not is worse than one nobody claims to tend.",
     "Die automatische Sammlung ist eingerichtet ({schedule}), war aber seit {lastSuccess} nicht mehr erfolgreich. "
     "Ein Archiv, das gepflegt scheint und es nicht ist, ist schlimmer als eines, dessen Pflege niemand behauptet.",
     "La collecte automatique est configur\u00e9e ({schedule}) mais n'a pas abouti depuis {lastSuccess}. Une archive "
     "qui semble entretenue et ne l'est pas est pire qu'une archive que personne ne pr\u00e9tend entretenir.",
     "La raccolta automatica \u00e8 configurata ({schedule}) ma non \u00e8 pi\u00f9 riuscita da {lastSuccess}. Un "
     "archivio che sembra curato e non lo \u00e8 \u00e8 peggiore di uno che nessuno dichiara di curare.",
     "La recogida autom\u00e1tica est\u00e1 configurada ({schedule}) pero no ha tenido \u00e9xito desde {lastSuccess}. "
     "Un archivo que parece atendido y no lo est\u00e1 es peor que uno que nadie dice atender."},
    // publisherIdentified
    {"The program that wrote to this archive is signed by {_0}. A third party can check that signature for "
     "themselves; it is not a claim the archive makes about itself.",
     "Das Programm, das in dieses Archiv geschrieben hat, ist signiert von {_0}. Dritte k\u00f6nnen diese Signatur "
     "selbst pr\u00fcfen; es ist keine Behauptung des Archivs \u00fcber sich selbst.",
     "Le programme qui a \u00e9crit dans cette archive est sign\u00e9 par {_0}. Un tiers peut v\u00e9rifier lui-m\u00eame "
     "cette signature ; ce n'est pas une affirmation de l'archive sur elle-m\u00eame.",
     "Il programma che ha scritto in questo archivio \u00e8 firmato da {_0}. Una terza parte pu\u00f2 verificare da "
     "s\u00e9 questa firma; non \u00e8 un'affermazione dell'archivio su s\u00e9 stesso.",
     "El programa que escribi\u00f3 en este archivo est\u00e1 firmado por {_0}. Un tercero puede comprobar esa firma "
     "por s\u00ed mismo; no es una afirmaci\u00f3n del archivo sobre s\u00ed mismo."},
    // publisherAnonymous
    {"The program that wrote to this archive carries no publisher identity ({_0}). The records are unaffected \u2014 "
     "their digests and the audit chain stand on their own \u2014 but nothing ties them to a named vendor.",
     "Das Programm, das in dieses Archiv geschrieben hat, tr\u00e4gt keine Herausgeberidentit\u00e4t ({_0}). Die "
     "Unterlagen sind davon nicht betroffen \u2014 ihre Pr\u00fcfsummen und die Protokollkette stehen f\u00fcr sich "
     "\u2014, aber nichts verbindet sie mit einem namentlich bekannten Hersteller.",
     "Le programme qui a \u00e9crit dans cette archive ne porte aucune identit\u00e9 d'\u00e9diteur ({_0}). Les "
     "documents n'en sont pas affect\u00e9s \u2014 leurs empreintes et la cha\u00eene de journalisation se suffisent "
     "\u00e0 elles-m\u00eames \u2014 mais rien ne les rattache \u00e0 un fournisseur nomm\u00e9.",
     "Il programma che ha scritto in questo archivio non porta alcuna identit\u00e0 dell'editore ({_0}). I documenti "
     "non ne risentono \u2014 le loro impronte e la catena di registro reggono da sole \u2014 ma nulla li collega a un "
     "fornitore identificato.",
     "El programa que escribi\u00f3 en este archivo no lleva ninguna identidad de editor ({_0}). Los registros no se "
     "ven afectados \u2014 sus huellas y la cadena de registro se sostienen por s\u00ed solas \u2014 pero nada los "
     "vincula a un proveedor identificado."},
    // verbatim
    {"{_0}", "{_0}", "{_0}", "{_0}", "{_0}"},
    // journalMissesCatalogState
    {"The catalog holds what the journal does not record (messages: {messages}, legal holds: {holds}, erasures: "
     "{erasures}): entries were removed from the journal's end after its last seal, or the catalog belongs to another "
     "archive",
     "Der Katalog enth\u00e4lt, was das Protokoll nicht verzeichnet (Nachrichten: {messages}, rechtliche "
     "Aufbewahrungen: {holds}, L\u00f6schungen: {erasures}): Am Ende des Protokolls wurden nach dem letzten Siegel "
     "Eintr\u00e4ge entfernt, oder der Katalog geh\u00f6rt zu einem anderen Archiv",
     "Le catalogue contient ce que le journal n'enregistre pas (messages : {messages}, conservations l\u00e9gales : "
     "{holds}, effacements : {erasures}) : des entr\u00e9es ont \u00e9t\u00e9 retir\u00e9es de la fin du journal "
     "apr\u00e8s son dernier sceau, ou le catalogue appartient \u00e0 une autre archive",
     "Il catalogo contiene ci\u00f2 che il registro non riporta (messaggi: {messages}, conservazioni legali: {holds}, "
     "cancellazioni: {erasures}): dopo l'ultimo sigillo sono state tolte voci dalla fine del registro, oppure il "
     "catalogo appartiene a un altro archivio",
     "El cat\u00e1logo contiene lo que el registro no recoge (mensajes: {messages}, retenciones legales: {holds}, "
     "borrados: {erasures}): se quitaron entradas del final del registro despu\u00e9s de su \u00faltimo sello, o el "
     "cat\u00e1logo pertenece a otro archivo"},
    // catalogMissesJournalledState
    {"The journal records what the catalog does not hold (stored messages: {messages}, legal holds: {holds}, "
     "erasures: {erasures}): rebuild the catalog to bring it back",
     "Das Protokoll verzeichnet, was der Katalog nicht enth\u00e4lt (gespeicherte Nachrichten: {messages}, Legal "
     "Holds: {holds}, L\u00f6schungen: {erasures}): Den Katalog neu aufbauen, um es zur\u00fcckzuholen",
     "Le journal enregistre ce que le catalogue ne contient pas (messages conserv\u00e9s : {messages}, conservations "
     "l\u00e9gales : {holds}, effacements : {erasures}) : reconstruire le catalogue pour le r\u00e9tablir",
     "Il registro riporta ci\u00f2 che il catalogo non contiene (messaggi conservati: {messages}, conservazioni "
     "legali: {holds}, cancellazioni: {erasures}): ricostruire il catalogo per ripristinarlo",
     "El registro recoge lo que el cat\u00e1logo no contiene (mensajes conservados: {messages}, retenciones legales: "
     "{holds}, borrados: {erasures}): reconstruya el cat\u00e1logo para recuperarlo"},    // recoveryLinesDiffer
    {"{checked} messages read back intact, but {lines} recovery-index lines or files do not say what the catalog and "
     "the journal record: a catalog rebuilt from them would misplace or misclassify messages",
     "{checked} Nachrichten unversehrt zur\u00fcckgelesen, aber {lines} Zeilen oder Dateien des "
     "Wiederherstellungsindex sagen nicht, was Katalog und Protokoll verzeichnen: Ein daraus neu aufgebauter Katalog "
     "w\u00fcrde Nachrichten falsch ablegen oder falsch einstufen",
     "{checked} messages relus intacts, mais {lines} lignes ou fichiers de l'index de r\u00e9cup\u00e9ration ne disent "
     "pas ce qu'enregistrent le catalogue et le journal : un catalogue reconstruit \u00e0 partir d'eux classerait mal "
     "ou rangerait mal des messages",
     "{checked} messaggi riletti intatti, ma {lines} righe o file dell'indice di ripristino non riportano ci\u00f2 che "
     "registrano il catalogo e il registro: un catalogo ricostruito da essi collocherebbe o classificherebbe male dei "
     "messaggi",
     "{checked} mensajes le\u00eddos de nuevo intactos, pero {lines} l\u00edneas o ficheros del \u00edndice de "
     "recuperaci\u00f3n no dicen lo que recogen el cat\u00e1logo y el registro: un cat\u00e1logo reconstruido a "
     "partir de ellos colocar\u00eda o clasificar\u00eda mal mensajes"},
    // journalCut
    {"The journal ends at entry {found}, but the catalog has seen it reach entry {recorded}: entries were removed "
     "from its end",
     "Das Protokoll endet bei Eintrag {found}, der Katalog hat es aber bis Eintrag {recorded} gesehen: An seinem Ende "
     "wurden Eintr\u00e4ge entfernt",
     "Le journal s'arr\u00eate \u00e0 l'entr\u00e9e {found}, mais le catalogue l'a vu atteindre l'entr\u00e9e "
     "{recorded} : des entr\u00e9es ont \u00e9t\u00e9 retir\u00e9es de sa fin",
     "Il registro termina alla voce {found}, ma il catalogo lo ha visto arrivare alla voce {recorded}: dalla sua fine "
     "sono state tolte delle voci",
     "El registro termina en la entrada {found}, pero el cat\u00e1logo lo vio llegar a la entrada {recorded}: se "
     "quitaron entradas de su final"},
    // journalReplaced
    {"The journal's entry {at} is not the one the catalog has seen there: the journal was cut back and written on, or "
     "replaced",
     "Der Eintrag {at} des Protokolls ist nicht der, den der Katalog dort gesehen hat: Das Protokoll wurde gek\u00fcrzt "
     "und weitergeschrieben oder ersetzt",
     "L'entr\u00e9e {at} du journal n'est pas celle que le catalogue y a vue : le journal a \u00e9t\u00e9 raccourci "
     "puis prolong\u00e9, ou remplac\u00e9",
     "La voce {at} del registro non \u00e8 quella che il catalogo vi ha visto: il registro \u00e8 stato accorciato e "
     "poi proseguito, oppure sostituito",
     "La entrada {at} del registro no es la que el cat\u00e1logo vio all\u00ed: el registro se acort\u00f3 y se "
     "sigui\u00f3 escribiendo, o se sustituy\u00f3"},
    // sealFilesMissing
    {"{missing} of {of} seal files are missing", "{missing} von {of} Siegeldateien fehlen",
     "{missing} fichiers de sceau sur {of} sont manquants", "Mancano {missing} file di sigillo su {of}",
     "Faltan {missing} de {of} archivos de sello"},
    // sealsFailChecks
    {"{bad} of {of} seals fail their checks", "{bad} von {of} Siegeln bestehen ihre Pr\u00fcfungen nicht",
     "{bad} sceaux sur {of} \u00e9chouent \u00e0 leurs contr\u00f4les",
     "{bad} sigilli su {of} non superano i loro controlli", "{bad} de {of} sellos no superan sus comprobaciones"},
    // erasureOff
    {"Crypto-shredding is off, so GDPR Art. 17 erasure is not possible",
     "Crypto-Shredding ist ausgeschaltet; eine L\u00f6schung nach DSGVO Art. 17 ist daher nicht m\u00f6glich",
     "Le crypto-shredding est d\u00e9sactiv\u00e9 : l'effacement au titre de l'art. 17 RGPD n'est donc pas possible",
     "Il crypto-shredding \u00e8 disattivato, quindi la cancellazione ai sensi dell'art. 17 GDPR non \u00e8 possibile",
     "El crypto-shredding est\u00e1 desactivado, por lo que la supresi\u00f3n seg\u00fan el art. 17 RGPD no es "
     "posible"},
    // messagesNotErasable
    {"{count} live messages were stored unencrypted and cannot be erased (GDPR Art. 17); Archive \u25B8 Convert to "
     "Another Format\u2026 stores them encrypted so that they can be erased",
     "{count} aktive Nachrichten wurden unverschl\u00fcsselt gespeichert und k\u00f6nnen nicht gel\u00f6scht werden "
     "(DSGVO Art. 17); Archiv \u25B8 In ein anderes Format umwandeln \u2026 speichert sie verschl\u00fcsselt, damit sie "
     "gel\u00f6scht werden k\u00f6nnen",
     "{count} messages actifs ont \u00e9t\u00e9 enregistr\u00e9s sans chiffrement et ne peuvent pas \u00eatre "
     "effac\u00e9s (art. 17 RGPD) ; Archive \u25B8 Convertir dans un autre format\u2026 les enregistre chiffr\u00e9s pour "
     "qu'ils puissent \u00eatre effac\u00e9s",
     "{count} messaggi attivi sono stati salvati senza cifratura e non possono essere cancellati (art. 17 GDPR); "
     "Archivio \u25B8 Converti in un altro formato\u2026 li salva cifrati perch\u00e9 possano essere "
     "cancellati",
     "{count} mensajes activos se guardaron sin cifrar y no se pueden suprimir (art. 17 RGPD); Archivo \u25B8 "
     "Convertir a otro formato\u2026 los guarda cifrados para que se puedan suprimir"},
    // policyAsJournalled
    {"archive.json holds the retention policy the journal last records",
     "archive.json enth\u00e4lt die Aufbewahrungsrichtlinie, die das Protokoll zuletzt verzeichnet",
     "archive.json contient la politique de conservation que le journal enregistre en dernier",
     "archive.json contiene la politica di conservazione che il registro riporta per ultima",
     "archive.json contiene la pol\u00edtica de conservaci\u00f3n que el registro recoge en \u00faltimo lugar"},
    // policyNotJournalled
    {"archive.json holds another retention policy than the one the journal last records ({differences}): nothing is "
     "disposed of until the policy is checked and saved again (Retention Policy \u25B8 Save)",
     "archive.json enth\u00e4lt eine andere Aufbewahrungsrichtlinie als die, die das Protokoll zuletzt verzeichnet "
     "({differences}): Nichts wird vernichtet, bis die Richtlinie gepr\u00fcft und erneut gesichert ist "
     "(Aufbewahrungsrichtlinie \u25B8 Sichern)",
     "archive.json contient une autre politique de conservation que celle que le journal enregistre en dernier "
     "({differences}) : rien n'est \u00e9limin\u00e9 tant que la politique n'a pas \u00e9t\u00e9 v\u00e9rifi\u00e9e "
     "et enregistr\u00e9e \u00e0 nouveau (Politique de conservation \u25B8 Enregistrer)",
     "archive.json contiene una politica di conservazione diversa da quella che il registro riporta per ultima "
     "({differences}): nulla viene eliminato finch\u00e9 la politica non \u00e8 stata verificata e salvata di nuovo "
     "(Politica di conservazione \u25B8 Salva)",
     "archive.json contiene otra pol\u00edtica de conservaci\u00f3n que la que el registro recoge en \u00faltimo "
     "lugar ({differences}): no se elimina nada hasta que la pol\u00edtica se compruebe y se guarde de nuevo "
     "(Pol\u00edtica de conservaci\u00f3n \u25B8 Guardar)"},
    // policyNeverJournalled
    {"The journal records no retention policy to hold archive.json to: its entries were written before they carried "
     "the policy",
     "Das Protokoll verzeichnet keine Aufbewahrungsrichtlinie, an der archive.json zu messen w\u00e4re: Seine "
     "Eintr\u00e4ge wurden geschrieben, bevor sie die Richtlinie enthielten",
     "Le journal n'enregistre aucune politique de conservation \u00e0 laquelle confronter archive.json : ses "
     "entr\u00e9es ont \u00e9t\u00e9 \u00e9crites avant de contenir la politique",
     "Il registro non riporta alcuna politica di conservazione con cui confrontare archive.json: le sue voci sono "
     "state scritte prima che contenessero la politica",
     "El registro no recoge ninguna pol\u00edtica de conservaci\u00f3n con la que contrastar archive.json: sus "
     "entradas se escribieron antes de que incluyeran la pol\u00edtica"},
}};

// Put in place of the stored detail of catalogDatabase when that detail equals databaseConsistent;
// a different detail is shown as stored. The five entries follow the order English, German,
// French, Italian, Spanish, as in each table below, because in() picks an entry by position alone.
// Swapping two entries compiles without complaint and puts the wrong language into the report.
constexpr Five consistentDatabase{
    "SQLite reports the database is consistent", "SQLite meldet, dass die Datenbank konsistent ist",
    "SQLite indique que la base de donn\u00e9es est coh\u00e9rente", "SQLite segnala che il database \u00e8 coerente",
    "SQLite informa de que la base de datos es coherente"};
// Fills {on} in the catalogDatabase pattern, which reads the same in all five languages and so
// takes each of its words from tables like this one. With German and a file system named ext4, the
// middle part becomes "auf ext4". The spaces around the word belong to the pattern, so the entries
// carry none.
constexpr Five preposition{"on", "auf", "sur", "su", "en"};
// Stands in for {issuers} when a timestampsOnAllSeals finding holds an empty issuer text. The
// phrase lands in the middle of a sentence, so it starts in lower case and carries its own
// article. The German entry is in the dative because the pattern puts "von" before it: "ein
// RFC-3161-Token von einer Zeitstempelstelle".
constexpr Five defaultIssuers{"a time-stamping authority", "einer Zeitstempelstelle",
                              "une autorit\u00e9 d'horodatage", "un'autorit\u00e0 di marcatura temporale",
                              "una autoridad de sellado de tiempo"};
// Takes the place of a date in {lastSuccess} when captureScheduledButStale has no successful run
// to name. Without it the placeholder would be filled with an empty string and the sentence would
// break off after "since".
constexpr Five neverWord{"never", "nie", "jamais", "mai", "nunca"};
// Lead-in for the optional second sentence of timestampsMissing. Each entry ends in a colon and a
// space because the failure text is appended directly behind it. That text is not translated, so
// the lead-in is the only part of the added sentence that follows the report language.
constexpr Five lastAttemptFailed{"The last attempt failed: ", "Der letzte Versuch schlug fehl: ",
                                 "La derni\u00e8re tentative a \u00e9chou\u00e9 : ",
                                 "L'ultimo tentativo \u00e8 fallito: ", "El \u00faltimo intento fall\u00f3: "};
// The counterpart of lastAttemptFailed for captureScheduledButStale, worded as a report rather
// than as a failure. It too ends in a colon and a space, since text() adds nothing between it and
// the stored message.
constexpr Five lastAttemptReported{"The last attempt reported: ", "Der letzte Versuch meldete: ",
                                   "La derni\u00e8re tentative a signal\u00e9 : ", "L'ultimo tentativo ha segnalato: ",
                                   "El \u00faltimo intento inform\u00f3: "};
// Appended to messagesRehashed when at least one attachment was deduplicated. It opens with a
// comma because the pattern it continues has no full stop at its end. It is the one appended
// clause with a placeholder of its own, so it has to go through fill() before it is joined on, and
// {deduplicated} must match the field's label exactly.
constexpr Five deduplicatedClause{
    ", including {deduplicated} deduplicated attachments re-inlined into every message that carries them",
    ", einschliesslich {deduplicated} mehrfach genutzter Anh\u00e4nge, die in jede Nachricht zur\u00fcckgeschrieben "
    "wurden, die sie f\u00fchrt",
    ", dont {deduplicated} pi\u00e8ces jointes d\u00e9dupliqu\u00e9es r\u00e9ins\u00e9r\u00e9es dans chaque message qui "
    "les porte",
    ", inclusi {deduplicated} allegati deduplicati reinseriti in ogni messaggio che li contiene",
    ", incluidos {deduplicated} adjuntos deduplicados reinsertados en cada mensaje que los contiene"};
// One of two endings for catalogDatabase, chosen when the recoverable flag is true. It becomes the
// value of {recovery}, the last of three parts separated by middle dots, which is why it starts in
// lower case and has no full stop. As an inserted value it is not scanned for placeholders, so a
// brace name written here would show up literally in the report.
constexpr Five recoverableSentence{
    "every pack has a recovery sidecar, so the catalog can be rebuilt from the pack files if it is ever lost",
    "zu jeder Pack-Datei besteht eine Wiederherstellungsdatei; der Katalog l\u00e4sst sich daher jederzeit aus den "
    "Pack-Dateien neu aufbauen",
    "chaque pack poss\u00e8de un fichier de r\u00e9cup\u00e9ration : le catalogue peut donc \u00eatre reconstruit \u00e0 "
    "partir des packs s'il venait \u00e0 \u00eatre perdu",
    "ogni pack dispone di un file di recupero: il catalogo pu\u00f2 quindi essere ricostruito dai pack se dovesse "
    "andare perso",
    "cada pack tiene un archivo de recuperaci\u00f3n, de modo que el cat\u00e1logo puede reconstruirse a partir de los "
    "packs si llegara a perderse"};
// The ending used when the recoverable flag is false. It says what a rebuild would still bring
// back (the messages) and what it would lose (which mailbox they belong to). The form rules are
// those of recoverableSentence, because both fill the same slot: lower-case start, no closing full
// stop, no placeholders.
constexpr Five unrecoverableSentence{
    "some packs have no recovery sidecar; a rebuild would recover their messages but not their mailbox membership",
    "zu einzelnen Pack-Dateien fehlt die Wiederherstellungsdatei; ein Neuaufbau stellt deren Nachrichten wieder her, "
    "nicht aber deren Zuordnung zu Postf\u00e4chern",
    "certains packs n'ont pas de fichier de r\u00e9cup\u00e9ration ; une reconstruction retrouverait leurs messages "
    "mais pas leur appartenance aux bo\u00eetes",
    "alcuni pack non hanno il file di recupero; una ricostruzione recupererebbe i loro messaggi ma non "
    "l'appartenenza alle caselle",
    "algunos packs no tienen archivo de recuperaci\u00f3n; una reconstrucci\u00f3n recuperar\u00eda sus mensajes pero "
    "no su pertenencia a los buzones"};
// Joined to the end of the indexCovers sentence when its selectiveRemoval flag is set. Each entry
// begins with a space, so text() can append it without a separator; dropping that space would run
// the words together, as in "messagesand supports".
constexpr Five selectiveRemovalClause{" and supports selective removal",
                                      " und unterst\u00fctzt das gezielte Entfernen einzelner Eintr\u00e4ge",
                                      " et permet la suppression s\u00e9lective", " e supporta la rimozione selettiva",
                                      " y admite la eliminaci\u00f3n selectiva"};
// A build signed with a development rather than a release certificate. Linux checks no
// publisher signature at run time, so the sentence names no platform vendor's service.
constexpr Five developmentCertificateSentence{
    "This is a development certificate rather than a release certificate: it identifies the publisher, but the build "
    "is not one its publisher has signed for release to other machines.",
    "Es handelt sich um ein Entwicklerzertifikat und nicht um ein Ver\u00f6ffentlichungszertifikat: der Herausgeber "
    "ist damit ausgewiesen, die Fassung ist jedoch nicht von ihm f\u00fcr den Einsatz auf anderen Rechnern signiert.",
    "Il s'agit d'un certificat de d\u00e9veloppement et non d'un certificat de publication : l'\u00e9diteur est "
    "identifi\u00e9, mais la version n'est pas sign\u00e9e par lui pour un usage sur d'autres machines.",
    "Si tratta di un certificato di sviluppo e non di un certificato di pubblicazione: l'editore \u00e8 identificato, "
    "ma la versione non \u00e8 firmata da lui per l'uso su altre macchine.",
    "Se trata de un certificado de desarrollo y no de un certificado de publicaci\u00f3n: identifica al editor, pero la "
    "versi\u00f3n no est\u00e1 firmada por \u00e9l para su uso en otras m\u00e1quinas."};

// Picks the entry for a language by using the enumerator's numeric value as the index.
// ReportLanguage must therefore number English, German, French, Italian and Spanish from 0 to 4 in
// that order. The subscript is not range-checked, so a sixth language needs a larger Five and a
// new entry in each table first. The returned view points into a string literal, which lives as
// long as the program, so callers may keep it without copying.
std::string_view in(ReportLanguage language, const Five& texts) { return texts[static_cast<std::size_t>(language)]; }

// Writes an integer as bare digits, with a leading minus if it is negative. std::to_chars ignores
// the locale and inserts no grouping, so 1234567 comes out as "1234567" in all five languages,
// where a stream with a locale set might write 1,234,567 or 1.234.567.
std::string decimal(std::int64_t v) {
  // The longest possible result is the smallest 64-bit value, -9223372036854775808, which takes 19
  // digits and a sign, 20 characters in all. 24 therefore fits every input with room to spare. A
  // wider integer type would need this size worked out again.
  char buffer[24];
  // Conversion can fail only when the buffer is too small, which the size above rules out, so ec
  // is not examined. end points just past the last character written.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  // std::to_chars writes no terminating zero, so the string is built from the range between buffer
  // and end. Passing buffer alone would read on into uninitialised bytes. For the value 57, end is
  // buffer + 2 and the result has two characters.
  return std::string(buffer, end);
}

// One pass over the pattern: inserted values are never read as placeholders themselves.
std::string fill(std::string_view pattern, const std::map<std::string_view, std::string>& values) {
  // Holds the finished text for the part of the pattern before i. Values are appended here and the
  // pattern itself is never changed, which is why a stored path or error message containing
  // something like {count} reaches the report as it is.
  std::string out;
  // Only a guess to save reallocations: the pattern's length plus 32 bytes for values longer than
  // their placeholders. Longer values, such as a path or a list of sources, simply make the string
  // grow, so the figure has no effect on the result.
  out.reserve(pattern.size() + 32);
  // Position of the next pattern byte not yet dealt with. Each pass moves it forward by at least
  // one, either past a whole placeholder or past a single byte, so the loop ends for any pattern,
  // including one with unbalanced braces. An empty pattern skips the loop and gives an empty
  // string.
  std::size_t i = 0;
  while (i < pattern.size()) {
    // Looking at single bytes is enough even though the patterns hold accented letters and dashes:
    // in UTF-8 the bytes of a multi-byte character all have the top bit set, so none of them can
    // be mistaken for a brace.
    if (pattern[i] == '{') {
      // Finds the nearest closing brace. In "{bad} of {of} seals fail signature verification" the
      // first pass has i = 0 and close = 4; the name between them starts at 1 and is 4 - 0 - 1 = 3
      // characters long, which gives "bad".
      std::size_t close = pattern.find('}', i + 1);
      // An opening brace with no closing one after it is ordinary text and falls through to the
      // copy below. Without this test, npos would enter the length calculation and the rest of the
      // pattern would be taken as a name.
      if (close != std::string_view::npos) {
        // The name is looked up as a view into the pattern, so no temporary string is made. The
        // match is exact, including case and spaces: "{ count }" would not find "count". The
        // braces themselves are not part of the key.
        auto it = values.find(pattern.substr(i + 1, close - i - 1));
        // A name with no entry is not an error. The brace is copied as text and scanning goes on
        // with the next byte, so an unmatched "{foo}" stays visible in the output as "{foo}". A
        // label that no longer agrees with its pattern therefore shows itself in the report and
        // does not throw.
        if (it != values.end()) {
          // An empty value is still a match: the placeholder disappears and nothing takes its
          // place. That differs from a missing entry, which leaves the braces standing.
          out += it->second;
          // Continues behind the closing brace. For "{bad}" with close = 4 the next position is 5,
          // the space before "of". The same name may occur again later in the pattern and is then
          // inserted again, since the lookup does not use up the entry.
          i = close + 1;
          // Skips the literal copy below, which would otherwise also output the byte that follows
          // the placeholder without checking whether it opens another one. Two placeholders side
          // by side depend on this.
          continue;
        }
      }
    }
    // Copies one byte, whether ordinary text or a brace that led to no value. Moving on by one
    // byte, and not to the closing brace, matters for nested braces: in "{a{bad}" the name "a{bad"
    // is unknown, so "{a" is copied and the inner "{bad}" is still replaced. Multi-byte characters
    // survive because their bytes are copied in order.
    out += pattern[i++];
  }
  return out;
}

}  // namespace

// Builds the sentence in four steps whose order matters: turn the stored fields into strings,
// replace or add the entries that depend on the language, fill the pattern for this kind, then
// append optional clauses. The language selects the fixed wording only; numbers and stored texts
// come out the same in every report. Two kinds leave early with their stored text and never reach
// the pattern.
std::string Finding::text(ReportLanguage language) const {
  using K = Kind;
  // Maps each placeholder name to the text to insert. The keys are views, so the characters behind
  // them must outlive this map; that holds for the literals used as keys further down and is
  // equally required of the labels that fields() supplies.
  std::map<std::string_view, std::string> values;
  // Describes the fields of this kind, in order. The labels are what the braces in the pattern
  // refer to, so renaming one means changing all five translations of that kind, as well as each
  // accessor call below that asks for it by name.
  auto f = fields(kind_);
  // Walks the descriptions and the stored values side by side: entry i of one belongs to entry i
  // of the other. values_ must hold at least as many elements as there are fields and in the same
  // order, because the subscript into it is not governed by its own size.
  for (std::size_t i = 0; i < f.size(); ++i) {
    const Value& v = values_[i];
    // std::get_if yields a null pointer when the variant holds another type, so the chain tries
    // one type after another and at most one branch stores something. A value of none of these
    // three types gets no entry; the yes/no fields are read through boolean() further down and
    // choose a wording instead of being printed.
    if (auto* n = std::get_if<std::int64_t>(&v)) values[f[i].label] = decimal(*n);
    else if (auto* s = std::get_if<std::string>(&v)) values[f[i].label] = *s;
    else if (auto* o = std::get_if<std::optional<std::string>>(&v)) values[f[i].label] = o->value_or("");
  }

  // Corrections that must be made before filling, since they change what the placeholders stand
  // for. Assigning through values[...] overwrites the entry made by the loop or creates a new one,
  // so this switch has to come after the loop; placed earlier, its texts for "detail", "issuers"
  // and "lastSuccess" would be overwritten by the stored values.
  switch (kind_) {
    case K::packDigestFailures:
    // Both kinds carry a complete text of their own, so it is returned exactly as stored, whatever
    // language was asked for. Nothing is filled in or appended, and braces in the text stay as
    // they are.
    case K::verbatim: return string("_0");
    case K::catalogDatabase:
      // Translates the one detail text that has a known meaning. The comparison is exact, so a
      // detail with even one extra character keeps its stored wording in all five languages. The
      // loop has already entered the stored text, hence no else branch is needed.
      if (string("detail") == databaseConsistent) values["detail"] = in(language, consistentDatabase);
      // The pattern names {on} just as it names a field, but the word depends on the language and
      // not on the finding, so it is supplied here. Leaving this out would print "{on}" in the
      // report.
      values["on"] = in(language, preposition);
      values["recovery"] = in(language, boolean("recoverable") ? recoverableSentence : unrecoverableSentence);
      break;
    case K::timestampsOnAllSeals:
      // With three seals and no issuer names, the English sentence becomes "All 3 seals carry an
      // RFC 3161 token from a time-stamping authority." Without this replacement it would end in
      // "from ." Issuer names that are present are inserted untranslated.
      if (string("issuers").empty()) values["issuers"] = in(language, defaultIssuers);
      break;
    case K::captureScheduledButStale:
      // Checks the field itself and not the map, where a missing date is already an empty string.
      // Only a date that is absent is replaced by the word for never; one that is present goes
      // into the sentence as stored.
      if (!optionalString("lastSuccess")) values["lastSuccess"] = in(language, neverWord);
      break;
    // The other kinds need nothing beyond the entries made by the loop. Because a default is
    // present, compilers do not normally warn about an enumerator without a case, so a new kind
    // whose pattern uses a word that is not one of its fields has to be added here by hand.
    default: break;
  }

  // The kind's numeric value selects the row, so the rows must stand in the order in which Kind
  // declares its enumerators. A new kind inserted in the middle needs its row at the same place,
  // or each later finding would print its neighbour's sentence. If a row is left out at the end,
  // the array is padded with empty views and the finding's text comes out empty, without a compile
  // error.
  std::string result = fill(in(language, patterns[static_cast<std::size_t>(kind_)]), values);

  // Optional endings, added after filling. The failure messages appended here come from elsewhere
  // and may contain braces; since the pattern has already been processed, they are not scanned.
  // Each ending supplies its own punctuation to suit the way the filled pattern ends, so a change
  // to the end of one of these patterns affects the ending too.
  switch (kind_) {
    case K::messagesRehashed:
      // A count of zero adds nothing, so the report does not speak of 0 attachments. With checked
      // = 1200 and deduplicated = 35, the English text ends "taken at ingest, including 35
      // deduplicated attachments re-inlined into every message that carries them". The same map
      // serves a second fill because the loop has already stored the count as text.
      if (integer("deduplicated") >= 1) result += fill(in(language, deduplicatedClause), values);
      break;
    case K::indexCovers:
      // The clause has no placeholders and is appended as it stands. With 1200 messages and the
      // flag set, the English result is "FTS5 index covers 1200 messages and supports selective
      // removal"; without the flag it stops after "messages".
      if (boolean("selectiveRemoval")) result += in(language, selectiveRemovalClause);
      break;
    case K::timestampsMissing:
      // The sentence about the last attempt is added only if a failure was recorded. A finding
      // without one ends with the explanation of what a local clock can and cannot show. The name
      // failure stays valid to the end of this if statement, which covers its use below.
      if (const auto& failure = optionalString("lastFailure")) {
        // The filled pattern ends in a full stop, so a space is needed before the next sentence.
        // The lead-in tables begin with a capital letter and bring no space of their own.
        result += " ";
        result += in(language, lastAttemptFailed);
        // The message is added as recorded, in whatever language it was written, and no full stop
        // is put after it. The dereference is valid because the condition above has established
        // that there is a value.
        result += *failure;
      }
      break;
    case K::captureScheduledButStale:
      // Two conditions, in this order: the value must exist before it can be asked whether it is
      // empty, since reaching into an optional without a value is undefined. An empty message also
      // adds nothing, so the text never ends in a bare "The last attempt reported: ".
      if (const auto& failure = optionalString("failure"); failure && !failure->empty()) {
        result += " ";
        result += in(language, lastAttemptReported);
        // Comes last, so a finding with no successful run and a recorded message reads in this
        // order: the schedule, the word for never in place of the date, the remark about untended
        // archives, then the message itself as stored.
        result += *failure;
      }
      break;
    case K::publisherIdentified:
      // Distribution builds need no qualification, so the extra sentence appears only when the
      // flag is false. It limits what the first sentence says: the signer is still named, but the
      // reader learns that the certificate is a development one and that the build was not signed
      // for release to other machines.
      if (!boolean("distribution")) {
        // Separates two complete sentences, as the pattern closes with a full stop. The added
        // sentence carries its own full stop, so nothing follows it.
        result += " ";
        result += in(language, developmentCertificateSentence);
      }
      break;
    // The remaining kinds are complete once their pattern is filled. Fields that such a kind holds
    // but its pattern does not name leave no trace in the text, so an optional remark for a new
    // kind needs both a field and a case in this switch.
    default: break;
  }
  return result;
}

}  // namespace vb
