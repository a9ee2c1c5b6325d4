#include "ArchiveStore/Core/RefusalTranslations.h"

#include <array>
#include <string_view>

namespace vb::refusaltranslations {

namespace {

using Five = std::array<std::string_view, 5>;  // English, German, French, Italian, Spanish

// German as written in Switzerland (ss for the sharp s), like the program's other texts.
constexpr std::array<Five, 13> refusals{{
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
    {"Message %@ is under an active legal hold", "Nachricht %@ unterliegt einem aktiven Legal Hold",
     "Le message %@ fait l'objet d'une conservation l\u00e9gale active",
     "Il messaggio %@ \u00e8 soggetto a un blocco legale attivo",
     "El mensaje %@ est\u00e1 sujeto a una retenci\u00f3n legal activa"},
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
}};

}  // namespace

std::optional<std::string> text(const LocalizedMessage& message, ReportLanguage language) {
  for (const Five& texts : refusals) {
    if (texts[0] != message.format()) continue;
    return LocalizedMessage::fill(texts[static_cast<std::size_t>(language)], message.arguments());
  }
  return std::nullopt;
}

}  // namespace vb::refusaltranslations
