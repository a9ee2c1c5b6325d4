<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Vellumbox</name>
    <message>
        <source>System language</source>
        <translation>Systemsprache</translation>
    </message>
    <message>
        <source>Follow the system setting</source>
        <translation>Der Systemeinstellung folgen</translation>
    </message>
    <message>
        <source>Add a tab</source>
        <translation>Einen Tab hinzufügen</translation>
    </message>
    <message>
        <source>Open a new window</source>
        <translation>Ein neues Fenster öffnen</translation>
    </message>
    <message>
        <source>Archive created</source>
        <translation>Archiv angelegt</translation>
    </message>
    <message>
        <source>Policy changed</source>
        <translation>Richtlinie geändert</translation>
    </message>
    <message>
        <source>Message archived</source>
        <translation>Nachricht archiviert</translation>
    </message>
    <message>
        <source>Message already held</source>
        <translation>Nachricht bereits vorhanden</translation>
    </message>
    <message>
        <source>Pack file sealed</source>
        <translation>Paketdatei versiegelt</translation>
    </message>
    <message>
        <source>Search performed</source>
        <translation>Suche ausgeführt</translation>
    </message>
    <message>
        <source>Message opened</source>
        <translation>Nachricht geöffnet</translation>
    </message>
    <message>
        <source>Message exported</source>
        <translation>Nachricht exportiert</translation>
    </message>
    <message>
        <source>Message erased</source>
        <translation>Nachricht gelöscht</translation>
    </message>
    <message>
        <source>Retention reviewed</source>
        <translation>Aufbewahrung geprüft</translation>
    </message>
    <message>
        <source>Tag applied</source>
        <translation>Schlagwort vergeben</translation>
    </message>
    <message>
        <source>Tag removed</source>
        <translation>Schlagwort entfernt</translation>
    </message>
    <message>
        <source>Tag deleted</source>
        <translation>Schlagwort gelöscht</translation>
    </message>
    <message>
        <source>Note added</source>
        <translation>Notiz hinzugefügt</translation>
    </message>
    <message>
        <source>Note edited</source>
        <translation>Notiz bearbeitet</translation>
    </message>
    <message>
        <source>Note removed</source>
        <translation>Notiz entfernt</translation>
    </message>
    <message>
        <source>Mailbox contents changed</source>
        <translation>Postfachinhalt geändert</translation>
    </message>
    <message>
        <source>Smart folder saved</source>
        <translation>Intelligenter Ordner gesichert</translation>
    </message>
    <message>
        <source>Smart folder deleted</source>
        <translation>Intelligenter Ordner gelöscht</translation>
    </message>
    <message>
        <source>Legal hold placed</source>
        <translation>Rechtliche Aufbewahrung verhängt</translation>
    </message>
    <message>
        <source>Legal hold released</source>
        <translation>Rechtliche Aufbewahrung aufgehoben</translation>
    </message>
    <message>
        <source>Integrity verified</source>
        <translation>Integrität bestätigt</translation>
    </message>
    <message>
        <source>Integrity check failed</source>
        <translation>Integritätsprüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Audit chain sealed</source>
        <translation>Prüfkette versiegelt</translation>
    </message>
    <message>
        <source>Scheduled collection</source>
        <translation>Geplante Abholung</translation>
    </message>
    <message>
        <source>Messages not delivered by the server</source>
        <translation>Vom Server nicht gelieferte Nachrichten</translation>
    </message>
    <message>
        <source>Sync started</source>
        <translation>Abgleich gestartet</translation>
    </message>
    <message>
        <source>Sync finished</source>
        <translation>Abgleich beendet</translation>
    </message>
    <message>
        <source>Import started</source>
        <translation>Import gestartet</translation>
    </message>
    <message>
        <source>Import finished</source>
        <translation>Import beendet</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Compliance</source>
        <translation>Compliance</translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Integrity</source>
        <translation>Integrität</translation>
    </message>
    <message>
        <source>Zero KB</source>
        <translation>Null KB</translation>
    </message>
    <message>
        <source>%1$@ years from the end of the calendar year</source>
        <translation>%1$@ Jahre ab Ende des Kalenderjahres</translation>
    </message>
    <message>
        <source>%1$@ years from the end of the financial year (ends in %2$@) or of the calendar year, whichever is later</source>
        <translation>%1$@ Jahre ab Ende des Geschäftsjahres (endet im %2$@) oder des Kalenderjahres, je nachdem, was später liegt</translation>
    </message>
    <message>
        <source>%1$@ years from the end of the financial year, which ends in %2$@</source>
        <translation>%1$@ Jahre ab Ende des Geschäftsjahres, das im %2$@ endet</translation>
    </message>
    <message>
        <source>Name only</source>
        <translation>Nur Name</translation>
    </message>
    <message>
        <source>Name and address</source>
        <translation>Name und Adresse</translation>
    </message>
    <message>
        <source>Address only</source>
        <translation>Nur Adresse</translation>
    </message>
    <message>
        <source>(unknown sender)</source>
        <translation>(unbekannter Absender)</translation>
    </message>
    <message>
        <source>Verifying the audit chain</source>
        <translation>Prüfkette wird verifiziert</translation>
    </message>
    <message>
        <source>Checking the seals</source>
        <translation>Siegel werden geprüft</translation>
    </message>
    <message>
        <source>Re-hashing pack files</source>
        <translation>Prüfsummen der Paketdateien werden neu berechnet</translation>
    </message>
    <message>
        <source>Re-reading and re-hashing every message</source>
        <translation>Jede Nachricht wird neu gelesen und geprüft</translation>
    </message>
    <message>
        <source>Control report</source>
        <translation>Kontrollbericht</translation>
    </message>
    <message>
        <source>Integrity check</source>
        <translation>Integritätsprüfung</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Version %1 (%2)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>No archive</source>
        <translation>Kein Archiv</translation>
    </message>
    <message>
        <source>Open or create an archive to begin.</source>
        <translation>Öffnen oder erstellen Sie ein Archiv, um zu beginnen.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>%@ failed</source>
        <translation>%@ fehlgeschlagen</translation>
    </message>
    <message>
        <source>Changed in the archive summary</source>
        <translation>In der Archivübersicht geändert</translation>
    </message>
    <message>
        <source>Mail collected from now on uses %@</source>
        <translation>Ab jetzt gesammelte E-Mails verwenden %@</translation>
    </message>
    <message>
        <source>Converting the archive</source>
        <translation>Archiv wird umgewandelt</translation>
    </message>
    <message>
        <source>%@ messages written to %@</source>
        <translation>%1$@ Nachrichten in %2$@ geschrieben</translation>
    </message>
    <message>
        <source>The conversion was cancelled; nothing was written</source>
        <translation>Die Umwandlung wurde abgebrochen; es wurde nichts geschrieben</translation>
    </message>
    <message>
        <source>Could not create the archive</source>
        <translation>Das Archiv konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>There is already something there</source>
        <translation>Dort ist bereits etwas vorhanden</translation>
    </message>
    <message>
        <source>An archive is a folder of its own, and %@ is in use. Choose another name, or move what is there out of the way first.</source>
        <translation>Ein Archiv ist ein eigener Ordner, und %@ ist bereits belegt. Wählen Sie einen anderen Namen oder räumen Sie zuerst weg, was dort liegt.</translation>
    </message>
    <message>
        <source>Archive not found</source>
        <translation>Archiv nicht gefunden</translation>
    </message>
    <message>
        <source>The archive at %@ is no longer there. It has been removed from the recent archives.</source>
        <translation>Das Archiv unter %@ ist nicht mehr vorhanden. Es wurde aus den zuletzt verwendeten Archiven entfernt.</translation>
    </message>
    <message>
        <source>Not a Vellumbox archive</source>
        <translation>Kein Vellumbox-Archiv</translation>
    </message>
    <message>
        <source>%@ is not a Vellumbox archive. Choose a .vellumbox archive, or import this file into an archive instead.</source>
        <translation>%@ ist kein Vellumbox-Archiv. Wählen Sie ein .vellumbox-Archiv oder importieren Sie diese Datei stattdessen in ein Archiv.</translation>
    </message>
    <message>
        <source>Could not open the archive</source>
        <translation>Das Archiv konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Opened %@ read-only — it is kept where nothing can be written</source>
        <translation>%@ schreibgeschützt geöffnet – es liegt an einem Ort, an dem nichts geschrieben werden kann</translation>
    </message>
    <message>
        <source>Opened %@ read-only — a newer version of Vellumbox wrote it</source>
        <translation>%@ schreibgeschützt geöffnet – eine neuere Version von Vellumbox hat es geschrieben</translation>
    </message>
    <message>
        <source>Open for writing in %@. Syncing, importing and anything else that writes is unavailable until it is closed there.</source>
        <translation>Zum Schreiben geöffnet in %@. Synchronisieren, Importieren und alles andere, was schreibt, ist nicht verfügbar, bis es dort geschlossen wird.</translation>
    </message>
    <message>
        <source>This archive is kept where nothing can be written — a locked disk, a disk image opened read-only, or a folder without write permission. It can be read, searched, verified, printed and exported; nothing done here is recorded in its journal.</source>
        <translation>Dieses Archiv liegt an einem Ort, an dem nichts geschrieben werden kann – auf einem gesperrten Datenträger, in einem schreibgeschützt geöffneten Image oder in einem Ordner ohne Schreibrecht. Es kann gelesen, durchsucht, geprüft, gedruckt und exportiert werden; nichts, was hier geschieht, wird in seinem Journal festgehalten.</translation>
    </message>
    <message>
        <source>A newer version of Vellumbox wrote this archive. This one can read it, but writing to it could lose what the newer version records.</source>
        <translation>Eine neuere Version von Vellumbox hat dieses Archiv geschrieben. Diese Version kann es lesen, aber beim Schreiben könnte verloren gehen, was die neuere Version festhält.</translation>
    </message>
    <message>
        <source>Open for writing elsewhere.</source>
        <translation>Anderswo zum Schreiben geöffnet.</translation>
    </message>
    <message>
        <source>A scheduled collection was asked for, but this archive is open for reading only</source>
        <translation>Eine geplante Abholung wurde angefordert, aber dieses Archiv ist nur zum Lesen geöffnet</translation>
    </message>
    <message>
        <source>Scheduled collection stored %@ new messages</source>
        <translation>Geplante Abholung hat %@ neue Nachrichten gespeichert</translation>
    </message>
    <message>
        <source>Scheduled collection: %@ of %@ accounts failed — see Accounts</source>
        <translation>Geplante Abholung: %1$@ von %2$@ Konten fehlgeschlagen – siehe Konten</translation>
    </message>
    <message>
        <source>Scheduled collection failed: %@</source>
        <translation>Geplante Abholung fehlgeschlagen: %@</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>New Archive…</source>
        <translation>Neues Archiv …</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Neues Fenster</translation>
    </message>
    <message>
        <source>New View of This Archive</source>
        <translation>Neue Ansicht dieses Archivs</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Zuletzt verwendet</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Drucken …</translation>
    </message>
    <message>
        <source>A sorted, paginated document of the selected messages — or of everything this view shows — with each message&apos;s digest beside it</source>
        <translation>Ein sortiertes, paginiertes Dokument der ausgewählten Nachrichten – oder von allem, was diese Ansicht zeigt – mit dem Hashwert jeder Nachricht daneben</translation>
    </message>
    <message>
        <source>Save as PDF or Text…</source>
        <translation>Als PDF oder Text sichern …</translation>
    </message>
    <message>
        <source>Open Archive…</source>
        <translation>Archiv öffnen …</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Darstellung</translation>
    </message>
    <message>
        <source>Hide Sidebar</source>
        <translation>Seitenleiste ausblenden</translation>
    </message>
    <message>
        <source>Show or Hide Toolbar</source>
        <translation>Symbolleiste ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Customize Toolbar…</source>
        <translation>Symbolleiste anpassen …</translation>
    </message>
    <message>
        <source>&amp;Archive</source>
        <translation>&amp;Archiv</translation>
    </message>
    <message>
        <source>Collect New Messages</source>
        <translation>Neue Nachrichten abholen</translation>
    </message>
    <message>
        <source>Add IMAP Account…</source>
        <translation>IMAP-Konto hinzufügen …</translation>
    </message>
    <message>
        <source>Import Local Mail…</source>
        <translation>Lokale E-Mails importieren …</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportieren …</translation>
    </message>
    <message>
        <source>Convert to Another Format…</source>
        <translation>In ein anderes Format umwandeln …</translation>
    </message>
    <message>
        <source>Verify Integrity</source>
        <translation>Integrität prüfen</translation>
    </message>
    <message>
        <source>Deep Verify (re-hash every message)</source>
        <translation>Gründlich prüfen (jede Nachricht neu hashen)</translation>
    </message>
    <message>
        <source>Seal Audit Chain Now</source>
        <translation>Prüfkette jetzt versiegeln</translation>
    </message>
    <message>
        <source>Control Report…</source>
        <translation>Kontrollbericht …</translation>
    </message>
    <message>
        <source>Run a control and write a dated report for signature (GeBüV Art. 10 Abs. 1)</source>
        <translation>Eine Kontrolle durchführen und einen datierten Bericht zur Unterschrift erstellen (GeBüV Art. 10 Abs. 1)</translation>
    </message>
    <message>
        <source>Find Gaps…</source>
        <translation>Lücken suchen …</translation>
    </message>
    <message>
        <source>Looks for mail the archive should hold and does not</source>
        <translation>Sucht E-Mails, die das Archiv enthalten sollte und nicht enthält</translation>
    </message>
    <message>
        <source>Rebuild Search Index</source>
        <translation>Suchindex neu aufbauen</translation>
    </message>
    <message>
        <source>Import Keys from the Keyring…</source>
        <translation>Schlüssel aus dem Schlüsselbund importieren …</translation>
    </message>
    <message>
        <source>Only needed for archives created before keys moved into the archive bundle</source>
        <translation>Nur für Archive nötig, die angelegt wurden, bevor die Schlüssel ins Archiv wanderten</translation>
    </message>
    <message>
        <source>Rebuild Catalog from Pack Files…</source>
        <translation>Katalog aus den Paketdateien neu aufbauen …</translation>
    </message>
    <message>
        <source>Reconstructs the database from the messages themselves. Use it if the catalog is damaged.</source>
        <translation>Baut die Datenbank aus den Nachrichten selbst neu auf. Verwenden Sie das, wenn der Katalog beschädigt ist.</translation>
    </message>
    <message>
        <source>Data Subject Request…</source>
        <translation>Auskunfts- und Löschbegehren …</translation>
    </message>
    <message>
        <source>Review and, on approval, erase everything involving one person</source>
        <translation>Alles prüfen und nach Freigabe löschen, was eine Person betrifft</translation>
    </message>
    <message>
        <source>New Smart Folder…</source>
        <translation>Neuer intelligenter Ordner …</translation>
    </message>
    <message>
        <source>Edit Smart Folder…</source>
        <translation>Intelligenten Ordner bearbeiten …</translation>
    </message>
    <message>
        <source>Update All Smart Folder Counts</source>
        <translation>Alle Zählungen der intelligenten Ordner aktualisieren</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>%1-Hilfe</translation>
    </message>
    <message>
        <source>Clear Menu</source>
        <translation>Menü leeren</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>In der Dateiverwaltung zeigen</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Read-only</source>
        <translation>Nur lesen</translation>
    </message>
    <message>
        <source>%1

Click to show the archive in the file manager.</source>
        <translation>%1

Klicken, um das Archiv in der Dateiverwaltung zu zeigen.</translation>
    </message>
    <message>
        <source>manual disposal</source>
        <translation>manuelle Vernichtung</translation>
    </message>
    <message>
        <source>never deletes</source>
        <translation>löscht nie</translation>
    </message>
    <message>
        <source>%1 messages</source>
        <translation>%1 Nachrichten</translation>
    </message>
    <message>
        <source>saved %1</source>
        <translation>%1 gespart</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Symbolleiste</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Sync IMAP</source>
        <translation>IMAP abholen</translation>
    </message>
    <message>
        <source>Collect new messages from an account already set up, or add one — the mailbox is opened read-only</source>
        <translation>Neue Nachrichten von einem eingerichteten Konto abholen oder eines hinzufügen – das Postfach wird nur gelesen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Import into this archive from mbox, Maildir, Apple Mail, Thunderbird or .eml files</source>
        <translation>In dieses Archiv aus mbox, Maildir, Apple Mail, Thunderbird oder .eml-Dateien importieren</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Export the whole archive or the current view, with an index an auditor can read</source>
        <translation>Das ganze Archiv oder die aktuelle Ansicht exportieren, mit einem Verzeichnis, das eine Revisorin lesen kann</translation>
    </message>
    <message>
        <source>Switch between the formatted message and its plain text. Remote content never loads.</source>
        <translation>Zwischen der formatierten Nachricht und ihrem reinen Text wechseln. Externe Inhalte werden nie geladen.</translation>
    </message>
    <message>
        <source>Formatted</source>
        <translation>Formatiert</translation>
    </message>
    <message>
        <source>Plain Text</source>
        <translation>Reiner Text</translation>
    </message>
    <message>
        <source>All Headers</source>
        <translation>Alle Kopfzeilen</translation>
    </message>
    <message>
        <source>Show every header exactly as received</source>
        <translation>Jede Kopfzeile genau wie empfangen zeigen</translation>
    </message>
    <message>
        <source>Save Message</source>
        <translation>Nachricht sichern</translation>
    </message>
    <message>
        <source>Save this one message as .eml, byte-for-byte as received</source>
        <translation>Diese eine Nachricht als .eml sichern, Byte für Byte wie empfangen</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Erase this message&apos;s content by destroying its key (GDPR Art. 17)</source>
        <translation>Den Inhalt dieser Nachricht durch Vernichten ihres Schlüssels löschen (DSGVO Art. 17)</translation>
    </message>
    <message>
        <source>Icon and Text</source>
        <translation>Symbol und Text</translation>
    </message>
    <message>
        <source>Icon Only</source>
        <translation>Nur Symbol</translation>
    </message>
    <message>
        <source>Text Only</source>
        <translation>Nur Text</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Konto hinzufügen …</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>Etwas ist schiefgegangen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Copy Details</source>
        <translation>Details kopieren</translation>
    </message>
    <message>
        <source>What this means…</source>
        <translation>Was das bedeutet …</translation>
    </message>
    <message>
        <source>the error</source>
        <translation>den Fehler</translation>
    </message>
    <message>
        <source>Rebuild the catalog from the pack files?</source>
        <translation>Den Katalog aus den Paketdateien neu aufbauen?</translation>
    </message>
    <message>
        <source>The database is an index, not the record of truth: the messages, keys and legal holds all live outside it. Rebuilding reconstructs it from the pack files and keeps the current database alongside as catalog.sqlite.broken-&lt;date&gt;. Nothing is deleted, but on a large archive this takes a while.</source>
        <translation>Die Datenbank ist ein Verzeichnis, nicht die massgebliche Aufzeichnung: Nachrichten, Schlüssel und Sperren liegen alle ausserhalb. Der Neuaufbau erstellt sie aus den Paketdateien und behält die aktuelle Datenbank daneben als catalog.sqlite.broken-&lt;Datum&gt;. Nichts wird gelöscht, doch bei einem grossen Archiv dauert es eine Weile.</translation>
    </message>
    <message>
        <source>Rebuild</source>
        <translation>Neu aufbauen</translation>
    </message>
    <message>
        <source>Rename tag</source>
        <translation>Tag umbenennen</translation>
    </message>
    <message>
        <source>The tag keeps its messages. The change is recorded in the audit chain.</source>
        <translation>Das Tag behält seine Nachrichten. Die Änderung wird in der Prüfkette festgehalten.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Delete the tag “%1”?</source>
        <translation>Das Tag «%1» löschen?</translation>
    </message>
    <message>
        <source>The tag is removed from every message that carries it. No message is deleted or altered, and the removal is recorded in the audit chain.</source>
        <translation>Das Tag wird von jeder Nachricht entfernt, die es trägt. Keine Nachricht wird gelöscht oder verändert, und das Entfernen wird in der Prüfkette festgehalten.</translation>
    </message>
    <message>
        <source>Delete Tag</source>
        <translation>Tag löschen</translation>
    </message>
    <message>
        <source>Rename account</source>
        <translation>Konto umbenennen</translation>
    </message>
    <message>
        <source>The label only. Messages, mailboxes and history are untouched, and the change is recorded in the audit chain.</source>
        <translation>Nur die Bezeichnung. Nachrichten, Postfächer und Verlauf bleiben unberührt, und die Änderung wird in der Prüfkette festgehalten.</translation>
    </message>
    <message>
        <source>E-mail message (*.eml)</source>
        <translation>E-Mail-Nachricht (*.eml)</translation>
    </message>
    <message>
        <source>Copied %1</source>
        <translation>%1 kopiert</translation>
    </message>
    <message>
        <source>from:billing  subject:&quot;Rechnung&quot;  has:attachment  after:2023-01-01</source>
        <translation>from:billing  subject:&quot;Rechnung&quot;  has:attachment  after:2023-01-01</translation>
    </message>
    <message>
        <source>Search as You Type</source>
        <translation>Beim Tippen suchen</translation>
    </message>
    <message>
        <source>No Recent Searches</source>
        <translation>Keine letzten Suchen</translation>
    </message>
    <message>
        <source>Recent Searches</source>
        <translation>Letzte Suchen</translation>
    </message>
    <message>
        <source>Clear Recent Searches</source>
        <translation>Letzte Suchen löschen</translation>
    </message>
    <message>
        <source>%@%@ messages</source>
        <translation>%@%@ Nachrichten</translation>
    </message>
    <message>
        <source>full text</source>
        <translation>Volltext</translation>
    </message>
    <message>
        <source>%@: one message</source>
        <translation>%@: eine Nachricht</translation>
    </message>
    <message>
        <source>%@: %@ messages</source>
        <translation>%@: %@ Nachrichten</translation>
    </message>
    <message>
        <source>Tagged “%@”</source>
        <translation>Markiert mit „%@“</translation>
    </message>
    <message>
        <source>Tagged %@ messages “%@”</source>
        <translation>%@ Nachrichten markiert mit „%@“</translation>
    </message>
    <message>
        <source>Exported %@ messages to %@</source>
        <translation>%@ Nachrichten nach %@ exportiert</translation>
    </message>
    <message>
        <source>Building a portable export</source>
        <translation>Portablen Export erstellen</translation>
    </message>
    <message>
        <source>Writing the .zip</source>
        <translation>.zip wird geschrieben</translation>
    </message>
    <message>
        <source>The export was cancelled; %@ is incomplete</source>
        <translation>Der Export wurde abgebrochen; %@ ist unvollständig</translation>
    </message>
    <message>
        <source>Exporting messages</source>
        <translation>Nachrichten werden exportiert</translation>
    </message>
    <message>
        <source>, %@ could not be exported</source>
        <translation>, %@ konnten nicht exportiert werden</translation>
    </message>
    <message>
        <source>, %@ not mail (see Settings ▸ General)</source>
        <translation>, %@ keine E-Mail (siehe Einstellungen ▸ Allgemein)</translation>
    </message>
    <message>
        <source>, %@ not imported</source>
        <translation>, %@ nicht importiert</translation>
    </message>
    <message>
        <source>%@ could not be read or stored and are not in the archive. The import is recorded in the audit journal with them counted as failed.</source>
        <translation>%@ konnten nicht gelesen oder gespeichert werden und sind nicht im Archiv. Der Import ist im Prüfprotokoll verzeichnet, diese als fehlgeschlagen gezählt.</translation>
    </message>
    <message>
        <source>Archive is open read-only</source>
        <translation>Archiv ist schreibgeschützt geöffnet</translation>
    </message>
    <message>
        <source>Importing %@</source>
        <translation>Importiere %@</translation>
    </message>
    <message>
        <source>Some messages were not imported</source>
        <translation>Einige Nachrichten wurden nicht importiert</translation>
    </message>
    <message>
        <source>Messages and attachments</source>
        <translation>Nachrichten und Anhänge</translation>
    </message>
    <message>
        <source>Database and search index</source>
        <translation>Datenbank und Suchindex</translation>
    </message>
    <message>
        <source>Audit chain and seals</source>
        <translation>Prüfkette und Siegel</translation>
    </message>
    <message>
        <source>Content keys</source>
        <translation>Inhaltsschlüssel</translation>
    </message>
    <message>
        <source>Everything else</source>
        <translation>Alles andere</translation>
    </message>
    <message>
        <source>Nothing is stored yet.</source>
        <translation>Noch ist nichts gespeichert.</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>Deduplicated blobs</source>
        <translation>Deduplizierte Blobs</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Eingespart</translation>
    </message>
    <message>
        <source>Space saved</source>
        <translation>Platz gespart</translation>
    </message>
    <message>
        <source>Pack files</source>
        <translation>Paketdateien</translation>
    </message>
    <message>
        <source>Erased</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Konten</translation>
    </message>
    <message>
        <source>One mailbox is listed under more than one name</source>
        <translation>Ein Postfach ist unter mehr als einem Namen aufgeführt</translation>
    </message>
    <message>
        <source>%1 mailboxes are listed under more than one name</source>
        <translation>%1 Postfächer sind unter mehr als einem Namen aufgeführt</translation>
    </message>
    <message>
        <source>Same server and user. Merging combines the listings; no message is added, removed or altered.</source>
        <translation>Gleicher Server und Benutzer. Zusammenführen vereint die Einträge; keine Nachricht wird hinzugefügt, entfernt oder verändert.</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Zusammenführen</translation>
    </message>
    <message>
        <source>Sign-in expired</source>
        <translation>Anmeldung abgelaufen</translation>
    </message>
    <message>
        <source>Sign In Again…</source>
        <translation>Erneut anmelden…</translation>
    </message>
    <message>
        <source>synced %1</source>
        <translation>synchronisiert %1</translation>
    </message>
    <message>
        <source>Edit Connection…</source>
        <translation>Verbindung bearbeiten…</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Umbenennen…</translation>
    </message>
    <message>
        <source>Copy Source Path</source>
        <translation>Quellpfad kopieren</translation>
    </message>
    <message>
        <source>Remove…</source>
        <translation>Entfernen…</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Speicherung</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Komprimierung</translation>
    </message>
    <message>
        <source>Applies to mail collected from now on. What is already stored keeps the compression it was written with — a pack is sealed and its digest is in the audit chain, so recompressing it would mean rewriting evidence.</source>
        <translation>Gilt für E-Mails, die ab jetzt gesammelt werden. Bereits Gespeichertes behält die Komprimierung, mit der es geschrieben wurde – ein Pack ist versiegelt und sein Hashwert steht in der Prüfkette, erneutes Komprimieren hiesse also Beweismittel umschreiben.</translation>
    </message>
    <message>
        <source>Internet resources for %1</source>
        <translation>Internetinhalte für %1</translation>
    </message>
    <message>
        <source>Whether opening a message in this archive may fetch anything from other servers. Every archive starts on Standard, the app&apos;s own setting; what is set here instead is recorded in this archive&apos;s audit chain.</source>
        <translation>Ob das Öffnen einer Nachricht in diesem Archiv etwas von anderen Servern laden darf. Jedes Archiv beginnt mit „Standard“, der Einstellung der App; was hier stattdessen festgelegt wird, steht in der Prüfkette dieses Archivs.</translation>
    </message>
    <message>
        <source>On disk</source>
        <translation>Auf dem Datenträger</translation>
    </message>
    <message>
        <source>What the file manager shows for this folder. &quot;Stored&quot; above counts the messages and attachments alone.</source>
        <translation>Was der Dateimanager für diesen Ordner anzeigt. &quot;Gespeichert&quot; oben zählt nur die Nachrichten und Anhänge.</translation>
    </message>
    <message>
        <source>rebuildable</source>
        <translation>wiederherstellbar</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Attachments by type</source>
        <translation>Anhänge nach Typ</translation>
    </message>
    <message>
        <source>one file</source>
        <translation>eine Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>Stop collecting this account?</source>
        <translation>Dieses Konto nicht mehr sammeln?</translation>
    </message>
    <message>
        <source>Stop Collecting</source>
        <translation>Nicht mehr sammeln</translation>
    </message>
    <message>
        <source>%1 messages were collected under “%2” and all of them stay, with their mailboxes and their history — deleting archived mail is disposal, which is a different act with its own approval. What goes is the connection: the saved settings, the password in the keychain and any provider sign-in. Nothing will be collected from it again until it is set up afresh.</source>
        <translation>%1 Nachrichten wurden unter „%2“ gesammelt, und alle bleiben, mit ihren Postfächern und ihrem Verlauf – archivierte E-Mails zu löschen ist Vernichtung, ein anderer Vorgang mit eigener Freigabe. Was wegfällt, ist die Verbindung: die gespeicherten Einstellungen, das Passwort im Schlüsselbund und jede Anmeldung beim Anbieter. Bis es neu eingerichtet wird, wird von diesem Konto nichts mehr gesammelt.</translation>
    </message>
    <message>
        <source>Remove this account?</source>
        <translation>Dieses Konto entfernen?</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Nothing was ever collected under “%1”, so the entry goes and nothing else changes. The saved password and any provider sign-in are removed from this computer.</source>
        <translation>Unter „%1“ wurde nie etwas gesammelt, daher verschwindet nur der Eintrag, und sonst ändert sich nichts. Das gespeicherte Passwort und jede Anmeldung beim Anbieter werden von diesem Computer entfernt.</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Copy Address</source>
        <translation>Adresse kopieren</translation>
    </message>
    <message>
        <source>Search Everywhere for This Address</source>
        <translation>Überall nach dieser Adresse suchen</translation>
    </message>
    <message>
        <source>Export This Correspondence…</source>
        <translation>Diese Korrespondenz exportieren…</translation>
    </message>
    <message>
        <source>Place a Legal Hold on This Correspondence…</source>
        <translation>Diese Korrespondenz unter rechtliche Aufbewahrung stellen…</translation>
    </message>
    <message>
        <source>%1 files · %2 saved</source>
        <translation>%1 Dateien · %2 eingespart</translation>
    </message>
    <message>
        <source>Duplicate Files</source>
        <translation>Doppelte Dateien</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>No file appears twice</source>
        <translation>Keine Datei kommt doppelt vor</translation>
    </message>
    <message>
        <source>Every attachment in this archive is unique so far.</source>
        <translation>Jeder Anhang in diesem Archiv ist bisher einzigartig.</translation>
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
        <translation>spart %1</translation>
    </message>
    <message>
        <source>%1 appears in</source>
        <translation>%1 kommt vor in</translation>
    </message>
    <message>
        <source>Show Messages Carrying This File</source>
        <translation>Nachrichten mit dieser Datei zeigen</translation>
    </message>
    <message>
        <source>Copy SHA-256</source>
        <translation>SHA-256 kopieren</translation>
    </message>
    <message>
        <source>Search for This File Name</source>
        <translation>Nach diesem Dateinamen suchen</translation>
    </message>
    <message>
        <source>File names</source>
        <translation>Dateinamen</translation>
    </message>
    <message>
        <source>Date and subject</source>
        <translation>Datum und Betreff</translation>
    </message>
    <message>
        <source>Date, time and subject</source>
        <translation>Datum, Uhrzeit und Betreff</translation>
    </message>
    <message>
        <source>Number and hash</source>
        <translation>Nummer und Hash</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>Eigenes…</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Beispiel</translation>
    </message>
    <message>
        <source>Every message would be named the same. They will not overwrite each other — the second becomes “(2)” — but nothing in the name says which is which.</source>
        <translation>Jede Nachricht hiesse gleich. Sie überschreiben einander nicht – die zweite wird zu „(2)“ –, aber nichts im Namen sagt, welche welche ist.</translation>
    </message>
    <message>
        <source>Placeholders: %1</source>
        <translation>Platzhalter: %1</translation>
    </message>
    <message>
        <source>Two messages that would take the same name are numbered rather than replaced, so nothing exported is lost to a name it shares.</source>
        <translation>Zwei Nachrichten, die denselben Namen bekämen, werden nummeriert statt ersetzt, damit nichts Exportiertes durch einen geteilten Namen verloren geht.</translation>
    </message>
    <message>
        <source>Show All Mail with This Contact</source>
        <translation>Alle E-Mails mit diesem Kontakt zeigen</translation>
    </message>
    <message>
        <source>Only Messages They Sent</source>
        <translation>Nur von ihm gesendete Nachrichten</translation>
    </message>
    <message>
        <source>Convert to Another Format</source>
        <translation>In ein anderes Format umwandeln</translation>
    </message>
    <message>
        <source>Writes a second archive holding the same mail, compressed the way you choose. The original is read and not changed — its compression cannot be, because its packs are sealed and their digests are in the audit chain.</source>
        <translation>Schreibt ein zweites Archiv mit denselben E-Mails, komprimiert wie gewählt. Das Original wird gelesen und nicht verändert – seine Komprimierung kann es auch nicht werden, denn seine Packs sind versiegelt und ihre Hashwerte stehen in der Prüfkette.</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>New archive</source>
        <translation>Neues Archiv</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Wählen…</translation>
    </message>
    <message>
        <source>Store records as</source>
        <translation>Datensätze speichern als</translation>
    </message>
    <message>
        <source>What comes across</source>
        <translation>Was übernommen wird</translation>
    </message>
    <message>
        <source>Every message, byte for byte — the digests are unchanged, so the two archives can be compared record by record</source>
        <translation>Jede Nachricht, Byte für Byte – die Hashwerte bleiben gleich, sodass sich die beiden Archive Datensatz für Datensatz vergleichen lassen</translation>
    </message>
    <message>
        <source>Accounts, mailboxes and which mailboxes each message was in</source>
        <translation>Konten, Postfächer und in welchen Postfächern jede Nachricht lag</translation>
    </message>
    <message>
        <source>Tags, notes and legal holds</source>
        <translation>Tags, Notizen und rechtliche Aufbewahrungen</translation>
    </message>
    <message>
        <source>The original&apos;s journal and seals, kept whole inside the new archive as evidence of where its contents came from</source>
        <translation>Das Prüfprotokoll und die Siegel des Originals, vollständig im neuen Archiv aufbewahrt als Nachweis, woher sein Inhalt stammt</translation>
    </message>
    <message>
        <source>The original&apos;s audit chain is not continued in the copy. A chain is a sequence of entries hashed onto each other; carrying it over would be claiming that things which happened in one archive happened in the other. The new archive starts its own, and its first entries say what it was made from and at which chain head.</source>
        <translation>Die Prüfkette des Originals wird in der Kopie nicht fortgesetzt. Eine Kette ist eine Folge von Einträgen, die aufeinander gehasht sind; sie zu übernehmen hiesse behaupten, was in einem Archiv geschah, sei im anderen geschehen. Das neue Archiv beginnt eine eigene, und ihre ersten Einträge sagen, woraus es entstand und bei welchem Kettenkopf.</translation>
    </message>
    <message>
        <source>Where should the converted archive go?</source>
        <translation>Wohin soll das umgewandelte Archiv?</translation>
    </message>
    <message>
        <source>No location chosen</source>
        <translation>Kein Ort gewählt</translation>
    </message>
    <message>
        <source>Messages are written out byte-for-byte as received, with an index an examiner can read without this app.</source>
        <translation>Nachrichten werden Byte für Byte so geschrieben, wie sie empfangen wurden, mit einem Verzeichnis, das ein Prüfer ohne diese App lesen kann.</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Include them</source>
        <translation>Einbeziehen</translation>
    </message>
    <message>
        <source>Leave them out</source>
        <translation>Weglassen</translation>
    </message>
    <message>
        <source>Include them, and fetch what the message links to</source>
        <translation>Einbeziehen und laden, worauf die Nachricht verweist</translation>
    </message>
    <message>
        <source>Pictures in the message</source>
        <translation>Bilder in der Nachricht</translation>
    </message>
    <message>
        <source>Drawing each message will reach the servers it links to. A tracking pixel in ten-year-old mail then reports that the message was rendered, when, and from which address — and a picture that is no longer there simply will not appear. The export is recorded in the journal as having done this.</source>
        <translation>Beim Zeichnen jeder Nachricht werden die Server kontaktiert, auf die sie verweist. Ein Zählpixel in zehn Jahre alter Post meldet dann, dass die Nachricht dargestellt wurde, wann und von welcher Adresse aus – und ein Bild, das nicht mehr existiert, erscheint einfach nicht. Der Export wird im Protokoll als solcher vermerkt.</translation>
    </message>
    <message>
        <source>A signature block, a scanned receipt, the chart a paragraph refers to — kept, they are part of what the message said. Left out, the files are a fraction of the size, which is what a binder of four thousand messages usually wants. Either way nothing is fetched: only the pictures the message itself carried are drawn.</source>
        <translation>Ein Signaturblock, eine gescannte Quittung, die Grafik, auf die sich ein Absatz bezieht – behalten, sind sie Teil dessen, was die Nachricht sagte. Weggelassen sind die Dateien ein Bruchteil so gross, was ein Ordner mit viertausend Nachrichten meist will. So oder so wird nichts geladen: Gezeichnet werden nur die Bilder, die die Nachricht selbst enthielt.</translation>
    </message>
    <message>
        <source>Embed attachments in the PDFs</source>
        <translation>Anhänge in die PDFs einbetten</translation>
    </message>
    <message>
        <source>The attachments become part of the PDF: clicking an attachment&apos;s name in the message header opens it, and PDF viewers with an attachments list show them there too. Each PDF grows by the size of its attachments.</source>
        <translation>Die Anhänge werden Teil des PDF: Ein Klick auf den Namen eines Anhangs im Nachrichtenkopf öffnet ihn, und PDF-Betrachter mit einer Anhangsliste zeigen sie auch dort. Jedes PDF wächst um die Grösse seiner Anhänge.</translation>
    </message>
    <message>
        <source>Portable HTML</source>
        <translation>Portables HTML</translation>
    </message>
    <message>
        <source>Title shown in the viewer</source>
        <translation>Titel im Betrachter</translation>
    </message>
    <message>
        <source>Include attachment files</source>
        <translation>Anhangsdateien einbeziehen</translation>
    </message>
    <message>
        <source>Inline up to %1 MB of message text</source>
        <translation>Bis zu %1 MB Nachrichtentext einbetten</translation>
    </message>
    <message>
        <source>Also written: reimport-manifest.json, for putting the messages back on an IMAP server with their mailboxes, flags and delivery times.</source>
        <translation>Ebenfalls geschrieben: reimport-manifest.json, um die Nachrichten mit ihren Postfächern, Markierungen und Zustellzeiten wieder auf einen IMAP-Server zu bringen.</translation>
    </message>
    <message>
        <source>Best for exports up to a few thousand messages: the page carries its text and its search index inside it.</source>
        <translation>Am besten für Exporte bis zu einigen tausend Nachrichten: Die Seite trägt ihren Text und ihren Suchindex in sich.</translation>
    </message>
    <message>
        <source>Also write a .zip for sending</source>
        <translation>Zusätzlich ein .zip zum Versenden schreiben</translation>
    </message>
    <message>
        <source>The folder is what you open; the .zip is what you send. A .sha256 is written beside it, so whoever receives it can check that what arrived is what left.</source>
        <translation>Den Ordner öffnen Sie; das .zip versenden Sie. Daneben wird eine .sha256 geschrieben, damit der Empfänger prüfen kann, dass ankam, was abging.</translation>
    </message>
    <message>
        <source>Evidence</source>
        <translation>Beweismittel</translation>
    </message>
    <message>
        <source>Include the compliance report, audit journal and seals</source>
        <translation>Compliance-Bericht, Prüfprotokoll und Siegel beilegen</translation>
    </message>
    <message>
        <source>The export folder gets README.txt explaining how to verify the hash chain and the Ed25519 seals with standard tools.</source>
        <translation>Der Exportordner erhält eine README.txt, die erklärt, wie die Hash-Kette und die Ed25519-Siegel mit Standardwerkzeugen geprüft werden.</translation>
    </message>
    <message>
        <source>The %1 selected</source>
        <translation>Die %1 ausgewählten</translation>
    </message>
    <message>
        <source>What this view shows (%1)</source>
        <translation>Was diese Ansicht zeigt (%1)</translation>
    </message>
    <message>
        <source>The whole archive (%1)</source>
        <translation>Das ganze Archiv (%1)</translation>
    </message>
    <message>
        <source>Export Here</source>
        <translation>Hierher exportieren</translation>
    </message>
    <message>
        <source>No destination chosen</source>
        <translation>Kein Ziel gewählt</translation>
    </message>
    <message>
        <source>mbox file</source>
        <translation>mbox-Datei</translation>
    </message>
    <message>
        <source>Apple Mail store</source>
        <translation>Apple-Mail-Ablage</translation>
    </message>
    <message>
        <source>Apple Mail .mbox package</source>
        <translation>Apple-Mail-.mbox-Paket</translation>
    </message>
    <message>
        <source>Folder of messages</source>
        <translation>Ordner mit Nachrichten</translation>
    </message>
    <message>
        <source>Single message</source>
        <translation>Einzelne Nachricht</translation>
    </message>
    <message>
        <source>MH folder</source>
        <translation>MH-Ordner</translation>
    </message>
    <message>
        <source>Thunderbird profile</source>
        <translation>Thunderbird-Profil</translation>
    </message>
    <message>
        <source>Folder of mbox files</source>
        <translation>Ordner mit mbox-Dateien</translation>
    </message>
    <message>
        <source>Vellumbox portable export</source>
        <translation>Portabler Vellumbox-Export</translation>
    </message>
    <message>
        <source>Outlook for Mac archive</source>
        <translation>Outlook-für-Mac-Archiv</translation>
    </message>
    <message>
        <source>Outlook data file (PST or OST)</source>
        <translation>Outlook-Datendatei (PST oder OST)</translation>
    </message>
    <message>
        <source>Outlook message</source>
        <translation>Outlook-Nachricht</translation>
    </message>
    <message>
        <source>Folder of Outlook messages</source>
        <translation>Ordner mit Outlook-Nachrichten</translation>
    </message>
    <message>
        <source>Unrecognised</source>
        <translation>Nicht erkannt</translation>
    </message>
    <message>
        <source>%1 cannot be read: its permissions do not allow it. They can be checked in the file manager under Properties ▸ Permissions.</source>
        <translation>%1 kann nicht gelesen werden: Die Zugriffsrechte erlauben es nicht. Sie lassen sich im Dateimanager unter Eigenschaften ▸ Berechtigungen prüfen.</translation>
    </message>
    <message>
        <source>Vellumbox may not read %1. Choose the folder yourself in the Open panel, or allow access to it and check again.</source>
        <translation>Vellumbox darf %1 nicht lesen. Wählen Sie den Ordner selbst im Öffnen-Dialog, oder erlauben Sie den Zugriff und prüfen Sie erneut.</translation>
    </message>
    <message>
        <source>Import Local Mail</source>
        <translation>Lokale E-Mails importieren</translation>
    </message>
    <message>
        <source>mbox, Maildir, Apple Mail, Thunderbird profiles, MH folders, Outlook archives (.olm, .pst, .ost) and loose .eml files are all recognised automatically.</source>
        <translation>mbox, Maildir, Apple Mail, Thunderbird-Profile, MH-Ordner, Outlook-Archive (.olm, .pst, .ost) und lose .eml-Dateien werden alle automatisch erkannt.</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Detected</source>
        <translation>Erkannt</translation>
    </message>
    <message>
        <source>Nothing recognisable here. Point at an mbox file, a Maildir, or a folder of messages.</source>
        <translation>Hier ist nichts Erkennbares. Wählen Sie eine mbox-Datei, ein Maildir oder einen Ordner mit Nachrichten.</translation>
    </message>
    <message>
        <source>Use the Apple Mail store in ~/Library/Mail</source>
        <translation>Apple-Mail-Ablage in ~/Library/Mail verwenden</translation>
    </message>
    <message>
        <source>Choose the folder myself</source>
        <translation>Ordner selbst wählen</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>Outlook stores keep fields, not messages. What is imported is rebuilt from them — faithfully, with the original headers wherever Outlook kept them — and is marked as a rendering in the archive and in every compliance report. Where the mailbox itself is still reachable, collecting from the server gives the originals.</source>
        <translation>Outlook-Ablagen speichern Felder, keine Nachrichten. Was importiert wird, wird daraus wieder aufgebaut – getreu, mit den Originalkopfzeilen, wo Outlook sie behielt – und im Archiv und in jedem Compliance-Bericht als Nachbildung gekennzeichnet. Wo das Postfach selbst noch erreichbar ist, liefert das Sammeln vom Server die Originale.</translation>
    </message>
    <message>
        <source>Classification</source>
        <translation>Einordnung</translation>
    </message>
    <message>
        <source>%1 — %2 years</source>
        <translation>%1 – %2 Jahre</translation>
    </message>
    <message>
        <source>Account label</source>
        <translation>Kontobezeichnung</translation>
    </message>
    <message>
        <source>Retention class</source>
        <translation>Aufbewahrungsklasse</translation>
    </message>
    <message>
        <source>No Apple Mail store found in ~/Library/Mail on this computer.</source>
        <translation>Keine Apple-Mail-Ablage in ~/Library/Mail auf diesem Computer gefunden.</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Nothing chosen</source>
        <translation>Nichts gewählt</translation>
    </message>
    <message>
        <source>counting…</source>
        <translation>wird gezählt…</translation>
    </message>
    <message>
        <source>New Archive</source>
        <translation>Neues Archiv</translation>
    </message>
    <message>
        <source>An archive stores mail in compressed, tamper-evident pack files with a signed audit chain.</source>
        <translation>Ein Archiv speichert E-Mails in komprimierten, manipulationssicheren Paketdateien mit einer signierten Prüfkette.</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Regimes this archive must satisfy</source>
        <translation>Regelwerke, die dieses Archiv erfüllen muss</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Wirkung</translation>
    </message>
    <message>
        <source>Where should the archive live?</source>
        <translation>Wo soll das Archiv liegen?</translation>
    </message>
</context>
</TS>
