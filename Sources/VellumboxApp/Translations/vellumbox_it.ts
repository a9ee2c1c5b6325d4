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
        <source>Import Keys from the Keyring…</source>
        <translation>Importa chiavi dal portachiavi…</translation>
    </message>
    <message>
        <source>Only needed for archives created before keys moved into the archive bundle</source>
        <translation>Serve solo per gli archivi creati prima che le chiavi passassero nell’archivio</translation>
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
    <message>
        <source>%1 messages</source>
        <translation>%1 messaggi</translation>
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
        <source>%@%@ messages</source>
        <translation>%@%@ messaggi</translation>
    </message>
    <message>
        <source>full text</source>
        <translation>testo completo</translation>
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
        <source>Print</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>%@ was cancelled; nothing was changed</source>
        <translation>%@ è stato annullato; nulla è stato modificato</translation>
    </message>
</context>
</TS>
