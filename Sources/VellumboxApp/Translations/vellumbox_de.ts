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
        <source>Integrity check found problems</source>
        <translation>Die Integritätsprüfung hat Probleme gefunden</translation>
    </message>
    <message>
        <source>Everything checked is satisfied</source>
        <translation>Alles Geprüfte ist erfüllt</translation>
    </message>
    <message>
        <source>Technically sound — one requirement still outstanding</source>
        <translation>Technisch einwandfrei — eine Anforderung ist noch offen</translation>
    </message>
    <message>
        <source>Technically sound — %@ requirements still outstanding</source>
        <translation>Technisch einwandfrei — %@ Anforderungen sind noch offen</translation>
    </message>
    <message>
        <source>Deep integrity check</source>
        <translation>Gründliche Integritätsprüfung</translation>
    </message>
    <message>
        <source>Rebuilding the search index</source>
        <translation>Suchindex wird neu aufgebaut</translation>
    </message>
    <message>
        <source>Rebuilding the catalog from the pack files</source>
        <translation>Katalog wird aus den Paketdateien neu aufgebaut</translation>
    </message>
    <message>
        <source>No private temporary folder could be made for printing.</source>
        <translation>Für den Druck konnte kein privater temporärer Ordner angelegt werden.</translation>
    </message>
    <message>
        <source>Correspondence</source>
        <translation>Korrespondenz</translation>
    </message>
    <message>
        <source>Preparing the document</source>
        <translation>Dokument wird vorbereitet</translation>
    </message>
    <message>
        <source>The retention review failed: %@</source>
        <translation>Die Aufbewahrungsprüfung ist fehlgeschlagen: %@</translation>
    </message>
    <message>
        <source>Nothing has passed its retention period</source>
        <translation>Nichts hat seine Aufbewahrungsfrist überschritten</translation>
    </message>
    <message>
        <source>%@ past their period</source>
        <translation>%@ über ihrer Frist</translation>
    </message>
    <message>
        <source>, %@ held back by a legal hold</source>
        <translation>, %@ durch eine Aufbewahrungspflicht (Legal Hold) zurückbehalten</translation>
    </message>
    <message>
        <source>Reviewed — %@</source>
        <translation>Geprüft — %@</translation>
    </message>
    <message>
        <source>Working out keep-until dates</source>
        <translation>Aufbewahrungsdaten werden berechnet</translation>
    </message>
    <message>
        <source>Keep-until dates worked out again: %@ moved. Nothing was deleted.</source>
        <translation>Aufbewahrungsdaten neu berechnet: %@ verschoben. Nichts wurde gelöscht.</translation>
    </message>
    <message>
        <source>Re-applying retention rules</source>
        <translation>Aufbewahrungsregeln werden erneut angewendet</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>Plain text</source>
        <translation>Reiner Text</translation>
    </message>
    <message>
        <source>Save as PDF or Text</source>
        <translation>Als PDF oder Text sichern</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>%@ was cancelled; nothing was changed</source>
        <translation>%@ wurde abgebrochen; nichts wurde geändert</translation>
    </message>
</context>
</TS>
