/*
 * Turns the program's messages into one of five languages by looking them up in a constant table
 * whose rows hold the same sentence in English, German, French, Italian and Spanish. The English
 * pattern, placeholders included, is the key of its row, so no separate message number ties a
 * caller to a translation. One lookup returns the bare pattern and another the sentence with its
 * arguments filled in. A third builds on the filling one and falls back to the message's own text
 * where the table has no row. The table is constant and the lookups keep no state between calls,
 * so they can be called in any order.
 */
#include "ArchiveStore/Core/MessageTranslations.h"

#include <array>
#include <string_view>

namespace vb::messagetranslations {

namespace {

using Five = std::array<std::string_view, 5>;  // English, German, French, Italian, Spanish

// German as written in Switzerland (ss for the sharp s), like the program's other texts.
constexpr Five translations[]{
    // DisposalRefusal::notPermitted
    {"This archive is set to report retention only, so nothing can be deleted. Change the disposal setting in the "
     "retention policy first \u2014 and note that even then, disposal only ever happens when a person approves a "
     "reviewed list.",
     "Dieses Archiv ist so eingestellt, dass es die Aufbewahrung nur meldet; deshalb kann nichts gel\u00f6scht werden. "
     "\u00c4ndern Sie zuerst die Einstellung zur Vernichtung in der Aufbewahrungsrichtlinie \u2014 und beachten Sie, "
     "dass auch dann nur vernichtet wird, wenn eine Person eine gepr\u00fcfte Liste genehmigt.",
     "Cette archive est r\u00e9gl\u00e9e pour signaler uniquement la conservation ; rien ne peut donc \u00eatre "
     "supprim\u00e9. Modifiez d'abord le r\u00e9glage d'\u00e9limination dans la politique de conservation \u2014 et "
     "notez que, m\u00eame alors, une \u00e9limination n'a lieu que lorsqu'une personne approuve une liste "
     "examin\u00e9e.",
     "Questo archivio \u00e8 impostato per segnalare soltanto la conservazione, quindi non si pu\u00f2 eliminare nulla. "
     "Modificate prima l'impostazione di eliminazione nella politica di conservazione \u2014 e tenete presente che "
     "anche allora l'eliminazione avviene soltanto quando una persona approva un elenco verificato.",
     "Este archivo est\u00e1 configurado para informar solo de la conservaci\u00f3n, as\u00ed que no se puede eliminar "
     "nada. Cambie primero el ajuste de eliminaci\u00f3n en la pol\u00edtica de conservaci\u00f3n \u2014 y tenga en "
     "cuenta que, aun as\u00ed, la eliminaci\u00f3n solo se produce cuando una persona aprueba una lista revisada."},
    // DisposalRefusal::confirmationMismatch
    {"Type %@ exactly to confirm.", "Geben Sie zur Best\u00e4tigung genau %@ ein.",
     "Saisissez exactement %@ pour confirmer.", "Digitate esattamente %@ per confermare.",
     "Escriba exactamente %@ para confirmar."},
    // DisposalRefusal::nothingApproved
    {"No messages were approved for disposal.", "Es wurden keine Nachrichten zur Vernichtung genehmigt.",
     "Aucun message n'a \u00e9t\u00e9 approuv\u00e9 pour l'\u00e9limination.",
     "Nessun messaggio \u00e8 stato approvato per l'eliminazione.",
     "No se aprob\u00f3 ning\u00fan mensaje para su eliminaci\u00f3n."},
    // DisposalRefusal::noApprover
    {"Record who is approving this disposal.", "Halten Sie fest, wer diese Vernichtung genehmigt.",
     "Indiquez qui approuve cette \u00e9limination.", "Indicate chi approva questa eliminazione.",
     "Indique qui\u00e9n aprueba esta eliminaci\u00f3n."},
    // DisposalRefusal::noReason
    {"Record why these messages are being disposed of.",
     "Halten Sie fest, weshalb diese Nachrichten vernichtet werden.",
     "Indiquez pourquoi ces messages sont \u00e9limin\u00e9s.", "Indicate perch\u00e9 questi messaggi vengono eliminati.",
     "Indique por qu\u00e9 se eliminan estos mensajes."},
    // DisposalRefusal::shreddingUnavailable
    {"This archive stores messages unencrypted, so there is no key to destroy. Disposal would mean rewriting WORM "
     "media, which the archive will not do.",
     "Dieses Archiv speichert Nachrichten unverschl\u00fcsselt, es gibt also keinen Schl\u00fcssel, der vernichtet "
     "werden k\u00f6nnte. Eine Vernichtung hiesse, WORM-Medien neu zu schreiben, und das tut das Archiv nicht.",
     "Cette archive conserve les messages sans chiffrement : il n'y a donc aucune cl\u00e9 \u00e0 d\u00e9truire. Une "
     "\u00e9limination obligerait \u00e0 r\u00e9\u00e9crire des supports WORM, ce que l'archive ne fera pas.",
     "Questo archivio conserva i messaggi senza cifratura, quindi non c'\u00e8 alcuna chiave da distruggere. "
     "Eliminarli significherebbe riscrivere supporti WORM, cosa che l'archivio non fa.",
     "Este archivo guarda los mensajes sin cifrar, as\u00ed que no hay ninguna clave que destruir. Eliminarlos "
     "supondr\u00eda reescribir soportes WORM, algo que el archivo no har\u00e1."},
    // DisposalRefusal::shreddingUnavailable, the pack files not kept as write-once media
    {"This archive stores messages unencrypted, so there is no key to destroy. Disposal would mean rewriting the "
     "archive's pack files, which the archive will not do.",
     "Dieses Archiv speichert Nachrichten unverschl\u00fcsselt, es gibt also keinen Schl\u00fcssel, der vernichtet "
     "werden k\u00f6nnte. Eine Vernichtung hiesse, die Pack-Dateien des Archivs neu zu schreiben, und das tut das "
     "Archiv nicht.",
     "Cette archive conserve les messages sans chiffrement : il n'y a donc aucune cl\u00e9 \u00e0 d\u00e9truire. Une "
     "\u00e9limination obligerait \u00e0 r\u00e9\u00e9crire les fichiers pack de l'archive, ce que l'archive ne fera "
     "pas.",
     "Questo archivio conserva i messaggi senza cifratura, quindi non c'\u00e8 alcuna chiave da distruggere. "
     "Eliminarli significherebbe riscrivere i file pack dell'archivio, cosa che l'archivio non fa.",
     "Este archivo guarda los mensajes sin cifrar, as\u00ed que no hay ninguna clave que destruir. Eliminarlos "
     "supondr\u00eda reescribir los archivos pack del archivo, algo que el archivo no har\u00e1."},
    // DisposalRefusal::storedUnencrypted
    {"Message %@ was stored unencrypted, before crypto-shredding was turned on, so there is no key to destroy. "
     "Erasing it would mean rewriting WORM media, which the archive will not do.",
     "Nachricht %@ wurde unverschl\u00fcsselt gespeichert, bevor Crypto-Shredding eingeschaltet wurde, es gibt also "
     "keinen Schl\u00fcssel, der vernichtet werden k\u00f6nnte. Sie zu l\u00f6schen hiesse, WORM-Medien neu zu "
     "schreiben, und das tut das Archiv nicht.",
     "Le message %@ a \u00e9t\u00e9 conserv\u00e9 sans chiffrement, avant l'activation du crypto-shredding : il n'y a "
     "donc aucune cl\u00e9 \u00e0 d\u00e9truire. L'effacer obligerait \u00e0 r\u00e9\u00e9crire des supports WORM, ce "
     "que l'archive ne fera pas.",
     "Il messaggio %@ \u00e8 stato conservato senza cifratura, prima che il crypto-shredding fosse attivato, quindi "
     "non c'\u00e8 alcuna chiave da distruggere. Cancellarlo significherebbe riscrivere supporti WORM, cosa che "
     "l'archivio non fa.",
     "El mensaje %@ se guard\u00f3 sin cifrar, antes de activar el crypto-shredding, as\u00ed que no hay ninguna "
     "clave que destruir. Borrarlo supondr\u00eda reescribir soportes WORM, algo que el archivo no har\u00e1."},
    {"Message %@ was stored unencrypted, before crypto-shredding was turned on, so there is no key to destroy. "
     "Erasing it would mean rewriting the archive's pack files, which the archive will not do.",
     "Nachricht %@ wurde unverschl\u00fcsselt gespeichert, bevor Crypto-Shredding eingeschaltet wurde, es gibt also "
     "keinen Schl\u00fcssel, der vernichtet werden k\u00f6nnte. Sie zu l\u00f6schen hiesse, die Pack-Dateien des "
     "Archivs neu zu schreiben, und das tut das Archiv nicht.",
     "Le message %@ a \u00e9t\u00e9 conserv\u00e9 sans chiffrement, avant l'activation du crypto-shredding : il n'y a "
     "donc aucune cl\u00e9 \u00e0 d\u00e9truire. L'effacer obligerait \u00e0 r\u00e9\u00e9crire les fichiers pack de "
     "l'archive, ce que l'archive ne fera pas.",
     "Il messaggio %@ \u00e8 stato conservato senza cifratura, prima che il crypto-shredding fosse attivato, quindi "
     "non c'\u00e8 alcuna chiave da distruggere. Cancellarlo significherebbe riscrivere i file pack dell'archivio, "
     "cosa che l'archivio non fa.",
     "El mensaje %@ se guard\u00f3 sin cifrar, antes de activar el crypto-shredding, as\u00ed que no hay ninguna "
     "clave que destruir. Borrarlo supondr\u00eda reescribir los archivos pack del archivo, algo que el archivo no "
     "har\u00e1."},
    // ArchiveError::busy
    {"The archive is busy with another task. Nothing was changed; try again in a moment.",
     "Das Archiv ist mit einer anderen Aufgabe besch\u00e4ftigt. Es wurde nichts ge\u00e4ndert; versuchen Sie es gleich "
     "noch einmal.",
     "L'archive est occup\u00e9e par une autre t\u00e2che. Rien n'a \u00e9t\u00e9 modifi\u00e9 ; r\u00e9essayez dans "
     "un instant.",
     "L'archivio \u00e8 occupato con un'altra operazione. Non \u00e8 stato modificato nulla; riprovate tra un momento.",
     "El archivo est\u00e1 ocupado con otra tarea. No se ha cambiado nada; vuelva a intentarlo en un momento."},
    // OperationCancelled::cancelled
    {"The operation was cancelled.", "Der Vorgang wurde abgebrochen.", "L'op\u00e9ration a \u00e9t\u00e9 annul\u00e9e.",
     "L'operazione \u00e8 stata annullata.", "La operaci\u00f3n se ha cancelado."},
    // OperationCancelled::timedOut
    {"The operation took too long and was stopped.",
     "Der Vorgang hat zu lange gedauert und wurde angehalten.",
     "L'op\u00e9ration a pris trop de temps et a \u00e9t\u00e9 arr\u00eat\u00e9e.",
     "L'operazione ha richiesto troppo tempo ed \u00e8 stata interrotta.",
     "La operaci\u00f3n ha tardado demasiado y se ha detenido."},
    // ArchiveError::readOnly
    {"The archive is open read-only", "Das Archiv ist schreibgesch\u00fctzt ge\u00f6ffnet",
     "L'archive est ouverte en lecture seule", "L'archivio \u00e8 aperto in sola lettura",
     "El archivo est\u00e1 abierto en modo de solo lectura"},
    // ArchiveError::onLegalHold
    {"Message %@ is under an active legal hold", "Nachricht %@ unterliegt einer aktiven rechtlichen Aufbewahrung",
     "Le message %@ fait l'objet d'une conservation l\u00e9gale active",
     "Il messaggio %@ \u00e8 soggetto a un blocco legale attivo",
     "El mensaje %@ est\u00e1 sujeto a una retenci\u00f3n legal activa"},
    // ArchiveError::holdNeedsWholeSearchIndex
    {"A legal hold that selects messages by words cannot be placed or applied while the search index cannot find "
     "every message holding them (it lacks messages, was written by an earlier version or cannot be used here): it "
     "would cover too few. Rebuild the search index first (Archive \u25B8 Rebuild Search Index), then place the "
     "hold. Nothing was changed.",
     "Eine rechtliche Aufbewahrung, die Nachrichten nach W\u00f6rtern ausw\u00e4hlt, kann nicht gesetzt oder "
     "angewendet werden, solange der Suchindex nicht jede Nachricht mit diesen W\u00f6rtern findet (ihm fehlen "
     "Nachrichten, eine fr\u00fchere Version hat ihn geschrieben oder er kann hier nicht verwendet werden): Sie "
     "w\u00fcrde zu wenige erfassen. Bauen Sie zuerst den Suchindex neu auf (Archiv \u25B8 Suchindex neu aufbauen) "
     "und setzen Sie dann die rechtliche Aufbewahrung. Es wurde nichts ge\u00e4ndert.",
     "Une conservation l\u00e9gale qui s\u00e9lectionne les messages par des mots ne peut pas \u00eatre pos\u00e9e "
     "ni appliqu\u00e9e tant que l'index de recherche ne trouve pas tous les messages qui les contiennent (il lui "
     "manque des messages, une version ant\u00e9rieure l'a \u00e9crit ou il ne peut pas \u00eatre utilis\u00e9 "
     "ici) : elle en couvrirait trop peu. Reconstruisez d'abord l'index de recherche (Archive \u25B8 Reconstruire "
     "l\u2019index de recherche), puis posez la conservation. Rien n'a \u00e9t\u00e9 modifi\u00e9.",
     "Un blocco legale che seleziona i messaggi per parole non pu\u00f2 essere posto n\u00e9 applicato finch\u00e9 "
     "l'indice di ricerca non trova tutti i messaggi che le contengono (gli mancano messaggi, l'ha scritto una "
     "versione precedente o qui non pu\u00f2 essere usato): ne coprirebbe troppo pochi. Ricostruite prima l'indice "
     "di ricerca (Archivio \u25B8 Ricostruisci indice di ricerca), poi ponete il blocco. Non \u00e8 stato modificato "
     "nulla.",
     "Una retenci\u00f3n legal que selecciona mensajes por palabras no puede establecerse ni aplicarse mientras el "
     "\u00edndice de b\u00fasqueda no encuentre todos los mensajes que las contienen (le faltan mensajes, lo "
     "escribi\u00f3 una versi\u00f3n anterior o aqu\u00ed no puede usarse): cubrir\u00eda demasiado pocos. "
     "Reconstruya primero el \u00edndice de b\u00fasqueda (Archivo \u25B8 Reconstruir el \u00edndice de "
     "b\u00fasqueda) y despu\u00e9s establezca la retenci\u00f3n. No se ha cambiado nada."},
    // holdcoverage::HoldTermError
    {"The search term \u201C%@\u201D names a field of the search (as in from:, to: or subject:), but a hold\u2019s "
     "search terms are words looked for in the whole text, so it would hold no message. Put addresses and names "
     "under Participants and mailboxes under Mailboxes, and only the words themselves under Search terms. Nothing "
     "was changed.",
     "Der Suchbegriff \u201E%@\u201C nennt ein Feld der Suche (wie from:, to: oder subject:), aber die "
     "Suchbegriffe einer rechtlichen Aufbewahrung sind W\u00f6rter, die im ganzen Text gesucht werden; sie "
     "w\u00fcrde also keine Nachricht erfassen. Tragen Sie Adressen und Namen unter Beteiligte und Postf\u00e4cher "
     "unter Postf\u00e4cher ein und unter Suchbegriffe nur die W\u00f6rter selbst. Es wurde nichts ge\u00e4ndert.",
     "Le terme de recherche \u00AB\u00A0%@\u00A0\u00BB d\u00e9signe un champ de la recherche (comme from:, to: "
     "ou subject:), mais les termes de recherche d'une conservation l\u00e9gale sont des mots cherch\u00e9s dans "
     "tout le texte : elle ne retiendrait donc aucun message. Indiquez les adresses et les noms sous Participants et "
     "les bo\u00eetes aux lettres sous Bo\u00eetes aux lettres, et seulement les mots eux-m\u00eames sous Termes "
     "de recherche. Rien n'a \u00e9t\u00e9 modifi\u00e9.",
     "Il termine di ricerca \u00AB%@\u00BB indica un campo della ricerca (come from:, to: o subject:), ma i termini "
     "di ricerca di un blocco legale sono parole cercate in tutto il testo: non tratterrebbe quindi alcun messaggio. "
     "Inserite indirizzi e nomi in Partecipanti e le caselle in Caselle, e in Termini di ricerca solo le parole "
     "stesse. Non \u00e8 stato modificato nulla.",
     "El t\u00e9rmino de b\u00fasqueda \u00AB%@\u00BB nombra un campo de la b\u00fasqueda (como from:, to: o "
     "subject:), pero los t\u00e9rminos de b\u00fasqueda de una retenci\u00f3n legal son palabras que se buscan en "
     "todo el texto, as\u00ed que no retendr\u00eda ning\u00fan mensaje. Ponga las direcciones y los nombres en "
     "Participantes y los buzones en Buzones, y en T\u00e9rminos de b\u00fasqueda solo las palabras mismas. No se "
     "ha cambiado nada."},
    // ArchiveError::messageMissing
    {"Message %@ is not in the catalog", "Nachricht %@ ist nicht im Katalog",
     "Le message %@ ne figure pas dans le catalogue", "Il messaggio %@ non \u00e8 nel catalogo",
     "El mensaje %@ no est\u00e1 en el cat\u00e1logo"},
    // ArchiveError::erased
    {"Message %@ was erased; its content key has been destroyed",
     "Nachricht %@ wurde gel\u00f6scht; ihr Inhaltsschl\u00fcssel ist vernichtet worden",
     "Le message %@ a \u00e9t\u00e9 effac\u00e9 ; sa cl\u00e9 de contenu a \u00e9t\u00e9 d\u00e9truite",
     "Il messaggio %@ \u00e8 stato cancellato; la sua chiave di contenuto \u00e8 stata distrutta",
     "El mensaje %@ fue borrado; su clave de contenido ha sido destruida"},
    // ImportNote::notMail
    {"%@: not a mail message", "%@: keine E-Mail-Nachricht", "%@ : pas un message \u00e9lectronique",
     "%@: non \u00e8 un messaggio e-mail", "%@: no es un mensaje de correo"},
    // ImportNote::partlyListed
    {"%1$@: stored without %2$@ of its parts listed, more than the archive lists of one message; the text of those "
     "parts is not searched",
     "%1$@: gespeichert, ohne %2$@ ihrer Teile aufzulisten, mehr als das Archiv von einer Nachricht auflistet; der "
     "Text dieser Teile wird nicht durchsucht",
     "%1$@ : enregistr\u00e9 sans lister %2$@ de ses parties, plus que l'archive n'en liste pour un message ; le "
     "texte de ces parties n'est pas pris en compte par la recherche",
     "%1$@: salvato senza elencare %2$@ delle sue parti, pi\u00f9 di quante l'archivio ne elenchi per un messaggio; "
     "il testo di queste parti non \u00e8 incluso nella ricerca",
     "%1$@: guardado sin enumerar %2$@ de sus partes, m\u00e1s de las que el archivo enumera de un mensaje; el texto "
     "de esas partes no se incluye en la b\u00fasqueda"},
    {"%1$@: stored without %2$@ of its addresses listed, more than the archive lists of one message",
     "%1$@: gespeichert, ohne %2$@ ihrer Adressen aufzulisten, mehr als das Archiv von einer Nachricht auflistet",
     "%1$@ : enregistr\u00e9 sans lister %2$@ de ses adresses, plus que l'archive n'en liste pour un message",
     "%1$@: salvato senza elencare %2$@ dei suoi indirizzi, pi\u00f9 di quanti l'archivio ne elenchi per un "
     "messaggio",
     "%1$@: guardado sin enumerar %2$@ de sus direcciones, m\u00e1s de las que el archivo enumera de un mensaje"},
    {"%1$@: stored without %2$@ of its parts and %3$@ of its addresses listed, more than the archive lists of one "
     "message; the text of those parts is not searched",
     "%1$@: gespeichert, ohne %2$@ ihrer Teile und %3$@ ihrer Adressen aufzulisten, mehr als das Archiv von einer "
     "Nachricht auflistet; der Text dieser Teile wird nicht durchsucht",
     "%1$@ : enregistr\u00e9 sans lister %2$@ de ses parties ni %3$@ de ses adresses, plus que l'archive n'en liste "
     "pour un message ; le texte de ces parties n'est pas pris en compte par la recherche",
     "%1$@: salvato senza elencare %2$@ delle sue parti e %3$@ dei suoi indirizzi, pi\u00f9 di quanti l'archivio ne "
     "elenchi per un messaggio; il testo di queste parti non \u00e8 incluso nella ricerca",
     "%1$@: guardado sin enumerar %2$@ de sus partes ni %3$@ de sus direcciones, m\u00e1s de las que el archivo "
     "enumera de un mensaje; el texto de esas partes no se incluye en la b\u00fasqueda"},
    {"%1$@: stored whole; beyond what the archive lists of one message, %2$@ parts, %3$@ addresses and %4$@ header "
     "fields are not listed",
     "%1$@: vollst\u00e4ndig gespeichert; \u00fcber das hinaus, was das Archiv von einer Nachricht auflistet, sind "
     "%2$@ Teile, %3$@ Adressen und %4$@ Kopfzeilen nicht aufgelistet",
     "%1$@ : enregistr\u00e9 en entier ; au-del\u00e0 de ce que l'archive liste pour un message, %2$@ parties, %3$@ "
     "adresses et %4$@ champs d'en-t\u00eate ne sont pas list\u00e9s",
     "%1$@: salvato per intero; oltre quanto l'archivio elenca per un messaggio, %2$@ parti, %3$@ indirizzi e %4$@ "
     "campi d'intestazione non sono elencati",
     "%1$@: guardado entero; m\u00e1s all\u00e1 de lo que el archivo enumera de un mensaje, %2$@ partes, %3$@ "
     "direcciones y %4$@ campos de encabezado no est\u00e1n enumerados"},
    // ImportNote::emptyMessage
    {"%@: empty or unreadable message", "%@: leere oder unlesbare Nachricht", "%@ : message vide ou illisible",
     "%@: messaggio vuoto o illeggibile", "%@: mensaje vac\u00edo o ilegible"},
    // ImportNote::noSpace
    {"%@ was not stored: the disk is full. Everything stored before it is intact; free some space and import again.",
     "%@ wurde nicht gespeichert: Der Datentr\u00e4ger ist voll. Alles zuvor Gespeicherte ist unversehrt; schaffen Sie "
     "Platz und importieren Sie erneut.",
     "%@ n'a pas \u00e9t\u00e9 enregistr\u00e9 : le disque est plein. Tout ce qui a \u00e9t\u00e9 enregistr\u00e9 "
     "auparavant est intact ; lib\u00e9rez de l'espace et importez \u00e0 nouveau.",
     "%@ non \u00e8 stato salvato: il disco \u00e8 pieno. Tutto ci\u00f2 che \u00e8 stato salvato prima \u00e8 intatto; "
     "liberate spazio e importate di nuovo.",
     "%@ no se guard\u00f3: el disco est\u00e1 lleno. Todo lo guardado antes est\u00e1 intacto; libere espacio e "
     "importe de nuevo."},
    // ImportNote::noPermission
    {"%@ was not stored: the archive's files may not be written (no permission). Everything stored before it is "
     "intact; check the permissions of the archive folder.",
     "%@ wurde nicht gespeichert: Die Dateien des Archivs d\u00fcrfen nicht geschrieben werden (keine Berechtigung). "
     "Alles zuvor Gespeicherte ist unversehrt; pr\u00fcfen Sie die Berechtigungen des Archivordners.",
     "%@ n'a pas \u00e9t\u00e9 enregistr\u00e9 : les fichiers de l'archive ne peuvent pas \u00eatre \u00e9crits "
     "(autorisation refus\u00e9e). Tout ce qui a \u00e9t\u00e9 enregistr\u00e9 auparavant est intact ; v\u00e9rifiez "
     "les autorisations du dossier de l'archive.",
     "%@ non \u00e8 stato salvato: i file dell'archivio non possono essere scritti (permesso negato). Tutto ci\u00f2 "
     "che \u00e8 stato salvato prima \u00e8 intatto; controllate i permessi della cartella dell'archivio.",
     "%@ no se guard\u00f3: no se permite escribir los ficheros del archivo (sin permiso). Todo lo guardado antes "
     "est\u00e1 intacto; compruebe los permisos de la carpeta del archivo."},
    // ImportNote::notFound
    {"%@ was not stored: a file of the archive is missing. Everything stored before it is intact; check that the "
     "archive's disk is still attached.",
     "%@ wurde nicht gespeichert: Eine Datei des Archivs fehlt. Alles zuvor Gespeicherte ist unversehrt; pr\u00fcfen "
     "Sie, ob der Datentr\u00e4ger des Archivs noch angeschlossen ist.",
     "%@ n'a pas \u00e9t\u00e9 enregistr\u00e9 : un fichier de l'archive est introuvable. Tout ce qui a \u00e9t\u00e9 "
     "enregistr\u00e9 auparavant est intact ; v\u00e9rifiez que le disque de l'archive est toujours connect\u00e9.",
     "%@ non \u00e8 stato salvato: manca un file dell'archivio. Tutto ci\u00f2 che \u00e8 stato salvato prima \u00e8 "
     "intatto; verificate che il disco dell'archivio sia ancora collegato.",
     "%@ no se guard\u00f3: falta un fichero del archivo. Todo lo guardado antes est\u00e1 intacto; compruebe que el "
     "disco del archivo sigue conectado."},
    // ImportNote::readOnlyFileSystem
    {"%@ was not stored: the archive's disk is read-only. Everything stored before it is intact; open the archive "
     "from a writable disk.",
     "%@ wurde nicht gespeichert: Der Datentr\u00e4ger des Archivs ist schreibgesch\u00fctzt. Alles zuvor Gespeicherte "
     "ist unversehrt; \u00f6ffnen Sie das Archiv von einem beschreibbaren Datentr\u00e4ger.",
     "%@ n'a pas \u00e9t\u00e9 enregistr\u00e9 : le disque de l'archive est en lecture seule. Tout ce qui a \u00e9t\u00e9 "
     "enregistr\u00e9 auparavant est intact ; ouvrez l'archive depuis un disque accessible en \u00e9criture.",
     "%@ non \u00e8 stato salvato: il disco dell'archivio \u00e8 di sola lettura. Tutto ci\u00f2 che \u00e8 stato "
     "salvato prima \u00e8 intatto; aprite l'archivio da un disco scrivibile.",
     "%@ no se guard\u00f3: el disco del archivo es de solo lectura. Todo lo guardado antes est\u00e1 intacto; abra el "
     "archivo desde un disco con permiso de escritura."},
    // ImportError::damagedManifest
    {"%1$@ cannot be read as the manifest of a portable export (%2$@). Nothing was imported; export the messages "
     "again, or move the manifest aside to import the folder's files as a folder of messages.",
     "%1$@ kann nicht als Manifest eines portablen Exports gelesen werden (%2$@). Es wurde nichts importiert; "
     "exportieren Sie die Nachrichten erneut, oder verschieben Sie das Manifest, um die Dateien des Ordners als "
     "Ordner mit Nachrichten zu importieren.",
     "%1$@ ne peut pas \u00eatre lu comme le manifeste d'un export portable (%2$@). Rien n'a \u00e9t\u00e9 "
     "import\u00e9 ; exportez \u00e0 nouveau les messages, ou d\u00e9placez le manifeste pour importer les fichiers "
     "du dossier comme un dossier de messages.",
     "%1$@ non pu\u00f2 essere letto come manifesto di un'esportazione portabile (%2$@). Non \u00e8 stato importato "
     "nulla; esportate di nuovo i messaggi, oppure spostate il manifesto per importare i file della cartella come "
     "una cartella di messaggi.",
     "%1$@ no se puede leer como el manifiesto de una exportaci\u00f3n port\u00e1til (%2$@). No se import\u00f3 "
     "nada; exporte de nuevo los mensajes o aparte el manifiesto para importar los archivos de la carpeta como una "
     "carpeta de mensajes."},
    // ImportNote::batchNotCommitted
    {"%1$@ messages were not stored: the catalog did not commit their batch (%2$@)",
     "%1$@ Nachrichten wurden nicht gespeichert: Der Katalog hat ihren Stapel nicht \u00fcbernommen (%2$@)",
     "%1$@ messages n'ont pas \u00e9t\u00e9 enregistr\u00e9s : le catalogue n'a pas valid\u00e9 leur lot (%2$@)",
     "%1$@ messaggi non sono stati salvati: il catalogo non ha confermato il loro blocco (%2$@)",
     "%1$@ mensajes no se guardaron: el cat\u00e1logo no confirm\u00f3 su lote (%2$@)"},
    // RebuildProgress notes
    {"%@ dictionaries restored", "%@ W\u00f6rterb\u00fccher wiederhergestellt", "%@ dictionnaires restaur\u00e9s",
     "%@ dizionari ripristinati", "%@ diccionarios restaurados"},
    {"The content-key store was damaged: %@", "Der Speicher der Inhaltsschl\u00fcssel war besch\u00e4digt: %@",
     "Le magasin des cl\u00e9s de contenu \u00e9tait endommag\u00e9 : %@",
     "L'archivio delle chiavi di contenuto era danneggiato: %@",
     "El almac\u00e9n de claves de contenido estaba da\u00f1ado: %@"},
    {"%@ dictionary files are damaged and no intact copy exists; messages compressed with them cannot be restored",
     "%@ W\u00f6rterbuchdateien sind besch\u00e4digt, und es gibt keine unversehrte Kopie; damit komprimierte "
     "Nachrichten k\u00f6nnen nicht wiederhergestellt werden",
     "%@ fichiers de dictionnaire sont endommag\u00e9s et il n'en existe aucune copie intacte ; les messages "
     "compress\u00e9s avec eux ne peuvent pas \u00eatre restaur\u00e9s",
     "%@ file di dizionario sono danneggiati e non ne esiste una copia intatta; i messaggi compressi con essi non "
     "possono essere ripristinati",
     "%@ ficheros de diccionario est\u00e1n da\u00f1ados y no existe ninguna copia intacta; los mensajes comprimidos "
     "con ellos no se pueden restaurar"},
    {"An erasure the journal records as begun, whose record was lost with the catalog, has been completed: "
     "message(s) %@ erased",
     "Eine L\u00f6schung, die das Protokoll als begonnen verzeichnet und deren Eintrag mit dem Katalog verloren ging, "
     "wurde abgeschlossen: Nachricht(en) %@ gel\u00f6scht",
     "Un effacement que le journal enregistre comme commenc\u00e9, dont l'enregistrement a \u00e9t\u00e9 perdu avec "
     "le catalogue, a \u00e9t\u00e9 achev\u00e9 : message(s) %@ effac\u00e9(s)",
     "Una cancellazione che il registro riporta come iniziata, il cui record \u00e8 andato perso con il catalogo, "
     "\u00e8 stata completata: messaggio/i %@ cancellato/i",
     "Un borrado que el registro recoge como iniciado, cuyo registro se perdi\u00f3 con el cat\u00e1logo, se ha "
     "completado: mensaje(s) %@ borrado(s)"},
    {"Messages whose recovery-index line is missing, or names another mailbox or retention class than the journal "
     "and the replaced catalog record: %2$@ (%1$@ in all). They keep the retention class and the mailboxes recorded "
     "there; check them, and run Deep Verify, which names the damaged lines.",
     "Nachrichten, deren Zeile im Wiederherstellungsindex fehlt oder ein anderes Postfach oder eine andere "
     "Aufbewahrungsklasse nennt, als das Protokoll und der ersetzte Katalog verzeichnen: %2$@ (insgesamt %1$@). Sie "
     "behalten die dort verzeichnete Aufbewahrungsklasse und die Postf\u00e4cher; pr\u00fcfen Sie sie und f\u00fchren "
     "Sie die gr\u00fcndliche Pr\u00fcfung aus, die die besch\u00e4digten Zeilen nennt.",
     "Messages dont la ligne de l'index de r\u00e9cup\u00e9ration manque, ou nomme une autre bo\u00eete aux lettres "
     "ou une autre classe de conservation que celles qu'enregistrent le journal et le catalogue remplac\u00e9 : %2$@ "
     "(%1$@ en tout). Ils gardent la classe de conservation et les bo\u00eetes aux lettres qui y sont enregistr\u00e9es "
     "; v\u00e9rifiez-les, et lancez la v\u00e9rification approfondie, qui nomme les lignes endommag\u00e9es.",
     "Messaggi la cui riga dell'indice di ripristino manca, o indica un'altra casella o un'altra classe di "
     "conservazione rispetto a quelle che riportano il registro e il catalogo sostituito: %2$@ (%1$@ in tutto). "
     "Mantengono la classe di conservazione e le caselle l\u00ec riportate; controllateli ed eseguite la verifica "
     "approfondita, che indica le righe danneggiate.",
     "Mensajes cuya l\u00ednea del \u00edndice de recuperaci\u00f3n falta, o nombra otro buz\u00f3n u otra clase de "
     "conservaci\u00f3n que los que recogen el registro y el cat\u00e1logo sustituido: %2$@ (%1$@ en total). "
     "Conservan la clase de conservaci\u00f3n y los buzones recogidos all\u00ed; rev\u00edselos y ejecute la "
     "verificaci\u00f3n a fondo, que nombra las l\u00edneas da\u00f1adas."},
    {"Messages held back by legal holds (%3$@) whose criteria cannot be tested on them, since their text or their "
     "mailbox could not be read: %2$@ (%1$@ in all). They stay held until a rebuild can read them.",
     "Nachrichten, die von rechtlichen Aufbewahrungen (%3$@) zur\u00fcckgehalten werden, deren Kriterien sich an "
     "ihnen nicht pr\u00fcfen lassen, weil ihr Text oder ihr Postfach nicht gelesen werden konnte: %2$@ (insgesamt %1$@). Sie "
     "bleiben gehalten, bis ein Neuaufbau sie lesen kann.",
     "Messages retenus par des conservations l\u00e9gales (%3$@) dont les crit\u00e8res ne peuvent pas leur \u00eatre "
     "appliqu\u00e9s, car leur texte ou leur bo\u00eete aux lettres n'a pas pu \u00eatre lu : %2$@ (%1$@ en tout). "
     "Ils restent retenus jusqu'\u00e0 ce qu'une reconstruction puisse les lire.",
     "Messaggi trattenuti da conservazioni legali (%3$@) i cui criteri non possono essere verificati su di essi, "
     "perch\u00e9 non \u00e8 stato possibile leggerne il testo o la casella: %2$@ (%1$@ in tutto). Restano trattenuti "
     "finch\u00e9 una ricostruzione non potr\u00e0 leggerli.",
     "Mensajes retenidos por retenciones legales (%3$@) cuyos criterios no se pueden comprobar en ellos, porque no se "
     "pudo leer su texto o su buz\u00f3n: %2$@ (%1$@ en total). Siguen retenidos hasta que una reconstrucci\u00f3n "
     "pueda leerlos."},
    {"Messages whose content key cannot be read from keys/content-keys.sqlite, which lacks it or holds it damaged: "
     "%2$@ (%1$@ in all). They were not erased and stay in the catalog without their text: merge a backup of this "
     "archive\u2019s key store into it (Archive \u25B8 Merge Key Store Backup\u2026, or \u201Cvellumbox "
     "merge-keys\u201D), which brings their text back.",
     "Nachrichten, deren Inhaltsschl\u00fcssel nicht aus keys/content-keys.sqlite gelesen werden kann, die ihn nicht "
     "oder nur besch\u00e4digt enth\u00e4lt: %2$@ (insgesamt %1$@). Sie wurden nicht gel\u00f6scht und bleiben ohne "
     "ihren Text im Katalog: F\u00fchren Sie eine Sicherung des Schl\u00fcsselspeichers dieses Archivs mit ihm "
     "zusammen (Archiv \u25B8 Sicherung des Schl\u00fcsselspeichers zusammenf\u00fchren \u2026, oder "
     "\u00abvellumbox merge-keys\u00bb); das bringt ihren Text zur\u00fcck.",
     "Messages dont la cl\u00e9 de contenu ne peut pas \u00eatre lue dans keys/content-keys.sqlite, qui ne la "
     "contient pas ou la contient endommag\u00e9e : %2$@ (%1$@ en tout). Ils n'ont pas \u00e9t\u00e9 effac\u00e9s et "
     "restent dans le catalogue sans leur texte : fusionnez-y une sauvegarde du magasin de cl\u00e9s de cette archive "
     "(Archive \u25B8 Fusionner une sauvegarde du magasin de cl\u00e9s\u2026, ou \u00ab vellumbox merge-keys \u00bb), "
     "ce qui leur rend leur texte.",
     "Messaggi la cui chiave di contenuto non pu\u00f2 essere letta da keys/content-keys.sqlite, che non la contiene "
     "o la contiene danneggiata: %2$@ (%1$@ in tutto). Non sono stati cancellati e restano nel catalogo senza il loro "
     "testo: unitevi un backup dell'archivio delle chiavi di questo archivio (Archivio \u25B8 Unisci un backup "
     "dell\u2019archivio delle chiavi\u2026, oppure \u00abvellumbox merge-keys\u00bb), che restituisce loro il testo.",
     "Mensajes cuya clave de contenido no se puede leer de keys/content-keys.sqlite, que no la contiene o la "
     "contiene da\u00f1ada: %2$@ (%1$@ en total). No se borraron y siguen en el cat\u00e1logo sin su texto: fusione "
     "en \u00e9l una copia de seguridad del almac\u00e9n de claves de este archivo (Archivo \u25B8 Fusionar una copia "
     "de seguridad del almac\u00e9n de claves\u2026, o \u00abvellumbox merge-keys\u00bb), lo que les devuelve su "
     "texto."},
    // CatalogRebuildError::noContentKeys
    {"The rebuild was stopped before it replaced the catalog: not one of the %@ encrypted messages in the pack files "
     "has a content key that can be read from keys/content-keys.sqlite, which is missing or damaged. A catalog "
     "rebuilt now would show none of them. Merge a backup of this archive\u2019s key store into it (\u201Cvellumbox "
     "merge-keys\u201D with the archive\u2019s folder and the backup\u2019s file), then rebuild the catalog again: "
     "every message whose key the backup holds comes back.",
     "Der Neuaufbau wurde angehalten, bevor er den Katalog ersetzte: Keine der %@ verschl\u00fcsselten Nachrichten in "
     "den Paketdateien hat einen Inhaltsschl\u00fcssel, der sich aus keys/content-keys.sqlite lesen l\u00e4sst; die "
     "Datei fehlt oder ist besch\u00e4digt. Ein jetzt neu aufgebauter Katalog zeigte keine von ihnen. F\u00fchren Sie "
     "eine Sicherung des Schl\u00fcsselspeichers dieses Archivs mit ihm zusammen (\u00abvellumbox merge-keys\u00bb "
     "mit dem Ordner des Archivs und der Datei der Sicherung) und bauen Sie den Katalog danach erneut auf: Jede "
     "Nachricht, deren Schl\u00fcssel die Sicherung enth\u00e4lt, kommt zur\u00fcck.",
     "La reconstruction a \u00e9t\u00e9 arr\u00eat\u00e9e avant de remplacer le catalogue : aucun des %@ messages "
     "chiffr\u00e9s des fichiers de paquets n'a de cl\u00e9 de contenu lisible dans keys/content-keys.sqlite, qui "
     "manque ou est endommag\u00e9. Un catalogue reconstruit maintenant n'en montrerait aucun. Fusionnez-y une "
     "sauvegarde du magasin de cl\u00e9s de cette archive (\u00ab vellumbox merge-keys \u00bb avec le dossier de "
     "l'archive et le fichier de la sauvegarde), puis reconstruisez le catalogue : chaque message dont la sauvegarde "
     "contient la cl\u00e9 revient.",
     "La ricostruzione \u00e8 stata fermata prima di sostituire il catalogo: nessuno dei %@ messaggi cifrati nei file "
     "di pacchetto ha una chiave di contenuto leggibile da keys/content-keys.sqlite, che manca o \u00e8 danneggiato. "
     "Un catalogo ricostruito ora non ne mostrerebbe nessuno. Unitevi un backup dell'archivio delle chiavi di questo "
     "archivio (\u00abvellumbox merge-keys\u00bb con la cartella dell'archivio e il file del backup), poi ricostruite "
     "di nuovo il catalogo: ogni messaggio la cui chiave \u00e8 nel backup ritorna.",
     "La reconstrucci\u00f3n se detuvo antes de sustituir el cat\u00e1logo: ninguno de los %@ mensajes cifrados de "
     "los ficheros de paquete tiene una clave de contenido legible en keys/content-keys.sqlite, que falta o est\u00e1 "
     "da\u00f1ado. Un cat\u00e1logo reconstruido ahora no mostrar\u00eda ninguno. Fusione en \u00e9l una copia de "
     "seguridad del almac\u00e9n de claves de este archivo (\u00abvellumbox merge-keys\u00bb con la carpeta del "
     "archivo y el fichero de la copia) y vuelva a reconstruir el cat\u00e1logo: vuelve cada mensaje cuya clave "
     "contenga la copia."},
    {"Accounts collected from a mail server came back without their server and user name, which only the lost "
     "catalog held: set each up again to collect from it (%@)",
     "Von einem Mailserver abgeholte Konten kamen ohne ihren Server und Benutzernamen zur\u00fcck, die nur der "
     "verlorene Katalog kannte: Richten Sie jedes erneut ein, um davon abzuholen (%@)",
     "Des comptes relev\u00e9s sur un serveur de messagerie sont revenus sans leur serveur ni leur nom "
     "d'utilisateur, que seul le catalogue perdu connaissait : configurez chacun \u00e0 nouveau pour le relever (%@)",
     "Gli account raccolti da un server di posta sono tornati senza server e nome utente, che solo il catalogo "
     "perso conosceva: configurali di nuovo uno per uno per raccoglierne la posta (%@)",
     "Las cuentas recogidas de un servidor de correo volvieron sin su servidor ni su nombre de usuario, que solo "
     "conoc\u00eda el cat\u00e1logo perdido: configure cada una de nuevo para recoger su correo (%@)"},
    {"%@ recovery-index lines were damaged and could not be read",
     "%@ Zeilen des Wiederherstellungsindex waren besch\u00e4digt und konnten nicht gelesen werden",
     "%@ lignes de l'index de r\u00e9cup\u00e9ration \u00e9taient endommag\u00e9es et n'ont pas pu \u00eatre lues",
     "%@ righe dell'indice di ripristino erano danneggiate e non \u00e8 stato possibile leggerle",
     "%@ l\u00edneas del \u00edndice de recuperaci\u00f3n estaban da\u00f1adas y no se pudieron leer"},
    {"%@ messages that no recovery-index line named were found in the pack files and restored to the mailboxes the "
     "journal and the replaced catalog record",
     "%@ Nachrichten, die keine Zeile des Wiederherstellungsindex nannte, wurden in den Paketdateien gefunden und in "
     "den Postf\u00e4chern wiederhergestellt, die das Protokoll und der ersetzte Katalog verzeichnen",
     "%@ messages qu'aucune ligne de l'index de r\u00e9cup\u00e9ration ne nommait ont \u00e9t\u00e9 trouv\u00e9s "
     "dans les fichiers de paquets et restaur\u00e9s dans les bo\u00eetes que le journal et le catalogue "
     "remplac\u00e9 enregistrent",
     "%@ messaggi non citati da alcuna riga dell'indice di ripristino sono stati trovati nei file di pacchetto e "
     "ripristinati nelle caselle che il registro e il catalogo sostituito riportano",
     "%@ mensajes que ninguna l\u00ednea del \u00edndice de recuperaci\u00f3n nombraba se encontraron en los "
     "ficheros de paquete y se restauraron en los buzones que recogen el registro y el cat\u00e1logo sustituido"},
    {"%1$@ messages that no recovery-index line named were found in the pack files and restored to the mailbox "
     "\"%2$@\" of the account \"%3$@\", since their own mailbox is unknown",
     "%1$@ Nachrichten, die keine Zeile des Wiederherstellungsindex nannte, wurden in den Paketdateien gefunden und im "
     "Postfach \u00ab%2$@\u00bb des Kontos \u00ab%3$@\u00bb wiederhergestellt, da ihr eigenes Postfach unbekannt ist",
     "%1$@ messages qu'aucune ligne de l'index de r\u00e9cup\u00e9ration ne nommait ont \u00e9t\u00e9 trouv\u00e9s dans "
     "les fichiers de paquets et restaur\u00e9s dans la bo\u00eete \u00ab %2$@ \u00bb du compte \u00ab %3$@ \u00bb, "
     "car leur propre bo\u00eete est inconnue",
     "%1$@ messaggi non citati da alcuna riga dell'indice di ripristino sono stati trovati nei file di pacchetto e "
     "ripristinati nella casella \u00ab%2$@\u00bb dell'account \u00ab%3$@\u00bb, poich\u00e9 la loro casella \u00e8 "
     "sconosciuta",
     "%1$@ mensajes que ninguna l\u00ednea del \u00edndice de recuperaci\u00f3n nombraba se encontraron en los ficheros "
     "de paquete y se restauraron en el buz\u00f3n \u00ab%2$@\u00bb de la cuenta \u00ab%3$@\u00bb, ya que su propio "
     "buz\u00f3n es desconocido"},
    {"%@ damaged or missing dictionary files were replaced by their intact copy",
     "%@ besch\u00e4digte oder fehlende W\u00f6rterbuchdateien wurden durch ihre unversehrte Kopie ersetzt",
     "%@ fichiers de dictionnaire endommag\u00e9s ou manquants ont \u00e9t\u00e9 remplac\u00e9s par leur copie intacte",
     "%@ file di dizionario danneggiati o mancanti sono stati sostituiti dalla loro copia intatta",
     "%@ ficheros de diccionario da\u00f1ados o ausentes se sustituyeron por su copia intacta"},
    // TimeZoneError::unknownZone
    {"Unknown time zone \"%@\"", "Unbekannte Zeitzone \u00ab%@\u00bb", "Fuseau horaire inconnu \u00ab %@ \u00bb",
     "Fuso orario sconosciuto \u00ab%@\u00bb", "Zona horaria desconocida \u00ab%@\u00bb"},
    // SyncNote
    {"cancelled", "abgebrochen", "annul\u00e9", "annullato", "cancelado"},
    {"%1$@: the connection to %2$@ was lost \u2014 reconnecting (attempt %3$@ of %4$@)",
     "%1$@: Die Verbindung zu %2$@ wurde unterbrochen \u2014 neuer Verbindungsversuch (%3$@ von %4$@)",
     "%1$@ : la connexion \u00e0 %2$@ a \u00e9t\u00e9 perdue \u2014 reconnexion (tentative %3$@ sur %4$@)",
     "%1$@: la connessione a %2$@ si \u00e8 interrotta \u2014 nuova connessione (tentativo %3$@ di %4$@)",
     "%1$@: se perdi\u00f3 la conexi\u00f3n con %2$@ \u2014 reconectando (intento %3$@ de %4$@)"},
    {"%1$@, UID %2$@: the server ends the connection each time it is asked for it",
     "%1$@, UID %2$@: Der Server beendet die Verbindung jedes Mal, wenn diese Nachricht angefordert wird",
     "%1$@, UID %2$@ : le serveur coupe la connexion chaque fois que ce message lui est demand\u00e9",
     "%1$@, UID %2$@: il server chiude la connessione ogni volta che gli viene chiesto questo messaggio",
     "%1$@, UID %2$@: el servidor cierra la conexi\u00f3n cada vez que se le pide este mensaje"},
    {"%1$@: UIDVALIDITY changed (%2$@ \u2192 %3$@), re-enumerating",
     "%1$@: UIDVALIDITY hat sich ge\u00e4ndert (%2$@ \u2192 %3$@), die Nachrichten werden neu aufgez\u00e4hlt",
     "%1$@ : UIDVALIDITY a chang\u00e9 (%2$@ \u2192 %3$@), nouvelle \u00e9num\u00e9ration",
     "%1$@: UIDVALIDITY \u00e8 cambiato (%2$@ \u2192 %3$@), nuova enumerazione",
     "%1$@: UIDVALIDITY cambi\u00f3 (%2$@ \u2192 %3$@), se vuelve a enumerar"},
    {"%1$@: resuming at UID %2$@", "%1$@: Fortsetzung bei UID %2$@", "%1$@ : reprise \u00e0 l'UID %2$@",
     "%1$@: ripresa dall'UID %2$@", "%1$@: reanudando en el UID %2$@"},
    {"%1$@: resuming at UID %2$@ from the archive \u2014 this server does not report UIDNEXT",
     "%1$@: Fortsetzung bei UID %2$@ gem\u00e4ss Archiv \u2014 dieser Server meldet kein UIDNEXT",
     "%1$@ : reprise \u00e0 l'UID %2$@ d'apr\u00e8s l'archive \u2014 ce serveur n'indique pas UIDNEXT",
     "%1$@: ripresa dall'UID %2$@ secondo l'archivio \u2014 questo server non comunica UIDNEXT",
     "%1$@: reanudando en el UID %2$@ seg\u00fan el archivo \u2014 este servidor no informa de UIDNEXT"},
    {"%1$@: asking again for %2$@ message(s) the server did not send",
     "%1$@: %2$@ Nachricht(en), die der Server nicht gesendet hat, werden erneut angefordert",
     "%1$@ : nouvelle demande de %2$@ message(s) que le serveur n'a pas envoy\u00e9(s)",
     "%1$@: nuova richiesta di %2$@ messaggio/i che il server non ha inviato",
     "%1$@: se vuelven a pedir %2$@ mensaje(s) que el servidor no envi\u00f3"},
    {"%1$@: %2$@ message(s) the server listed but did not send \u2014 asking again next time",
     "%1$@: %2$@ Nachricht(en) hat der Server aufgef\u00fchrt, aber nicht gesendet \u2014 sie werden beim n\u00e4chsten "
     "Mal erneut angefordert",
     "%1$@ : %2$@ message(s) list\u00e9(s) par le serveur mais non envoy\u00e9(s) \u2014 nouvelle demande la prochaine "
     "fois",
     "%1$@: %2$@ messaggio/i elencato/i dal server ma non inviato/i \u2014 nuova richiesta la prossima volta",
     "%1$@: %2$@ mensaje(s) que el servidor list\u00f3 pero no envi\u00f3 \u2014 se volver\u00e1n a pedir la pr\u00f3xima "
     "vez"},
    {"%@: server listed no messages, leaving the mailbox as it is",
     "%@: Der Server hat keine Nachrichten aufgef\u00fchrt, das Postfach bleibt, wie es ist",
     "%@ : le serveur n'a list\u00e9 aucun message, la bo\u00eete reste telle quelle",
     "%@: il server non ha elencato alcun messaggio, la casella resta com'\u00e8",
     "%@: el servidor no list\u00f3 ning\u00fan mensaje, el buz\u00f3n se deja como est\u00e1"},
    {"%1$@: %2$@ no longer here", "%1$@: %2$@ nicht mehr vorhanden", "%1$@ : %2$@ ne sont plus l\u00e0",
     "%1$@: %2$@ non pi\u00f9 presenti", "%1$@: %2$@ ya no est\u00e1n"},
    // ArchiveError::journalCut
    {"The audit journal ends at entry %1$@, but the catalog has seen it reach entry %2$@: entries were removed from "
     "its end. Nothing is erased, released, disposed of or sealed until the journal (chain/journal.jsonl) is put back from a "
     "backup, or the catalog is rebuilt (Archive \u25B8 Rebuild Catalog from Pack Files\u2026) to take the journal as "
     "it is.",
     "Das Protokoll endet bei Eintrag %1$@, der Katalog hat es aber bis Eintrag %2$@ gesehen: An seinem Ende wurden "
     "Eintr\u00e4ge entfernt. Nichts wird gel\u00f6scht, freigegeben, vernichtet oder versiegelt, bis das Protokoll "
     "(chain/journal.jsonl) aus einer Sicherung zur\u00fcckgelegt oder der Katalog neu aufgebaut wird (Archiv \u25B8 "
     "Katalog aus den Paketdateien neu aufbauen \u2026), um das Protokoll so zu \u00fcbernehmen, wie es ist.",
     "Le journal s'arr\u00eate \u00e0 l'entr\u00e9e %1$@, mais le catalogue l'a vu atteindre l'entr\u00e9e %2$@ : des "
     "entr\u00e9es ont \u00e9t\u00e9 retir\u00e9es de sa fin. Rien n'est effac\u00e9, lib\u00e9r\u00e9, \u00e9limin\u00e9 ni scell\u00e9 tant "
     "que le journal (chain/journal.jsonl) n'est pas remis depuis une sauvegarde, ou que le catalogue n'est pas "
     "reconstruit (Archive \u25B8 Reconstruire le catalogue \u00e0 partir des fichiers paquets\u2026) pour prendre le "
     "journal tel qu'il est.",
     "Il registro termina alla voce %1$@, ma il catalogo lo ha visto arrivare alla voce %2$@: dalla sua fine sono "
     "state tolte delle voci. Nulla viene cancellato, rilasciato, eliminato o sigillato finch\u00e9 il registro "
     "(chain/journal.jsonl) non viene rimesso da un backup, o il catalogo non viene ricostruito (Archivio \u25B8 "
     "Ricostruisci il catalogo dai file pacchetto\u2026) per accettare il registro cos\u00ec com'\u00e8.",
     "El registro termina en la entrada %1$@, pero el cat\u00e1logo lo vio llegar a la entrada %2$@: se quitaron "
     "entradas de su final. No se suprime, libera, elimina ni sella nada hasta que el registro (chain/journal.jsonl) se "
     "reponga desde una copia de seguridad, o el cat\u00e1logo se reconstruya (Archivo \u25B8 Reconstruir el "
     "cat\u00e1logo a partir de los ficheros de paquete\u2026) para aceptar el registro tal como est\u00e1."},
    // ArchiveError::journalReplaced
    {"The audit journal's entry %@ is not the one the catalog has seen there: the journal was cut back and written "
     "on, or replaced. Nothing is erased, released, disposed of or sealed until the journal (chain/journal.jsonl) is put back "
     "from a backup, or the catalog is rebuilt (Archive \u25B8 Rebuild Catalog from Pack Files\u2026) to take the "
     "journal as it is.",
     "Der Eintrag %@ des Protokolls ist nicht der, den der Katalog dort gesehen hat: Das Protokoll wurde gek\u00fcrzt "
     "und weitergeschrieben oder ersetzt. Nichts wird gel\u00f6scht, freigegeben, vernichtet oder versiegelt, bis das Protokoll "
     "(chain/journal.jsonl) aus einer Sicherung zur\u00fcckgelegt oder der Katalog neu aufgebaut wird (Archiv \u25B8 "
     "Katalog aus den Paketdateien neu aufbauen \u2026), um das Protokoll so zu \u00fcbernehmen, wie es ist.",
     "L'entr\u00e9e %@ du journal n'est pas celle que le catalogue y a vue : le journal a \u00e9t\u00e9 raccourci puis "
     "prolong\u00e9, ou remplac\u00e9. Rien n'est effac\u00e9, lib\u00e9r\u00e9, \u00e9limin\u00e9 ni scell\u00e9 tant que le journal "
     "(chain/journal.jsonl) n'est pas remis depuis une sauvegarde, ou que le catalogue n'est pas reconstruit (Archive "
     "\u25B8 Reconstruire le catalogue \u00e0 partir des fichiers paquets\u2026) pour prendre le journal tel qu'il est.",
     "La voce %@ del registro non \u00e8 quella che il catalogo vi ha visto: il registro \u00e8 stato accorciato e poi "
     "proseguito, oppure sostituito. Nulla viene cancellato, rilasciato, eliminato o sigillato finch\u00e9 il registro "
     "(chain/journal.jsonl) non viene rimesso da un backup, o il catalogo non viene ricostruito (Archivio \u25B8 "
     "Ricostruisci il catalogo dai file pacchetto\u2026) per accettare il registro cos\u00ec com'\u00e8.",
     "La entrada %@ del registro no es la que el cat\u00e1logo vio all\u00ed: el registro se acort\u00f3 y se "
     "sigui\u00f3 escribiendo, o se sustituy\u00f3. No se suprime, libera, elimina ni sella nada hasta que el registro "
     "(chain/journal.jsonl) se reponga desde una copia de seguridad, o el cat\u00e1logo se reconstruya (Archivo \u25B8 "
     "Reconstruir el cat\u00e1logo a partir de los ficheros de paquete\u2026) para aceptar el registro tal como "
     "est\u00e1."},
    // ArchiveError::journalBehindSeals
    {"The seal(s) %1$@ sign the audit journal as reaching entry %2$@ with entries this journal does not hold; it ends "
     "at entry %3$@: it was put back from an older copy, or cut, or replaced. Nothing is erased, released, disposed of "
     "or sealed until the journal (chain/journal.jsonl) is put back from a backup that reaches entry %2$@, or the "
     "catalog is rebuilt (Archive \u25B8 Rebuild Catalog from Pack Files\u2026) to take the journal as it is.",
     "Die Siegel %1$@ best\u00e4tigen das Protokoll bis Eintrag %2$@ mit Eintr\u00e4gen, die dieses Protokoll nicht "
     "enth\u00e4lt; es endet bei Eintrag %3$@: Es wurde aus einer \u00e4lteren Kopie zur\u00fcckgelegt, gek\u00fcrzt "
     "oder ersetzt. Nichts wird gel\u00f6scht, freigegeben, vernichtet oder versiegelt, bis das Protokoll "
     "(chain/journal.jsonl) aus einer Sicherung zur\u00fcckgelegt wird, die bis Eintrag %2$@ reicht, oder der Katalog "
     "neu aufgebaut wird (Archiv \u25B8 Katalog aus den Paketdateien neu aufbauen \u2026), um das Protokoll so zu "
     "\u00fcbernehmen, wie es ist.",
     "Le(s) sceau(x) %1$@ attestent que le journal atteint l'entr\u00e9e %2$@ avec des entr\u00e9es que ce journal ne "
     "contient pas ; il s'arr\u00eate \u00e0 l'entr\u00e9e %3$@ : il a \u00e9t\u00e9 remis depuis une copie plus "
     "ancienne, raccourci ou remplac\u00e9. Rien n'est effac\u00e9, lib\u00e9r\u00e9, \u00e9limin\u00e9 ni "
     "scell\u00e9 tant que le journal (chain/journal.jsonl) n'est pas remis depuis une sauvegarde qui atteint "
     "l'entr\u00e9e %2$@, ou que le catalogue n'est pas reconstruit (Archive \u25B8 Reconstruire le catalogue \u00e0 "
     "partir des fichiers paquets\u2026) pour prendre le journal tel qu'il est.",
     "I sigilli %1$@ attestano che il registro arriva alla voce %2$@ con voci che questo registro non contiene; esso "
     "termina alla voce %3$@: \u00e8 stato rimesso da una copia pi\u00f9 vecchia, accorciato o sostituito. Nulla viene "
     "cancellato, rilasciato, eliminato o sigillato finch\u00e9 il registro (chain/journal.jsonl) non viene rimesso da "
     "un backup che arriva alla voce %2$@, o il catalogo non viene ricostruito (Archivio \u25B8 Ricostruisci il "
     "catalogo dai file pacchetto\u2026) per accettare il registro cos\u00ec com'\u00e8.",
     "Los sellos %1$@ certifican que el registro llega a la entrada %2$@ con entradas que este registro no contiene; "
     "termina en la entrada %3$@: se repuso desde una copia m\u00e1s antigua, se acort\u00f3 o se sustituy\u00f3. No "
     "se suprime, libera, elimina ni sella nada hasta que el registro (chain/journal.jsonl) se reponga desde una copia "
     "de seguridad que llegue a la entrada %2$@, o el cat\u00e1logo se reconstruya (Archivo \u25B8 Reconstruir el "
     "cat\u00e1logo a partir de los ficheros de paquete\u2026) para aceptar el registro tal como est\u00e1."},
    // ArchiveError::journalSpliced
    {"The audit journal holds entry %1$@, the last the catalog has seen, but its chain does not verify from entry %2$@ "
     "on: entries from elsewhere were added to it. Nothing is erased, released, disposed of or sealed until the "
     "journal (chain/journal.jsonl) is put back from a backup, or the catalog is rebuilt (Archive \u25B8 Rebuild "
     "Catalog from Pack Files\u2026) to take the journal as it is.",
     "Das Protokoll enth\u00e4lt Eintrag %1$@, den letzten, den der Katalog gesehen hat, aber seine Kette l\u00e4sst "
     "sich ab Eintrag %2$@ nicht pr\u00fcfen: Es wurden Eintr\u00e4ge von anderswo angef\u00fcgt. Nichts wird "
     "gel\u00f6scht, freigegeben, vernichtet oder versiegelt, bis das Protokoll (chain/journal.jsonl) aus einer "
     "Sicherung zur\u00fcckgelegt oder der Katalog neu aufgebaut wird (Archiv \u25B8 Katalog aus den Paketdateien neu "
     "aufbauen \u2026), um das Protokoll so zu \u00fcbernehmen, wie es ist.",
     "Le journal contient l'entr\u00e9e %1$@, la derni\u00e8re que le catalogue a vue, mais sa cha\u00eene ne se "
     "v\u00e9rifie plus \u00e0 partir de l'entr\u00e9e %2$@ : des entr\u00e9es venues d'ailleurs y ont \u00e9t\u00e9 "
     "ajout\u00e9es. Rien n'est effac\u00e9, lib\u00e9r\u00e9, \u00e9limin\u00e9 ni scell\u00e9 tant que le "
     "journal (chain/journal.jsonl) n'est pas remis depuis une sauvegarde, ou que le catalogue n'est pas reconstruit "
     "(Archive \u25B8 Reconstruire le catalogue \u00e0 partir des fichiers paquets\u2026) pour prendre le journal tel "
     "qu'il est.",
     "Il registro contiene la voce %1$@, l'ultima che il catalogo ha visto, ma la sua catena non si verifica dalla voce "
     "%2$@ in poi: vi sono state aggiunte voci provenienti da altrove. Nulla viene cancellato, rilasciato, eliminato o "
     "sigillato finch\u00e9 il registro (chain/journal.jsonl) non viene rimesso da un backup, o il catalogo non viene "
     "ricostruito (Archivio \u25B8 Ricostruisci il catalogo dai file pacchetto\u2026) per accettare il registro "
     "cos\u00ec com'\u00e8.",
     "El registro contiene la entrada %1$@, la \u00faltima que vio el cat\u00e1logo, pero su cadena no se verifica a "
     "partir de la entrada %2$@: se le a\u00f1adieron entradas de otra procedencia. No se suprime, libera, elimina ni "
     "sella nada hasta que el registro (chain/journal.jsonl) se reponga desde una copia de seguridad, o el "
     "cat\u00e1logo se reconstruya (Archivo \u25B8 Reconstruir el cat\u00e1logo a partir de los ficheros de "
     "paquete\u2026) para aceptar el registro tal como est\u00e1."},
    // ArchiveError::journalledHoldsNotApplied
    {"The legal holds the journal records could not be brought into the catalog when the archive was opened, so "
     "nothing is erased or disposed of. Open the archive again, or rebuild the catalog (Archive \u25B8 Rebuild Catalog "
     "from Pack Files\u2026).",
     "Die rechtlichen Aufbewahrungen, die das Protokoll verzeichnet, konnten beim \u00d6ffnen des Archivs nicht in den "
     "Katalog \u00fcbernommen werden; deshalb wird nichts gel\u00f6scht oder vernichtet. \u00d6ffnen Sie das Archiv erneut, "
     "oder bauen Sie den Katalog neu auf (Archiv \u25B8 Katalog aus den Paketdateien neu aufbauen \u2026).",
     "Les conservations l\u00e9gales que le journal enregistre n'ont pas pu \u00eatre report\u00e9es dans le catalogue "
     "\u00e0 l'ouverture de l'archive ; rien n'est donc effac\u00e9 ni \u00e9limin\u00e9. Rouvrez l'archive, ou "
     "reconstruisez le catalogue (Archive \u25B8 Reconstruire le catalogue \u00e0 partir des fichiers paquets\u2026).",
     "Le conservazioni legali che il registro riporta non hanno potuto essere riportate nel catalogo all'apertura "
     "dell'archivio, quindi nulla viene cancellato o eliminato. Riaprite l'archivio, oppure ricostruite il catalogo "
     "(Archivio \u25B8 Ricostruisci il catalogo dai file pacchetto\u2026).",
     "Las retenciones legales que recoge el registro no pudieron llevarse al cat\u00e1logo al abrir el archivo, "
     "as\u00ed que no se suprime ni elimina nada. Vuelva a abrir el archivo, o reconstruya el cat\u00e1logo (Archivo "
     "\u25B8 Reconstruir el cat\u00e1logo a partir de los ficheros de paquete\u2026)."},
    // ArchiveError::journalledRetentionNotApplied
    {"The journal records retention classes or dates recomputed after the catalog last saw it (a catalog restored "
     "from a backup), so nothing is disposed of until they are recomputed again: Retention Policy \u25B8 Apply to "
     "Archived Messages\u2026",
     "Das Protokoll verzeichnet Aufbewahrungsklassen oder -daten, die neu berechnet wurden, nachdem der Katalog es "
     "zuletzt gesehen hat (ein aus einer Sicherung zur\u00fcckgelegter Katalog); deshalb wird nichts vernichtet, bis "
     "sie erneut berechnet sind: Aufbewahrungsrichtlinie \u25B8 Auf archivierte Nachrichten anwenden \u2026",
     "Le journal enregistre des classes ou des dates de conservation recalcul\u00e9es apr\u00e8s que le catalogue l'a "
     "vu pour la derni\u00e8re fois (un catalogue restaur\u00e9 depuis une sauvegarde) ; rien n'est donc \u00e9limin\u00e9 "
     "avant qu'elles soient recalcul\u00e9es : Politique de conservation \u25B8 Appliquer aux messages archiv\u00e9s\u2026",
     "Il registro riporta classi o date di conservazione ricalcolate dopo che il catalogo lo ha visto l'ultima volta "
     "(un catalogo ripristinato da un backup), quindi nulla viene eliminato finch\u00e9 non vengono ricalcolate: "
     "Politica di conservazione \u25B8 Applica ai messaggi archiviati\u2026",
     "El registro recoge clases o fechas de conservaci\u00f3n recalculadas despu\u00e9s de que el cat\u00e1logo lo "
     "viera por \u00faltima vez (un cat\u00e1logo restaurado desde una copia de seguridad), as\u00ed que no se elimina "
     "nada hasta que se vuelvan a calcular: Pol\u00edtica de conservaci\u00f3n \u25B8 Aplicar a los mensajes "
     "archivados\u2026"},
    // ArchiveError::policyNotJournalled
    {"archive.json holds another retention policy than the one the journal last records (%@): it was put back from "
     "a backup or changed by hand. Nothing is disposed of, and retention classes and dates are not applied to "
     "archived messages, until the policy is checked and saved again (Retention Policy \u25B8 Save), which journals "
     "it.",
     "archive.json enth\u00e4lt eine andere Aufbewahrungsrichtlinie als die, die das Protokoll zuletzt verzeichnet "
     "(%@): es wurde aus einer Sicherung zur\u00fcckgelegt oder von Hand ge\u00e4ndert. Es wird nichts vernichtet, und "
     "Aufbewahrungsklassen und -daten werden nicht auf archivierte Nachrichten angewendet, bis die Richtlinie "
     "gepr\u00fcft und erneut gesichert ist (Aufbewahrungsrichtlinie \u25B8 Sichern), was sie protokolliert.",
     "archive.json contient une autre politique de conservation que celle que le journal enregistre en dernier "
     "(%@) : il a \u00e9t\u00e9 restaur\u00e9 depuis une sauvegarde ou modifi\u00e9 \u00e0 la main. Rien n'est "
     "\u00e9limin\u00e9, et les classes et dates de conservation ne sont pas appliqu\u00e9es aux messages "
     "archiv\u00e9s, tant que la politique n'est pas v\u00e9rifi\u00e9e et enregistr\u00e9e \u00e0 nouveau "
     "(Politique de conservation \u25B8 Enregistrer), ce qui la journalise.",
     "archive.json contiene una politica di conservazione diversa da quella che il registro riporta per ultima "
     "(%@): \u00e8 stato ripristinato da un backup o modificato a mano. Nulla viene eliminato, e classi e date di "
     "conservazione non vengono applicate ai messaggi archiviati, finch\u00e9 la politica non viene verificata e "
     "salvata di nuovo (Politica di conservazione \u25B8 Salva), il che la registra.",
     "archive.json contiene otra pol\u00edtica de conservaci\u00f3n que la que el registro recoge en \u00faltimo "
     "lugar (%@): se repuso desde una copia de seguridad o se modific\u00f3 a mano. No se elimina nada, y las clases "
     "y fechas de conservaci\u00f3n no se aplican a los mensajes archivados, hasta que la pol\u00edtica se revise y "
     "se vuelva a guardar (Pol\u00edtica de conservaci\u00f3n \u25B8 Guardar), lo que la anota en el registro."},
    {"%1$@: %2$@ no longer here, %3$@ back", "%1$@: %2$@ nicht mehr vorhanden, %3$@ wieder da",
     "%1$@ : %2$@ ne sont plus l\u00e0, %3$@ de retour", "%1$@: %2$@ non pi\u00f9 presenti, %3$@ di nuovo presenti",
     "%1$@: %2$@ ya no est\u00e1n, %3$@ han vuelto"},
    // FolderAccount::partOfAnotherSource
    {"%1$@: part of %2$@, a Maildir; import that folder on its own",
     "%1$@: Teil von %2$@, einem Maildir; importieren Sie diesen Ordner f\u00fcr sich",
     "%1$@ : fait partie de %2$@, un Maildir ; importez ce dossier s\u00e9par\u00e9ment",
     "%1$@: fa parte di %2$@, un Maildir; importate quella cartella a parte",
     "%1$@: forma parte de %2$@, un Maildir; importe esa carpeta por separado"},
    // FolderAccount::partOfAnotherSource
    {"%1$@: part of %2$@, an Apple Mail store; import that folder on its own",
     "%1$@: Teil von %2$@, einem Apple-Mail-Speicher; importieren Sie diesen Ordner f\u00fcr sich",
     "%1$@ : fait partie de %2$@, un stockage Apple Mail ; importez ce dossier s\u00e9par\u00e9ment",
     "%1$@: fa parte di %2$@, un archivio di Apple Mail; importate quella cartella a parte",
     "%1$@: forma parte de %2$@, un almac\u00e9n de Apple Mail; importe esa carpeta por separado"},
    // FolderAccount::partOfAnotherSource
    {"%1$@: part of %2$@, an Apple Mail .mbox package; import that folder on its own",
     "%1$@: Teil von %2$@, einem .mbox-Paket von Apple Mail; importieren Sie diesen Ordner f\u00fcr sich",
     "%1$@ : fait partie de %2$@, un paquet .mbox d'Apple Mail ; importez ce dossier s\u00e9par\u00e9ment",
     "%1$@: fa parte di %2$@, un pacchetto .mbox di Apple Mail; importate quella cartella a parte",
     "%1$@: forma parte de %2$@, un paquete .mbox de Apple Mail; importe esa carpeta por separado"},
    // FolderAccount::partOfAnotherSource
    {"%1$@: part of %2$@, an MH folder; import that folder on its own",
     "%1$@: Teil von %2$@, einem MH-Ordner; importieren Sie diesen Ordner f\u00fcr sich",
     "%1$@ : fait partie de %2$@, un dossier MH ; importez ce dossier s\u00e9par\u00e9ment",
     "%1$@: fa parte di %2$@, una cartella MH; importate quella cartella a parte",
     "%1$@: forma parte de %2$@, una carpeta MH; importe esa carpeta por separado"},
    // FolderAccount::partOfAnotherSource
    {"%1$@: part of %2$@, a Thunderbird profile; import that folder on its own",
     "%1$@: Teil von %2$@, einem Thunderbird-Profil; importieren Sie diesen Ordner f\u00fcr sich",
     "%1$@ : fait partie de %2$@, un profil Thunderbird ; importez ce dossier s\u00e9par\u00e9ment",
     "%1$@: fa parte di %2$@, un profilo di Thunderbird; importate quella cartella a parte",
     "%1$@: forma parte de %2$@, un perfil de Thunderbird; importe esa carpeta por separado"},
    // FolderAccount::partOfAnotherSource
    {"%1$@: part of %2$@, a folder of mbox files; import that folder on its own",
     "%1$@: Teil von %2$@, einem Ordner mit mbox-Dateien; importieren Sie diesen Ordner f\u00fcr sich",
     "%1$@ : fait partie de %2$@, un dossier de fichiers mbox ; importez ce dossier s\u00e9par\u00e9ment",
     "%1$@: fa parte di %2$@, una cartella di file mbox; importate quella cartella a parte",
     "%1$@: forma parte de %2$@, una carpeta de archivos mbox; importe esa carpeta por separado"},
    // FolderAccount::partOfAnotherSource
    {"%1$@: part of %2$@, a folder of Outlook messages; import that folder on its own",
     "%1$@: Teil von %2$@, einem Ordner mit Outlook-Nachrichten; importieren Sie diesen Ordner f\u00fcr sich",
     "%1$@ : fait partie de %2$@, un dossier de messages Outlook ; importez ce dossier s\u00e9par\u00e9ment",
     "%1$@: fa parte di %2$@, una cartella di messaggi Outlook; importate quella cartella a parte",
     "%1$@: forma parte de %2$@, una carpeta de mensajes de Outlook; importe esa carpeta por separado"},
    // FolderAccount::partOfAnotherSource
    {"%1$@: part of %2$@, a folder of messages; import that folder on its own",
     "%1$@: Teil von %2$@, einem Ordner mit Nachrichten; importieren Sie diesen Ordner f\u00fcr sich",
     "%1$@ : fait partie de %2$@, un dossier de messages ; importez ce dossier s\u00e9par\u00e9ment",
     "%1$@: fa parte di %2$@, una cartella di messaggi; importate quella cartella a parte",
     "%1$@: forma parte de %2$@, una carpeta de mensajes; importe esa carpeta por separado"},
    // EMLReader, an mbox file among message files
    {"%@: an mbox file, which is not read with the folder's other mail; import it on its own",
     "%@: eine mbox-Datei, die nicht mit den \u00fcbrigen E-Mails des Ordners gelesen wird; importieren Sie sie f\u00fcr sich",
     "%@ : un fichier mbox, qui n'est pas lu avec le reste du courrier du dossier ; importez-le s\u00e9par\u00e9ment",
     "%@: un file mbox, che non viene letto con il resto della posta della cartella; importatelo a parte",
     "%@: un archivo mbox, que no se lee con el resto del correo de la carpeta; imp\u00f3rtelo por separado"},
    // FolderAccount, a link leading out
    {"%@: a symbolic link that leads outside the folder being read",
     "%@: ein symbolischer Link, der aus dem gelesenen Ordner hinausf\u00fchrt",
     "%@ : un lien symbolique qui m\u00e8ne hors du dossier lu",
     "%@: un collegamento simbolico che porta fuori dalla cartella letta",
     "%@: un enlace simb\u00f3lico que lleva fuera de la carpeta que se lee"},
    // FolderAccount, a link within
    {"%@: a symbolic link within the folder, which is not followed; what it leads to is read where it lies",
     "%@: ein symbolischer Link innerhalb des Ordners, dem nicht gefolgt wird; worauf er zeigt, wird dort gelesen, wo es liegt",
     "%@ : un lien symbolique \u00e0 l'int\u00e9rieur du dossier, qui n'est pas suivi ; ce vers quoi il m\u00e8ne est lu l\u00e0 o\u00f9 il se trouve",
     "%@: un collegamento simbolico all'interno della cartella, che non viene seguito; ci\u00f2 a cui porta viene letto dove si trova",
     "%@: un enlace simb\u00f3lico dentro de la carpeta, que no se sigue; aquello a lo que lleva se lee donde est\u00e1"},
    // FolderAccount, a hidden file
    {"%@: a hidden file, not read",
     "%@: eine versteckte Datei, nicht gelesen",
     "%@ : un fichier masqu\u00e9, non lu",
     "%@: un file nascosto, non letto",
     "%@: un archivo oculto, no le\u00eddo"},
    // FolderAccount, in a hidden folder
    {"%@: in a hidden folder, not read",
     "%@: in einem versteckten Ordner, nicht gelesen",
     "%@ : dans un dossier masqu\u00e9, non lu",
     "%@: in una cartella nascosta, non letto",
     "%@: en una carpeta oculta, no le\u00eddo"},
    // FolderAccount, a file of a portable export
    {"%@: a file of the portable export beside its messages (its viewer or a copy of an attachment), not read",
     "%@: eine Datei des portablen Exports neben seinen Nachrichten (sein Betrachter oder die Kopie eines Anhangs), nicht gelesen",
     "%@ : un fichier de l'export portable \u00e0 c\u00f4t\u00e9 de ses messages (sa visionneuse ou la copie d'une pi\u00e8ce jointe), non lu",
     "%@: un file dell'esportazione portabile accanto ai suoi messaggi (il suo visualizzatore o la copia di un allegato), non letto",
     "%@: un archivo de la exportaci\u00f3n port\u00e1til junto a sus mensajes (su visor o la copia de un adjunto), no le\u00eddo"},
    // ImportError::holdsPortableExports
    {"%1$@ holds portable exports, which are imported one at a time so that they keep their mailboxes and flags: %2$@. Nothing was imported; import each export on its own.",
     "%1$@ enth\u00e4lt portable Exporte, die einzeln importiert werden, damit sie ihre Postf\u00e4cher und Markierungen behalten: %2$@. Es wurde nichts importiert; importieren Sie jeden Export f\u00fcr sich.",
     "%1$@ contient des exports portables, qui sont import\u00e9s un par un afin de conserver leurs bo\u00eetes aux lettres et leurs indicateurs : %2$@. Rien n'a \u00e9t\u00e9 import\u00e9 ; importez chaque export s\u00e9par\u00e9ment.",
     "%1$@ contiene esportazioni portabili, che si importano una alla volta perch\u00e9 conservino le loro caselle e i loro contrassegni: %2$@. Non \u00e8 stato importato nulla; importate ogni esportazione a parte.",
     "%1$@ contiene exportaciones port\u00e1tiles, que se importan de una en una para que conserven sus buzones y sus marcas: %2$@. No se import\u00f3 nada; importe cada exportaci\u00f3n por separado."},
    // ImportError::damagedManifest, too large
    {"%1$@ cannot be read as the manifest of a portable export (it is %2$@ bytes, more than the 96 MiB a manifest may hold). Nothing was imported; export the messages again, or move the manifest aside to import the folder's files as a folder of messages.",
     "%1$@ kann nicht als Manifest eines portablen Exports gelesen werden (es ist %2$@ Bytes gross, mehr als die 96 MiB, die ein Manifest haben darf). Es wurde nichts importiert; exportieren Sie die Nachrichten erneut, oder verschieben Sie das Manifest, um die Dateien des Ordners als Ordner mit Nachrichten zu importieren.",
     "%1$@ ne peut pas \u00eatre lu comme le manifeste d'un export portable (il fait %2$@ octets, plus que les 96 Mio qu'un manifeste peut contenir). Rien n'a \u00e9t\u00e9 import\u00e9 ; exportez \u00e0 nouveau les messages, ou d\u00e9placez le manifeste pour importer les fichiers du dossier comme un dossier de messages.",
     "%1$@ non pu\u00f2 essere letto come manifesto di un'esportazione portabile (\u00e8 di %2$@ byte, pi\u00f9 dei 96 MiB che un manifesto pu\u00f2 contenere). Non \u00e8 stato importato nulla; esportate di nuovo i messaggi, oppure spostate il manifesto per importare i file della cartella come una cartella di messaggi.",
     "%1$@ no se puede leer como el manifiesto de una exportaci\u00f3n port\u00e1til (tiene %2$@ bytes, m\u00e1s que los 96 MiB que puede tener un manifiesto). No se import\u00f3 nada; exporte de nuevo los mensajes o aparte el manifiesto para importar los archivos de la carpeta como una carpeta de mensajes."},
    // ImportSupport, a message larger than the archive holds
    {"%1$@: the message \"%2$@\" of %3$@ is %4$@ bytes, more than the 500 MB a message of the archive can hold; it was not read",
     "%1$@: Die Nachricht \u00ab%2$@\u00bb vom %3$@ ist %4$@ Bytes gross, mehr als die 500 MB, die eine Nachricht des Archivs haben darf; sie wurde nicht gelesen",
     "%1$@ : le message \u00ab\u00a0%2$@\u00a0\u00bb du %3$@ fait %4$@ octets, plus que les 500 Mo qu'un message de l'archive peut contenir ; il n'a pas \u00e9t\u00e9 lu",
     "%1$@: il messaggio \u00ab%2$@\u00bb del %3$@ \u00e8 di %4$@ byte, pi\u00f9 dei 500 MB che un messaggio dell'archivio pu\u00f2 contenere; non \u00e8 stato letto",
     "%1$@: el mensaje \u00ab%2$@\u00bb del %3$@ tiene %4$@ bytes, m\u00e1s que los 500 MB que puede tener un mensaje del archivo; no se ley\u00f3"},
    // ImportSupport, a message larger than the archive holds
    {"%1$@: the message \"%2$@\" is %3$@ bytes, more than the 500 MB a message of the archive can hold; it was not read",
     "%1$@: Die Nachricht \u00ab%2$@\u00bb ist %3$@ Bytes gross, mehr als die 500 MB, die eine Nachricht des Archivs haben darf; sie wurde nicht gelesen",
     "%1$@ : le message \u00ab\u00a0%2$@\u00a0\u00bb fait %3$@ octets, plus que les 500 Mo qu'un message de l'archive peut contenir ; il n'a pas \u00e9t\u00e9 lu",
     "%1$@: il messaggio \u00ab%2$@\u00bb \u00e8 di %3$@ byte, pi\u00f9 dei 500 MB che un messaggio dell'archivio pu\u00f2 contenere; non \u00e8 stato letto",
     "%1$@: el mensaje \u00ab%2$@\u00bb tiene %3$@ bytes, m\u00e1s que los 500 MB que puede tener un mensaje del archivo; no se ley\u00f3"},
    // ImportSupport, a message larger than the archive holds
    {"%1$@: a message without subject of %2$@ is %3$@ bytes, more than the 500 MB a message of the archive can hold; it was not read",
     "%1$@: Eine Nachricht ohne Betreff vom %2$@ ist %3$@ Bytes gross, mehr als die 500 MB, die eine Nachricht des Archivs haben darf; sie wurde nicht gelesen",
     "%1$@ : un message sans objet du %2$@ fait %3$@ octets, plus que les 500 Mo qu'un message de l'archive peut contenir ; il n'a pas \u00e9t\u00e9 lu",
     "%1$@: un messaggio senza oggetto del %2$@ \u00e8 di %3$@ byte, pi\u00f9 dei 500 MB che un messaggio dell'archivio pu\u00f2 contenere; non \u00e8 stato letto",
     "%1$@: un mensaje sin asunto del %2$@ tiene %3$@ bytes, m\u00e1s que los 500 MB que puede tener un mensaje del archivo; no se ley\u00f3"},
    // ImportSupport, a message larger than the archive holds
    {"%1$@: %2$@ bytes, more than the 500 MB a message of the archive can hold; it was not read",
     "%1$@: %2$@ Bytes gross, mehr als die 500 MB, die eine Nachricht des Archivs haben darf; sie wurde nicht gelesen",
     "%1$@ : %2$@ octets, plus que les 500 Mo qu'un message de l'archive peut contenir ; il n'a pas \u00e9t\u00e9 lu",
     "%1$@: %2$@ byte, pi\u00f9 dei 500 MB che un messaggio dell'archivio pu\u00f2 contenere; non \u00e8 stato letto",
     "%1$@: %2$@ bytes, m\u00e1s que los 500 MB que puede tener un mensaje del archivo; no se ley\u00f3"},
    // BatchImport, a message of an mbox file set aside
    {"%1$@, message %2$@ (at byte %3$@), beginning \"%4$@\": not a mail message",
     "%1$@, Nachricht %2$@ (ab Byte %3$@), beginnend mit \u00ab%4$@\u00bb: keine E-Mail-Nachricht",
     "%1$@, message %2$@ (\u00e0 l'octet %3$@), commen\u00e7ant par \u00ab\u00a0%4$@\u00a0\u00bb : pas un message \u00e9lectronique",
     "%1$@, messaggio %2$@ (al byte %3$@), che inizia con \u00ab%4$@\u00bb: non \u00e8 un messaggio e-mail",
     "%1$@, mensaje %2$@ (en el byte %3$@), que empieza por \u00ab%4$@\u00bb: no es un mensaje de correo"},
    // BatchImport, a message of an mbox file set aside
    {"%1$@, message %2$@ (at byte %3$@): not a mail message",
     "%1$@, Nachricht %2$@ (ab Byte %3$@): keine E-Mail-Nachricht",
     "%1$@, message %2$@ (\u00e0 l'octet %3$@) : pas un message \u00e9lectronique",
     "%1$@, messaggio %2$@ (al byte %3$@): non \u00e8 un messaggio e-mail",
     "%1$@, mensaje %2$@ (en el byte %3$@): no es un mensaje de correo"},
    // FolderAccount, a Thunderbird file
    {"%@: an index, log or settings file Thunderbird keeps beside its mailboxes, not mail",
     "%@: eine Index-, Protokoll- oder Einstellungsdatei, die Thunderbird neben seinen Postf\u00e4chern f\u00fchrt, keine E-Mail",
     "%@ : un fichier d'index, de journal ou de r\u00e9glages que Thunderbird conserve \u00e0 c\u00f4t\u00e9 de ses bo\u00eetes aux lettres, pas du courrier",
     "%@: un file di indice, di log o di impostazioni che Thunderbird tiene accanto alle sue caselle, non posta",
     "%@: un archivo de \u00edndice, de registro o de ajustes que Thunderbird guarda junto a sus buzones, no es correo"},
};

}  // namespace

// Finds the row by the message's pattern, not by its finished sentence, and only then puts the
// arguments into the pattern of the wanted language. A message with the pattern "Message %@ is not
// in the catalog" and the argument 12, asked for in German, takes "Nachricht %@ ist nicht im
// Katalog" and gives "Nachricht 12 ist nicht im Katalog". English is handled like the other
// languages: it too needs a row, and without one the result is empty even though the English text
// is at hand. An empty result therefore means that the pattern is unknown here, not that the
// language is.
std::optional<std::string> text(const LocalizedMessage& message, ReportLanguage language) {
  // The rows are tried from the top and the first match ends the search, so if two rows had the
  // same English text the lower one would never be used. Apart from that the order of the rows has
  // no effect on the result. A pattern without a row costs a comparison with every row before the
  // search gives up.
  for (const Five& texts : translations) {
    // The comparison is exact, down to punctuation, dashes, curly quotes and the form of the
    // placeholders: "%@" and "%1$@" make different keys. When the English wording changes where a
    // message is made, the first column here has to change with it, or the message no longer finds
    // its translations and no error says so. Sentences that differ in a few words need rows of
    // their own, as with the refusals that speak of WORM media and those that speak of the
    // archive's pack files.
    if (texts[0] != message.format()) continue;
    // The language's numeric value is the column, so the enumerators must stay 0 for English, 1
    // for German, 2 for French, 3 for Italian and 4 for Spanish. The index is not checked: a sixth
    // language needs a wider array and a sixth text in each row before it may be passed here. One
    // argument list serves all five texts, so each translation must use the placeholders of its
    // English text with the same numbers. The numbers need not rise through the sentence: the row
    // on recovery-index lines names %2$@ before %1$@.
    return LocalizedMessage::fill(texts[static_cast<std::size_t>(language)], message.arguments());
  }
  // No row matched. The caller is told so instead of being given English, which lets it choose its
  // own fallback, as localised() does. A row with a text left out would not end up here: its
  // missing column would be an empty string, returned as if it were a translation. So a new row
  // needs all five texts.
  return std::nullopt;
}

// Works on the pattern alone, for a caller that has no LocalizedMessage or fills in the arguments
// itself: the placeholders come back as they stand in the table. "%@: not a mail message" asked
// for in Italian gives the fourth text of its row, with %@ still at its front. `english` must be
// the pattern and not a finished sentence, since a sentence with its values already in place
// equals no key. The returned view points into the table's string literals, which last as long as
// the program, so it stays valid after `english` is gone.
std::optional<std::string_view> format(std::string_view english, ReportLanguage language) {
  // The same exact match and the same choice of column as in text(), so both functions pick the
  // same row for a pattern. A change to how a row is found or how a language maps to its column
  // has to be made in both loops, or a pattern shown by itself and the sentence filled from it
  // could differ in language or wording.
  for (const Five& texts : translations)
    if (texts[0] == english) return texts[static_cast<std::size_t>(language)];
  // Empty for a pattern without a row, whatever the language, English included. A caller that
  // already holds the English pattern can go on with that one.
  return std::nullopt;
}

// For places that must show something in any case: it gives a string whether or not the table
// knows the message. A missing translation is not reported, so a reader may find one untranslated
// sentence among translated ones. A caller that has to tell the two cases apart should call text()
// and look at its optional.
std::string localised(const LocalizedMessage& message, ReportLanguage language) {
  // The message's own text stands in only when no row has its pattern. For instance, the pattern
  // "cancelled" in French finds its row and gives "annulé", while a pattern that is not in the
  // first column gives message.text() for every language. The argument of value_or is evaluated
  // before the call, so message.text() is built each time, even when a translation was found and
  // the fallback is dropped.
  return text(message, language).value_or(message.text());
}

}  // namespace vb::messagetranslations
