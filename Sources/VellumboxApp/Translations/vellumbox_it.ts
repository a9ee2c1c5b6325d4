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
    <message numerus="yes">
        <source>%1$@ years from the end of the calendar year</source>
        <translation>
            <numerusform>%1$@ anno dalla fine dell’anno civile</numerusform>
            <numerusform>%1$@ anni dalla fine dell’anno civile</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1$@ years from the end of the financial year (ends in %2$@) or of the calendar year, whichever is later</source>
        <translation>
            <numerusform>%1$@ anno dalla fine dell’esercizio (che termina a %2$@) o dell’anno civile, se successiva</numerusform>
            <numerusform>%1$@ anni dalla fine dell’esercizio (che termina a %2$@) o dell’anno civile, se successiva</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1$@ years from the end of the financial year, which ends in %2$@</source>
        <translation>
            <numerusform>%1$@ anno dalla fine dell’esercizio, che termina a %2$@</numerusform>
            <numerusform>%1$@ anni dalla fine dell’esercizio, che termina a %2$@</numerusform>
        </translation>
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
        <source>&amp;Help</source>
        <translation>A&amp;iuto</translation>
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
        <source>; this archive’s journal was found cut when it was opened, which both journals record</source>
        <translation>; il registro di questo archivio è stato trovato accorciato all’apertura, come registrano entrambi i registri</translation>
    </message>
    <message>
        <source>Converting the archive</source>
        <translation>Conversione dell’archivio</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages written to %@</source>
        <translation>
            <numerusform>%1$@ messaggio scritto in %2$@</numerusform>
            <numerusform>%1$@ messaggi scritti in %2$@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %@ could not be carried</source>
        <translation>
            <numerusform>, %@ non trasferito</numerusform>
            <numerusform>, %@ non trasferiti</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ messages could not be read or stored and are not in %@. The conversion is recorded in the audit journals of both archives with them counted as failed.</source>
        <translation>
            <numerusform>%@ messaggio non è stato letto o salvato e non è in %@. La conversione è registrata nei giornali di audit di entrambi gli archivi, dove è contato come non riuscito.</numerusform>
            <numerusform>%@ messaggi non sono stati letti o salvati e non sono in %@. La conversione è registrata nei giornali di audit di entrambi gli archivi, dove sono contati come non riusciti.</numerusform>
        </translation>
    </message>
    <message>
        <source>Message %@ “%@” &lt;%@&gt;: %@</source>
        <translation>Messaggio %@ «%@» &lt;%@&gt;: %@</translation>
    </message>
    <message>
        <source>Message %@ “%@”: %@</source>
        <translation>Messaggio %@ «%@»: %@</translation>
    </message>
    <message>
        <source>Some messages could not be carried</source>
        <translation>Non è stato possibile trasferire alcuni messaggi</translation>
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
        <source>Nothing exists at %@. Check the path, or choose the archive with File ▸ Open Archive…</source>
        <translation>Non esiste nulla in %@. Controlla il percorso, oppure scegli l&apos;archivio con File ▸ Apri archivio…</translation>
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
    <message numerus="yes">
        <source>Scheduled collection stored %@ new messages</source>
        <translation>
            <numerusform>La raccolta pianificata ha salvato %@ nuovo messaggio</numerusform>
            <numerusform>La raccolta pianificata ha salvato %@ nuovi messaggi</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Scheduled collection: %@ of %@ accounts failed — see Accounts</source>
        <translation>
            <numerusform>Raccolta pianificata: %1$@ account su %2$@ non riuscito — vedi Account</numerusform>
            <numerusform>Raccolta pianificata: %1$@ account su %2$@ non riusciti — vedi Account</numerusform>
        </translation>
    </message>
    <message>
        <source>Scheduled collection failed: %@</source>
        <translation>Raccolta pianificata non riuscita: %@</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>New Archive…</source>
        <translation>Nuovo archivio…</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Nuova finestra</translation>
    </message>
    <message>
        <source>New View of This Archive</source>
        <translation>Nuova vista di questo archivio</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Apri recenti</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Stampa…</translation>
    </message>
    <message>
        <source>A sorted, paginated document of the selected messages — or of everything this view shows — with each message&apos;s digest beside it</source>
        <translation>Un documento ordinato e impaginato dei messaggi selezionati – o di tutto ciò che mostra questa vista – con l’impronta di ogni messaggio accanto</translation>
    </message>
    <message>
        <source>Save as PDF or Text…</source>
        <translation>Salva come PDF o testo…</translation>
    </message>
    <message>
        <source>Open Archive…</source>
        <translation>Apri archivio…</translation>
    </message>
    <message>
        <source>Open Archive</source>
        <translation>Apri archivio</translation>
    </message>
    <message>
        <source>Choose a .vellumbox archive</source>
        <translation>Scegli un archivio .vellumbox</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Vista</translation>
    </message>
    <message>
        <source>Hide Sidebar</source>
        <translation>Nascondi barra laterale</translation>
    </message>
    <message>
        <source>Show or Hide Toolbar</source>
        <translation>Mostra o nascondi barra strumenti</translation>
    </message>
    <message>
        <source>Customize Toolbar…</source>
        <translation>Personalizza barra strumenti…</translation>
    </message>
    <message>
        <source>&amp;Archive</source>
        <translation>&amp;Archivio</translation>
    </message>
    <message>
        <source>Collect New Messages</source>
        <translation>Raccogli nuovi messaggi</translation>
    </message>
    <message>
        <source>Add IMAP Account…</source>
        <translation>Aggiungi account IMAP…</translation>
    </message>
    <message>
        <source>Import Local Mail…</source>
        <translation>Importa posta locale…</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Esporta…</translation>
    </message>
    <message>
        <source>Convert to Another Format…</source>
        <translation>Converti in un altro formato…</translation>
    </message>
    <message>
        <source>Verify Integrity</source>
        <translation>Verifica integrità</translation>
    </message>
    <message>
        <source>Deep Verify (re-hash every message)</source>
        <translation>Verifica approfondita (ricalcola ogni impronta)</translation>
    </message>
    <message>
        <source>Seal Audit Chain Now</source>
        <translation>Sigilla ora la catena di audit</translation>
    </message>
    <message>
        <source>Control Report…</source>
        <translation>Rapporto di controllo…</translation>
    </message>
    <message>
        <source>Retention Review…</source>
        <translation>Revisione della conservazione…</translation>
    </message>
    <message>
        <source>Run a control and write a dated report for signature (GeBüV Art. 10 Abs. 1)</source>
        <translation>Eseguire un controllo e redigere un rapporto datato da firmare (OelDI art. 10 cpv. 1)</translation>
    </message>
    <message>
        <source>Find Gaps…</source>
        <translation>Cerca lacune…</translation>
    </message>
    <message>
        <source>Looks for mail the archive should hold and does not</source>
        <translation>Cerca la posta che l’archivio dovrebbe contenere e non contiene</translation>
    </message>
    <message>
        <source>Rebuild Search Index</source>
        <translation>Ricostruisci indice di ricerca</translation>
    </message>
    <message>
        <source>A rebuild of this archive&apos;s search index did not finish: the index lacks messages, and searches find only those indexed so far.</source>
        <translation>La ricostruzione dell’indice di ricerca di questo archivio non è terminata: all’indice mancano dei messaggi e le ricerche trovano solo quelli indicizzati finora.</translation>
    </message>
    <message>
        <source>The search index of this archive was written by an earlier version: searches may miss messages that hold a word in another spelling, and a quoted phrase may find messages whose words are not side by side.</source>
        <translation>L’indice di ricerca di questo archivio è stato scritto da una versione precedente: le ricerche possono perdere messaggi che contengono una parola in un’altra grafia, e una frase tra virgolette può trovare messaggi in cui le parole non sono una accanto all’altra.</translation>
    </message>
    <message>
        <source>This version&apos;s SQLite cannot use the search index of this archive: searches look only at the subject, participants and preview of each message.</source>
        <translation>La versione di SQLite di questo programma non può usare l’indice di ricerca di questo archivio: le ricerche considerano solo oggetto, partecipanti e anteprima di ogni messaggio.</translation>
    </message>
    <message>
        <source>Choose Archive ▸ Rebuild Search Index to bring it up to date; the messages themselves are not touched.</source>
        <translation>Scegli Archivio ▸ Ricostruisci indice di ricerca per aggiornarlo; i messaggi stessi non vengono toccati.</translation>
    </message>
    <message>
        <source>Open the archive for writing and choose Archive ▸ Rebuild Search Index to bring it up to date.</source>
        <translation>Apri l’archivio in scrittura e scegli Archivio ▸ Ricostruisci indice di ricerca per aggiornarlo.</translation>
    </message>
    <message>
        <source>Import Keys from the Keyring…</source>
        <translation>Importa chiavi dal portachiavi…</translation>
    </message>
    <message>
        <source>Only needed for archives created before keys moved into the archive bundle</source>
        <translation>Serve solo per gli archivi creati prima che le chiavi passassero nell’archivio</translation>
    </message>
    <message>
        <source>Merge Key Store Backup…</source>
        <translation>Unisci un backup dell’archivio delle chiavi…</translation>
    </message>
    <message>
        <source>Adds the content keys a backup of keys/content-keys.sqlite holds that the archive lacks; replaces none</source>
        <translation>Aggiunge le chiavi di contenuto che un backup di keys/content-keys.sqlite contiene e che mancano all’archivio; non ne sostituisce nessuna</translation>
    </message>
    <message>
        <source>Merge Key Store Backup</source>
        <translation>Unisci un backup dell’archivio delle chiavi</translation>
    </message>
    <message>
        <source>Key store (content-keys.sqlite*);;All files (*)</source>
        <translation>Archivio delle chiavi (content-keys.sqlite*);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Rebuild Catalog from Pack Files…</source>
        <translation>Ricostruisci il catalogo dai file pacchetto…</translation>
    </message>
    <message>
        <source>Reconstructs the database from the messages themselves. Use it if the catalog is damaged.</source>
        <translation>Ricostruisce il database dai messaggi stessi. Usalo se il catalogo è danneggiato.</translation>
    </message>
    <message>
        <source>Data Subject Request…</source>
        <translation>Richiesta dell’interessato…</translation>
    </message>
    <message>
        <source>Review and, on approval, erase everything involving one person</source>
        <translation>Esamina e, dopo l’approvazione, cancella tutto ciò che riguarda una persona</translation>
    </message>
    <message>
        <source>New Smart Folder…</source>
        <translation>Nuova cartella smart…</translation>
    </message>
    <message>
        <source>Edit Smart Folder…</source>
        <translation>Modifica cartella smart…</translation>
    </message>
    <message>
        <source>Update All Smart Folder Counts</source>
        <translation>Aggiorna tutti i conteggi delle cartelle smart</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>Guida di %1</translation>
    </message>
    <message>
        <source>Clear Menu</source>
        <translation>Svuota menu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostra nel gestore file</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copia percorso</translation>
    </message>
    <message>
        <source>Read-only</source>
        <translation>Sola lettura</translation>
    </message>
    <message>
        <source>%1

Click to show the archive in the file manager.</source>
        <translation>%1

Fai clic per mostrare l’archivio nel gestore file.</translation>
    </message>
    <message>
        <source>manual disposal</source>
        <translation>eliminazione manuale</translation>
    </message>
    <message>
        <source>never deletes</source>
        <translation>non elimina mai</translation>
    </message>
    <message numerus="yes">
        <source>%1 messages</source>
        <translation>
            <numerusform>%1 messaggio</numerusform>
            <numerusform>%1 messaggi</numerusform>
        </translation>
    </message>
    <message>
        <source>saved %1</source>
        <translation>%1 risparmiati</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra strumenti</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordina</translation>
    </message>
    <message>
        <source>Sync IMAP</source>
        <translation>Sincronizza IMAP</translation>
    </message>
    <message>
        <source>Collect new messages from an account already set up, or add one — the mailbox is opened read-only</source>
        <translation>Raccogli i nuovi messaggi da un account già configurato, o aggiungine uno – la casella è aperta in sola lettura</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importa</translation>
    </message>
    <message>
        <source>Import into this archive from mbox, Maildir, Apple Mail, Thunderbird or .eml files</source>
        <translation>Importa in questo archivio da mbox, Maildir, Apple Mail, Thunderbird o file .eml</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Esporta</translation>
    </message>
    <message>
        <source>Export the whole archive or the current view, with an index an auditor can read</source>
        <translation>Esporta l’intero archivio o la vista attuale, con un indice leggibile da un revisore</translation>
    </message>
    <message>
        <source>Switch between the formatted message and its plain text. Remote content never loads.</source>
        <translation>Passa dal messaggio formattato al suo testo semplice. I contenuti remoti non vengono mai caricati.</translation>
    </message>
    <message>
        <source>Formatted</source>
        <translation>Formattato</translation>
    </message>
    <message>
        <source>Plain Text</source>
        <translation>Testo semplice</translation>
    </message>
    <message>
        <source>All Headers</source>
        <translation>Tutte le intestazioni</translation>
    </message>
    <message>
        <source>Show every header exactly as received</source>
        <translation>Mostra ogni intestazione esattamente come ricevuta</translation>
    </message>
    <message>
        <source>Save Message</source>
        <translation>Salva messaggio</translation>
    </message>
    <message>
        <source>Save this one message as .eml, byte-for-byte as received</source>
        <translation>Salva questo messaggio come .eml, byte per byte come ricevuto</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Cancella</translation>
    </message>
    <message>
        <source>Erase this message&apos;s content by destroying its key (GDPR Art. 17)</source>
        <translation>Cancella il contenuto di questo messaggio distruggendone la chiave (GDPR art. 17)</translation>
    </message>
    <message>
        <source>Icon and Text</source>
        <translation>Icona e testo</translation>
    </message>
    <message>
        <source>Icon Only</source>
        <translation>Solo icona</translation>
    </message>
    <message>
        <source>Text Only</source>
        <translation>Solo testo</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation>Resa</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Aggiungi account…</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>Qualcosa è andato storto</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Copy Details</source>
        <translation>Copia dettagli</translation>
    </message>
    <message>
        <source>What this means…</source>
        <translation>Cosa significa…</translation>
    </message>
    <message>
        <source>the error</source>
        <translation>l’errore</translation>
    </message>
    <message>
        <source>Rebuild the catalog from the pack files?</source>
        <translation>Ricostruire il catalogo dai file pacchetto?</translation>
    </message>
    <message>
        <source>The database is an index, not the record of truth: the messages, keys and legal holds all live outside it. Rebuilding reconstructs it from the pack files and keeps the current database alongside as catalog.sqlite.broken-&lt;date&gt;. Nothing is deleted, but on a large archive this takes a while.</source>
        <translation>Il database è un indice, non la registrazione che fa fede: messaggi, chiavi e blocchi legali stanno tutti fuori. La ricostruzione lo rifà dai file pacchetto e conserva il database attuale accanto come catalog.sqlite.broken-&lt;data&gt;. Nulla viene eliminato, ma su un archivio grande richiede un po’ di tempo.</translation>
    </message>
    <message>
        <source>The audit journal is not the one this archive&apos;s catalog and seals last saw: the rebuild keeps every message and legal hold that only the journal&apos;s other entries would erase or release, and names them; it gives up what the catalog and newer seals showed beyond the journal.</source>
        <translation>Il registro di controllo non è quello che il catalogo e i sigilli di questo archivio hanno visto per ultimo: la ricostruzione conserva ogni messaggio e ogni blocco legale che solo le altre voci del registro cancellerebbero o revocherebbero, e li nomina; rinuncia a ciò che il catalogo e i sigilli più recenti mostravano oltre il registro.</translation>
    </message>
    <message>
        <source>Rebuild</source>
        <translation>Ricostruisci</translation>
    </message>
    <message>
        <source>Rename tag</source>
        <translation>Rinomina etichetta</translation>
    </message>
    <message>
        <source>The tag keeps its messages. The change is recorded in the audit chain.</source>
        <translation>L’etichetta mantiene i suoi messaggi. La modifica è registrata nella catena di audit.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rinomina</translation>
    </message>
    <message>
        <source>Delete the tag “%1”?</source>
        <translation>Eliminare l’etichetta «%1»?</translation>
    </message>
    <message>
        <source>The tag is removed from every message that carries it. No message is deleted or altered, and the removal is recorded in the audit chain.</source>
        <translation>L’etichetta viene tolta da ogni messaggio che la porta. Nessun messaggio viene eliminato o alterato, e la rimozione è registrata nella catena di audit.</translation>
    </message>
    <message>
        <source>Delete Tag</source>
        <translation>Elimina etichetta</translation>
    </message>
    <message>
        <source>Rename account</source>
        <translation>Rinomina account</translation>
    </message>
    <message>
        <source>The label only. Messages, mailboxes and history are untouched, and the change is recorded in the audit chain.</source>
        <translation>Solo l’etichetta. Messaggi, caselle e cronologia restano intatti, e la modifica è registrata nella catena di audit.</translation>
    </message>
    <message>
        <source>E-mail message (*.eml)</source>
        <translation>Messaggio e-mail (*.eml)</translation>
    </message>
    <message>
        <source>Copied %1</source>
        <translation>%1 copiato</translation>
    </message>
    <message>
        <source>from:billing  subject:&quot;Rechnung&quot;  has:attachment  after:2023-01-01</source>
        <translation>from:billing  subject:&quot;Rechnung&quot;  has:attachment  after:2023-01-01</translation>
    </message>
    <message>
        <source>Search as You Type</source>
        <translation>Cerca durante la digitazione</translation>
    </message>
    <message>
        <source>No Recent Searches</source>
        <translation>Nessuna ricerca recente</translation>
    </message>
    <message>
        <source>Recent Searches</source>
        <translation>Ricerche recenti</translation>
    </message>
    <message>
        <source>Clear Recent Searches</source>
        <translation>Cancella ricerche recenti</translation>
    </message>
    <message>
        <source>full text</source>
        <translation>testo completo</translation>
    </message>
    <message>
        <source>searching the messages indexed so far</source>
        <translation>ricerca nei messaggi indicizzati finora</translation>
    </message>
    <message>
        <source>an earlier version&apos;s search index: some spellings are missed</source>
        <translation>indice di ricerca di una versione precedente: alcune grafie vengono perse</translation>
    </message>
    <message>
        <source>no full-text index: only subject, participants and preview are searched</source>
        <translation>nessun indice a testo completo: si cercano solo oggetto, partecipanti e anteprima</translation>
    </message>
    <message>
        <source>Searched in the full-text index: the subject, the participants, the first 1,048,576 characters of each message&apos;s text and the first 4,194,304 bytes of its attachments&apos; text (1,048,576 of one attachment). Words beyond these are not found.</source>
        <translation>Ricerca nell’indice a testo completo: l’oggetto, i partecipanti, i primi 1’048’576 caratteri del testo di ogni messaggio e i primi 4’194’304 byte del testo dei suoi allegati (1’048’576 per un singolo allegato). Le parole oltre questi limiti non vengono trovate.</translation>
    </message>
    <message>
        <source>%@: one message</source>
        <translation>%@: un messaggio</translation>
    </message>
    <message>
        <source>%@: %@ messages</source>
        <translation>%@: %@ messaggi</translation>
    </message>
    <message>
        <source>Tagged “%@”</source>
        <translation>Etichettato «%@»</translation>
    </message>
    <message>
        <source>Tagged %@ messages “%@”</source>
        <translation>%@ messaggi etichettati «%@»</translation>
    </message>
    <message>
        <source>No archive open</source>
        <translation>Nessun archivio aperto</translation>
    </message>
    <message>
        <source>An archive holds your mail in compressed, tamper-evident storage with a signed audit chain.</source>
        <translation>Un archivio conserva la posta in forma compressa e a prova di manomissione, con una catena di audit firmata.</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Recenti</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Libreria</translation>
    </message>
    <message>
        <source>All Mail</source>
        <translation>Tutta la posta</translation>
    </message>
    <message>
        <source>With Attachments</source>
        <translation>Con allegati</translation>
    </message>
    <message>
        <source>Senders</source>
        <translation>Mittenti</translation>
    </message>
    <message>
        <source>Duplicate Files</source>
        <translation>File duplicati</translation>
    </message>
    <message>
        <source>Viewing</source>
        <translation>In vista</translation>
    </message>
    <message>
        <source>Smart Folders</source>
        <translation>Cartelle smart</translation>
    </message>
    <message>
        <source>just now</source>
        <translation>proprio ora</translation>
    </message>
    <message>
        <source>Counted %1; the archive has changed since</source>
        <translation>Contato %1; l’archivio è cambiato da allora</translation>
    </message>
    <message>
        <source>Counted %1</source>
        <translation>Contato %1</translation>
    </message>
    <message>
        <source>New…</source>
        <translation>Nuova…</translation>
    </message>
    <message>
        <source>%1 › %2</source>
        <translation>%1 › %2</translation>
    </message>
    <message>
        <source>Years</source>
        <translation>Anni</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Etichette</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <source>Audit Log</source>
        <translation>Registro di audit</translation>
    </message>
    <message>
        <source>Legal Holds</source>
        <translation>Blocchi legali</translation>
    </message>
    <message>
        <source>Retention</source>
        <translation>Conservazione</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Edit this smart folder</source>
        <translation>Modifica questa cartella smart</translation>
    </message>
    <message>
        <source>Show All Mail from This Account</source>
        <translation>Mostra tutta la posta di questo account</translation>
    </message>
    <message>
        <source>Export This Account…</source>
        <translation>Esporta questo account…</translation>
    </message>
    <message>
        <source>New Smart Folder from This Account…</source>
        <translation>Nuova cartella smart da questo account…</translation>
    </message>
    <message>
        <source>Rename Account…</source>
        <translation>Rinomina account…</translation>
    </message>
    <message>
        <source>%1 messages in %2 mailboxes</source>
        <translation>%1 messaggi in %2 caselle</translation>
    </message>
    <message>
        <source>Export This Mailbox…</source>
        <translation>Esporta questa casella…</translation>
    </message>
    <message>
        <source>Copy Mailbox Path</source>
        <translation>Copia percorso della casella</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Modifica…</translation>
    </message>
    <message>
        <source>Update Count</source>
        <translation>Aggiorna conteggio</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplica</translation>
    </message>
    <message>
        <source>Export These Messages…</source>
        <translation>Esporta questi messaggi…</translation>
    </message>
    <message>
        <source>Copy Rules</source>
        <translation>Copia regole</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>One message</source>
        <translation>Un messaggio</translation>
    </message>
    <message>
        <source> — count is out of date</source>
        <translation> — conteggio non aggiornato</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Rinomina…</translation>
    </message>
    <message>
        <source>New Smart Folder from This Tag…</source>
        <translation>Nuova cartella smart da questa etichetta…</translation>
    </message>
    <message>
        <source>Match</source>
        <translation>Corrisponde a</translation>
    </message>
    <message>
        <source>of the following</source>
        <translation>delle seguenti</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Regola</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppo</translation>
    </message>
    <message>
        <source>A nested group, for combining an “any” inside an “all”</source>
        <translation>Un gruppo annidato, per combinare un “any” dentro un “all”</translation>
    </message>
    <message>
        <source>Choose one that is already in this archive</source>
        <translation>Scegli un valore già presente in questo archivio</translation>
    </message>
    <message>
        <source>Smart Folder</source>
        <translation>Cartella smart</translation>
    </message>
    <message>
        <source>Choose an icon</source>
        <translation>Scegli un’icona</translation>
    </message>
    <message>
        <source>Smart folder name</source>
        <translation>Nome della cartella smart</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Crea</translation>
    </message>
    <message>
        <source>Add a rule to see how many messages match</source>
        <translation>Aggiungi una regola per vedere quanti messaggi corrispondono</translation>
    </message>
    <message>
        <source>One message matches</source>
        <translation>Corrisponde un messaggio</translation>
    </message>
    <message>
        <source>%1 messages match</source>
        <translation>Corrispondono %1 messaggi</translation>
    </message>
    <message>
        <source>Renamed the account to “%@”</source>
        <translation>Account rinominato in «%@»</translation>
    </message>
    <message>
        <source>No duplicate accounts found</source>
        <translation>Nessun account doppio trovato</translation>
    </message>
    <message>
        <source>Merged one duplicate account — no message was changed</source>
        <translation>Unito un account doppio — nessun messaggio è stato modificato</translation>
    </message>
    <message>
        <source>Merged %lld duplicate accounts — no message was changed</source>
        <translation>Uniti %lld account doppi — nessun messaggio è stato modificato</translation>
    </message>
    <message>
        <source>Removed the account “%@”</source>
        <translation>Account «%@» rimosso</translation>
    </message>
    <message numerus="yes">
        <source>No longer collecting “%@” — its %@ messages stay</source>
        <translation>
            <numerusform>«%1$@» non viene più raccolto — il suo %2$@ messaggio resta</numerusform>
            <numerusform>«%1$@» non viene più raccolto — i suoi %2$@ messaggi restano</numerusform>
        </translation>
    </message>
    <message>
        <source>Archive is open read-only</source>
        <translation>L’archivio è aperto in sola lettura</translation>
    </message>
    <message>
        <source>Syncing %@</source>
        <translation>Raccolta di %@</translation>
    </message>
    <message>
        <source>Collection cancelled before anything was collected</source>
        <translation>Raccolta annullata prima che venisse raccolto qualcosa</translation>
    </message>
    <message>
        <source>No saved sign-in for this account.</source>
        <translation>Nessun accesso salvato per questo account.</translation>
    </message>
    <message>
        <source>Restoring to %@</source>
        <translation>Ripristino su %@</translation>
    </message>
    <message>
        <source>Restored %@ to %@</source>
        <translation>%1$@ ripristinati in %2$@</translation>
    </message>
    <message>
        <source>Restored %@ to %@, %@ failed</source>
        <translation>%1$@ ripristinati in %2$@, %3$@ non riusciti</translation>
    </message>
    <message>
        <source>Restored %@ to %@, %@ already there</source>
        <translation>%1$@ ripristinati in %2$@, %3$@ già presenti</translation>
    </message>
    <message>
        <source>Restored %@ to %@, %@ already there, %@ failed</source>
        <translation>%1$@ ripristinati in %2$@, %3$@ già presenti, %4$@ non riusciti</translation>
    </message>
    <message>
        <source>Automatic collection is off for this copy. The job on this computer collects the copy at %@ and was left as it is.</source>
        <translation>La raccolta automatica è disattivata per questa copia. Il processo su questo computer raccoglie la copia in %@ ed è stato lasciato com’è.</translation>
    </message>
    <message>
        <source>The scheduled job on this computer collects another copy of this archive, at %@, so it was not started from here. Applying the schedule here moves the job to this copy, and that one stops being collected.</source>
        <translation>Il processo pianificato su questo computer raccoglie un’altra copia di questo archivio, in %@, quindi non è stato avviato da qui. Applicando la pianificazione qui, il processo passa a questa copia e l’altra non viene più raccolta.</translation>
    </message>
    <message>
        <source>The scheduled job could not be started. Apply the schedule again to reinstall it.</source>
        <translation>Non è stato possibile avviare il processo pianificato. Applica di nuovo la pianificazione per reinstallarlo.</translation>
    </message>
    <message>
        <source>Checking saved sign-ins</source>
        <translation>Verifica degli accessi salvati</translation>
    </message>
    <message>
        <source>Still not readable: %@</source>
        <translation>Ancora non leggibili: %@</translation>
    </message>
    <message>
        <source>Permission was given for now, but an unattended run still cannot read the sign-ins. Have the login keyring unlocked when you sign in to the computer.</source>
        <translation>Il permesso è stato concesso per ora, ma un’esecuzione non presidiata non riesce ancora a leggere gli accessi. Fai sbloccare il portachiavi di accesso quando accedi al computer.</translation>
    </message>
    <message>
        <source>%@ sign-ins can be read — scheduled collection will work</source>
        <translation>%@ accessi sono leggibili — la raccolta pianificata funzionerà</translation>
    </message>
    <message>
        <source>Automatic collection</source>
        <translation>Raccolta automatica</translation>
    </message>
    <message>
        <source>Restore to the mail server</source>
        <translation>Ripristina sul server di posta</translation>
    </message>
    <message>
        <source>The messages are appended to a mailbox on the server, with their original date. Mail programs using the account will show them at the next refresh. Nothing in the archive changes.</source>
        <translation>I messaggi vengono aggiunti a una casella sul server, con la loro data originale. I programmi di posta che usano l’account li mostreranno al prossimo aggiornamento. Nell’archivio non cambia nulla.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Messaggi</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Mailbox</source>
        <translation>Casella</translation>
    </message>
    <message>
        <source>Asking the server which mailboxes it has…</source>
        <translation>Richiesta al server delle caselle disponibili…</translation>
    </message>
    <message>
        <source>Put them in</source>
        <translation>Mettili in</translation>
    </message>
    <message>
        <source>No mailboxes yet. The server is asked when this opens; if nothing appeared, the sign-in for this account no longer works.</source>
        <translation>Ancora nessuna casella. Il server viene interpellato all’apertura; se non è comparso nulla, l’accesso per questo account non funziona più.</translation>
    </message>
    <message>
        <source>The copy is recorded where it lands, so the next collection leaves it alone. A server that does not report the number it gave the message is the exception: then the copy comes back on the next collection, and is recognised as the same message only if the server hands it back exactly as it went in.</source>
        <translation>La copia viene registrata dove arriva, così la prossima raccolta la lascia stare. Fa eccezione un server che non comunica il numero assegnato al messaggio: allora la copia torna alla raccolta successiva ed è riconosciuta come lo stesso messaggio solo se il server la restituisce esattamente come è entrata.</translation>
    </message>
    <message>
        <source>A restore is recorded in the audit chain for each message, with the server and the mailbox it went to.</source>
        <translation>Un ripristino viene registrato nella catena di audit per ogni messaggio, con il server e la casella di destinazione.</translation>
    </message>
    <message>
        <source>Messages the mailbox already holds (the same Message-ID, or the same size without one) are left out: restored twice, they are there once.</source>
        <translation>I messaggi che la casella contiene già (stesso Message-ID o, senza, stessa dimensione) vengono tralasciati: ripristinati due volte, restano una copia sola.</translation>
    </message>
    <message>
        <source>Collect new mail automatically</source>
        <translation>Raccogli automaticamente la nuova posta</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Giorno</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Settimana</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Ogni</translation>
    </message>
    <message>
        <source>At</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Il</translation>
    </message>
    <message>
        <source>The collection runs on this computer whether or not Vellumbox is open, and a run that was missed while the computer was asleep or off happens once it is back. Sign-ins that can only be read with you present cannot be used unattended.</source>
        <translation>La raccolta si esegue su questo computer che Vellumbox sia aperto o no, e un’esecuzione saltata mentre il computer era in stop o spento avviene appena torna attivo. Gli accessi leggibili solo in tua presenza non si possono usare senza presidio.</translation>
    </message>
    <message>
        <source>This archive is open for reading only, because another program has it. The schedule cannot be changed from here.</source>
        <translation>Questo archivio è aperto in sola lettura perché un altro programma lo usa. La pianificazione non può essere cambiata da qui.</translation>
    </message>
    <message>
        <source>Grant keyring access…</source>
        <translation>Consenti l’accesso al portachiavi…</translation>
    </message>
    <message>
        <source>Read each saved sign-in now, so the keyring asks while you are here rather than during a scheduled run</source>
        <translation>Leggi ora ogni accesso salvato, così il portachiavi chiede mentre sei presente e non durante un’esecuzione pianificata</translation>
    </message>
    <message>
        <source>Has not run yet.</source>
        <translation>Non ancora eseguita.</translation>
    </message>
    <message>
        <source>How this works…</source>
        <translation>Come funziona…</translation>
    </message>
    <message>
        <source>Not applied yet</source>
        <translation>Non ancora applicato</translation>
    </message>
    <message>
        <source>Run Now</source>
        <translation>Esegui ora</translation>
    </message>
    <message>
        <source>Start the scheduled collection right away, the way the timer would</source>
        <translation>Avvia subito la raccolta pianificata, come farebbe il timer</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>every hour</source>
        <translation>ogni ora</translation>
    </message>
    <message>
        <source>every day at %1</source>
        <translation>ogni giorno alle %1</translation>
    </message>
    <message>
        <source>every %1 at %2</source>
        <translation>ogni %1 alle %2</translation>
    </message>
    <message>
        <source>The job on this computer collects another copy of this archive, at %1, so this copy is not collected and “Run Now” is not available here. Applying the schedule here moves the job to this copy, and that one stops being collected.</source>
        <translation>Il processo su questo computer raccoglie un’altra copia di questo archivio, in %1, quindi questa copia non viene raccolta ed «Esegui ora» qui non è disponibile. Applicando la pianificazione qui, il processo passa a questa copia e l’altra non viene più raccolta.</translation>
    </message>
    <message>
        <source>The schedule is set in the archive, but this computer has no job for it yet. Apply to create one.</source>
        <translation>La pianificazione è impostata nell’archivio, ma questo computer non ha ancora un processo per essa. Applicala per crearne uno.</translation>
    </message>
    <message>
        <source>The job exists but the timer is not active. Apply again to start it.</source>
        <translation>Il processo esiste ma il timer non è attivo. Applica di nuovo per avviarlo.</translation>
    </message>
    <message>
        <source>Scheduled on this computer — </source>
        <translation>Pianificata su questo computer — </translation>
    </message>
    <message>
        <source>Last run %1 — succeeded</source>
        <translation>Ultima esecuzione %1 — riuscita</translation>
    </message>
    <message>
        <source>Last run %1 — failed</source>
        <translation>Ultima esecuzione %1 — non riuscita</translation>
    </message>
    <message>
        <source> Messages</source>
        <translation> messaggi</translation>
    </message>
    <message>
        <source>%1 messages selected</source>
        <translation>%1 messaggi selezionati</translation>
    </message>
    <message>
        <source>Show All Mail with %1</source>
        <translation>Mostra tutta la posta con %1</translation>
    </message>
    <message>
        <source>Show This Conversation</source>
        <translation>Mostra questa conversazione</translation>
    </message>
    <message>
        <source>Tag%1</source>
        <translation>Tag per:%1</translation>
    </message>
    <message>
        <source>Restore%1 to the Mail Server…</source>
        <translation>Ripristina sul server di posta:%1…</translation>
    </message>
    <message>
        <source>Restore to the Mail Server…</source>
        <translation>Ripristina sul server di posta…</translation>
    </message>
    <message>
        <source>Print%1…</source>
        <translation>Stampa:%1…</translation>
    </message>
    <message>
        <source>Save%1 as .eml…</source>
        <translation>Salva come .eml:%1…</translation>
    </message>
    <message>
        <source>Save as .eml…</source>
        <translation>Salva come .eml…</translation>
    </message>
    <message>
        <source>Export%1…</source>
        <translation>Esporta:%1…</translation>
    </message>
    <message>
        <source>Copy Subjects</source>
        <translation>Copia gli oggetti</translation>
    </message>
    <message>
        <source>Copy Subject</source>
        <translation>Copia l’oggetto</translation>
    </message>
    <message>
        <source>Copy Message-IDs</source>
        <translation>Copia i Message-ID</translation>
    </message>
    <message>
        <source>Copy Message-ID</source>
        <translation>Copia il Message-ID</translation>
    </message>
    <message>
        <source>Copy SHA-256 Digests</source>
        <translation>Copia le impronte SHA-256</translation>
    </message>
    <message>
        <source>Copy SHA-256</source>
        <translation>Copia SHA-256</translation>
    </message>
    <message>
        <source>Copy Sender Address</source>
        <translation>Copia l’indirizzo del mittente</translation>
    </message>
    <message>
        <source>Place a Legal Hold…</source>
        <translation>Applica un blocco legale…</translation>
    </message>
    <message>
        <source>Erase This Message…</source>
        <translation>Cancella questo messaggio…</translation>
    </message>
    <message>
        <source>New Tag…</source>
        <translation>Nuovo tag…</translation>
    </message>
    <message>
        <source>Choose where to save %1 messages</source>
        <translation>Scegli dove salvare %1 messaggi</translation>
    </message>
    <message>
        <source>Save Here</source>
        <translation>Salva qui</translation>
    </message>
    <message>
        <source>Nothing matches this view.</source>
        <translation>Nulla corrisponde a questa vista.</translation>
    </message>
    <message>
        <source>%1%2 · %3 ms</source>
        <translation>%1%2 · %3 ms</translation>
    </message>
    <message>
        <source>edited %1</source>
        <translation>modificata %1</translation>
    </message>
    <message>
        <source>Add a note</source>
        <translation>Aggiungi una nota</translation>
    </message>
    <message>
        <source>Annotations</source>
        <translation>Annotazioni</translation>
    </message>
    <message>
        <source>Tags and notes are stored beside the message, never in it — the archived bytes and their digest stay exactly as received. Adding, changing or removing one is recorded in the audit chain with who did it and when.</source>
        <translation>Tag e note sono conservati accanto al messaggio, mai al suo interno — i byte archiviati e la loro impronta restano esattamente come ricevuti. Ogni aggiunta, modifica o rimozione è registrata nella catena di audit con chi l’ha fatta e quando.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Copia immagine</translation>
    </message>
    <message>
        <source>Copy Image Address</source>
        <translation>Copia indirizzo immagine</translation>
    </message>
    <message>
        <source>the note</source>
        <translation>la nota</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Size of the message as received</source>
        <translation>Dimensione del messaggio come ricevuto</translation>
    </message>
    <message>
        <source>%1, and one other mailbox</source>
        <translation>%1 e un’altra casella</translation>
    </message>
    <message>
        <source>%1, and %2 other mailboxes</source>
        <translation>%1 e altre %2 caselle</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Contrassegnato</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>Risposto</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>Bozza</translation>
    </message>
    <message>
        <source>Marked for deletion on the server</source>
        <translation>Contrassegnato per l’eliminazione sul server</translation>
    </message>
    <message>
        <source>Unread</source>
        <translation>Non letto</translation>
    </message>
    <message>
        <source>erased</source>
        <translation>cancellato</translation>
    </message>
    <message>
        <source>Remove this tag from the message</source>
        <translation>Rimuovi questo tag dal messaggio</translation>
    </message>
    <message>
        <source>Show Everything Tagged “%1”</source>
        <translation>Mostra tutto con il tag «%1»</translation>
    </message>
    <message>
        <source>Remove from This Message</source>
        <translation>Rimuovi da questo messaggio</translation>
    </message>
    <message>
        <source>Tags are the archive&apos;s own words about a message, kept apart from the flags the mail server gave it. Applying and removing one is recorded in the audit chain.</source>
        <translation>I tag sono le parole dell’archivio su un messaggio, separate dai contrassegni del server di posta. Applicarli e rimuoverli è registrato nella catena di audit.</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Existing</source>
        <translation>Esistenti</translation>
    </message>
    <message>
        <source>Tag name</source>
        <translation>Nome del tag</translation>
    </message>
    <message>
        <source>New tag</source>
        <translation>Nuovo tag</translation>
    </message>
    <message>
        <source>A tag is the archive&apos;s own word about a message — a matter, a case, a disclosure — kept apart from the flags the mail server gave it. Applying one is recorded in the audit chain.</source>
        <translation>Un tag è la parola dell’archivio su un messaggio — una pratica, un caso, una divulgazione — separata dai contrassegni del server di posta. Applicarlo è registrato nella catena di audit.</translation>
    </message>
    <message>
        <source>Add Tag</source>
        <translation>Aggiungi tag</translation>
    </message>
    <message>
        <source>Tag %1 Messages</source>
        <translation>Applica il tag a %1 messaggi</translation>
    </message>
    <message>
        <source>Orchard matter, disclosed March 2026, …</source>
        <translation>Pratica Orchard, divulgato marzo 2026, …</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>A tag with this name already exists; the messages will be added to it.</source>
        <translation>Esiste già un tag con questo nome; i messaggi verranno aggiunti a esso.</translation>
    </message>
    <message>
        <source>(no subject)</source>
        <translation>(nessun oggetto)</translation>
    </message>
    <message>
        <source>%@ of %@ original</source>
        <translation>%1$@ di %2$@ originali</translation>
    </message>
    <message>
        <source>%@ message</source>
        <translation>%@ per il messaggio</translation>
    </message>
    <message>
        <source>%@ in one attachment</source>
        <translation>%@ in un allegato</translation>
    </message>
    <message>
        <source>%@ in %@ attachments</source>
        <translation>%1$@ in %2$@ allegati</translation>
    </message>
    <message>
        <source>(%@ shared with other messages)</source>
        <translation>(%@ condivisi con altri messaggi)</translation>
    </message>
    <message>
        <source>one remote image</source>
        <translation>un’immagine remota</translation>
    </message>
    <message>
        <source>%@ remote images</source>
        <translation>%@ immagini remote</translation>
    </message>
    <message>
        <source>one tracking pixel</source>
        <translation>un pixel di tracciamento</translation>
    </message>
    <message>
        <source>%@ tracking pixels</source>
        <translation>%@ pixel di tracciamento</translation>
    </message>
    <message>
        <source>one other reference</source>
        <translation>un altro riferimento</translation>
    </message>
    <message>
        <source>%@ other references</source>
        <translation>%@ altri riferimenti</translation>
    </message>
    <message>
        <source>%@ remote references</source>
        <translation>%@ riferimenti remoti</translation>
    </message>
    <message>
        <source>Not loaded: %@</source>
        <translation>Non caricato: %@</translation>
    </message>
    <message>
        <source>%@ — keep until %@</source>
        <translation>%1$@ — conservare fino al %2$@</translation>
    </message>
    <message>
        <source>%@ until %@</source>
        <translation>%1$@ fino al %2$@</translation>
    </message>
    <message numerus="yes">
        <source>%@ years from the end of the financial year on %@, so kept until %@</source>
        <translation>
            <numerusform>%1$@ anno dalla fine dell’esercizio il %2$@, quindi conservato fino al %3$@</numerusform>
            <numerusform>%1$@ anni dalla fine dell’esercizio il %2$@, quindi conservato fino al %3$@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ years from the end of the calendar year %@, so kept until %@</source>
        <translation>
            <numerusform>%1$@ anno dalla fine dell’anno civile %2$@, quindi conservato fino al %3$@</numerusform>
            <numerusform>%1$@ anni dalla fine dell’anno civile %2$@, quindi conservato fino al %3$@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ years, so kept until %@</source>
        <translation>
            <numerusform>%1$@ anno, quindi conservato fino al %2$@</numerusform>
            <numerusform>%1$@ anni, quindi conservato fino al %2$@</numerusform>
        </translation>
    </message>
    <message>
        <source>SHA-256</source>
        <translation>SHA-256</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Archiviato</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Archiviato il</translation>
    </message>
    <message>
        <source>Mailboxes</source>
        <translation>Caselle</translation>
    </message>
    <message>
        <source>Previously</source>
        <translation>In precedenza</translation>
    </message>
    <message>
        <source>Marked deleted</source>
        <translation>Segnato come eliminato</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Letto</translation>
    </message>
    <message>
        <source>%@ in %@</source>
        <translation>%1$@ in %2$@</translation>
    </message>
    <message>
        <source>No subject</source>
        <translation>Nessun oggetto</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation>Lettura di %1…</translation>
    </message>
    <message>
        <source>Create or open an archive to begin.</source>
        <translation>Crea o apri un archivio per iniziare.</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 è vuoto</translation>
    </message>
    <message>
        <source>Bring mail in and it will be stored compressed, searchable, and byte-for-byte as received.</source>
        <translation>Porta dentro la posta: sarà conservata compressa, ricercabile e byte per byte come ricevuta.</translation>
    </message>
    <message>
        <source>Sync an IMAP Account…</source>
        <translation>Sincronizza un account IMAP…</translation>
    </message>
    <message>
        <source>The mailbox is opened read-only — nothing on the server changes.</source>
        <translation>La casella viene aperta in sola lettura — sul server non cambia nulla.</translation>
    </message>
    <message>
        <source>No message selected</source>
        <translation>Nessun messaggio selezionato</translation>
    </message>
    <message>
        <source>Pick a message to read it.</source>
        <translation>Scegli un messaggio per leggerlo.</translation>
    </message>
    <message>
        <source>Show all mail with %1</source>
        <translation>Mostra tutta la posta con %1</translation>
    </message>
    <message>
        <source>Copy Address</source>
        <translation>Copia indirizzo</translation>
    </message>
    <message>
        <source>Export This Correspondence…</source>
        <translation>Esporta questa corrispondenza…</translation>
    </message>
    <message>
        <source>Data Subject Request for %1…</source>
        <translation>Richiesta dell’interessato per %1…</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 altri</translation>
    </message>
    <message>
        <source>Provenance</source>
        <translation>Provenienza</translation>
    </message>
    <message>
        <source>Show the archive record: hash, stored size, retention, mailboxes</source>
        <translation>Mostra la scheda d’archivio: hash, dimensione archiviata, conservazione, caselle</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Nascondi</translation>
    </message>
    <message>
        <source>Show host</source>
        <translation>Mostra host</translation>
    </message>
    <message>
        <source>Show %1 hosts</source>
        <translation>Mostra %1 host</translation>
    </message>
    <message>
        <source>Erase this message permanently?</source>
        <translation>Cancellare definitivamente questo messaggio?</translation>
    </message>
    <message>
        <source>The content key is destroyed, which makes the message body unrecoverable. The pack bytes and the audit chain stay untouched, so the archive&apos;s integrity proof still holds. Reason recorded: %1</source>
        <translation>La chiave del contenuto viene distrutta e il corpo del messaggio diventa irrecuperabile. I byte dei pacchetti e la catena di audit restano intatti, quindi la prova d’integrità dell’archivio resta valida. Motivo registrato: %1</translation>
    </message>
    <message>
        <source>Erase content</source>
        <translation>Cancella contenuto</translation>
    </message>
    <message>
        <source>Integrity check found problems</source>
        <translation>La verifica di integrità ha trovato problemi</translation>
    </message>
    <message>
        <source>Everything checked is satisfied</source>
        <translation>Tutto ciò che è stato verificato è soddisfatto</translation>
    </message>
    <message>
        <source>Technically sound — one requirement still outstanding</source>
        <translation>Tecnicamente a posto — un requisito è ancora in sospeso</translation>
    </message>
    <message>
        <source>Technically sound — %@ requirements still outstanding</source>
        <translation>Tecnicamente a posto — %@ requisiti sono ancora in sospeso</translation>
    </message>
    <message>
        <source>Deep integrity check</source>
        <translation>Verifica di integrità approfondita</translation>
    </message>
    <message>
        <source>Rebuilding the search index</source>
        <translation>Ricostruzione dell’indice di ricerca</translation>
    </message>
    <message>
        <source>Rebuilding the catalog from the pack files</source>
        <translation>Ricostruzione del catalogo dai file dei pacchetti</translation>
    </message>
    <message>
        <source>Merging the key store backup</source>
        <translation>Unione del backup dell’archivio delle chiavi</translation>
    </message>
    <message>
        <source>No private temporary folder could be made for printing.</source>
        <translation>Impossibile creare una cartella temporanea privata per la stampa.</translation>
    </message>
    <message>
        <source>Correspondence</source>
        <translation>Corrispondenza</translation>
    </message>
    <message>
        <source>Preparing the document</source>
        <translation>Preparazione del documento</translation>
    </message>
    <message>
        <source>The retention review failed: %@</source>
        <translation>La revisione della conservazione non è riuscita: %@</translation>
    </message>
    <message>
        <source>Nothing has passed its retention period</source>
        <translation>Nulla ha superato il periodo di conservazione</translation>
    </message>
    <message>
        <source>%@ past their period</source>
        <translation>%@ oltre il periodo</translation>
    </message>
    <message>
        <source>, %@ held back by a legal hold</source>
        <translation>, %@ trattenuti da un blocco legale</translation>
    </message>
    <message>
        <source>Reviewed — %@</source>
        <translation>Revisionato — %@</translation>
    </message>
    <message>
        <source>Working out keep-until dates</source>
        <translation>Calcolo delle date di conservazione</translation>
    </message>
    <message>
        <source>Keep-until dates worked out again: %@ moved. Nothing was deleted.</source>
        <translation>Date di conservazione ricalcolate: %@ spostate. Nulla è stato eliminato.</translation>
    </message>
    <message>
        <source>Re-applying retention rules</source>
        <translation>Riapplicazione delle regole di conservazione</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>Plain text</source>
        <translation>Testo semplice</translation>
    </message>
    <message>
        <source>Save as PDF or Text</source>
        <translation>Salva come PDF o testo</translation>
    </message>
    <message>
        <source>The printed pages could not be written to %1.</source>
        <translation>Non è stato possibile scrivere le pagine stampate in %1.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>%@ was cancelled; nothing was changed</source>
        <translation>%@ è stato annullato; nulla è stato modificato</translation>
    </message>
    <message numerus="yes">
        <source>Exported %@ messages to %@</source>
        <translation>
            <numerusform>%@ messaggio esportato in %@</numerusform>
            <numerusform>%@ messaggi esportati in %@</numerusform>
        </translation>
    </message>
    <message>
        <source>Building a portable export</source>
        <translation>Creazione di un’esportazione portatile</translation>
    </message>
    <message>
        <source>Writing the .zip</source>
        <translation>Scrittura del .zip</translation>
    </message>
    <message>
        <source>Exporting messages</source>
        <translation>Esportazione dei messaggi</translation>
    </message>
    <message>
        <source>Exporting</source>
        <translation>Esportazione</translation>
    </message>
    <message>
        <source>, %@ could not be exported</source>
        <translation>, %@ non è stato possibile esportarli</translation>
    </message>
    <message>
        <source>, attachment files that could not be read: %@</source>
        <translation>, file allegati non leggibili: %@</translation>
    </message>
    <message>
        <source>, %@ not mail (see Settings ▸ General)</source>
        <translation>, %@ non sono e-mail (vedi Impostazioni ▸ Generali)</translation>
    </message>
    <message>
        <source>, %@ not imported</source>
        <translation>, %@ non importati</translation>
    </message>
    <message>
        <source>, %@ attachments left out</source>
        <translation>, %@ allegati tralasciati</translation>
    </message>
    <message>
        <source>, %@ stored without all their parts or addresses listed</source>
        <translation>, %@ salvati senza elencarne tutte le parti o gli indirizzi</translation>
    </message>
    <message numerus="yes">
        <source>%@ could not be read or stored and are not in the archive. The import is recorded in the audit journal with them counted as failed.</source>
        <translation>
            <numerusform>%@ messaggio non è stato letto o salvato e non è nell’archivio. L’importazione è registrata nel giornale di audit, dove è contato come non riuscito.</numerusform>
            <numerusform>%@ non sono stati letti o salvati e non sono nell’archivio. L’importazione è registrata nel giornale di audit, dove sono contati come non riusciti.</numerusform>
        </translation>
    </message>
    <message>
        <source>Importing %@</source>
        <translation>Importazione: %@</translation>
    </message>
    <message>
        <source>Some messages were not imported</source>
        <translation>Alcuni messaggi non sono stati importati</translation>
    </message>
    <message>
        <source>Attachments left out of stored messages: %@. Each message names the ones it lacks in an X-Vellumbox-Missing-Attachment header field.</source>
        <translation>Allegati tralasciati dai messaggi salvati: %@. Ogni messaggio nomina quelli che gli mancano in un campo d&apos;intestazione X-Vellumbox-Missing-Attachment.</translation>
    </message>
    <message>
        <source>Files set aside as not mail: %@. They are not in the archive; to archive them as they are, turn on “Archive files that are not mail” in Settings ▸ General and import the source again.</source>
        <translation>File messi da parte perché non sono e-mail: %@. Non sono nell&apos;archivio; per archiviarli così come sono, attivate «Archivia i file che non sono e-mail» in Impostazioni ▸ Generali e importate di nuovo la sorgente.</translation>
    </message>
    <message>
        <source>Some attachments were left out</source>
        <translation>Alcuni allegati sono stati tralasciati</translation>
    </message>
    <message>
        <source>Some files were set aside</source>
        <translation>Alcuni file sono stati messi da parte</translation>
    </message>
    <message>
        <source>Messages and attachments</source>
        <translation>Messaggi e allegati</translation>
    </message>
    <message>
        <source>Database and search index</source>
        <translation>Database e indice di ricerca</translation>
    </message>
    <message>
        <source>Audit chain and seals</source>
        <translation>Catena di audit e sigilli</translation>
    </message>
    <message>
        <source>Content keys</source>
        <translation>Chiavi dei contenuti</translation>
    </message>
    <message>
        <source>Everything else</source>
        <translation>Tutto il resto</translation>
    </message>
    <message>
        <source>The manifest, dictionaries and anything else at the top level of the archive.</source>
        <translation>Il manifesto, i dizionari e tutto il resto al livello principale dell’archivio.</translation>
    </message>
    <message>
        <source>The per-message content keys. Losing these loses the messages, whatever else survives.</source>
        <translation>Le chiavi di contenuto dei singoli messaggi. Perderle significa perdere i messaggi, qualunque altra cosa sopravviva.</translation>
    </message>
    <message>
        <source>The audit journal and the signed seals — the evidence that nothing has been altered. Not rebuildable, and the thing an auditor asks for.</source>
        <translation>Il registro di audit e i sigilli firmati — la prova che nulla è stato alterato. Non ricostruibili, ed è ciò che chiede un revisore.</translation>
    </message>
    <message>
        <source>The database and the full-text index that make search instant. Rebuildable from the pack files.</source>
        <translation>Il database e l’indice full-text che rendono la ricerca immediata. Ricostruibili dai file pacchetto.</translation>
    </message>
    <message>
        <source>The messages and attachments themselves, compressed and content-addressed. This is the archive; everything else can be rebuilt from it.</source>
        <translation>I messaggi e gli allegati stessi, compressi e indirizzati per contenuto. Questo è l’archivio; tutto il resto si può ricostruire da esso.</translation>
    </message>
    <message>
        <source>Nothing is stored yet.</source>
        <translation>Non è ancora salvato nulla.</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Allegati</translation>
    </message>
    <message>
        <source>Deduplicated blobs</source>
        <translation>Blob deduplicati</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Originale</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Risparmiato</translation>
    </message>
    <message>
        <source>Space saved</source>
        <translation>Spazio risparmiato</translation>
    </message>
    <message>
        <source>Pack files</source>
        <translation>File pack</translation>
    </message>
    <message>
        <source>Erased</source>
        <translation>Cancellati</translation>
    </message>
    <message>
        <source>One mailbox is listed under more than one name</source>
        <translation>Una casella è elencata con più di un nome</translation>
    </message>
    <message>
        <source>%1 mailboxes are listed under more than one name</source>
        <translation>%1 caselle sono elencate con più di un nome</translation>
    </message>
    <message>
        <source>Same server and user. Merging combines the listings; no message is added, removed or altered.</source>
        <translation>Stesso server e utente. L’unione combina le voci; nessun messaggio viene aggiunto, rimosso o modificato.</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Unisci</translation>
    </message>
    <message>
        <source>Sign-in expired</source>
        <translation>Accesso scaduto</translation>
    </message>
    <message>
        <source>Sign In Again…</source>
        <translation>Accedi di nuovo…</translation>
    </message>
    <message>
        <source>synced %1</source>
        <translation>sincronizzato %1</translation>
    </message>
    <message>
        <source>Edit Connection…</source>
        <translation>Modifica connessione…</translation>
    </message>
    <message>
        <source>Copy Source Path</source>
        <translation>Copia percorso di origine</translation>
    </message>
    <message>
        <source>Remove…</source>
        <translation>Rimuovi…</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Archiviazione</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compressione</translation>
    </message>
    <message>
        <source>Applies to mail collected from now on. What is already stored keeps the compression it was written with — a pack is sealed and its digest is in the audit chain, so recompressing it would mean rewriting evidence.</source>
        <translation>Vale per la posta raccolta da ora in poi. Ciò che è già salvato mantiene la compressione con cui è stato scritto: un pack è sigillato e la sua impronta è nella catena di audit, quindi ricomprimerlo vorrebbe dire riscrivere una prova.</translation>
    </message>
    <message>
        <source>Internet resources for %1</source>
        <translation>Risorse Internet per %1</translation>
    </message>
    <message>
        <source>Whether opening a message in this archive may fetch anything from other servers. Every archive starts on Standard, the app&apos;s own setting; what is set here instead is recorded in this archive&apos;s audit chain.</source>
        <translation>Se l’apertura di un messaggio di questo archivio può scaricare qualcosa da altri server. Ogni archivio parte da Standard, l’impostazione dell’app; ciò che si imposta qui al suo posto è registrato nella catena di audit di questo archivio.</translation>
    </message>
    <message>
        <source>On disk</source>
        <translation>Su disco</translation>
    </message>
    <message>
        <source>What the file manager shows for this folder. &quot;Stored&quot; above counts the messages and attachments alone.</source>
        <translation>Ciò che il file manager mostra per questa cartella. &quot;Salvato&quot; qui sopra conta solo i messaggi e gli allegati.</translation>
    </message>
    <message>
        <source>rebuildable</source>
        <translation>ricostruibile</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totale</translation>
    </message>
    <message>
        <source>Attachments by type</source>
        <translation>Allegati per tipo</translation>
    </message>
    <message>
        <source>one file</source>
        <translation>un file</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 file</translation>
    </message>
    <message>
        <source>Stop collecting this account?</source>
        <translation>Smettere di raccogliere questo account?</translation>
    </message>
    <message>
        <source>Stop Collecting</source>
        <translation>Interrompi la raccolta</translation>
    </message>
    <message>
        <source>%1 messages were collected under “%2” and all of them stay, with their mailboxes and their history — deleting archived mail is disposal, which is a different act with its own approval. What goes is the connection: the saved settings, the password in the keyring and any provider sign-in. Nothing will be collected from it again until it is set up afresh.</source>
        <translation>%1 messaggi sono stati raccolti sotto “%2” e restano tutti, con le loro caselle e la loro cronologia: cancellare posta archiviata è uno smaltimento, un atto diverso con una propria approvazione. Ciò che se ne va è la connessione: le impostazioni salvate, la password nel portachiavi e ogni accesso presso il provider. Non verrà più raccolto nulla finché non sarà configurato di nuovo.</translation>
    </message>
    <message>
        <source>Remove this account?</source>
        <translation>Rimuovere questo account?</translation>
    </message>
    <message>
        <source>Nothing was ever collected under “%1”, so the entry goes and nothing else changes. The saved password and any provider sign-in are removed from this computer.</source>
        <translation>Sotto “%1” non è mai stato raccolto nulla, quindi la voce scompare e nient’altro cambia. La password salvata e ogni accesso presso il provider vengono rimossi da questo computer.</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Azioni</translation>
    </message>
    <message>
        <source>Search Everywhere for This Address</source>
        <translation>Cerca ovunque questo indirizzo</translation>
    </message>
    <message>
        <source>Place a Legal Hold on This Correspondence…</source>
        <translation>Applica un blocco legale a questa corrispondenza…</translation>
    </message>
    <message>
        <source>%1 files · %2 saved</source>
        <translation>%1 file · %2 risparmiati</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>No file appears twice</source>
        <translation>Nessun file compare due volte</translation>
    </message>
    <message>
        <source>Every attachment in this archive is unique so far.</source>
        <translation>Finora ogni allegato di questo archivio è unico.</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>%1× </source>
        <translation>%1× </translation>
    </message>
    <message>
        <source>saves %1</source>
        <translation>risparmia %1</translation>
    </message>
    <message>
        <source>%1 appears in</source>
        <translation>%1 compare in</translation>
    </message>
    <message>
        <source>Show Messages Carrying This File</source>
        <translation>Mostra i messaggi che contengono questo file</translation>
    </message>
    <message>
        <source>Search for This File Name</source>
        <translation>Cerca questo nome di file</translation>
    </message>
    <message>
        <source>File names</source>
        <translation>Nomi dei file</translation>
    </message>
    <message>
        <source>Date and subject</source>
        <translation>Data e oggetto</translation>
    </message>
    <message>
        <source>Date, time and subject</source>
        <translation>Data, ora e oggetto</translation>
    </message>
    <message>
        <source>Number and hash</source>
        <translation>Numero e hash</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>Personalizzato…</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Schema</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Esempio</translation>
    </message>
    <message>
        <source>Every message would be named the same. They will not overwrite each other — the second becomes “(2)” — but nothing in the name says which is which.</source>
        <translation>Tutti i messaggi avrebbero lo stesso nome. Non si sovrascriveranno: il secondo diventa “(2)”, ma nel nome nulla dice quale sia quale.</translation>
    </message>
    <message>
        <source>Placeholders: %1</source>
        <translation>Segnaposto: %1</translation>
    </message>
    <message>
        <source>Placeholders</source>
        <translation>Segnaposto</translation>
    </message>
    <message>
        <source>Year, four digits</source>
        <translation>Anno, quattro cifre</translation>
    </message>
    <message>
        <source>Month, 01–12</source>
        <translation>Mese, 01–12</translation>
    </message>
    <message>
        <source>Day, 01–31</source>
        <translation>Giorno, 01–31</translation>
    </message>
    <message>
        <source>Hour, 00–23</source>
        <translation>Ora, 00–23</translation>
    </message>
    <message>
        <source>Minute, 00–59</source>
        <translation>Minuto, 00–59</translation>
    </message>
    <message>
        <source>Second, 00–59</source>
        <translation>Secondo, 00–59</translation>
    </message>
    <message>
        <source>Subject, as received</source>
        <translation>Oggetto, come ricevuto</translation>
    </message>
    <message>
        <source>Sender&apos;s address</source>
        <translation>Indirizzo del mittente</translation>
    </message>
    <message>
        <source>First recipient&apos;s address</source>
        <translation>Indirizzo del primo destinatario</translation>
    </message>
    <message>
        <source>Mailbox the message was filed in</source>
        <translation>Casella in cui era archiviato il messaggio</translation>
    </message>
    <message>
        <source>First 16 characters of the message&apos;s hash</source>
        <translation>I primi 16 caratteri dell’impronta del messaggio</translation>
    </message>
    <message>
        <source>Position in this export, from 1</source>
        <translation>Posizione in questa esportazione, da 1</translation>
    </message>
    <message>
        <source>Two messages that would take the same name are numbered rather than replaced, so nothing exported is lost to a name it shares.</source>
        <translation>Due messaggi che avrebbero lo stesso nome vengono numerati anziché sostituiti, così nulla di esportato va perso per un nome condiviso.</translation>
    </message>
    <message>
        <source>Show All Mail with This Contact</source>
        <translation>Mostra tutta la posta con questo contatto</translation>
    </message>
    <message>
        <source>Only Messages They Sent</source>
        <translation>Solo i messaggi inviati da questo contatto</translation>
    </message>
    <message>
        <source>Convert to Another Format</source>
        <translation>Converti in un altro formato</translation>
    </message>
    <message>
        <source>Writes a second archive holding the same mail, compressed the way you choose. The original is read and not changed — its compression cannot be, because its packs are sealed and their digests are in the audit chain.</source>
        <translation>Scrive un secondo archivio con la stessa posta, compressa come scegli. L’originale viene letto e non modificato: la sua compressione non può esserlo, perché i suoi pack sono sigillati e le loro impronte sono nella catena di audit.</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Converti</translation>
    </message>
    <message>
        <source>New archive</source>
        <translation>Nuovo archivio</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Scegli…</translation>
    </message>
    <message>
        <source>Store records as</source>
        <translation>Salva i record come</translation>
    </message>
    <message>
        <source>What comes across</source>
        <translation>Cosa viene trasferito</translation>
    </message>
    <message>
        <source>Every message, byte for byte — the digests are unchanged, so the two archives can be compared record by record</source>
        <translation>Ogni messaggio, byte per byte: le impronte non cambiano, quindi i due archivi si possono confrontare record per record</translation>
    </message>
    <message>
        <source>Accounts, mailboxes and which mailboxes each message was in</source>
        <translation>Account, caselle e in quali caselle si trovava ogni messaggio</translation>
    </message>
    <message>
        <source>Tags, notes and legal holds</source>
        <translation>Tag, note e blocchi legali</translation>
    </message>
    <message>
        <source>The original&apos;s journal and seals, kept whole inside the new archive as evidence of where its contents came from</source>
        <translation>Il giornale e i sigilli dell’originale, conservati interi nel nuovo archivio come prova della provenienza del suo contenuto</translation>
    </message>
    <message>
        <source>The original&apos;s audit chain is not continued in the copy. A chain is a sequence of entries hashed onto each other; carrying it over would be claiming that things which happened in one archive happened in the other. The new archive starts its own, and its first entries say what it was made from and at which chain head.</source>
        <translation>La catena di audit dell’originale non prosegue nella copia. Una catena è una sequenza di voci legate tra loro da hash; riprenderla significherebbe affermare che ciò che è accaduto in un archivio è accaduto nell’altro. Il nuovo archivio ne inizia una propria, e le sue prime voci dicono da cosa è stato creato e a quale testa della catena.</translation>
    </message>
    <message>
        <source>Where should the converted archive go?</source>
        <translation>Dove va l’archivio convertito?</translation>
    </message>
    <message>
        <source>No location chosen</source>
        <translation>Nessuna posizione scelta</translation>
    </message>
    <message>
        <source>Messages are written out byte-for-byte as received, with an index an examiner can read without this app.</source>
        <translation>I messaggi vengono scritti byte per byte come ricevuti, con un indice che un revisore può leggere senza questa app.</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Immagini</translation>
    </message>
    <message>
        <source>Include them</source>
        <translation>Includile</translation>
    </message>
    <message>
        <source>Leave them out</source>
        <translation>Omettile</translation>
    </message>
    <message>
        <source>Include them, and fetch what the message links to</source>
        <translation>Includile e scarica ciò a cui il messaggio rimanda</translation>
    </message>
    <message>
        <source>Drawing each message will reach the servers it links to. A tracking pixel in ten-year-old mail then reports that the message was rendered, when, and from which address — and a picture that is no longer there simply will not appear. The export is recorded in the journal as having done this.</source>
        <translation>Disegnare ogni messaggio raggiungerà i server a cui rimanda. Un pixel di tracciamento in una mail di dieci anni fa segnala allora che il messaggio è stato visualizzato, quando e da quale indirizzo — e un’immagine che non esiste più semplicemente non apparirà. Il giornale di audit registra che l’esportazione lo ha fatto.</translation>
    </message>
    <message>
        <source>Pictures in the message</source>
        <translation>Immagini nel messaggio</translation>
    </message>
    <message>
        <source>A signature block, a scanned receipt, the chart a paragraph refers to — kept, they are part of what the message said. Left out, the files are a fraction of the size, which is what a binder of four thousand messages usually wants. Either way nothing is fetched: only the pictures the message itself carried are drawn.</source>
        <translation>Un blocco firma, una ricevuta scansionata, il grafico a cui rimanda un paragrafo: conservati, fanno parte di ciò che il messaggio diceva. Omessi, i file sono una frazione delle dimensioni, cosa che di solito vuole un raccoglitore di quattromila messaggi. In ogni caso non si scarica nulla: vengono disegnate solo le immagini contenute nel messaggio stesso.</translation>
    </message>
    <message>
        <source>Embed attachments in the PDFs</source>
        <translation>Incorpora gli allegati nei PDF</translation>
    </message>
    <message>
        <source>The attachments become part of the PDF: clicking an attachment&apos;s name in the message header opens it, and PDF viewers with an attachments list show them there too. Each PDF grows by the size of its attachments.</source>
        <translation>Gli allegati diventano parte del PDF: un clic sul nome di un allegato nell’intestazione del messaggio lo apre, e i visualizzatori PDF con un elenco di allegati li mostrano anche lì. Ogni PDF cresce delle dimensioni dei suoi allegati.</translation>
    </message>
    <message>
        <source>Portable HTML</source>
        <translation>HTML portatile</translation>
    </message>
    <message>
        <source>Title shown in the viewer</source>
        <translation>Titolo mostrato nel visualizzatore</translation>
    </message>
    <message>
        <source>Include attachment files</source>
        <translation>Includi i file allegati</translation>
    </message>
    <message>
        <source>Inline up to %1 MB of message text</source>
        <translation>Includi fino a %1 MB di testo dei messaggi</translation>
    </message>
    <message>
        <source>Also written: reimport-manifest.json, for putting the messages back on an IMAP server with their mailboxes, flags and delivery times.</source>
        <translation>Viene scritto anche reimport-manifest.json, per rimettere i messaggi su un server IMAP con le loro caselle, i flag e gli orari di consegna.</translation>
    </message>
    <message>
        <source>Best for exports up to a few thousand messages: the page carries its text and its search index inside it.</source>
        <translation>Ideale per esportazioni fino a qualche migliaio di messaggi: la pagina contiene il suo testo e il suo indice di ricerca.</translation>
    </message>
    <message>
        <source>Also write a .zip for sending</source>
        <translation>Scrivi anche un .zip da inviare</translation>
    </message>
    <message>
        <source>The folder is what you open; the .zip is what you send. A .sha256 is written beside it, so whoever receives it can check that what arrived is what left.</source>
        <translation>La cartella è ciò che apri; il .zip è ciò che invii. Accanto viene scritto un .sha256, così chi lo riceve può verificare che ciò che è arrivato sia ciò che è partito.</translation>
    </message>
    <message>
        <source>Evidence</source>
        <translation>Prove</translation>
    </message>
    <message>
        <source>Include the compliance report, audit journal and seals</source>
        <translation>Includi il rapporto di conformità, il giornale di audit e i sigilli</translation>
    </message>
    <message>
        <source>The export folder gets README.txt explaining how to verify the hash chain and the Ed25519 seals with standard tools.</source>
        <translation>La cartella di esportazione riceve un README.txt che spiega come verificare la catena di hash e i sigilli Ed25519 con strumenti standard.</translation>
    </message>
    <message numerus="yes">
        <source>The %1 selected</source>
        <translation>
            <numerusform>Il %1 selezionato</numerusform>
            <numerusform>I %1 selezionati</numerusform>
        </translation>
    </message>
    <message>
        <source>What this view shows (%1)</source>
        <translation>Ciò che mostra questa vista (%1)</translation>
    </message>
    <message>
        <source>The whole archive (%1)</source>
        <translation>L’intero archivio (%1)</translation>
    </message>
    <message>
        <source>Export Here</source>
        <translation>Esporta qui</translation>
    </message>
    <message>
        <source>No destination chosen</source>
        <translation>Nessuna destinazione scelta</translation>
    </message>
    <message>
        <source>mbox file</source>
        <translation>File mbox</translation>
    </message>
    <message>
        <source>Apple Mail store</source>
        <translation>Archivio di Apple Mail</translation>
    </message>
    <message>
        <source>Apple Mail .mbox package</source>
        <translation>Pacchetto .mbox di Apple Mail</translation>
    </message>
    <message>
        <source>Folder of messages</source>
        <translation>Cartella di messaggi</translation>
    </message>
    <message>
        <source>Single message</source>
        <translation>Messaggio singolo</translation>
    </message>
    <message>
        <source>MH folder</source>
        <translation>Cartella MH</translation>
    </message>
    <message>
        <source>Thunderbird profile</source>
        <translation>Profilo di Thunderbird</translation>
    </message>
    <message>
        <source>Folder of mbox files</source>
        <translation>Cartella di file mbox</translation>
    </message>
    <message>
        <source>Vellumbox portable export</source>
        <translation>Esportazione portatile di Vellumbox</translation>
    </message>
    <message>
        <source>Outlook for Mac archive</source>
        <translation>Archivio di Outlook per Mac</translation>
    </message>
    <message>
        <source>Outlook data file (PST or OST)</source>
        <translation>File di dati di Outlook (PST o OST)</translation>
    </message>
    <message>
        <source>Outlook message</source>
        <translation>Messaggio di Outlook</translation>
    </message>
    <message>
        <source>Folder of Outlook messages</source>
        <translation>Cartella di messaggi di Outlook</translation>
    </message>
    <message>
        <source>Unrecognised</source>
        <translation>Non riconosciuto</translation>
    </message>
    <message>
        <source>%1 cannot be read: its permissions do not allow it. They can be checked in the file manager under Properties ▸ Permissions.</source>
        <translation>%1 non può essere letto: i suoi permessi non lo consentono. Si possono controllare nel file manager in Proprietà ▸ Permessi.</translation>
    </message>
    <message>
        <source>Vellumbox may not read %1. Choose the folder yourself in the Open panel, or allow access to it and check again.</source>
        <translation>Vellumbox non può leggere %1. Scegli tu la cartella nel pannello Apri, oppure consentine l’accesso e controlla di nuovo.</translation>
    </message>
    <message>
        <source>Import Local Mail</source>
        <translation>Importa posta locale</translation>
    </message>
    <message>
        <source>mbox, Maildir, Apple Mail, Thunderbird profiles, MH folders, Outlook archives (.olm, .pst, .ost) and loose .eml files are all recognised automatically.</source>
        <translation>mbox, Maildir, Apple Mail, profili di Thunderbird, cartelle MH, archivi di Outlook (.olm, .pst, .ost) e file .eml sparsi vengono tutti riconosciuti automaticamente.</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Origine</translation>
    </message>
    <message>
        <source>Detected</source>
        <translation>Rilevato</translation>
    </message>
    <message>
        <source>Nothing recognisable here. Point at an mbox file, a Maildir, or a folder of messages.</source>
        <translation>Niente di riconoscibile qui. Indica un file mbox, una Maildir o una cartella di messaggi.</translation>
    </message>
    <message>
        <source>Use the Apple Mail store in ~/Library/Mail</source>
        <translation>Usa l’archivio di Apple Mail in ~/Library/Mail</translation>
    </message>
    <message>
        <source>Choose the folder myself</source>
        <translation>Scelgo io la cartella</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Controlla di nuovo</translation>
    </message>
    <message>
        <source>Outlook stores keep fields, not messages. What is imported is rebuilt from them — faithfully, with the original headers wherever Outlook kept them — and is marked as a rendering in the archive and in every compliance report. Where the mailbox itself is still reachable, collecting from the server gives the originals.</source>
        <translation>Gli archivi di Outlook conservano campi, non messaggi. Ciò che viene importato è ricostruito da essi, fedelmente, con le intestazioni originali dove Outlook le ha conservate, ed è contrassegnato come rappresentazione nell’archivio e in ogni rapporto di conformità. Dove la casella stessa è ancora raggiungibile, la raccolta dal server fornisce gli originali.</translation>
    </message>
    <message>
        <source>Classification</source>
        <translation>Classificazione</translation>
    </message>
    <message>
        <source>Account label</source>
        <translation>Etichetta dell’account</translation>
    </message>
    <message>
        <source>Retention class</source>
        <translation>Classe di conservazione</translation>
    </message>
    <message>
        <source>No Apple Mail store found in ~/Library/Mail on this computer.</source>
        <translation>Nessun archivio di Apple Mail trovato in ~/Library/Mail su questo computer.</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Seleziona</translation>
    </message>
    <message>
        <source>Nothing chosen</source>
        <translation>Nulla di scelto</translation>
    </message>
    <message>
        <source>counting…</source>
        <translation>conteggio…</translation>
    </message>
    <message>
        <source>looking…</source>
        <translation>ricerca…</translation>
    </message>
    <message>
        <source>New Archive</source>
        <translation>Nuovo archivio</translation>
    </message>
    <message>
        <source>An archive stores mail in compressed, tamper-evident pack files with a signed audit chain.</source>
        <translation>Un archivio conserva la posta in file pack compressi e a prova di manomissione, con una catena di audit firmata.</translation>
    </message>
    <message>
        <source>Regimes this archive must satisfy</source>
        <translation>Normative che questo archivio deve rispettare</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effetto</translation>
    </message>
    <message>
        <source>Where should the archive live?</source>
        <translation>Dove deve stare l’archivio?</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Impostazioni…</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lettura</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Sincronizzazione</translation>
    </message>
    <message>
        <source>New Archives</source>
        <translation>Nuovi archivi</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>The rest of the interface changes on the next launch.</source>
        <translation>Il resto dell’interfaccia cambia al prossimo avvio.</translation>
    </message>
    <message>
        <source>Relaunch Now</source>
        <translation>Riavvia ora</translation>
    </message>
    <message>
        <source>A job is still running</source>
        <translation>Un’operazione è ancora in corso</translation>
    </message>
    <message>
        <source>Relaunching stops it now. What it has finished stays in the archive, and a stopped import is recorded as cancelled; you can start it again afterwards.</source>
        <translation>Il riavvio la interrompe subito. Ciò che ha già completato resta nell’archivio e un’importazione interrotta viene registrata come annullata; potrai avviarla di nuovo dopo.</translation>
    </message>
    <message>
        <source>On launch</source>
        <translation>All’avvio</translation>
    </message>
    <message>
        <source>Open the most recent archive at launch</source>
        <translation>Apri l’ultimo archivio usato all’avvio</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Importazione</translation>
    </message>
    <message>
        <source>Archive files that are not mail</source>
        <translation>Archivia i file che non sono e-mail</translation>
    </message>
    <message>
        <source>A folder handed over for archiving often has more in it than mail: a PDF, a photo, a note. Left off, those are counted and named in the import report instead of being archived as messages with no sender and no date. Turned on, they are archived exactly as they are, which is what you want when nothing may be left behind.</source>
        <translation>Una cartella consegnata per l’archiviazione contiene spesso più che semplici e-mail: un PDF, una foto, una nota. Con l’opzione disattivata, questi file vengono contati ed elencati per nome nel rapporto di importazione invece di essere archiviati come messaggi senza mittente e senza data. Con l’opzione attivata, vengono archiviati esattamente come sono: è ciò che serve quando nulla può essere tralasciato.</translation>
    </message>
    <message>
        <source>Where new archives go</source>
        <translation>Posizione dei nuovi archivi</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Reimposta</translation>
    </message>
    <message>
        <source>Ask each time</source>
        <translation>Chiedi ogni volta</translation>
    </message>
    <message>
        <source>Use This Folder</source>
        <translation>Usa questa cartella</translation>
    </message>
    <message>
        <source>An archive grows to the size of the mail it holds. Put it somewhere with room, and somewhere that is backed up — the archive is the record, and this app does not keep a second copy.</source>
        <translation>Un archivio cresce fino alle dimensioni della posta che contiene. Conviene collocarlo in un luogo con spazio sufficiente e incluso nei backup – l’archivio è il documento che fa fede e questa app non ne conserva una seconda copia.</translation>
    </message>
    <message>
        <source>People in lists</source>
        <translation>Persone negli elenchi</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>A display name is chosen by the sender, so it is neither unique nor reliable — two firms can both appear as “Buchhaltung”, and a name can be anyone&apos;s. Showing the address as well is what lets someone tell them apart.</source>
        <translation>Il nome visualizzato è scelto dal mittente, quindi non è né univoco né affidabile – due aziende possono apparire entrambe come «Buchhaltung» e un nome può appartenere a chiunque. È mostrando anche l’indirizzo che diventa possibile distinguerle.</translation>
    </message>
    <message>
        <source>Searching</source>
        <translation>Ricerca</translation>
    </message>
    <message>
        <source>Search as you type</source>
        <translation>Cerca durante la digitazione</translation>
    </message>
    <message>
        <source>On a very large archive this runs a query on every keystroke. Turn it off and searches run when you press Return.</source>
        <translation>Su un archivio molto grande, viene eseguita una query a ogni tasto premuto. Disattivando l’opzione, la ricerca parte quando si preme Invio.</translation>
    </message>
    <message>
        <source>Messages per page</source>
        <translation>Messaggi per pagina</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Dimensione del testo</translation>
    </message>
    <message>
        <source>Sample at this size</source>
        <translation>Esempio a questa dimensione</translation>
    </message>
    <message>
        <source>%1 pt</source>
        <translation>%1 pt</translation>
    </message>
    <message>
        <source>Show file details beside attachment previews</source>
        <translation>Mostra i dettagli del file accanto alle anteprime degli allegati</translation>
    </message>
    <message>
        <source>The standard for every archive: a new archive starts with it and follows it until its own settings say otherwise. An archive kept under GDPR or SEC 17a-4 does not follow it — there, reaching the internet has to be authorised by name in the archive itself.</source>
        <translation>L’impostazione predefinita per ogni archivio: un nuovo archivio parte da questa e la segue finché le sue impostazioni non dispongono diversamente. Un archivio tenuto secondo il GDPR o la SEC 17a-4 non la segue – in quel caso l’accesso a Internet deve essere autorizzato nominativamente nell’archivio stesso.</translation>
    </message>
    <message>
        <source>Load remote images, styles and fonts in messages</source>
        <translation>Carica immagini, stili e caratteri remoti nei messaggi</translation>
    </message>
    <message>
        <source>Nearly all marketing mail carries a tracking pixel, so with this on, reading an archived message becomes visible to its sender — years after it arrived. Scripts, frames and forms stay blocked either way.</source>
        <translation>Quasi tutte le e-mail di marketing contengono un pixel di tracciamento, quindi con questa opzione attiva la lettura di un messaggio archiviato diventa visibile al mittente – anni dopo la sua ricezione. Script, frame e moduli restano comunque bloccati.</translation>
    </message>
    <message>
        <source>Open links in messages</source>
        <translation>Apri i link nei messaggi</translation>
    </message>
    <message>
        <source>Links open in your browser, never inside the reading pane. A link in archived mail is as likely to be a phishing attempt as anything else.</source>
        <translation>I link si aprono nel browser, mai nel riquadro di lettura. Un link in un’e-mail archiviata può essere un tentativo di phishing né più né meno di qualsiasi altra cosa.</translation>
    </message>
    <message>
        <source>Sender pictures</source>
        <translation>Immagini dei mittenti</translation>
    </message>
    <message>
        <source>Gravatar — the picture a sender registered for their address</source>
        <translation>Gravatar – l’immagine che un mittente ha registrato per il proprio indirizzo</translation>
    </message>
    <message>
        <source>BIMI — the logo a sender&apos;s domain publishes</source>
        <translation>BIMI – il logo pubblicato dal dominio di un mittente</translation>
    </message>
    <message>
        <source>Both ask a third party about a correspondent: Gravatar receives a hash of the address, and BIMI fetches the logo from the sender&apos;s own server, which tells that sender the message was opened.</source>
        <translation>Entrambi interpellano terzi su un corrispondente: Gravatar riceve un hash dell’indirizzo e BIMI scarica il logo dal server del mittente stesso, rivelandogli così che il messaggio è stato aperto.</translation>
    </message>
    <message>
        <source>What a new account starts with</source>
        <translation>Impostazioni iniziali di un nuovo account</translation>
    </message>
    <message>
        <source>Skip these mailboxes</source>
        <translation>Salta queste caselle di posta</translation>
    </message>
    <message>
        <source>Include Junk and Spam by default</source>
        <translation>Includi Junk e Spam per impostazione predefinita</translation>
    </message>
    <message>
        <source>A genuine message that landed in Junk is exactly the one an incomplete archive would be judged on. Left off by default because most Junk is not correspondence — but it is one tick, and the mailbox picker always shows the folder.</source>
        <translation>Un messaggio autentico finito in Junk è proprio quello su cui verrebbe giudicato un archivio incompleto. Disattivato per impostazione predefinita perché la maggior parte del contenuto di Junk non è corrispondenza – ma basta una spunta, e il selettore delle caselle mostra sempre la cartella.</translation>
    </message>
    <message>
        <source>Fetching</source>
        <translation>Recupero</translation>
    </message>
    <message>
        <source>Messages per batch</source>
        <translation>Messaggi per lotto</translation>
    </message>
    <message>
        <source>Larger batches are faster on a good connection and lose more work when one drops.</source>
        <translation>Lotti più grandi sono più veloci con una buona connessione, ma si perde più lavoro se la connessione cade.</translation>
    </message>
    <message>
        <source>Mailbox moves</source>
        <translation>Spostamenti tra caselle</translation>
    </message>
    <message>
        <source>Notice when messages leave a mailbox</source>
        <translation>Rileva quando i messaggi lasciano una casella</translation>
    </message>
    <message>
        <source>Mail gets filed and moved. With this on, each sync asks the server which messages a mailbox holds now, so the mailbox listing matches it. Nothing is removed from the archive — a message that moved keeps its history, and the reading pane shows where it used to be.</source>
        <translation>La posta viene classificata e spostata. Con questa opzione attiva, ogni sincronizzazione chiede al server quali messaggi contiene ora una casella, così che l’elenco della casella vi corrisponda. Nulla viene rimosso dall’archivio – un messaggio spostato conserva la propria cronologia e il riquadro di lettura mostra dove si trovava prima.</translation>
    </message>
    <message>
        <source>Regimes ticked when creating an archive</source>
        <translation>Normative selezionate alla creazione di un archivio</translation>
    </message>
    <message>
        <source>Minimum retention</source>
        <translation>Conservazione minima</translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation>%1 anni</translation>
    </message>
    <message>
        <source>Keep for at least</source>
        <translation>Conserva per almeno</translation>
    </message>
    <message>
        <source>Disposal</source>
        <translation>Scarto</translation>
    </message>
    <message>
        <source>Nothing is ever deleted automatically</source>
        <translation>Nulla viene mai eliminato automaticamente</translation>
    </message>
    <message>
        <source>There is no setting here for automatic disposal because there is no such mode. An elapsed retention period is permission to dispose, never an instruction: disposal takes a named approval, a reason and a typed confirmation, on a list someone has looked at. This is set per archive, in the archive.</source>
        <translation>Qui non c’è alcuna impostazione per lo scarto automatico, perché questa modalità non esiste. Un periodo di conservazione scaduto consente lo scarto, ma non lo impone mai: lo scarto richiede un’approvazione nominativa, una motivazione e una conferma digitata, su un elenco che qualcuno ha esaminato. Si imposta per singolo archivio, nell’archivio stesso.</translation>
    </message>
    <message>
        <source>Mail archiving that satisfies Swiss GeBüV/OR 957–958f, German GoBD, EU GDPR and SEC 17a-4 at the same time.</source>
        <translation>Archiviazione della posta conforme allo stesso tempo a GeBüV/OR 957–958f (Svizzera), GoBD (Germania), GDPR (UE) e SEC 17a-4.</translation>
    </message>
    <message>
        <source>Mail archiving that satisfies Swiss GeBüV/OR, German GoBD, EU GDPR and SEC 17a-4 at the same time.</source>
        <translation>Archiviazione della posta conforme allo stesso tempo a GeBüV/OR (Svizzera), GoBD (Germania), GDPR (UE) e SEC 17a-4.</translation>
    </message>
    <message>
        <source>Command-line tool</source>
        <translation>Strumento da riga di comando</translation>
    </message>
    <message>
        <source>The same archive, scriptable: sync, export, verify, query. Scheduled collection runs this.</source>
        <translation>Lo stesso archivio, gestibile tramite script: sincronizzazione, esportazione, verifica, interrogazione. La raccolta pianificata usa questo strumento.</translation>
    </message>
    <message>
        <source>Control report written — sign the printed copy</source>
        <translation>Rapporto di controllo scritto — firmate la copia stampata</translation>
    </message>
    <message>
        <source>%@ of %@ — %@ failed</source>
        <translation>%1$@ di %2$@ — %3$@ non riusciti</translation>
    </message>
    <message>
        <source>%@ of %@</source>
        <translation>%1$@ di %2$@</translation>
    </message>
    <message numerus="yes">
        <source>Search index rebuilt over %@ messages</source>
        <translation>
            <numerusform>Indice di ricerca ricostruito su %@ messaggio</numerusform>
            <numerusform>Indice di ricerca ricostruito su %@ messaggi</numerusform>
        </translation>
    </message>
    <message>
        <source>Sealed chain at entry %@ (seal #%@)</source>
        <translation>Catena sigillata alla voce %1$@ (sigillo n. %2$@)</translation>
    </message>
    <message>
        <source> and </source>
        <translation> e </translation>
    </message>
    <message>
        <source>Copied %@</source>
        <translation>%@ copiato</translation>
    </message>
    <message>
        <source>Showing (no subject)</source>
        <translation>Visualizzato: (nessun oggetto)</translation>
    </message>
    <message>
        <source>Showing %@</source>
        <translation>Visualizzato: %@</translation>
    </message>
    <message>
        <source>Created %@ — %@ year retention, never deletes anything</source>
        <translation>%1$@ creato — conservazione di %2$@ anni, non elimina mai nulla</translation>
    </message>
    <message>
        <source>Created %@ — %@ year retention, manual disposal</source>
        <translation>%1$@ creato — conservazione di %2$@ anni, eliminazione manuale</translation>
    </message>
    <message>
        <source>Opened %@</source>
        <translation>%@ aperto</translation>
    </message>
    <message>
        <source>Opened %@ read-only — it is open for writing elsewhere</source>
        <translation>%@ aperto in sola lettura — è aperto in scrittura altrove</translation>
    </message>
    <message>
        <source>Message %@ erased — content key destroyed, pack bytes and audit chain untouched</source>
        <translation>Messaggio %@ cancellato — chiave del contenuto distrutta, byte del pacchetto e catena di audit intatti</translation>
    </message>
    <message>
        <source>Saved %@</source>
        <translation>%@ salvato</translation>
    </message>
    <message>
        <source>The message could not be saved</source>
        <translation>Impossibile salvare il messaggio</translation>
    </message>
    <message>
        <source>The attachment could not be saved</source>
        <translation>Impossibile salvare l&apos;allegato</translation>
    </message>
    <message>
        <source>Automatic collection is on</source>
        <translation>La raccolta automatica è attiva</translation>
    </message>
    <message>
        <source>Automatic collection is off</source>
        <translation>La raccolta automatica è disattivata</translation>
    </message>
    <message>
        <source>Saved smart folder “%@”</source>
        <translation>Cartella intelligente «%@» salvata</translation>
    </message>
    <message>
        <source>Vellumbox could not start again by itself. Quit it and open it again.</source>
        <translation>Vellumbox non è riuscito a riavviarsi da solo. Chiudetelo e apritelo di nuovo.</translation>
    </message>
    <message>
        <source>(unnamed)</source>
        <translation>(senza nome)</translation>
    </message>
    <message>
        <source>(no text content)</source>
        <translation>(nessun contenuto di testo)</translation>
    </message>
    <message>
        <source>The private folder for the preview could not be made: %@.</source>
        <translation>Non è stato possibile creare la cartella privata per l’anteprima: %@.</translation>
    </message>
    <message>
        <source>Open a file that can run as a program?</source>
        <translation>Aprire un file che può essere eseguito come programma?</translation>
    </message>
    <message>
        <source>“%1” may run as a program on this computer when it is opened. Open it only if you trust where it came from.</source>
        <translation>«%1» potrebbe essere eseguito come programma su questo computer all’apertura. Aprilo solo se ti fidi della sua provenienza.</translation>
    </message>
    <message>
        <source>Could not open the file</source>
        <translation>Impossibile aprire il file</translation>
    </message>
    <message>
        <source>The private copy for the other program could not be written.</source>
        <translation>Non è stato possibile scrivere la copia privata per l’altro programma.</translation>
    </message>
    <message>
        <source>Attachment Preview</source>
        <translation>Anteprima dell’allegato</translation>
    </message>
    <message>
        <source>Drag out to save</source>
        <translation>Trascina fuori per salvare</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Salva…</translation>
    </message>
    <message>
        <source>Open a temporary copy in the default application</source>
        <translation>Apri una copia temporanea nell’applicazione predefinita</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Show the file&apos;s metadata beside the preview</source>
        <translation>Mostra i metadati del file accanto all’anteprima</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>The preview copy lives in a temporary folder and is deleted when this window closes.</source>
        <translation>La copia di anteprima si trova in una cartella temporanea e viene eliminata alla chiusura di questa finestra.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 di %2</translation>
    </message>
    <message>
        <source>%1 could not be extracted</source>
        <translation>%1 non estratti</translation>
    </message>
    <message>
        <source>Preparing the preview…</source>
        <translation>Preparazione dell’anteprima…</translation>
    </message>
    <message>
        <source>Nothing to preview</source>
        <translation>Niente da mostrare</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Placement</source>
        <translation>Posizione</translation>
    </message>
    <message>
        <source>The attachment could not be read.</source>
        <translation>Non è stato possibile leggere l’allegato.</translation>
    </message>
    <message>
        <source>Time zone %1</source>
        <translation>Fuso orario %1</translation>
    </message>
    <message>
        <source>%1 accepted · %2 tentative · %3 declined · %4 no reply</source>
        <translation>%1 accettati · %2 provvisori · %3 rifiutati · %4 senza risposta</translation>
    </message>
    <message>
        <source>Revision %1</source>
        <translation>Revisione %1</translation>
    </message>
    <message>
        <source>Sent %1</source>
        <translation>Inviato %1</translation>
    </message>
    <message>
        <source>Shown as free</source>
        <translation>Mostrato come libero</translation>
    </message>
    <message>
        <source>This calendar file contains no events.</source>
        <translation>Questo file di calendario non contiene eventi.</translation>
    </message>
    <message>
        <source>Written by %1</source>
        <translation>Creato con %1</translation>
    </message>
    <message>
        <source>System files</source>
        <translation>File di sistema</translation>
    </message>
    <message>
        <source>One file · %1 unpacked</source>
        <translation>Un file · %1 decompresso</translation>
    </message>
    <message>
        <source>%1 files · %2 unpacked</source>
        <translation>%1 file · %2 decompressi</translation>
    </message>
    <message>
        <source>Nothing inside</source>
        <translation>Nessun contenuto</translation>
    </message>
    <message>
        <source>The archive is empty, or its listing could not be read.</source>
        <translation>L’archivio è vuoto oppure non è stato possibile leggerne l’elenco.</translation>
    </message>
    <message>
        <source>cannot be opened here</source>
        <translation>non può essere aperto qui</translation>
    </message>
    <message>
        <source>This member is stored with a method the app cannot read, or it is encrypted.</source>
        <translation>Questo elemento è memorizzato con un metodo che l’app non sa leggere, oppure è cifrato.</translation>
    </message>
    <message>
        <source>The member could not be extracted.</source>
        <translation>Non è stato possibile estrarre l’elemento.</translation>
    </message>
    <message>
        <source>Cannot open this member</source>
        <translation>Impossibile aprire questo elemento</translation>
    </message>
    <message>
        <source>Nested too deeply</source>
        <translation>Annidato troppo in profondità</translation>
    </message>
    <message>
        <source>Save this out to look inside it.</source>
        <translation>Salvalo per vederne il contenuto.</translation>
    </message>
    <message>
        <source>Select a file</source>
        <translation>Seleziona un file</translation>
    </message>
    <message>
        <source>Pick something on the left to look inside it.</source>
        <translation>Scegli un elemento a sinistra per vederne il contenuto.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Anteprima</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Copia nome</translation>
    </message>
    <message>
        <source>Not a readable image</source>
        <translation>Immagine non leggibile</translation>
    </message>
    <message>
        <source>The bytes were extracted, but they do not decode as an image.</source>
        <translation>I dati sono stati estratti, ma non si decodificano come immagine.</translation>
    </message>
    <message>
        <source>Click to fit the window</source>
        <translation>Fai clic per adattare alla finestra</translation>
    </message>
    <message>
        <source>Click to view at actual size</source>
        <translation>Fai clic per vedere a dimensione reale</translation>
    </message>
    <message>
        <source>Showing the first 512 KB</source>
        <translation>Vengono mostrati i primi 512 KB</translation>
    </message>
    <message>
        <source>Could not save the file</source>
        <translation>Impossibile salvare il file</translation>
    </message>
    <message>
        <source>The member could not be unpacked or written there.</source>
        <translation>Non è stato possibile estrarre l’elemento o scriverlo in quella posizione.</translation>
    </message>
    <message>
        <source>This kind of file has no preview here. The program your desktop uses for it can open a private copy.</source>
        <translation>Per questo tipo di file non c’è un’anteprima qui. Il programma che il desktop usa per questi file può aprirne una copia privata.</translation>
    </message>
    <message>
        <source>Open With Default Application</source>
        <translation>Apri con l’applicazione predefinita</translation>
    </message>
    <message>
        <source>Attached message</source>
        <translation>Messaggio allegato</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Da</translation>
    </message>
    <message>
        <source>To</source>
        <comment>date range</comment>
        <translation>Al</translation>
    </message>
    <message>
        <source>To</source>
        <translation>A</translation>
    </message>
    <message>
        <source>From</source>
        <comment>date range</comment>
        <translation>Dal</translation>
    </message>
    <message>
        <source>Cc</source>
        <translation>Cc</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Message-ID</source>
        <translation>Message-ID</translation>
    </message>
    <message>
        <source>semicolons</source>
        <translation>punti e virgola</translation>
    </message>
    <message>
        <source>commas</source>
        <translation>virgole</translation>
    </message>
    <message>
        <source>tabs</source>
        <translation>tabulazioni</translation>
    </message>
    <message>
        <source>pipes</source>
        <translation>barre verticali</translation>
    </message>
    <message>
        <source>%1 rows · %2 columns</source>
        <translation>%1 righe · %2 colonne</translation>
    </message>
    <message>
        <source>separated by %1 · %2</source>
        <translation>separato da %1 · %2</translation>
    </message>
    <message>
        <source>Row numbers</source>
        <translation>Numeri di riga</translation>
    </message>
    <message>
        <source>Showing the first %1 rows. Save the file to see the rest.</source>
        <translation>Vengono mostrate le prime %1 righe. Salva il file per vedere il resto.</translation>
    </message>
    <message>
        <source>New Class</source>
        <translation>Nuova classe</translation>
    </message>
    <message>
        <source>Edit Class</source>
        <translation>Modifica classe</translation>
    </message>
    <message>
        <source>Counted from the end of the year the message falls in: the financial year under Swiss rules, the calendar year under German ones. Where both apply, the later end counts.</source>
        <translation>Contato dalla fine dell&apos;anno del messaggio: l&apos;esercizio secondo le norme svizzere, l&apos;anno civile secondo quelle tedesche. Se valgono entrambe, conta la fine più tarda.</translation>
    </message>
    <message>
        <source>The clock starts on the message&apos;s own date.</source>
        <translation>Il termine decorre dalla data del messaggio.</translation>
    </message>
    <message>
        <source>New Rule</source>
        <translation>Nuova regola</translation>
    </message>
    <message>
        <source>Edit Rule</source>
        <translation>Modifica regola</translation>
    </message>
    <message numerus="yes">
        <source>%@ — %@ years</source>
        <translation>
            <numerusform>%1$@ — %2$@ anno</numerusform>
            <numerusform>%1$@ — %2$@ anni</numerusform>
        </translation>
    </message>
    <message>
        <source>A control is a person looking, on a date, and putting their name to what they found. The archive is verified in full, the result is recorded in the audit chain, and a dated report is written for signature.</source>
        <translation>Un controllo è una persona che esamina, in una data, e firma ciò che ha constatato. L&apos;archivio viene verificato per intero, il risultato registrato nella catena di audit e viene redatto un rapporto datato da firmare.</translation>
    </message>
    <message>
        <source>Run and Write Report</source>
        <translation>Verifica e scrivi il rapporto</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>Documento PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Performed by</source>
        <translation>Eseguito da</translation>
    </message>
    <message>
        <source>Leiterin Finanzen, IT-Verantwortlicher, …</source>
        <translation>Responsabile finanze, responsabile IT, …</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Ruolo</translation>
    </message>
    <message>
        <source>Jahreskontrolle 2026</source>
        <translation>Controllo annuale 2026</translation>
    </message>
    <message>
        <source>Occasion</source>
        <translation>Occasione</translation>
    </message>
    <message>
        <source>Every message is re-read and re-hashed, so this takes a while on a large archive. The report lists what passed, what failed, and what remains outstanding — the organisational duties no program can discharge for you.</source>
        <translation>Ogni messaggio viene riletto e ne viene ricalcolata l&apos;impronta: su un archivio grande ci vuole un po&apos;. Il rapporto elenca ciò che è stato superato, ciò che non lo è e ciò che resta in sospeso — gli obblighi organizzativi che nessun programma può assolvere al posto vostro.</translation>
    </message>
    <message>
        <source>The report&apos;s own digest goes into the audit chain, so the copy you sign can afterwards be shown to be the one that was produced.</source>
        <translation>L&apos;impronta del rapporto stesso entra nella catena di audit, così in seguito si può dimostrare che la copia firmata è quella prodotta.</translation>
    </message>
    <message>
        <source>Data Subject Request</source>
        <translation>Richiesta dell&apos;interessato</translation>
    </message>
    <message>
        <source>Find everything the archive holds about one person, then decide. Reviewing changes nothing.</source>
        <translation>Trovate tutto ciò che l&apos;archivio contiene su una persona, poi decidete. L&apos;esame non modifica nulla.</translation>
    </message>
    <message>
        <source>Email address or name</source>
        <translation>Indirizzo e-mail o nome</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Verifica</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nessun risultato</translation>
    </message>
    <message>
        <source>Reviewing…</source>
        <translation>Esame in corso…</translation>
    </message>
    <message>
        <source>No message in this archive involves that address.</source>
        <translation>Nessun messaggio di questo archivio riguarda questo indirizzo.</translation>
    </message>
    <message numerus="yes">
        <source>%1 of these are still inside their statutory retention period. Erasing them overrides a legal obligation to keep them — a decision that belongs to whoever signs it off, not to this dialog.</source>
        <translation>
            <numerusform>Uno di questi è ancora nel periodo di conservazione obbligatorio. Cancellarlo scavalca un obbligo legale di conservazione — una decisione che spetta a chi la firma, non a questa finestra.</numerusform>
            <numerusform>%1 di questi sono ancora nel periodo di conservazione obbligatorio. Cancellarli scavalca un obbligo legale di conservazione — una decisione che spetta a chi la firma, non a questa finestra.</numerusform>
        </translation>
    </message>
    <message>
        <source>This archive stores messages unencrypted, so there is no key to destroy and erasure will be refused. Enable GDPR erasure in the retention policy first: messages stored from then on can be erased, those stored before stay as they are.</source>
        <translation>Questo archivio conserva i messaggi non cifrati: non c&apos;è alcuna chiave da distruggere e la cancellazione sarà rifiutata. Attivate prima la cancellazione GDPR nella politica di conservazione: i messaggi conservati da allora potranno essere cancellati, quelli conservati prima restano come sono.</translation>
    </message>
    <message>
        <source>To be erased</source>
        <translation>Da cancellare</translation>
    </message>
    <message>
        <source>keep until %1</source>
        <translation>conservare fino al %1</translation>
    </message>
    <message>
        <source>Refused — under a legal hold</source>
        <translation>Rifiutato — sotto blocco legale</translation>
    </message>
    <message>
        <source>Approved by</source>
        <translation>Approvato da</translation>
    </message>
    <message>
        <source>Type %1</source>
        <translation>Digitate %1</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>The approver, the reason and every message erased are written to the audit chain. Content keys are destroyed; the pack files and the chain itself are untouched.</source>
        <translation>Chi approva, il motivo e ogni messaggio cancellato vengono scritti nella catena di audit. Le chiavi dei contenuti vengono distrutte; i file pack e la catena stessa restano intatti.</translation>
    </message>
    <message>
        <source>Completeness</source>
        <translation>Completezza</translation>
    </message>
    <message>
        <source>An archive is judged on what is missing from it, not on what is in it. This separates what can be proved absent from what merely looks quiet.</source>
        <translation>Un archivio si giudica da ciò che gli manca, non da ciò che contiene. Qui si separa ciò che è dimostrabilmente assente da ciò che sembra solo tranquillo.</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Verifica in corso…</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Non ancora verificato</translation>
    </message>
    <message>
        <source>Run the check to see what, if anything, is missing.</source>
        <translation>Avviate la verifica per vedere che cosa manca, se manca qualcosa.</translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation>Copertura</translation>
    </message>
    <message>
        <source>Span</source>
        <translation>Periodo</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>dal %1 al %2</translation>
    </message>
    <message>
        <source>Days with mail</source>
        <translation>Giorni con posta</translation>
    </message>
    <message>
        <source>Proven missing</source>
        <translation>Mancanze dimostrate</translation>
    </message>
    <message>
        <source>Nothing is provably missing</source>
        <translation>Nessuna mancanza dimostrabile</translation>
    </message>
    <message>
        <source>No mailbox has a gap in its numbering, and every archived reply&apos;s original is present. A server numbers messages in order and never reuses a number, so a hole would show a message that existed.</source>
        <translation>Nessuna casella ha un buco nella numerazione e l&apos;originale di ogni risposta archiviata è presente. Un server numera i messaggi in ordine e non riutilizza mai un numero, quindi un buco indicherebbe un messaggio che è esistito.</translation>
    </message>
    <message>
        <source>%1 messages the server had and this archive does not</source>
        <translation>%1 messaggi che il server aveva e questo archivio no</translation>
    </message>
    <message>
        <source>%1 numbered %2–%3, between %4 and %5</source>
        <translation>%1 numerati %2–%3, tra il %4 e il %5</translation>
    </message>
    <message>
        <source>%1 replies whose original is not here</source>
        <translation>%1 risposte il cui originale non è qui</translation>
    </message>
    <message>
        <source>replies to %1</source>
        <translation>risponde a %1</translation>
    </message>
    <message>
        <source>Incoming and outgoing</source>
        <translation>In entrata e in uscita</translation>
    </message>
    <message>
        <source>Cannot say — this archive holds no address for its own accounts, so incoming and outgoing mail cannot be told apart.</source>
        <translation>Impossibile dirlo — questo archivio non conosce alcun indirizzo dei propri account, quindi la posta in entrata e in uscita non si può distinguere.</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>In entrata</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>In uscita</translation>
    </message>
    <message>
        <source>Outgoing share</source>
        <translation>Quota in uscita</translation>
    </message>
    <message>
        <source>Own %1: %2</source>
        <translation>%1 propri: %2</translation>
    </message>
    <message>
        <source>No outgoing mail at all. If this account sends mail, its Sent mailbox was not archived — the commonest way an archive is incomplete.</source>
        <translation>Nessuna posta in uscita. Se questo account invia posta, la sua casella «Inviata» non è stata archiviata — il motivo più comune di un archivio incompleto.</translation>
    </message>
    <message>
        <source>%1 — %2 mail fell to %3 where about %4 is usual, while %5 came the other way</source>
        <translation>%1 — la posta %2 è scesa a %3 dove di solito sono circa %4, mentre %5 andavano nell&apos;altra direzione</translation>
    </message>
    <message>
        <source>Worth explaining</source>
        <translation>Da spiegare</translation>
    </message>
    <message>
        <source>Nothing stands out.</source>
        <translation>Nulla salta all&apos;occhio.</translation>
    </message>
    <message>
        <source>%1 to %2 — %3 working days with no mail, where about %4 a day is usual</source>
        <translation>dal %1 al %2 — %3 giorni lavorativi senza posta, dove di solito sono circa %4 al giorno</translation>
    </message>
    <message>
        <source>%1 silent %2 to %3 while %4 messages arrived in other mailboxes</source>
        <translation>%1 silenzioso dal %2 al %3 mentre %4 messaggi arrivavano in altre caselle</translation>
    </message>
    <message>
        <source>%1 — %2 messages where about %3 is usual</source>
        <translation>%1 — %2 messaggi dove di solito sono circa %3</translation>
    </message>
    <message>
        <source>Weekends are left out. Quiet periods have ordinary explanations — a closure, a holiday, a mailbox someone stopped using — and this check cannot tell those apart from anything else. It says where to look, not what happened.</source>
        <translation>I fine settimana sono esclusi. I periodi tranquilli hanno spiegazioni ordinarie — una chiusura, una festività, una casella non più usata — e questa verifica non le distingue da altro. Dice dove guardare, non che cosa è successo.</translation>
    </message>
    <message>
        <source>New Legal Hold</source>
        <translation>Nuovo blocco legale</translation>
    </message>
    <message>
        <source>While a hold is active, matching messages cannot be erased and are skipped by retention disposal — including GDPR erasure requests, which Art. 17(3) allows to be refused for legal claims.</source>
        <translation>Finché un blocco è attivo, i messaggi corrispondenti non possono essere cancellati e vengono saltati dallo smaltimento — comprese le richieste di cancellazione GDPR, che l&apos;art. 17(3) consente di rifiutare per azioni legali.</translation>
    </message>
    <message>
        <source>Place Hold</source>
        <translation>Applica il blocco</translation>
    </message>
    <message>
        <source>Matter</source>
        <translation>Pratica</translation>
    </message>
    <message>
        <source>Orchard Street tenancy dispute</source>
        <translation>Controversia locazione via dei Frutteti</translation>
    </message>
    <message>
        <source>Preservation notice of 12 March</source>
        <translation>Ordine di conservazione del 12 marzo</translation>
    </message>
    <message>
        <source>Custodian</source>
        <translation>Responsabile</translation>
    </message>
    <message>
        <source>Scope</source>
        <translation>Ambito</translation>
    </message>
    <message>
        <source>Participants</source>
        <translation>Partecipanti</translation>
    </message>
    <message>
        <source>addresses or domains, comma separated</source>
        <translation>indirizzi o domini, separati da virgole</translation>
    </message>
    <message>
        <source>comma separated</source>
        <translation>separati da virgole</translation>
    </message>
    <message>
        <source>Search terms</source>
        <translation>Termini di ricerca</translation>
    </message>
    <message>
        <source>Limit to a date range</source>
        <translation>Limita a un periodo</translation>
    </message>
    <message>
        <source>Retention Policy</source>
        <translation>Politica di conservazione</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>Every change is written to the audit chain with the reason you give.</source>
        <translation>Ogni modifica viene scritta nella catena di audit con il motivo indicato.</translation>
    </message>
    <message>
        <source>Classes</source>
        <translation>Classi</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regole</translation>
    </message>
    <message>
        <source>Regimes</source>
        <translation>Regimi</translation>
    </message>
    <message>
        <source>required — goes into the audit chain</source>
        <translation>obbligatorio — entra nella catena di audit</translation>
    </message>
    <message>
        <source>Why this change</source>
        <translation>Motivo della modifica</translation>
    </message>
    <message>
        <source>archive.json holds another policy than the journal last records</source>
        <translation>archive.json contiene una politica diversa da quella che il registro riporta per ultima</translation>
    </message>
    <message>
        <source>It was put back from a backup or changed by hand. Saving journals each change from the journal’s policy: a shorter period below is journalled as a shortening, and lets mail go sooner.</source>
        <translation>È stato ripristinato da un backup o modificato a mano. Il salvataggio registra ogni differenza rispetto alla politica del registro: un periodo più breve qui sotto viene registrato come accorciamento e libera i messaggi prima.</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Classe</translation>
    </message>
    <message>
        <source>Journal</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (predefinita)</translation>
    </message>
    <message>
        <source>shorter</source>
        <translation>più breve</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>diverso</translation>
    </message>
    <message>
        <source>Also different: %1</source>
        <translation>Diversi anche: %1</translation>
    </message>
    <message>
        <source>Use the Journal’s Policy</source>
        <translation>Usa la politica del registro</translation>
    </message>
    <message>
        <source>Check the Retention Policy…</source>
        <translation>Verifica la politica di conservazione…</translation>
    </message>
    <message>
        <source>Other settings</source>
        <translation>Altre impostazioni</translation>
    </message>
    <message>
        <source>When a period has elapsed</source>
        <translation>Quando un periodo è scaduto</translation>
    </message>
    <message>
        <source>There is no automatic or scheduled deletion in any setting. An elapsed period only ever means the archive is permitted to dispose — a person still has to review the list and confirm. Messages under a legal hold are refused either way.</source>
        <translation>Nessuna impostazione cancella automaticamente o a orari prestabiliti. Un periodo scaduto significa solo che l&apos;archivio può smaltire — una persona deve comunque esaminare l&apos;elenco e confermare. I messaggi sotto blocco legale vengono rifiutati in ogni caso.</translation>
    </message>
    <message>
        <source>This archive stores messages unencrypted, so there is no key to destroy and disposal will be refused. Enable GDPR erasure under Regimes to make disposal possible for messages stored from then on; those stored before stay as they are.</source>
        <translation>Questo archivio conserva i messaggi non cifrati: non c&apos;è alcuna chiave da distruggere e lo smaltimento sarà rifiutato. Attivate la cancellazione GDPR in «Regimi» per rendere possibile lo smaltimento dei messaggi conservati da allora; quelli conservati prima restano come sono.</translation>
    </message>
    <message>
        <source>No rules</source>
        <translation>Nessuna regola</translation>
    </message>
    <message>
        <source>Rules apply to new messages as they arrive.</source>
        <translation>Le regole valgono per i nuovi messaggi al loro arrivo.</translation>
    </message>
    <message>
        <source>Apply to Archived Messages…</source>
        <translation>Applica ai messaggi archiviati…</translation>
    </message>
    <message>
        <source>Recomputes the class and keep-until date of messages already archived. Never deletes anything.</source>
        <translation>Ricalcola la classe e la data di conservazione dei messaggi già archiviati. Non cancella mai nulla.</translation>
    </message>
    <message>
        <source>Financial year</source>
        <translation>Esercizio</translation>
    </message>
    <message>
        <source>The financial year ends in</source>
        <translation>L&apos;esercizio termina a</translation>
    </message>
    <message>
        <source>Swiss periods run from the end of the financial year (OR Art. 958f Abs. 1). German periods run from the end of the calendar year whatever the financial year (AO §147 Abs. 4, HGB §257 Abs. 5); where both apply, the later end counts.</source>
        <translation>I termini svizzeri decorrono dalla fine dell&apos;esercizio (CO art. 958f cpv. 1). I termini tedeschi decorrono dalla fine dell&apos;anno civile, qualunque sia l&apos;esercizio (AO §147 c. 4, HGB §257 c. 5); se valgono entrambi, conta la fine più tarda.</translation>
    </message>
    <message>
        <source>Duplicate copy</source>
        <translation>Copia duplicata</translation>
    </message>
    <message>
        <source>Where the second copy lives</source>
        <translation>Dove si trova la seconda copia</translation>
    </message>
    <message>
        <source>Rule 17a-4(f)(3)(iii) requires a duplicate stored separately from the original.</source>
        <translation>La regola 17a-4(f)(3)(iii) richiede un duplicato conservato separatamente dall&apos;originale.</translation>
    </message>
    <message>
        <source>Saving works out the keep-until date of every archived message again. Shortening retention never deletes anything on its own — it only changes which messages appear in the retention review.</source>
        <translation>Il salvataggio ricalcola la data di conservazione di ogni messaggio archiviato. Accorciare la conservazione non cancella mai nulla da sé — cambia solo quali messaggi compaiono nell&apos;esame della conservazione.</translation>
    </message>
    <message>
        <source>Second copy</source>
        <translation>Seconda copia</translation>
    </message>
    <message>
        <source>Office NAS, restore tested 2026-09-01</source>
        <translation>NAS dell&apos;ufficio, ripristino provato il 2026-09-01</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Posizione</translation>
    </message>
    <message>
        <source>A copy on separate media or off site, with a restore that has been tried (GeBüV Art. 5). Vellumbox cannot check this; it records what you state, and the compliance report asks until it is stated.</source>
        <translation>Una copia su un supporto separato o fuori sede, con un ripristino provato (OAGC art. 5). Vellumbox non può verificarlo; registra ciò che dichiarate e il rapporto di conformità lo chiede finché non è dichiarato.</translation>
    </message>
    <message>
        <source>Procedure documentation</source>
        <translation>Documentazione della procedura</translation>
    </message>
    <message>
        <source>Finance folder, Verfahrensdokumentation.md</source>
        <translation>Cartella Finanze, Verfahrensdokumentation.md</translation>
    </message>
    <message>
        <source>Save Template…</source>
        <translation>Salva modello…</translation>
    </message>
    <message>
        <source>The written procedure that GoBD Rz. 151 ff. ask for and GeBüV Art. 4 requires. The template describes what Vellumbox does; fill in the organisational parts and record where the finished document is kept. The template is in German.</source>
        <translation>La procedura scritta che le GoBD (n. 151 segg.) chiedono e che l&apos;OAGC art. 4 prescrive. Il modello descrive ciò che fa Vellumbox; completate le parti organizzative e registrate dove si trova il documento finito. Il modello è in tedesco.</translation>
    </message>
    <message>
        <source>A class sets how long its messages are kept. The longest of the class and the statutory minimum (%1 years) applies.</source>
        <translation>Una classe stabilisce per quanto tempo si conservano i suoi messaggi. Vale il più lungo tra la classe e il minimo di legge (%1 anni).</translation>
    </message>
    <message>
        <source>Use as the default class</source>
        <translation>Usa come classe predefinita</translation>
    </message>
    <message>
        <source>from the end of the year</source>
        <translation>dalla fine dell&apos;anno</translation>
    </message>
    <message>
        <source>from the message date</source>
        <translation>dalla data del messaggio</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Rules are checked in order and the first match wins. Anything that matches nothing gets %1.</source>
        <translation>Le regole vengono verificate in ordine e vale la prima che corrisponde. Ciò che non corrisponde a nessuna riceve %1.</translation>
    </message>
    <message>
        <source>Every message gets the default class, %1.</source>
        <translation>Ogni messaggio riceve la classe predefinita, %1.</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>%1 could not be moved to the Trash.</source>
        <translation>Non è stato possibile spostare %1 nel cestino.</translation>
    </message>
    <message>
        <source>%1 could not be moved to the Trash: %2</source>
        <translation>Non è stato possibile spostare %1 nel cestino: %2</translation>
    </message>
    <message>
        <source>contract</source>
        <translation>contratto</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>Identificatore</translation>
    </message>
    <message>
        <source>Contract</source>
        <translation>Contratto</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Etichetta</translation>
    </message>
    <message>
        <source>The end of the year</source>
        <translation>La fine dell&apos;anno</translation>
    </message>
    <message>
        <source>The date of the message</source>
        <translation>La data del messaggio</translation>
    </message>
    <message>
        <source>Counted from</source>
        <translation>Contato da</translation>
    </message>
    <message numerus="yes">
        <source>Keep for %1 years</source>
        <translation>
            <numerusform>Conserva per %1 anno</numerusform>
            <numerusform>Conserva per %1 anni</numerusform>
        </translation>
    </message>
    <message>
        <source>Invoices from accounting</source>
        <translation>Fatture dalla contabilità</translation>
    </message>
    <message>
        <source>Matches when</source>
        <translation>Corrisponde quando</translation>
    </message>
    <message>
        <source>Mailbox contains</source>
        <translation>La casella contiene</translation>
    </message>
    <message>
        <source>Anyone involved matches</source>
        <translation>Un partecipante corrisponde</translation>
    </message>
    <message>
        <source>address or domain, comma separated</source>
        <translation>indirizzo o dominio, separati da virgole</translation>
    </message>
    <message>
        <source>Subject contains</source>
        <translation>L&apos;oggetto contiene</translation>
    </message>
    <message>
        <source>Has at least one attachment</source>
        <translation>Ha almeno un allegato</translation>
    </message>
    <message>
        <source>All the criteria you fill in must hold; within one field, any entry counts. A rule with nothing filled in matches nothing.</source>
        <translation>Tutti i criteri compilati devono valere; in un campo basta una voce qualsiasi. Una regola senza nulla compilato non corrisponde a nulla.</translation>
    </message>
    <message>
        <source>Remove this mailbox from the list</source>
        <translation>Rimuovi questa casella dall’elenco</translation>
    </message>
    <message>
        <source>No account selected</source>
        <translation>Nessun account selezionato</translation>
    </message>
    <message>
        <source>Choose one on the left, or add the first.</source>
        <translation>Scegline uno a sinistra o aggiungi il primo.</translation>
    </message>
    <message>
        <source>Account Information</source>
        <translation>Informazioni account</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Impostazioni server</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Cronologia</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Indirizzo</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Provider</translation>
    </message>
    <message>
        <source>Imported from</source>
        <translation>Importato da</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>TLS</source>
        <translation>TLS</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Cifratura</translation>
    </message>
    <message>
        <source>Only these mailboxes</source>
        <translation>Solo queste caselle</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Escluse</translation>
    </message>
    <message>
        <source>An empty first list collects every mailbox. Names are matched as the server spells them.</source>
        <translation>Se il primo elenco è vuoto, vengono raccolte tutte le caselle. I nomi vanno scritti come li scrive il server.</translation>
    </message>
    <message>
        <source>Only after</source>
        <translation>Solo dopo</translation>
    </message>
    <message>
        <source>Only before</source>
        <translation>Solo prima</translation>
    </message>
    <message>
        <source>Choose Mailboxes…</source>
        <translation>Scegli caselle…</translation>
    </message>
    <message>
        <source>Last collected</source>
        <translation>Ultima raccolta</translation>
    </message>
    <message>
        <source>Every collection is recorded in the audit chain with what it found, so this figure can be checked against the journal rather than believed.</source>
        <translation>Ogni raccolta è registrata nella catena di audit con ciò che ha trovato, così questo numero può essere verificato nel registro invece di essere preso sulla parola.</translation>
    </message>
    <message>
        <source>Show in the Journal</source>
        <translation>Mostra nel registro</translation>
    </message>
    <message>
        <source>Not archived</source>
        <translation>Non archiviati</translation>
    </message>
    <message>
        <source>Ask Again Next Time</source>
        <translation>Richiedi di nuovo la prossima volta</translation>
    </message>
    <message>
        <source>The server listed these messages and every collection failed to store them; collections no longer ask for them.</source>
        <translation>Il server ha elencato questi messaggi e nessuna raccolta è riuscita a salvarli; le raccolte non li richiedono più.</translation>
    </message>
    <message>
        <source>%1$@, UID %2$@ — last tried %3$@</source>
        <translation>%1$@, UID %2$@ — ultimo tentativo %3$@</translation>
    </message>
    <message>
        <source>Messages the server sent that are not in the archive:</source>
        <translation>Messaggi inviati dal server che non sono nell’archivio:</translation>
    </message>
    <message>
        <source>Asking again for the messages given up…</source>
        <translation>Nuova richiesta dei messaggi abbandonati…</translation>
    </message>
    <message numerus="yes">
        <source>The next collection asks the server again for %@ messages</source>
        <translation>
            <numerusform>La prossima raccolta richiede di nuovo al server %@ messaggio</numerusform>
            <numerusform>La prossima raccolta richiede di nuovo al server %@ messaggi</numerusform>
        </translation>
    </message>
    <message>
        <source>never</source>
        <translation>mai</translation>
    </message>
    <message>
        <source>A password kept in the login keyring. Changing it is done at the sign-in step, where it can be tried against the server.</source>
        <translation>Una password conservata nel portachiavi di accesso. Si cambia nel passaggio di accesso, dove può essere provata sul server.</translation>
    </message>
    <message>
        <source>The saved sign-in has stopped working. This happens when the password changes, when the approval is withdrawn, or after a long spell unused.</source>
        <translation>L’accesso salvato non funziona più. Succede quando la password cambia, quando l’autorizzazione viene revocata o dopo un lungo periodo di inutilizzo.</translation>
    </message>
    <message>
        <source>Signed in at the provider — the archive renews its own access, so scheduled collection keeps working.</source>
        <translation>Accesso effettuato presso il provider: l’archivio rinnova da sé il proprio accesso, così la raccolta pianificata continua a funzionare.</translation>
    </message>
    <message>
        <source>Imported from a file, not collected</source>
        <translation>Importato da un file, non raccolto</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Importato</translation>
    </message>
    <message>
        <source>The saved sign-in has stopped working</source>
        <translation>L’accesso salvato non funziona più</translation>
    </message>
    <message>
        <source>%1$@ · last collected %2$@</source>
        <translation>%1$@ · ultima raccolta %2$@</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Never collected</source>
        <translation>Mai raccolto</translation>
    </message>
    <message>
        <source>No accounts yet</source>
        <translation>Ancora nessun account</translation>
    </message>
    <message>
        <source>Vellumbox collects from mailboxes you add here. Nothing on the server changes.</source>
        <translation>Vellumbox raccoglie dalle caselle che aggiungi qui. Sul server non cambia nulla.</translation>
    </message>
    <message>
        <source>Add an account</source>
        <translation>Aggiungi un account</translation>
    </message>
    <message>
        <source>Remove the selected account</source>
        <translation>Rimuovi l’account selezionato</translation>
    </message>
    <message>
        <source>Collect new messages from the selected account</source>
        <translation>Raccogli i nuovi messaggi dell’account selezionato</translation>
    </message>
    <message>
        <source>Collect Now</source>
        <translation>Raccogli ora</translation>
    </message>
    <message>
        <source>Signed in successfully</source>
        <translation>Accesso riuscito</translation>
    </message>
    <message>
        <source>Could not sign in</source>
        <translation>Impossibile accedere</translation>
    </message>
    <message>
        <source>Reached server</source>
        <translation>Server raggiunto</translation>
    </message>
    <message>
        <source>Signed in</source>
        <translation>Accesso effettuato</translation>
    </message>
    <message>
        <source>Open the Provider&apos;s Instructions…</source>
        <translation>Apri le istruzioni del provider…</translation>
    </message>
    <message>
        <source>Open the Setting…</source>
        <translation>Apri l’impostazione…</translation>
    </message>
    <message>
        <source>Raw error: %1</source>
        <translation>Errore originale: %1</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>%1:%2 · %3</source>
        <translation>%1:%2 · %3</translation>
    </message>
    <message>
        <source>no encryption</source>
        <translation>nessuna cifratura</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Accesso</translation>
    </message>
    <message>
        <source>%1 — EXAMINE and BODY.PEEK only, nothing is marked as read</source>
        <translation>%1 — solo EXAMINE e BODY.PEEK, nulla viene segnato come letto</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>sola lettura</translation>
    </message>
    <message>
        <source>read-write</source>
        <translation>lettura e scrittura</translation>
    </message>
    <message>
        <source>about %1 to archive</source>
        <translation>circa %1 da archiviare</translation>
    </message>
    <message>
        <source>%1 messages, %2 unread</source>
        <translation>%1 messaggi, %2 non letti</translation>
    </message>
    <message>
        <source>Show mailboxes</source>
        <translation>Mostra caselle</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… e altre %1</translation>
    </message>
    <message numerus="yes">
        <source>… and %1 more lines</source>
        <translation>
            <numerusform>… e %1 altra riga</numerusform>
            <numerusform>… e altre %1 righe</numerusform>
        </translation>
    </message>
    <message>
        <source>Filter mailboxes</source>
        <translation>Filtra caselle</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tutte</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nessuna</translation>
    </message>
    <message>
        <source>No mailbox matches “%1”</source>
        <translation>Nessuna casella corrisponde a «%1»</translation>
    </message>
    <message>
        <source>%1 of %2 · %3 messages</source>
        <translation>%1 di %2 · %3 messaggi</translation>
    </message>
    <message>
        <source>Search help</source>
        <translation>Cerca nell’aiuto</translation>
    </message>
    <message>
        <source>Nothing matches</source>
        <translation>Nessun risultato</translation>
    </message>
    <message>
        <source>No help page mentions that.</source>
        <translation>Nessuna pagina dell’aiuto ne parla.</translation>
    </message>
    <message>
        <source>This page has not been written in your language yet, so it is shown in English.</source>
        <translation>Questa pagina non è ancora stata scritta nella tua lingua, perciò è mostrata in inglese.</translation>
    </message>
    <message>
        <source>Stuck on something this does not answer?</source>
        <translation>Bloccato su qualcosa a cui questa pagina non risponde?</translation>
    </message>
    <message>
        <source>Support from </source>
        <translation>Assistenza da </translation>
    </message>
    <message>
        <source>This archive follows the app&apos;s standard for reaching the internet</source>
        <translation>Questo archivio segue lo standard dell’app per l’accesso a Internet</translation>
    </message>
    <message>
        <source>Opening a message may now fetch from other servers</source>
        <translation>L’apertura di un messaggio ora può scaricare contenuti da altri server</translation>
    </message>
    <message>
        <source>Nothing is fetched when a message is opened</source>
        <translation>All’apertura di un messaggio non viene scaricato nulla</translation>
    </message>
    <message>
        <source>Open an archive to change this — the setting belongs to the archive, not to this computer.</source>
        <translation>Apri un archivio per modificarlo — l’impostazione appartiene all’archivio, non a questo computer.</translation>
    </message>
    <message>
        <source>Internet access</source>
        <translation>Accesso a Internet</translation>
    </message>
    <message>
        <source>Standard — as set in the app&apos;s settings</source>
        <translation>Standard — come nelle impostazioni dell’app</translation>
    </message>
    <message>
        <source>Own settings for this archive</source>
        <translation>Impostazioni proprie di questo archivio</translation>
    </message>
    <message>
        <source>With this on, the reading pane behaves like an ordinary mail client. It is also the largest change anyone can make to how this archive behaves: nearly all marketing mail carries a tracking pixel whose only purpose is to report that the message was opened, by whom and when — so reading an archived message becomes visible to its sender, years after it arrived. Scripts, frames and forms stay blocked whichever way this is set; none of them are needed to render mail.</source>
        <translation>Con questa opzione attiva, il pannello di lettura si comporta come un normale programma di posta. È anche il cambiamento più grande che si possa fare al comportamento di questo archivio: quasi tutta la posta pubblicitaria contiene un pixel di tracciamento il cui unico scopo è segnalare che il messaggio è stato aperto, da chi e quando — così la lettura di un messaggio archiviato diventa visibile al mittente, anni dopo il suo arrivo. Script, frame e moduli restano bloccati in ogni caso; nessuno di essi serve per mostrare la posta.</translation>
    </message>
    <message>
        <source>Links open in your browser rather than inside the reading pane, so an archived message is never replaced on screen by a live web page. A link in archived mail is as likely to be a phishing attempt as anything else — it was archived precisely because it arrived.</source>
        <translation>I link si aprono nel browser e non nel pannello di lettura, così un messaggio archiviato non viene mai sostituito sullo schermo da una pagina web dal vivo. Un link nella posta archiviata può essere un tentativo di phishing come qualsiasi altra cosa — è stato archiviato proprio perché è arrivato.</translation>
    </message>
    <message>
        <source>Both are off until turned on here. Looking a picture up means asking a third party about a correspondent: Gravatar receives a hash of the address — which an address has far too little entropy to hide — and BIMI fetches the logo from the sender&apos;s own server, which tells that sender you opened their message. Results are cached, including the absence of a picture, so the same correspondent is never looked up twice.</source>
        <translation>Entrambi restano disattivati finché non vengono attivati qui. Cercare un’immagine significa interrogare una terza parte su un corrispondente: Gravatar riceve un hash dell’indirizzo — che un indirizzo, con troppa poca entropia, non riesce a nascondere — e BIMI scarica il logo dal server del mittente stesso, il che gli rivela che hai aperto il suo messaggio. I risultati vengono memorizzati, anche l’assenza di un’immagine, così lo stesso corrispondente non viene mai cercato due volte.</translation>
    </message>
    <message>
        <source>This archive is kept under a regime where turning this on has to be authorised: a name and a reason are recorded in the audit chain.</source>
        <translation>Questo archivio è tenuto secondo un regime in cui l’attivazione deve essere autorizzata: un nome e un motivo vengono registrati nella catena di audit.</translation>
    </message>
    <message>
        <source>Why this archive may contact a third party for sender pictures</source>
        <translation>Perché questo archivio può contattare terze parti per le immagini dei mittenti</translation>
    </message>
    <message>
        <source>Authorised by</source>
        <translation>Autorizzato da</translation>
    </message>
    <message>
        <source>Under this archive&apos;s regime, Standard means nothing is fetched and links stay closed: the app&apos;s setting is not an authorisation. To turn anything on, give this archive its own settings, with a name and a reason.</source>
        <translation>Con il regime di questo archivio, Standard significa che non viene scaricato nulla e i link restano chiusi: l’impostazione dell’app non è un’autorizzazione. Per attivare qualcosa, dai a questo archivio impostazioni proprie, con un nome e un motivo.</translation>
    </message>
    <message>
        <source>on</source>
        <translation>attivo</translation>
    </message>
    <message>
        <source>off</source>
        <translation>disattivato</translation>
    </message>
    <message>
        <source>Right now that means: remote content %1, links %2, Gravatar %3, BIMI %4. Change the standard for every archive under Settings › Internet.</source>
        <translation>Al momento significa: contenuti remoti %1, link %2, Gravatar %3, BIMI %4. Lo standard per ogni archivio si cambia in Impostazioni › Internet.</translation>
    </message>
    <message>
        <source>open</source>
        <translation>aperti</translation>
    </message>
    <message>
        <source>closed</source>
        <translation>chiusi</translation>
    </message>
    <message>
        <source>Authorised by %1 on %2 — %3</source>
        <translation>Autorizzato da %1 il %2 — %3</translation>
    </message>
    <message>
        <source>The file name as it appeared in the message. Chosen by the sender; not necessarily accurate.</source>
        <translation>Il nome del file come compariva nel messaggio. Scelto dal mittente; non necessariamente corretto.</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>What this file is, as the desktop&apos;s shared MIME database reads it.</source>
        <translation>Che cosa è questo file, secondo il database MIME condiviso del desktop.</translation>
    </message>
    <message>
        <source>MIME type</source>
        <translation>Tipo MIME</translation>
    </message>
    <message>
        <source>Type identifier</source>
        <translation>Identificatore del tipo</translation>
    </message>
    <message>
        <source>The desktop&apos;s own name for this kind of file, from the shared MIME database. Aliases the sender may have used are resolved to it.</source>
        <translation>Il nome che il desktop dà a questo tipo di file, dal database MIME condiviso. Gli alias eventualmente usati dal mittente vengono ricondotti a esso.</translation>
    </message>
    <message>
        <source>Encoded in message</source>
        <translation>Codificato nel messaggio</translation>
    </message>
    <message>
        <source>Inline</source>
        <translation>In linea</translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation>Allegato</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Dimensioni</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Pagine</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Righe</translation>
    </message>
    <message>
        <source>%1 in the first 2 MB</source>
        <translation>%1 nei primi 2 MB</translation>
    </message>
    <message>
        <source>SHA-256 (content)</source>
        <translation>SHA-256 (contenuto)</translation>
    </message>
    <message>
        <source>SHA-256 (as transmitted)</source>
        <translation>SHA-256 (come trasmesso)</translation>
    </message>
    <message>
        <source>Deduplicated</source>
        <translation>Deduplicato</translation>
    </message>
    <message>
        <source>Yes — stored once, shared by every message that carries it</source>
        <translation>Sì – archiviato una sola volta, condiviso da ogni messaggio che lo contiene</translation>
    </message>
    <message>
        <source>No — kept inside the message record</source>
        <translation>No – conservato nel record del messaggio</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixel</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Risoluzione</translation>
    </message>
    <message>
        <source>%1 dpi</source>
        <translation>%1 dpi</translation>
    </message>
    <message>
        <source>Colour model</source>
        <translation>Modello di colore</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Mirrored</source>
        <translation>Specchiata</translation>
    </message>
    <message>
        <source>Rotated 180°</source>
        <translation>Ruotata di 180°</translation>
    </message>
    <message>
        <source>Rotated 90° clockwise</source>
        <translation>Ruotata di 90° in senso orario</translation>
    </message>
    <message>
        <source>Rotated 90° anticlockwise</source>
        <translation>Ruotata di 90° in senso antiorario</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Profondità</translation>
    </message>
    <message>
        <source>%1 bits per channel</source>
        <translation>%1 bit per canale</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientamento</translation>
    </message>
    <message>
        <source>The capture time comes from the picture, not from the message. A photograph taken long before — or after — the mail it arrived in is worth noticing.</source>
        <translation>L’ora dello scatto proviene dall’immagine, non dal messaggio. Una foto scattata molto prima – o dopo – l’e-mail con cui è arrivata merita attenzione.</translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation>Coordinate</translation>
    </message>
    <message>
        <source>Show on a Map</source>
        <translation>Mostra su una mappa</translation>
    </message>
    <message>
        <source>Coordinates left in the picture by the camera. This is personal data: it belongs in the answer to a subject-access request, and opening a map for it contacts OpenStreetMap.</source>
        <translation>Coordinate lasciate nell’immagine dalla fotocamera. Sono dati personali: rientrano nella risposta a una richiesta di accesso, e aprire una mappa per esse contatta OpenStreetMap.</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autore</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Didascalia</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Parole chiave</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Oggetto</translation>
    </message>
    <message>
        <source>MIME section</source>
        <translation>Sezione MIME</translation>
    </message>
    <message>
        <source>Where this part sits inside the message, numbered as RFC 3501 does.</source>
        <translation>Dove si trova questa parte nel messaggio, numerata come fa la RFC 3501.</translation>
    </message>
    <message>
        <source>Message SHA-256</source>
        <translation>SHA-256 del messaggio</translation>
    </message>
    <message>
        <source>Keep until</source>
        <translation>Conservare fino al</translation>
    </message>
    <message>
        <source>Also in one other message</source>
        <translation>Anche in un altro messaggio</translation>
    </message>
    <message>
        <source>Also in %1 other messages</source>
        <translation>Anche in altri %1 messaggi</translation>
    </message>
    <message>
        <source>Show this message</source>
        <translation>Mostra questo messaggio</translation>
    </message>
    <message>
        <source>The same file, byte for byte. It is stored once and shared, so the copies cost no extra space.</source>
        <translation>Lo stesso file, byte per byte. È archiviato una sola volta e condiviso, quindi le copie non occupano spazio aggiuntivo.</translation>
    </message>
    <message>
        <source>Information: %1</source>
        <translation>Informazioni: %1</translation>
    </message>
    <message>
        <source>Save Attachment</source>
        <translation>Salva allegato</translation>
    </message>
    <message>
        <source>Unpacked from %1 · %2 · %3</source>
        <translation>Estratto da %1 · %2 · %3</translation>
    </message>
    <message>
        <source>Cannot open this file</source>
        <translation>Impossibile aprire questo file</translation>
    </message>
    <message>
        <source>It could not be written out for preview.</source>
        <translation>Non è stato possibile scriverlo per l’anteprima.</translation>
    </message>
    <message>
        <source>Preview %1 — or drag it out</source>
        <translation>Anteprima di %1 – o trascinalo fuori</translation>
    </message>
    <message>
        <source>Show Information</source>
        <translation>Mostra informazioni</translation>
    </message>
    <message>
        <source>%1 — unpacked from %2</source>
        <translation>%1 – estratto da %2</translation>
    </message>
    <message>
        <source>Packed inside %1</source>
        <translation>Contenuto in %1</translation>
    </message>
    <message>
        <source>Could not extract: %@</source>
        <translation>Impossibile estrarre: %@</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Immagine</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Messaggio</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Contenuto</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Immagine</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Taken with</source>
        <translation>Scattata con</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Fotocamera</translation>
    </message>
    <message>
        <source>Lens</source>
        <translation>Obiettivo</translation>
    </message>
    <message>
        <source>Taken</source>
        <translation>Scattata</translation>
    </message>
    <message>
        <source>Digitised</source>
        <translation>Digitalizzata</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Esposizione</translation>
    </message>
    <message>
        <source>Aperture</source>
        <translation>Apertura</translation>
    </message>
    <message>
        <source>Focal length</source>
        <translation>Lunghezza focale</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Dove</translation>
    </message>
    <message>
        <source>Described as</source>
        <translation>Descritto come</translation>
    </message>
    <message>
        <source>This attachment could not be extracted.</source>
        <translation>Impossibile estrarre questo allegato.</translation>
    </message>
    <message>
        <source>This file</source>
        <translation>Questo file</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annullato</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Quando</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>Ripetizione</translation>
    </message>
    <message>
        <source>Organiser</source>
        <translation>Organizzatore</translation>
    </message>
    <message>
        <source>Attendees (%1)</source>
        <translation>Partecipanti (%1)</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Promemoria</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Not stated</source>
        <translation>Non indicato</translation>
    </message>
    <message>
        <source> — all day</source>
        <translation> — tutto il giorno</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 minuto</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 minuti</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 ora</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 ore</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>No reason was given</source>
        <translation>Nessun motivo indicato</translation>
    </message>
    <message>
        <source>participants: %@</source>
        <translation>partecipanti: %@</translation>
    </message>
    <message>
        <source>mailboxes: %@</source>
        <translation>caselle: %@</translation>
    </message>
    <message>
        <source>terms: %@</source>
        <translation>termini: %@</translation>
    </message>
    <message>
        <source>from %@</source>
        <translation>dal %@</translation>
    </message>
    <message>
        <source>to %@</source>
        <translation>al %@</translation>
    </message>
    <message>
        <source>one pinned message</source>
        <translation>un messaggio fissato</translation>
    </message>
    <message>
        <source>%@ pinned messages</source>
        <translation>%@ messaggi fissati</translation>
    </message>
    <message>
        <source>no criteria</source>
        <translation>nessun criterio</translation>
    </message>
    <message>
        <source>Report only — never delete anything</source>
        <translation>Solo segnalare — non eliminare mai nulla</translation>
    </message>
    <message>
        <source>Allow manual disposal after review</source>
        <translation>Consentire l’eliminazione manuale dopo la verifica</translation>
    </message>
    <message>
        <source>SEC 17a-4 requires a duplicate copy on separate media — configure a mirror target.</source>
        <translation>SEC 17a-4 richiede una copia duplicata su un supporto separato — configura una destinazione di copia.</translation>
    </message>
    <message>
        <source>Classification rules: %@</source>
        <translation>Regole di classificazione: %@</translation>
    </message>
    <message>
        <source>Nothing is ever deleted on a schedule — there is no automatic disposal in any setting.</source>
        <translation>Nulla viene mai eliminato secondo una pianificazione — nessuna impostazione prevede l’eliminazione automatica.</translation>
    </message>
    <message>
        <source>Disposal: %@</source>
        <translation>Eliminazione: %@</translation>
    </message>
    <message>
        <source>Crypto-shredding for erasure requests: %@</source>
        <translation>Cancellazione crittografica per le richieste di cancellazione: %@</translation>
    </message>
    <message>
        <source>WORM enforcement: %@</source>
        <translation>Protezione WORM: %@</translation>
    </message>
    <message>
        <source>Minimum retention: %@</source>
        <translation>Conservazione minima: %@</translation>
    </message>
    <message>
        <source>Regimes: %@</source>
        <translation>Regimi: %@</translation>
    </message>
    <message>
        <source>Regimes: none</source>
        <translation>Regimi: nessuno</translation>
    </message>
    <message>
        <source>Expired messages are listed so you can see what is past its period. Nothing is ever deleted.</source>
        <translation>I messaggi scaduti sono elencati perché si veda che cosa ha superato il periodo. Non viene mai eliminato nulla.</translation>
    </message>
    <message>
        <source>Expired messages may be disposed of by a named person after review. Nothing happens on a schedule.</source>
        <translation>I messaggi scaduti possono essere eliminati da una persona nominata dopo la verifica. Nulla avviene in base a una pianificazione.</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages examined</source>
        <translation>
            <numerusform>%@ messaggio esaminato</numerusform>
            <numerusform>%@ messaggi esaminati</numerusform>
        </translation>
    </message>
    <message>
        <source>%@ held back by a legal hold</source>
        <translation>%@ trattenuti da un blocco legale</translation>
    </message>
    <message>
        <source>next reaches the end of its period on %@</source>
        <translation>il prossimo raggiunge la fine del periodo il %@</translation>
    </message>
    <message>
        <source>%@ within 90 days</source>
        <translation>%@ entro 90 giorni</translation>
    </message>
    <message>
        <source>nothing in the archive has an expiry date yet</source>
        <translation>nulla nell’archivio ha ancora una data di scadenza</translation>
    </message>
    <message>
        <source>All %@</source>
        <translation>Tutto: %@</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Tutto</translation>
    </message>
    <message numerus="yes">
        <source>Erased %@ messages</source>
        <translation>
            <numerusform>%@ messaggio cancellato</numerusform>
            <numerusform>%@ messaggi cancellati</numerusform>
        </translation>
    </message>
    <message>
        <source>, %@ kept under legal hold</source>
        <translation>, %@ mantenuti sotto blocco legale</translation>
    </message>
    <message>
        <source>Nothing was erased</source>
        <translation>Non è stato cancellato nulla</translation>
    </message>
    <message>
        <source>The erasure did not finish</source>
        <translation>La cancellazione non è stata completata</translation>
    </message>
    <message>
        <source>Nothing was disposed of</source>
        <translation>Non è stato smaltito nulla</translation>
    </message>
    <message>
        <source>The disposal did not finish</source>
        <translation>Lo smaltimento non è stato completato</translation>
    </message>
    <message>
        <source>, %@ kept: stored unencrypted, with no key to destroy</source>
        <translation>, %@ mantenuti: conservati non cifrati, senza chiave da distruggere</translation>
    </message>
    <message numerus="yes">
        <source>%@ of the messages past their period were stored unencrypted, before crypto-shredding was turned on: they have no key to destroy, so they cannot be disposed of and stay in the archive until the archive is converted: “Convert to Another Format…” stores every message encrypted in the new archive, where they can be disposed of.</source>
        <translation>
            <numerusform>Uno dei messaggi con il periodo scaduto è stato conservato non cifrato, prima che il crypto-shredding fosse attivato: non ha alcuna chiave da distruggere, quindi non può essere smaltito e resta nell&apos;archivio finché l&apos;archivio non viene convertito: «Converti in un altro formato…» conserva ogni messaggio cifrato nel nuovo archivio, dove può essere smaltito.</numerusform>
            <numerusform>%@ dei messaggi con il periodo scaduto sono stati conservati non cifrati, prima che il crypto-shredding fosse attivato: non hanno alcuna chiave da distruggere, quindi non possono essere smaltiti e restano nell&apos;archivio finché l&apos;archivio non viene convertito: «Converti in un altro formato…» conserva ogni messaggio cifrato nel nuovo archivio, dove possono essere smaltiti.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ of these were stored unencrypted, before crypto-shredding was turned on: they have no key to destroy, so they cannot be erased and stay in the archive until the archive is converted: “Convert to Another Format…” stores every message encrypted in the new archive, where they can be erased.</source>
        <translation>
            <numerusform>Uno di questi è stato conservato non cifrato, prima che il crypto-shredding fosse attivato: non ha alcuna chiave da distruggere, quindi non può essere cancellato e resta nell&apos;archivio finché l&apos;archivio non viene convertito: «Converti in un altro formato…» conserva ogni messaggio cifrato nel nuovo archivio, dove può essere cancellato.</numerusform>
            <numerusform>%@ di questi sono stati conservati non cifrati, prima che il crypto-shredding fosse attivato: non hanno alcuna chiave da distruggere, quindi non possono essere cancellati e restano nell&apos;archivio finché l&apos;archivio non viene convertito: «Converti in un altro formato…» conserva ogni messaggio cifrato nel nuovo archivio, dove possono essere cancellati.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Hold &quot;%@&quot; covers %@ messages</source>
        <translation>
            <numerusform>Il blocco «%@» copre %@ messaggio</numerusform>
            <numerusform>Il blocco «%@» copre %@ messaggi</numerusform>
        </translation>
    </message>
    <message>
        <source>Released hold &quot;%@&quot;</source>
        <translation>Blocco «%@» revocato</translation>
    </message>
    <message numerus="yes">
        <source>Disposed of %@ messages</source>
        <translation>
            <numerusform>%@ messaggio eliminato</numerusform>
            <numerusform>%@ messaggi eliminati</numerusform>
        </translation>
    </message>
    <message>
        <source>, %@ no longer expired</source>
        <translation>, %@ non più scaduti</translation>
    </message>
    <message>
        <source>Retention policy updated — %@</source>
        <translation>Criterio di conservazione aggiornato — %@</translation>
    </message>
    <message>
        <source>Reclassified: %@. Nothing was deleted.</source>
        <translation>Riclassificato: %@. Nulla è stato eliminato.</translation>
    </message>
    <message>
        <source>Set up automatic collection</source>
        <translation>Configurare la raccolta automatica</translation>
    </message>
    <message>
        <source>Record it in the policy</source>
        <translation>Registrarlo nel criterio</translation>
    </message>
    <message>
        <source>Run a control now</source>
        <translation>Eseguire ora un controllo</translation>
    </message>
    <message>
        <source>Seal now</source>
        <translation>Sigilla ora</translation>
    </message>
    <message>
        <source>Entry #%1 · %2</source>
        <translation>Voce n. %1 · %2</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Chi</translation>
    </message>
    <message>
        <source>Recorded with the entry</source>
        <translation>Registrato con la voce</translation>
    </message>
    <message>
        <source>Place in the chain</source>
        <translation>Posizione nella catena</translation>
    </message>
    <message>
        <source>Digest of the entry before</source>
        <translation>Impronta della voce precedente</translation>
    </message>
    <message>
        <source>Digest of this entry</source>
        <translation>Impronta di questa voce</translation>
    </message>
    <message>
        <source>Each entry is hashed together with the one before it, so altering or removing any entry changes the digest of every entry after it. That is what makes the chain evidence rather than a log.</source>
        <translation>Ogni voce viene sottoposta a hash insieme a quella precedente: modificare o rimuovere una voce cambia l’impronta di tutte quelle successive. È questo che rende la catena una prova e non un semplice registro.</translation>
    </message>
    <message>
        <source>Which entries to show</source>
        <translation>Quali voci mostrare</translation>
    </message>
    <message>
        <source>Search the journal</source>
        <translation>Cerca nel registro</translation>
    </message>
    <message>
        <source>One entry</source>
        <translation>Una voce</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 voci</translation>
    </message>
    <message>
        <source>Newest %1 entries</source>
        <translation>Le %1 voci più recenti</translation>
    </message>
    <message>
        <source>All %1</source>
        <translation>Tutto: %1</translation>
    </message>
    <message>
        <source>    %1</source>
        <translation>    %1</translation>
    </message>
    <message>
        <source>Show Details</source>
        <translation>Mostra dettagli</translation>
    </message>
    <message>
        <source>Copy Entry</source>
        <translation>Copia voce</translation>
    </message>
    <message>
        <source>Copy Digest</source>
        <translation>Copia impronta</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Verifica</translation>
    </message>
    <message>
        <source>Deep Verify</source>
        <translation>Verifica approfondita</translation>
    </message>
    <message>
        <source>Re-read and re-hash every message</source>
        <translation>Rileggere e ricalcolare l’hash di ogni messaggio</translation>
    </message>
    <message>
        <source>Seal Now</source>
        <translation>Sigilla ora</translation>
    </message>
    <message>
        <source>Policy</source>
        <translation>Criterio</translation>
    </message>
    <message>
        <source>No report yet</source>
        <translation>Nessun rapporto finora</translation>
    </message>
    <message>
        <source>Run a verification to produce one.</source>
        <translation>Eseguire una verifica per produrne uno.</translation>
    </message>
    <message>
        <source>Minimum retention %1 years</source>
        <translation>Conservazione minima %1 anni</translation>
    </message>
    <message>
        <source>write protection on</source>
        <translation>protezione da scrittura attiva</translation>
    </message>
    <message>
        <source>write protection off</source>
        <translation>protezione da scrittura disattivata</translation>
    </message>
    <message>
        <source>erasure possible by crypto-shredding</source>
        <translation>cancellazione possibile tramite crypto-shredding</translation>
    </message>
    <message>
        <source>erasure not configured</source>
        <translation>cancellazione non configurata</translation>
    </message>
    <message>
        <source>One check failed</source>
        <translation>Un controllo non superato</translation>
    </message>
    <message>
        <source>%1 checks failed</source>
        <translation>%1 controlli non superati</translation>
    </message>
    <message>
        <source>Technically sound · one requirement outstanding</source>
        <translation>Tecnicamente a posto · un requisito in sospeso</translation>
    </message>
    <message>
        <source>Technically sound · %1 requirements outstanding</source>
        <translation>Tecnicamente a posto · %1 requisiti in sospeso</translation>
    </message>
    <message>
        <source>The outstanding items are organisational. No program can satisfy them, and this one does not claim to.</source>
        <translation>I punti in sospeso sono organizzativi. Nessun programma può soddisfarli, e questo non pretende di farlo.</translation>
    </message>
    <message>
        <source>Generated %1</source>
        <translation>Generato il %1</translation>
    </message>
    <message>
        <source>messages</source>
        <translation>messaggi</translation>
    </message>
    <message>
        <source>nothing stored yet</source>
        <translation>ancora nulla di archiviato</translation>
    </message>
    <message>
        <source>of original size</source>
        <translation>della dimensione originale</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Controlli</translation>
    </message>
    <message>
        <source>Chain head</source>
        <translation>Testa della catena</translation>
    </message>
    <message>
        <source>Latest seal</source>
        <translation>Ultimo sigillo</translation>
    </message>
    <message>
        <source>#%1 · %2 · %3 entries · %4</source>
        <translation>n. %1 · %2 · %3 voci · %4</translation>
    </message>
    <message>
        <source>Signing key</source>
        <translation>Chiave di firma</translation>
    </message>
    <message>
        <source>Active holds</source>
        <translation>Blocchi attivi</translation>
    </message>
    <message>
        <source>Expiring ≤ 90 days</source>
        <translation>Scadenza ≤ 90 giorni</translation>
    </message>
    <message>
        <source>An export carries this report, the full audit journal and every seal, so an examiner can verify the archive without this app.</source>
        <translation>Un’esportazione contiene questo rapporto, l’intero registro di audit e ogni sigillo, così un esaminatore può verificare l’archivio senza questa app.</translation>
    </message>
    <message>
        <source>Audit chain</source>
        <translation>Catena di audit</translation>
    </message>
    <message>
        <source>Entries shown</source>
        <translation>Voci mostrate</translation>
    </message>
    <message>
        <source>Oldest shown</source>
        <translation>Più vecchia mostrata</translation>
    </message>
    <message>
        <source>Newest shown</source>
        <translation>Più recente mostrata</translation>
    </message>
    <message>
        <source>Every entry carries the digest of the one before it, so an entry cannot be altered or removed without breaking every entry after it. The chain lives outside the database and survives its loss.</source>
        <translation>Ogni voce porta l’impronta di quella precedente, quindi una voce non può essere modificata o rimossa senza spezzare tutte quelle successive. La catena sta fuori dal database e sopravvive alla sua perdita.</translation>
    </message>
    <message>
        <source>Verify the chain now</source>
        <translation>Verifica ora la catena</translation>
    </message>
    <message>
        <source>Legal holds</source>
        <translation>Blocchi legali</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Attivi</translation>
    </message>
    <message>
        <source>Released</source>
        <translation>Revocati</translation>
    </message>
    <message>
        <source>Messages frozen</source>
        <translation>Messaggi congelati</translation>
    </message>
    <message>
        <source>Nothing is frozen. Messages are disposable once their retention period ends and someone approves it.</source>
        <translation>Nulla è congelato. I messaggi possono essere eliminati quando il periodo di conservazione finisce e qualcuno lo approva.</translation>
    </message>
    <message>
        <source>A message under an active hold cannot be disposed of and cannot be erased on request, whatever its retention period says. Releasing a hold is recorded in the audit chain like everything else.</source>
        <translation>Un messaggio sotto un blocco attivo non può essere eliminato né cancellato su richiesta, qualunque sia il suo periodo di conservazione. La revoca di un blocco viene registrata nella catena di audit come tutto il resto.</translation>
    </message>
    <message>
        <source>covers nothing — no criteria recorded</source>
        <translation>non copre nulla — nessun criterio registrato</translation>
    </message>
    <message>
        <source>Minimum period</source>
        <translation>Periodo minimo</translation>
    </message>
    <message>
        <source>On expiry</source>
        <translation>Alla scadenza</translation>
    </message>
    <message>
        <source>report only</source>
        <translation>solo segnalare</translation>
    </message>
    <message>
        <source>manual approval</source>
        <translation>approvazione manuale</translation>
    </message>
    <message>
        <source>Past their period</source>
        <translation>Periodo superato</translation>
    </message>
    <message>
        <source>An elapsed period is permission to dispose, not an instruction. Nothing is ever deleted automatically, in any configuration. Disposal takes a named approval and a typed confirmation, and each message is re-checked against its holds at that moment.</source>
        <translation>Un periodo trascorso è un permesso di eliminare, non un’istruzione. Nulla viene mai eliminato automaticamente, in nessuna configurazione. L’eliminazione richiede un’approvazione nominativa e una conferma digitata, e ogni messaggio viene ricontrollato in quel momento rispetto ai suoi blocchi.</translation>
    </message>
    <message>
        <source>Pick a sender to see everything they appear in — as the sender, a recipient or in copy.</source>
        <translation>Scegliere un mittente per vedere tutto ciò in cui compare — come mittente, destinatario o in copia.</translation>
    </message>
    <message numerus="yes">
        <source>Dispose of %1 messages</source>
        <translation>
            <numerusform>Eliminare %1 messaggio</numerusform>
            <numerusform>Eliminare %1 messaggi</numerusform>
        </translation>
    </message>
    <message>
        <source>These are the messages you just reviewed, all past their retention period and none under a legal hold. Their content keys will be destroyed, which makes the bodies unrecoverable; the pack files and the audit chain are left untouched. Each message is re-checked at the moment of disposal, so anything placed under a hold since the review is skipped.</source>
        <translation>Sono i messaggi appena esaminati, tutti oltre il periodo di conservazione e nessuno sotto blocco legale. Le loro chiavi di contenuto saranno distrutte, rendendo i contenuti irrecuperabili; i file di pacchetto e la catena di audit restano intatti. Ogni messaggio viene ricontrollato al momento dell’eliminazione, quindi tutto ciò che è stato posto sotto blocco dopo la verifica viene saltato.</translation>
    </message>
    <message>
        <source>Annual disposal, approved by management on …</source>
        <translation>Eliminazione annuale, approvata dalla direzione il …</translation>
    </message>
    <message>
        <source>Type %1 to confirm</source>
        <translation>Digitare %1 per confermare</translation>
    </message>
    <message>
        <source>Dispose</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>New Hold</source>
        <translation>Nuovo blocco</translation>
    </message>
    <message>
        <source>Nothing is under legal hold</source>
        <translation>Nulla è sotto blocco legale</translation>
    </message>
    <message>
        <source>A hold freezes the messages it covers. While it is active they cannot be disposed of when their retention period ends, and an erasure request is refused for them — which is what Art. 17(3)(e) GDPR provides for.</source>
        <translation>Un blocco congela i messaggi che copre. Finché è attivo non possono essere eliminati alla fine del periodo di conservazione, e una richiesta di cancellazione viene respinta per essi — come prevede l’art. 17, par. 3, lett. e del GDPR.</translation>
    </message>
    <message>
        <source>What a hold covers</source>
        <translation>Che cosa copre un blocco</translation>
    </message>
    <message>
        <source>People</source>
        <translation>Persone</translation>
    </message>
    <message>
        <source>every message to, from or copying the addresses you name — a person usually has more than one</source>
        <translation>ogni messaggio verso, da o in copia agli indirizzi indicati — una persona di solito ne ha più di uno</translation>
    </message>
    <message>
        <source>everything filed in the mailboxes you choose</source>
        <translation>tutto ciò che è archiviato nelle caselle scelte</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Parole</translation>
    </message>
    <message>
        <source>messages mentioning the terms you give</source>
        <translation>i messaggi che menzionano i termini indicati</translation>
    </message>
    <message>
        <source>Named messages</source>
        <translation>Messaggi specifici</translation>
    </message>
    <message>
        <source>specific messages, pinned individually</source>
        <translation>messaggi specifici, fissati singolarmente</translation>
    </message>
    <message>
        <source>Give more than one kind and they narrow each other: these people, in this mailbox, about this matter.</source>
        <translation>Più tipi insieme si restringono a vicenda: queste persone, in questa casella, su questa questione.</translation>
    </message>
    <message>
        <source>A hold is recorded in the audit chain when it is placed and again when it is released, with who placed it and why. Its criteria are recorded too, so it comes back unchanged if the catalog is ever rebuilt.</source>
        <translation>Un blocco viene registrato nella catena di audit quando è posto e di nuovo quando è revocato, con chi l’ha posto e perché. Anche i suoi criteri sono registrati, così torna invariato se il catalogo viene ricostruito.</translation>
    </message>
    <message>
        <source>Place a Hold…</source>
        <translation>Porre un blocco…</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Revoca</translation>
    </message>
    <message>
        <source>released %1</source>
        <translation>revocato il %1</translation>
    </message>
    <message>
        <source>Custodian %1 · placed %2</source>
        <translation>Custode %1 · posto il %2</translation>
    </message>
    <message>
        <source>Release “%1”</source>
        <translation>Revoca «%1»</translation>
    </message>
    <message>
        <source>Releasing a hold is recorded in the audit chain. Messages it covered fall back under the normal retention schedule.</source>
        <translation>La revoca di un blocco viene registrata nella catena di audit. I messaggi coperti tornano sotto il normale calendario di conservazione.</translation>
    </message>
    <message>
        <source>Matter closed, settlement signed, …</source>
        <translation>Questione chiusa, transazione firmata, …</translation>
    </message>
    <message>
        <source>Edit Policy…</source>
        <translation>Modifica criterio…</translation>
    </message>
    <message>
        <source>Dispose Reviewed Messages…</source>
        <translation>Elimina messaggi esaminati…</translation>
    </message>
    <message>
        <source>Disposal is off — this archive never deletes</source>
        <translation>L’eliminazione è disattivata — questo archivio non elimina mai</translation>
    </message>
    <message numerus="yes">
        <source>%1 messages have passed their retention period</source>
        <translation>
            <numerusform>%1 messaggio ha superato il periodo di conservazione</numerusform>
            <numerusform>%1 messaggi hanno superato il periodo di conservazione</numerusform>
        </translation>
    </message>
    <message>
        <source>Checked at %1</source>
        <translation>Controllato alle %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Riepilogo</translation>
    </message>
    <message>
        <source>Past their retention period</source>
        <translation>Periodo di conservazione superato</translation>
    </message>
    <message>
        <source>Past their period, not held</source>
        <translation>Periodo superato, non trattenuti</translation>
    </message>
    <message>
        <source>Held back by a legal hold</source>
        <translation>Trattenuti da un blocco legale</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nessuna</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>Controllato</translation>
    </message>
    <message>
        <source>Past its period — showing %1 of %2</source>
        <translation>Periodo superato — mostrati %1 di %2</translation>
    </message>
    <message>
        <source>Past its period</source>
        <translation>Periodo superato</translation>
    </message>
    <message>
        <source>%1 · sent %2 · %3</source>
        <translation>%1 · inviato %2 · %3</translation>
    </message>
    <message>
        <source>expired %1</source>
        <translation>scaduto il %1</translation>
    </message>
    <message>
        <source>Kept under a legal hold</source>
        <translation>Mantenuti sotto blocco legale</translation>
    </message>
    <message>
        <source>Working out what has passed its statutory retention…</source>
        <translation>Calcolo di che cosa ha superato il periodo di conservazione legale…</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continua</translation>
    </message>
    <message>
        <source>Check the Sign-In</source>
        <translation>Verifica l’accesso</translation>
    </message>
    <message>
        <source>Continue Anyway</source>
        <translation>Continua comunque</translation>
    </message>
    <message>
        <source>Start Sync</source>
        <translation>Avvia sincronizzazione</translation>
    </message>
    <message>
        <source>Add Without Collecting</source>
        <translation>Aggiungi senza raccogliere</translation>
    </message>
    <message>
        <source>IMAP account</source>
        <translation>Account IMAP</translation>
    </message>
    <message>
        <source>%@ did not say which mailbox this is.</source>
        <translation>%@ non ha indicato di quale casella si tratta.</translation>
    </message>
    <message>
        <source>The sign-in could not be used.</source>
        <translation>L’accesso non ha potuto essere usato.</translation>
    </message>
    <message>
        <source>%@ mailboxes, %@ messages.</source>
        <translation>%@ caselle, %@ messaggi.</translation>
    </message>
    <message>
        <source>Hello

I would like to archive my mailbox with Vellumbox. The application has to be approved once for our organisation before anyone can sign in.

Please open this link and approve it:

</source>
        <translation>Buongiorno

Vorrei archiviare la mia casella con Vellumbox. L’applicazione deve essere approvata una volta per la nostra organizzazione prima che chiunque possa accedere.

Apra questo link e la approvi:

</translation>
    </message>
    <message>
        <source>

Vellumbox reads mailboxes and never writes to them. Microsoft offers no read-only permission for IMAP, which is why the approval screen mentions write access.

More about the application: </source>
        <translation>

Vellumbox legge le caselle e non vi scrive mai. Microsoft non offre un’autorizzazione di sola lettura per IMAP; per questo la pagina di approvazione menziona l’accesso in scrittura.

Maggiori informazioni sull’applicazione: </translation>
    </message>
    <message>
        <source>Approval for Vellumbox</source>
        <translation>Approvazione di Vellumbox</translation>
    </message>
    <message>
        <source>Sign-in</source>
        <translation>Accesso</translation>
    </message>
    <message>
        <source>Sync IMAP Account</source>
        <translation>Sincronizza account IMAP</translation>
    </message>
    <message>
        <source>Messages are downloaded and archived. Nothing on the server changes: the mailbox is opened with EXAMINE, bodies are fetched with BODY.PEEK so no message is marked as read, and the connection refuses to send any command that would modify a mailbox.</source>
        <translation>I messaggi vengono scaricati e archiviati. Sul server non cambia nulla: la casella viene aperta con EXAMINE, i contenuti vengono letti con BODY.PEEK così nessun messaggio risulta letto, e la connessione rifiuta qualsiasi comando che modificherebbe una casella.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Prova connessione</translation>
    </message>
    <message>
        <source>New account…</source>
        <translation>Nuovo account…</translation>
    </message>
    <message>
        <source>Last synced %1 — only new messages will be fetched.</source>
        <translation>Ultima sincronizzazione %1 — verranno scaricati solo i messaggi nuovi.</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>Indirizzo e-mail</translation>
    </message>
    <message>
        <source>Recognised from the address. Choose another if it is wrong.</source>
        <translation>Riconosciuto dall’indirizzo. Scegline un altro se non è corretto.</translation>
    </message>
    <message>
        <source>Recognised from the MX records of %1 — the servers that receive its mail. Choose another if it is wrong.</source>
        <translation>Riconosciuto dai record MX di %1 — i server che ne ricevono la posta. Scegline un altro se non è corretto.</translation>
    </message>
    <message>
        <source>Asking %1 who receives its mail…</source>
        <translation>Si chiede a %1 chi ne riceve la posta…</translation>
    </message>
    <message>
        <source>Sign in with a provider</source>
        <translation>Accedi con un provider</translation>
    </message>
    <message>
        <source>Signed in to %1 as %2</source>
        <translation>Accesso a %1 come %2</translation>
    </message>
    <message>
        <source>Collecting the mailbox %1 with this sign-in.</source>
        <translation>Con questo accesso si raccoglie la casella %1.</translation>
    </message>
    <message>
        <source>The archive renews its own access, so scheduled collection keeps working.</source>
        <translation>L’archivio rinnova da sé il proprio accesso, così la raccolta pianificata continua a funzionare.</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>A free Outlook.com mailbox answers IMAP only once it is switched on, under Settings, Mail, Forwarding and IMAP. The mailbox works in a browser either way, so this is easy to miss.</source>
        <translation>Una casella Outlook.com gratuita risponde via IMAP solo dopo averlo attivato, in Impostazioni, Posta, Inoltro e IMAP. Nel browser la casella funziona comunque, per cui è facile non accorgersene.</translation>
    </message>
    <message>
        <source>Signed in to %1, but it did not say which mailbox</source>
        <translation>Accesso a %1 eseguito, ma senza indicare la casella</translation>
    </message>
    <message>
        <source>Type the address below. The sign-in already made is kept and used for it.</source>
        <translation>Digita l’indirizzo qui sotto. L’accesso già eseguito viene conservato e usato per esso.</translation>
    </message>
    <message>
        <source>Sign in with %1</source>
        <translation>Accedi con %1</translation>
    </message>
    <message>
        <source>Connects %1. The sign-in happens on %2&apos;s own page — this app never sees the password, and the connection survives a password change.</source>
        <translation>Collega %1. L’accesso avviene sulla pagina di %2 — questa app non vede mai la password e la connessione sopravvive a un cambio di password.</translation>
    </message>
    <message>
        <source>Sign In…</source>
        <translation>Accedi…</translation>
    </message>
    <message>
        <source>A work or school account usually has to be approved once</source>
        <translation>Un account aziendale o scolastico di solito va approvato una volta</translation>
    </message>
    <message>
        <source>Most %1 organisations do not let one person grant mailbox access for themselves. An administrator approves Vellumbox once and it then works for everybody. A personal account needs none of this.</source>
        <translation>La maggior parte delle organizzazioni %1 non permette a una persona di concedersi da sola l’accesso alla casella. Un amministratore approva Vellumbox una volta e poi funziona per tutti. Un account personale non ne ha bisogno.</translation>
    </message>
    <message>
        <source>Open the Approval Page…</source>
        <translation>Apri la pagina di approvazione…</translation>
    </message>
    <message>
        <source>What an Administrator Has to Do…</source>
        <translation>Cosa deve fare un amministratore…</translation>
    </message>
    <message>
        <source>Your organisation has to approve Vellumbox once</source>
        <translation>La tua organizzazione deve approvare Vellumbox una volta</translation>
    </message>
    <message>
        <source>%1 does not let one person grant mailbox access for themselves. An administrator opens the link below and approves it once, for everybody. After that this sign-in works normally.</source>
        <translation>%1 non permette a una persona di concedersi da sola l’accesso alla casella. Un amministratore apre il link qui sotto e lo approva una volta, per tutti. Dopo questo accesso funziona normalmente.</translation>
    </message>
    <message>
        <source>Email the Administrator…</source>
        <translation>Scrivi all’amministratore…</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiato</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copia link</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Apri link</translation>
    </message>
    <message>
        <source>Open Myself</source>
        <translation>Apri io stesso</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>The link ends on a page that fails to load. The approval is recorded before that happens.</source>
        <translation>Il link termina su una pagina che non si carica. L’approvazione viene registrata prima.</translation>
    </message>
    <message>
        <source>Credentials</source>
        <translation>Credenziali</translation>
    </message>
    <message>
        <source>Signed in with %1 — there is no password to enter. The connection uses a token the archive renews itself.</source>
        <translation>Accesso con %1 — non c’è alcuna password da inserire. La connessione usa un token che l’archivio rinnova da sé.</translation>
    </message>
    <message>
        <source>No password is entered here. %1 refuses one for IMAP whatever it is.</source>
        <translation>Qui non si inserisce alcuna password. %1 la rifiuta per IMAP, qualunque sia.</translation>
    </message>
    <message>
        <source>Enter a server and password myself…</source>
        <translation>Inserisci io server e password…</translation>
    </message>
    <message>
        <source>Without TLS your password and mail travel in the clear. Use port 993 unless this is a local test server.</source>
        <translation>Senza TLS password e posta viaggiano in chiaro. Usa la porta 993, a meno che sia un server di prova locale.</translation>
    </message>
    <message>
        <source>%1 does not accept your account password here</source>
        <translation>%1 qui non accetta la password dell’account</translation>
    </message>
    <message>
        <source>Create an app password for Vellumbox and enter that below. Your account password will be refused however correct it is.</source>
        <translation>Crea una password per app per Vellumbox e inseriscila qui sotto. La password dell’account verrà rifiutata per quanto sia corretta.</translation>
    </message>
    <message>
        <source>%1 has no IMAP server to connect to</source>
        <translation>%1 non ha un server IMAP a cui collegarsi</translation>
    </message>
    <message>
        <source>Mail is encrypted on %1&apos;s own machines, so it is handed to other programs only through their Bridge — a program running on this computer, on a paid plan. Install and start it, then enter the server, port and password Bridge itself shows.</source>
        <translation>La posta è cifrata sui computer di %1, quindi viene consegnata ad altri programmi solo tramite il loro Bridge — un programma in esecuzione su questo computer, con un piano a pagamento. Installalo e avvialo, poi inserisci server, porta e password mostrati da Bridge.</translation>
    </message>
    <message>
        <source>%1 also signs in with the part before the @. Vellumbox tries %2 as well, so either form works here.</source>
        <translation>%1 accetta anche la parte prima della @. Vellumbox prova anche %2, quindi qui funzionano entrambe le forme.</translation>
    </message>
    <message>
        <source>Create an App Password…</source>
        <translation>Crea una password per app…</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Remember password in the login keyring</source>
        <translation>Ricorda la password nel portachiavi di accesso</translation>
    </message>
    <message>
        <source>Sign in with %1 instead…</source>
        <translation>Accedi invece con %1…</translation>
    </message>
    <message>
        <source>The sign-in did not work.</source>
        <translation>L’accesso non ha funzionato.</translation>
    </message>
    <message>
        <source>The account can still be saved — for a server that is down, or an approval still to come. Nothing will be collected until the sign-in works, and no mailboxes can be listed until then. The connection can be corrected later in Accounts.</source>
        <translation>L’account può comunque essere salvato — per un server fuori servizio o un’approvazione ancora da ottenere. Non verrà raccolto nulla finché l’accesso non funziona, e fino ad allora non si possono elencare caselle. La connessione si può correggere più tardi in Account.</translation>
    </message>
    <message>
        <source>Test the connection to pick mailboxes from a list.</source>
        <translation>Prova la connessione per scegliere le caselle da un elenco.</translation>
    </message>
    <message>
        <source>comma separated, blank for all</source>
        <translation>separate da virgole, vuoto per tutte</translation>
    </message>
    <message>
        <source>Skip mailboxes containing</source>
        <translation>Salta le caselle che contengono</translation>
    </message>
    <message>
        <source>Date range</source>
        <translation>Intervallo di date</translation>
    </message>
    <message>
        <source>Only messages sent after</source>
        <translation>Solo messaggi inviati dopo</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Dopo</translation>
    </message>
    <message>
        <source>Only messages sent before</source>
        <translation>Solo messaggi inviati prima</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Prima</translation>
    </message>
    <message>
        <source>The start date is not before the end date, so nothing would match.</source>
        <translation>La data di inizio non è precedente a quella di fine, quindi non corrisponderebbe nulla.</translation>
    </message>
    <message>
        <source>A date range also switches off move detection: a sync that only sees part of a mailbox cannot tell what has left it.</source>
        <translation>Un intervallo di date disattiva anche il rilevamento degli spostamenti: una sincronizzazione che vede solo parte di una casella non può sapere cosa ne è uscito.</translation>
    </message>
    <message>
        <source>Tick at least one mailbox: without one there is nothing to collect.</source>
        <translation>Seleziona almeno una casella: senza, non c’è nulla da raccogliere.</translation>
    </message>
    <message>
        <source>Every mailbox is collected, including Junk and Trash — a genuine message that landed in Junk is exactly the one an archive must not quietly skip. Mailboxes made later are collected too, for as long as all of them are ticked.</source>
        <translation>Ogni casella viene raccolta, comprese Posta indesiderata e Cestino — un messaggio autentico finito nella posta indesiderata è proprio quello che un archivio non deve saltare in silenzio. Anche le caselle create in seguito vengono raccolte, finché sono tutte selezionate.</translation>
    </message>
    <message>
        <source>Only the ticked mailboxes are collected. A mailbox made later is not among them: tick all of them to have whatever the account gains from now on collected as well.</source>
        <translation>Vengono raccolte solo le caselle selezionate. Una casella creata in seguito non è tra queste: selezionale tutte per raccogliere anche ciò che l’account aggiungerà da ora in poi.</translation>
    </message>
    <message>
        <source>Signing in to %1…</source>
        <translation>Accesso a %1…</translation>
    </message>
    <message>
        <source>Checks the password and lists the mailboxes. Changes nothing.</source>
        <translation>Verifica la password ed elenca le caselle. Non cambia nulla.</translation>
    </message>
    <message>
        <source>1st</source>
        <translation>1°</translation>
    </message>
    <message>
        <source>%1st</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>%1nd</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>%1rd</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>%1th</source>
        <translation>%1°</translation>
    </message>
    <message>
        <source>the 1st</source>
        <translation>il giorno 1</translation>
    </message>
    <message>
        <source>the %1st</source>
        <translation>il giorno %1</translation>
    </message>
    <message>
        <source>the %1nd</source>
        <translation>il giorno %1</translation>
    </message>
    <message>
        <source>the %1rd</source>
        <translation>il giorno %1</translation>
    </message>
    <message>
        <source>the %1th</source>
        <translation>il giorno %1</translation>
    </message>
    <message>
        <source>the last %1</source>
        <translation>l’ultimo %1</translation>
    </message>
    <message>
        <source>the %1 %2 from the end</source>
        <translation>il %1 %2 dalla fine</translation>
    </message>
    <message>
        <source>the %1 %2</source>
        <translation>il %1 %2</translation>
    </message>
    <message>
        <source>the last day</source>
        <translation>l’ultimo giorno</translation>
    </message>
    <message>
        <source>last day</source>
        <translation>ultimo giorno</translation>
    </message>
    <message>
        <source>the %1 day from the end</source>
        <translation>il %1 giorno dalla fine</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>(sconosciuto)</translation>
    </message>
    <message>
        <source>(untitled event)</source>
        <translation>(evento senza titolo)</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Provvisorio</translation>
    </message>
    <message>
        <source>Invitation</source>
        <translation>Invito</translation>
    </message>
    <message>
        <source>Cancellation</source>
        <translation>Annullamento</translation>
    </message>
    <message>
        <source>Reply to an invitation</source>
        <translation>Risposta a un invito</translation>
    </message>
    <message>
        <source>Counter-proposal</source>
        <translation>Controproposta</translation>
    </message>
    <message>
        <source>Published event</source>
        <translation>Evento pubblicato</translation>
    </message>
    <message>
        <source>Accepted</source>
        <translation>Accettato</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Rifiutato</translation>
    </message>
    <message>
        <source>No reply yet</source>
        <translation>Nessuna risposta finora</translation>
    </message>
    <message>
        <source>Delegated</source>
        <translation>Delegato</translation>
    </message>
    <message>
        <source>Chair</source>
        <translation>Presidenza</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Facoltativo</translation>
    </message>
    <message>
        <source>For information</source>
        <translation>Per conoscenza</translation>
    </message>
    <message>
        <source>at %1</source>
        <translation>il %1</translation>
    </message>
    <message>
        <source>at the start</source>
        <translation>all’inizio</translation>
    </message>
    <message>
        <source>1 day before</source>
        <translation>1 giorno prima</translation>
    </message>
    <message>
        <source>%1 day(s) before</source>
        <translation>%1 giorno/i prima</translation>
    </message>
    <message>
        <source>%1 day(s) after</source>
        <translation>%1 giorno/i dopo</translation>
    </message>
    <message>
        <source>%1 hour(s) before</source>
        <translation>%1 ora/e prima</translation>
    </message>
    <message>
        <source>%1 hour(s) after</source>
        <translation>%1 ora/e dopo</translation>
    </message>
    <message>
        <source>%1 minute(s) before</source>
        <translation>%1 minuto/i prima</translation>
    </message>
    <message>
        <source>%1 minute(s) after</source>
        <translation>%1 minuto/i dopo</translation>
    </message>
    <message>
        <source>%1 days before</source>
        <translation>%1 giorni prima</translation>
    </message>
    <message>
        <source>1 day after</source>
        <translation>1 giorno dopo</translation>
    </message>
    <message>
        <source>%1 days after</source>
        <translation>%1 giorni dopo</translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 ora prima</translation>
    </message>
    <message>
        <source>%1 hours before</source>
        <translation>%1 ore prima</translation>
    </message>
    <message>
        <source>1 hour after</source>
        <translation>1 ora dopo</translation>
    </message>
    <message>
        <source>%1 hours after</source>
        <translation>%1 ore dopo</translation>
    </message>
    <message>
        <source>1 minute before</source>
        <translation>1 minuto prima</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 minuti prima</translation>
    </message>
    <message>
        <source>1 minute after</source>
        <translation>1 minuto dopo</translation>
    </message>
    <message>
        <source>%1 minutes after</source>
        <translation>%1 minuti dopo</translation>
    </message>
    <message>
        <source>Sound alert</source>
        <translation>Avviso sonoro</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Visualizzazione</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Suono</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>E-mail alert</source>
        <translation>Avviso via e-mail</translation>
    </message>
    <message>
        <source>Every second</source>
        <translation>Ogni secondo</translation>
    </message>
    <message>
        <source>Every %1 seconds</source>
        <translation>Ogni %1 secondi</translation>
    </message>
    <message>
        <source>Every %1</source>
        <translation>Ogni %1</translation>
    </message>
    <message>
        <source>Every %1 %2</source>
        <translation>Ogni %1 %2</translation>
    </message>
    <message>
        <source>Every minute</source>
        <translation>Ogni minuto</translation>
    </message>
    <message>
        <source>Every %1 minutes</source>
        <translation>Ogni %1 minuti</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>Ogni ora</translation>
    </message>
    <message>
        <source>Every %1 hours</source>
        <translation>Ogni %1 ore</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Ogni giorno</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>Ogni %1 giorni</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>Ogni settimana</translation>
    </message>
    <message>
        <source>Every %1 weeks</source>
        <translation>Ogni %1 settimane</translation>
    </message>
    <message>
        <source>Every month</source>
        <translation>Ogni mese</translation>
    </message>
    <message>
        <source>Every %1 months</source>
        <translation>Ogni %1 mesi</translation>
    </message>
    <message>
        <source>Every year</source>
        <translation>Ogni anno</translation>
    </message>
    <message>
        <source>Every %1 years</source>
        <translation>Ogni %1 anni</translation>
    </message>
    <message>
        <source>Frequency: %1</source>
        <translation>Frequenza: %1</translation>
    </message>
    <message>
        <source>Frequency: %1, interval %2</source>
        <translation>Frequenza: %1, intervallo %2</translation>
    </message>
    <message>
        <source>on %1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>on %1 of the month</source>
        <translation>%1 del mese</translation>
    </message>
    <message>
        <source>on the %1</source>
        <translation>il %1</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>a %1</translation>
    </message>
    <message>
        <source>once</source>
        <translation>una volta</translation>
    </message>
    <message>
        <source>1 time</source>
        <translation>1 volta</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 volte</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>fino al %1</translation>
    </message>
    <message>
        <source>Fast — quickest to collect</source>
        <translation>Veloce — la raccolta più rapida</translation>
    </message>
    <message>
        <source>Balanced — default, and quick to read</source>
        <translation>Bilanciata — predefinita, e veloce da leggere</translation>
    </message>
    <message>
        <source>Smallest — for archives kept rather than read</source>
        <translation>La più compatta — per archivi conservati più che letti</translation>
    </message>
    <message>
        <source>One codec, no comparison. Collecting is as quick as the connection allows and the archive is a few per cent larger than it need be.</source>
        <translation>Un solo codec, nessun confronto. La raccolta è veloce quanto lo consente la connessione e l’archivio è di qualche punto percentuale più grande del necessario.</translation>
    </message>
    <message>
        <source>Tries a second codec on records large enough for it to matter, and reads as fast as Fast does. Right for a mailbox somebody still works in.</source>
        <translation>Prova un secondo codec sui record abbastanza grandi perché ne valga la pena, e si legge veloce quanto «Veloce». Adatta a una casella in cui qualcuno lavora ancora.</translation>
    </message>
    <message>
        <source>Compresses messages together rather than one at a time, in blocks of four megabytes, with LZMA — the algorithm behind xz. Mail repeats itself between messages far more than within one, and a message compressed on its own cannot use any of that: measured over a mail-shaped corpus this reaches a fifth of the original where one record per message reaches a bit under a third. The cost is paid on reading: opening a message decompresses its whole block, about a tenth of a second, for as long as the archive exists. Right for a mailbox archived because it must be and opened once a decade; wrong for one in daily use. An archive that offers erasure under GDPR Art. 17 keeps one record per message whatever this says, because a key can only be destroyed for a message that was stored on its own.</source>
        <translation>Comprime i messaggi insieme anziché uno alla volta, in blocchi di quattro megabyte, con LZMA — l’algoritmo di xz. La posta si ripete molto più tra un messaggio e l’altro che all’interno di uno solo, e un messaggio compresso da solo non può sfruttarlo: misurato su un corpus di posta, si arriva a un quinto dell’originale, dove un record per messaggio arriva a poco meno di un terzo. Il prezzo si paga in lettura: aprire un messaggio decomprime tutto il suo blocco, circa un decimo di secondo, per tutta la vita dell’archivio. Adatta a una casella archiviata perché si deve e aperta una volta ogni dieci anni; sbagliata per una in uso quotidiano. Un archivio che offre la cancellazione ai sensi dell’art. 17 GDPR tiene comunque un record per messaggio, perché una chiave si può distruggere solo per un messaggio memorizzato da solo.</translation>
    </message>
    <message>
        <source>Selective erasure of personal data must remain possible without destroying the integrity of the remaining record set.</source>
        <translation>La cancellazione selettiva di dati personali deve restare possibile senza distruggere l’integrità del resto dei record.</translation>
    </message>
    <message>
        <source>WORM storage, duplicate copy stored separately, downloadable index, and access for the designated examining authority.</source>
        <translation>Archiviazione WORM, copia duplicata conservata separatamente, indice scaricabile e accesso per l’autorità di controllo designata.</translation>
    </message>
    <message>
        <source>Business correspondence</source>
        <translation>Corrispondenza commerciale</translation>
    </message>
    <message>
        <source>Accounting voucher</source>
        <translation>Documento contabile</translation>
    </message>
    <message>
        <source>Personnel record</source>
        <translation>Fascicolo del personale</translation>
    </message>
    <message>
        <source>Transient / no statutory duty</source>
        <translation>Transitorio / nessun obbligo di legge</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Finito</translation>
    </message>
    <message>
        <source>pack %@ of %@ — %@, %@</source>
        <translation>pacchetto %1$@ di %2$@ — %3$@, %4$@</translation>
    </message>
    <message>
        <source>Rebuilt: %@, %@ and %@ restored</source>
        <translation>Ricostruito: %1$@, %2$@ e %3$@ ripristinati</translation>
    </message>
    <message>
        <source>Key store backup merged: %@ added, none replaced</source>
        <translation>Backup dell’archivio delle chiavi unito: %@ aggiunte, nessuna sostituita</translation>
    </message>
    <message>
        <source>Key store backup merged: %@ added, none replaced; %@ can be read again</source>
        <translation>Backup dell’archivio delle chiavi unito: %1$@ aggiunte, nessuna sostituita; %2$@ di nuovo leggibili</translation>
    </message>
    <message>
        <source>Rebuilt: %@, %@ and %@ restored, %@ skipped</source>
        <translation>Ricostruito: %1$@, %2$@ e %3$@ ripristinati, %4$@ saltati</translation>
    </message>
    <message>
        <source>%@ kept that only journal entries set aside would let go</source>
        <translation>%@ conservati che solo voci del registro messe da parte lascerebbero andare</translation>
    </message>
    <message numerus="yes">
        <source>%@ legal holds</source>
        <translation>
            <numerusform>%@ conservazione legale</numerusform>
            <numerusform>%@ conservazioni legali</numerusform>
        </translation>
    </message>
    <message>
        <source>No keyring keys found for this archive — it already carries its own.</source>
        <translation>Nessuna chiave del portachiavi trovata per questo archivio — porta già le proprie.</translation>
    </message>
    <message>
        <source>Adopted the %@ key into the archive; the keyring is no longer needed.</source>
        <translation>Chiave «%@» trasferita nell’archivio; il portachiavi non serve più.</translation>
    </message>
    <message>
        <source>Adopted the %@ keys into the archive; the keyring is no longer needed.</source>
        <translation>Chiavi «%@» trasferite nell’archivio; il portachiavi non serve più.</translation>
    </message>
    <message numerus="yes">
        <source>%1 messages involving %2</source>
        <translation>
            <numerusform>%1 messaggio che coinvolge %2</numerusform>
            <numerusform>%1 messaggi che coinvolgono %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%@+ messages</source>
        <translation>%@+ messaggi</translation>
    </message>
    <message>
        <source>from them</source>
        <translation>da loro</translation>
    </message>
    <message>
        <source>to them</source>
        <translation>a loro</translation>
    </message>
    <message>
        <source>with files</source>
        <translation>con file</translation>
    </message>
    <message>
        <source>total size</source>
        <translation>dimensione totale</translation>
    </message>
    <message>
        <source>period</source>
        <translation>periodo</translation>
    </message>
    <message>
        <source>can be erased</source>
        <translation>possono essere cancellati</translation>
    </message>
    <message>
        <source>under legal hold</source>
        <translation>sotto conservazione legale</translation>
    </message>
    <message>
        <source>Some may be held back only because a legal hold selects by words that the search index cannot find in every message yet. Rebuild the search index (Archive ▸ Rebuild Search Index), then review again.</source>
        <translation>Alcuni potrebbero essere trattenuti solo perché una conservazione legale seleziona per parole che l’indice di ricerca non trova ancora in ogni messaggio. Ricostruisci l’indice di ricerca (Archivio ▸ Ricostruisci indice di ricerca), poi esamina di nuovo.</translation>
    </message>
    <message>
        <source>already erased</source>
        <translation>già cancellati</translation>
    </message>
    <message>
        <source>Choose File…</source>
        <translation>Scegli file…</translation>
    </message>
    <message>
        <source>Choose Folder…</source>
        <translation>Scegli cartella…</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>A:</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc:</translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation>Ccn:</translation>
    </message>
    <message>
        <source>A launch with nothing to open puts the last archive you used into the empty window instead of leaving it empty.</source>
        <translation>Un avvio senza nulla da aprire mette l’ultimo archivio usato nella finestra vuota invece di lasciarla vuota.</translation>
    </message>
    <message>
        <source>Signing in with Google and Microsoft</source>
        <translation>Accesso con Google e Microsoft</translation>
    </message>
    <message>
        <source>Google client ID</source>
        <translation>ID client Google</translation>
    </message>
    <message>
        <source>Microsoft client ID</source>
        <translation>ID client Microsoft</translation>
    </message>
    <message>
        <source>Signing in to Gmail or Outlook.com in the browser needs a client ID that you register for this program with Google or Microsoft; the help article on signing in to Gmail says how. Without one, such accounts sign in with an app password.</source>
        <translation>L’accesso a Gmail o Outlook.com nel browser richiede un ID client che registri per questo programma presso Google o Microsoft; l’articolo della guida sull’accesso a Gmail spiega come. Senza, questi account accedono con una password per le app.</translation>
    </message>
    <message>
        <source>Signing in to %1 in the browser needs a client ID registered with %2, and none is set. Enter it in Settings under Sync, or use an app password with the fields below.</source>
        <translation>L’accesso a %1 nel browser richiede un ID client registrato presso %2, e non ne è impostato nessuno. Inseriscilo nelle Impostazioni, scheda Sincronizzazione, oppure usa una password per le app con i campi qui sotto.</translation>
    </message>
    <message>
        <source>How to Register a Client ID…</source>
        <translation>Come registrare un ID client…</translation>
    </message>
    <message>
        <source>%1 stored from %2 of mail — %3 of the original size, %4× smaller</source>
        <translation>%1 memorizzati da %2 di posta — %3 della dimensione originale, %4× più piccolo</translation>
    </message>
    <message>
        <source>not recorded in the archive&apos;s journal: the archive is open read-only</source>
        <translation>non registrato nel giornale dell’archivio: l’archivio è aperto in sola lettura</translation>
    </message>
    <message numerus="yes">
        <source>Export stopped after %@ messages — what was written is in %@</source>
        <translation>
            <numerusform>Esportazione interrotta dopo %@ messaggio — quanto scritto si trova in %@</numerusform>
            <numerusform>Esportazione interrotta dopo %@ messaggi — quanto scritto si trova in %@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ attachments embedded</source>
        <translation>
            <numerusform>%@ allegato incorporato</numerusform>
            <numerusform>%@ allegati incorporati</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ PDFs written without their attachments: they could not be embedded</source>
        <translation>
            <numerusform>%@ PDF scritto senza i suoi allegati: non è stato possibile incorporarli</numerusform>
            <numerusform>%@ PDF scritti senza i loro allegati: non è stato possibile incorporarli</numerusform>
        </translation>
    </message>
    <message>
        <source> — some bodies are only in the .eml files, raise the inline budget to include them</source>
        <translation> — alcuni corpi sono solo nei file .eml; aumenta il budget incorporato per includerli</translation>
    </message>
    <message>
        <source>%@ is %@ (%@ of the folder)</source>
        <translation>%@ è di %@ (%@ della cartella)</translation>
    </message>
    <message>
        <source>%@ — waiting for the running import</source>
        <translation>%@ — in attesa dell’importazione in corso</translation>
    </message>
    <message>
        <source>Erasing message %@…</source>
        <translation>Cancellazione del messaggio %@…</translation>
    </message>
    <message>
        <source>Writing the dropped files: %@ of %@ — Esc stops the drop</source>
        <translation>Scrittura dei file rilasciati: %@ di %@ — Esc annulla il rilascio</translation>
    </message>
    <message>
        <source>Saving the note…</source>
        <translation>Salvataggio della nota…</translation>
    </message>
    <message>
        <source>Saving the account…</source>
        <translation>Salvataggio dell’account…</translation>
    </message>
    <message>
        <source>Search index rebuild cancelled — searches find only the messages indexed so far until it is rebuilt</source>
        <translation>Ricostruzione dell’indice di ricerca annullata — le ricerche trovano solo i messaggi indicizzati finora finché non viene ricostruito</translation>
    </message>
    <message>
        <source>The search index could not be completed: searches may miss messages until it is rebuilt</source>
        <translation>Non è stato possibile completare l’indice di ricerca: le ricerche possono perdere messaggi finché non viene ricostruito</translation>
    </message>
    <message>
        <source>Stop rebuilding the search index?</source>
        <translation>Interrompere la ricostruzione dell’indice di ricerca?</translation>
    </message>
    <message>
        <source>Closing the window stops the rebuild of the search index. Until it is rebuilt, searches find only the messages indexed so far; the archive says so when it is opened next.</source>
        <translation>Chiudere la finestra interrompe la ricostruzione dell’indice di ricerca. Finché non viene ricostruito, le ricerche trovano solo i messaggi indicizzati finora; l’archivio lo segnala alla prossima apertura.</translation>
    </message>
    <message>
        <source>Sealing the chain…</source>
        <translation>Sigillatura della catena…</translation>
    </message>
    <message>
        <source>Looking for keys in the keyring…</source>
        <translation>Ricerca di chiavi nel portachiavi…</translation>
    </message>
    <message>
        <source>Changing the compression effort…</source>
        <translation>Modifica del livello di compressione…</translation>
    </message>
    <message>
        <source>Erasing the reviewed messages…</source>
        <translation>Cancellazione dei messaggi esaminati…</translation>
    </message>
    <message>
        <source>Placing hold &quot;%@&quot;…</source>
        <translation>Applicazione del blocco «%@»…</translation>
    </message>
    <message>
        <source>Hold &quot;%@&quot; was not placed</source>
        <translation>Il blocco «%@» non è stato applicato</translation>
    </message>
    <message>
        <source>Releasing hold &quot;%@&quot;…</source>
        <translation>Revoca del blocco «%@»…</translation>
    </message>
    <message>
        <source>Changing the retention policy…</source>
        <translation>Modifica della politica di conservazione…</translation>
    </message>
    <message>
        <source>Disposing of the reviewed messages…</source>
        <translation>Eliminazione dei messaggi esaminati…</translation>
    </message>
    <message>
        <source>Recording the organisational facts…</source>
        <translation>Registrazione dei fatti organizzativi…</translation>
    </message>
    <message>
        <source>The duplicate files could not be read</source>
        <translation>Non è stato possibile leggere i file duplicati</translation>
    </message>
    <message>
        <source>The senders could not be read: %1</source>
        <translation>Non è stato possibile leggere i mittenti: %1</translation>
    </message>
    <message>
        <source>Rebuild Catalog</source>
        <translation>Ricostruisci il catalogo</translation>
    </message>
    <message>
        <source>About the archive just opened</source>
        <translation>Sull’archivio appena aperto</translation>
    </message>
    <message>
        <source>account</source>
        <translation>account</translation>
    </message>
    <message>
        <source>action</source>
        <translation>azione</translation>
    </message>
    <message>
        <source>attachments</source>
        <translation>allegati</translation>
    </message>
    <message>
        <source>by</source>
        <translation>da</translation>
    </message>
    <message>
        <source>criteria</source>
        <translation>criteri</translation>
    </message>
    <message>
        <source>custodian</source>
        <translation>responsabile</translation>
    </message>
    <message>
        <source>definition</source>
        <translation>definizione</translation>
    </message>
    <message>
        <source>duplicates</source>
        <translation>duplicati</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>non riusciti</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>cartella</translation>
    </message>
    <message>
        <source>mailbox</source>
        <translation>casella</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nome</translation>
    </message>
    <message>
        <source>note</source>
        <translation>nota</translation>
    </message>
    <message>
        <source>participant</source>
        <translation>partecipante</translation>
    </message>
    <message>
        <source>reason</source>
        <translation>motivo</translation>
    </message>
    <message>
        <source>rules</source>
        <translation>regole</translation>
    </message>
    <message>
        <source>source</source>
        <translation>origine</translation>
    </message>
    <message>
        <source>stored</source>
        <translation>archiviati</translation>
    </message>
    <message>
        <source>summary</source>
        <translation>riepilogo</translation>
    </message>
    <message>
        <source>Expired messages are listed so you can see what is past its period. Nothing is ever deleted, by this app or on a schedule.</source>
        <translation>I messaggi scaduti sono elencati perché si veda che cosa ha superato il periodo. Non viene mai eliminato nulla, né da questa app né in base a una pianificazione.</translation>
    </message>
    <message>
        <source>Expired messages can be disposed of, but only by a person who reviews the list and types a confirmation. There is no scheduled or automatic disposal in any configuration.</source>
        <translation>I messaggi scaduti possono essere eliminati, ma solo da una persona che verifica l’elenco e digita una conferma. Nessuna configurazione prevede uno scarto pianificato o automatico.</translation>
    </message>
    <message>
        <source>no longer in any mailbox on the server — kept here</source>
        <translation>non più in alcuna casella sul server — conservato qui</translation>
    </message>
    <message>
        <source>Under an active legal hold — erasure and retention disposal are blocked</source>
        <translation>Sotto un blocco legale attivo — cancellazione e scarto a fine conservazione sono bloccati</translation>
    </message>
    <message>
        <source>This message was erased. Its content key has been destroyed; only metadata remains.</source>
        <translation>Questo messaggio è stato cancellato. La sua chiave di contenuto è stata distrutta; restano solo i metadati.</translation>
    </message>
    <message>
        <source>Stored whole, but %@ of its parts are not listed: the message has more parts, or parts nested more deeply, than the archive lists of one message, so their attachments are not listed or searched.</source>
        <translation>Salvato per intero, ma %@ delle sue parti non sono elencate: il messaggio ha più parti, o parti annidate più in profondità, di quante l&apos;archivio ne elenchi per un messaggio, quindi i loro allegati non sono elencati né cercati.</translation>
    </message>
    <message>
        <source>Stored whole, but %@ of its addresses are not listed: the message has more than the archive lists of one message, so a search does not find them.</source>
        <translation>Salvato per intero, ma %@ dei suoi indirizzi non sono elencati: il messaggio ne ha più di quanti l&apos;archivio ne elenchi per un messaggio, quindi una ricerca non li trova.</translation>
    </message>
    <message>
        <source>Portable HTML — browsable and searchable anywhere</source>
        <translation>HTML portatile — consultabile e ricercabile ovunque</translation>
    </message>
    <message>
        <source>mbox (mboxrd) — one file per mailbox</source>
        <translation>mbox (mboxrd) — un file per casella</translation>
    </message>
    <message>
        <source>Maildir — one file per message, in cur/new/tmp</source>
        <translation>Maildir — un file per messaggio, in cur/new/tmp</translation>
    </message>
    <message>
        <source>Individual .eml files — one per message</source>
        <translation>File .eml singoli — uno per messaggio</translation>
    </message>
    <message>
        <source>PDF — one file per message, to read without a mail client</source>
        <translation>PDF — un file per messaggio, da leggere senza client di posta</translation>
    </message>
    <message>
        <source>A single index.html that reads and searches the whole export with no server and nothing installed, alongside the original .eml files and the attachments.</source>
        <translation>Un unico index.html che legge e cerca nell’intera esportazione senza server e senza installare nulla, accanto ai file .eml originali e agli allegati.</translation>
    </message>
    <message>
        <source>The format Thunderbird, Apple Mail and most migration tools import. `From ` lines inside messages are quoted the mboxrd way, so nothing is corrupted by the concatenation.</source>
        <translation>Il formato che importano Thunderbird, Apple Mail e la maggior parte degli strumenti di migrazione. Le righe `From ` dentro i messaggi sono protette alla maniera mboxrd, così la concatenazione non altera nulla.</translation>
    </message>
    <message>
        <source>One file per message in cur/new/tmp. What Dovecot and most Linux mail servers read directly.</source>
        <translation>Un file per messaggio in cur/new/tmp. Quello che Dovecot e la maggior parte dei server di posta Linux leggono direttamente.</translation>
    </message>
    <message>
        <source>One RFC 5322 file per message, opened by every mail client and by the file manager&apos;s preview. The plainest option, and the largest on disk.</source>
        <translation>Un file RFC 5322 per messaggio, aperto da ogni client di posta e dall’anteprima del gestore di file. L’opzione più semplice e la più voluminosa su disco.</translation>
    </message>
    <message>
        <source>One PDF per message, for the file that goes to somebody who will not open a mail client. Each page carries the archive it came from and the message&apos;s SHA-256, so the rendering can be tied back to the bytes — which the .eml export beside it holds.</source>
        <translation>Un PDF per messaggio, per il fascicolo destinato a chi non aprirà un client di posta. Ogni pagina riporta l’archivio di provenienza e lo SHA-256 del messaggio, così la resa può essere ricondotta ai byte — che l’esportazione .eml accanto contiene.</translation>
    </message>
    <message numerus="yes">
        <source>%@ · %@ years %@</source>
        <translation>
            <numerusform>%1$@ · %2$@ anno %3$@</numerusform>
            <numerusform>%1$@ · %2$@ anni %3$@</numerusform>
        </translation>
    </message>
    <message>
        <source>class</source>
        <translation>classe</translation>
    </message>
    <message>
        <source>origin</source>
        <translation>origine</translation>
    </message>
    <message>
        <source>size</source>
        <translation>dimensione</translation>
    </message>
    <message>
        <source>Creating %@</source>
        <translation>Creazione di %@</translation>
    </message>
    <message>
        <source>Opening %@</source>
        <translation>Apertura di %@</translation>
    </message>
    <message>
        <source>added</source>
        <translation>aggiunti</translation>
    </message>
    <message>
        <source>adopted</source>
        <translation>adottati</translation>
    </message>
    <message>
        <source>at</source>
        <translation>il</translation>
    </message>
    <message>
        <source>author</source>
        <translation>autore</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>byte</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>annullato</translation>
    </message>
    <message>
        <source>chain</source>
        <translation>catena</translation>
    </message>
    <message>
        <source>checks</source>
        <translation>controlli</translation>
    </message>
    <message>
        <source>classes</source>
        <translation>classi</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>codec</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>colore</translation>
    </message>
    <message>
        <source>compression</source>
        <translation>compressione</translation>
    </message>
    <message>
        <source>control</source>
        <translation>controllo</translation>
    </message>
    <message>
        <source>deep</source>
        <translation>approfondito</translation>
    </message>
    <message>
        <source>deleted</source>
        <translation>eliminati</translation>
    </message>
    <message>
        <source>departed</source>
        <translation>usciti</translation>
    </message>
    <message>
        <source>detail</source>
        <translation>dettaglio</translation>
    </message>
    <message>
        <source>dictionary</source>
        <translation>dizionario</translation>
    </message>
    <message>
        <source>disposal</source>
        <translation>eliminazione</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>voci</translation>
    </message>
    <message>
        <source>error</source>
        <translation>errore</translation>
    </message>
    <message>
        <source>estimated</source>
        <translation>stimati</translation>
    </message>
    <message>
        <source>evidence</source>
        <translation>prove</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>sì</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>included</source>
        <translation>inclusi</translation>
    </message>
    <message>
        <source>headers only</source>
        <translation>solo intestazioni</translation>
    </message>
    <message>
        <source>received</source>
        <translation>ricevuto</translation>
    </message>
    <message>
        <source>reconstructed</source>
        <translation>ricostruito</translation>
    </message>
    <message>
        <source>index rules changed</source>
        <translation>regole dell’indice cambiate</translation>
    </message>
    <message>
        <source>no content key could be read from keys/content-keys.sqlite</source>
        <translation>nessuna chiave di contenuto leggibile da keys/content-keys.sqlite</translation>
    </message>
    <message>
        <source>released before it was carried over</source>
        <translation>revocato prima di essere trasferito</translation>
    </message>
    <message>
        <source>printed</source>
        <translation>stampato</translation>
    </message>
    <message>
        <source>table</source>
        <translation>tabella</translation>
    </message>
    <message>
        <source>file</source>
        <translation>file</translation>
    </message>
    <message>
        <source>format</source>
        <translation>formato</translation>
    </message>
    <message>
        <source>from</source>
        <translation>da</translation>
    </message>
    <message>
        <source>hits</source>
        <translation>risultati</translation>
    </message>
    <message>
        <source>server</source>
        <translation>server</translation>
    </message>
    <message>
        <source>identifier</source>
        <translation>identificativo</translation>
    </message>
    <message>
        <source>into</source>
        <translation>in</translation>
    </message>
    <message>
        <source>item</source>
        <translation>elemento</translation>
    </message>
    <message>
        <source>kept</source>
        <translation>conservati</translation>
    </message>
    <message>
        <source>key</source>
        <translation>chiave</translation>
    </message>
    <message>
        <source>language</source>
        <translation>lingua</translation>
    </message>
    <message>
        <source>limit</source>
        <translation>limite</translation>
    </message>
    <message>
        <source>mailboxes</source>
        <translation>caselle</translation>
    </message>
    <message>
        <source>matches</source>
        <translation>corrispondenze</translation>
    </message>
    <message>
        <source>method</source>
        <translation>metodo</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>mancanti</translation>
    </message>
    <message>
        <source>mode</source>
        <translation>modalità</translation>
    </message>
    <message>
        <source>moved</source>
        <translation>spostati</translation>
    </message>
    <message>
        <source>notes</source>
        <translation>note</translation>
    </message>
    <message>
        <source>outstanding</source>
        <translation>in sospeso</translation>
    </message>
    <message>
        <source>path</source>
        <translation>percorso</translation>
    </message>
    <message>
        <source>problem</source>
        <translation>problema</translation>
    </message>
    <message>
        <source>procedure</source>
        <translation>procedura</translation>
    </message>
    <message>
        <source>regimes</source>
        <translation>normative</translation>
    </message>
    <message>
        <source>reindexed</source>
        <translation>reindicizzati</translation>
    </message>
    <message>
        <source>repair</source>
        <translation>riparazione</translation>
    </message>
    <message>
        <source>result</source>
        <translation>risultato</translation>
    </message>
    <message>
        <source>returned</source>
        <translation>restituiti</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>righe</translation>
    </message>
    <message>
        <source>rule</source>
        <translation>regola</translation>
    </message>
    <message>
        <source>run</source>
        <translation>esecuzione</translation>
    </message>
    <message>
        <source>schedule</source>
        <translation>pianificazione</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>impostazioni</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>saltati</translation>
    </message>
    <message>
        <source>statement</source>
        <translation>dichiarazione</translation>
    </message>
    <message>
        <source>subject</source>
        <translation>oggetto</translation>
    </message>
    <message>
        <source>tag</source>
        <translation>etichetta</translation>
    </message>
    <message>
        <source>tags</source>
        <translation>etichette</translation>
    </message>
    <message>
        <source>team</source>
        <translation>team</translation>
    </message>
    <message>
        <source>title</source>
        <translation>titolo</translation>
    </message>
    <message>
        <source>to</source>
        <translation>a</translation>
    </message>
    <message>
        <source>viewer</source>
        <translation>visualizzatore</translation>
    </message>
    <message>
        <source>was</source>
        <translation>era</translation>
    </message>
    <message>
        <source>why</source>
        <translation>motivo</translation>
    </message>
    <message>
        <source>written</source>
        <translation>scritti</translation>
    </message>
    <message>
        <source>Immutability, proof of integrity and legibility over 10 years; storage on unalterable media or with equivalent technical protection (GeBüV Art. 9).</source>
        <translation>Inalterabilità, prova d’integrità e leggibilità per 10 anni; conservazione su supporti inalterabili o con una protezione tecnica equivalente (OelDC art. 9).</translation>
    </message>
    <message>
        <source>Traceability, completeness, immutability and machine evaluability; procedural documentation required.</source>
        <translation>Tracciabilità, completezza, inalterabilità e analizzabilità automatica; documentazione della procedura obbligatoria.</translation>
    </message>
    <message>
        <source>Another provider</source>
        <translation>Altro provider</translation>
    </message>
    <message>
        <source>Sign in on %@&apos;s own page. No password is entered here.</source>
        <translation>Accesso sulla pagina di %@. Qui non si inserisce alcuna password.</translation>
    </message>
    <message>
        <source>Your ordinary mailbox password. The server is filled in below.</source>
        <translation>La solita password della casella. Il server è già indicato qui sotto.</translation>
    </message>
    <message>
        <source>Needs a password made for this program. Your account password will be refused.</source>
        <translation>Richiede una password creata per questo programma. La password dell’account verrà rifiutata.</translation>
    </message>
    <message>
        <source>Reached only through the program %@ provides for it, running on this computer.</source>
        <translation>Raggiungibile solo tramite il programma che %@ fornisce allo scopo, in esecuzione su questo computer.</translation>
    </message>
    <message>
        <source>Enter the server, port and password from your provider.</source>
        <translation>Inserisci server, porta e password del tuo provider.</translation>
    </message>
    <message>
        <source>ZIP archive</source>
        <translation>Archivio ZIP</translation>
    </message>
    <message>
        <source>TAR archive</source>
        <translation>Archivio TAR</translation>
    </message>
    <message>
        <source>7-Zip archive</source>
        <translation>Archivio 7-Zip</translation>
    </message>
    <message>
        <source>RAR archive</source>
        <translation>Archivio RAR</translation>
    </message>
    <message>
        <source>Unrecognised container</source>
        <translation>Contenitore non riconosciuto</translation>
    </message>
    <message>
        <source>Unpacked from gzip.</source>
        <translation>Estratto da gzip.</translation>
    </message>
    <message>
        <source>Unpacked from bzip2.</source>
        <translation>Estratto da bzip2.</translation>
    </message>
    <message>
        <source>The gzip stream could not be decompressed: it is damaged or cut short, or unpacks to more than 256 MB.</source>
        <translation>Impossibile decomprimere il flusso gzip: è danneggiato o troncato, oppure decompresso supera 256 MB.</translation>
    </message>
    <message>
        <source>The bzip2 stream could not be decompressed: it is damaged, or unpacks to more than 256 MB.</source>
        <translation>Impossibile decomprimere il flusso bzip2: è danneggiato, oppure decompresso supera 256 MB.</translation>
    </message>
    <message>
        <source>7-Zip archive needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Un archivio 7-Zip richiede uno strumento che questa app non include. Aprilo nell’applicazione che lo gestisce, oppure salvalo prima.</translation>
    </message>
    <message>
        <source>RAR archive needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Un archivio RAR richiede uno strumento che questa app non include. Aprilo nell’applicazione che lo gestisce, oppure salvalo prima.</translation>
    </message>
    <message>
        <source>xz needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Un file xz richiede uno strumento che questa app non include. Aprilo nell’applicazione che lo gestisce, oppure salvalo prima.</translation>
    </message>
    <message>
        <source>compress (.Z) needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Un file compress (.Z) richiede uno strumento che questa app non include. Aprilo nell’applicazione che lo gestisce, oppure salvalo prima.</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages could not be drawn and were set plainly</source>
        <translation>
            <numerusform>%@ messaggio non è stato reso ed è stato impaginato in modo semplice</numerusform>
            <numerusform>%@ messaggi non sono stati resi e sono stati impaginati in modo semplice</numerusform>
        </translation>
    </message>
    <message>
        <source>Portable export: %@, %@</source>
        <translation>Esportazione portabile: %@, %@</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages</source>
        <translation>
            <numerusform>%@ messaggio</numerusform>
            <numerusform>%@ messaggi</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ attachments</source>
        <translation>
            <numerusform>%@ allegato</numerusform>
            <numerusform>%@ allegati</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ keys</source>
        <translation>
            <numerusform>%@ chiave</numerusform>
            <numerusform>%@ chiavi</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The export was cancelled after %@ messages: %@ holds what was written and is marked incomplete</source>
        <translation>
            <numerusform>L’esportazione è stata annullata dopo %@ messaggio: %@ contiene quanto scritto ed è contrassegnata come incompleta</numerusform>
            <numerusform>L’esportazione è stata annullata dopo %@ messaggi: %@ contiene quanto scritto ed è contrassegnata come incompleta</numerusform>
        </translation>
    </message>
    <message>
        <source>Newest first</source>
        <translation>Più recenti prima</translation>
    </message>
    <message>
        <source>Oldest first</source>
        <translation>Meno recenti prima</translation>
    </message>
    <message>
        <source>Largest first</source>
        <translation>Più grandi prima</translation>
    </message>
    <message>
        <source>Best match</source>
        <translation>Migliore corrispondenza</translation>
    </message>
    <message>
        <source>Sender</source>
        <translation>Mittente</translation>
    </message>
    <message>
        <source>Recipient</source>
        <translation>Destinatario</translation>
    </message>
    <message>
        <source>Most attachments</source>
        <translation>Più allegati</translation>
    </message>
    <message>
        <source>Any text</source>
        <translation>Qualsiasi testo</translation>
    </message>
    <message>
        <source>From address</source>
        <translation>Indirizzo del mittente</translation>
    </message>
    <message>
        <source>From name</source>
        <translation>Nome del mittente</translation>
    </message>
    <message>
        <source>Sender domain</source>
        <translation>Dominio del mittente</translation>
    </message>
    <message>
        <source>Anyone in the message</source>
        <translation>Qualsiasi partecipante</translation>
    </message>
    <message>
        <source>Attachment name</source>
        <translation>Nome dell’allegato</translation>
    </message>
    <message>
        <source>Attachment type</source>
        <translation>Tipo di allegato</translation>
    </message>
    <message>
        <source>Date sent</source>
        <translation>Data di invio</translation>
    </message>
    <message>
        <source>Date archived</source>
        <translation>Data di archiviazione</translation>
    </message>
    <message>
        <source>Number of attachments</source>
        <translation>Numero di allegati</translation>
    </message>
    <message>
        <source>Has attachment</source>
        <translation>Con allegato</translation>
    </message>
    <message>
        <source>Legal hold</source>
        <translation>Vincolo legale</translation>
    </message>
    <message>
        <source>Retention expiry</source>
        <translation>Fine della conservazione</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Conversazione</translation>
    </message>
    <message>
        <source>Digest (SHA-256)</source>
        <translation>Impronta (SHA-256)</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Contrassegno</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Intestazione</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>contiene</translation>
    </message>
    <message>
        <source>does not contain</source>
        <translation>non contiene</translation>
    </message>
    <message>
        <source>is</source>
        <translation>è</translation>
    </message>
    <message>
        <source>is not</source>
        <translation>non è</translation>
    </message>
    <message>
        <source>begins with</source>
        <translation>inizia con</translation>
    </message>
    <message>
        <source>ends with</source>
        <translation>finisce con</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>è vuoto</translation>
    </message>
    <message>
        <source>is not empty</source>
        <translation>non è vuoto</translation>
    </message>
    <message>
        <source>is before</source>
        <translation>è prima del</translation>
    </message>
    <message>
        <source>is after</source>
        <translation>è dopo il</translation>
    </message>
    <message>
        <source>is on</source>
        <translation>è il</translation>
    </message>
    <message>
        <source>is in the last</source>
        <translation>è negli ultimi</translation>
    </message>
    <message>
        <source>is not in the last</source>
        <translation>non è negli ultimi</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>è maggiore di</translation>
    </message>
    <message>
        <source>is less than</source>
        <translation>è minore di</translation>
    </message>
    <message>
        <source>is true</source>
        <translation>è vero</translation>
    </message>
    <message>
        <source>is false</source>
        <translation>è falso</translation>
    </message>
    <message>
        <source>all</source>
        <translation>tutte</translation>
    </message>
    <message>
        <source>any</source>
        <translation>una qualsiasi</translation>
    </message>
    <message>
        <source> or </source>
        <translation> o </translation>
    </message>
    <message>
        <source>not (%@)</source>
        <translation>non (%@)</translation>
    </message>
    <message>
        <source>%@ stored</source>
        <translation>%@ archiviati</translation>
    </message>
    <message>
        <source>%1$@ downloaded → %2$@ stored</source>
        <translation>%1$@ scaricati → %2$@ archiviati</translation>
    </message>
    <message>
        <source>%@ already held</source>
        <translation>%@ già presenti</translation>
    </message>
    <message>
        <source>%@ not mail</source>
        <translation>%@ non posta</translation>
    </message>
    <message>
        <source>%1$@ read → %2$@ stored</source>
        <translation>%1$@ letti → %2$@ archiviati</translation>
    </message>
    <message numerus="yes">
        <source>All %@ of its messages are already in the archive; nothing new was stored.</source>
        <translation>
            <numerusform>Il suo unico messaggio è già nell’archivio; non è stato archiviato nulla di nuovo.</numerusform>
            <numerusform>Tutti i suoi %@ messaggi sono già nell’archivio; non è stato archiviato nulla di nuovo.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %@ messages, %@ already held</source>
        <translation>
            <numerusform>%@ messaggio importato, %@ già presenti</numerusform>
            <numerusform>%@ messaggi importati, %@ già presenti</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Import cancelled after %@ messages — %@ stored, %@ already held; they stay in the archive</source>
        <translation>
            <numerusform>Importazione annullata dopo %@ messaggio — %@ salvati, %@ già presenti; restano nell’archivio</numerusform>
            <numerusform>Importazione annullata dopo %@ messaggi — %@ salvati, %@ già presenti; restano nell’archivio</numerusform>
        </translation>
    </message>
    <message>
        <source> — %@ read, stored as %@ (%@%)</source>
        <translation> — %@ letti, archiviati come %@ (%@ %)</translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen messages, held by name</source>
        <translation>
            <numerusform>%1 messaggio scelto, vincolato singolarmente</numerusform>
            <numerusform>%1 messaggi scelti, vincolati singolarmente</numerusform>
        </translation>
    </message>
    <message>
        <source>Folder for New Archives</source>
        <translation>Cartella per i nuovi archivi</translation>
    </message>
    <message>
        <source>Export To</source>
        <translation>Esporta in</translation>
    </message>
    <message>
        <source>Choose a Mail Folder</source>
        <translation>Scegli una cartella di posta</translation>
    </message>
    <message>
        <source>Choose a Mail File</source>
        <translation>Scegli un file di posta</translation>
    </message>
    <message>
        <source>Mail Archive</source>
        <translation>Archivio di posta</translation>
    </message>
    <message>
        <source>value</source>
        <translation>valore</translation>
    </message>
    <message>
        <source>days</source>
        <translation>giorni</translation>
    </message>
    <message numerus="yes">
        <source>%@ days</source>
        <translation>
            <numerusform>%@ giorno</numerusform>
            <numerusform>%@ giorni</numerusform>
        </translation>
    </message>
    <message>
        <source>The catalog of the archive %@ is damaged and cannot be read. The messages are still in the pack files and nothing was changed. Rebuild the catalog from the pack files to repair it: Rebuild Catalog in the window, or “vellumbox rebuild” with the archive’s folder.</source>
        <translation>Il catalogo dell’archivio %@ è danneggiato e non può essere letto. I messaggi sono ancora nei file di pacchetto e nulla è stato modificato. Ricostruisci il catalogo dai file di pacchetto per ripararlo: «Ricostruisci il catalogo» nella finestra, oppure «vellumbox rebuild» con la cartella dell’archivio.</translation>
    </message>
    <message>
        <source>The archive %@ has no catalog, and opened read-only it cannot be given one. Its journal records no stored message, so nothing is lost: opened where it can be written, the archive gets a new, empty catalog.</source>
        <translation>L’archivio %@ non ha un catalogo e, aperto in sola lettura, non può riceverne uno. Il suo giornale non registra alcun messaggio archiviato, quindi nulla è perso: aperto dove si può scrivere, l’archivio riceve un nuovo catalogo vuoto.</translation>
    </message>
    <message>
        <source>The database at %1$@ was not opened: it did not take the setting %2$@ (%3$@). Without it, a crash could lose committed changes or leave deleted data readable in the file. Nothing was changed.</source>
        <translation>Il database %1$@ non è stato aperto: non ha accettato l’impostazione %2$@ (%3$@). Senza di essa un arresto anomalo potrebbe perdere modifiche confermate o lasciare leggibili nel file dati cancellati. Nulla è stato modificato.</translation>
    </message>
    <message>
        <source>Drag to save this message as .eml</source>
        <translation>Trascina per salvare questo messaggio come .eml</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archivio</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Spazio</translation>
    </message>
    <message>
        <source>Flexible Space</source>
        <translation>Spazio flessibile</translation>
    </message>
    <message>
        <source>List Separator</source>
        <translation>Separatore dell’elenco</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Barra laterale</translation>
    </message>
    <message>
        <source>Customize Toolbar</source>
        <translation>Personalizza barra strumenti</translation>
    </message>
    <message>
        <source>Add spaces and separators, remove items and change their order. The archive menu, sorting and the search field keep their places.</source>
        <translation>Aggiungi spazi e separatori, rimuovi elementi e cambia il loro ordine. Il menu dell’archivio, l’ordinamento e il campo di ricerca restano al loro posto.</translation>
    </message>
    <message>
        <source>In the toolbar</source>
        <translation>Nella barra strumenti</translation>
    </message>
    <message>
        <source>Can be added</source>
        <translation>Disponibili</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Sposta su</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Sposta giù</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Mostra:</translation>
    </message>
    <message>
        <source>Use Default Set</source>
        <translation>Usa set predefinito</translation>
    </message>
    <message>
        <source>%1$@ rejected the sign-in for %2$@.</source>
        <translation>%1$@ ha rifiutato l’accesso per %2$@.</translation>
    </message>
    <message>
        <source>Wrong username or password for %1$@ at %2$@.</source>
        <translation>Nome utente o password errati per %1$@ su %2$@.</translation>
    </message>
    <message>
        <source>%@ does not accept plain password sign-in on this connection.</source>
        <translation>%@ non accetta l’accesso con semplice password su questa connessione.</translation>
    </message>
    <message>
        <source>The server disables password login on unencrypted connections. Use port 993 with TLS.</source>
        <translation>Il server disattiva l’accesso con password sulle connessioni non cifrate. Usa la porta 993 con TLS.</translation>
    </message>
    <message>
        <source>This provider wants an app-specific password rather than your account password.</source>
        <translation>Questo provider richiede una password specifica per l’app anziché la password dell’account.</translation>
    </message>
    <message>
        <source>Gmail requires an app password (with 2-step verification on) or OAuth — your normal password will not work.</source>
        <translation>Gmail richiede una password per le app (con la verifica in due passaggi attiva) oppure OAuth — la password normale non funziona.</translation>
    </message>
    <message>
        <source>Microsoft accounts usually need an app password, and many tenants disable basic authentication entirely.</source>
        <translation>Gli account Microsoft di solito richiedono una password per le app, e molte organizzazioni disattivano del tutto l’autenticazione di base.</translation>
    </message>
    <message>
        <source>Yahoo requires an app password generated in account security settings.</source>
        <translation>Yahoo richiede una password per le app generata nelle impostazioni di sicurezza dell’account.</translation>
    </message>
    <message>
        <source>Some servers want only the part before the @ as the username.</source>
        <translation>Alcuni server vogliono come nome utente solo la parte prima della @.</translation>
    </message>
    <message>
        <source>Some servers want the full address as the username, not just the local part.</source>
        <translation>Alcuni server vogliono come nome utente l’indirizzo completo, non solo la parte locale.</translation>
    </message>
    <message>
        <source>Check for a leading or trailing space in the password.</source>
        <translation>Controlla che la password non inizi o finisca con uno spazio.</translation>
    </message>
    <message>
        <source>The server replied: %@</source>
        <translation>Il server ha risposto: %@</translation>
    </message>
    <message>
        <source>The server replied: %1$@
And before that: %2$@</source>
        <translation>Il server ha risposto: %1$@
E prima ancora: %2$@</translation>
    </message>
    <message>
        <source>%1$@ rejected the access token for %2$@.</source>
        <translation>%1$@ ha rifiutato il token di accesso per %2$@.</translation>
    </message>
    <message>
        <source>The access token may have expired or been withdrawn: sign in with the provider again in the account&apos;s settings.</source>
        <translation>Il token di accesso potrebbe essere scaduto o revocato: accedi di nuovo con il provider nelle impostazioni dell’account.</translation>
    </message>
    <message>
        <source>The address must be the one of the account that signed in with the provider.</source>
        <translation>L’indirizzo deve essere quello dell’account che ha effettuato l’accesso con il provider.</translation>
    </message>
    <message>
        <source>no reply in time</source>
        <translation>nessuna risposta in tempo</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>non è un’immagine</translation>
    </message>
    <message>
        <source>the time for the message&apos;s linked pictures ran out</source>
        <translation>il tempo per le immagini collegate del messaggio è scaduto</translation>
    </message>
    <message>
        <source>the HTTP client library (libcurl) could not be loaded</source>
        <translation>non è stato possibile caricare la libreria HTTP (libcurl)</translation>
    </message>
    <message>
        <source>the HTTP client could not be started</source>
        <translation>non è stato possibile avviare il client HTTP</translation>
    </message>
    <message>
        <source>Port 993 expects TLS, but TLS is switched off here.</source>
        <translation>La porta 993 si aspetta TLS, ma qui TLS è disattivato.</translation>
    </message>
    <message>
        <source>Most providers only accept TLS on port 993.</source>
        <translation>La maggior parte dei provider accetta solo TLS sulla porta 993.</translation>
    </message>
    <message>
        <source>TLS is on but the port is %@; the standard TLS port for IMAP is 993.</source>
        <translation>TLS è attivo ma la porta è %@; la porta TLS standard per IMAP è 993.</translation>
    </message>
    <message>
        <source>A mail server name is not always the website&apos;s — check it with your provider.</source>
        <translation>Il nome del server di posta non è sempre quello del sito web — verificalo con il tuo provider.</translation>
    </message>
    <message>
        <source>Mail servers usually sit on their own name — try imap.%1$@ or mail.%2$@.</source>
        <translation>I server di posta di solito hanno un nome proprio — prova imap.%1$@ o mail.%2$@.</translation>
    </message>
    <message>
        <source>TLS could not be established with %@.</source>
        <translation>Impossibile stabilire TLS con %@.</translation>
    </message>
    <message>
        <source>The certificate&apos;s host name does not match %1$@ (status %2$@).</source>
        <translation>Il nome host del certificato non corrisponde a %1$@ (stato %2$@).</translation>
    </message>
    <message>
        <source>Use the host name the certificate was issued for.</source>
        <translation>Usa il nome host per cui è stato emesso il certificato.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted (status %@).</source>
        <translation>Il certificato del server non è stato accettato (stato %@).</translation>
    </message>
    <message>
        <source>The certificate may be self-signed, expired, or issued for a different host name.</source>
        <translation>Il certificato potrebbe essere autofirmato, scaduto o emesso per un altro nome host.</translation>
    </message>
    <message>
        <source>If you know the server and accept the risk, retry with certificate validation switched off.</source>
        <translation>Se conosci il server e accetti il rischio, riprova con la convalida del certificato disattivata.</translation>
    </message>
    <message>
        <source>The server did not complete a TLS handshake (status %@).</source>
        <translation>Il server non ha completato la negoziazione TLS (stato %@).</translation>
    </message>
    <message>
        <source>Port %@ may be plaintext IMAP. Port 143 usually is; 993 is the TLS port.</source>
        <translation>La porta %@ potrebbe essere IMAP in chiaro. La porta 143 di solito lo è; 993 è la porta TLS.</translation>
    </message>
    <message>
        <source>TLS handshake failed (status %@).</source>
        <translation>Negoziazione TLS non riuscita (stato %@).</translation>
    </message>
    <message>
        <source>If the server only offers STARTTLS on port 143, use port 993 instead — this client does not upgrade a live connection.</source>
        <translation>Se il server offre solo STARTTLS sulla porta 143, usa invece la porta 993 — questo client non converte una connessione aperta.</translation>
    </message>
    <message>
        <source>No answer from %@.</source>
        <translation>Nessuna risposta da %@.</translation>
    </message>
    <message>
        <source>The connection was opened but nothing came back before the timeout — typically a firewall dropping the packets rather than refusing them.</source>
        <translation>La connessione è stata aperta ma non è tornato nulla prima del timeout — di solito un firewall che scarta i pacchetti invece di rifiutarli.</translation>
    </message>
    <message>
        <source>Check whether a firewall or VPN is filtering this port.</source>
        <translation>Controlla se un firewall o una VPN filtra questa porta.</translation>
    </message>
    <message>
        <source>Try the same host and port from another network.</source>
        <translation>Prova lo stesso host e la stessa porta da un’altra rete.</translation>
    </message>
    <message>
        <source>Check the port number — IMAP is 993 with TLS, or 143 without.</source>
        <translation>Controlla il numero di porta — IMAP è 993 con TLS, o 143 senza.</translation>
    </message>
    <message>
        <source>Nothing is listening on port %1$@ at %2$@.</source>
        <translation>Nulla è in ascolto sulla porta %1$@ di %2$@.</translation>
    </message>
    <message>
        <source>The host answered, but it refused the connection on that port.</source>
        <translation>L’host ha risposto, ma ha rifiutato la connessione su quella porta.</translation>
    </message>
    <message>
        <source>%@ closed the connection immediately.</source>
        <translation>%@ ha chiuso subito la connessione.</translation>
    </message>
    <message>
        <source>Something answered but dropped the connection before the IMAP greeting.</source>
        <translation>Qualcosa ha risposto ma ha interrotto la connessione prima del saluto IMAP.</translation>
    </message>
    <message>
        <source>The port may be plaintext IMAP rather than TLS — try port 143 with TLS off.</source>
        <translation>La porta potrebbe essere IMAP in chiaro anziché TLS — prova la porta 143 con TLS disattivato.</translation>
    </message>
    <message>
        <source>The port may expect TLS — try port 993 with TLS on.</source>
        <translation>La porta potrebbe aspettarsi TLS — prova la porta 993 con TLS attivo.</translation>
    </message>
    <message>
        <source>%@ cannot be reached from this network.</source>
        <translation>%@ non è raggiungibile da questa rete.</translation>
    </message>
    <message>
        <source>There is no route to that host.</source>
        <translation>Non esiste un percorso verso quell’host.</translation>
    </message>
    <message>
        <source>Check the network connection or the VPN.</source>
        <translation>Controlla la connessione di rete o la VPN.</translation>
    </message>
    <message>
        <source>If the server is on a company network, it may only be reachable from inside it.</source>
        <translation>Se il server è in una rete aziendale, potrebbe essere raggiungibile solo dall’interno.</translation>
    </message>
    <message>
        <source>Could not connect to %@.</source>
        <translation>Impossibile connettersi a %@.</translation>
    </message>
    <message>
        <source>Check the spelling of the server name.</source>
        <translation>Controlla l’ortografia del nome del server.</translation>
    </message>
    <message>
        <source>If this machine is offline or behind a captive portal, DNS will fail for everything.</source>
        <translation>Se questo computer è offline o dietro un portale captive, il DNS fallirà per tutto.</translation>
    </message>
    <message>
        <source>No such host: %@.</source>
        <translation>Host inesistente: %@.</translation>
    </message>
    <message>
        <source>DNS has no address for that name.</source>
        <translation>Il DNS non ha alcun indirizzo per quel nome.</translation>
    </message>
    <message>
        <source>Could not look up %@.</source>
        <translation>Impossibile risolvere %@.</translation>
    </message>
    <message>
        <source>The DNS lookup failed (code %@).</source>
        <translation>La ricerca DNS non è riuscita (codice %@).</translation>
    </message>
    <message>
        <source>%1$@ signed in at %2$@, but no mailbox opened.</source>
        <translation>%1$@ ha effettuato l’accesso su %2$@, ma nessuna casella si è aperta.</translation>
    </message>
    <message>
        <source>The sign-in itself worked, so this is not the password or the token.</source>
        <translation>L’accesso in sé ha funzionato, quindi non si tratta della password né del token.</translation>
    </message>
    <message>
        <source>Most often the account has no Exchange Online mailbox — check in the Microsoft 365 admin centre that it holds a licence that includes Exchange Online.</source>
        <translation>Il più delle volte l’account non ha una casella Exchange Online — verifica nell’interfaccia di amministrazione di Microsoft 365 che abbia una licenza che include Exchange Online.</translation>
    </message>
    <message>
        <source>An alias gives this too. Use the account&apos;s primary address, which is the one the mailbox is filed under.</source>
        <translation>Anche un alias lo provoca. Usa l’indirizzo principale dell’account, quello con cui è registrata la casella.</translation>
    </message>
    <message>
        <source>IMAP can be switched off for a single mailbox. An administrator turns it back on per user, or with Set-CASMailbox -ImapEnabled $true.</source>
        <translation>IMAP può essere disattivato per una singola casella. Un amministratore lo riattiva per utente, oppure con Set-CASMailbox -ImapEnabled $true.</translation>
    </message>
    <message>
        <source>A shared mailbox is not signed in to directly: a licensed account signs in and the shared address is entered as the mailbox to collect.</source>
        <translation>A una casella condivisa non si accede direttamente: accede un account con licenza e l’indirizzo condiviso si indica come casella da raccogliere.</translation>
    </message>
    <message numerus="yes">
        <source>Synced %1$@ new messages from %2$@ folders — %3$@ downloaded, stored as %4$@ · %5$@ msg/s, %6$@/s</source>
        <translation>
            <numerusform>%1$@ nuovo messaggio raccolto da %2$@ cartelle — %3$@ scaricati, archiviati come %4$@ · %5$@ msg/s, %6$@/s</numerusform>
            <numerusform>%1$@ nuovi messaggi raccolti da %2$@ cartelle — %3$@ scaricati, archiviati come %4$@ · %5$@ msg/s, %6$@/s</numerusform>
        </translation>
    </message>
    <message>
        <source>%@ — cancelled; nothing was changed</source>
        <translation>%@ — annullato; non è stato modificato nulla</translation>
    </message>
    <message>
        <source>Tagging “%@”…</source>
        <translation>Assegnazione dell’etichetta «%@»…</translation>
    </message>
    <message>
        <source>Removing the tag “%@”…</source>
        <translation>Rimozione dell’etichetta «%@»…</translation>
    </message>
    <message>
        <source>Renaming the tag “%@”…</source>
        <translation>Ridenominazione dell’etichetta «%@»…</translation>
    </message>
    <message>
        <source>Deleting the tag “%@”…</source>
        <translation>Eliminazione dell’etichetta «%@»…</translation>
    </message>
    <message>
        <source>Saving the smart folder “%@”…</source>
        <translation>Salvataggio della cartella intelligente «%@»…</translation>
    </message>
    <message>
        <source>Deleting the smart folder “%@”…</source>
        <translation>Eliminazione della cartella intelligente «%@»…</translation>
    </message>
    <message>
        <source>Changing what opening a message may fetch…</source>
        <translation>Modifica di ciò che l’apertura di un messaggio può scaricare…</translation>
    </message>
    <message>
        <source>Saving the collection schedule…</source>
        <translation>Salvataggio della pianificazione della raccolta…</translation>
    </message>
    <message>
        <source>Renaming the account…</source>
        <translation>Ridenominazione dell’account…</translation>
    </message>
    <message>
        <source>Merging duplicate accounts…</source>
        <translation>Unione degli account duplicati…</translation>
    </message>
    <message>
        <source>Removing the account “%@”…</source>
        <translation>Rimozione dell’account «%@»…</translation>
    </message>
    <message>
        <source>One attachment: %1</source>
        <translation>Un allegato: %1</translation>
    </message>
    <message>
        <source>%1 attachments: %2</source>
        <translation>%1 allegati: %2</translation>
    </message>
    <message>
        <source>The job failed</source>
        <translation>L’operazione non è riuscita</translation>
    </message>
    <message>
        <source>%@ could not be opened</source>
        <translation>Impossibile aprire %@</translation>
    </message>
    <message>
        <source>%@ could not be created</source>
        <translation>Impossibile creare %@</translation>
    </message>
    <message>
        <source>%@ could not be imported</source>
        <translation>Impossibile importare %@</translation>
    </message>
    <message>
        <source>%@ could not be collected</source>
        <translation>Impossibile raccogliere %@</translation>
    </message>
    <message>
        <source>The archive could not be converted</source>
        <translation>Non è stato possibile convertire l’archivio</translation>
    </message>
    <message>
        <source>The saved sign-ins could not be checked</source>
        <translation>Non è stato possibile verificare gli accessi salvati</translation>
    </message>
    <message>
        <source>The scheduled collection failed</source>
        <translation>La raccolta pianificata non è riuscita</translation>
    </message>
    <message>
        <source>The messages could not be restored to %@</source>
        <translation>Non è stato possibile ripristinare i messaggi su %@</translation>
    </message>
    <message>
        <source>Writing the printed pages</source>
        <translation>Scrittura delle pagine stampate</translation>
    </message>
    <message>
        <source>The printed pages could not be written</source>
        <translation>Non è stato possibile scrivere le pagine stampate</translation>
    </message>
    <message>
        <source>The printed pages could not be written to %@.</source>
        <translation>Non è stato possibile scrivere le pagine stampate in %@.</translation>
    </message>
    <message>
        <source>The document could not be prepared</source>
        <translation>Non è stato possibile preparare il documento</translation>
    </message>
    <message>
        <source>The catalog could not be rebuilt from the pack files</source>
        <translation>Non è stato possibile ricostruire il catalogo dai file dei pacchetti</translation>
    </message>
    <message>
        <source>The portable export could not be built</source>
        <translation>Non è stato possibile creare l’esportazione portatile</translation>
    </message>
    <message>
        <source>The export failed</source>
        <translation>L’esportazione non è riuscita</translation>
    </message>
    <message>
        <source>The keep-until dates could not be worked out</source>
        <translation>Non è stato possibile calcolare le date di conservazione</translation>
    </message>
    <message>
        <source>The retention rules could not be re-applied</source>
        <translation>Non è stato possibile riapplicare le regole di conservazione</translation>
    </message>
    <message>
        <source>The key store backup could not be merged</source>
        <translation>Non è stato possibile unire il backup dell’archivio delle chiavi</translation>
    </message>
    <message>
        <source>The control report could not be written</source>
        <translation>Non è stato possibile redigere il rapporto di controllo</translation>
    </message>
    <message>
        <source>The deep integrity check could not be completed</source>
        <translation>Non è stato possibile completare la verifica di integrità approfondita</translation>
    </message>
    <message>
        <source>The integrity check could not be completed</source>
        <translation>Non è stato possibile completare la verifica di integrità</translation>
    </message>
    <message>
        <source>The search index could not be rebuilt</source>
        <translation>Non è stato possibile ricostruire l’indice di ricerca</translation>
    </message>
    <message>
        <source>The pane shows the first %1 of the %2 rows this text fills on the screen. Save Message in the toolbar keeps the whole message as an .eml file.</source>
        <translation>Il riquadro mostra le prime %1 delle %2 righe che questo testo occupa sullo schermo. «Salva messaggio» nella barra degli strumenti conserva l’intero messaggio in un file .eml.</translation>
    </message>
    <message>
        <source>The pane shows the first %1 of about %2 rows this text fills on the screen. Save Message in the toolbar keeps the whole message as an .eml file.</source>
        <translation>Il riquadro mostra le prime %1 di circa %2 righe che questo testo occupa sullo schermo. «Salva messaggio» nella barra degli strumenti conserva l’intero messaggio in un file .eml.</translation>
    </message>
    <message>
        <source>%@ is the archive’s own key store, not a backup of it: choose the copy of keys/content-keys.sqlite in a backup of the archive. Nothing was changed.</source>
        <translation>%@ è l’archivio delle chiavi proprio dell’archivio, non un suo backup: scegli la copia di keys/content-keys.sqlite in un backup dell’archivio. Non è stato modificato nulla.</translation>
    </message>
    <message>
        <source>%@ is not a backup of this archive’s key store: the archive’s master key opens none of its keys. Nothing was merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.</source>
        <translation>%@ non è un backup dell’archivio delle chiavi di questo archivio: la chiave principale dell’archivio non apre nessuna delle sue chiavi. Non è stato unito nulla; scegli la copia di keys/content-keys.sqlite in un backup di questo archivio.</translation>
    </message>
    <message>
        <source>%1$@ is not a backup of this archive’s key store: it belongs to another archive (ID %2$@). Nothing was merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.</source>
        <translation>%1$@ non è un backup dell’archivio delle chiavi di questo archivio: appartiene a un altro archivio (ID %2$@). Non è stato unito nulla; scegli la copia di keys/content-keys.sqlite in un backup di questo archivio.</translation>
    </message>
    <message>
        <source>%1$@ is the key store of a copy of this archive that went on by itself: its key of message %2$@ belongs to another message than the one this archive holds under that number. Nothing was merged; choose a backup of this archive’s own key store.</source>
        <translation>%1$@ è l’archivio delle chiavi di una copia di questo archivio che è proseguita per conto suo: la sua chiave del messaggio %2$@ appartiene a un messaggio diverso da quello che questo archivio conserva con quel numero. Non è stato unito nulla; scegli un backup dell’archivio delle chiavi proprio di questo archivio.</translation>
    </message>
    <message>
        <source>%1$@ cannot be read as a key store (%2$@), and no key could be found in it. Nothing was merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.</source>
        <translation>%1$@ non può essere letto come archivio delle chiavi (%2$@) e non vi è stata trovata alcuna chiave. Non è stato unito nulla; scegli la copia di keys/content-keys.sqlite in un backup di questo archivio.</translation>
    </message>
    <message>
        <source>Saved %@ messages to %@</source>
        <translation>%1$@ messaggi salvati in %2$@</translation>
    </message>
    <message numerus="yes">
        <source>Saved %@ messages, %@ failed</source>
        <translation>
            <numerusform>%1$@ messaggio salvato, non riusciti: %2$@</numerusform>
            <numerusform>%1$@ messaggi salvati, non riusciti: %2$@</numerusform>
        </translation>
    </message>
    <message>
        <source>The archive’s master key is missing (%@) but its messages are encrypted with it. Restore keys/master.key from your backup. Without that key the message bodies cannot be read.</source>
        <translation>La chiave principale dell’archivio manca (%@), ma i suoi messaggi sono cifrati con essa. Ripristina keys/master.key dal tuo backup. Senza questa chiave il testo dei messaggi non può essere letto.</translation>
    </message>
    <message>
        <source>%@ left out</source>
        <translation>%@ tralasciati</translation>
    </message>
    <message>
        <source>, %@ left out (each file named in the import&apos;s report)</source>
        <translation>, %@ tralasciati (ogni file indicato nel rapporto dell&apos;importazione)</translation>
    </message>
    <message>
        <source>Files left out, not read: %@. Each is named with why; mail among them belongs to a source of another kind, to be imported on its own.</source>
        <translation>File tralasciati, non letti: %@. Ciascuno è indicato con il motivo; la posta tra questi appartiene a una sorgente di altro tipo, da importare a parte.</translation>
    </message>
    <message>
        <source>Some files were left out</source>
        <translation>Alcuni file sono stati tralasciati</translation>
    </message>
    <message>
        <source>The printer did not take the pages: %1</source>
        <translation>La stampante non ha accettato le pagine: %1</translation>
    </message>
    <message>
        <source>lp ended with status %1 and said nothing</source>
        <translation>lp è terminato con lo stato %1 senza dire nulla</translation>
    </message>
    <message>
        <source>lp stopped before it answered</source>
        <translation>lp si è fermato prima di rispondere</translation>
    </message>
    <message>
        <source>The formatted text of this message could not be drawn: the web engine stopped while drawing it. Save Message in the toolbar keeps the whole message as an .eml file, whose source any text editor shows. Selecting the message again tries to draw it once more.</source>
        <translation>Il testo formattato di questo messaggio non è stato visualizzato: il motore web si è fermato mentre lo disegnava. «Salva messaggio» nella barra degli strumenti conserva l’intero messaggio in un file .eml, il cui sorgente è visibile con qualsiasi editor di testo. Selezionando di nuovo il messaggio si tenta di visualizzarlo un’altra volta.</translation>
    </message>
</context>
</TS>
