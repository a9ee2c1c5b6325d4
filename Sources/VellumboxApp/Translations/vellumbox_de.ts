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
        <source>Quit %1</source>
        <translation>%1 beenden</translation>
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
</context>
</TS>
