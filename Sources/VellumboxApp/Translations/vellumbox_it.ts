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
</context>
</TS>
