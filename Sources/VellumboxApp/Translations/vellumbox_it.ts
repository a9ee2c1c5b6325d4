<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>Vellumbox</name>
    <message>
        <source>System language</source>
        <translation>Lingua di sistema</translation>
    </message>
    <message>
        <source>Follow the system setting</source>
        <translation>Seguire l’impostazione di sistema</translation>
    </message>
    <message>
        <source>Add a tab</source>
        <translation>Aggiungere una scheda</translation>
    </message>
    <message>
        <source>Open a new window</source>
        <translation>Aprire una nuova finestra</translation>
    </message>
    <message>
        <source>Archive created</source>
        <translation>Archivio creato</translation>
    </message>
    <message>
        <source>Policy changed</source>
        <translation>Criteri modificati</translation>
    </message>
    <message>
        <source>Message archived</source>
        <translation>Messaggio archiviato</translation>
    </message>
    <message>
        <source>Message already held</source>
        <translation>Messaggio già presente</translation>
    </message>
    <message>
        <source>Pack file sealed</source>
        <translation>File pacchetto sigillato</translation>
    </message>
    <message>
        <source>Search performed</source>
        <translation>Ricerca eseguita</translation>
    </message>
    <message>
        <source>Message opened</source>
        <translation>Messaggio aperto</translation>
    </message>
    <message>
        <source>Message exported</source>
        <translation>Messaggio esportato</translation>
    </message>
    <message>
        <source>Message erased</source>
        <translation>Messaggio cancellato</translation>
    </message>
    <message>
        <source>Retention reviewed</source>
        <translation>Conservazione verificata</translation>
    </message>
    <message>
        <source>Tag applied</source>
        <translation>Etichetta applicata</translation>
    </message>
    <message>
        <source>Tag removed</source>
        <translation>Etichetta rimossa</translation>
    </message>
    <message>
        <source>Tag deleted</source>
        <translation>Etichetta eliminata</translation>
    </message>
    <message>
        <source>Note added</source>
        <translation>Nota aggiunta</translation>
    </message>
    <message>
        <source>Note edited</source>
        <translation>Nota modificata</translation>
    </message>
    <message>
        <source>Note removed</source>
        <translation>Nota rimossa</translation>
    </message>
    <message>
        <source>Mailbox contents changed</source>
        <translation>Contenuto della casella modificato</translation>
    </message>
    <message>
        <source>Smart folder saved</source>
        <translation>Cartella smart salvata</translation>
    </message>
    <message>
        <source>Smart folder deleted</source>
        <translation>Cartella smart eliminata</translation>
    </message>
    <message>
        <source>Legal hold placed</source>
        <translation>Blocco legale applicato</translation>
    </message>
    <message>
        <source>Legal hold released</source>
        <translation>Blocco legale rimosso</translation>
    </message>
    <message>
        <source>Integrity verified</source>
        <translation>Integrità verificata</translation>
    </message>
    <message>
        <source>Integrity check failed</source>
        <translation>Verifica di integrità non riuscita</translation>
    </message>
    <message>
        <source>Audit chain sealed</source>
        <translation>Catena di audit sigillata</translation>
    </message>
    <message>
        <source>Scheduled collection</source>
        <translation>Raccolta pianificata</translation>
    </message>
    <message>
        <source>Messages not delivered by the server</source>
        <translation>Messaggi non consegnati dal server</translation>
    </message>
    <message>
        <source>Sync started</source>
        <translation>Sincronizzazione avviata</translation>
    </message>
    <message>
        <source>Sync finished</source>
        <translation>Sincronizzazione terminata</translation>
    </message>
    <message>
        <source>Import started</source>
        <translation>Importazione avviata</translation>
    </message>
    <message>
        <source>Import finished</source>
        <translation>Importazione terminata</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>Posta</translation>
    </message>
    <message>
        <source>Compliance</source>
        <translation>Conformità</translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation>Organizzazione</translation>
    </message>
    <message>
        <source>Integrity</source>
        <translation>Integrità</translation>
    </message>
    <message>
        <source>Zero KB</source>
        <translation>Zero KB</translation>
    </message>
    <message>
        <source>%1$@ years from the end of the calendar year</source>
        <translation>%1$@ anni dalla fine dell’anno civile</translation>
    </message>
    <message>
        <source>%1$@ years from the end of the financial year (ends in %2$@) or of the calendar year, whichever is later</source>
        <translation>%1$@ anni dalla fine dell’esercizio (che termina a %2$@) o dell’anno civile, se successiva</translation>
    </message>
    <message>
        <source>%1$@ years from the end of the financial year, which ends in %2$@</source>
        <translation>%1$@ anni dalla fine dell’esercizio, che termina a %2$@</translation>
    </message>
    <message>
        <source>Name only</source>
        <translation>Solo nome</translation>
    </message>
    <message>
        <source>Name and address</source>
        <translation>Nome e indirizzo</translation>
    </message>
    <message>
        <source>Address only</source>
        <translation>Solo indirizzo</translation>
    </message>
    <message>
        <source>(unknown sender)</source>
        <translation>(mittente sconosciuto)</translation>
    </message>
    <message>
        <source>Verifying the audit chain</source>
        <translation>Verifica della catena di audit</translation>
    </message>
    <message>
        <source>Checking the seals</source>
        <translation>Controllo dei sigilli</translation>
    </message>
    <message>
        <source>Re-hashing pack files</source>
        <translation>Ricalcolo delle impronte dei file pacchetto</translation>
    </message>
    <message>
        <source>Re-reading and re-hashing every message</source>
        <translation>Rilettura e ricalcolo dell’impronta di ogni messaggio</translation>
    </message>
    <message>
        <source>Control report</source>
        <translation>Rapporto di controllo</translation>
    </message>
    <message>
        <source>Integrity check</source>
        <translation>Verifica di integrità</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Informazioni su %1</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Versione %1 (%2)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>No archive</source>
        <translation>Nessun archivio</translation>
    </message>
    <message>
        <source>Open or create an archive to begin.</source>
        <translation>Apri o crea un archivio per iniziare.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Chiudi finestra</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <translation>Esci da %1</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aiuto</translation>
    </message>
    <message>
        <source>%@ failed</source>
        <translation>%@ non riuscito</translation>
    </message>
    <message>
        <source>Changed in the archive summary</source>
        <translation>Modificato nel riepilogo dell’archivio</translation>
    </message>
    <message>
        <source>Mail collected from now on uses %@</source>
        <translation>La posta raccolta d’ora in poi usa %@</translation>
    </message>
    <message>
        <source>Converting the archive</source>
        <translation>Conversione dell’archivio</translation>
    </message>
    <message>
        <source>%@ messages written to %@</source>
        <translation>%1$@ messaggi scritti in %2$@</translation>
    </message>
    <message>
        <source>The conversion was cancelled; nothing was written</source>
        <translation>La conversione è stata annullata; non è stato scritto nulla</translation>
    </message>
    <message>
        <source>Could not create the archive</source>
        <translation>Impossibile creare l’archivio</translation>
    </message>
    <message>
        <source>There is already something there</source>
        <translation>Lì c’è già qualcosa</translation>
    </message>
    <message>
        <source>An archive is a folder of its own, and %@ is in use. Choose another name, or move what is there out of the way first.</source>
        <translation>Un archivio è una cartella a sé, e %@ è già in uso. Scegli un altro nome oppure sposta prima ciò che si trova lì.</translation>
    </message>
    <message>
        <source>Archive not found</source>
        <translation>Archivio non trovato</translation>
    </message>
    <message>
        <source>The archive at %@ is no longer there. It has been removed from the recent archives.</source>
        <translation>L’archivio in %@ non c’è più. È stato rimosso dagli archivi recenti.</translation>
    </message>
    <message>
        <source>Not a Vellumbox archive</source>
        <translation>Non è un archivio Vellumbox</translation>
    </message>
    <message>
        <source>%@ is not a Vellumbox archive. Choose a .vellumbox archive, or import this file into an archive instead.</source>
        <translation>%@ non è un archivio Vellumbox. Scegli un archivio .vellumbox oppure importa questo file in un archivio.</translation>
    </message>
    <message>
        <source>Could not open the archive</source>
        <translation>Impossibile aprire l’archivio</translation>
    </message>
    <message>
        <source>Opened %@ read-only — it is kept where nothing can be written</source>
        <translation>%@ aperto in sola lettura — si trova in un luogo dove non si può scrivere nulla</translation>
    </message>
    <message>
        <source>Opened %@ read-only — a newer version of Vellumbox wrote it</source>
        <translation>%@ aperto in sola lettura — è stato scritto da una versione più recente di Vellumbox</translation>
    </message>
    <message>
        <source>Open for writing in %@. Syncing, importing and anything else that writes is unavailable until it is closed there.</source>
        <translation>Aperto in scrittura in %@. Sincronizzazione, importazione e tutto ciò che scrive non sono disponibili finché non viene chiuso lì.</translation>
    </message>
    <message>
        <source>This archive is kept where nothing can be written — a locked disk, a disk image opened read-only, or a folder without write permission. It can be read, searched, verified, printed and exported; nothing done here is recorded in its journal.</source>
        <translation>Questo archivio si trova in un luogo dove non si può scrivere nulla — un disco bloccato, un’immagine disco aperta in sola lettura o una cartella senza permesso di scrittura. Può essere letto, cercato, verificato, stampato ed esportato; nulla di ciò che si fa qui viene registrato nel suo giornale.</translation>
    </message>
    <message>
        <source>A newer version of Vellumbox wrote this archive. This one can read it, but writing to it could lose what the newer version records.</source>
        <translation>Una versione più recente di Vellumbox ha scritto questo archivio. Questa può leggerlo, ma scriverci potrebbe far perdere ciò che la versione più recente registra.</translation>
    </message>
    <message>
        <source>Open for writing elsewhere.</source>
        <translation>Aperto in scrittura altrove.</translation>
    </message>
    <message>
        <source>A scheduled collection was asked for, but this archive is open for reading only</source>
        <translation>È stata richiesta una raccolta pianificata, ma questo archivio è aperto in sola lettura</translation>
    </message>
    <message>
        <source>Scheduled collection stored %@ new messages</source>
        <translation>La raccolta pianificata ha salvato %@ nuovi messaggi</translation>
    </message>
    <message>
        <source>Scheduled collection: %@ of %@ accounts failed — see Accounts</source>
        <translation>Raccolta pianificata: %1$@ account su %2$@ non riusciti — vedi Account</translation>
    </message>
    <message>
        <source>Scheduled collection failed: %@</source>
        <translation>Raccolta pianificata non riuscita: %@</translation>
    </message>
</context>
</TS>
