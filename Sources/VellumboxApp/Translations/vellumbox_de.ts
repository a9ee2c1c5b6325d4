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
    <message numerus="yes">
        <source>%1$@ years from the end of the calendar year</source>
        <translation>
            <numerusform>%1$@ Jahr ab Ende des Kalenderjahres</numerusform>
            <numerusform>%1$@ Jahre ab Ende des Kalenderjahres</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1$@ years from the end of the financial year (ends in %2$@) or of the calendar year, whichever is later</source>
        <translation>
            <numerusform>%1$@ Jahr ab Ende des Geschäftsjahres (endet im %2$@) oder des Kalenderjahres, je nachdem, was später ist</numerusform>
            <numerusform>%1$@ Jahre ab Ende des Geschäftsjahres (endet im %2$@) oder des Kalenderjahres, je nachdem, was später ist</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1$@ years from the end of the financial year, which ends in %2$@</source>
        <translation>
            <numerusform>%1$@ Jahr ab Ende des Geschäftsjahres, das im %2$@ endet</numerusform>
            <numerusform>%1$@ Jahre ab Ende des Geschäftsjahres, das im %2$@ endet</numerusform>
        </translation>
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
        <translation>Jede Nachricht wird neu gelesen und ihre Prüfsumme neu berechnet</translation>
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
        <source>; this archive’s journal was found cut when it was opened, which both journals record</source>
        <translation>; das Protokoll dieses Archivs wurde beim Öffnen gekürzt vorgefunden, was beide Protokolle festhalten</translation>
    </message>
    <message>
        <source>Converting the archive</source>
        <translation>Archiv wird umgewandelt</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages written to %@</source>
        <translation>
            <numerusform>%1$@ Nachricht in %2$@ geschrieben</numerusform>
            <numerusform>%1$@ Nachrichten in %2$@ geschrieben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %@ could not be carried</source>
        <translation>
            <numerusform>, %@ konnte nicht übernommen werden</numerusform>
            <numerusform>, %@ konnten nicht übernommen werden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ messages could not be read or stored and are not in %@. The conversion is recorded in the audit journals of both archives with them counted as failed.</source>
        <translation>
            <numerusform>%@ Nachricht konnte nicht gelesen oder gespeichert werden und ist nicht in %@. Die Umwandlung ist in den Prüfprotokollen beider Archive verzeichnet, die Nachricht als fehlgeschlagen gezählt.</numerusform>
            <numerusform>%@ Nachrichten konnten nicht gelesen oder gespeichert werden und sind nicht in %@. Die Umwandlung ist in den Prüfprotokollen beider Archive verzeichnet, diese Nachrichten als fehlgeschlagen gezählt.</numerusform>
        </translation>
    </message>
    <message>
        <source>Message %@ “%@” &lt;%@&gt;: %@</source>
        <translation>Nachricht %@ „%@“ &lt;%@&gt;: %@</translation>
    </message>
    <message>
        <source>Message %@ “%@”: %@</source>
        <translation>Nachricht %@ „%@“: %@</translation>
    </message>
    <message>
        <source>Some messages could not be carried</source>
        <translation>Einige Nachrichten konnten nicht übernommen werden</translation>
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
        <source>Nothing exists at %@. Check the path, or choose the archive with File ▸ Open Archive…</source>
        <translation>An %@ gibt es nichts. Prüfen Sie den Pfad, oder wählen Sie das Archiv über Datei ▸ Archiv öffnen …</translation>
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
    <message numerus="yes">
        <source>Scheduled collection stored %@ new messages</source>
        <translation>
            <numerusform>Geplante Abholung hat %@ neue Nachricht gespeichert</numerusform>
            <numerusform>Geplante Abholung hat %@ neue Nachrichten gespeichert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Scheduled collection: %@ of %@ accounts failed — see Accounts</source>
        <translation>
            <numerusform>Geplante Abholung: %1$@ von %2$@ Konto fehlgeschlagen – siehe Konten</numerusform>
            <numerusform>Geplante Abholung: %1$@ von %2$@ Konten fehlgeschlagen – siehe Konten</numerusform>
        </translation>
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
        <source>Open Archive</source>
        <translation>Archiv öffnen</translation>
    </message>
    <message>
        <source>Choose a .vellumbox archive</source>
        <translation>Wählen Sie ein .vellumbox-Archiv</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Dar&amp;stellung</translation>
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
        <source>Retention Review…</source>
        <translation>Aufbewahrungsprüfung …</translation>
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
        <source>A rebuild of this archive&apos;s search index did not finish: the index lacks messages, and searches find only those indexed so far.</source>
        <translation>Ein Neuaufbau des Suchindex dieses Archivs wurde nicht abgeschlossen: Dem Index fehlen Nachrichten, und Suchen finden nur die bisher indizierten.</translation>
    </message>
    <message>
        <source>The search index of this archive was written by an earlier version: searches may miss messages that hold a word in another spelling, and a quoted phrase may find messages whose words are not side by side.</source>
        <translation>Der Suchindex dieses Archivs stammt von einer früheren Version: Suchen können Nachrichten übersehen, die ein Wort in einer anderen Schreibweise enthalten, und eine Wortgruppe in Anführungszeichen kann Nachrichten finden, in denen die Wörter nicht nebeneinander stehen.</translation>
    </message>
    <message>
        <source>This version&apos;s SQLite cannot use the search index of this archive: searches look only at the subject, participants and preview of each message.</source>
        <translation>Die SQLite-Version dieses Programms kann den Suchindex dieses Archivs nicht verwenden: Suchen berücksichtigen nur Betreff, Beteiligte und Vorschau jeder Nachricht.</translation>
    </message>
    <message>
        <source>Choose Archive ▸ Rebuild Search Index to bring it up to date; the messages themselves are not touched.</source>
        <translation>Wählen Sie Archiv ▸ Suchindex neu aufbauen, um ihn zu aktualisieren; die Nachrichten selbst bleiben unberührt.</translation>
    </message>
    <message>
        <source>Open the archive for writing and choose Archive ▸ Rebuild Search Index to bring it up to date.</source>
        <translation>Öffnen Sie das Archiv zum Schreiben und wählen Sie Archiv ▸ Suchindex neu aufbauen, um ihn zu aktualisieren.</translation>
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
        <source>Merge Key Store Backup…</source>
        <translation>Sicherung des Schlüsselspeichers zusammenführen …</translation>
    </message>
    <message>
        <source>Adds the content keys a backup of keys/content-keys.sqlite holds that the archive lacks; replaces none</source>
        <translation>Fügt die Inhaltsschlüssel einer Sicherung von keys/content-keys.sqlite hinzu, die dem Archiv fehlen; ersetzt keinen</translation>
    </message>
    <message>
        <source>Merge Key Store Backup</source>
        <translation>Sicherung des Schlüsselspeichers zusammenführen</translation>
    </message>
    <message>
        <source>Key store (content-keys.sqlite*);;All files (*)</source>
        <translation>Schlüsselspeicher (content-keys.sqlite*);;Alle Dateien (*)</translation>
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
    <message numerus="yes">
        <source>%1 messages</source>
        <translation>
            <numerusform>%1 Nachricht</numerusform>
            <numerusform>%1 Nachrichten</numerusform>
        </translation>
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
        <source>The audit journal is not the one this archive&apos;s catalog and seals last saw: the rebuild keeps every message and legal hold that only the journal&apos;s other entries would erase or release, and names them; it gives up what the catalog and newer seals showed beyond the journal.</source>
        <translation>Das Prüfprotokoll ist nicht das, das Katalog und Siegel dieses Archivs zuletzt gesehen haben: Der Neuaufbau behält jede Nachricht und jede Sperre, die nur die anderen Einträge des Protokolls löschen oder aufheben würden, und nennt sie; er gibt auf, was Katalog und neuere Siegel über das Protokoll hinaus zeigten.</translation>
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
        <source>full text</source>
        <translation>Volltext</translation>
    </message>
    <message>
        <source>searching the messages indexed so far</source>
        <translation>nur in den bisher indizierten Nachrichten gesucht</translation>
    </message>
    <message>
        <source>an earlier version&apos;s search index: some spellings are missed</source>
        <translation>Suchindex einer früheren Version: manche Schreibweisen werden übersehen</translation>
    </message>
    <message>
        <source>no full-text index: only subject, participants and preview are searched</source>
        <translation>kein Volltextindex: nur Betreff, Beteiligte und Vorschau werden durchsucht</translation>
    </message>
    <message>
        <source>Searched in the full-text index: the subject, the participants, the first 1,048,576 characters of each message&apos;s text and the first 4,194,304 bytes of its attachments&apos; text (1,048,576 of one attachment). Words beyond these are not found.</source>
        <translation>Im Volltextindex gesucht: Betreff, Beteiligte, die ersten 1’048’576 Zeichen des Texts jeder Nachricht und die ersten 4’194’304 Bytes des Texts ihrer Anhänge (1’048’576 eines einzelnen Anhangs). Wörter darüber hinaus werden nicht gefunden.</translation>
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
        <source>No archive open</source>
        <translation>Kein Archiv geöffnet</translation>
    </message>
    <message>
        <source>An archive holds your mail in compressed, tamper-evident storage with a signed audit chain.</source>
        <translation>Ein Archiv bewahrt Ihre E-Mails komprimiert und manipulationssicher auf, mit einer signierten Prüfkette.</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>All Mail</source>
        <translation>Alle E-Mails</translation>
    </message>
    <message>
        <source>With Attachments</source>
        <translation>Mit Anhängen</translation>
    </message>
    <message>
        <source>Senders</source>
        <translation>Absender</translation>
    </message>
    <message>
        <source>Duplicate Files</source>
        <translation>Doppelte Dateien</translation>
    </message>
    <message>
        <source>Viewing</source>
        <translation>Angezeigt</translation>
    </message>
    <message>
        <source>Smart Folders</source>
        <translation>Intelligente Ordner</translation>
    </message>
    <message>
        <source>just now</source>
        <translation>gerade eben</translation>
    </message>
    <message>
        <source>Counted %1; the archive has changed since</source>
        <translation>Gezählt %1; das Archiv hat sich seither geändert</translation>
    </message>
    <message>
        <source>Counted %1</source>
        <translation>Gezählt %1</translation>
    </message>
    <message>
        <source>New…</source>
        <translation>Neu …</translation>
    </message>
    <message>
        <source>%1 › %2</source>
        <translation>%1 › %2</translation>
    </message>
    <message>
        <source>Years</source>
        <translation>Jahre</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Audit Log</source>
        <translation>Prüfprotokoll</translation>
    </message>
    <message>
        <source>Legal Holds</source>
        <translation>Rechtliche Aufbewahrungen</translation>
    </message>
    <message>
        <source>Retention</source>
        <translation>Aufbewahrung</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Konten</translation>
    </message>
    <message>
        <source>Edit this smart folder</source>
        <translation>Diesen intelligenten Ordner bearbeiten</translation>
    </message>
    <message>
        <source>Show All Mail from This Account</source>
        <translation>Alle E-Mails dieses Kontos zeigen</translation>
    </message>
    <message>
        <source>Export This Account…</source>
        <translation>Dieses Konto exportieren …</translation>
    </message>
    <message>
        <source>New Smart Folder from This Account…</source>
        <translation>Neuer intelligenter Ordner aus diesem Konto …</translation>
    </message>
    <message>
        <source>Rename Account…</source>
        <translation>Konto umbenennen …</translation>
    </message>
    <message>
        <source>%1 messages in %2 mailboxes</source>
        <translation>%1 Nachrichten in %2 Postfächern</translation>
    </message>
    <message>
        <source>Export This Mailbox…</source>
        <translation>Dieses Postfach exportieren …</translation>
    </message>
    <message>
        <source>Copy Mailbox Path</source>
        <translation>Postfachpfad kopieren</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten …</translation>
    </message>
    <message>
        <source>Update Count</source>
        <translation>Anzahl aktualisieren</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Export These Messages…</source>
        <translation>Diese Nachrichten exportieren …</translation>
    </message>
    <message>
        <source>Copy Rules</source>
        <translation>Regeln kopieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>One message</source>
        <translation>Eine Nachricht</translation>
    </message>
    <message>
        <source> — count is out of date</source>
        <translation> – Anzahl ist veraltet</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Umbenennen …</translation>
    </message>
    <message>
        <source>New Smart Folder from This Tag…</source>
        <translation>Neuer intelligenter Ordner aus diesem Tag …</translation>
    </message>
    <message>
        <source>Match</source>
        <translation>Trifft zu auf</translation>
    </message>
    <message>
        <source>of the following</source>
        <translation>der folgenden</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Regel</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>A nested group, for combining an “any” inside an “all”</source>
        <translation>Eine verschachtelte Gruppe, um ein „any“ innerhalb eines „all“ zu kombinieren</translation>
    </message>
    <message>
        <source>Choose one that is already in this archive</source>
        <translation>Einen Wert wählen, der schon in diesem Archiv vorkommt</translation>
    </message>
    <message>
        <source>Smart Folder</source>
        <translation>Intelligenter Ordner</translation>
    </message>
    <message>
        <source>Choose an icon</source>
        <translation>Symbol wählen</translation>
    </message>
    <message>
        <source>Smart folder name</source>
        <translation>Name des intelligenten Ordners</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Add a rule to see how many messages match</source>
        <translation>Fügen Sie eine Regel hinzu, um zu sehen, wie viele Nachrichten passen</translation>
    </message>
    <message>
        <source>One message matches</source>
        <translation>Eine Nachricht passt</translation>
    </message>
    <message>
        <source>%1 messages match</source>
        <translation>%1 Nachrichten passen</translation>
    </message>
    <message>
        <source>Renamed the account to “%@”</source>
        <translation>Konto umbenannt in „%@“</translation>
    </message>
    <message>
        <source>No duplicate accounts found</source>
        <translation>Keine doppelten Konten gefunden</translation>
    </message>
    <message>
        <source>Merged one duplicate account — no message was changed</source>
        <translation>Ein doppeltes Konto zusammengeführt – keine Nachricht wurde verändert</translation>
    </message>
    <message>
        <source>Merged %lld duplicate accounts — no message was changed</source>
        <translation>%lld doppelte Konten zusammengeführt – keine Nachricht wurde verändert</translation>
    </message>
    <message>
        <source>Removed the account “%@”</source>
        <translation>Konto „%@“ entfernt</translation>
    </message>
    <message numerus="yes">
        <source>No longer collecting “%@” — its %@ messages stay</source>
        <translation>
            <numerusform>„%1$@“ wird nicht mehr abgeholt – seine %2$@ Nachricht bleibt</numerusform>
            <numerusform>„%1$@“ wird nicht mehr abgeholt – seine %2$@ Nachrichten bleiben</numerusform>
        </translation>
    </message>
    <message>
        <source>Archive is open read-only</source>
        <translation>Archiv ist nur zum Lesen geöffnet</translation>
    </message>
    <message>
        <source>Syncing %@</source>
        <translation>%@ wird abgeholt</translation>
    </message>
    <message>
        <source>Collection cancelled before anything was collected</source>
        <translation>Abholung abgebrochen, bevor etwas abgeholt wurde</translation>
    </message>
    <message>
        <source>No saved sign-in for this account.</source>
        <translation>Für dieses Konto ist keine Anmeldung gespeichert.</translation>
    </message>
    <message>
        <source>Restoring to %@</source>
        <translation>Wiederherstellen in %@</translation>
    </message>
    <message>
        <source>Restored %@ to %@</source>
        <translation>%1$@ in %2$@ wiederhergestellt</translation>
    </message>
    <message>
        <source>Restored %@ to %@, %@ failed</source>
        <translation>%1$@ in %2$@ wiederhergestellt, %3$@ fehlgeschlagen</translation>
    </message>
    <message>
        <source>Restored %@ to %@, %@ already there</source>
        <translation>%1$@ in %2$@ wiederhergestellt, %3$@ schon dort</translation>
    </message>
    <message>
        <source>Restored %@ to %@, %@ already there, %@ failed</source>
        <translation>%1$@ in %2$@ wiederhergestellt, %3$@ schon dort, %4$@ fehlgeschlagen</translation>
    </message>
    <message>
        <source>Automatic collection is off for this copy. The job on this computer collects the copy at %@ and was left as it is.</source>
        <translation>Die automatische Abholung ist für diese Kopie aus. Der Auftrag auf diesem Computer holt die Kopie unter %@ ab und wurde belassen, wie er ist.</translation>
    </message>
    <message>
        <source>The scheduled job on this computer collects another copy of this archive, at %@, so it was not started from here. Applying the schedule here moves the job to this copy, and that one stops being collected.</source>
        <translation>Der geplante Auftrag auf diesem Computer holt eine andere Kopie dieses Archivs ab, unter %@, deshalb wurde er nicht von hier gestartet. Wenn Sie den Zeitplan hier anwenden, wechselt der Auftrag zu dieser Kopie, und jene wird nicht mehr abgeholt.</translation>
    </message>
    <message>
        <source>The scheduled job could not be started. Apply the schedule again to reinstall it.</source>
        <translation>Der geplante Auftrag konnte nicht gestartet werden. Wenden Sie den Zeitplan erneut an, um ihn neu einzurichten.</translation>
    </message>
    <message>
        <source>Checking saved sign-ins</source>
        <translation>Gespeicherte Anmeldungen werden geprüft</translation>
    </message>
    <message>
        <source>Still not readable: %@</source>
        <translation>Weiterhin nicht lesbar: %@</translation>
    </message>
    <message>
        <source>Permission was given for now, but an unattended run still cannot read the sign-ins. Have the login keyring unlocked when you sign in to the computer.</source>
        <translation>Die Erlaubnis wurde vorerst erteilt, aber ein unbeaufsichtigter Lauf kann die Anmeldungen weiterhin nicht lesen. Lassen Sie den Anmelde-Schlüsselbund beim Anmelden am Computer entsperren.</translation>
    </message>
    <message>
        <source>%@ sign-ins can be read — scheduled collection will work</source>
        <translation>%@ Anmeldungen sind lesbar – die geplante Abholung wird funktionieren</translation>
    </message>
    <message>
        <source>Automatic collection</source>
        <translation>Automatische Abholung</translation>
    </message>
    <message>
        <source>Restore to the mail server</source>
        <translation>Auf dem Mailserver wiederherstellen</translation>
    </message>
    <message>
        <source>The messages are appended to a mailbox on the server, with their original date. Mail programs using the account will show them at the next refresh. Nothing in the archive changes.</source>
        <translation>Die Nachrichten werden mit ihrem ursprünglichen Datum an ein Postfach auf dem Server angehängt. Mailprogramme, die das Konto verwenden, zeigen sie bei der nächsten Aktualisierung. Im Archiv ändert sich nichts.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Mailbox</source>
        <translation>Postfach</translation>
    </message>
    <message>
        <source>Asking the server which mailboxes it has…</source>
        <translation>Der Server wird nach seinen Postfächern gefragt …</translation>
    </message>
    <message>
        <source>Put them in</source>
        <translation>Ablegen in</translation>
    </message>
    <message>
        <source>No mailboxes yet. The server is asked when this opens; if nothing appeared, the sign-in for this account no longer works.</source>
        <translation>Noch keine Postfächer. Der Server wird beim Öffnen gefragt; wenn nichts erschienen ist, funktioniert die Anmeldung für dieses Konto nicht mehr.</translation>
    </message>
    <message>
        <source>The copy is recorded where it lands, so the next collection leaves it alone. A server that does not report the number it gave the message is the exception: then the copy comes back on the next collection, and is recognised as the same message only if the server hands it back exactly as it went in.</source>
        <translation>Die Kopie wird dort festgehalten, wo sie landet, sodass die nächste Abholung sie in Ruhe lässt. Ausnahme ist ein Server, der die Nummer, die er der Nachricht gegeben hat, nicht meldet: Dann kommt die Kopie bei der nächsten Abholung zurück und wird nur als dieselbe Nachricht erkannt, wenn der Server sie genau so zurückgibt, wie sie hineinging.</translation>
    </message>
    <message>
        <source>A restore is recorded in the audit chain for each message, with the server and the mailbox it went to.</source>
        <translation>Eine Wiederherstellung wird für jede Nachricht in der Prüfkette festgehalten, mit dem Server und dem Postfach, in das sie ging.</translation>
    </message>
    <message>
        <source>Messages the mailbox already holds (the same Message-ID, or the same size without one) are left out: restored twice, they are there once.</source>
        <translation>Nachrichten, die das Postfach schon enthält (dieselbe Message-ID oder, ohne eine, dieselbe Größe), werden ausgelassen: Zweimal wiederhergestellt bleibt es bei einer Kopie.</translation>
    </message>
    <message>
        <source>Collect new mail automatically</source>
        <translation>Neue E-Mails automatisch abholen</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Jede/n</translation>
    </message>
    <message>
        <source>At</source>
        <translation>Um</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Am</translation>
    </message>
    <message>
        <source>The collection runs on this computer whether or not Vellumbox is open, and a run that was missed while the computer was asleep or off happens once it is back. Sign-ins that can only be read with you present cannot be used unattended.</source>
        <translation>Die Abholung läuft auf diesem Computer, ob Vellumbox geöffnet ist oder nicht, und ein Lauf, der verpasst wurde, während der Computer schlief oder aus war, wird nachgeholt, sobald er wieder läuft. Anmeldungen, die nur in Ihrer Anwesenheit gelesen werden können, sind unbeaufsichtigt nicht nutzbar.</translation>
    </message>
    <message>
        <source>This archive is open for reading only, because another program has it. The schedule cannot be changed from here.</source>
        <translation>Dieses Archiv ist nur zum Lesen geöffnet, weil ein anderes Programm es hat. Der Zeitplan kann von hier aus nicht geändert werden.</translation>
    </message>
    <message>
        <source>Grant keyring access…</source>
        <translation>Zugriff auf den Schlüsselbund erlauben …</translation>
    </message>
    <message>
        <source>Read each saved sign-in now, so the keyring asks while you are here rather than during a scheduled run</source>
        <translation>Jede gespeicherte Anmeldung jetzt lesen, damit der Schlüsselbund fragt, solange Sie da sind, und nicht während eines geplanten Laufs</translation>
    </message>
    <message>
        <source>Has not run yet.</source>
        <translation>Noch nicht gelaufen.</translation>
    </message>
    <message>
        <source>How this works…</source>
        <translation>So funktioniert es …</translation>
    </message>
    <message>
        <source>Not applied yet</source>
        <translation>Noch nicht angewendet</translation>
    </message>
    <message>
        <source>Run Now</source>
        <translation>Jetzt ausführen</translation>
    </message>
    <message>
        <source>Start the scheduled collection right away, the way the timer would</source>
        <translation>Die geplante Abholung sofort starten, so wie der Timer es täte</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>every hour</source>
        <translation>jede Stunde</translation>
    </message>
    <message>
        <source>every day at %1</source>
        <translation>jeden Tag um %1</translation>
    </message>
    <message>
        <source>every %1 at %2</source>
        <translation>jeden %1 um %2</translation>
    </message>
    <message>
        <source>The job on this computer collects another copy of this archive, at %1, so this copy is not collected and “Run Now” is not available here. Applying the schedule here moves the job to this copy, and that one stops being collected.</source>
        <translation>Der Auftrag auf diesem Computer holt eine andere Kopie dieses Archivs ab, unter %1, deshalb wird diese Kopie nicht abgeholt und „Jetzt ausführen“ ist hier nicht verfügbar. Wenn Sie den Zeitplan hier anwenden, wechselt der Auftrag zu dieser Kopie, und jene wird nicht mehr abgeholt.</translation>
    </message>
    <message>
        <source>The schedule is set in the archive, but this computer has no job for it yet. Apply to create one.</source>
        <translation>Der Zeitplan ist im Archiv gesetzt, aber dieser Computer hat noch keinen Auftrag dafür. Wenden Sie ihn an, um einen anzulegen.</translation>
    </message>
    <message>
        <source>The job exists but the timer is not active. Apply again to start it.</source>
        <translation>Der Auftrag existiert, aber der Timer ist nicht aktiv. Wenden Sie den Zeitplan erneut an, um ihn zu starten.</translation>
    </message>
    <message>
        <source>Scheduled on this computer — </source>
        <translation>Auf diesem Computer geplant – </translation>
    </message>
    <message>
        <source>Last run %1 — succeeded</source>
        <translation>Letzter Lauf %1 – erfolgreich</translation>
    </message>
    <message>
        <source>Last run %1 — failed</source>
        <translation>Letzter Lauf %1 – fehlgeschlagen</translation>
    </message>
    <message>
        <source> Messages</source>
        <translation> Nachrichten</translation>
    </message>
    <message>
        <source>%1 messages selected</source>
        <translation>%1 Nachrichten ausgewählt</translation>
    </message>
    <message>
        <source>Show All Mail with %1</source>
        <translation>Alle E-Mails mit %1 zeigen</translation>
    </message>
    <message>
        <source>Show This Conversation</source>
        <translation>Diese Unterhaltung zeigen</translation>
    </message>
    <message>
        <source>Tag%1</source>
        <translation>Tags für:%1</translation>
    </message>
    <message>
        <source>Restore%1 to the Mail Server…</source>
        <translation>Auf dem Mailserver wiederherstellen:%1 …</translation>
    </message>
    <message>
        <source>Restore to the Mail Server…</source>
        <translation>Auf dem Mailserver wiederherstellen …</translation>
    </message>
    <message>
        <source>Print%1…</source>
        <translation>Drucken:%1 …</translation>
    </message>
    <message>
        <source>Save%1 as .eml…</source>
        <translation>Als .eml sichern:%1 …</translation>
    </message>
    <message>
        <source>Save as .eml…</source>
        <translation>Als .eml sichern …</translation>
    </message>
    <message>
        <source>Export%1…</source>
        <translation>Exportieren:%1 …</translation>
    </message>
    <message>
        <source>Copy Subjects</source>
        <translation>Betreffzeilen kopieren</translation>
    </message>
    <message>
        <source>Copy Subject</source>
        <translation>Betreff kopieren</translation>
    </message>
    <message>
        <source>Copy Message-IDs</source>
        <translation>Message-IDs kopieren</translation>
    </message>
    <message>
        <source>Copy Message-ID</source>
        <translation>Message-ID kopieren</translation>
    </message>
    <message>
        <source>Copy SHA-256 Digests</source>
        <translation>SHA-256-Hashwerte kopieren</translation>
    </message>
    <message>
        <source>Copy SHA-256</source>
        <translation>SHA-256 kopieren</translation>
    </message>
    <message>
        <source>Copy Sender Address</source>
        <translation>Absenderadresse kopieren</translation>
    </message>
    <message>
        <source>Place a Legal Hold…</source>
        <translation>Rechtliche Aufbewahrung verhängen …</translation>
    </message>
    <message>
        <source>Erase This Message…</source>
        <translation>Diese Nachricht löschen …</translation>
    </message>
    <message>
        <source>New Tag…</source>
        <translation>Neues Tag …</translation>
    </message>
    <message>
        <source>Choose where to save %1 messages</source>
        <translation>Wählen Sie, wo %1 Nachrichten gesichert werden</translation>
    </message>
    <message>
        <source>Save Here</source>
        <translation>Hier sichern</translation>
    </message>
    <message>
        <source>Nothing matches this view.</source>
        <translation>Nichts passt zu dieser Ansicht.</translation>
    </message>
    <message>
        <source>%1%2 · %3 ms</source>
        <translation>%1%2 · %3 ms</translation>
    </message>
    <message>
        <source>edited %1</source>
        <translation>bearbeitet %1</translation>
    </message>
    <message>
        <source>Add a note</source>
        <translation>Notiz hinzufügen</translation>
    </message>
    <message>
        <source>Annotations</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>Tags and notes are stored beside the message, never in it — the archived bytes and their digest stay exactly as received. Adding, changing or removing one is recorded in the audit chain with who did it and when.</source>
        <translation>Tags und Notizen werden neben der Nachricht gespeichert, nie in ihr – die archivierten Bytes und ihr Hashwert bleiben genau wie empfangen. Hinzufügen, Ändern oder Entfernen wird in der Prüfkette mit Person und Zeitpunkt festgehalten.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Bild kopieren</translation>
    </message>
    <message>
        <source>Copy Image Address</source>
        <translation>Bildadresse kopieren</translation>
    </message>
    <message>
        <source>the note</source>
        <translation>die Notiz</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Size of the message as received</source>
        <translation>Größe der Nachricht wie empfangen</translation>
    </message>
    <message>
        <source>%1, and one other mailbox</source>
        <translation>%1 und ein weiteres Postfach</translation>
    </message>
    <message>
        <source>%1, and %2 other mailboxes</source>
        <translation>%1 und %2 weitere Postfächer</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Markiert</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>Beantwortet</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>Entwurf</translation>
    </message>
    <message>
        <source>Marked for deletion on the server</source>
        <translation>Auf dem Server zum Löschen markiert</translation>
    </message>
    <message>
        <source>Unread</source>
        <translation>Ungelesen</translation>
    </message>
    <message>
        <source>erased</source>
        <translation>gelöscht</translation>
    </message>
    <message>
        <source>Remove this tag from the message</source>
        <translation>Dieses Tag von der Nachricht entfernen</translation>
    </message>
    <message>
        <source>Show Everything Tagged “%1”</source>
        <translation>Alles mit dem Tag „%1“ zeigen</translation>
    </message>
    <message>
        <source>Remove from This Message</source>
        <translation>Von dieser Nachricht entfernen</translation>
    </message>
    <message>
        <source>Tags are the archive&apos;s own words about a message, kept apart from the flags the mail server gave it. Applying and removing one is recorded in the audit chain.</source>
        <translation>Tags sind die eigenen Worte des Archivs über eine Nachricht, getrennt von den Markierungen des Mailservers. Vergeben und Entfernen wird in der Prüfkette festgehalten.</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Existing</source>
        <translation>Vorhanden</translation>
    </message>
    <message>
        <source>Tag name</source>
        <translation>Name des Tags</translation>
    </message>
    <message>
        <source>New tag</source>
        <translation>Neues Tag</translation>
    </message>
    <message>
        <source>A tag is the archive&apos;s own word about a message — a matter, a case, a disclosure — kept apart from the flags the mail server gave it. Applying one is recorded in the audit chain.</source>
        <translation>Ein Tag ist das eigene Wort des Archivs über eine Nachricht – ein Mandat, ein Fall, eine Offenlegung –, getrennt von den Markierungen des Mailservers. Das Vergeben wird in der Prüfkette festgehalten.</translation>
    </message>
    <message>
        <source>Add Tag</source>
        <translation>Tag hinzufügen</translation>
    </message>
    <message>
        <source>Tag %1 Messages</source>
        <translation>%1 Nachrichten taggen</translation>
    </message>
    <message>
        <source>Orchard matter, disclosed March 2026, …</source>
        <translation>Mandat Orchard, offengelegt März 2026, …</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>A tag with this name already exists; the messages will be added to it.</source>
        <translation>Ein Tag mit diesem Namen gibt es schon; die Nachrichten werden ihm hinzugefügt.</translation>
    </message>
    <message>
        <source>(no subject)</source>
        <translation>(kein Betreff)</translation>
    </message>
    <message>
        <source>%@ of %@ original</source>
        <translation>%1$@ von %2$@ im Original</translation>
    </message>
    <message>
        <source>%@ message</source>
        <translation>%@ Nachricht</translation>
    </message>
    <message>
        <source>%@ in one attachment</source>
        <translation>%@ in einem Anhang</translation>
    </message>
    <message>
        <source>%@ in %@ attachments</source>
        <translation>%1$@ in %2$@ Anhängen</translation>
    </message>
    <message>
        <source>(%@ shared with other messages)</source>
        <translation>(%@ mit anderen Nachrichten geteilt)</translation>
    </message>
    <message>
        <source>one remote image</source>
        <translation>ein externes Bild</translation>
    </message>
    <message>
        <source>%@ remote images</source>
        <translation>%@ externe Bilder</translation>
    </message>
    <message>
        <source>one tracking pixel</source>
        <translation>ein Zählpixel</translation>
    </message>
    <message>
        <source>%@ tracking pixels</source>
        <translation>%@ Zählpixel</translation>
    </message>
    <message>
        <source>one other reference</source>
        <translation>ein anderer Verweis</translation>
    </message>
    <message>
        <source>%@ other references</source>
        <translation>%@ andere Verweise</translation>
    </message>
    <message>
        <source>%@ remote references</source>
        <translation>%@ externe Verweise</translation>
    </message>
    <message>
        <source>Not loaded: %@</source>
        <translation>Nicht geladen: %@</translation>
    </message>
    <message>
        <source>%@ — keep until %@</source>
        <translation>%1$@ — aufbewahren bis %2$@</translation>
    </message>
    <message>
        <source>%@ until %@</source>
        <translation>%1$@ bis %2$@</translation>
    </message>
    <message numerus="yes">
        <source>%@ years from the end of the financial year on %@, so kept until %@</source>
        <translation>
            <numerusform>%1$@ Jahr ab Ende des Geschäftsjahres am %2$@, also aufbewahrt bis %3$@</numerusform>
            <numerusform>%1$@ Jahre ab Ende des Geschäftsjahres am %2$@, also aufbewahrt bis %3$@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ years from the end of the calendar year %@, so kept until %@</source>
        <translation>
            <numerusform>%1$@ Jahr ab Ende des Kalenderjahres %2$@, also aufbewahrt bis %3$@</numerusform>
            <numerusform>%1$@ Jahre ab Ende des Kalenderjahres %2$@, also aufbewahrt bis %3$@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ years, so kept until %@</source>
        <translation>
            <numerusform>%1$@ Jahr, also aufbewahrt bis %2$@</numerusform>
            <numerusform>%1$@ Jahre, also aufbewahrt bis %2$@</numerusform>
        </translation>
    </message>
    <message>
        <source>SHA-256</source>
        <translation>SHA-256</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Archiviert</translation>
    </message>
    <message>
        <source>Mailboxes</source>
        <translation>Postfächer</translation>
    </message>
    <message>
        <source>Previously</source>
        <translation>Früher</translation>
    </message>
    <message>
        <source>Marked deleted</source>
        <translation>Als gelöscht markiert</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Gelesen</translation>
    </message>
    <message>
        <source>%@ in %@</source>
        <translation>%1$@ in %2$@</translation>
    </message>
    <message>
        <source>No subject</source>
        <translation>Kein Betreff</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation>%1 wird gelesen …</translation>
    </message>
    <message>
        <source>Create or open an archive to begin.</source>
        <translation>Erstellen oder öffnen Sie ein Archiv, um zu beginnen.</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 ist leer</translation>
    </message>
    <message>
        <source>Bring mail in and it will be stored compressed, searchable, and byte-for-byte as received.</source>
        <translation>Holen Sie E-Mails herein: Sie werden komprimiert, durchsuchbar und Byte für Byte wie empfangen gespeichert.</translation>
    </message>
    <message>
        <source>Sync an IMAP Account…</source>
        <translation>IMAP-Konto abgleichen …</translation>
    </message>
    <message>
        <source>The mailbox is opened read-only — nothing on the server changes.</source>
        <translation>Das Postfach wird nur gelesen – auf dem Server ändert sich nichts.</translation>
    </message>
    <message>
        <source>No message selected</source>
        <translation>Keine Nachricht ausgewählt</translation>
    </message>
    <message>
        <source>Pick a message to read it.</source>
        <translation>Wählen Sie eine Nachricht, um sie zu lesen.</translation>
    </message>
    <message>
        <source>Show all mail with %1</source>
        <translation>Alle E-Mails mit %1 zeigen</translation>
    </message>
    <message>
        <source>Copy Address</source>
        <translation>Adresse kopieren</translation>
    </message>
    <message>
        <source>Export This Correspondence…</source>
        <translation>Diese Korrespondenz exportieren …</translation>
    </message>
    <message>
        <source>Data Subject Request for %1…</source>
        <translation>Auskunfts- und Löschbegehren für %1 …</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 weitere</translation>
    </message>
    <message>
        <source>Provenance</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <source>Show the archive record: hash, stored size, retention, mailboxes</source>
        <translation>Den Archiveintrag zeigen: Hash, gespeicherte Grösse, Aufbewahrung, Postfächer</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Show host</source>
        <translation>Host zeigen</translation>
    </message>
    <message>
        <source>Show %1 hosts</source>
        <translation>%1 Hosts zeigen</translation>
    </message>
    <message>
        <source>Erase this message permanently?</source>
        <translation>Diese Nachricht endgültig löschen?</translation>
    </message>
    <message>
        <source>The content key is destroyed, which makes the message body unrecoverable. The pack bytes and the audit chain stay untouched, so the archive&apos;s integrity proof still holds. Reason recorded: %1</source>
        <translation>Der Inhaltsschlüssel wird vernichtet, wodurch der Nachrichtentext nicht wiederherstellbar wird. Die Bytes der Paketdateien und die Prüfkette bleiben unberührt, sodass der Integritätsnachweis des Archivs weiterhin gilt. Festgehaltener Grund: %1</translation>
    </message>
    <message>
        <source>Erase content</source>
        <translation>Inhalt löschen</translation>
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
        <source>Merging the key store backup</source>
        <translation>Sicherung des Schlüsselspeichers wird zusammengeführt</translation>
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
        <translation>, %@ durch eine rechtliche Aufbewahrung zurückbehalten</translation>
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
        <source>The printed pages could not be written to %1.</source>
        <translation>Die gedruckten Seiten konnten nicht nach %1 geschrieben werden.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>%@ was cancelled; nothing was changed</source>
        <translation>%@ wurde abgebrochen; nichts wurde geändert</translation>
    </message>
    <message numerus="yes">
        <source>Exported %@ messages to %@</source>
        <translation>
            <numerusform>%@ Nachricht nach %@ exportiert</numerusform>
            <numerusform>%@ Nachrichten nach %@ exportiert</numerusform>
        </translation>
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
        <source>Exporting messages</source>
        <translation>Nachrichten werden exportiert</translation>
    </message>
    <message>
        <source>Exporting</source>
        <translation>Export läuft</translation>
    </message>
    <message>
        <source>, %@ could not be exported</source>
        <translation>, %@ konnten nicht exportiert werden</translation>
    </message>
    <message>
        <source>, attachment files that could not be read: %@</source>
        <translation>, nicht lesbare Anhangsdateien: %@</translation>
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
        <source>, %@ attachments left out</source>
        <translation>, %@ Anhänge ausgelassen</translation>
    </message>
    <message>
        <source>, %@ stored without all their parts or addresses listed</source>
        <translation>, %@ ohne alle ihre Teile oder Adressen aufgelistet gespeichert</translation>
    </message>
    <message numerus="yes">
        <source>%@ could not be read or stored and are not in the archive. The import is recorded in the audit journal with them counted as failed.</source>
        <translation>
            <numerusform>%@ Nachricht konnte nicht gelesen oder gespeichert werden und ist nicht im Archiv. Der Import ist im Prüfprotokoll verzeichnet, sie als fehlgeschlagen gezählt.</numerusform>
            <numerusform>%@ konnten nicht gelesen oder gespeichert werden und sind nicht im Archiv. Der Import ist im Prüfprotokoll verzeichnet, diese als fehlgeschlagen gezählt.</numerusform>
        </translation>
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
        <source>Attachments left out of stored messages: %@. Each message names the ones it lacks in an X-Vellumbox-Missing-Attachment header field.</source>
        <translation>Aus gespeicherten Nachrichten ausgelassene Anhänge: %@. Jede Nachricht nennt die fehlenden in einer Kopfzeile X-Vellumbox-Missing-Attachment.</translation>
    </message>
    <message>
        <source>Files set aside as not mail: %@. They are not in the archive; to archive them as they are, turn on “Archive files that are not mail” in Settings ▸ General and import the source again.</source>
        <translation>Als keine E-Mail beiseitegelegte Dateien: %@. Sie sind nicht im Archiv; um sie unverändert zu archivieren, schalten Sie „Dateien archivieren, die keine E-Mails sind“ unter Einstellungen ▸ Allgemein ein und importieren Sie die Quelle erneut.</translation>
    </message>
    <message>
        <source>Some attachments were left out</source>
        <translation>Einige Anhänge wurden ausgelassen</translation>
    </message>
    <message>
        <source>Some files were set aside</source>
        <translation>Einige Dateien wurden beiseitegelegt</translation>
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
        <source>The manifest, dictionaries and anything else at the top level of the archive.</source>
        <translation>Das Manifest, die Wörterbücher und alles andere auf der obersten Ebene des Archivs.</translation>
    </message>
    <message>
        <source>The per-message content keys. Losing these loses the messages, whatever else survives.</source>
        <translation>Die Inhaltsschlüssel der einzelnen Nachrichten. Gehen sie verloren, sind die Nachrichten verloren, was immer sonst erhalten bleibt.</translation>
    </message>
    <message>
        <source>The audit journal and the signed seals — the evidence that nothing has been altered. Not rebuildable, and the thing an auditor asks for.</source>
        <translation>Das Prüfprotokoll und die signierten Siegel — der Beleg, dass nichts verändert wurde. Nicht wiederherstellbar, und das, wonach Prüfer fragen.</translation>
    </message>
    <message>
        <source>The database and the full-text index that make search instant. Rebuildable from the pack files.</source>
        <translation>Die Datenbank und der Volltextindex, die die Suche sofort antworten lassen. Aus den Paketdateien wiederherstellbar.</translation>
    </message>
    <message>
        <source>The messages and attachments themselves, compressed and content-addressed. This is the archive; everything else can be rebuilt from it.</source>
        <translation>Die Nachrichten und Anhänge selbst, komprimiert und nach Inhalt adressiert. Das ist das Archiv; alles andere lässt sich daraus wiederherstellen.</translation>
    </message>
    <message>
        <source>Nothing is stored yet.</source>
        <translation>Noch ist nichts gespeichert.</translation>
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
        <source>%1 messages were collected under “%2” and all of them stay, with their mailboxes and their history — deleting archived mail is disposal, which is a different act with its own approval. What goes is the connection: the saved settings, the password in the keyring and any provider sign-in. Nothing will be collected from it again until it is set up afresh.</source>
        <translation>%1 Nachrichten wurden unter „%2“ gesammelt, und alle bleiben, mit ihren Postfächern und ihrem Verlauf – archivierte E-Mails zu löschen ist Vernichtung, ein anderer Vorgang mit eigener Freigabe. Was wegfällt, ist die Verbindung: die gespeicherten Einstellungen, das Passwort im Schlüsselbund und jede Anmeldung beim Anbieter. Bis es neu eingerichtet wird, wird von diesem Konto nichts mehr gesammelt.</translation>
    </message>
    <message>
        <source>Remove this account?</source>
        <translation>Dieses Konto entfernen?</translation>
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
        <source>Search Everywhere for This Address</source>
        <translation>Überall nach dieser Adresse suchen</translation>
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
        <source>Placeholders</source>
        <translation>Platzhalter</translation>
    </message>
    <message>
        <source>Year, four digits</source>
        <translation>Jahr, vierstellig</translation>
    </message>
    <message>
        <source>Month, 01–12</source>
        <translation>Monat, 01–12</translation>
    </message>
    <message>
        <source>Day, 01–31</source>
        <translation>Tag, 01–31</translation>
    </message>
    <message>
        <source>Hour, 00–23</source>
        <translation>Stunde, 00–23</translation>
    </message>
    <message>
        <source>Minute, 00–59</source>
        <translation>Minute, 00–59</translation>
    </message>
    <message>
        <source>Second, 00–59</source>
        <translation>Sekunde, 00–59</translation>
    </message>
    <message>
        <source>Subject, as received</source>
        <translation>Betreff, wie empfangen</translation>
    </message>
    <message>
        <source>Sender&apos;s address</source>
        <translation>Adresse des Absenders</translation>
    </message>
    <message>
        <source>First recipient&apos;s address</source>
        <translation>Adresse des ersten Empfängers</translation>
    </message>
    <message>
        <source>Mailbox the message was filed in</source>
        <translation>Postfach, in dem die Nachricht abgelegt war</translation>
    </message>
    <message>
        <source>First 16 characters of the message&apos;s hash</source>
        <translation>Die ersten 16 Zeichen der Prüfsumme der Nachricht</translation>
    </message>
    <message>
        <source>Position in this export, from 1</source>
        <translation>Position in diesem Export, ab 1</translation>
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
        <source>Drawing each message will reach the servers it links to. A tracking pixel in ten-year-old mail then reports that the message was rendered, when, and from which address — and a picture that is no longer there simply will not appear. The export is recorded in the journal as having done this.</source>
        <translation>Beim Zeichnen jeder Nachricht werden die Server erreicht, auf die sie verweist. Ein Zählpixel in zehn Jahre alter Post meldet dann, dass die Nachricht dargestellt wurde, wann und von welcher Adresse aus – und ein Bild, das es nicht mehr gibt, erscheint einfach nicht. Das Prüfprotokoll verzeichnet, dass der Export dies getan hat.</translation>
    </message>
    <message>
        <source>Pictures in the message</source>
        <translation>Bilder in der Nachricht</translation>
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
    <message numerus="yes">
        <source>The %1 selected</source>
        <translation>
            <numerusform>Die %1 ausgewählte</numerusform>
            <numerusform>Die %1 ausgewählten</numerusform>
        </translation>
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
        <source>looking…</source>
        <translation>wird gesucht…</translation>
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
    <message>
        <source>Settings…</source>
        <translation>Einstellungen…</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Abgleich</translation>
    </message>
    <message>
        <source>New Archives</source>
        <translation>Neue Archive</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>The rest of the interface changes on the next launch.</source>
        <translation>Der Rest der Oberfläche wird beim nächsten Start umgestellt.</translation>
    </message>
    <message>
        <source>Relaunch Now</source>
        <translation>Jetzt neu starten</translation>
    </message>
    <message>
        <source>A job is still running</source>
        <translation>Ein Auftrag läuft noch</translation>
    </message>
    <message>
        <source>Relaunching stops it now. What it has finished stays in the archive, and a stopped import is recorded as cancelled; you can start it again afterwards.</source>
        <translation>Ein Neustart beendet ihn sofort. Was er schon erledigt hat, bleibt im Archiv, und ein beendeter Import wird als abgebrochen verzeichnet; Sie können ihn danach erneut starten.</translation>
    </message>
    <message>
        <source>On launch</source>
        <translation>Beim Start</translation>
    </message>
    <message>
        <source>Open the most recent archive at launch</source>
        <translation>Beim Start das zuletzt verwendete Archiv öffnen</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Archive files that are not mail</source>
        <translation>Dateien archivieren, die keine E-Mails sind</translation>
    </message>
    <message>
        <source>A folder handed over for archiving often has more in it than mail: a PDF, a photo, a note. Left off, those are counted and named in the import report instead of being archived as messages with no sender and no date. Turned on, they are archived exactly as they are, which is what you want when nothing may be left behind.</source>
        <translation>Ein zur Archivierung übergebener Ordner enthält oft mehr als E-Mails: ein PDF, ein Foto, eine Notiz. Ist die Option ausgeschaltet, werden diese Dateien im Importbericht gezählt und namentlich aufgeführt, statt als Nachrichten ohne Absender und ohne Datum archiviert zu werden. Ist sie eingeschaltet, werden sie genau so archiviert, wie sie sind – das Richtige, wenn nichts zurückbleiben darf.</translation>
    </message>
    <message>
        <source>Where new archives go</source>
        <translation>Speicherort für neue Archive</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Ask each time</source>
        <translation>Jedes Mal fragen</translation>
    </message>
    <message>
        <source>Use This Folder</source>
        <translation>Diesen Ordner verwenden</translation>
    </message>
    <message>
        <source>An archive grows to the size of the mail it holds. Put it somewhere with room, and somewhere that is backed up — the archive is the record, and this app does not keep a second copy.</source>
        <translation>Ein Archiv wird so groß wie die E-Mails, die es enthält. Legen Sie es an einem Ort mit genügend Platz ab, der auch gesichert wird – das Archiv ist die maßgebliche Aufzeichnung, und diese App legt keine zweite Kopie an.</translation>
    </message>
    <message>
        <source>People in lists</source>
        <translation>Personen in Listen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>A display name is chosen by the sender, so it is neither unique nor reliable — two firms can both appear as “Buchhaltung”, and a name can be anyone&apos;s. Showing the address as well is what lets someone tell them apart.</source>
        <translation>Den Anzeigenamen wählt der Absender selbst, daher ist er weder eindeutig noch verlässlich – zwei Firmen können beide als „Buchhaltung“ erscheinen, und ein Name kann jedem gehören. Erst die zusätzlich angezeigte Adresse macht es möglich, sie auseinanderzuhalten.</translation>
    </message>
    <message>
        <source>Searching</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Search as you type</source>
        <translation>Während der Eingabe suchen</translation>
    </message>
    <message>
        <source>On a very large archive this runs a query on every keystroke. Turn it off and searches run when you press Return.</source>
        <translation>Bei einem sehr großen Archiv wird dabei bei jedem Tastendruck eine Abfrage ausgeführt. Ist die Option ausgeschaltet, startet die Suche erst, wenn Sie die Eingabetaste drücken.</translation>
    </message>
    <message>
        <source>Messages per page</source>
        <translation>Nachrichten pro Seite</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Sample at this size</source>
        <translation>Beispieltext in dieser Größe</translation>
    </message>
    <message>
        <source>%1 pt</source>
        <translation>%1 pt</translation>
    </message>
    <message>
        <source>Show file details beside attachment previews</source>
        <translation>Dateiinformationen neben der Anhangvorschau anzeigen</translation>
    </message>
    <message>
        <source>The standard for every archive: a new archive starts with it and follows it until its own settings say otherwise. An archive kept under GDPR or SEC 17a-4 does not follow it — there, reaching the internet has to be authorised by name in the archive itself.</source>
        <translation>Die Vorgabe für alle Archive: Ein neues Archiv übernimmt sie und folgt ihr, bis seine eigenen Einstellungen etwas anderes festlegen. Ein Archiv, das unter DSGVO oder SEC 17a-4 geführt wird, folgt ihr nicht – dort muss der Zugriff auf das Internet im Archiv selbst namentlich freigegeben werden.</translation>
    </message>
    <message>
        <source>Load remote images, styles and fonts in messages</source>
        <translation>Externe Bilder, Stile und Schriften in Nachrichten laden</translation>
    </message>
    <message>
        <source>Nearly all marketing mail carries a tracking pixel, so with this on, reading an archived message becomes visible to its sender — years after it arrived. Scripts, frames and forms stay blocked either way.</source>
        <translation>Fast jede Werbe-E-Mail enthält ein Tracking-Pixel. Ist diese Option eingeschaltet, sieht der Absender, dass eine archivierte Nachricht gelesen wird – auch Jahre nach ihrem Eingang. Skripte, Frames und Formulare bleiben in jedem Fall blockiert.</translation>
    </message>
    <message>
        <source>Open links in messages</source>
        <translation>Links in Nachrichten öffnen</translation>
    </message>
    <message>
        <source>Links open in your browser, never inside the reading pane. A link in archived mail is as likely to be a phishing attempt as anything else.</source>
        <translation>Links werden in Ihrem Browser geöffnet, nie im Lesebereich. Ein Link in einer archivierten E-Mail ist genauso wahrscheinlich ein Phishing-Versuch wie alles andere.</translation>
    </message>
    <message>
        <source>Sender pictures</source>
        <translation>Absenderbilder</translation>
    </message>
    <message>
        <source>Gravatar — the picture a sender registered for their address</source>
        <translation>Gravatar – das Bild, das ein Absender für seine Adresse hinterlegt hat</translation>
    </message>
    <message>
        <source>BIMI — the logo a sender&apos;s domain publishes</source>
        <translation>BIMI – das Logo, das die Domain eines Absenders veröffentlicht</translation>
    </message>
    <message>
        <source>Both ask a third party about a correspondent: Gravatar receives a hash of the address, and BIMI fetches the logo from the sender&apos;s own server, which tells that sender the message was opened.</source>
        <translation>Beide fragen bei Dritten nach einem Korrespondenzpartner: Gravatar erhält einen Hash der Adresse, und BIMI lädt das Logo vom eigenen Server des Absenders, was diesem verrät, dass die Nachricht geöffnet wurde.</translation>
    </message>
    <message>
        <source>What a new account starts with</source>
        <translation>Vorgaben für neue Konten</translation>
    </message>
    <message>
        <source>Skip these mailboxes</source>
        <translation>Diese Postfächer überspringen</translation>
    </message>
    <message>
        <source>Include Junk and Spam by default</source>
        <translation>Junk und Spam standardmäßig einbeziehen</translation>
    </message>
    <message>
        <source>A genuine message that landed in Junk is exactly the one an incomplete archive would be judged on. Left off by default because most Junk is not correspondence — but it is one tick, and the mailbox picker always shows the folder.</source>
        <translation>Eine echte Nachricht, die in Junk gelandet ist, ist genau die, an der ein unvollständiges Archiv gemessen würde. Standardmäßig ausgeschaltet, weil das meiste in Junk keine Korrespondenz ist – aber es ist nur ein Häkchen, und die Postfachauswahl zeigt den Ordner immer an.</translation>
    </message>
    <message>
        <source>Fetching</source>
        <translation>Abruf</translation>
    </message>
    <message>
        <source>Messages per batch</source>
        <translation>Nachrichten pro Stapel</translation>
    </message>
    <message>
        <source>Larger batches are faster on a good connection and lose more work when one drops.</source>
        <translation>Größere Stapel sind bei einer guten Verbindung schneller, verlieren aber mehr Arbeit, wenn die Verbindung abbricht.</translation>
    </message>
    <message>
        <source>Mailbox moves</source>
        <translation>Verschiebungen zwischen Postfächern</translation>
    </message>
    <message>
        <source>Notice when messages leave a mailbox</source>
        <translation>Erkennen, wenn Nachrichten ein Postfach verlassen</translation>
    </message>
    <message>
        <source>Mail gets filed and moved. With this on, each sync asks the server which messages a mailbox holds now, so the mailbox listing matches it. Nothing is removed from the archive — a message that moved keeps its history, and the reading pane shows where it used to be.</source>
        <translation>E-Mails werden abgelegt und verschoben. Ist diese Option eingeschaltet, fragt jeder Abgleich beim Server nach, welche Nachrichten ein Postfach aktuell enthält, damit die Postfachliste damit übereinstimmt. Aus dem Archiv wird nichts entfernt – eine verschobene Nachricht behält ihren Verlauf, und der Lesebereich zeigt an, wo sie sich früher befand.</translation>
    </message>
    <message>
        <source>Regimes ticked when creating an archive</source>
        <translation>Beim Anlegen eines Archivs vorausgewählte Regelwerke</translation>
    </message>
    <message>
        <source>Minimum retention</source>
        <translation>Mindestaufbewahrung</translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation>%1 Jahre</translation>
    </message>
    <message>
        <source>Keep for at least</source>
        <translation>Mindestens aufbewahren für</translation>
    </message>
    <message>
        <source>Disposal</source>
        <translation>Vernichtung</translation>
    </message>
    <message>
        <source>Nothing is ever deleted automatically</source>
        <translation>Es wird nie etwas automatisch gelöscht</translation>
    </message>
    <message>
        <source>There is no setting here for automatic disposal because there is no such mode. An elapsed retention period is permission to dispose, never an instruction: disposal takes a named approval, a reason and a typed confirmation, on a list someone has looked at. This is set per archive, in the archive.</source>
        <translation>Hier gibt es keine Einstellung für automatische Vernichtung, weil es diesen Modus nicht gibt. Eine abgelaufene Aufbewahrungsfrist erlaubt die Vernichtung, ordnet sie aber nie an: Eine Vernichtung erfordert eine namentliche Freigabe, eine Begründung und eine eingetippte Bestätigung, und zwar für eine Liste, die jemand geprüft hat. Dies wird pro Archiv festgelegt, im Archiv selbst.</translation>
    </message>
    <message>
        <source>Mail archiving that satisfies Swiss GeBüV/OR 957–958f, German GoBD, EU GDPR and SEC 17a-4 at the same time.</source>
        <translation>E-Mail-Archivierung, die gleichzeitig die Schweizer GeBüV/OR 957–958f, die deutschen GoBD, die EU-DSGVO und SEC 17a-4 erfüllt.</translation>
    </message>
    <message>
        <source>Mail archiving that satisfies Swiss GeBüV/OR, German GoBD, EU GDPR and SEC 17a-4 at the same time.</source>
        <translation>E-Mail-Archivierung, die gleichzeitig die Schweizer GeBüV/OR, die deutschen GoBD, die EU-DSGVO und SEC 17a-4 erfüllt.</translation>
    </message>
    <message>
        <source>Command-line tool</source>
        <translation>Befehlszeilenwerkzeug</translation>
    </message>
    <message>
        <source>The same archive, scriptable: sync, export, verify, query. Scheduled collection runs this.</source>
        <translation>Dasselbe Archiv, per Skript steuerbar: abgleichen, exportieren, prüfen, abfragen. Die zeitgesteuerte Erfassung verwendet dieses Werkzeug.</translation>
    </message>
    <message>
        <source>Control report written — sign the printed copy</source>
        <translation>Kontrollbericht geschrieben – unterschreiben Sie die gedruckte Fassung</translation>
    </message>
    <message>
        <source>%@ of %@ — %@ failed</source>
        <translation>%1$@ von %2$@ – %3$@ fehlgeschlagen</translation>
    </message>
    <message>
        <source>%@ of %@</source>
        <translation>%1$@ von %2$@</translation>
    </message>
    <message numerus="yes">
        <source>Search index rebuilt over %@ messages</source>
        <translation>
            <numerusform>Suchindex über %@ Nachricht neu aufgebaut</numerusform>
            <numerusform>Suchindex über %@ Nachrichten neu aufgebaut</numerusform>
        </translation>
    </message>
    <message>
        <source>Sealed chain at entry %@ (seal #%@)</source>
        <translation>Kette bei Eintrag %1$@ versiegelt (Siegel Nr. %2$@)</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>Copied %@</source>
        <translation>%@ kopiert</translation>
    </message>
    <message>
        <source>Showing (no subject)</source>
        <translation>Angezeigt: (kein Betreff)</translation>
    </message>
    <message>
        <source>Showing %@</source>
        <translation>Angezeigt: %@</translation>
    </message>
    <message>
        <source>Created %@ — %@ year retention, never deletes anything</source>
        <translation>%1$@ angelegt – %2$@ Jahre Aufbewahrung, löscht nie etwas</translation>
    </message>
    <message>
        <source>Created %@ — %@ year retention, manual disposal</source>
        <translation>%1$@ angelegt – %2$@ Jahre Aufbewahrung, Vernichtung von Hand</translation>
    </message>
    <message>
        <source>Opened %@</source>
        <translation>%@ geöffnet</translation>
    </message>
    <message>
        <source>Opened %@ read-only — it is open for writing elsewhere</source>
        <translation>%@ schreibgeschützt geöffnet – es ist anderswo zum Schreiben geöffnet</translation>
    </message>
    <message>
        <source>Message %@ erased — content key destroyed, pack bytes and audit chain untouched</source>
        <translation>Nachricht %@ gelöscht – Inhaltsschlüssel vernichtet, Paketdaten und Prüfkette unverändert</translation>
    </message>
    <message>
        <source>Saved %@</source>
        <translation>%@ gesichert</translation>
    </message>
    <message>
        <source>The message could not be saved</source>
        <translation>Die Nachricht konnte nicht gesichert werden</translation>
    </message>
    <message>
        <source>The attachment could not be saved</source>
        <translation>Der Anhang konnte nicht gesichert werden</translation>
    </message>
    <message>
        <source>Automatic collection is on</source>
        <translation>Automatische Abholung ist eingeschaltet</translation>
    </message>
    <message>
        <source>Automatic collection is off</source>
        <translation>Automatische Abholung ist ausgeschaltet</translation>
    </message>
    <message>
        <source>Saved smart folder “%@”</source>
        <translation>Intelligenten Ordner „%@“ gesichert</translation>
    </message>
    <message>
        <source>Vellumbox could not start again by itself. Quit it and open it again.</source>
        <translation>Vellumbox konnte sich nicht selbst neu starten. Beenden Sie es und öffnen Sie es erneut.</translation>
    </message>
    <message>
        <source>(unnamed)</source>
        <translation>(ohne Namen)</translation>
    </message>
    <message>
        <source>(no text content)</source>
        <translation>(kein Textinhalt)</translation>
    </message>
    <message>
        <source>The private folder for the preview could not be made: %@.</source>
        <translation>Der private Ordner für die Vorschau konnte nicht angelegt werden: %@.</translation>
    </message>
    <message>
        <source>Open a file that can run as a program?</source>
        <translation>Eine Datei öffnen, die als Programm laufen kann?</translation>
    </message>
    <message>
        <source>“%1” may run as a program on this computer when it is opened. Open it only if you trust where it came from.</source>
        <translation>„%1“ kann beim Öffnen als Programm auf diesem Computer laufen. Öffnen Sie die Datei nur, wenn Sie ihrer Herkunft vertrauen.</translation>
    </message>
    <message>
        <source>Could not open the file</source>
        <translation>Die Datei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The private copy for the other program could not be written.</source>
        <translation>Die private Kopie für das andere Programm konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Attachment Preview</source>
        <translation>Anhangvorschau</translation>
    </message>
    <message>
        <source>Drag out to save</source>
        <translation>Zum Sichern herausziehen</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Sichern …</translation>
    </message>
    <message>
        <source>Open a temporary copy in the default application</source>
        <translation>Eine temporäre Kopie im Standardprogramm öffnen</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Show the file&apos;s metadata beside the preview</source>
        <translation>Die Metadaten der Datei neben der Vorschau zeigen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>The preview copy lives in a temporary folder and is deleted when this window closes.</source>
        <translation>Die Vorschaukopie liegt in einem temporären Ordner und wird gelöscht, wenn dieses Fenster geschlossen wird.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 could not be extracted</source>
        <translation>%1 konnten nicht entpackt werden</translation>
    </message>
    <message>
        <source>Preparing the preview…</source>
        <translation>Vorschau wird vorbereitet …</translation>
    </message>
    <message>
        <source>Nothing to preview</source>
        <translation>Nichts zur Vorschau</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Placement</source>
        <translation>Platzierung</translation>
    </message>
    <message>
        <source>The attachment could not be read.</source>
        <translation>Der Anhang konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Time zone %1</source>
        <translation>Zeitzone %1</translation>
    </message>
    <message>
        <source>%1 accepted · %2 tentative · %3 declined · %4 no reply</source>
        <translation>%1 zugesagt · %2 vorläufig · %3 abgesagt · %4 ohne Antwort</translation>
    </message>
    <message>
        <source>Revision %1</source>
        <translation>Revision %1</translation>
    </message>
    <message>
        <source>Sent %1</source>
        <translation>Gesendet %1</translation>
    </message>
    <message>
        <source>Shown as free</source>
        <translation>Als frei angezeigt</translation>
    </message>
    <message>
        <source>This calendar file contains no events.</source>
        <translation>Diese Kalenderdatei enthält keine Termine.</translation>
    </message>
    <message>
        <source>Written by %1</source>
        <translation>Erstellt mit %1</translation>
    </message>
    <message>
        <source>System files</source>
        <translation>Systemdateien</translation>
    </message>
    <message>
        <source>One file · %1 unpacked</source>
        <translation>Eine Datei · %1 entpackt</translation>
    </message>
    <message>
        <source>%1 files · %2 unpacked</source>
        <translation>%1 Dateien · %2 entpackt</translation>
    </message>
    <message>
        <source>Nothing inside</source>
        <translation>Nichts enthalten</translation>
    </message>
    <message>
        <source>The archive is empty, or its listing could not be read.</source>
        <translation>Das Archiv ist leer, oder sein Inhaltsverzeichnis konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>cannot be opened here</source>
        <translation>kann hier nicht geöffnet werden</translation>
    </message>
    <message>
        <source>This member is stored with a method the app cannot read, or it is encrypted.</source>
        <translation>Dieser Eintrag ist mit einem Verfahren gespeichert, das die App nicht lesen kann, oder er ist verschlüsselt.</translation>
    </message>
    <message>
        <source>The member could not be extracted.</source>
        <translation>Der Eintrag konnte nicht entpackt werden.</translation>
    </message>
    <message>
        <source>Cannot open this member</source>
        <translation>Dieser Eintrag kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Nested too deeply</source>
        <translation>Zu tief verschachtelt</translation>
    </message>
    <message>
        <source>Save this out to look inside it.</source>
        <translation>Sichern Sie dies, um hineinzusehen.</translation>
    </message>
    <message>
        <source>Select a file</source>
        <translation>Datei auswählen</translation>
    </message>
    <message>
        <source>Pick something on the left to look inside it.</source>
        <translation>Wählen Sie links etwas aus, um hineinzusehen.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Namen kopieren</translation>
    </message>
    <message>
        <source>Not a readable image</source>
        <translation>Kein lesbares Bild</translation>
    </message>
    <message>
        <source>The bytes were extracted, but they do not decode as an image.</source>
        <translation>Die Daten wurden entpackt, lassen sich aber nicht als Bild lesen.</translation>
    </message>
    <message>
        <source>Click to fit the window</source>
        <translation>Klicken, um an das Fenster anzupassen</translation>
    </message>
    <message>
        <source>Click to view at actual size</source>
        <translation>Klicken für Originalgröße</translation>
    </message>
    <message>
        <source>Showing the first 512 KB</source>
        <translation>Die ersten 512 KB werden angezeigt</translation>
    </message>
    <message>
        <source>Could not save the file</source>
        <translation>Die Datei konnte nicht gesichert werden</translation>
    </message>
    <message>
        <source>The member could not be unpacked or written there.</source>
        <translation>Das Element konnte nicht entpackt oder dort geschrieben werden.</translation>
    </message>
    <message>
        <source>This kind of file has no preview here. The program your desktop uses for it can open a private copy.</source>
        <translation>Für diese Art von Datei gibt es hier keine Vorschau. Das Programm, das Ihr Desktop dafür verwendet, kann eine private Kopie öffnen.</translation>
    </message>
    <message>
        <source>Open With Default Application</source>
        <translation>Mit Standardprogramm öffnen</translation>
    </message>
    <message>
        <source>Attached message</source>
        <translation>Angehängte Nachricht</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <comment>date range</comment>
        <translation>Bis</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>From</source>
        <comment>date range</comment>
        <translation>Ab</translation>
    </message>
    <message>
        <source>Cc</source>
        <translation>Kopie</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Message-ID</source>
        <translation>Message-ID</translation>
    </message>
    <message>
        <source>semicolons</source>
        <translation>Semikolons</translation>
    </message>
    <message>
        <source>commas</source>
        <translation>Kommas</translation>
    </message>
    <message>
        <source>tabs</source>
        <translation>Tabulatoren</translation>
    </message>
    <message>
        <source>pipes</source>
        <translation>senkrechte Striche</translation>
    </message>
    <message>
        <source>%1 rows · %2 columns</source>
        <translation>%1 Zeilen · %2 Spalten</translation>
    </message>
    <message>
        <source>separated by %1 · %2</source>
        <translation>getrennt durch %1 · %2</translation>
    </message>
    <message>
        <source>Row numbers</source>
        <translation>Zeilennummern</translation>
    </message>
    <message>
        <source>Showing the first %1 rows. Save the file to see the rest.</source>
        <translation>Die ersten %1 Zeilen werden angezeigt. Sichern Sie die Datei, um den Rest zu sehen.</translation>
    </message>
    <message>
        <source>New Class</source>
        <translation>Neue Klasse</translation>
    </message>
    <message>
        <source>Edit Class</source>
        <translation>Klasse bearbeiten</translation>
    </message>
    <message>
        <source>Counted from the end of the year the message falls in: the financial year under Swiss rules, the calendar year under German ones. Where both apply, the later end counts.</source>
        <translation>Gezählt ab dem Ende des Jahres, in das die Nachricht fällt: des Geschäftsjahres nach Schweizer, des Kalenderjahres nach deutschem Recht. Gelten beide, zählt das spätere Ende.</translation>
    </message>
    <message>
        <source>The clock starts on the message&apos;s own date.</source>
        <translation>Die Frist beginnt mit dem Datum der Nachricht.</translation>
    </message>
    <message>
        <source>New Rule</source>
        <translation>Neue Regel</translation>
    </message>
    <message>
        <source>Edit Rule</source>
        <translation>Regel bearbeiten</translation>
    </message>
    <message numerus="yes">
        <source>%@ — %@ years</source>
        <translation>
            <numerusform>%1$@ — %2$@ Jahr</numerusform>
            <numerusform>%1$@ — %2$@ Jahre</numerusform>
        </translation>
    </message>
    <message>
        <source>A control is a person looking, on a date, and putting their name to what they found. The archive is verified in full, the result is recorded in the audit chain, and a dated report is written for signature.</source>
        <translation>Eine Kontrolle heisst: Eine Person schaut an einem bestimmten Tag hin und steht mit ihrem Namen für das Ergebnis ein. Das Archiv wird vollständig geprüft, das Ergebnis in der Prüfkette festgehalten und ein datierter Bericht zur Unterschrift erstellt.</translation>
    </message>
    <message>
        <source>Run and Write Report</source>
        <translation>Prüfen und Bericht schreiben</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>PDF-Dokument (*.pdf)</translation>
    </message>
    <message>
        <source>Performed by</source>
        <translation>Durchgeführt von</translation>
    </message>
    <message>
        <source>Leiterin Finanzen, IT-Verantwortlicher, …</source>
        <translation>Leiterin Finanzen, IT-Verantwortlicher, …</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Funktion</translation>
    </message>
    <message>
        <source>Jahreskontrolle 2026</source>
        <translation>Jahreskontrolle 2026</translation>
    </message>
    <message>
        <source>Occasion</source>
        <translation>Anlass</translation>
    </message>
    <message>
        <source>Every message is re-read and re-hashed, so this takes a while on a large archive. The report lists what passed, what failed, and what remains outstanding — the organisational duties no program can discharge for you.</source>
        <translation>Jede Nachricht wird neu gelesen und neu gehasht; bei einem grossen Archiv dauert das eine Weile. Der Bericht nennt, was bestanden hat, was nicht und was noch offen ist — die organisatorischen Pflichten, die Ihnen kein Programm abnehmen kann.</translation>
    </message>
    <message>
        <source>The report&apos;s own digest goes into the audit chain, so the copy you sign can afterwards be shown to be the one that was produced.</source>
        <translation>Der Hashwert des Berichts selbst kommt in die Prüfkette; so lässt sich später zeigen, dass die unterschriebene Fassung die erzeugte ist.</translation>
    </message>
    <message>
        <source>Data Subject Request</source>
        <translation>Anfrage einer betroffenen Person</translation>
    </message>
    <message>
        <source>Find everything the archive holds about one person, then decide. Reviewing changes nothing.</source>
        <translation>Finden Sie alles, was das Archiv über eine Person enthält, und entscheiden Sie dann. Die Prüfung ändert nichts.</translation>
    </message>
    <message>
        <source>Email address or name</source>
        <translation>E-Mail-Adresse oder Name</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
    <message>
        <source>Reviewing…</source>
        <translation>Wird durchgesehen …</translation>
    </message>
    <message>
        <source>No message in this archive involves that address.</source>
        <translation>Keine Nachricht in diesem Archiv betrifft diese Adresse.</translation>
    </message>
    <message numerus="yes">
        <source>%1 of these are still inside their statutory retention period. Erasing them overrides a legal obligation to keep them — a decision that belongs to whoever signs it off, not to this dialog.</source>
        <translation>
            <numerusform>Eine davon ist noch in ihrer gesetzlichen Aufbewahrungsfrist. Sie zu löschen setzt sich über eine gesetzliche Aufbewahrungspflicht hinweg — eine Entscheidung, die bei der unterzeichnenden Person liegt, nicht bei diesem Dialog.</numerusform>
            <numerusform>%1 davon sind noch in ihrer gesetzlichen Aufbewahrungsfrist. Sie zu löschen setzt sich über eine gesetzliche Aufbewahrungspflicht hinweg — eine Entscheidung, die bei der unterzeichnenden Person liegt, nicht bei diesem Dialog.</numerusform>
        </translation>
    </message>
    <message>
        <source>This archive stores messages unencrypted, so there is no key to destroy and erasure will be refused. Enable GDPR erasure in the retention policy first: messages stored from then on can be erased, those stored before stay as they are.</source>
        <translation>Dieses Archiv speichert Nachrichten unverschlüsselt; es gibt keinen Schlüssel zu vernichten, und die Löschung wird abgelehnt. Aktivieren Sie zuerst die DSGVO-Löschung in der Aufbewahrungsrichtlinie: Nachrichten, die danach gespeichert werden, können gelöscht werden; früher gespeicherte bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>To be erased</source>
        <translation>Wird gelöscht</translation>
    </message>
    <message>
        <source>keep until %1</source>
        <translation>aufbewahren bis %1</translation>
    </message>
    <message>
        <source>Refused — under a legal hold</source>
        <translation>Abgelehnt — unter rechtlicher Aufbewahrung</translation>
    </message>
    <message>
        <source>Approved by</source>
        <translation>Freigegeben von</translation>
    </message>
    <message>
        <source>Type %1</source>
        <translation>%1 eingeben</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>The approver, the reason and every message erased are written to the audit chain. Content keys are destroyed; the pack files and the chain itself are untouched.</source>
        <translation>Die genehmigende Person, der Grund und jede gelöschte Nachricht werden in die Prüfkette geschrieben. Die Inhaltsschlüssel werden vernichtet; die Pack-Dateien und die Kette selbst bleiben unberührt.</translation>
    </message>
    <message>
        <source>Completeness</source>
        <translation>Vollständigkeit</translation>
    </message>
    <message>
        <source>An archive is judged on what is missing from it, not on what is in it. This separates what can be proved absent from what merely looks quiet.</source>
        <translation>Ein Archiv wird danach beurteilt, was ihm fehlt, nicht danach, was es enthält. Hier wird getrennt, was nachweislich fehlt und was nur ruhig aussieht.</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Noch nicht geprüft</translation>
    </message>
    <message>
        <source>Run the check to see what, if anything, is missing.</source>
        <translation>Starten Sie die Prüfung, um zu sehen, ob etwas fehlt.</translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation>Abdeckung</translation>
    </message>
    <message>
        <source>Span</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>Days with mail</source>
        <translation>Tage mit Mail</translation>
    </message>
    <message>
        <source>Proven missing</source>
        <translation>Nachweislich fehlend</translation>
    </message>
    <message>
        <source>Nothing is provably missing</source>
        <translation>Nichts fehlt nachweislich</translation>
    </message>
    <message>
        <source>No mailbox has a gap in its numbering, and every archived reply&apos;s original is present. A server numbers messages in order and never reuses a number, so a hole would show a message that existed.</source>
        <translation>Kein Postfach hat eine Lücke in seiner Nummerierung, und zu jeder archivierten Antwort ist das Original vorhanden. Ein Server nummeriert Nachrichten fortlaufend und vergibt keine Nummer zweimal; eine Lücke zeigte also eine Nachricht, die existiert hat.</translation>
    </message>
    <message>
        <source>%1 messages the server had and this archive does not</source>
        <translation>%1 Nachrichten, die der Server hatte und dieses Archiv nicht</translation>
    </message>
    <message>
        <source>%1 numbered %2–%3, between %4 and %5</source>
        <translation>%1 mit Nummer %2–%3, zwischen %4 und %5</translation>
    </message>
    <message>
        <source>%1 replies whose original is not here</source>
        <translation>%1 Antworten, deren Original fehlt</translation>
    </message>
    <message>
        <source>replies to %1</source>
        <translation>Antwort auf %1</translation>
    </message>
    <message>
        <source>Incoming and outgoing</source>
        <translation>Eingehend und ausgehend</translation>
    </message>
    <message>
        <source>Cannot say — this archive holds no address for its own accounts, so incoming and outgoing mail cannot be told apart.</source>
        <translation>Nicht feststellbar — dieses Archiv kennt keine Adresse seiner eigenen Konten, daher lassen sich eingehende und ausgehende Mails nicht unterscheiden.</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>Eingehend</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>Ausgehend</translation>
    </message>
    <message>
        <source>Outgoing share</source>
        <translation>Anteil ausgehend</translation>
    </message>
    <message>
        <source>Own %1: %2</source>
        <translation>Eigene %1: %2</translation>
    </message>
    <message>
        <source>No outgoing mail at all. If this account sends mail, its Sent mailbox was not archived — the commonest way an archive is incomplete.</source>
        <translation>Überhaupt keine ausgehende Mail. Wenn dieses Konto Mails versendet, wurde sein Postfach «Gesendet» nicht archiviert — der häufigste Grund für ein unvollständiges Archiv.</translation>
    </message>
    <message>
        <source>%1 — %2 mail fell to %3 where about %4 is usual, while %5 came the other way</source>
        <translation>%1 — %2 Mail fiel auf %3, wo etwa %4 üblich sind, während %5 in die andere Richtung gingen</translation>
    </message>
    <message>
        <source>Worth explaining</source>
        <translation>Erklärungsbedürftig</translation>
    </message>
    <message>
        <source>Nothing stands out.</source>
        <translation>Nichts fällt auf.</translation>
    </message>
    <message>
        <source>%1 to %2 — %3 working days with no mail, where about %4 a day is usual</source>
        <translation>%1 bis %2 — %3 Arbeitstage ohne Mail, wo etwa %4 pro Tag üblich sind</translation>
    </message>
    <message>
        <source>%1 silent %2 to %3 while %4 messages arrived in other mailboxes</source>
        <translation>%1 still von %2 bis %3, während %4 Nachrichten in anderen Postfächern eingingen</translation>
    </message>
    <message>
        <source>%1 — %2 messages where about %3 is usual</source>
        <translation>%1 — %2 Nachrichten, wo etwa %3 üblich sind</translation>
    </message>
    <message>
        <source>Weekends are left out. Quiet periods have ordinary explanations — a closure, a holiday, a mailbox someone stopped using — and this check cannot tell those apart from anything else. It says where to look, not what happened.</source>
        <translation>Wochenenden werden ausgelassen. Ruhige Zeiten haben gewöhnliche Gründe — Betriebsferien, ein Feiertag, ein nicht mehr genutztes Postfach — und diese Prüfung kann sie von nichts anderem unterscheiden. Sie sagt, wo man hinschauen sollte, nicht was geschehen ist.</translation>
    </message>
    <message>
        <source>New Legal Hold</source>
        <translation>Neue rechtliche Aufbewahrung</translation>
    </message>
    <message>
        <source>While a hold is active, matching messages cannot be erased and are skipped by retention disposal — including GDPR erasure requests, which Art. 17(3) allows to be refused for legal claims.</source>
        <translation>Solange eine rechtliche Aufbewahrung aktiv ist, können betroffene Nachrichten nicht gelöscht werden und werden bei der Entsorgung übersprungen — auch bei DSGVO-Löschbegehren, die Art. 17 Abs. 3 für Rechtsansprüche ablehnen lässt.</translation>
    </message>
    <message>
        <source>Place Hold</source>
        <translation>Rechtliche Aufbewahrung verhängen</translation>
    </message>
    <message>
        <source>Matter</source>
        <translation>Angelegenheit</translation>
    </message>
    <message>
        <source>Orchard Street tenancy dispute</source>
        <translation>Mietstreit Obstgartenstrasse</translation>
    </message>
    <message>
        <source>Preservation notice of 12 March</source>
        <translation>Aufbewahrungsanordnung vom 12. März</translation>
    </message>
    <message>
        <source>Custodian</source>
        <translation>Verantwortlich</translation>
    </message>
    <message>
        <source>Scope</source>
        <translation>Umfang</translation>
    </message>
    <message>
        <source>Participants</source>
        <translation>Beteiligte</translation>
    </message>
    <message>
        <source>addresses or domains, comma separated</source>
        <translation>Adressen oder Domains, durch Kommas getrennt</translation>
    </message>
    <message>
        <source>comma separated</source>
        <translation>durch Kommas getrennt</translation>
    </message>
    <message>
        <source>Search terms</source>
        <translation>Suchbegriffe</translation>
    </message>
    <message>
        <source>Limit to a date range</source>
        <translation>Auf einen Zeitraum beschränken</translation>
    </message>
    <message>
        <source>Retention Policy</source>
        <translation>Aufbewahrungsrichtlinie</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>Every change is written to the audit chain with the reason you give.</source>
        <translation>Jede Änderung wird mit dem angegebenen Grund in die Prüfkette geschrieben.</translation>
    </message>
    <message>
        <source>Classes</source>
        <translation>Klassen</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regeln</translation>
    </message>
    <message>
        <source>Regimes</source>
        <translation>Regelwerke</translation>
    </message>
    <message>
        <source>required — goes into the audit chain</source>
        <translation>erforderlich — kommt in die Prüfkette</translation>
    </message>
    <message>
        <source>Why this change</source>
        <translation>Grund der Änderung</translation>
    </message>
    <message>
        <source>archive.json holds another policy than the journal last records</source>
        <translation>archive.json enthält eine andere Richtlinie, als das Protokoll zuletzt verzeichnet</translation>
    </message>
    <message>
        <source>It was put back from a backup or changed by hand. Saving journals each change from the journal’s policy: a shorter period below is journalled as a shortening, and lets mail go sooner.</source>
        <translation>archive.json wurde aus einer Sicherung zurückgelegt oder von Hand geändert. Beim Sichern wird jede Abweichung von der Richtlinie des Protokolls protokolliert: Eine unten kürzere Frist wird als Verkürzung protokolliert und gibt Nachrichten früher frei.</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>Journal</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (Standard)</translation>
    </message>
    <message>
        <source>shorter</source>
        <translation>kürzer</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>abweichend</translation>
    </message>
    <message>
        <source>Also different: %1</source>
        <translation>Ebenfalls abweichend: %1</translation>
    </message>
    <message>
        <source>Use the Journal’s Policy</source>
        <translation>Richtlinie des Protokolls übernehmen</translation>
    </message>
    <message>
        <source>Check the Retention Policy…</source>
        <translation>Aufbewahrungsrichtlinie prüfen …</translation>
    </message>
    <message>
        <source>Other settings</source>
        <translation>Weitere Einstellungen</translation>
    </message>
    <message>
        <source>When a period has elapsed</source>
        <translation>Wenn eine Frist abgelaufen ist</translation>
    </message>
    <message>
        <source>There is no automatic or scheduled deletion in any setting. An elapsed period only ever means the archive is permitted to dispose — a person still has to review the list and confirm. Messages under a legal hold are refused either way.</source>
        <translation>In keiner Einstellung wird automatisch oder zeitgesteuert gelöscht. Eine abgelaufene Frist heisst nur, dass das Archiv entsorgen darf — eine Person muss die Liste weiterhin prüfen und bestätigen. Nachrichten unter einer rechtlichen Aufbewahrung werden in jedem Fall abgelehnt.</translation>
    </message>
    <message>
        <source>This archive stores messages unencrypted, so there is no key to destroy and disposal will be refused. Enable GDPR erasure under Regimes to make disposal possible for messages stored from then on; those stored before stay as they are.</source>
        <translation>Dieses Archiv speichert Nachrichten unverschlüsselt; es gibt keinen Schlüssel zu vernichten, und die Entsorgung wird abgelehnt. Aktivieren Sie die DSGVO-Löschung unter «Regelwerke», um die Entsorgung für danach gespeicherte Nachrichten zu ermöglichen; früher gespeicherte bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>No rules</source>
        <translation>Keine Regeln</translation>
    </message>
    <message>
        <source>Rules apply to new messages as they arrive.</source>
        <translation>Regeln gelten für neue Nachrichten, sobald sie eintreffen.</translation>
    </message>
    <message>
        <source>Apply to Archived Messages…</source>
        <translation>Auf archivierte Nachrichten anwenden …</translation>
    </message>
    <message>
        <source>Recomputes the class and keep-until date of messages already archived. Never deletes anything.</source>
        <translation>Berechnet Klasse und Aufbewahrungsdatum bereits archivierter Nachrichten neu. Löscht nie etwas.</translation>
    </message>
    <message>
        <source>Financial year</source>
        <translation>Geschäftsjahr</translation>
    </message>
    <message>
        <source>The financial year ends in</source>
        <translation>Das Geschäftsjahr endet im</translation>
    </message>
    <message>
        <source>Swiss periods run from the end of the financial year (OR Art. 958f Abs. 1). German periods run from the end of the calendar year whatever the financial year (AO §147 Abs. 4, HGB §257 Abs. 5); where both apply, the later end counts.</source>
        <translation>Schweizer Fristen laufen ab Ende des Geschäftsjahres (OR Art. 958f Abs. 1). Deutsche Fristen laufen ab Ende des Kalenderjahres, unabhängig vom Geschäftsjahr (AO §147 Abs. 4, HGB §257 Abs. 5); gelten beide, zählt das spätere Ende.</translation>
    </message>
    <message>
        <source>Duplicate copy</source>
        <translation>Duplikat</translation>
    </message>
    <message>
        <source>Where the second copy lives</source>
        <translation>Wo die zweite Kopie liegt</translation>
    </message>
    <message>
        <source>Rule 17a-4(f)(3)(iii) requires a duplicate stored separately from the original.</source>
        <translation>Rule 17a-4(f)(3)(iii) verlangt ein getrennt vom Original gespeichertes Duplikat.</translation>
    </message>
    <message>
        <source>Saving works out the keep-until date of every archived message again. Shortening retention never deletes anything on its own — it only changes which messages appear in the retention review.</source>
        <translation>Beim Sichern wird das Aufbewahrungsdatum jeder archivierten Nachricht neu berechnet. Eine kürzere Aufbewahrung löscht nie von sich aus etwas — sie ändert nur, welche Nachrichten in der Aufbewahrungsprüfung erscheinen.</translation>
    </message>
    <message>
        <source>Second copy</source>
        <translation>Zweite Kopie</translation>
    </message>
    <message>
        <source>Office NAS, restore tested 2026-09-01</source>
        <translation>Büro-NAS, Wiederherstellung getestet am 2026-09-01</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>A copy on separate media or off site, with a restore that has been tried (GeBüV Art. 5). Vellumbox cannot check this; it records what you state, and the compliance report asks until it is stated.</source>
        <translation>Eine Kopie auf getrenntem Datenträger oder ausser Haus, mit einer erprobten Wiederherstellung (GeBüV Art. 5). Vellumbox kann das nicht prüfen; es hält fest, was Sie angeben, und der Compliance-Bericht fragt danach, bis es angegeben ist.</translation>
    </message>
    <message>
        <source>Procedure documentation</source>
        <translation>Verfahrensdokumentation</translation>
    </message>
    <message>
        <source>Finance folder, Verfahrensdokumentation.md</source>
        <translation>Ordner Finanzen, Verfahrensdokumentation.md</translation>
    </message>
    <message>
        <source>Save Template…</source>
        <translation>Vorlage sichern …</translation>
    </message>
    <message>
        <source>The written procedure that GoBD Rz. 151 ff. ask for and GeBüV Art. 4 requires. The template describes what Vellumbox does; fill in the organisational parts and record where the finished document is kept. The template is in German.</source>
        <translation>Die schriftliche Verfahrensbeschreibung, die GoBD Rz. 151 ff. verlangen und GeBüV Art. 4 vorschreibt. Die Vorlage beschreibt, was Vellumbox tut; ergänzen Sie die organisatorischen Teile und halten Sie fest, wo das fertige Dokument liegt. Die Vorlage ist auf Deutsch.</translation>
    </message>
    <message>
        <source>A class sets how long its messages are kept. The longest of the class and the statutory minimum (%1 years) applies.</source>
        <translation>Eine Klasse legt fest, wie lange ihre Nachrichten aufbewahrt werden. Es gilt das Längere von Klasse und gesetzlichem Minimum (%1 Jahre).</translation>
    </message>
    <message>
        <source>Use as the default class</source>
        <translation>Als Standardklasse verwenden</translation>
    </message>
    <message>
        <source>from the end of the year</source>
        <translation>ab Jahresende</translation>
    </message>
    <message>
        <source>from the message date</source>
        <translation>ab Datum der Nachricht</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Rules are checked in order and the first match wins. Anything that matches nothing gets %1.</source>
        <translation>Regeln werden der Reihe nach geprüft, die erste passende gilt. Was auf keine passt, erhält %1.</translation>
    </message>
    <message>
        <source>Every message gets the default class, %1.</source>
        <translation>Jede Nachricht erhält die Standardklasse %1.</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>%1 could not be moved to the Trash.</source>
        <translation>%1 konnte nicht in den Papierkorb verschoben werden.</translation>
    </message>
    <message>
        <source>%1 could not be moved to the Trash: %2</source>
        <translation>%1 konnte nicht in den Papierkorb verschoben werden: %2</translation>
    </message>
    <message>
        <source>contract</source>
        <translation>vertrag</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>Contract</source>
        <translation>Vertrag</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>The end of the year</source>
        <translation>Dem Jahresende</translation>
    </message>
    <message>
        <source>The date of the message</source>
        <translation>Dem Datum der Nachricht</translation>
    </message>
    <message>
        <source>Counted from</source>
        <translation>Gezählt ab</translation>
    </message>
    <message numerus="yes">
        <source>Keep for %1 years</source>
        <translation>
            <numerusform>%1 Jahr aufbewahren</numerusform>
            <numerusform>%1 Jahre aufbewahren</numerusform>
        </translation>
    </message>
    <message>
        <source>Invoices from accounting</source>
        <translation>Rechnungen aus der Buchhaltung</translation>
    </message>
    <message>
        <source>Matches when</source>
        <translation>Passt, wenn</translation>
    </message>
    <message>
        <source>Mailbox contains</source>
        <translation>Postfach enthält</translation>
    </message>
    <message>
        <source>Anyone involved matches</source>
        <translation>Eine beteiligte Person passt</translation>
    </message>
    <message>
        <source>address or domain, comma separated</source>
        <translation>Adresse oder Domain, durch Kommas getrennt</translation>
    </message>
    <message>
        <source>Subject contains</source>
        <translation>Betreff enthält</translation>
    </message>
    <message>
        <source>Has at least one attachment</source>
        <translation>Hat mindestens einen Anhang</translation>
    </message>
    <message>
        <source>All the criteria you fill in must hold; within one field, any entry counts. A rule with nothing filled in matches nothing.</source>
        <translation>Alle ausgefüllten Kriterien müssen zutreffen; innerhalb eines Feldes genügt ein Eintrag. Eine Regel ohne Angaben passt auf nichts.</translation>
    </message>
    <message>
        <source>Remove this mailbox from the list</source>
        <translation>Dieses Postfach aus der Liste entfernen</translation>
    </message>
    <message>
        <source>No account selected</source>
        <translation>Kein Konto ausgewählt</translation>
    </message>
    <message>
        <source>Choose one on the left, or add the first.</source>
        <translation>Wählen Sie links eines aus oder fügen Sie das erste hinzu.</translation>
    </message>
    <message>
        <source>Account Information</source>
        <translation>Kontoinformationen</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Servereinstellungen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Anbieter</translation>
    </message>
    <message>
        <source>Imported from</source>
        <translation>Importiert aus</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>TLS</source>
        <translation>TLS</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Verschlüsselung</translation>
    </message>
    <message>
        <source>Only these mailboxes</source>
        <translation>Nur diese Postfächer</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <source>An empty first list collects every mailbox. Names are matched as the server spells them.</source>
        <translation>Ist die erste Liste leer, werden alle Postfächer abgeholt. Die Namen müssen so geschrieben sein wie auf dem Server.</translation>
    </message>
    <message>
        <source>Only after</source>
        <translation>Nur nach</translation>
    </message>
    <message>
        <source>Only before</source>
        <translation>Nur vor</translation>
    </message>
    <message>
        <source>Choose Mailboxes…</source>
        <translation>Postfächer auswählen …</translation>
    </message>
    <message>
        <source>Last collected</source>
        <translation>Zuletzt abgeholt</translation>
    </message>
    <message>
        <source>Every collection is recorded in the audit chain with what it found, so this figure can be checked against the journal rather than believed.</source>
        <translation>Jede Abholung wird mit ihrem Ergebnis in der Prüfkette festgehalten, sodass sich diese Zahl anhand des Journals überprüfen lässt, statt ihr einfach zu glauben.</translation>
    </message>
    <message>
        <source>Show in the Journal</source>
        <translation>Im Journal zeigen</translation>
    </message>
    <message>
        <source>Not archived</source>
        <translation>Nicht archiviert</translation>
    </message>
    <message>
        <source>Ask Again Next Time</source>
        <translation>Beim nächsten Mal erneut anfragen</translation>
    </message>
    <message>
        <source>The server listed these messages and every collection failed to store them; collections no longer ask for them.</source>
        <translation>Der Server hat diese Nachrichten aufgeführt, aber keine Abholung konnte sie speichern; Abholungen fragen nicht mehr nach ihnen.</translation>
    </message>
    <message>
        <source>%1$@, UID %2$@ — last tried %3$@</source>
        <translation>%1$@, UID %2$@ – zuletzt versucht am %3$@</translation>
    </message>
    <message>
        <source>Messages the server sent that are not in the archive:</source>
        <translation>Nachrichten, die der Server gesendet hat und die nicht im Archiv sind:</translation>
    </message>
    <message>
        <source>Asking again for the messages given up…</source>
        <translation>Die aufgegebenen Nachrichten werden erneut angefragt …</translation>
    </message>
    <message numerus="yes">
        <source>The next collection asks the server again for %@ messages</source>
        <translation>
            <numerusform>Die nächste Abholung fragt den Server erneut nach %@ Nachricht</numerusform>
            <numerusform>Die nächste Abholung fragt den Server erneut nach %@ Nachrichten</numerusform>
        </translation>
    </message>
    <message>
        <source>never</source>
        <translation>nie</translation>
    </message>
    <message>
        <source>A password kept in the login keyring. Changing it is done at the sign-in step, where it can be tried against the server.</source>
        <translation>Ein Passwort im Anmelde-Schlüsselbund. Geändert wird es im Anmeldeschritt, wo es gleich am Server ausprobiert werden kann.</translation>
    </message>
    <message>
        <source>The saved sign-in has stopped working. This happens when the password changes, when the approval is withdrawn, or after a long spell unused.</source>
        <translation>Die gespeicherte Anmeldung funktioniert nicht mehr. Das geschieht, wenn sich das Passwort ändert, die Freigabe zurückgezogen wird oder sie lange nicht benutzt wurde.</translation>
    </message>
    <message>
        <source>Signed in at the provider — the archive renews its own access, so scheduled collection keeps working.</source>
        <translation>Beim Anbieter angemeldet – das Archiv erneuert seinen Zugang selbst, sodass die geplante Abholung weiter funktioniert.</translation>
    </message>
    <message>
        <source>Imported from a file, not collected</source>
        <translation>Aus einer Datei importiert, nicht abgeholt</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Importiert</translation>
    </message>
    <message>
        <source>The saved sign-in has stopped working</source>
        <translation>Die gespeicherte Anmeldung funktioniert nicht mehr</translation>
    </message>
    <message>
        <source>%1$@ · last collected %2$@</source>
        <translation>%1$@ · zuletzt abgeholt %2$@</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Never collected</source>
        <translation>Nie abgeholt</translation>
    </message>
    <message>
        <source>No accounts yet</source>
        <translation>Noch keine Konten</translation>
    </message>
    <message>
        <source>Vellumbox collects from mailboxes you add here. Nothing on the server changes.</source>
        <translation>Vellumbox holt E-Mails aus den Postfächern ab, die Sie hier hinzufügen. Auf dem Server ändert sich nichts.</translation>
    </message>
    <message>
        <source>Add an account</source>
        <translation>Ein Konto hinzufügen</translation>
    </message>
    <message>
        <source>Remove the selected account</source>
        <translation>Das ausgewählte Konto entfernen</translation>
    </message>
    <message>
        <source>Collect new messages from the selected account</source>
        <translation>Neue Nachrichten des ausgewählten Kontos abholen</translation>
    </message>
    <message>
        <source>Collect Now</source>
        <translation>Jetzt abholen</translation>
    </message>
    <message>
        <source>Signed in successfully</source>
        <translation>Erfolgreich angemeldet</translation>
    </message>
    <message>
        <source>Could not sign in</source>
        <translation>Anmeldung nicht möglich</translation>
    </message>
    <message>
        <source>Reached server</source>
        <translation>Server erreicht</translation>
    </message>
    <message>
        <source>Signed in</source>
        <translation>Angemeldet</translation>
    </message>
    <message>
        <source>Open the Provider&apos;s Instructions…</source>
        <translation>Anleitung des Anbieters öffnen …</translation>
    </message>
    <message>
        <source>Open the Setting…</source>
        <translation>Einstellung öffnen …</translation>
    </message>
    <message>
        <source>Raw error: %1</source>
        <translation>Ursprünglicher Fehler: %1</translation>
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
        <translation>keine Verschlüsselung</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Zugriff</translation>
    </message>
    <message>
        <source>%1 — EXAMINE and BODY.PEEK only, nothing is marked as read</source>
        <translation>%1 – nur EXAMINE und BODY.PEEK, nichts wird als gelesen markiert</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>nur lesen</translation>
    </message>
    <message>
        <source>read-write</source>
        <translation>lesen und schreiben</translation>
    </message>
    <message>
        <source>about %1 to archive</source>
        <translation>etwa %1 zu archivieren</translation>
    </message>
    <message>
        <source>%1 messages, %2 unread</source>
        <translation>%1 Nachrichten, %2 ungelesen</translation>
    </message>
    <message>
        <source>Show mailboxes</source>
        <translation>Postfächer zeigen</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… und %1 weitere</translation>
    </message>
    <message numerus="yes">
        <source>… and %1 more lines</source>
        <translation>
            <numerusform>… und %1 weitere Zeile</numerusform>
            <numerusform>… und %1 weitere Zeilen</numerusform>
        </translation>
    </message>
    <message>
        <source>Filter mailboxes</source>
        <translation>Postfächer filtern</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>No mailbox matches “%1”</source>
        <translation>Kein Postfach passt zu „%1“</translation>
    </message>
    <message>
        <source>%1 of %2 · %3 messages</source>
        <translation>%1 von %2 · %3 Nachrichten</translation>
    </message>
    <message>
        <source>Search help</source>
        <translation>Hilfe durchsuchen</translation>
    </message>
    <message>
        <source>Nothing matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>No help page mentions that.</source>
        <translation>Keine Hilfeseite erwähnt das.</translation>
    </message>
    <message>
        <source>This page has not been written in your language yet, so it is shown in English.</source>
        <translation>Diese Seite gibt es noch nicht in Ihrer Sprache, daher wird sie auf Englisch gezeigt.</translation>
    </message>
    <message>
        <source>Stuck on something this does not answer?</source>
        <translation>Hängen Sie an etwas fest, das hier nicht beantwortet wird?</translation>
    </message>
    <message>
        <source>Support from </source>
        <translation>Unterstützung von </translation>
    </message>
    <message>
        <source>This archive follows the app&apos;s standard for reaching the internet</source>
        <translation>Dieses Archiv folgt dem Standard der App für den Zugriff aufs Internet</translation>
    </message>
    <message>
        <source>Opening a message may now fetch from other servers</source>
        <translation>Das Öffnen einer Nachricht kann jetzt Inhalte von anderen Servern laden</translation>
    </message>
    <message>
        <source>Nothing is fetched when a message is opened</source>
        <translation>Beim Öffnen einer Nachricht wird nichts geladen</translation>
    </message>
    <message>
        <source>Open an archive to change this — the setting belongs to the archive, not to this computer.</source>
        <translation>Öffnen Sie ein Archiv, um das zu ändern — die Einstellung gehört zum Archiv, nicht zu diesem Computer.</translation>
    </message>
    <message>
        <source>Internet access</source>
        <translation>Internetzugriff</translation>
    </message>
    <message>
        <source>Standard — as set in the app&apos;s settings</source>
        <translation>Standard — wie in den Einstellungen der App</translation>
    </message>
    <message>
        <source>Own settings for this archive</source>
        <translation>Eigene Einstellungen für dieses Archiv</translation>
    </message>
    <message>
        <source>With this on, the reading pane behaves like an ordinary mail client. It is also the largest change anyone can make to how this archive behaves: nearly all marketing mail carries a tracking pixel whose only purpose is to report that the message was opened, by whom and when — so reading an archived message becomes visible to its sender, years after it arrived. Scripts, frames and forms stay blocked whichever way this is set; none of them are needed to render mail.</source>
        <translation>Ist das eingeschaltet, verhält sich der Lesebereich wie ein gewöhnliches Mailprogramm. Es ist zugleich die grösste Änderung, die jemand am Verhalten dieses Archivs vornehmen kann: Fast jede Werbemail enthält ein Zählpixel, dessen einziger Zweck es ist zu melden, dass die Nachricht geöffnet wurde, von wem und wann — so wird das Lesen einer archivierten Nachricht für ihren Absender sichtbar, Jahre nach ihrem Eingang. Skripte, Frames und Formulare bleiben in jedem Fall blockiert; keines davon ist nötig, um Mail darzustellen.</translation>
    </message>
    <message>
        <source>Links open in your browser rather than inside the reading pane, so an archived message is never replaced on screen by a live web page. A link in archived mail is as likely to be a phishing attempt as anything else — it was archived precisely because it arrived.</source>
        <translation>Links öffnen sich in Ihrem Browser und nicht im Lesebereich, sodass eine archivierte Nachricht auf dem Bildschirm nie durch eine lebende Webseite ersetzt wird. Ein Link in archivierter Mail ist so wahrscheinlich ein Phishing-Versuch wie alles andere — archiviert wurde er gerade deshalb, weil er ankam.</translation>
    </message>
    <message>
        <source>Both are off until turned on here. Looking a picture up means asking a third party about a correspondent: Gravatar receives a hash of the address — which an address has far too little entropy to hide — and BIMI fetches the logo from the sender&apos;s own server, which tells that sender you opened their message. Results are cached, including the absence of a picture, so the same correspondent is never looked up twice.</source>
        <translation>Beide sind aus, bis sie hier eingeschaltet werden. Ein Bild nachzuschlagen heisst, einen Dritten nach einem Korrespondenten zu fragen: Gravatar erhält einen Hash der Adresse — den eine Adresse mit viel zu wenig Entropie nicht verbergen kann — und BIMI lädt das Logo vom eigenen Server des Absenders, was diesem verrät, dass Sie seine Nachricht geöffnet haben. Ergebnisse werden zwischengespeichert, auch das Fehlen eines Bildes, sodass derselbe Korrespondent nie zweimal nachgeschlagen wird.</translation>
    </message>
    <message>
        <source>This archive is kept under a regime where turning this on has to be authorised: a name and a reason are recorded in the audit chain.</source>
        <translation>Dieses Archiv wird unter einem Regelwerk geführt, bei dem das Einschalten genehmigt werden muss: Ein Name und ein Grund werden in der Protokollkette festgehalten.</translation>
    </message>
    <message>
        <source>Why this archive may contact a third party for sender pictures</source>
        <translation>Warum dieses Archiv für Absenderbilder einen Dritten kontaktieren darf</translation>
    </message>
    <message>
        <source>Authorised by</source>
        <translation>Genehmigt von</translation>
    </message>
    <message>
        <source>Under this archive&apos;s regime, Standard means nothing is fetched and links stay closed: the app&apos;s setting is not an authorisation. To turn anything on, give this archive its own settings, with a name and a reason.</source>
        <translation>Unter dem Regelwerk dieses Archivs bedeutet Standard, dass nichts geladen wird und Links geschlossen bleiben: Die Einstellung der App ist keine Genehmigung. Um etwas einzuschalten, geben Sie diesem Archiv eigene Einstellungen, mit einem Namen und einem Grund.</translation>
    </message>
    <message>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Right now that means: remote content %1, links %2, Gravatar %3, BIMI %4. Change the standard for every archive under Settings › Internet.</source>
        <translation>Im Moment heisst das: entfernte Inhalte %1, Links %2, Gravatar %3, BIMI %4. Den Standard für jedes Archiv ändern Sie unter Einstellungen › Internet.</translation>
    </message>
    <message>
        <source>open</source>
        <translation>offen</translation>
    </message>
    <message>
        <source>closed</source>
        <translation>geschlossen</translation>
    </message>
    <message>
        <source>Authorised by %1 on %2 — %3</source>
        <translation>Genehmigt von %1 am %2 — %3</translation>
    </message>
    <message>
        <source>The file name as it appeared in the message. Chosen by the sender; not necessarily accurate.</source>
        <translation>Der Dateiname, wie er in der Nachricht stand. Vom Absender gewählt; nicht unbedingt zutreffend.</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>What this file is, as the desktop&apos;s shared MIME database reads it.</source>
        <translation>Was diese Datei ist, gemäß der gemeinsamen MIME-Datenbank des Desktops.</translation>
    </message>
    <message>
        <source>MIME type</source>
        <translation>MIME-Typ</translation>
    </message>
    <message>
        <source>Type identifier</source>
        <translation>Typkennung</translation>
    </message>
    <message>
        <source>The desktop&apos;s own name for this kind of file, from the shared MIME database. Aliases the sender may have used are resolved to it.</source>
        <translation>Der eigene Name des Desktops für diese Art von Datei, aus der gemeinsamen MIME-Datenbank. Vom Absender verwendete Aliasnamen werden darauf zurückgeführt.</translation>
    </message>
    <message>
        <source>Encoded in message</source>
        <translation>Kodiert in der Nachricht</translation>
    </message>
    <message>
        <source>Inline</source>
        <translation>Eingebettet</translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation>Anhang</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Abmessungen</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Seiten</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>%1 in the first 2 MB</source>
        <translation>%1 in den ersten 2 MB</translation>
    </message>
    <message>
        <source>SHA-256 (content)</source>
        <translation>SHA-256 (Inhalt)</translation>
    </message>
    <message>
        <source>SHA-256 (as transmitted)</source>
        <translation>SHA-256 (wie übertragen)</translation>
    </message>
    <message>
        <source>Deduplicated</source>
        <translation>Dedupliziert</translation>
    </message>
    <message>
        <source>Yes — stored once, shared by every message that carries it</source>
        <translation>Ja – einmal gespeichert, geteilt von jeder Nachricht, die sie enthält</translation>
    </message>
    <message>
        <source>No — kept inside the message record</source>
        <translation>Nein – im Datensatz der Nachricht enthalten</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>%1 dpi</source>
        <translation>%1 dpi</translation>
    </message>
    <message>
        <source>Colour model</source>
        <translation>Farbmodell</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Mirrored</source>
        <translation>Gespiegelt</translation>
    </message>
    <message>
        <source>Rotated 180°</source>
        <translation>Um 180° gedreht</translation>
    </message>
    <message>
        <source>Rotated 90° clockwise</source>
        <translation>Um 90° im Uhrzeigersinn gedreht</translation>
    </message>
    <message>
        <source>Rotated 90° anticlockwise</source>
        <translation>Um 90° gegen den Uhrzeigersinn gedreht</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Farbtiefe</translation>
    </message>
    <message>
        <source>%1 bits per channel</source>
        <translation>%1 Bit pro Kanal</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>The capture time comes from the picture, not from the message. A photograph taken long before — or after — the mail it arrived in is worth noticing.</source>
        <translation>Der Aufnahmezeitpunkt stammt aus dem Bild, nicht aus der Nachricht. Ein Foto, das lange vor – oder nach – der E-Mail aufgenommen wurde, mit der es kam, verdient Aufmerksamkeit.</translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation>Koordinaten</translation>
    </message>
    <message>
        <source>Show on a Map</source>
        <translation>Auf einer Karte zeigen</translation>
    </message>
    <message>
        <source>Coordinates left in the picture by the camera. This is personal data: it belongs in the answer to a subject-access request, and opening a map for it contacts OpenStreetMap.</source>
        <translation>Von der Kamera im Bild hinterlassene Koordinaten. Das sind Personendaten: Sie gehören in die Antwort auf ein Auskunftsersuchen, und das Öffnen einer Karte dafür kontaktiert OpenStreetMap.</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Urheberrecht</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Bildunterschrift</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Stichwörter</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>MIME section</source>
        <translation>MIME-Abschnitt</translation>
    </message>
    <message>
        <source>Where this part sits inside the message, numbered as RFC 3501 does.</source>
        <translation>Wo dieser Teil in der Nachricht steht, nummeriert nach RFC 3501.</translation>
    </message>
    <message>
        <source>Message SHA-256</source>
        <translation>SHA-256 der Nachricht</translation>
    </message>
    <message>
        <source>Keep until</source>
        <translation>Aufbewahren bis</translation>
    </message>
    <message>
        <source>Also in one other message</source>
        <translation>Auch in einer anderen Nachricht</translation>
    </message>
    <message>
        <source>Also in %1 other messages</source>
        <translation>Auch in %1 anderen Nachrichten</translation>
    </message>
    <message>
        <source>Show this message</source>
        <translation>Diese Nachricht zeigen</translation>
    </message>
    <message>
        <source>The same file, byte for byte. It is stored once and shared, so the copies cost no extra space.</source>
        <translation>Dieselbe Datei, Byte für Byte. Sie ist einmal gespeichert und geteilt, die Kopien brauchen also keinen zusätzlichen Platz.</translation>
    </message>
    <message>
        <source>Information: %1</source>
        <translation>Informationen: %1</translation>
    </message>
    <message>
        <source>Save Attachment</source>
        <translation>Anhang sichern</translation>
    </message>
    <message>
        <source>Unpacked from %1 · %2 · %3</source>
        <translation>Entpackt aus %1 · %2 · %3</translation>
    </message>
    <message>
        <source>Cannot open this file</source>
        <translation>Diese Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>It could not be written out for preview.</source>
        <translation>Sie konnte für die Vorschau nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Preview %1 — or drag it out</source>
        <translation>Vorschau von %1 – oder herausziehen</translation>
    </message>
    <message>
        <source>Show Information</source>
        <translation>Informationen zeigen</translation>
    </message>
    <message>
        <source>%1 — unpacked from %2</source>
        <translation>%1 – entpackt aus %2</translation>
    </message>
    <message>
        <source>Packed inside %1</source>
        <translation>Verpackt in %1</translation>
    </message>
    <message>
        <source>Could not extract: %@</source>
        <translation>Konnte nicht entpackt werden: %@</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Taken with</source>
        <translation>Aufgenommen mit</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Lens</source>
        <translation>Objektiv</translation>
    </message>
    <message>
        <source>Taken</source>
        <translation>Aufgenommen</translation>
    </message>
    <message>
        <source>Digitised</source>
        <translation>Digitalisiert</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <source>Aperture</source>
        <translation>Blende</translation>
    </message>
    <message>
        <source>Focal length</source>
        <translation>Brennweite</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Wo</translation>
    </message>
    <message>
        <source>Described as</source>
        <translation>Beschrieben als</translation>
    </message>
    <message>
        <source>This attachment could not be extracted.</source>
        <translation>Dieser Anhang konnte nicht entpackt werden.</translation>
    </message>
    <message>
        <source>This file</source>
        <translation>Diese Datei</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgesagt</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Wann</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>Wiederholung</translation>
    </message>
    <message>
        <source>Organiser</source>
        <translation>Organisator</translation>
    </message>
    <message>
        <source>Attendees (%1)</source>
        <translation>Teilnehmende (%1)</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Not stated</source>
        <translation>Nicht angegeben</translation>
    </message>
    <message>
        <source> — all day</source>
        <translation> — ganztägig</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 Minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 Stunden</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 Std. %2 Min.</translation>
    </message>
    <message>
        <source>No reason was given</source>
        <translation>Kein Grund angegeben</translation>
    </message>
    <message>
        <source>participants: %@</source>
        <translation>Beteiligte: %@</translation>
    </message>
    <message>
        <source>mailboxes: %@</source>
        <translation>Postfächer: %@</translation>
    </message>
    <message>
        <source>terms: %@</source>
        <translation>Begriffe: %@</translation>
    </message>
    <message>
        <source>from %@</source>
        <translation>ab %@</translation>
    </message>
    <message>
        <source>to %@</source>
        <translation>bis %@</translation>
    </message>
    <message>
        <source>one pinned message</source>
        <translation>eine angeheftete Nachricht</translation>
    </message>
    <message>
        <source>%@ pinned messages</source>
        <translation>%@ angeheftete Nachrichten</translation>
    </message>
    <message>
        <source>no criteria</source>
        <translation>keine Kriterien</translation>
    </message>
    <message>
        <source>Report only — never delete anything</source>
        <translation>Nur berichten – nie etwas löschen</translation>
    </message>
    <message>
        <source>Allow manual disposal after review</source>
        <translation>Manuelle Vernichtung nach Prüfung erlauben</translation>
    </message>
    <message>
        <source>SEC 17a-4 requires a duplicate copy on separate media — configure a mirror target.</source>
        <translation>SEC 17a-4 verlangt eine Zweitkopie auf getrennten Medien — richten Sie ein Spiegelziel ein.</translation>
    </message>
    <message>
        <source>Classification rules: %@</source>
        <translation>Klassifizierungsregeln: %@</translation>
    </message>
    <message>
        <source>Nothing is ever deleted on a schedule — there is no automatic disposal in any setting.</source>
        <translation>Nichts wird je nach Zeitplan gelöscht — in keiner Einstellung gibt es eine automatische Vernichtung.</translation>
    </message>
    <message>
        <source>Disposal: %@</source>
        <translation>Vernichtung: %@</translation>
    </message>
    <message>
        <source>Crypto-shredding for erasure requests: %@</source>
        <translation>Krypto-Löschung für Löschanträge: %@</translation>
    </message>
    <message>
        <source>WORM enforcement: %@</source>
        <translation>WORM-Schutz: %@</translation>
    </message>
    <message>
        <source>Minimum retention: %@</source>
        <translation>Mindestaufbewahrung: %@</translation>
    </message>
    <message>
        <source>Regimes: %@</source>
        <translation>Regelwerke: %@</translation>
    </message>
    <message>
        <source>Regimes: none</source>
        <translation>Regelwerke: keine</translation>
    </message>
    <message>
        <source>Expired messages are listed so you can see what is past its period. Nothing is ever deleted.</source>
        <translation>Abgelaufene Nachrichten werden aufgelistet, damit Sie sehen, was seine Frist überschritten hat. Gelöscht wird nie etwas.</translation>
    </message>
    <message>
        <source>Expired messages may be disposed of by a named person after review. Nothing happens on a schedule.</source>
        <translation>Abgelaufene Nachrichten dürfen nach Prüfung von einer namentlich genannten Person vernichtet werden. Nichts geschieht nach Zeitplan.</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages examined</source>
        <translation>
            <numerusform>%@ Nachricht geprüft</numerusform>
            <numerusform>%@ Nachrichten geprüft</numerusform>
        </translation>
    </message>
    <message>
        <source>%@ held back by a legal hold</source>
        <translation>%@ durch eine rechtliche Aufbewahrung zurückgehalten</translation>
    </message>
    <message>
        <source>next reaches the end of its period on %@</source>
        <translation>die nächste erreicht das Ende ihrer Frist am %@</translation>
    </message>
    <message>
        <source>%@ within 90 days</source>
        <translation>%@ innerhalb von 90 Tagen</translation>
    </message>
    <message>
        <source>nothing in the archive has an expiry date yet</source>
        <translation>noch nichts im Archiv hat ein Ablaufdatum</translation>
    </message>
    <message>
        <source>All %@</source>
        <translation>Alle: %@</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Alles</translation>
    </message>
    <message numerus="yes">
        <source>Erased %@ messages</source>
        <translation>
            <numerusform>%@ Nachricht gelöscht</numerusform>
            <numerusform>%@ Nachrichten gelöscht</numerusform>
        </translation>
    </message>
    <message>
        <source>, %@ kept under legal hold</source>
        <translation>, %@ unter rechtlicher Aufbewahrung behalten</translation>
    </message>
    <message>
        <source>Nothing was erased</source>
        <translation>Es wurde nichts gelöscht</translation>
    </message>
    <message>
        <source>The erasure did not finish</source>
        <translation>Die Löschung wurde nicht abgeschlossen</translation>
    </message>
    <message>
        <source>Nothing was disposed of</source>
        <translation>Es wurde nichts entsorgt</translation>
    </message>
    <message>
        <source>The disposal did not finish</source>
        <translation>Die Entsorgung wurde nicht abgeschlossen</translation>
    </message>
    <message>
        <source>, %@ kept: stored unencrypted, with no key to destroy</source>
        <translation>, %@ behalten: unverschlüsselt gespeichert, ohne Schlüssel zum Vernichten</translation>
    </message>
    <message numerus="yes">
        <source>%@ of the messages past their period were stored unencrypted, before crypto-shredding was turned on: they have no key to destroy, so they cannot be disposed of and stay in the archive until the archive is converted: “Convert to Another Format…” stores every message encrypted in the new archive, where they can be disposed of.</source>
        <translation>
            <numerusform>Eine der Nachrichten mit abgelaufener Frist wurde unverschlüsselt gespeichert, bevor Crypto-Shredding eingeschaltet wurde: Sie hat keinen Schlüssel zum Vernichten, kann daher nicht entsorgt werden und bleibt im Archiv, bis es umgewandelt wird: „In ein anderes Format umwandeln …“ speichert jede Nachricht verschlüsselt im neuen Archiv, wo sie entsorgt werden kann.</numerusform>
            <numerusform>%@ der Nachrichten mit abgelaufener Frist wurden unverschlüsselt gespeichert, bevor Crypto-Shredding eingeschaltet wurde: Sie haben keinen Schlüssel zum Vernichten, können daher nicht entsorgt werden und bleiben im Archiv, bis es umgewandelt wird: „In ein anderes Format umwandeln …“ speichert jede Nachricht verschlüsselt im neuen Archiv, wo sie entsorgt werden können.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ of these were stored unencrypted, before crypto-shredding was turned on: they have no key to destroy, so they cannot be erased and stay in the archive until the archive is converted: “Convert to Another Format…” stores every message encrypted in the new archive, where they can be erased.</source>
        <translation>
            <numerusform>Eine davon wurde unverschlüsselt gespeichert, bevor Crypto-Shredding eingeschaltet wurde: Sie hat keinen Schlüssel zum Vernichten, kann daher nicht gelöscht werden und bleibt im Archiv, bis es umgewandelt wird: „In ein anderes Format umwandeln …“ speichert jede Nachricht verschlüsselt im neuen Archiv, wo sie gelöscht werden kann.</numerusform>
            <numerusform>%@ davon wurden unverschlüsselt gespeichert, bevor Crypto-Shredding eingeschaltet wurde: Sie haben keinen Schlüssel zum Vernichten, können daher nicht gelöscht werden und bleiben im Archiv, bis es umgewandelt wird: „In ein anderes Format umwandeln …“ speichert jede Nachricht verschlüsselt im neuen Archiv, wo sie gelöscht werden können.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Hold &quot;%@&quot; covers %@ messages</source>
        <translation>
            <numerusform>Aufbewahrung „%@“ umfasst %@ Nachricht</numerusform>
            <numerusform>Aufbewahrung „%@“ umfasst %@ Nachrichten</numerusform>
        </translation>
    </message>
    <message>
        <source>Released hold &quot;%@&quot;</source>
        <translation>Aufbewahrung „%@“ aufgehoben</translation>
    </message>
    <message numerus="yes">
        <source>Disposed of %@ messages</source>
        <translation>
            <numerusform>%@ Nachricht vernichtet</numerusform>
            <numerusform>%@ Nachrichten vernichtet</numerusform>
        </translation>
    </message>
    <message>
        <source>, %@ no longer expired</source>
        <translation>, %@ nicht mehr abgelaufen</translation>
    </message>
    <message>
        <source>Retention policy updated — %@</source>
        <translation>Aufbewahrungsrichtlinie aktualisiert – %@</translation>
    </message>
    <message>
        <source>Reclassified: %@. Nothing was deleted.</source>
        <translation>Neu eingeordnet: %@. Nichts wurde gelöscht.</translation>
    </message>
    <message>
        <source>Set up automatic collection</source>
        <translation>Automatische Abholung einrichten</translation>
    </message>
    <message>
        <source>Record it in the policy</source>
        <translation>In der Richtlinie festhalten</translation>
    </message>
    <message>
        <source>Run a control now</source>
        <translation>Jetzt eine Kontrolle durchführen</translation>
    </message>
    <message>
        <source>Seal now</source>
        <translation>Jetzt versiegeln</translation>
    </message>
    <message>
        <source>Entry #%1 · %2</source>
        <translation>Eintrag Nr. %1 · %2</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Wer</translation>
    </message>
    <message>
        <source>Recorded with the entry</source>
        <translation>Mit dem Eintrag festgehalten</translation>
    </message>
    <message>
        <source>Place in the chain</source>
        <translation>Platz in der Kette</translation>
    </message>
    <message>
        <source>Digest of the entry before</source>
        <translation>Hashwert des vorherigen Eintrags</translation>
    </message>
    <message>
        <source>Digest of this entry</source>
        <translation>Hashwert dieses Eintrags</translation>
    </message>
    <message>
        <source>Each entry is hashed together with the one before it, so altering or removing any entry changes the digest of every entry after it. That is what makes the chain evidence rather than a log.</source>
        <translation>Jeder Eintrag wird zusammen mit dem vorherigen gehasht; wer einen Eintrag ändert oder entfernt, ändert den Hashwert jedes späteren Eintrags. Das macht die Kette zu einem Beweismittel statt zu einem bloßen Protokoll.</translation>
    </message>
    <message>
        <source>Which entries to show</source>
        <translation>Welche Einträge gezeigt werden</translation>
    </message>
    <message>
        <source>Search the journal</source>
        <translation>Journal durchsuchen</translation>
    </message>
    <message>
        <source>One entry</source>
        <translation>Ein Eintrag</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source>Newest %1 entries</source>
        <translation>Die neuesten %1 Einträge</translation>
    </message>
    <message>
        <source>All %1</source>
        <translation>Alle: %1</translation>
    </message>
    <message>
        <source>    %1</source>
        <translation>    %1</translation>
    </message>
    <message>
        <source>Show Details</source>
        <translation>Details zeigen</translation>
    </message>
    <message>
        <source>Copy Entry</source>
        <translation>Eintrag kopieren</translation>
    </message>
    <message>
        <source>Copy Digest</source>
        <translation>Hashwert kopieren</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Deep Verify</source>
        <translation>Gründlich prüfen</translation>
    </message>
    <message>
        <source>Re-read and re-hash every message</source>
        <translation>Jede Nachricht neu lesen und neu hashen</translation>
    </message>
    <message>
        <source>Seal Now</source>
        <translation>Jetzt versiegeln</translation>
    </message>
    <message>
        <source>Policy</source>
        <translation>Richtlinie</translation>
    </message>
    <message>
        <source>No report yet</source>
        <translation>Noch kein Bericht</translation>
    </message>
    <message>
        <source>Run a verification to produce one.</source>
        <translation>Führen Sie eine Prüfung durch, um einen zu erstellen.</translation>
    </message>
    <message>
        <source>Minimum retention %1 years</source>
        <translation>Mindestaufbewahrung %1 Jahre</translation>
    </message>
    <message>
        <source>write protection on</source>
        <translation>Schreibschutz an</translation>
    </message>
    <message>
        <source>write protection off</source>
        <translation>Schreibschutz aus</translation>
    </message>
    <message>
        <source>erasure possible by crypto-shredding</source>
        <translation>Löschung durch Crypto-Shredding möglich</translation>
    </message>
    <message>
        <source>erasure not configured</source>
        <translation>Löschung nicht eingerichtet</translation>
    </message>
    <message>
        <source>One check failed</source>
        <translation>Eine Prüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 checks failed</source>
        <translation>%1 Prüfungen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Technically sound · one requirement outstanding</source>
        <translation>Technisch einwandfrei · eine Anforderung offen</translation>
    </message>
    <message>
        <source>Technically sound · %1 requirements outstanding</source>
        <translation>Technisch einwandfrei · %1 Anforderungen offen</translation>
    </message>
    <message>
        <source>The outstanding items are organisational. No program can satisfy them, and this one does not claim to.</source>
        <translation>Die offenen Punkte sind organisatorischer Art. Kein Programm kann sie erfüllen, und dieses behauptet es auch nicht.</translation>
    </message>
    <message>
        <source>Generated %1</source>
        <translation>Erstellt %1</translation>
    </message>
    <message>
        <source>messages</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>nothing stored yet</source>
        <translation>noch nichts gespeichert</translation>
    </message>
    <message>
        <source>of original size</source>
        <translation>der ursprünglichen Größe</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Prüfungen</translation>
    </message>
    <message>
        <source>Chain head</source>
        <translation>Kettenkopf</translation>
    </message>
    <message>
        <source>Latest seal</source>
        <translation>Letztes Siegel</translation>
    </message>
    <message>
        <source>#%1 · %2 · %3 entries · %4</source>
        <translation>Nr. %1 · %2 · %3 Einträge · %4</translation>
    </message>
    <message>
        <source>Signing key</source>
        <translation>Signaturschlüssel</translation>
    </message>
    <message>
        <source>Active holds</source>
        <translation>Aktive Aufbewahrungen</translation>
    </message>
    <message>
        <source>Expiring ≤ 90 days</source>
        <translation>Ablauf ≤ 90 Tage</translation>
    </message>
    <message>
        <source>An export carries this report, the full audit journal and every seal, so an examiner can verify the archive without this app.</source>
        <translation>Ein Export enthält diesen Bericht, das vollständige Prüfjournal und jedes Siegel, sodass ein Prüfer das Archiv ohne diese App verifizieren kann.</translation>
    </message>
    <message>
        <source>Audit chain</source>
        <translation>Prüfkette</translation>
    </message>
    <message>
        <source>Entries shown</source>
        <translation>Gezeigte Einträge</translation>
    </message>
    <message>
        <source>Oldest shown</source>
        <translation>Älteste gezeigte</translation>
    </message>
    <message>
        <source>Newest shown</source>
        <translation>Neueste gezeigte</translation>
    </message>
    <message>
        <source>Every entry carries the digest of the one before it, so an entry cannot be altered or removed without breaking every entry after it. The chain lives outside the database and survives its loss.</source>
        <translation>Jeder Eintrag trägt den Hashwert des vorherigen; ein Eintrag lässt sich daher nicht ändern oder entfernen, ohne jeden späteren Eintrag zu brechen. Die Kette liegt außerhalb der Datenbank und übersteht deren Verlust.</translation>
    </message>
    <message>
        <source>Verify the chain now</source>
        <translation>Kette jetzt prüfen</translation>
    </message>
    <message>
        <source>Legal holds</source>
        <translation>Rechtliche Aufbewahrungen</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Aktiv</translation>
    </message>
    <message>
        <source>Released</source>
        <translation>Aufgehoben</translation>
    </message>
    <message>
        <source>Messages frozen</source>
        <translation>Eingefrorene Nachrichten</translation>
    </message>
    <message>
        <source>Nothing is frozen. Messages are disposable once their retention period ends and someone approves it.</source>
        <translation>Nichts ist eingefroren. Nachrichten dürfen vernichtet werden, sobald ihre Aufbewahrungsfrist endet und jemand es genehmigt.</translation>
    </message>
    <message>
        <source>A message under an active hold cannot be disposed of and cannot be erased on request, whatever its retention period says. Releasing a hold is recorded in the audit chain like everything else.</source>
        <translation>Eine Nachricht unter einer aktiven Aufbewahrung kann weder vernichtet noch auf Antrag gelöscht werden, was auch immer ihre Aufbewahrungsfrist sagt. Das Aufheben einer Aufbewahrung wird wie alles andere in der Prüfkette festgehalten.</translation>
    </message>
    <message>
        <source>covers nothing — no criteria recorded</source>
        <translation>umfasst nichts – keine Kriterien festgehalten</translation>
    </message>
    <message>
        <source>Minimum period</source>
        <translation>Mindestfrist</translation>
    </message>
    <message>
        <source>On expiry</source>
        <translation>Bei Ablauf</translation>
    </message>
    <message>
        <source>report only</source>
        <translation>nur berichten</translation>
    </message>
    <message>
        <source>manual approval</source>
        <translation>manuelle Genehmigung</translation>
    </message>
    <message>
        <source>Past their period</source>
        <translation>Frist überschritten</translation>
    </message>
    <message>
        <source>An elapsed period is permission to dispose, not an instruction. Nothing is ever deleted automatically, in any configuration. Disposal takes a named approval and a typed confirmation, and each message is re-checked against its holds at that moment.</source>
        <translation>Eine abgelaufene Frist ist eine Erlaubnis zur Vernichtung, keine Anweisung. In keiner Einstellung wird je etwas automatisch gelöscht. Die Vernichtung braucht eine namentliche Genehmigung und eine getippte Bestätigung, und jede Nachricht wird in diesem Moment erneut gegen ihre Aufbewahrungen geprüft.</translation>
    </message>
    <message>
        <source>Pick a sender to see everything they appear in — as the sender, a recipient or in copy.</source>
        <translation>Wählen Sie einen Absender, um alles zu sehen, worin er vorkommt – als Absender, Empfänger oder in Kopie.</translation>
    </message>
    <message numerus="yes">
        <source>Dispose of %1 messages</source>
        <translation>
            <numerusform>%1 Nachricht vernichten</numerusform>
            <numerusform>%1 Nachrichten vernichten</numerusform>
        </translation>
    </message>
    <message>
        <source>These are the messages you just reviewed, all past their retention period and none under a legal hold. Their content keys will be destroyed, which makes the bodies unrecoverable; the pack files and the audit chain are left untouched. Each message is re-checked at the moment of disposal, so anything placed under a hold since the review is skipped.</source>
        <translation>Das sind die Nachrichten, die Sie gerade geprüft haben: alle über ihre Aufbewahrungsfrist hinaus und keine unter einer rechtlichen Aufbewahrung. Ihre Inhaltsschlüssel werden vernichtet, wodurch die Inhalte nicht mehr wiederherstellbar sind; die Paketdateien und die Prüfkette bleiben unberührt. Jede Nachricht wird im Moment der Vernichtung erneut geprüft; was seit der Prüfung unter eine Aufbewahrung gestellt wurde, wird übersprungen.</translation>
    </message>
    <message>
        <source>Annual disposal, approved by management on …</source>
        <translation>Jährliche Vernichtung, von der Geschäftsleitung genehmigt am …</translation>
    </message>
    <message>
        <source>Type %1 to confirm</source>
        <translation>Zum Bestätigen %1 eingeben</translation>
    </message>
    <message>
        <source>Dispose</source>
        <translation>Vernichten</translation>
    </message>
    <message>
        <source>New Hold</source>
        <translation>Neue Aufbewahrung</translation>
    </message>
    <message>
        <source>Nothing is under legal hold</source>
        <translation>Nichts steht unter rechtlicher Aufbewahrung</translation>
    </message>
    <message>
        <source>A hold freezes the messages it covers. While it is active they cannot be disposed of when their retention period ends, and an erasure request is refused for them — which is what Art. 17(3)(e) GDPR provides for.</source>
        <translation>Eine Aufbewahrung friert die Nachrichten ein, die sie umfasst. Solange sie aktiv ist, können diese nach Ablauf ihrer Aufbewahrungsfrist nicht vernichtet werden, und ein Löschantrag wird für sie abgelehnt – so wie es Art. 17 Abs. 3 lit. e DSGVO vorsieht.</translation>
    </message>
    <message>
        <source>What a hold covers</source>
        <translation>Was eine Aufbewahrung umfasst</translation>
    </message>
    <message>
        <source>People</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>every message to, from or copying the addresses you name — a person usually has more than one</source>
        <translation>jede Nachricht an, von oder in Kopie an die genannten Adressen – eine Person hat meist mehr als eine</translation>
    </message>
    <message>
        <source>everything filed in the mailboxes you choose</source>
        <translation>alles, was in den gewählten Postfächern abgelegt ist</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Wörter</translation>
    </message>
    <message>
        <source>messages mentioning the terms you give</source>
        <translation>Nachrichten, die die angegebenen Begriffe erwähnen</translation>
    </message>
    <message>
        <source>Named messages</source>
        <translation>Bestimmte Nachrichten</translation>
    </message>
    <message>
        <source>specific messages, pinned individually</source>
        <translation>einzelne Nachrichten, einzeln angeheftet</translation>
    </message>
    <message>
        <source>Give more than one kind and they narrow each other: these people, in this mailbox, about this matter.</source>
        <translation>Mehrere Arten zusammen schränken einander ein: diese Personen, in diesem Postfach, zu dieser Sache.</translation>
    </message>
    <message>
        <source>A hold is recorded in the audit chain when it is placed and again when it is released, with who placed it and why. Its criteria are recorded too, so it comes back unchanged if the catalog is ever rebuilt.</source>
        <translation>Eine Aufbewahrung wird beim Verhängen und beim Aufheben in der Prüfkette festgehalten, mit wer sie verhängt hat und warum. Auch ihre Kriterien werden festgehalten, sodass sie unverändert zurückkommt, falls der Katalog je neu aufgebaut wird.</translation>
    </message>
    <message>
        <source>Place a Hold…</source>
        <translation>Aufbewahrung verhängen …</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Aufheben</translation>
    </message>
    <message>
        <source>released %1</source>
        <translation>aufgehoben %1</translation>
    </message>
    <message>
        <source>Custodian %1 · placed %2</source>
        <translation>Verwahrer %1 · verhängt %2</translation>
    </message>
    <message>
        <source>Release “%1”</source>
        <translation>„%1“ aufheben</translation>
    </message>
    <message>
        <source>Releasing a hold is recorded in the audit chain. Messages it covered fall back under the normal retention schedule.</source>
        <translation>Das Aufheben einer Aufbewahrung wird in der Prüfkette festgehalten. Die umfassten Nachrichten fallen wieder unter die normalen Aufbewahrungsfristen.</translation>
    </message>
    <message>
        <source>Matter closed, settlement signed, …</source>
        <translation>Sache abgeschlossen, Vergleich unterzeichnet, …</translation>
    </message>
    <message>
        <source>Edit Policy…</source>
        <translation>Richtlinie bearbeiten …</translation>
    </message>
    <message>
        <source>Dispose Reviewed Messages…</source>
        <translation>Geprüfte Nachrichten vernichten …</translation>
    </message>
    <message>
        <source>Disposal is off — this archive never deletes</source>
        <translation>Vernichtung ist aus – dieses Archiv löscht nie</translation>
    </message>
    <message numerus="yes">
        <source>%1 messages have passed their retention period</source>
        <translation>
            <numerusform>%1 Nachricht hat ihre Aufbewahrungsfrist überschritten</numerusform>
            <numerusform>%1 Nachrichten haben ihre Aufbewahrungsfrist überschritten</numerusform>
        </translation>
    </message>
    <message>
        <source>Checked at %1</source>
        <translation>Geprüft um %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Past their retention period</source>
        <translation>Aufbewahrungsfrist überschritten</translation>
    </message>
    <message>
        <source>Past their period, not held</source>
        <translation>Frist überschritten, nicht zurückgehalten</translation>
    </message>
    <message>
        <source>Held back by a legal hold</source>
        <translation>Durch rechtliche Aufbewahrung zurückgehalten</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>Geprüft</translation>
    </message>
    <message>
        <source>Past its period — showing %1 of %2</source>
        <translation>Frist überschritten – %1 von %2 gezeigt</translation>
    </message>
    <message>
        <source>Past its period</source>
        <translation>Frist überschritten</translation>
    </message>
    <message>
        <source>%1 · sent %2 · %3</source>
        <translation>%1 · gesendet %2 · %3</translation>
    </message>
    <message>
        <source>expired %1</source>
        <translation>abgelaufen %1</translation>
    </message>
    <message>
        <source>Kept under a legal hold</source>
        <translation>Unter rechtlicher Aufbewahrung behalten</translation>
    </message>
    <message>
        <source>Working out what has passed its statutory retention…</source>
        <translation>Wird ermittelt, was seine gesetzliche Aufbewahrungsfrist überschritten hat …</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Check the Sign-In</source>
        <translation>Anmeldung prüfen</translation>
    </message>
    <message>
        <source>Continue Anyway</source>
        <translation>Trotzdem weiter</translation>
    </message>
    <message>
        <source>Start Sync</source>
        <translation>Synchronisierung starten</translation>
    </message>
    <message>
        <source>Add Without Collecting</source>
        <translation>Ohne Abholen hinzufügen</translation>
    </message>
    <message>
        <source>IMAP account</source>
        <translation>IMAP-Konto</translation>
    </message>
    <message>
        <source>%@ did not say which mailbox this is.</source>
        <translation>%@ hat nicht mitgeteilt, welches Postfach das ist.</translation>
    </message>
    <message>
        <source>The sign-in could not be used.</source>
        <translation>Die Anmeldung konnte nicht verwendet werden.</translation>
    </message>
    <message>
        <source>%@ mailboxes, %@ messages.</source>
        <translation>%@ Postfächer, %@ Nachrichten.</translation>
    </message>
    <message>
        <source>Hello

I would like to archive my mailbox with Vellumbox. The application has to be approved once for our organisation before anyone can sign in.

Please open this link and approve it:

</source>
        <translation>Hallo

Ich möchte mein Postfach mit Vellumbox archivieren. Die Anwendung muss für unsere Organisation einmal freigegeben werden, bevor sich jemand anmelden kann.

Bitte öffnen Sie diesen Link und geben Sie sie frei:

</translation>
    </message>
    <message>
        <source>

Vellumbox reads mailboxes and never writes to them. Microsoft offers no read-only permission for IMAP, which is why the approval screen mentions write access.

More about the application: </source>
        <translation>

Vellumbox liest Postfächer und schreibt nie hinein. Microsoft bietet für IMAP keine Nur-Lese-Berechtigung an; deshalb erwähnt die Freigabeseite Schreibzugriff.

Mehr über die Anwendung: </translation>
    </message>
    <message>
        <source>Approval for Vellumbox</source>
        <translation>Freigabe für Vellumbox</translation>
    </message>
    <message>
        <source>Sign-in</source>
        <translation>Anmeldung</translation>
    </message>
    <message>
        <source>Sync IMAP Account</source>
        <translation>IMAP-Konto synchronisieren</translation>
    </message>
    <message>
        <source>Messages are downloaded and archived. Nothing on the server changes: the mailbox is opened with EXAMINE, bodies are fetched with BODY.PEEK so no message is marked as read, and the connection refuses to send any command that would modify a mailbox.</source>
        <translation>Nachrichten werden heruntergeladen und archiviert. Auf dem Server ändert sich nichts: Das Postfach wird mit EXAMINE geöffnet, Inhalte werden mit BODY.PEEK geholt, sodass keine Nachricht als gelesen markiert wird, und die Verbindung verweigert jeden Befehl, der ein Postfach verändern würde.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Verbindung testen</translation>
    </message>
    <message>
        <source>New account…</source>
        <translation>Neues Konto…</translation>
    </message>
    <message>
        <source>Last synced %1 — only new messages will be fetched.</source>
        <translation>Zuletzt synchronisiert %1 – nur neue Nachrichten werden geholt.</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Recognised from the address. Choose another if it is wrong.</source>
        <translation>An der Adresse erkannt. Wählen Sie einen anderen, falls das nicht stimmt.</translation>
    </message>
    <message>
        <source>Recognised from the MX records of %1 — the servers that receive its mail. Choose another if it is wrong.</source>
        <translation>An den MX-Einträgen von %1 erkannt – den Servern, die ihre Mail empfangen. Wählen Sie einen anderen, falls das nicht stimmt.</translation>
    </message>
    <message>
        <source>Asking %1 who receives its mail…</source>
        <translation>%1 wird gefragt, wer ihre Mail empfängt…</translation>
    </message>
    <message>
        <source>Sign in with a provider</source>
        <translation>Bei einem Anbieter anmelden</translation>
    </message>
    <message>
        <source>Signed in to %1 as %2</source>
        <translation>Bei %1 angemeldet als %2</translation>
    </message>
    <message>
        <source>Collecting the mailbox %1 with this sign-in.</source>
        <translation>Mit dieser Anmeldung wird das Postfach %1 abgeholt.</translation>
    </message>
    <message>
        <source>The archive renews its own access, so scheduled collection keeps working.</source>
        <translation>Das Archiv erneuert seinen Zugang selbst, damit das geplante Abholen weiter funktioniert.</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>A free Outlook.com mailbox answers IMAP only once it is switched on, under Settings, Mail, Forwarding and IMAP. The mailbox works in a browser either way, so this is easy to miss.</source>
        <translation>Ein kostenloses Outlook.com-Postfach antwortet über IMAP erst, wenn es unter Einstellungen, E-Mail, Weiterleitung und IMAP eingeschaltet ist. Im Browser funktioniert das Postfach so oder so, deshalb wird das leicht übersehen.</translation>
    </message>
    <message>
        <source>Signed in to %1, but it did not say which mailbox</source>
        <translation>Bei %1 angemeldet, aber ohne Angabe des Postfachs</translation>
    </message>
    <message>
        <source>Type the address below. The sign-in already made is kept and used for it.</source>
        <translation>Geben Sie die Adresse unten ein. Die bereits erfolgte Anmeldung wird behalten und dafür verwendet.</translation>
    </message>
    <message>
        <source>Sign in with %1</source>
        <translation>Mit %1 anmelden</translation>
    </message>
    <message>
        <source>Connects %1. The sign-in happens on %2&apos;s own page — this app never sees the password, and the connection survives a password change.</source>
        <translation>Verbindet %1. Die Anmeldung erfolgt auf der eigenen Seite von %2 – diese App sieht das Passwort nie, und die Verbindung übersteht eine Passwortänderung.</translation>
    </message>
    <message>
        <source>Sign In…</source>
        <translation>Anmelden…</translation>
    </message>
    <message>
        <source>A work or school account usually has to be approved once</source>
        <translation>Ein Geschäfts- oder Schulkonto muss meist einmal freigegeben werden</translation>
    </message>
    <message>
        <source>Most %1 organisations do not let one person grant mailbox access for themselves. An administrator approves Vellumbox once and it then works for everybody. A personal account needs none of this.</source>
        <translation>Die meisten %1-Organisationen lassen nicht zu, dass eine Person sich selbst Zugriff auf das Postfach gewährt. Eine Administratorin oder ein Administrator gibt Vellumbox einmal frei, danach funktioniert es für alle. Ein persönliches Konto braucht nichts davon.</translation>
    </message>
    <message>
        <source>Open the Approval Page…</source>
        <translation>Freigabeseite öffnen…</translation>
    </message>
    <message>
        <source>What an Administrator Has to Do…</source>
        <translation>Was eine Administratorin tun muss…</translation>
    </message>
    <message>
        <source>Your organisation has to approve Vellumbox once</source>
        <translation>Ihre Organisation muss Vellumbox einmal freigeben</translation>
    </message>
    <message>
        <source>%1 does not let one person grant mailbox access for themselves. An administrator opens the link below and approves it once, for everybody. After that this sign-in works normally.</source>
        <translation>%1 lässt nicht zu, dass eine Person sich selbst Zugriff auf das Postfach gewährt. Eine Administratorin oder ein Administrator öffnet den Link unten und gibt ihn einmal für alle frei. Danach funktioniert diese Anmeldung normal.</translation>
    </message>
    <message>
        <source>Email the Administrator…</source>
        <translation>Administrator per E-Mail fragen…</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Link öffnen</translation>
    </message>
    <message>
        <source>Open Myself</source>
        <translation>Selbst öffnen</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Schliessen</translation>
    </message>
    <message>
        <source>The link ends on a page that fails to load. The approval is recorded before that happens.</source>
        <translation>Der Link endet auf einer Seite, die nicht lädt. Die Freigabe ist dann bereits gespeichert.</translation>
    </message>
    <message>
        <source>Credentials</source>
        <translation>Zugangsdaten</translation>
    </message>
    <message>
        <source>Signed in with %1 — there is no password to enter. The connection uses a token the archive renews itself.</source>
        <translation>Mit %1 angemeldet – es ist kein Passwort einzugeben. Die Verbindung verwendet ein Token, das das Archiv selbst erneuert.</translation>
    </message>
    <message>
        <source>No password is entered here. %1 refuses one for IMAP whatever it is.</source>
        <translation>Hier wird kein Passwort eingegeben. %1 lehnt für IMAP jedes Passwort ab.</translation>
    </message>
    <message>
        <source>Enter a server and password myself…</source>
        <translation>Server und Passwort selbst eingeben…</translation>
    </message>
    <message>
        <source>Without TLS your password and mail travel in the clear. Use port 993 unless this is a local test server.</source>
        <translation>Ohne TLS reisen Passwort und Mail im Klartext. Verwenden Sie Port 993, ausser es ist ein lokaler Testserver.</translation>
    </message>
    <message>
        <source>%1 does not accept your account password here</source>
        <translation>%1 akzeptiert hier Ihr Kontopasswort nicht</translation>
    </message>
    <message>
        <source>Create an app password for Vellumbox and enter that below. Your account password will be refused however correct it is.</source>
        <translation>Erstellen Sie ein App-Passwort für Vellumbox und geben Sie es unten ein. Ihr Kontopasswort wird abgelehnt, so richtig es auch ist.</translation>
    </message>
    <message>
        <source>%1 has no IMAP server to connect to</source>
        <translation>%1 hat keinen IMAP-Server, mit dem man sich verbinden kann</translation>
    </message>
    <message>
        <source>Mail is encrypted on %1&apos;s own machines, so it is handed to other programs only through their Bridge — a program running on this computer, on a paid plan. Install and start it, then enter the server, port and password Bridge itself shows.</source>
        <translation>Die Mail ist auf den eigenen Rechnern von %1 verschlüsselt und wird anderen Programmen nur über deren Bridge übergeben – ein Programm auf diesem Computer, mit einem kostenpflichtigen Abo. Installieren und starten Sie es und geben Sie dann Server, Port und Passwort ein, die Bridge selbst anzeigt.</translation>
    </message>
    <message>
        <source>%1 also signs in with the part before the @. Vellumbox tries %2 as well, so either form works here.</source>
        <translation>%1 meldet auch mit dem Teil vor dem @ an. Vellumbox versucht auch %2, daher funktionieren hier beide Formen.</translation>
    </message>
    <message>
        <source>Create an App Password…</source>
        <translation>App-Passwort erstellen…</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Remember password in the login keyring</source>
        <translation>Passwort im Anmelde-Schlüsselbund speichern</translation>
    </message>
    <message>
        <source>Sign in with %1 instead…</source>
        <translation>Stattdessen mit %1 anmelden…</translation>
    </message>
    <message>
        <source>The sign-in did not work.</source>
        <translation>Die Anmeldung hat nicht funktioniert.</translation>
    </message>
    <message>
        <source>The account can still be saved — for a server that is down, or an approval still to come. Nothing will be collected until the sign-in works, and no mailboxes can be listed until then. The connection can be corrected later in Accounts.</source>
        <translation>Das Konto kann trotzdem gespeichert werden – für einen Server, der gerade nicht erreichbar ist, oder eine Freigabe, die noch aussteht. Bis die Anmeldung funktioniert, wird nichts abgeholt, und bis dahin können keine Postfächer aufgelistet werden. Die Verbindung lässt sich später unter Konten korrigieren.</translation>
    </message>
    <message>
        <source>Test the connection to pick mailboxes from a list.</source>
        <translation>Testen Sie die Verbindung, um Postfächer aus einer Liste zu wählen.</translation>
    </message>
    <message>
        <source>comma separated, blank for all</source>
        <translation>durch Kommas getrennt, leer für alle</translation>
    </message>
    <message>
        <source>Skip mailboxes containing</source>
        <translation>Postfächer auslassen mit</translation>
    </message>
    <message>
        <source>Date range</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>Only messages sent after</source>
        <translation>Nur Nachrichten gesendet nach</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Nach</translation>
    </message>
    <message>
        <source>Only messages sent before</source>
        <translation>Nur Nachrichten gesendet vor</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>The start date is not before the end date, so nothing would match.</source>
        <translation>Das Anfangsdatum liegt nicht vor dem Enddatum, daher würde nichts passen.</translation>
    </message>
    <message>
        <source>A date range also switches off move detection: a sync that only sees part of a mailbox cannot tell what has left it.</source>
        <translation>Ein Zeitraum schaltet auch die Erkennung verschobener Nachrichten aus: Eine Synchronisierung, die nur einen Teil eines Postfachs sieht, kann nicht erkennen, was es verlassen hat.</translation>
    </message>
    <message>
        <source>Tick at least one mailbox: without one there is nothing to collect.</source>
        <translation>Haken Sie mindestens ein Postfach an: Ohne eines gibt es nichts abzuholen.</translation>
    </message>
    <message>
        <source>Every mailbox is collected, including Junk and Trash — a genuine message that landed in Junk is exactly the one an archive must not quietly skip. Mailboxes made later are collected too, for as long as all of them are ticked.</source>
        <translation>Jedes Postfach wird abgeholt, auch Spam und Papierkorb – eine echte Nachricht, die im Spam gelandet ist, ist genau die, die ein Archiv nicht stillschweigend auslassen darf. Später angelegte Postfächer werden ebenfalls abgeholt, solange alle angehakt sind.</translation>
    </message>
    <message>
        <source>Only the ticked mailboxes are collected. A mailbox made later is not among them: tick all of them to have whatever the account gains from now on collected as well.</source>
        <translation>Nur die angehakten Postfächer werden abgeholt. Ein später angelegtes Postfach gehört nicht dazu: Haken Sie alle an, damit auch alles abgeholt wird, was das Konto ab jetzt dazugewinnt.</translation>
    </message>
    <message>
        <source>Signing in to %1…</source>
        <translation>Anmeldung bei %1…</translation>
    </message>
    <message>
        <source>Checks the password and lists the mailboxes. Changes nothing.</source>
        <translation>Prüft das Passwort und listet die Postfächer auf. Ändert nichts.</translation>
    </message>
    <message>
        <source>1st</source>
        <translation>1.</translation>
    </message>
    <message>
        <source>%1st</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1nd</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1rd</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1th</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>the 1st</source>
        <translation>1.</translation>
    </message>
    <message>
        <source>the %1st</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>the %1nd</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>the %1rd</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>the %1th</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>the last %1</source>
        <translation>letzten %1</translation>
    </message>
    <message>
        <source>the %1 %2 from the end</source>
        <translation>%1 %2 vom Ende her gezählt</translation>
    </message>
    <message>
        <source>the %1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>the last day</source>
        <translation>letzten Tag</translation>
    </message>
    <message>
        <source>last day</source>
        <translation>letzten Tag</translation>
    </message>
    <message>
        <source>the %1 day from the end</source>
        <translation>%1 Tag vom Ende</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>(unbekannt)</translation>
    </message>
    <message>
        <source>(untitled event)</source>
        <translation>(Termin ohne Titel)</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Vorläufig</translation>
    </message>
    <message>
        <source>Invitation</source>
        <translation>Einladung</translation>
    </message>
    <message>
        <source>Cancellation</source>
        <translation>Absage</translation>
    </message>
    <message>
        <source>Reply to an invitation</source>
        <translation>Antwort auf eine Einladung</translation>
    </message>
    <message>
        <source>Counter-proposal</source>
        <translation>Gegenvorschlag</translation>
    </message>
    <message>
        <source>Published event</source>
        <translation>Veröffentlichter Termin</translation>
    </message>
    <message>
        <source>Accepted</source>
        <translation>Zugesagt</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Abgesagt</translation>
    </message>
    <message>
        <source>No reply yet</source>
        <translation>Noch keine Antwort</translation>
    </message>
    <message>
        <source>Delegated</source>
        <translation>Delegiert</translation>
    </message>
    <message>
        <source>Chair</source>
        <translation>Vorsitz</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>For information</source>
        <translation>Zur Information</translation>
    </message>
    <message>
        <source>at %1</source>
        <translation>am %1</translation>
    </message>
    <message>
        <source>at the start</source>
        <translation>zu Beginn</translation>
    </message>
    <message>
        <source>1 day before</source>
        <translation>1 Tag vorher</translation>
    </message>
    <message>
        <source>%1 day(s) before</source>
        <translation>%1 Tag(e) vorher</translation>
    </message>
    <message>
        <source>%1 day(s) after</source>
        <translation>%1 Tag(e) danach</translation>
    </message>
    <message>
        <source>%1 hour(s) before</source>
        <translation>%1 Stunde(n) vorher</translation>
    </message>
    <message>
        <source>%1 hour(s) after</source>
        <translation>%1 Stunde(n) danach</translation>
    </message>
    <message>
        <source>%1 minute(s) before</source>
        <translation>%1 Minute(n) vorher</translation>
    </message>
    <message>
        <source>%1 minute(s) after</source>
        <translation>%1 Minute(n) danach</translation>
    </message>
    <message>
        <source>%1 days before</source>
        <translation>%1 Tage vorher</translation>
    </message>
    <message>
        <source>1 day after</source>
        <translation>1 Tag danach</translation>
    </message>
    <message>
        <source>%1 days after</source>
        <translation>%1 Tage danach</translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 Stunde vorher</translation>
    </message>
    <message>
        <source>%1 hours before</source>
        <translation>%1 Stunden vorher</translation>
    </message>
    <message>
        <source>1 hour after</source>
        <translation>1 Stunde danach</translation>
    </message>
    <message>
        <source>%1 hours after</source>
        <translation>%1 Stunden danach</translation>
    </message>
    <message>
        <source>1 minute before</source>
        <translation>1 Minute vorher</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 Minuten vorher</translation>
    </message>
    <message>
        <source>1 minute after</source>
        <translation>1 Minute danach</translation>
    </message>
    <message>
        <source>%1 minutes after</source>
        <translation>%1 Minuten danach</translation>
    </message>
    <message>
        <source>Sound alert</source>
        <translation>Tonsignal</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>E-mail alert</source>
        <translation>Benachrichtigung per E-Mail</translation>
    </message>
    <message>
        <source>Every second</source>
        <translation>Jede Sekunde</translation>
    </message>
    <message>
        <source>Every %1 seconds</source>
        <translation>Alle %1 Sekunden</translation>
    </message>
    <message>
        <source>Every %1</source>
        <translation>Jeweils %1</translation>
    </message>
    <message>
        <source>Every %1 %2</source>
        <translation>Alle %1 %2</translation>
    </message>
    <message>
        <source>Every minute</source>
        <translation>Jede Minute</translation>
    </message>
    <message>
        <source>Every %1 minutes</source>
        <translation>Alle %1 Minuten</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>Jede Stunde</translation>
    </message>
    <message>
        <source>Every %1 hours</source>
        <translation>Alle %1 Stunden</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Jeden Tag</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>Alle %1 Tage</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>Jede Woche</translation>
    </message>
    <message>
        <source>Every %1 weeks</source>
        <translation>Alle %1 Wochen</translation>
    </message>
    <message>
        <source>Every month</source>
        <translation>Jeden Monat</translation>
    </message>
    <message>
        <source>Every %1 months</source>
        <translation>Alle %1 Monate</translation>
    </message>
    <message>
        <source>Every year</source>
        <translation>Jedes Jahr</translation>
    </message>
    <message>
        <source>Every %1 years</source>
        <translation>Alle %1 Jahre</translation>
    </message>
    <message>
        <source>Frequency: %1</source>
        <translation>Häufigkeit: %1</translation>
    </message>
    <message>
        <source>Frequency: %1, interval %2</source>
        <translation>Häufigkeit: %1, Intervall %2</translation>
    </message>
    <message>
        <source>on %1</source>
        <translation>am %1</translation>
    </message>
    <message>
        <source>on %1 of the month</source>
        <translation>am %1 des Monats</translation>
    </message>
    <message>
        <source>on the %1</source>
        <translation>am %1</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>im %1</translation>
    </message>
    <message>
        <source>once</source>
        <translation>einmal</translation>
    </message>
    <message>
        <source>1 time</source>
        <translation>1-mal</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1-mal</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>bis %1</translation>
    </message>
    <message>
        <source>Fast — quickest to collect</source>
        <translation>Schnell — am schnellsten beim Abholen</translation>
    </message>
    <message>
        <source>Balanced — default, and quick to read</source>
        <translation>Ausgewogen — Standard, und schnell zu lesen</translation>
    </message>
    <message>
        <source>Smallest — for archives kept rather than read</source>
        <translation>Am kleinsten — für Archive, die aufbewahrt statt gelesen werden</translation>
    </message>
    <message>
        <source>One codec, no comparison. Collecting is as quick as the connection allows and the archive is a few per cent larger than it need be.</source>
        <translation>Ein Codec, kein Vergleich. Das Abholen ist so schnell, wie die Verbindung erlaubt, und das Archiv ist ein paar Prozent größer als nötig.</translation>
    </message>
    <message>
        <source>Tries a second codec on records large enough for it to matter, and reads as fast as Fast does. Right for a mailbox somebody still works in.</source>
        <translation>Versucht bei Einträgen, bei denen es sich lohnt, einen zweiten Codec, und liest so schnell wie „Schnell“. Richtig für ein Postfach, mit dem noch jemand arbeitet.</translation>
    </message>
    <message>
        <source>Compresses messages together rather than one at a time, in blocks of four megabytes, with LZMA — the algorithm behind xz. Mail repeats itself between messages far more than within one, and a message compressed on its own cannot use any of that: measured over a mail-shaped corpus this reaches a fifth of the original where one record per message reaches a bit under a third. The cost is paid on reading: opening a message decompresses its whole block, about a tenth of a second, for as long as the archive exists. Right for a mailbox archived because it must be and opened once a decade; wrong for one in daily use. An archive that offers erasure under GDPR Art. 17 keeps one record per message whatever this says, because a key can only be destroyed for a message that was stored on its own.</source>
        <translation>Komprimiert Nachrichten gemeinsam statt einzeln, in Blöcken von vier Megabyte, mit LZMA — dem Verfahren hinter xz. E-Mails wiederholen sich zwischen Nachrichten weit mehr als innerhalb einer, und eine einzeln komprimierte Nachricht kann nichts davon nutzen: Über einen E-Mail-artigen Bestand gemessen, erreicht dies ein Fünftel des Originals, wo ein Eintrag pro Nachricht knapp ein Drittel erreicht. Bezahlt wird beim Lesen: Das Öffnen einer Nachricht entpackt ihren ganzen Block, etwa eine Zehntelsekunde, solange das Archiv besteht. Richtig für ein Postfach, das archiviert wird, weil es sein muss, und einmal im Jahrzehnt geöffnet wird; falsch für eines im täglichen Gebrauch. Ein Archiv, das Löschung nach DSGVO Art. 17 anbietet, behält unabhängig davon einen Eintrag pro Nachricht, denn ein Schlüssel lässt sich nur für eine einzeln gespeicherte Nachricht vernichten.</translation>
    </message>
    <message>
        <source>Selective erasure of personal data must remain possible without destroying the integrity of the remaining record set.</source>
        <translation>Die gezielte Löschung personenbezogener Daten muss möglich bleiben, ohne die Integrität des übrigen Datenbestands zu zerstören.</translation>
    </message>
    <message>
        <source>WORM storage, duplicate copy stored separately, downloadable index, and access for the designated examining authority.</source>
        <translation>WORM-Speicherung, getrennt aufbewahrte Zweitkopie, herunterladbarer Index und Zugang für die benannte Prüfbehörde.</translation>
    </message>
    <message>
        <source>Business correspondence</source>
        <translation>Geschäftskorrespondenz</translation>
    </message>
    <message>
        <source>Accounting voucher</source>
        <translation>Buchungsbeleg</translation>
    </message>
    <message>
        <source>Personnel record</source>
        <translation>Personalakte</translation>
    </message>
    <message>
        <source>Transient / no statutory duty</source>
        <translation>Kurzlebig / keine gesetzliche Pflicht</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>pack %@ of %@ — %@, %@</source>
        <translation>Paket %1$@ von %2$@ — %3$@, %4$@</translation>
    </message>
    <message>
        <source>Rebuilt: %@, %@ and %@ restored</source>
        <translation>Neu aufgebaut: %1$@, %2$@ und %3$@ wiederhergestellt</translation>
    </message>
    <message>
        <source>Key store backup merged: %@ added, none replaced</source>
        <translation>Sicherung des Schlüsselspeichers zusammengeführt: %@ hinzugefügt, keiner ersetzt</translation>
    </message>
    <message>
        <source>Key store backup merged: %@ added, none replaced; %@ can be read again</source>
        <translation>Sicherung des Schlüsselspeichers zusammengeführt: %1$@ hinzugefügt, keiner ersetzt; %2$@ wieder lesbar</translation>
    </message>
    <message>
        <source>Rebuilt: %@, %@ and %@ restored, %@ skipped</source>
        <translation>Neu aufgebaut: %1$@, %2$@ und %3$@ wiederhergestellt, %4$@ übersprungen</translation>
    </message>
    <message>
        <source>%@ kept that only journal entries set aside would let go</source>
        <translation>%@ behalten, die nur beiseitegelegte Protokolleinträge freigeben würden</translation>
    </message>
    <message numerus="yes">
        <source>%@ legal holds</source>
        <translation>
            <numerusform>%@ rechtliche Aufbewahrung</numerusform>
            <numerusform>%@ rechtliche Aufbewahrungen</numerusform>
        </translation>
    </message>
    <message>
        <source>No keyring keys found for this archive — it already carries its own.</source>
        <translation>Keine Schlüssel im Schlüsselbund für dieses Archiv gefunden — es trägt bereits seine eigenen.</translation>
    </message>
    <message>
        <source>Adopted the %@ key into the archive; the keyring is no longer needed.</source>
        <translation>Schlüssel „%@“ ins Archiv übernommen; der Schlüsselbund wird nicht mehr gebraucht.</translation>
    </message>
    <message>
        <source>Adopted the %@ keys into the archive; the keyring is no longer needed.</source>
        <translation>Schlüssel „%@“ ins Archiv übernommen; der Schlüsselbund wird nicht mehr gebraucht.</translation>
    </message>
    <message numerus="yes">
        <source>%1 messages involving %2</source>
        <translation>
            <numerusform>%1 Nachricht mit %2</numerusform>
            <numerusform>%1 Nachrichten mit %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%@+ messages</source>
        <translation>%@+ Nachrichten</translation>
    </message>
    <message>
        <source>from them</source>
        <translation>von ihnen</translation>
    </message>
    <message>
        <source>to them</source>
        <translation>an sie</translation>
    </message>
    <message>
        <source>with files</source>
        <translation>mit Dateien</translation>
    </message>
    <message>
        <source>total size</source>
        <translation>Gesamtgröße</translation>
    </message>
    <message>
        <source>period</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>can be erased</source>
        <translation>können gelöscht werden</translation>
    </message>
    <message>
        <source>under legal hold</source>
        <translation>unter rechtlicher Aufbewahrung</translation>
    </message>
    <message>
        <source>Some may be held back only because a legal hold selects by words that the search index cannot find in every message yet. Rebuild the search index (Archive ▸ Rebuild Search Index), then review again.</source>
        <translation>Manche werden vielleicht nur zurückgehalten, weil eine rechtliche Aufbewahrung nach Wörtern auswählt, die der Suchindex noch nicht in jeder Nachricht findet. Bauen Sie den Suchindex neu auf (Archiv ▸ Suchindex neu aufbauen) und prüfen Sie dann erneut.</translation>
    </message>
    <message>
        <source>already erased</source>
        <translation>bereits gelöscht</translation>
    </message>
    <message>
        <source>Choose File…</source>
        <translation>Datei wählen …</translation>
    </message>
    <message>
        <source>Choose Folder…</source>
        <translation>Ordner wählen …</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>An:</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Kopie:</translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation>Blindkopie:</translation>
    </message>
    <message>
        <source>A launch with nothing to open puts the last archive you used into the empty window instead of leaving it empty.</source>
        <translation>Ein Start, bei dem nichts zu öffnen ist, zeigt im leeren Fenster das zuletzt verwendete Archiv, statt es leer zu lassen.</translation>
    </message>
    <message>
        <source>Signing in with Google and Microsoft</source>
        <translation>Anmeldung bei Google und Microsoft</translation>
    </message>
    <message>
        <source>Google client ID</source>
        <translation>Google-Client-ID</translation>
    </message>
    <message>
        <source>Microsoft client ID</source>
        <translation>Microsoft-Client-ID</translation>
    </message>
    <message>
        <source>Signing in to Gmail or Outlook.com in the browser needs a client ID that you register for this program with Google or Microsoft; the help article on signing in to Gmail says how. Without one, such accounts sign in with an app password.</source>
        <translation>Die Anmeldung bei Gmail oder Outlook.com im Browser braucht eine Client-ID, die Sie für dieses Programm bei Google oder Microsoft registrieren; wie, steht im Hilfeartikel zur Gmail-Anmeldung. Ohne sie melden sich solche Konten mit einem App-Passwort an.</translation>
    </message>
    <message>
        <source>Signing in to %1 in the browser needs a client ID registered with %2, and none is set. Enter it in Settings under Sync, or use an app password with the fields below.</source>
        <translation>Die Anmeldung bei %1 im Browser braucht eine bei %2 registrierte Client-ID, und es ist keine eingetragen. Tragen Sie sie in den Einstellungen unter „Abgleich“ ein, oder verwenden Sie ein App-Passwort mit den Feldern unten.</translation>
    </message>
    <message>
        <source>How to Register a Client ID…</source>
        <translation>So registrieren Sie eine Client-ID …</translation>
    </message>
    <message>
        <source>%1 stored from %2 of mail — %3 of the original size, %4× smaller</source>
        <translation>%1 gespeichert aus %2 E-Mail — %3 der Originalgröße, %4× kleiner</translation>
    </message>
    <message>
        <source>not recorded in the archive&apos;s journal: the archive is open read-only</source>
        <translation>nicht im Journal des Archivs vermerkt: das Archiv ist schreibgeschützt geöffnet</translation>
    </message>
    <message numerus="yes">
        <source>Export stopped after %@ messages — what was written is in %@</source>
        <translation>
            <numerusform>Export nach %@ Nachricht angehalten — das Geschriebene liegt in %@</numerusform>
            <numerusform>Export nach %@ Nachrichten angehalten — das Geschriebene liegt in %@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ attachments embedded</source>
        <translation>
            <numerusform>%@ Anhang eingebettet</numerusform>
            <numerusform>%@ Anhänge eingebettet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ PDFs written without their attachments: they could not be embedded</source>
        <translation>
            <numerusform>%@ PDF ohne seine Anhänge geschrieben: diese konnten nicht eingebettet werden</numerusform>
            <numerusform>%@ PDFs ohne ihre Anhänge geschrieben: diese konnten nicht eingebettet werden</numerusform>
        </translation>
    </message>
    <message>
        <source> — some bodies are only in the .eml files, raise the inline budget to include them</source>
        <translation> — einige Nachrichtentexte stehen nur in den .eml-Dateien; erhöhen Sie das Inline-Budget, um sie aufzunehmen</translation>
    </message>
    <message>
        <source>%@ is %@ (%@ of the folder)</source>
        <translation>%@ ist %@ groß (%@ des Ordners)</translation>
    </message>
    <message>
        <source>%@ — waiting for the running import</source>
        <translation>%@ — wartet auf den laufenden Import</translation>
    </message>
    <message>
        <source>Erasing message %@…</source>
        <translation>Nachricht %@ wird gelöscht…</translation>
    </message>
    <message>
        <source>Writing the dropped files: %@ of %@ — Esc stops the drop</source>
        <translation>Gezogene Dateien werden geschrieben: %@ von %@ — Esc bricht das Ablegen ab</translation>
    </message>
    <message>
        <source>Saving the note…</source>
        <translation>Notiz wird gespeichert…</translation>
    </message>
    <message>
        <source>Saving the account…</source>
        <translation>Konto wird gespeichert…</translation>
    </message>
    <message>
        <source>Search index rebuild cancelled — searches find only the messages indexed so far until it is rebuilt</source>
        <translation>Neuaufbau des Suchindex abgebrochen — Suchen finden nur die bisher indizierten Nachrichten, bis er neu aufgebaut ist</translation>
    </message>
    <message>
        <source>The search index could not be completed: searches may miss messages until it is rebuilt</source>
        <translation>Der Suchindex konnte nicht vervollständigt werden: Suchen können Nachrichten übersehen, bis er neu aufgebaut ist</translation>
    </message>
    <message>
        <source>Stop rebuilding the search index?</source>
        <translation>Neuaufbau des Suchindex abbrechen?</translation>
    </message>
    <message>
        <source>Closing the window stops the rebuild of the search index. Until it is rebuilt, searches find only the messages indexed so far; the archive says so when it is opened next.</source>
        <translation>Wenn Sie das Fenster schließen, wird der Neuaufbau des Suchindex abgebrochen. Bis er neu aufgebaut ist, finden Suchen nur die bisher indizierten Nachrichten; das Archiv weist beim nächsten Öffnen darauf hin.</translation>
    </message>
    <message>
        <source>Sealing the chain…</source>
        <translation>Kette wird versiegelt…</translation>
    </message>
    <message>
        <source>Looking for keys in the keyring…</source>
        <translation>Schlüssel im Schlüsselbund werden gesucht…</translation>
    </message>
    <message>
        <source>Changing the compression effort…</source>
        <translation>Kompressionsstufe wird geändert…</translation>
    </message>
    <message>
        <source>Erasing the reviewed messages…</source>
        <translation>Geprüfte Nachrichten werden gelöscht…</translation>
    </message>
    <message>
        <source>Placing hold &quot;%@&quot;…</source>
        <translation>Aufbewahrungspflicht „%@“ wird gesetzt…</translation>
    </message>
    <message>
        <source>Hold &quot;%@&quot; was not placed</source>
        <translation>Rechtliche Aufbewahrung „%@“ wurde nicht gesetzt</translation>
    </message>
    <message>
        <source>Releasing hold &quot;%@&quot;…</source>
        <translation>Aufbewahrungspflicht „%@“ wird aufgehoben…</translation>
    </message>
    <message>
        <source>Changing the retention policy…</source>
        <translation>Aufbewahrungsrichtlinie wird geändert…</translation>
    </message>
    <message>
        <source>Disposing of the reviewed messages…</source>
        <translation>Geprüfte Nachrichten werden entsorgt…</translation>
    </message>
    <message>
        <source>Recording the organisational facts…</source>
        <translation>Organisatorische Angaben werden festgehalten…</translation>
    </message>
    <message>
        <source>The duplicate files could not be read</source>
        <translation>Die doppelten Dateien konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>The senders could not be read: %1</source>
        <translation>Die Absender konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Rebuild Catalog</source>
        <translation>Katalog neu aufbauen</translation>
    </message>
    <message>
        <source>About the archive just opened</source>
        <translation>Zum soeben geöffneten Archiv</translation>
    </message>
    <message>
        <source>account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>attachments</source>
        <translation>Anhänge</translation>
    </message>
    <message>
        <source>by</source>
        <translation>durch</translation>
    </message>
    <message>
        <source>criteria</source>
        <translation>Kriterien</translation>
    </message>
    <message>
        <source>custodian</source>
        <translation>Verantwortlich</translation>
    </message>
    <message>
        <source>definition</source>
        <translation>Definition</translation>
    </message>
    <message>
        <source>duplicates</source>
        <translation>Duplikate</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>mailbox</source>
        <translation>Postfach</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>participant</source>
        <translation>Beteiligte Person</translation>
    </message>
    <message>
        <source>reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>rules</source>
        <translation>Regeln</translation>
    </message>
    <message>
        <source>source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>stored</source>
        <translation>gespeichert</translation>
    </message>
    <message>
        <source>summary</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Expired messages are listed so you can see what is past its period. Nothing is ever deleted, by this app or on a schedule.</source>
        <translation>Abgelaufene Nachrichten werden aufgelistet, damit Sie sehen, was seine Frist überschritten hat. Gelöscht wird nie etwas, weder von dieser App noch nach Zeitplan.</translation>
    </message>
    <message>
        <source>Expired messages can be disposed of, but only by a person who reviews the list and types a confirmation. There is no scheduled or automatic disposal in any configuration.</source>
        <translation>Abgelaufene Nachrichten können vernichtet werden, aber nur von einer Person, die die Liste prüft und eine Bestätigung eintippt. In keiner Konfiguration gibt es eine geplante oder automatische Vernichtung.</translation>
    </message>
    <message>
        <source>no longer in any mailbox on the server — kept here</source>
        <translation>in keinem Postfach auf dem Server mehr — hier aufbewahrt</translation>
    </message>
    <message>
        <source>Under an active legal hold — erasure and retention disposal are blocked</source>
        <translation>Unter einer aktiven rechtlichen Aufbewahrung — Löschung und Vernichtung nach Frist sind gesperrt</translation>
    </message>
    <message>
        <source>This message was erased. Its content key has been destroyed; only metadata remains.</source>
        <translation>Diese Nachricht wurde gelöscht. Ihr Inhaltsschlüssel wurde vernichtet; nur die Metadaten bleiben.</translation>
    </message>
    <message>
        <source>Stored whole, but %@ of its parts are not listed: the message has more parts, or parts nested more deeply, than the archive lists of one message, so their attachments are not listed or searched.</source>
        <translation>Vollständig gespeichert, aber %@ ihrer Teile sind nicht aufgelistet: Die Nachricht hat mehr oder tiefer verschachtelte Teile, als das Archiv von einer Nachricht auflistet, deshalb werden deren Anhänge weder aufgelistet noch durchsucht.</translation>
    </message>
    <message>
        <source>Stored whole, but %@ of its addresses are not listed: the message has more than the archive lists of one message, so a search does not find them.</source>
        <translation>Vollständig gespeichert, aber %@ ihrer Adressen sind nicht aufgelistet: Die Nachricht hat mehr, als das Archiv von einer Nachricht auflistet, deshalb findet eine Suche sie nicht.</translation>
    </message>
    <message>
        <source>Portable HTML — browsable and searchable anywhere</source>
        <translation>Portables HTML — überall durchblätter- und durchsuchbar</translation>
    </message>
    <message>
        <source>mbox (mboxrd) — one file per mailbox</source>
        <translation>mbox (mboxrd) — eine Datei pro Postfach</translation>
    </message>
    <message>
        <source>Maildir — one file per message, in cur/new/tmp</source>
        <translation>Maildir — eine Datei pro Nachricht, in cur/new/tmp</translation>
    </message>
    <message>
        <source>Individual .eml files — one per message</source>
        <translation>Einzelne .eml-Dateien — eine pro Nachricht</translation>
    </message>
    <message>
        <source>PDF — one file per message, to read without a mail client</source>
        <translation>PDF — eine Datei pro Nachricht, lesbar ohne Mailprogramm</translation>
    </message>
    <message>
        <source>A single index.html that reads and searches the whole export with no server and nothing installed, alongside the original .eml files and the attachments.</source>
        <translation>Eine einzige index.html, die den ganzen Export ohne Server und ohne Installation lesbar und durchsuchbar macht, daneben die ursprünglichen .eml-Dateien und die Anhänge.</translation>
    </message>
    <message>
        <source>The format Thunderbird, Apple Mail and most migration tools import. `From ` lines inside messages are quoted the mboxrd way, so nothing is corrupted by the concatenation.</source>
        <translation>Das Format, das Thunderbird, Apple Mail und die meisten Migrationswerkzeuge importieren. `From `-Zeilen in Nachrichten werden nach mboxrd-Art maskiert, sodass das Aneinanderhängen nichts verfälscht.</translation>
    </message>
    <message>
        <source>One file per message in cur/new/tmp. What Dovecot and most Linux mail servers read directly.</source>
        <translation>Eine Datei pro Nachricht in cur/new/tmp. Das, was Dovecot und die meisten Linux-Mailserver direkt lesen.</translation>
    </message>
    <message>
        <source>One RFC 5322 file per message, opened by every mail client and by the file manager&apos;s preview. The plainest option, and the largest on disk.</source>
        <translation>Eine RFC-5322-Datei pro Nachricht, die jedes Mailprogramm und die Vorschau des Dateimanagers öffnen. Die schlichteste Wahl und die größte auf dem Datenträger.</translation>
    </message>
    <message>
        <source>One PDF per message, for the file that goes to somebody who will not open a mail client. Each page carries the archive it came from and the message&apos;s SHA-256, so the rendering can be tied back to the bytes — which the .eml export beside it holds.</source>
        <translation>Ein PDF pro Nachricht, für die Akte, die an jemanden geht, der kein Mailprogramm öffnet. Jede Seite trägt das Archiv, aus dem sie stammt, und den SHA-256 der Nachricht, sodass sich die Darstellung auf die Bytes zurückführen lässt — die der .eml-Export daneben enthält.</translation>
    </message>
    <message numerus="yes">
        <source>%@ · %@ years %@</source>
        <translation>
            <numerusform>%1$@ · %2$@ Jahr %3$@</numerusform>
            <numerusform>%1$@ · %2$@ Jahre %3$@</numerusform>
        </translation>
    </message>
    <message>
        <source>class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>origin</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Creating %@</source>
        <translation>%@ wird angelegt</translation>
    </message>
    <message>
        <source>Opening %@</source>
        <translation>%@ wird geöffnet</translation>
    </message>
    <message>
        <source>added</source>
        <translation>hinzugefügt</translation>
    </message>
    <message>
        <source>adopted</source>
        <translation>übernommen</translation>
    </message>
    <message>
        <source>at</source>
        <translation>am</translation>
    </message>
    <message>
        <source>author</source>
        <translation>Verfasser</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>chain</source>
        <translation>Kette</translation>
    </message>
    <message>
        <source>checks</source>
        <translation>Prüfungen</translation>
    </message>
    <message>
        <source>classes</source>
        <translation>Klassen</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>Codec</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>compression</source>
        <translation>Komprimierung</translation>
    </message>
    <message>
        <source>control</source>
        <translation>Kontrolle</translation>
    </message>
    <message>
        <source>deep</source>
        <translation>gründlich</translation>
    </message>
    <message>
        <source>deleted</source>
        <translation>entfernt</translation>
    </message>
    <message>
        <source>departed</source>
        <translation>ausgeschieden</translation>
    </message>
    <message>
        <source>detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>dictionary</source>
        <translation>Wörterbuch</translation>
    </message>
    <message>
        <source>disposal</source>
        <translation>Entsorgung</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>estimated</source>
        <translation>geschätzt</translation>
    </message>
    <message>
        <source>evidence</source>
        <translation>Nachweise</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>included</source>
        <translation>enthalten</translation>
    </message>
    <message>
        <source>headers only</source>
        <translation>nur Kopfzeilen</translation>
    </message>
    <message>
        <source>received</source>
        <translation>empfangen</translation>
    </message>
    <message>
        <source>reconstructed</source>
        <translation>rekonstruiert</translation>
    </message>
    <message>
        <source>index rules changed</source>
        <translation>Indexregeln geändert</translation>
    </message>
    <message>
        <source>no content key could be read from keys/content-keys.sqlite</source>
        <translation>aus keys/content-keys.sqlite liess sich kein Inhaltsschlüssel lesen</translation>
    </message>
    <message>
        <source>released before it was carried over</source>
        <translation>vor der Übernahme aufgehoben</translation>
    </message>
    <message>
        <source>printed</source>
        <translation>gedruckt</translation>
    </message>
    <message>
        <source>table</source>
        <translation>Tabelle</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>from</source>
        <translation>von</translation>
    </message>
    <message>
        <source>hits</source>
        <translation>Treffer</translation>
    </message>
    <message>
        <source>server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>identifier</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>into</source>
        <translation>in</translation>
    </message>
    <message>
        <source>item</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>kept</source>
        <translation>behalten</translation>
    </message>
    <message>
        <source>key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>limit</source>
        <translation>Grenze</translation>
    </message>
    <message>
        <source>mailboxes</source>
        <translation>Postfächer</translation>
    </message>
    <message>
        <source>matches</source>
        <translation>Treffer</translation>
    </message>
    <message>
        <source>method</source>
        <translation>Verfahren</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>fehlend</translation>
    </message>
    <message>
        <source>mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>moved</source>
        <translation>verschoben</translation>
    </message>
    <message>
        <source>notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>outstanding</source>
        <translation>offen</translation>
    </message>
    <message>
        <source>path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>procedure</source>
        <translation>Verfahren</translation>
    </message>
    <message>
        <source>regimes</source>
        <translation>Regelwerke</translation>
    </message>
    <message>
        <source>reindexed</source>
        <translation>neu indiziert</translation>
    </message>
    <message>
        <source>repair</source>
        <translation>Reparatur</translation>
    </message>
    <message>
        <source>result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>returned</source>
        <translation>zurückgegeben</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>rule</source>
        <translation>Regel</translation>
    </message>
    <message>
        <source>run</source>
        <translation>Lauf</translation>
    </message>
    <message>
        <source>schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>übersprungen</translation>
    </message>
    <message>
        <source>statement</source>
        <translation>Erklärung</translation>
    </message>
    <message>
        <source>subject</source>
        <translation>Betreff</translation>
    </message>
    <message>
        <source>tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>tags</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>to</source>
        <translation>nach</translation>
    </message>
    <message>
        <source>viewer</source>
        <translation>Betrachter</translation>
    </message>
    <message>
        <source>was</source>
        <translation>war</translation>
    </message>
    <message>
        <source>why</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>written</source>
        <translation>geschrieben</translation>
    </message>
    <message>
        <source>Immutability, proof of integrity and legibility over 10 years; storage on unalterable media or with equivalent technical protection (GeBüV Art. 9).</source>
        <translation>Unveränderbarkeit, Integritätsnachweis und Lesbarkeit über 10 Jahre; Aufbewahrung auf unveränderbaren Datenträgern oder mit gleichwertigem technischem Schutz (GeBüV Art. 9).</translation>
    </message>
    <message>
        <source>Traceability, completeness, immutability and machine evaluability; procedural documentation required.</source>
        <translation>Nachvollziehbarkeit, Vollständigkeit, Unveränderbarkeit und maschinelle Auswertbarkeit; Verfahrensdokumentation erforderlich.</translation>
    </message>
    <message>
        <source>Another provider</source>
        <translation>Anderer Anbieter</translation>
    </message>
    <message>
        <source>Sign in on %@&apos;s own page. No password is entered here.</source>
        <translation>Anmeldung auf der eigenen Seite von %@. Hier wird kein Passwort eingegeben.</translation>
    </message>
    <message>
        <source>Your ordinary mailbox password. The server is filled in below.</source>
        <translation>Ihr gewohntes Postfach-Passwort. Der Server ist unten schon eingetragen.</translation>
    </message>
    <message>
        <source>Needs a password made for this program. Your account password will be refused.</source>
        <translation>Braucht ein eigens für dieses Programm erstelltes Passwort. Ihr Kontopasswort wird abgelehnt.</translation>
    </message>
    <message>
        <source>Reached only through the program %@ provides for it, running on this computer.</source>
        <translation>Nur über das Programm erreichbar, das %@ dafür anbietet und das auf diesem Computer läuft.</translation>
    </message>
    <message>
        <source>Enter the server, port and password from your provider.</source>
        <translation>Geben Sie Server, Port und Passwort Ihres Anbieters ein.</translation>
    </message>
    <message>
        <source>ZIP archive</source>
        <translation>ZIP-Archiv</translation>
    </message>
    <message>
        <source>TAR archive</source>
        <translation>TAR-Archiv</translation>
    </message>
    <message>
        <source>7-Zip archive</source>
        <translation>7-Zip-Archiv</translation>
    </message>
    <message>
        <source>RAR archive</source>
        <translation>RAR-Archiv</translation>
    </message>
    <message>
        <source>Unrecognised container</source>
        <translation>Unbekannter Container</translation>
    </message>
    <message>
        <source>Unpacked from gzip.</source>
        <translation>Aus gzip entpackt.</translation>
    </message>
    <message>
        <source>Unpacked from bzip2.</source>
        <translation>Aus bzip2 entpackt.</translation>
    </message>
    <message>
        <source>The gzip stream could not be decompressed: it is damaged or cut short, or unpacks to more than 256 MB.</source>
        <translation>Der gzip-Strom ließ sich nicht entpacken: Er ist beschädigt oder abgeschnitten, oder er ergibt entpackt mehr als 256 MB.</translation>
    </message>
    <message>
        <source>The bzip2 stream could not be decompressed: it is damaged, or unpacks to more than 256 MB.</source>
        <translation>Der bzip2-Strom ließ sich nicht entpacken: Er ist beschädigt, oder er ergibt entpackt mehr als 256 MB.</translation>
    </message>
    <message>
        <source>7-Zip archive needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Ein 7-Zip-Archiv braucht ein Werkzeug, das dieses Programm nicht mitbringt. Öffnen Sie es im Programm, das es verarbeitet, oder sichern Sie es zuerst.</translation>
    </message>
    <message>
        <source>RAR archive needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Ein RAR-Archiv braucht ein Werkzeug, das dieses Programm nicht mitbringt. Öffnen Sie es im Programm, das es verarbeitet, oder sichern Sie es zuerst.</translation>
    </message>
    <message>
        <source>xz needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Eine xz-Datei braucht ein Werkzeug, das dieses Programm nicht mitbringt. Öffnen Sie sie im Programm, das sie verarbeitet, oder sichern Sie sie zuerst.</translation>
    </message>
    <message>
        <source>compress (.Z) needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Eine compress-Datei (.Z) braucht ein Werkzeug, das dieses Programm nicht mitbringt. Öffnen Sie sie im Programm, das sie verarbeitet, oder sichern Sie sie zuerst.</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages could not be drawn and were set plainly</source>
        <translation>
            <numerusform>%@ Nachricht ließ sich nicht darstellen und wurde schlicht gesetzt</numerusform>
            <numerusform>%@ Nachrichten ließen sich nicht darstellen und wurden schlicht gesetzt</numerusform>
        </translation>
    </message>
    <message>
        <source>Portable export: %@, %@</source>
        <translation>Portabler Export: %@, %@</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages</source>
        <translation>
            <numerusform>%@ Nachricht</numerusform>
            <numerusform>%@ Nachrichten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ attachments</source>
        <translation>
            <numerusform>%@ Anhang</numerusform>
            <numerusform>%@ Anhänge</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ keys</source>
        <translation>
            <numerusform>%@ Schlüssel</numerusform>
            <numerusform>%@ Schlüssel</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The export was cancelled after %@ messages: %@ holds what was written and is marked incomplete</source>
        <translation>
            <numerusform>Der Export wurde nach %@ Nachricht abgebrochen: %@ enthält, was geschrieben wurde, und ist als unvollständig markiert</numerusform>
            <numerusform>Der Export wurde nach %@ Nachrichten abgebrochen: %@ enthält, was geschrieben wurde, und ist als unvollständig markiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Newest first</source>
        <translation>Neueste zuerst</translation>
    </message>
    <message>
        <source>Oldest first</source>
        <translation>Älteste zuerst</translation>
    </message>
    <message>
        <source>Largest first</source>
        <translation>Größte zuerst</translation>
    </message>
    <message>
        <source>Best match</source>
        <translation>Beste Übereinstimmung</translation>
    </message>
    <message>
        <source>Sender</source>
        <translation>Absender</translation>
    </message>
    <message>
        <source>Recipient</source>
        <translation>Empfänger</translation>
    </message>
    <message>
        <source>Most attachments</source>
        <translation>Meiste Anhänge</translation>
    </message>
    <message>
        <source>Any text</source>
        <translation>Beliebiger Text</translation>
    </message>
    <message>
        <source>From address</source>
        <translation>Absenderadresse</translation>
    </message>
    <message>
        <source>From name</source>
        <translation>Absendername</translation>
    </message>
    <message>
        <source>Sender domain</source>
        <translation>Absenderdomain</translation>
    </message>
    <message>
        <source>Anyone in the message</source>
        <translation>Beliebiger Beteiligter</translation>
    </message>
    <message>
        <source>Attachment name</source>
        <translation>Name des Anhangs</translation>
    </message>
    <message>
        <source>Attachment type</source>
        <translation>Art des Anhangs</translation>
    </message>
    <message>
        <source>Date sent</source>
        <translation>Sendedatum</translation>
    </message>
    <message>
        <source>Date archived</source>
        <translation>Archivierungsdatum</translation>
    </message>
    <message>
        <source>Number of attachments</source>
        <translation>Anzahl der Anhänge</translation>
    </message>
    <message>
        <source>Has attachment</source>
        <translation>Hat Anhang</translation>
    </message>
    <message>
        <source>Legal hold</source>
        <translation>Aufbewahrungssperre</translation>
    </message>
    <message>
        <source>Retention expiry</source>
        <translation>Ende der Aufbewahrung</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Konversation</translation>
    </message>
    <message>
        <source>Digest (SHA-256)</source>
        <translation>Prüfsumme (SHA-256)</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Markierung</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Kopfzeile</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>enthält</translation>
    </message>
    <message>
        <source>does not contain</source>
        <translation>enthält nicht</translation>
    </message>
    <message>
        <source>is</source>
        <translation>ist</translation>
    </message>
    <message>
        <source>is not</source>
        <translation>ist nicht</translation>
    </message>
    <message>
        <source>begins with</source>
        <translation>beginnt mit</translation>
    </message>
    <message>
        <source>ends with</source>
        <translation>endet mit</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <source>is not empty</source>
        <translation>ist nicht leer</translation>
    </message>
    <message>
        <source>is before</source>
        <translation>ist vor</translation>
    </message>
    <message>
        <source>is after</source>
        <translation>ist nach</translation>
    </message>
    <message>
        <source>is on</source>
        <translation>ist am</translation>
    </message>
    <message>
        <source>is in the last</source>
        <translation>liegt in den letzten</translation>
    </message>
    <message>
        <source>is not in the last</source>
        <translation>liegt nicht in den letzten</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>ist größer als</translation>
    </message>
    <message>
        <source>is less than</source>
        <translation>ist kleiner als</translation>
    </message>
    <message>
        <source>is true</source>
        <translation>trifft zu</translation>
    </message>
    <message>
        <source>is false</source>
        <translation>trifft nicht zu</translation>
    </message>
    <message>
        <source>all</source>
        <translation>allen</translation>
    </message>
    <message>
        <source>any</source>
        <translation>einer</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>not (%@)</source>
        <translation>nicht (%@)</translation>
    </message>
    <message>
        <source>%@ stored</source>
        <translation>%@ gespeichert</translation>
    </message>
    <message>
        <source>%1$@ downloaded → %2$@ stored</source>
        <translation>%1$@ geladen → %2$@ gespeichert</translation>
    </message>
    <message>
        <source>%@ already held</source>
        <translation>%@ bereits vorhanden</translation>
    </message>
    <message>
        <source>%@ not mail</source>
        <translation>%@ keine E-Mail</translation>
    </message>
    <message>
        <source>%1$@ read → %2$@ stored</source>
        <translation>%1$@ gelesen → %2$@ gespeichert</translation>
    </message>
    <message numerus="yes">
        <source>All %@ of its messages are already in the archive; nothing new was stored.</source>
        <translation>
            <numerusform>Ihre einzige Nachricht ist bereits im Archiv; nichts Neues wurde gespeichert.</numerusform>
            <numerusform>Alle %@ Nachrichten daraus sind bereits im Archiv; nichts Neues wurde gespeichert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %@ messages, %@ already held</source>
        <translation>
            <numerusform>%@ Nachricht importiert, %@ bereits vorhanden</numerusform>
            <numerusform>%@ Nachrichten importiert, %@ bereits vorhanden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Import cancelled after %@ messages — %@ stored, %@ already held; they stay in the archive</source>
        <translation>
            <numerusform>Import nach %@ Nachricht abgebrochen — %@ gespeichert, %@ bereits vorhanden; sie bleiben im Archiv</numerusform>
            <numerusform>Import nach %@ Nachrichten abgebrochen — %@ gespeichert, %@ bereits vorhanden; sie bleiben im Archiv</numerusform>
        </translation>
    </message>
    <message>
        <source> — %@ read, stored as %@ (%@%)</source>
        <translation> — %@ gelesen, gespeichert als %@ (%@ %)</translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen messages, held by name</source>
        <translation>
            <numerusform>%1 gewählte Nachricht, namentlich gesperrt</numerusform>
            <numerusform>%1 gewählte Nachrichten, namentlich gesperrt</numerusform>
        </translation>
    </message>
    <message>
        <source>Folder for New Archives</source>
        <translation>Ordner für neue Archive</translation>
    </message>
    <message>
        <source>Export To</source>
        <translation>Exportieren nach</translation>
    </message>
    <message>
        <source>Choose a Mail Folder</source>
        <translation>E-Mail-Ordner wählen</translation>
    </message>
    <message>
        <source>Choose a Mail File</source>
        <translation>E-Mail-Datei wählen</translation>
    </message>
    <message>
        <source>Mail Archive</source>
        <translation>E-Mail-Archiv</translation>
    </message>
    <message>
        <source>value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>days</source>
        <translation>Tage</translation>
    </message>
    <message numerus="yes">
        <source>%@ days</source>
        <translation>
            <numerusform>%@ Tag</numerusform>
            <numerusform>%@ Tagen</numerusform>
        </translation>
    </message>
    <message>
        <source>The catalog of the archive %@ is damaged and cannot be read. The messages are still in the pack files and nothing was changed. Rebuild the catalog from the pack files to repair it: Rebuild Catalog in the window, or “vellumbox rebuild” with the archive’s folder.</source>
        <translation>Der Katalog des Archivs %@ ist beschädigt und kann nicht gelesen werden. Die Nachrichten liegen weiterhin in den Paketdateien, und nichts wurde verändert. Bauen Sie den Katalog aus den Paketdateien neu auf, um ihn zu reparieren: mit „Katalog neu aufbauen“ im Fenster oder mit „vellumbox rebuild“ und dem Ordner des Archivs.</translation>
    </message>
    <message>
        <source>The archive %@ has no catalog, and opened read-only it cannot be given one. Its journal records no stored message, so nothing is lost: opened where it can be written, the archive gets a new, empty catalog.</source>
        <translation>Das Archiv %@ hat keinen Katalog, und schreibgeschützt geöffnet kann es keinen erhalten. Sein Journal verzeichnet keine gespeicherte Nachricht, also ist nichts verloren: Dort geöffnet, wo geschrieben werden kann, erhält das Archiv einen neuen, leeren Katalog.</translation>
    </message>
    <message>
        <source>The database at %1$@ was not opened: it did not take the setting %2$@ (%3$@). Without it, a crash could lose committed changes or leave deleted data readable in the file. Nothing was changed.</source>
        <translation>Die Datenbank %1$@ wurde nicht geöffnet: Sie hat die Einstellung %2$@ nicht übernommen (%3$@). Ohne sie könnte ein Absturz bestätigte Änderungen verlieren oder gelöschte Daten in der Datei lesbar lassen. Nichts wurde verändert.</translation>
    </message>
    <message>
        <source>Drag to save this message as .eml</source>
        <translation>Ziehen, um diese Nachricht als .eml zu sichern</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archiv</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Flexible Space</source>
        <translation>Flexibler Abstand</translation>
    </message>
    <message>
        <source>List Separator</source>
        <translation>Listentrenner</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Seitenleiste</translation>
    </message>
    <message>
        <source>Customize Toolbar</source>
        <translation>Symbolleiste anpassen</translation>
    </message>
    <message>
        <source>Add spaces and separators, remove items and change their order. The archive menu, sorting and the search field keep their places.</source>
        <translation>Fügen Sie Abstände und Trenner hinzu, entfernen Sie Elemente und ändern Sie ihre Reihenfolge. Archivmenü, Sortierung und Suchfeld behalten ihren Platz.</translation>
    </message>
    <message>
        <source>In the toolbar</source>
        <translation>In der Symbolleiste</translation>
    </message>
    <message>
        <source>Can be added</source>
        <translation>Hinzufügbar</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Anzeigen:</translation>
    </message>
    <message>
        <source>Use Default Set</source>
        <translation>Standardsatz verwenden</translation>
    </message>
    <message>
        <source>%1$@ rejected the sign-in for %2$@.</source>
        <translation>%1$@ hat die Anmeldung für %2$@ abgelehnt.</translation>
    </message>
    <message>
        <source>Wrong username or password for %1$@ at %2$@.</source>
        <translation>Falscher Benutzername oder falsches Passwort für %1$@ bei %2$@.</translation>
    </message>
    <message>
        <source>%@ does not accept plain password sign-in on this connection.</source>
        <translation>%@ nimmt auf dieser Verbindung keine Anmeldung mit einfachem Passwort an.</translation>
    </message>
    <message>
        <source>The server disables password login on unencrypted connections. Use port 993 with TLS.</source>
        <translation>Der Server sperrt die Passwort-Anmeldung auf unverschlüsselten Verbindungen. Verwenden Sie Port 993 mit TLS.</translation>
    </message>
    <message>
        <source>This provider wants an app-specific password rather than your account password.</source>
        <translation>Dieser Anbieter verlangt ein App-spezifisches Passwort statt des Passworts Ihres Kontos.</translation>
    </message>
    <message>
        <source>Gmail requires an app password (with 2-step verification on) or OAuth — your normal password will not work.</source>
        <translation>Gmail verlangt ein App-Passwort (mit eingeschalteter Bestätigung in zwei Schritten) oder OAuth — Ihr normales Passwort funktioniert nicht.</translation>
    </message>
    <message>
        <source>Microsoft accounts usually need an app password, and many tenants disable basic authentication entirely.</source>
        <translation>Microsoft-Konten brauchen meist ein App-Passwort, und viele Organisationen schalten die Standardauthentifizierung ganz ab.</translation>
    </message>
    <message>
        <source>Yahoo requires an app password generated in account security settings.</source>
        <translation>Yahoo verlangt ein App-Passwort, das in den Sicherheitseinstellungen des Kontos erzeugt wird.</translation>
    </message>
    <message>
        <source>Some servers want only the part before the @ as the username.</source>
        <translation>Manche Server erwarten als Benutzernamen nur den Teil vor dem @.</translation>
    </message>
    <message>
        <source>Some servers want the full address as the username, not just the local part.</source>
        <translation>Manche Server erwarten als Benutzernamen die vollständige Adresse, nicht nur den Teil vor dem @.</translation>
    </message>
    <message>
        <source>Check for a leading or trailing space in the password.</source>
        <translation>Prüfen Sie, ob das Passwort mit einem Leerzeichen beginnt oder endet.</translation>
    </message>
    <message>
        <source>The server replied: %@</source>
        <translation>Der Server antwortete: %@</translation>
    </message>
    <message>
        <source>The server replied: %1$@
And before that: %2$@</source>
        <translation>Der Server antwortete: %1$@
Und davor: %2$@</translation>
    </message>
    <message>
        <source>%1$@ rejected the access token for %2$@.</source>
        <translation>%1$@ hat das Zugriffstoken für %2$@ abgelehnt.</translation>
    </message>
    <message>
        <source>The access token may have expired or been withdrawn: sign in with the provider again in the account&apos;s settings.</source>
        <translation>Das Zugriffstoken ist vielleicht abgelaufen oder widerrufen: Melden Sie sich in den Einstellungen des Kontos erneut beim Anbieter an.</translation>
    </message>
    <message>
        <source>The address must be the one of the account that signed in with the provider.</source>
        <translation>Die Adresse muss die des Kontos sein, das sich beim Anbieter angemeldet hat.</translation>
    </message>
    <message>
        <source>no reply in time</source>
        <translation>keine Antwort innerhalb der Frist</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>kein Bild</translation>
    </message>
    <message>
        <source>the time for the message&apos;s linked pictures ran out</source>
        <translation>die Zeit für die verlinkten Bilder der Nachricht ist abgelaufen</translation>
    </message>
    <message>
        <source>the HTTP client library (libcurl) could not be loaded</source>
        <translation>die HTTP-Bibliothek (libcurl) konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>the HTTP client could not be started</source>
        <translation>der HTTP-Client konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Port 993 expects TLS, but TLS is switched off here.</source>
        <translation>Port 993 erwartet TLS, aber TLS ist hier ausgeschaltet.</translation>
    </message>
    <message>
        <source>Most providers only accept TLS on port 993.</source>
        <translation>Die meisten Anbieter nehmen auf Port 993 nur TLS an.</translation>
    </message>
    <message>
        <source>TLS is on but the port is %@; the standard TLS port for IMAP is 993.</source>
        <translation>TLS ist eingeschaltet, aber der Port ist %@; der übliche TLS-Port für IMAP ist 993.</translation>
    </message>
    <message>
        <source>A mail server name is not always the website&apos;s — check it with your provider.</source>
        <translation>Der Name des Mailservers ist nicht immer der der Website — fragen Sie Ihren Anbieter.</translation>
    </message>
    <message>
        <source>Mail servers usually sit on their own name — try imap.%1$@ or mail.%2$@.</source>
        <translation>Mailserver haben meist einen eigenen Namen — versuchen Sie imap.%1$@ oder mail.%2$@.</translation>
    </message>
    <message>
        <source>TLS could not be established with %@.</source>
        <translation>Mit %@ kam keine TLS-Verbindung zustande.</translation>
    </message>
    <message>
        <source>The certificate&apos;s host name does not match %1$@ (status %2$@).</source>
        <translation>Der Hostname des Zertifikats passt nicht zu %1$@ (Status %2$@).</translation>
    </message>
    <message>
        <source>Use the host name the certificate was issued for.</source>
        <translation>Verwenden Sie den Hostnamen, für den das Zertifikat ausgestellt wurde.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted (status %@).</source>
        <translation>Das Zertifikat des Servers wurde nicht anerkannt (Status %@).</translation>
    </message>
    <message>
        <source>The certificate may be self-signed, expired, or issued for a different host name.</source>
        <translation>Das Zertifikat ist vielleicht selbst signiert, abgelaufen oder für einen anderen Hostnamen ausgestellt.</translation>
    </message>
    <message>
        <source>If you know the server and accept the risk, retry with certificate validation switched off.</source>
        <translation>Wenn Sie den Server kennen und das Risiko in Kauf nehmen, versuchen Sie es ohne Zertifikatsprüfung erneut.</translation>
    </message>
    <message>
        <source>The server did not complete a TLS handshake (status %@).</source>
        <translation>Der Server hat den TLS-Verbindungsaufbau nicht abgeschlossen (Status %@).</translation>
    </message>
    <message>
        <source>Port %@ may be plaintext IMAP. Port 143 usually is; 993 is the TLS port.</source>
        <translation>Port %@ ist vielleicht unverschlüsseltes IMAP. Port 143 ist es meistens; 993 ist der TLS-Port.</translation>
    </message>
    <message>
        <source>TLS handshake failed (status %@).</source>
        <translation>TLS-Verbindungsaufbau fehlgeschlagen (Status %@).</translation>
    </message>
    <message>
        <source>If the server only offers STARTTLS on port 143, use port 993 instead — this client does not upgrade a live connection.</source>
        <translation>Bietet der Server nur STARTTLS auf Port 143 an, verwenden Sie stattdessen Port 993 — dieses Programm stellt eine bestehende Verbindung nicht um.</translation>
    </message>
    <message>
        <source>No answer from %@.</source>
        <translation>Keine Antwort von %@.</translation>
    </message>
    <message>
        <source>The connection was opened but nothing came back before the timeout — typically a firewall dropping the packets rather than refusing them.</source>
        <translation>Die Verbindung wurde geöffnet, aber vor Ablauf der Frist kam nichts zurück — meist verwirft eine Firewall die Pakete, statt sie abzuweisen.</translation>
    </message>
    <message>
        <source>Check whether a firewall or VPN is filtering this port.</source>
        <translation>Prüfen Sie, ob eine Firewall oder ein VPN diesen Port filtert.</translation>
    </message>
    <message>
        <source>Try the same host and port from another network.</source>
        <translation>Versuchen Sie denselben Host und Port aus einem anderen Netz.</translation>
    </message>
    <message>
        <source>Check the port number — IMAP is 993 with TLS, or 143 without.</source>
        <translation>Prüfen Sie die Portnummer — IMAP ist 993 mit TLS oder 143 ohne.</translation>
    </message>
    <message>
        <source>Nothing is listening on port %1$@ at %2$@.</source>
        <translation>Auf Port %1$@ bei %2$@ nimmt nichts Verbindungen an.</translation>
    </message>
    <message>
        <source>The host answered, but it refused the connection on that port.</source>
        <translation>Der Host hat geantwortet, aber die Verbindung auf diesem Port abgewiesen.</translation>
    </message>
    <message>
        <source>%@ closed the connection immediately.</source>
        <translation>%@ hat die Verbindung sofort geschlossen.</translation>
    </message>
    <message>
        <source>Something answered but dropped the connection before the IMAP greeting.</source>
        <translation>Etwas hat geantwortet, die Verbindung aber vor der IMAP-Begrüßung getrennt.</translation>
    </message>
    <message>
        <source>The port may be plaintext IMAP rather than TLS — try port 143 with TLS off.</source>
        <translation>Der Port ist vielleicht unverschlüsseltes IMAP statt TLS — versuchen Sie Port 143 ohne TLS.</translation>
    </message>
    <message>
        <source>The port may expect TLS — try port 993 with TLS on.</source>
        <translation>Der Port erwartet vielleicht TLS — versuchen Sie Port 993 mit TLS.</translation>
    </message>
    <message>
        <source>%@ cannot be reached from this network.</source>
        <translation>%@ ist aus diesem Netz nicht erreichbar.</translation>
    </message>
    <message>
        <source>There is no route to that host.</source>
        <translation>Es gibt keinen Weg zu diesem Host.</translation>
    </message>
    <message>
        <source>Check the network connection or the VPN.</source>
        <translation>Prüfen Sie die Netzverbindung oder das VPN.</translation>
    </message>
    <message>
        <source>If the server is on a company network, it may only be reachable from inside it.</source>
        <translation>Steht der Server in einem Firmennetz, ist er vielleicht nur von innen erreichbar.</translation>
    </message>
    <message>
        <source>Could not connect to %@.</source>
        <translation>Keine Verbindung zu %@.</translation>
    </message>
    <message>
        <source>Check the spelling of the server name.</source>
        <translation>Prüfen Sie die Schreibweise des Servernamens.</translation>
    </message>
    <message>
        <source>If this machine is offline or behind a captive portal, DNS will fail for everything.</source>
        <translation>Ist dieser Rechner offline oder hinter einem Anmeldeportal, schlägt DNS für alles fehl.</translation>
    </message>
    <message>
        <source>No such host: %@.</source>
        <translation>Unbekannter Host: %@.</translation>
    </message>
    <message>
        <source>DNS has no address for that name.</source>
        <translation>DNS kennt keine Adresse für diesen Namen.</translation>
    </message>
    <message>
        <source>Could not look up %@.</source>
        <translation>%@ konnte nicht nachgeschlagen werden.</translation>
    </message>
    <message>
        <source>The DNS lookup failed (code %@).</source>
        <translation>Die DNS-Abfrage schlug fehl (Code %@).</translation>
    </message>
    <message>
        <source>%1$@ signed in at %2$@, but no mailbox opened.</source>
        <translation>%1$@ hat sich bei %2$@ angemeldet, aber kein Postfach wurde geöffnet.</translation>
    </message>
    <message>
        <source>The sign-in itself worked, so this is not the password or the token.</source>
        <translation>Die Anmeldung selbst hat funktioniert; am Passwort oder am Token liegt es also nicht.</translation>
    </message>
    <message>
        <source>Most often the account has no Exchange Online mailbox — check in the Microsoft 365 admin centre that it holds a licence that includes Exchange Online.</source>
        <translation>Meist hat das Konto kein Exchange-Online-Postfach — prüfen Sie im Microsoft 365 Admin Center, ob es eine Lizenz mit Exchange Online hat.</translation>
    </message>
    <message>
        <source>An alias gives this too. Use the account&apos;s primary address, which is the one the mailbox is filed under.</source>
        <translation>Auch ein Alias führt dazu. Verwenden Sie die Hauptadresse des Kontos, unter der das Postfach geführt wird.</translation>
    </message>
    <message>
        <source>IMAP can be switched off for a single mailbox. An administrator turns it back on per user, or with Set-CASMailbox -ImapEnabled $true.</source>
        <translation>IMAP lässt sich für ein einzelnes Postfach abschalten. Eine Administratorin schaltet es pro Benutzer wieder ein, oder mit Set-CASMailbox -ImapEnabled $true.</translation>
    </message>
    <message>
        <source>A shared mailbox is not signed in to directly: a licensed account signs in and the shared address is entered as the mailbox to collect.</source>
        <translation>Bei einem freigegebenen Postfach meldet man sich nicht direkt an: Ein lizenziertes Konto meldet sich an, und die freigegebene Adresse wird als zu sammelndes Postfach eingetragen.</translation>
    </message>
    <message numerus="yes">
        <source>Synced %1$@ new messages from %2$@ folders — %3$@ downloaded, stored as %4$@ · %5$@ msg/s, %6$@/s</source>
        <translation>
            <numerusform>%1$@ neue Nachricht aus %2$@ Ordnern eingesammelt — %3$@ geladen, gespeichert als %4$@ · %5$@ Nachr./s, %6$@/s</numerusform>
            <numerusform>%1$@ neue Nachrichten aus %2$@ Ordnern eingesammelt — %3$@ geladen, gespeichert als %4$@ · %5$@ Nachr./s, %6$@/s</numerusform>
        </translation>
    </message>
    <message>
        <source>%@ — cancelled; nothing was changed</source>
        <translation>%@ — abgebrochen; nichts wurde geändert</translation>
    </message>
    <message>
        <source>Tagging “%@”…</source>
        <translation>Wird mit „%@“ markiert…</translation>
    </message>
    <message>
        <source>Removing the tag “%@”…</source>
        <translation>Tag „%@“ wird entfernt…</translation>
    </message>
    <message>
        <source>Renaming the tag “%@”…</source>
        <translation>Tag „%@“ wird umbenannt…</translation>
    </message>
    <message>
        <source>Deleting the tag “%@”…</source>
        <translation>Tag „%@“ wird gelöscht…</translation>
    </message>
    <message>
        <source>Saving the smart folder “%@”…</source>
        <translation>Intelligenter Ordner „%@“ wird gesichert…</translation>
    </message>
    <message>
        <source>Deleting the smart folder “%@”…</source>
        <translation>Intelligenter Ordner „%@“ wird gelöscht…</translation>
    </message>
    <message>
        <source>Changing what opening a message may fetch…</source>
        <translation>Was beim Öffnen einer Nachricht geladen werden darf, wird geändert…</translation>
    </message>
    <message>
        <source>Saving the collection schedule…</source>
        <translation>Zeitplan für das Abholen wird gesichert…</translation>
    </message>
    <message>
        <source>Renaming the account…</source>
        <translation>Konto wird umbenannt…</translation>
    </message>
    <message>
        <source>Merging duplicate accounts…</source>
        <translation>Doppelte Konten werden zusammengeführt…</translation>
    </message>
    <message>
        <source>Removing the account “%@”…</source>
        <translation>Konto „%@“ wird entfernt…</translation>
    </message>
    <message>
        <source>One attachment: %1</source>
        <translation>Ein Anhang: %1</translation>
    </message>
    <message>
        <source>%1 attachments: %2</source>
        <translation>%1 Anhänge: %2</translation>
    </message>
    <message>
        <source>The job failed</source>
        <translation>Der Auftrag ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>%@ could not be opened</source>
        <translation>%@ konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>%@ could not be created</source>
        <translation>%@ konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>%@ could not be imported</source>
        <translation>%@ konnte nicht importiert werden</translation>
    </message>
    <message>
        <source>%@ could not be collected</source>
        <translation>%@ konnte nicht abgeholt werden</translation>
    </message>
    <message>
        <source>The archive could not be converted</source>
        <translation>Das Archiv konnte nicht umgewandelt werden</translation>
    </message>
    <message>
        <source>The saved sign-ins could not be checked</source>
        <translation>Die gespeicherten Anmeldungen konnten nicht geprüft werden</translation>
    </message>
    <message>
        <source>The scheduled collection failed</source>
        <translation>Die geplante Abholung ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>The messages could not be restored to %@</source>
        <translation>Die Nachrichten konnten nicht in %@ wiederhergestellt werden</translation>
    </message>
    <message>
        <source>Writing the printed pages</source>
        <translation>Gedruckte Seiten werden geschrieben</translation>
    </message>
    <message>
        <source>The printed pages could not be written</source>
        <translation>Die gedruckten Seiten konnten nicht geschrieben werden</translation>
    </message>
    <message>
        <source>The printed pages could not be written to %@.</source>
        <translation>Die gedruckten Seiten konnten nicht nach %@ geschrieben werden.</translation>
    </message>
    <message>
        <source>The document could not be prepared</source>
        <translation>Das Dokument konnte nicht vorbereitet werden</translation>
    </message>
    <message>
        <source>The catalog could not be rebuilt from the pack files</source>
        <translation>Der Katalog konnte nicht aus den Paketdateien neu aufgebaut werden</translation>
    </message>
    <message>
        <source>The portable export could not be built</source>
        <translation>Der portable Export konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>The export failed</source>
        <translation>Der Export ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>The keep-until dates could not be worked out</source>
        <translation>Die Aufbewahrungsdaten konnten nicht berechnet werden</translation>
    </message>
    <message>
        <source>The retention rules could not be re-applied</source>
        <translation>Die Aufbewahrungsregeln konnten nicht erneut angewendet werden</translation>
    </message>
    <message>
        <source>The key store backup could not be merged</source>
        <translation>Die Sicherung des Schlüsselspeichers konnte nicht zusammengeführt werden</translation>
    </message>
    <message>
        <source>The control report could not be written</source>
        <translation>Der Kontrollbericht konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>The deep integrity check could not be completed</source>
        <translation>Die gründliche Integritätsprüfung konnte nicht abgeschlossen werden</translation>
    </message>
    <message>
        <source>The integrity check could not be completed</source>
        <translation>Die Integritätsprüfung konnte nicht abgeschlossen werden</translation>
    </message>
    <message>
        <source>The search index could not be rebuilt</source>
        <translation>Der Suchindex konnte nicht neu aufgebaut werden</translation>
    </message>
    <message>
        <source>The pane shows the first %1 of the %2 rows this text fills on the screen. Save Message in the toolbar keeps the whole message as an .eml file.</source>
        <translation>Der Bereich zeigt die ersten %1 der %2 Bildschirmzeilen, die dieser Text füllt. „Nachricht sichern“ in der Symbolleiste bewahrt die ganze Nachricht als .eml-Datei.</translation>
    </message>
    <message>
        <source>The pane shows the first %1 of about %2 rows this text fills on the screen. Save Message in the toolbar keeps the whole message as an .eml file.</source>
        <translation>Der Bereich zeigt die ersten %1 von etwa %2 Bildschirmzeilen, die dieser Text füllt. „Nachricht sichern“ in der Symbolleiste bewahrt die ganze Nachricht als .eml-Datei.</translation>
    </message>
    <message>
        <source>%@ is the archive’s own key store, not a backup of it: choose the copy of keys/content-keys.sqlite in a backup of the archive. Nothing was changed.</source>
        <translation>%@ ist der eigene Schlüsselspeicher des Archivs, keine Sicherung davon: Wählen Sie die Kopie von keys/content-keys.sqlite in einer Sicherung des Archivs. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>%@ is not a backup of this archive’s key store: the archive’s master key opens none of its keys. Nothing was merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.</source>
        <translation>%@ ist keine Sicherung des Schlüsselspeichers dieses Archivs: Der Hauptschlüssel des Archivs öffnet keinen seiner Schlüssel. Es wurde nichts zusammengeführt; wählen Sie die Kopie von keys/content-keys.sqlite in einer Sicherung dieses Archivs.</translation>
    </message>
    <message>
        <source>%1$@ is not a backup of this archive’s key store: it belongs to another archive (ID %2$@). Nothing was merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.</source>
        <translation>%1$@ ist keine Sicherung des Schlüsselspeichers dieses Archivs: Sie gehört zu einem anderen Archiv (ID %2$@). Es wurde nichts zusammengeführt; wählen Sie die Kopie von keys/content-keys.sqlite in einer Sicherung dieses Archivs.</translation>
    </message>
    <message>
        <source>%1$@ is the key store of a copy of this archive that went on by itself: its key of message %2$@ belongs to another message than the one this archive holds under that number. Nothing was merged; choose a backup of this archive’s own key store.</source>
        <translation>%1$@ ist der Schlüsselspeicher einer Kopie dieses Archivs, die eigenständig weitergeführt wurde: Ihr Schlüssel der Nachricht %2$@ gehört zu einer anderen Nachricht als der, die dieses Archiv unter dieser Nummer enthält. Es wurde nichts zusammengeführt; wählen Sie eine Sicherung des eigenen Schlüsselspeichers dieses Archivs.</translation>
    </message>
    <message>
        <source>%1$@ cannot be read as a key store (%2$@), and no key could be found in it. Nothing was merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.</source>
        <translation>%1$@ kann nicht als Schlüsselspeicher gelesen werden (%2$@), und es wurde kein Schlüssel darin gefunden. Es wurde nichts zusammengeführt; wählen Sie die Kopie von keys/content-keys.sqlite in einer Sicherung dieses Archivs.</translation>
    </message>
    <message>
        <source>Saved %@ messages to %@</source>
        <translation>%1$@ Nachrichten in %2$@ gesichert</translation>
    </message>
    <message numerus="yes">
        <source>Saved %@ messages, %@ failed</source>
        <translation>
            <numerusform>%1$@ Nachricht gesichert, %2$@ fehlgeschlagen</numerusform>
            <numerusform>%1$@ Nachrichten gesichert, %2$@ fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message>
        <source>The archive’s master key is missing (%@) but its messages are encrypted with it. Restore keys/master.key from your backup. Without that key the message bodies cannot be read.</source>
        <translation>Der Hauptschlüssel des Archivs fehlt (%@), aber seine Nachrichten sind damit verschlüsselt. Stellen Sie keys/master.key aus Ihrer Sicherung wieder her. Ohne diesen Schlüssel können die Nachrichtentexte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%@ left out</source>
        <translation>%@ ausgelassen</translation>
    </message>
    <message>
        <source>, %@ left out (each file named in the import&apos;s report)</source>
        <translation>, %@ ausgelassen (jede Datei im Bericht des Imports genannt)</translation>
    </message>
    <message>
        <source>Files left out, not read: %@. Each is named with why; mail among them belongs to a source of another kind, to be imported on its own.</source>
        <translation>Ausgelassene, nicht gelesene Dateien: %@. Jede ist mit dem Grund genannt; E-Mails darunter gehören zu einer Quelle anderer Art, die für sich zu importieren ist.</translation>
    </message>
    <message>
        <source>Some files were left out</source>
        <translation>Einige Dateien wurden ausgelassen</translation>
    </message>
    <message>
        <source>The printer did not take the pages: %1</source>
        <translation>Der Drucker hat die Seiten nicht angenommen: %1</translation>
    </message>
    <message>
        <source>lp ended with status %1 and said nothing</source>
        <translation>lp endete mit Status %1 ohne eine Meldung</translation>
    </message>
    <message>
        <source>lp stopped before it answered</source>
        <translation>lp wurde beendet, bevor es geantwortet hat</translation>
    </message>
    <message>
        <source>The formatted text of this message could not be drawn: the web engine stopped while drawing it. Save Message in the toolbar keeps the whole message as an .eml file, whose source any text editor shows. Selecting the message again tries to draw it once more.</source>
        <translation>Der formatierte Text dieser Nachricht konnte nicht dargestellt werden: Die Web-Engine hat beim Darstellen angehalten. „Nachricht sichern“ in der Symbolleiste bewahrt die ganze Nachricht als .eml-Datei, deren Quelltext jeder Texteditor zeigt. Wird die Nachricht erneut ausgewählt, wird sie noch einmal dargestellt.</translation>
    </message>
</context>
</TS>
