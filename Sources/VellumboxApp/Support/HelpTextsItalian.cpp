// The help library's Italian texts.
#include "VellumboxApp/Support/HelpLibrary.h"

namespace vb::helptexts {

// Supplies the Italian help articles from a table that is filled on the first call and then reused
// unchanged. Keys, their order and the technical literals match the German table, while titles,
// prose, menu names and sample search values are Italian. Facts are therefore stated twice: the
// compression figures 31.9, 28.9 and 20.8 percent, or the rule that the first sixteen characters
// of a SHA-256 digest are enough for a search, must be edited in both languages together. The
// compiler cannot notice when one of them falls behind.
const HelpTexts& italian() {
  // Marks such as ** and * and the backticks are stored as plain characters; nothing here
  // interprets them, so an unpaired one reaches the reader of the table as it stands. Accented
  // letters, typographic apostrophes and « » sit directly in the literals, so the source must be
  // saved and compiled in an encoding that keeps them. Worked examples in the prose describe
  // behaviour and have to follow it: Müller is said to find three spellings, Müller, Mueller and
  // Muller, but Mueller only two, itself and Müller. A change to search matching, or to a quoted
  // menu label, makes the text here stale.
  static const HelpTexts texts{
      {"outlook-no-mailbox",
       {"Accesso a Outlook riuscito, ma nessuna casella aperta",
        R"~(Il server ha accettato l’accesso e poi si è rifiutato di consegnare una casella, rispondendo `NO User is authenticated but not connected`. Le credenziali sono giuste. Di mezzo c’è una di tre cose, qui in ordine di probabilità.

**IMAP è disattivato.** Una casella Outlook personale arriva con IMAP disattivato. Attivalo nella posta web di Outlook in Impostazioni → Posta → Inoltro e IMAP con l’interruttore «Consenti a dispositivi e app di usare IMAP», poi premi *Salva*. Un account di lavoro Microsoft 365 qui non ha bisogno di nulla.

**L’indirizzo è un alias.** La casella può essere registrata sotto un alias diverso da quello con cui hai effettuato l’accesso. Vellumbox riprova già con l’indirizzo che il provider indica per l’accesso. Se non basta, cerca l’alias principale nella pagina degli alias del tuo account Microsoft e inseriscilo nel campo *Indirizzo* dell’account; l’accesso in sé resta com’è.

**Dietro l’account non c’è nessuna casella.** Un account Microsoft 365 senza licenza Exchange Online accede senza problemi e non ha nulla da scaricare. Se l’account ha questa licenza lo mostra l’interfaccia di amministrazione di Microsoft 365.

Una casella condivisa si presenta esattamente allo stesso modo: non può accedere da sola. Accedi con un account con licenza che vi abbia accesso e inserisci l’indirizzo condiviso nel campo *Indirizzo*.)~"}},
      {"gmail-sign-in",
       {"Gmail rifiuta la password",
        R"~(Google non accetta più la password dell’account dai programmi di posta. Ci sono due vie d’accesso, e Vellumbox le supporta entrambe.

**Accedere presso Google.** Scegli Gmail nel passo dell’indirizzo e accedi sulla pagina di Google stessa. In Vellumbox non si digita nulla, e l’archivio rinnova poi da sé il proprio accesso, così la raccolta pianificata continua senza di te. Per questo serve un ID client che registri per Vellumbox presso Google.

**Registrare un ID client.** Nella Google Cloud Console crea un progetto, attiva l’API Gmail, compila la schermata di consenso OAuth e crea un ID client OAuth del tipo *App desktop*. Inserisci l’ID client nelle *Impostazioni*, scheda *Sincronizzazione*, sezione *Accesso con Google e Microsoft*. Outlook.com funziona allo stesso modo con una registrazione di app in Microsoft Entra: un client pubblico per *Applicazioni per dispositivi mobili e desktop* con l’indirizzo di reindirizzamento `http://localhost` e l’autorizzazione `IMAP.AccessAsUser.All`; il suo ID applicazione (client) va nel campo Microsoft. Senza ID client il passo di accesso dice che manca, e l’account accede invece con una password per le app.

**Una password per le app.** Con la verifica in due passaggi attiva, Google rilascia una password di sedici caratteri per una sola applicazione. Inseriscila come password, insieme al server IMAP di Google `imap.gmail.com` e alla porta 993. Non è la password del tuo account e può essere revocata in qualsiasi momento da sola, senza toccare nient’altro.

In entrambi i casi IMAP deve essere consentito anche nelle impostazioni di Gmail, in *Inoltro e POP/IMAP*.)~"}},
      {"scheduled-collection",
       {"Raccogliere la posta automaticamente",
        R"~(Un archivio riempito solo quando qualcuno preme un pulsante ha dei buchi, e un buco sembra esattamente settimane in cui nessuno ha scritto. In *Account*, in alto, imposta l’archivio perché raccolga da sé: ogni ora, ogni giorno a un’ora stabilita o ogni settimana in un giorno stabilito.

La raccolta viene eseguita dal pianificatore del sistema (un timer systemd dell’utente), che Vellumbox sia aperto o no. Il computer deve solo essere acceso e la tua sessione aperta; un’esecuzione caduta durante lo stop avviene una volta al risveglio.

Se una finestra ha l’archivio aperto, raccoglie quella finestra, come per ogni raccolta. Altrimenti una copia di Vellumbox raccoglie in background e poi si chiude. In ogni caso l’esito — quanti messaggi, quale account non è riuscito e perché — viene scritto nella catena di audit, e l’ultima esecuzione è mostrata nella pagina *Account*.

Il lavoro deve accedere senza di te: con una password salvata nel portachiavi, o con l’accesso Gmail o Outlook che Vellumbox rinnova da sé. Un account la cui password viene chiesta ogni volta non può essere raccolto senza sorveglianza; salva quindi la sua password.

La pianificazione viaggia con l’archivio; il lavoro resta sul computer. Su un altro computer la pagina *Account* dice che questo computer non ha ancora un lavoro per l’archivio, e *Applica* ne crea uno. *Esegui ora* avvia il lavoro esattamente come farebbe il pianificatore.

**Copie dell’archivio.** Una copia conta come lo stesso archivio. Un computer ha un solo lavoro per esso, che raccoglie nella copia da cui è stata applicata la pianificazione. La pagina *Account* di un’altra copia lo dice e nomina la copia raccolta, non offre *Esegui ora*, e disattivare lì la raccolta automatica riguarda solo quella copia. Premere lì *Applica* sposta il lavoro su di essa. Un archivio spostato anziché copiato, e un programma spostato, portano con sé il lavoro alla successiva apertura dell’archivio.)~"}},
      {"searching",
       {"Trovare un messaggio",
        R"~(Le parole digitate nel campo di ricerca vengono cercate nell’oggetto, nelle persone e nel testo di ogni messaggio.

Una parola viene trovata in ognuna delle sue grafie: **Müller** trova Müller, Mueller e Muller; **Mueller** trova Mueller e Müller; **Muller** trova Muller e Müller. Lo stesso vale per ä, ö e å (ae, oe, aa); ß, æ e ø trovano ss, ae e oe e vengono trovati da essi. Gli altri accenti si possono omettere: **Geneve** trova Genève. Una parola da sola trova anche le parole più lunghe che iniziano con essa; le parole tra virgolette vengono trovate solo una accanto all’altra, in quest’ordine.

Una parola seguita da due punti limita la ricerca a una parte del messaggio: **from:anna@example.com**  **to:legal**  **subject:"relazione annuale"**  **folder:INBOX**  **filename:contratto.pdf**  **participant:anna@example.com**

**after:2024-01-01**  **before:2024-07-01**  **year:2023**  **larger:2mb**  **smaller:100kb**  **has:attachment** — le date si scrivono anno-mese-giorno, le dimensioni come 2mb o 100kb.

Un messaggio si trova anche tramite l’impronta stampata sulla sua esportazione e nel rapporto di controllo: incolla nel campo l’intera riga SHA-256 o i suoi primi sedici caratteri, oppure scrivila dopo `sha256:`.

`flag:seen`, `flag:flagged`, `flag:answered` e `flag:draft` chiedono che cosa aveva segnato il server di posta. Un messaggio può quindi essere letto in una casella e non letto in una sua copia.

`header:` con un nome di campo chiede se un campo di intestazione è presente; con campo e valore tra virgolette, come `header:"x-spam-flag: YES"`, chiede che cosa dice il campo.

La ricerca nelle intestazioni vale per la posta raccolta da questa versione in poi. La posta più vecchia richiede una volta *Archivio → Ricostruisci il catalogo dai file pacchetto…*, che non cambia nulla nell’archivio e richiede pochi minuti.

I termini si combinano con `AND`, `OR`, `NOT` e parentesi.

**from:anna@example.com AND (subject:fattura OR subject:offerta) NOT flag:seen** trova le fatture e le offerte di Anna non ancora lette.

Tutto questo funziona allo stesso modo in una cartella intelligente, che è la stessa ricerca conservata con un nome nella barra laterale e ricontata all’arrivo della posta.)~"}},
      {"compression",
       {"Quale compressione scegliere",
        R"~(Le impostazioni sono tre, e la differenza tra loro non è soprattutto la velocità. **Veloce** scrive con un solo codec e non confronta nulla. **Bilanciata** prova anche un secondo codec sui record abbastanza grandi da giustificarlo, e si rilegge altrettanto in fretta. **La più compatta** comprime i messaggi insieme, in blocchi di quattro megabyte, con LZMA.

Misurato su un corpus tipico della posta, Bilanciata arriva al 31,9% della dimensione non compressa, La più compatta un messaggio alla volta al 28,9% e La più compatta a blocchi al 20,8%. I blocchi vincono perché la posta si ripete molto più tra un messaggio e l’altro — intestazioni, firme, messaggi precedenti citati — che all’interno di uno solo.

Il costo si paga in lettura: aprire un messaggio decomprime tutto il suo blocco, il che richiede circa un decimo di secondo. Il blocco resta poi aperto, quindi una conversazione o una pagina di risultati di solito lo paga una volta sola. È la scelta giusta per un archivio aperto di rado, sbagliata per una casella usata ogni giorno.

**Un archivio che offre la cancellazione secondo l’art. 17 GDPR conserva un record per messaggio, qualunque cosa dica questa impostazione, perché la cancellazione distrugge la chiave del contenuto di un singolo messaggio.**

Una modifica vale per la posta raccolta da quel momento. Ciò che è già archiviato conserva il proprio codec, perché l’impronta di un pacchetto sigillato è nella catena di audit.

Per archiviare tutto in altro modo, *Archivio → Converti in un altro formato…* scrive un secondo archivio e lascia intatto il primo.)~"}},
      {"audit-chain",
       {"Che cosa prova la catena di audit — e che cosa no",
        R"~(Ogni atto nell’archivio — un messaggio acquisito, un’etichetta applicata, una regola modificata, una cancellazione — è una voce del registro che porta l’impronta della voce precedente. Modificare o rimuovere una voce fa fallire la verifica di tutte le voci successive. Il registro sta fuori dal database e ne sopravvive alla perdita.

I sigilli vengono apposti periodicamente: una firma sulla testa della catena e sul numero di voci, che prova il contenuto della catena in quel momento. Se è configurata un’autorità di marcatura temporale, un sigillo porta anche il suo token, l’attestazione di un terzo sul momento in cui il sigillo esisteva.

**Che cosa non prova.** Non prova che un messaggio sia ciò che un server di posta ha consegnato. Questo vale solo per i messaggi ricevuti come messaggi. La posta ricostruita da un file di Outlook (OLM, PST, OST) è una resa fedele, e la sua impronta è quella della resa. Il rapporto di conformità tiene distinti i due casi sotto «Provenienza dei messaggi».

Una verifica rilegge la catena e i sigilli. Una verifica approfondita rilegge anche ogni messaggio dai file pacchetto e ne ricalcola l’impronta, cosa che scoprirebbe un disco danneggiato.)~"}},
      {"erasure",
       {"Cancellare un messaggio, e quando non si può",
        R"~(La cancellazione distrugge la chiave del contenuto di un messaggio. I byte nel pacchetto restano dove sono e la catena di audit resta intatta, ma il contenuto non può più essere letto da nessuno, e la cancellazione stessa diventa una voce della catena, con il suo motivo.

Richiede un archivio che conservi i messaggi cifrati. Un archivio creato senza cancellazione GDPR rifiuta la richiesta invece di non fare nulla in silenzio. L’impostazione fa parte della regola di conservazione.

**Un obbligo di conservazione prevale su una richiesta.** Un messaggio ancora nel suo periodo legale di conservazione, o sotto blocco legale, non viene cancellato su richiesta (art. 958f CO svizzero, GoBD tedesche, art. 17 par. 3 GDPR). La finestra di dialogo indica quanti dei messaggi scelti sono interessati; passarci sopra è la decisione di chi ne risponde.

Lo smaltimento alla fine di un periodo di conservazione è un atto diverso: viene esaminato, confermato da una persona e mai automatico. Nessuna impostazione elimina posta allo scadere di un termine.)~"}},
      {"outlook-import",
       {"Importare da Outlook (OLM, PST, OST, MSG)",
        R"~(Tutti e quattro i formati vengono riconosciuti da soli: scegli il file, o una cartella di file `.msg`, in *Importa*, oppure apri il file con Vellumbox e l’importazione si apre con il file già scelto.

Nessuno di questi formati conserva il messaggio consegnato da un server: OLM conserva campi XML, mentre PST, OST e MSG conservano proprietà MAPI. Vellumbox costruisce una resa fedele di ogni messaggio e la contrassegna come tale — nel database, nella catena di audit, nel rapporto di conformità sotto «Provenienza dei messaggi» e nel messaggio stesso con l’intestazione `X-Vellumbox-Origin`.

Un messaggio troppo danneggiato per essere letto conta come non riuscito. Un allegato illeggibile, o che Outlook ha conservato solo come collegamento a un file su una condivisione o come oggetto incorporato, viene nominato con il motivo in un’intestazione `X-Vellumbox-Missing-Attachment`.

Dove Outlook ha conservato `PidTagTransportMessageHeaders`, quelle intestazioni vengono usate così come sono, quindi la catena Received, il Message-ID e un’eventuale firma DKIM sopravvivono. Vengono sostituite solo le intestazioni che descrivono il corpo ricodificato.

Un file `.msg` è un messaggio salvato. L’HTML racchiuso in un corpo RTF viene estratto.

Importare due volte lo stesso file produce gli stessi byte, quindi la seconda importazione viene riconosciuta come duplicato all’interno di una stessa versione di Vellumbox. I file importati da versioni precedenti, che tralasciavano gli allegati di PST e OST e molto HTML, vengono archiviati di nuovo accanto alle copie precedenti, che restano.

Un OST è una copia offline; dove la casella è ancora raggiungibile, raccogliere dal server dà i messaggi così come sono stati consegnati. Gli OST di Outlook 2013 e successivi, con pagine da 4 KB e blocchi compressi, vengono letti secondo una descrizione pubblicata, così come gli OST più vecchi e i PST di ogni Outlook dal 2003. Un file di Outlook 2002 o precedente viene rifiutato con il motivo.)~"}},
      {"restore",
       {"Riportare un messaggio in un programma di posta",
        R"~(**Di nuovo sul server da cui è venuto.** Fai clic destro su un messaggio, scegli *Ripristina sul server di posta…*, poi l’account e la casella. I byte archiviati vengono aggiunti con la loro data di consegna, così il messaggio si colloca dove deve. Se il server comunica il numero assegnato alla copia, la raccolta successiva la riconosce e la lascia stare.

È l’unico punto in cui Vellumbox scrive su un server di posta. Ogni messaggio ripristinato diventa una voce di audit con il server e la casella, e nell’archivio non cambia nulla.

**Come file.** Trascina un messaggio nel gestore di file o sulla scrivania, oppure usa *Salva come .eml…*: ottieni un file `.eml` con esattamente i byte che l’archivio conserva. La maggior parte dei programmi di posta apre direttamente un file così.

**In un programma di posta trascinando.** Alcuni programmi, tra cui Apple Mail, rifiutano i file `.eml` trascinati sulle loro caselle. Per questi, il ripristino sul server oppure l’importazione di un’esportazione mbox con la funzione di importazione del programma sono le vie d’accesso.)~"}},
      {"archive-on-disk",
       {"L’archivio su disco, e come fare il backup",
        R"~(Un archivio è una cartella il cui nome termina in `.vellumbox`. Contiene i file pacchetto con i messaggi, il registro di audit, i sigilli e un database che è solo un indice.

**Copialo quando è chiuso.** Una copia fatta mentre l’archivio è aperto può cogliere il database a metà di una scrittura. Chiudere la finestra completa le scritture del database, così la cartella è completa e ferma.

**Il database non è la documentazione.** Se va perso o si danneggia, i messaggi, le loro chiavi e i blocchi legali sono ancora tutti lì. *Archivio → Ricostruisci il catalogo dai file pacchetto…* ricostruisce l’indice dai file pacchetto e conserva accanto il vecchio database.

**Le chiavi tornano con un’unione.** Quando in `keys/content-keys.sqlite` mancano chiavi (un disco danneggiato, una copia fatta con l’archivio aperto), l’archivio si apre comunque, nomina i messaggi che non può leggere e continua a ricevere posta. *Archivio → Unisci un backup dell’archivio delle chiavi…* aggiunge le chiavi che un backup di quel file contiene e che mancano all’archivio, senza sostituirne nessuna: nulla di ciò che è stato salvato dopo il backup va perso. Non copiare mai un backup sopra il file stesso.

**Volumi di rete.** Le condivisioni SMB e le cartelle sincronizzate possono perdere il blocco del file, e due programmi che scrivono nello stesso archivio sono l’unica cosa che il formato non può riparare. Tieni l’archivio su un disco locale e fai il backup della cartella.

**Una copia su un disco bloccato.** Un archivio tenuto dove non si può scrivere nulla si apre in sola lettura. Si può leggere, cercare, verificare, stampare ed esportare; nel suo registro non viene annotato nulla, e la finestra lo indica accanto al nome dell’archivio.

I file pacchetto sigillati vengono contrassegnati come immutabili nel file system quando la protezione da scrittura è attiva. Un programma di backup può copiarli ma non modificarli sul posto.)~"}},
      {"brackenfield",
       {"L’aiuto di Brackenfield",
        R"~(Vellumbox è prodotto da Brackenfield AG, in Svizzera. Oltre al programma, Brackenfield aiuta le aziende che devono conservare la posta come prova.

**Supporto.** Scrivi a `support@brackenfield.ch` che cosa stavi facendo, che cosa ti aspettavi e che cosa è successo invece. La versione e il numero di build in *Aiuto → Informazioni su Vellumbox* ci aiutano a trovare rapidamente la causa. Non inviare mai una password o una chiave; non le chiederemo mai.

**Impostare un archivio.** Aiutiamo a scegliere i regimi, i periodi di conservazione e la compressione per la tua azienda, a impostare la raccolta per ogni casella e a portare dentro la posta vecchia da file di Outlook e file di caselle di posta.

**Audit e revisioni.** Spieghiamo a revisori e tribunali che cosa provano la catena di audit, i sigilli e il rapporto di conformità, e ti aiutiamo a preparare le prove richieste.

**Formazione.** Brevi sessioni, sul tuo archivio, per le persone che cercano, bloccano, esportano e cancellano la posta.

Maggiori informazioni su brackenfield.ch.)~"}},
  };
  // Every call yields the same object, so addresses of entries taken from it stay valid between
  // calls, and switching language back and forth rebuilds nothing. The table is never modified
  // after its construction, which lets several threads read it at once without a lock. The first
  // call carries the whole cost of creating the entries; later ones only test that the static is
  // ready. Binding the result to a plain value instead of a reference would copy the table.
  return texts;
}

}  // namespace vb::helptexts
