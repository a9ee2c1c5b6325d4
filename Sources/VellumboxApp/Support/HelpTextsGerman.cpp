// The help library's German texts.
#include "VellumboxApp/Support/HelpLibrary.h"

namespace vb::helptexts {

// Builds the German help articles once, on the first call, and hands out the same read-only table
// on every later call. An entry pairs a language-neutral key such as "searching" with a German
// title and a body, so a lookup by key does not depend on the display language. The Italian table
// uses the same keys in the same order, and a key renamed, added or dropped here has to change
// there too, or the two languages stop covering the same articles. No state is shared between the
// two functions, and neither has to be called before the other.
const HelpTexts& german() {
  // A function-local static is constructed when control first reaches it, and the language makes
  // that safe when several threads arrive together. Bodies are raw strings with the delimiter ~,
  // so quotes, parentheses and backslashes need no escaping: header:"x-spam-flag: YES" stands as
  // typed. Only the sequence of closing parenthesis, tilde and double quote ends a body. Line
  // breaks and leading spaces are part of the text, which is why paragraphs start at column zero.
  // Titles are ordinary literals, where a straight double quote would need a backslash. Search
  // operators such as from: stay English; only sample values are translated, as in
  // filename:vertrag.pdf.
  static const HelpTexts texts{
      {"outlook-no-mailbox",
       {"Bei Outlook angemeldet, aber kein Postfach geöffnet",
        R"~(Der Server hat die Anmeldung angenommen und danach die Herausgabe eines Postfachs verweigert, mit der Antwort `NO User is authenticated but not connected`. Die Zugangsdaten stimmen. Eines von drei Dingen steht im Weg, hier nach Wahrscheinlichkeit geordnet.

**IMAP ist ausgeschaltet.** Ein privates Outlook-Postfach kommt mit ausgeschaltetem IMAP. Schalten Sie es im Outlook-Webmail unter Einstellungen → E-Mail → Weiterleitung und IMAP mit dem Schalter „Geräten und Apps die Verwendung von IMAP erlauben“ ein und drücken Sie *Speichern*. Ein Microsoft-365-Geschäftskonto braucht hier nichts.

**Die Adresse ist ein Alias.** Das Postfach kann unter einem anderen Alias geführt sein als dem, mit dem Sie sich angemeldet haben. Vellumbox versucht es bereits mit der Adresse, die der Anbieter für die Anmeldung meldet. Hilft das nicht, schlagen Sie den primären Alias auf der Alias-Seite Ihres Microsoft-Kontos nach und tragen ihn in das Feld *Adresse* des Kontos ein; die Anmeldung selbst bleibt, wie sie ist.

**Hinter dem Konto gibt es kein Postfach.** Ein Microsoft-365-Konto ohne Exchange-Online-Lizenz meldet sich ganz normal an und hat nichts abzuholen. Ob das Konto diese Lizenz hat, zeigt das Microsoft 365 Admin Center.

Ein freigegebenes Postfach sieht genauso aus: Es kann sich nicht selbst anmelden. Melden Sie sich mit einem lizenzierten Konto an, das Zugriff darauf hat, und tragen Sie die freigegebene Adresse in das Feld *Adresse* ein.)~"}},
      {"gmail-sign-in",
       {"Gmail nimmt das Passwort nicht an",
        R"~(Google nimmt das Kontopasswort von Mailprogrammen nicht mehr an. Es gibt zwei Wege hinein, und Vellumbox unterstützt beide.

**Bei Google anmelden.** Wählen Sie im Adressschritt Gmail und melden Sie sich auf Googles eigener Seite an. In Vellumbox wird nichts eingetippt, und das Archiv erneuert seinen Zugang danach selbst, sodass die geplante Abholung ohne Sie weiterläuft. Dafür braucht es eine Client-ID, die Sie für Vellumbox bei Google registrieren.

**Eine Client-ID registrieren.** Legen Sie in der Google Cloud Console ein Projekt an, schalten Sie die Gmail-API ein, füllen Sie den OAuth-Zustimmungsbildschirm aus und erstellen Sie eine OAuth-Client-ID vom Typ *Desktop-App*. Tragen Sie die Client-ID in den *Einstellungen* unter *Abgleich*, Abschnitt *Anmeldung bei Google und Microsoft*, ein. Outlook.com geht genauso mit einer App-Registrierung in Microsoft Entra: ein öffentlicher Client für *Mobile Anwendungen und Desktopanwendungen* mit der Umleitungsadresse `http://localhost` und der Berechtigung `IMAP.AccessAsUser.All`; seine Anwendungs-ID (Client-ID) gehört ins Microsoft-Feld. Ohne Client-ID sagt der Anmeldeschritt, dass sie fehlt, und das Konto meldet sich stattdessen mit einem App-Passwort an.

**Ein App-Passwort.** Mit eingeschalteter Zwei-Faktor-Authentifizierung stellt Google ein sechzehnstelliges Passwort für eine einzelne Anwendung aus. Geben Sie es als Passwort ein, zusammen mit Googles IMAP-Server `imap.gmail.com` und Port 993. Es ist nicht Ihr Kontopasswort und kann jederzeit einzeln widerrufen werden, ohne dass sich sonst etwas ändert.

In jedem Fall muss IMAP auch in den Gmail-Einstellungen selbst erlaubt sein, unter *Weiterleitung und POP/IMAP*.)~"}},
      {"scheduled-collection",
       {"Mail automatisch abholen",
        R"~(Ein Archiv, das nur gefüllt wird, wenn jemand eine Taste drückt, hat Lücken, und eine Lücke sieht genauso aus wie Wochen, in denen niemand geschrieben hat. Stellen Sie unter *Konten*, ganz oben, ein, dass das Archiv selbst abholt: stündlich, täglich zu einer Uhrzeit oder wöchentlich an einem Tag.

Die Abholung führt der Zeitplaner des Systems aus (ein systemd-Timer des Benutzers), ob Vellumbox geöffnet ist oder nicht. Der Computer muss nur eingeschaltet und Sie angemeldet sein; ein Lauf, der in den Ruhezustand fiel, wird beim Aufwachen einmal nachgeholt.

Hat ein Fenster das Archiv geöffnet, holt dieses Fenster ab, wie bei jeder Abholung. Sonst holt eine Kopie von Vellumbox im Hintergrund ab und beendet sich. So oder so wird das Ergebnis — wie viele Nachrichten, welches Konto scheiterte und warum — in die Protokollkette geschrieben, und der letzte Lauf steht auf der Seite *Konten*.

Der Auftrag muss sich ohne Sie anmelden: mit einem im Schlüsselbund gespeicherten Passwort oder mit der Gmail- oder Outlook-Anmeldung, die Vellumbox selbst erneuert. Ein Konto, dessen Passwort jedes Mal abgefragt wird, kann nicht unbeaufsichtigt abgeholt werden; speichern Sie sein Passwort.

Der Zeitplan reist mit dem Archiv, der Auftrag bleibt beim Computer. Auf einem anderen Computer sagt die Seite *Konten*, dass dieser Computer noch keinen Auftrag für das Archiv hat, und *Anwenden* legt einen an. *Jetzt ausführen* startet den Auftrag genau so, wie der Zeitplaner es täte.

**Kopien des Archivs.** Eine Kopie gilt als dasselbe Archiv. Ein Computer hat einen Auftrag dafür, der in die Kopie abholt, in der der Zeitplan angewendet wurde. Die Seite *Konten* einer anderen Kopie sagt das und nennt die Kopie, die abgeholt wird, bietet kein *Jetzt ausführen* an, und das Ausschalten der automatischen Abholung dort betrifft nur diese Kopie. *Anwenden* dort verlegt den Auftrag zu ihr. Ein Archiv, das verschoben statt kopiert wurde, und ein verschobenes Programm nehmen den Auftrag beim nächsten Öffnen des Archivs mit.)~"}},
      {"searching",
       {"Eine Nachricht finden",
        R"~(Wörter im Suchfeld werden im Betreff, bei den Personen und im Text jeder Nachricht gesucht.

Ein Wort wird in jeder seiner Schreibweisen gefunden: **Müller** findet Müller, Mueller und Muller; **Mueller** findet Mueller und Müller; **Muller** findet Muller und Müller. Für ä, ö und å gilt dasselbe (ae, oe, aa); ß, æ und ø finden ss, ae und oe und werden von ihnen gefunden. Andere Akzente dürfen fehlen: **Geneve** findet Genève. Ein einzelnes Wort findet auch längere Wörter, die mit ihm beginnen; Wörter in Anführungszeichen werden nur nebeneinander und in dieser Reihenfolge gefunden.

Ein Wort vor einem Doppelpunkt beschränkt die Suche auf einen Teil der Nachricht: **from:anna@example.com**  **to:legal**  **subject:"Jahresbericht"**  **folder:INBOX**  **filename:vertrag.pdf**  **participant:anna@example.com**

**after:2024-01-01**  **before:2024-07-01**  **year:2023**  **larger:2mb**  **smaller:100kb**  **has:attachment** — Daten werden Jahr-Monat-Tag geschrieben, Grössen wie 2mb oder 100kb.

Eine Nachricht wird auch über den Digest gefunden, der auf ihrem Export und im Prüfbericht steht: Fügen Sie die ganze SHA-256-Zeile oder ihre ersten sechzehn Zeichen ins Feld ein, oder schreiben Sie sie hinter `sha256:`.

`flag:seen`, `flag:flagged`, `flag:answered` und `flag:draft` fragen, was der Mailserver markiert hatte. Eine Nachricht kann deshalb in einem Postfach gelesen und in einer Kopie davon ungelesen sein.

`header:` mit einem Feldnamen fragt, ob eine Kopfzeile vorhanden ist; mit Feld und Wert in Anführungszeichen, etwa `header:"x-spam-flag: YES"`, fragt es, was darin steht.

Die Kopfzeilensuche wirkt auf Mail, die seit dieser Version abgeholt wurde. Ältere Mail braucht einmal *Archiv → Katalog aus den Paketdateien neu aufbauen …*; das ändert nichts am Archiv und dauert ein paar Minuten.

Begriffe werden mit `AND`, `OR`, `NOT` und Klammern verbunden.

**from:anna@example.com AND (subject:rechnung OR subject:offerte) NOT flag:seen** findet Annas ungelesene Rechnungen und Offerten.

All das funktioniert genauso in einem intelligenten Ordner: Er ist dieselbe Abfrage, unter einem Namen in der Seitenleiste aufbewahrt und neu gezählt, wenn Mail eintrifft.)~"}},
      {"compression",
       {"Welche Komprimierung wählen",
        R"~(Es gibt drei Einstellungen, und der Unterschied liegt nicht hauptsächlich in der Geschwindigkeit. **Schnell** schreibt mit einem Verfahren und vergleicht nichts. **Ausgewogen** probiert bei Datensätzen, die gross genug sind, zusätzlich ein zweites Verfahren aus und liest genauso schnell. **Am kleinsten** komprimiert Nachrichten gemeinsam in Blöcken von vier Megabyte mit LZMA.

Gemessen an einem mailtypischen Bestand erreicht Ausgewogen 31,9 % der unkomprimierten Grösse, Am kleinsten mit einer Nachricht nach der anderen 28,9 % und Am kleinsten in Blöcken 20,8 %. Blöcke gewinnen, weil Mail sich zwischen Nachrichten — Kopfzeilen, Signaturen, zitierte frühere Nachrichten — weit mehr wiederholt als innerhalb einer.

Der Preis wird beim Lesen bezahlt: Das Öffnen einer Nachricht entpackt ihren ganzen Block, was etwa eine Zehntelsekunde dauert. Der Block bleibt danach offen, sodass ein Verlauf oder eine Seite Suchergebnisse ihn meist nur einmal bezahlt. Das passt für ein selten geöffnetes Archiv und nicht für ein täglich genutztes Postfach.

**Ein Archiv, das Löschung nach DSGVO Art. 17 anbietet, speichert jede Nachricht einzeln, was immer diese Einstellung sagt, denn die Löschung vernichtet den Inhaltsschlüssel einer Nachricht.**

Eine Änderung gilt für Mail, die ab dann abgeholt wird. Bereits Gespeichertes behält sein Verfahren, weil der Digest eines versiegelten Packs in der Protokollkette steht.

Um alles anders zu speichern, schreibt *Archiv → In ein anderes Format umwandeln …* ein zweites Archiv und lässt das erste unberührt.)~"}},
      {"audit-chain",
       {"Was die Protokollkette beweist — und was nicht",
        R"~(Jeder Vorgang im Archiv — eine aufgenommene Nachricht, ein gesetztes Tag, eine geänderte Richtlinie, eine Löschung — ist ein Eintrag im Protokoll, der den Digest des vorherigen Eintrags trägt. Wer einen Eintrag ändert oder entfernt, lässt jeden späteren Eintrag an der Prüfung scheitern. Das Protokoll liegt ausserhalb der Datenbank und übersteht ihren Verlust.

Siegel werden regelmässig gesetzt: eine Signatur über den Kopf der Kette und die Zahl der Einträge, die den Inhalt der Kette in diesem Moment belegt. Ist ein Zeitstempeldienst eingerichtet, trägt ein Siegel auch dessen Token, die Bestätigung eines Dritten, wann das Siegel bestand.

**Was sie nicht beweist.** Sie beweist nicht, dass eine Nachricht das ist, was ein Mailserver zugestellt hat. Das gilt nur für Nachrichten, die als Nachrichten empfangen wurden. Aus einem Outlook-Speicher (OLM, PST, OST) nachgebildete Mail ist eine getreue Wiedergabe, und ihr Digest ist der der Wiedergabe. Der Prüfbericht hält beides unter „Herkunft der Nachrichten“ auseinander.

Eine Prüfung liest die Kette und die Siegel erneut. Eine gründliche Prüfung liest zusätzlich jede Nachricht aus den Paketdateien zurück und berechnet ihren Hash neu, was eine beschädigte Platte entdecken würde.)~"}},
      {"erasure",
       {"Eine Nachricht löschen — und wann nicht",
        R"~(Die Löschung vernichtet den Inhaltsschlüssel einer Nachricht. Die Bytes im Pack bleiben, wo sie sind, und die Protokollkette bleibt intakt, aber der Inhalt kann von niemandem mehr gelesen werden, und die Löschung selbst wird mit ihrem Grund ein Eintrag in der Kette.

Sie setzt ein Archiv voraus, das seine Nachrichten verschlüsselt speichert. Ein Archiv, das ohne DSGVO-Löschung angelegt wurde, weist die Anfrage ab, statt stillschweigend nichts zu tun. Die Einstellung gehört zur Aufbewahrungsrichtlinie.

**Eine Aufbewahrungspflicht geht einer Anfrage vor.** Eine Nachricht innerhalb ihrer gesetzlichen Aufbewahrungsfrist oder unter einer rechtlichen Sperre wird auf Anfrage nicht gelöscht (Schweizer OR 958f, die deutsche GoBD, Art. 17 Abs. 3 DSGVO). Der Dialog sagt, wie viele der gewählten Nachrichten betroffen sind; sich darüber hinwegzusetzen, entscheidet, wer es verantwortet.

Die Entsorgung am Ende einer Aufbewahrungsfrist ist ein anderer Vorgang: Sie wird geprüft, von einem Menschen bestätigt und geschieht nie automatisch. Keine Einstellung löscht Mail nach einer Frist von selbst.)~"}},
      {"outlook-import",
       {"Aus Outlook importieren (OLM, PST, OST, MSG)",
        R"~(Alle vier Formate werden von selbst erkannt: Wählen Sie die Datei oder einen Ordner mit `.msg`-Dateien unter *Importieren*, oder öffnen Sie die Datei mit Vellumbox, und der Import öffnet sich mit ihr bereits gewählt.

Keines dieser Formate bewahrt die Nachricht, die ein Server zugestellt hat: OLM bewahrt XML-Felder, PST, OST und MSG bewahren MAPI-Eigenschaften. Vellumbox baut von jeder Nachricht eine getreue Nachbildung und kennzeichnet sie als solche — in der Datenbank, in der Protokollkette, im Prüfbericht unter „Herkunft der Nachrichten“ und in der Nachricht selbst mit der Kopfzeile `X-Vellumbox-Origin`.

Eine zu stark beschädigte Nachricht zählt als gescheitert. Ein Anhang, der nicht gelesen werden konnte oder den Outlook nur als Verweis auf eine Datei in einer Freigabe oder als eingebettetes Objekt aufbewahrt hat, wird mit dem Grund in einer Kopfzeile `X-Vellumbox-Missing-Attachment` genannt.

Wo Outlook `PidTagTransportMessageHeaders` aufbewahrt hat, werden diese Kopfzeilen unverändert übernommen, sodass die Received-Kette, die Message-ID und eine DKIM-Signatur erhalten bleiben. Nur die Kopfzeilen, die den neu kodierten Inhalt beschreiben, werden ersetzt.

Eine `.msg`-Datei ist eine gespeicherte Nachricht. In einen RTF-Inhalt verpacktes HTML wird ausgepackt.

Derselbe Import zweimal ergibt dieselben Bytes, sodass der zweite innerhalb einer Version von Vellumbox als Duplikat erkannt wird. Speicher, die frühere Versionen importiert haben und dabei Anhänge von PST und OST sowie viel HTML ausliessen, werden neben den früheren Kopien noch einmal gespeichert; diese bleiben.

Eine OST ist eine Offline-Kopie; wo das Postfach noch erreichbar ist, liefert die Abholung vom Server die Nachrichten so, wie sie zugestellt wurden. OST-Dateien ab Outlook 2013 mit 4-KB-Seiten und komprimierten Blöcken werden nach einer veröffentlichten Beschreibung gelesen, ebenso ältere OSTs und die PSTs aller Outlook-Versionen seit 2003. Eine Datei von Outlook 2002 oder älter wird mit Namen abgewiesen.)~"}},
      {"restore",
       {"Eine Nachricht zurück in ein Mailprogramm bringen",
        R"~(**Zurück auf den Server, von dem sie kam.** Klicken Sie mit der rechten Maustaste auf eine Nachricht, wählen Sie *Auf dem Mailserver wiederherstellen …*, dann das Konto und das Postfach. Die archivierten Bytes werden mit ihrer Zustellzeit angefügt, sodass die Nachricht dort einsortiert wird, wo sie hingehört. Meldet der Server die Nummer, die er der Kopie gab, erkennt die nächste Abholung sie und lässt sie in Ruhe.

Nur hier schreibt Vellumbox auf einen Mailserver. Jede wiederhergestellte Nachricht wird ein Protokolleintrag mit Server und Postfach, und im Archiv ändert sich nichts.

**Als Datei.** Ziehen Sie eine Nachricht in den Dateimanager oder auf den Schreibtisch, oder wählen Sie *Als .eml sichern …*; beides ergibt eine `.eml`-Datei mit genau den Bytes, die das Archiv hält. Die meisten Mailprogramme öffnen eine solche Datei direkt.

**Per Ziehen in ein Mailprogramm.** Manche Mailprogramme, darunter Apple Mail, weisen `.eml`-Dateien ab, die auf ihre Postfächer gezogen werden. Dort führen die Wiederherstellung auf den Server oder der Import eines mbox-Exports über den programmeigenen Import hinein.)~"}},
      {"archive-on-disk",
       {"Das Archiv auf der Platte, und wie man es sichert",
        R"~(Ein Archiv ist ein Ordner, dessen Name auf `.vellumbox` endet. Er enthält die Paketdateien mit den Nachrichten, das Protokoll, die Siegel und eine Datenbank, die nur ein Index ist.

**Kopieren Sie es, während es geschlossen ist.** Eine Kopie eines geöffneten Archivs kann die Datenbank mitten im Schreiben erwischen. Das Schliessen des Fensters schreibt die Datenbank vollständig fest, sodass der Ordner vollständig und ruhig ist.

**Die Datenbank ist nicht der Nachweis.** Geht sie verloren oder wird sie beschädigt, sind die Nachrichten, ihre Schlüssel und die rechtlichen Sperren alle noch da. *Archiv → Katalog aus den Paketdateien neu aufbauen …* baut den Index aus den Paketdateien neu auf und bewahrt die alte Datenbank daneben auf.

**Die Schlüssel kommen durch Zusammenführen zurück.** Fehlen in `keys/content-keys.sqlite` Schlüssel (eine beschädigte Platte, eine Kopie eines geöffneten Archivs), öffnet sich das Archiv trotzdem, nennt die Nachrichten, die es nicht lesen kann, und nimmt weiter Post auf. *Archiv → Sicherung des Schlüsselspeichers zusammenführen …* fügt die Schlüssel einer Sicherung dieser Datei hinzu, die dem Archiv fehlen, und ersetzt keinen; so geht nichts verloren, was seit der Sicherung gespeichert wurde. Kopieren Sie nie eine Sicherung über die Datei selbst.

**Netzlaufwerke.** SMB-Freigaben und synchronisierte Ordner können die Dateisperre verlieren, und zwei Programme, die in dasselbe Archiv schreiben, sind das Einzige, was das Format nicht reparieren kann. Bewahren Sie das Archiv auf einer lokalen Platte auf und sichern Sie den Ordner.

**Eine Kopie auf einer schreibgeschützten Platte.** Ein Archiv an einem Ort, an dem nichts geschrieben werden kann, öffnet sich schreibgeschützt. Es kann gelesen, durchsucht, geprüft, gedruckt und exportiert werden; in seinem Protokoll wird nichts vermerkt, und das Fenster sagt es neben dem Namen des Archivs.

Versiegelte Paketdateien werden im Dateisystem als unveränderlich markiert, wenn der Schreibschutz eingeschaltet ist. Ein Sicherungsprogramm kann sie kopieren, aber nicht an Ort und Stelle ändern.)~"}},
      {"brackenfield",
       {"Unterstützung von Brackenfield",
        R"~(Vellumbox wird von der Brackenfield AG in der Schweiz hergestellt. Über das Programm hinaus hilft Brackenfield Firmen, die Mail als Nachweis aufbewahren müssen.

**Support.** Schreiben Sie an `support@brackenfield.ch`, was Sie getan haben, was Sie erwartet haben und was stattdessen geschah. Version und Build-Nummer unter *Hilfe → Über Vellumbox* helfen uns, die Ursache rasch zu finden. Senden Sie nie ein Passwort oder einen Schlüssel; wir fragen nie danach.

**Ein Archiv einrichten.** Wir helfen, die Regelwerke, die Aufbewahrungsfristen und die Komprimierung für Ihre Firma zu wählen, die Abholung für jedes Postfach einzurichten und alte Mail aus Outlook-Speichern und Postfachdateien zu übernehmen.

**Prüfungen und Revisionen.** Wir erklären Prüfern und Gerichten, was die Protokollkette, die Siegel und der Prüfbericht beweisen, und helfen Ihnen, die verlangten Nachweise vorzubereiten.

**Schulung.** Kurze Einheiten für die Menschen, die Mail suchen, sperren, exportieren und löschen, am eigenen Archiv.

Mehr zu all dem steht auf brackenfield.ch.)~"}},
  };
  // Returned by const reference, so a call copies none of the long bodies and no caller can alter
  // the text others see. The object lives until static destruction at program exit; a reference
  // may be kept for the whole run, but must not be used from the destructor of a static object
  // that outlives it. If building the table throws, for instance when memory runs out, this line
  // is not reached, the static counts as uninitialised, and the next call builds it again.
  return texts;
}

}  // namespace vb::helptexts
