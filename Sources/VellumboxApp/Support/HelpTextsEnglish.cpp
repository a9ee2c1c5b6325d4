// The help library's English texts, the ones every other language falls back to.
#include "VellumboxApp/Support/HelpLibrary.h"

namespace vb::helptexts {

// Supplies the texts that textsOf() also returns for a language it has no case for, and that
// title() and body() use when a language lacks an entry. An id absent here and in the requested
// language shows its bare id as title and an empty body. A new article needs its entry here under
// the same id as in shapes(); the order here doesn't matter, because the map sorts by id and the
// help window follows shapes().
const HelpTexts& english() {
  // Bodies are raw strings, so line breaks count as written and a backslash starts no escape. The
  // ~ in the delimiter lets a text contain a closing bracket followed by a quotation mark without
  // ending early. Paragraphs need a truly empty line between them, because helpParagraphs() looks
  // for two line breaks in a row and a line holding a space wouldn't split. Each marker must close
  // within its own paragraph. If an id stood here twice, the map would keep the first entry and
  // drop the second without notice.
  static const HelpTexts texts{
      {"outlook-no-mailbox",
       {"Signed in to Outlook, but no mailbox opened",
        R"~(The server accepted the sign-in and then refused to hand over a mailbox, answering `NO User is authenticated but not connected`. The credential is fine. One of three things is in the way, here in order of likelihood.

**IMAP is switched off.** A personal Outlook mailbox comes with IMAP turned off. Turn it on in Outlook's web mail under Settings → Mail → Forwarding and IMAP with the switch “Let devices and apps use IMAP”, then press *Save*. A Microsoft 365 work account needs nothing here.

**The address is an alias.** The mailbox can be filed under another alias than the one you signed in with. Vellumbox already retries with the address the provider reports for the sign-in. If that does not help, look up the primary alias on the alias page of your Microsoft account and put it into the account's *Address* field; the sign-in itself stays as it is.

**There is no mailbox behind the account.** A Microsoft 365 account without an Exchange Online licence signs in perfectly well and has nothing to fetch. Whether the account has that licence is shown in the Microsoft 365 admin centre.

A shared mailbox looks exactly the same: it cannot sign in on its own. Sign in with a licensed account that has access to it, and put the shared address into the *Address* field.)~"}},
      {"gmail-sign-in",
       {"Gmail refuses the password",
        R"~(Google no longer accepts the account password from mail programs. There are two ways in, and Vellumbox supports both.

**Sign in at Google.** Choose Gmail on the address step and sign in on Google's own page. Nothing is typed into Vellumbox, and the archive renews its own access afterwards, so scheduled collection keeps working without you. This needs a client ID that you register for Vellumbox with Google.

**Registering a client ID.** In the Google Cloud Console, create a project, turn on the Gmail API, fill in the OAuth consent screen, and create an OAuth client ID of the type *Desktop app*. Enter the client ID in *Settings*, *Sync*, under *Signing in with Google and Microsoft*. Outlook.com works the same way with an app registration in Microsoft Entra: a public client for *Mobile and desktop applications* with the redirect address `http://localhost` and the permission `IMAP.AccessAsUser.All`; its application (client) ID goes into the Microsoft field. Without a client ID the sign-in step says that one is missing, and the account signs in with an app password instead.

**An app password.** With two-factor authentication turned on, Google issues a sixteen-character password for one application. Enter it as the password, with Google's IMAP server `imap.gmail.com` and port 993. It is not your account password, and it can be revoked on its own at any time without touching anything else.

Either way, IMAP must also be allowed in Gmail's own settings, under *Forwarding and POP/IMAP*.)~"}},
      {"scheduled-collection",
       {"Collecting mail automatically",
        R"~(An archive that is filled only when somebody presses a button has gaps, and a gap looks exactly like weeks in which nobody wrote. Under *Accounts*, at the top, set the archive to collect by itself: every hour, every day at a set time, or every week on a set day.

The collection is run by the system's scheduler (a systemd user timer), whether or not Vellumbox is open. The computer only has to be switched on and you logged in; a run that fell due while the computer slept happens once when it wakes.

When a window has the archive open, that window collects, as it would any collection. Otherwise a background copy of Vellumbox collects and quits. Either way the outcome — how many messages, which account failed and why — is written into the audit chain, and the last run is shown on the *Accounts* page.

The job has to sign in without you: with a password saved in the keyring, or with the Gmail or Outlook sign-in that Vellumbox renews by itself. An account whose password is asked for each time cannot be collected unattended, so save its password.

The schedule travels with the archive; the job stays with the computer. On another computer the *Accounts* page says that this computer has no job for the archive yet, and *Apply* creates one. *Run Now* starts the job exactly as the scheduler would.

**Copies of the archive.** A copy counts as the same archive. A computer has one job for it, collecting into the copy the schedule was applied from. Another copy's *Accounts* page says so and names the copy that is collected, offers no *Run Now*, and switching automatic collection off there affects only that copy. Pressing *Apply* there moves the job to it. An archive that was moved rather than copied, and a program that was moved, take the job along the next time the archive is opened.)~"}},
      {"searching",
       {"Finding a message",
        R"~(Words typed into the search field are looked for in the subject, the people and the text of every message.

A word is found in each of its spellings: **Müller** finds Müller, Mueller and Muller; **Mueller** finds Mueller and Müller; **Muller** finds Muller and Müller. ä, ö and å work the same way (ae, oe, aa); ß, æ and ø find and are found by ss, ae and oe. Other accents may be left out: **Geneve** finds Genève. A word on its own also finds longer words that begin with it; words in quotation marks are found only side by side, in that order.

A word before a colon narrows the search to one part of the message: **from:anna@example.com**  **to:legal**  **subject:"annual report"**  **folder:INBOX**  **filename:contract.pdf**  **participant:anna@example.com**

**after:2024-01-01**  **before:2024-07-01**  **year:2023**  **larger:2mb**  **smaller:100kb**  **has:attachment** — dates are written year-month-day, sizes like 2mb or 100kb.

A message is also found by the digest printed on its export and in the control report: paste the whole SHA-256 line, or its first sixteen characters, into the field, or write it after `sha256:`.

`flag:seen`, `flag:flagged`, `flag:answered` and `flag:draft` ask what the mail server had marked. A message can therefore be read in one mailbox and unread in a copy of it.

`header:` with a field name asks whether a header field is present; with a quoted field and value, such as `header:"x-spam-flag: YES"`, it asks what the field says.

Header searching works on mail collected since this version. Older mail needs the catalog rebuilt once with *Archive → Rebuild Catalog from Pack Files…*, which changes nothing in the archive and takes a few minutes.

Terms combine with `AND`, `OR`, `NOT` and brackets.

**from:anna@example.com AND (subject:invoice OR subject:offer) NOT flag:seen** finds Anna's unread invoices and offers.

All of this works the same way in a smart folder, which is the same query kept under a name in the sidebar and counted again as mail arrives.)~"}},
      {"compression",
       {"Which compression to choose",
        R"~(There are three settings, and the difference between them is not mainly speed. **Fast** writes one codec and compares nothing. **Balanced** also tries a second codec on records large enough for it to matter, and reads back just as fast. **Smallest** compresses messages together in blocks of four megabytes with LZMA.

Measured over a mail-shaped corpus, Balanced reaches 31.9% of the uncompressed size, Smallest one message at a time 28.9%, and Smallest in blocks 20.8%. Blocks win because mail repeats itself between messages — headers, signatures, quoted earlier messages — far more than within one.

The cost is paid when reading: opening a message decompresses its whole block, which takes about a tenth of a second. The block then stays open, so a thread or a page of search results usually pays it once. That is right for an archive opened rarely, and wrong for a mailbox in daily use.

**An archive that offers erasure under GDPR Art. 17 keeps one record per message, whatever this setting says, because erasure destroys the content key of one message.**

A change applies to mail collected from then on. What is already stored keeps its codec, because a sealed pack's digest is in the audit chain.

To store everything another way, *Archive → Convert to Another Format…* writes a second archive and leaves the first one untouched.)~"}},
      {"audit-chain",
       {"What the audit chain proves — and what it does not",
        R"~(Every act in the archive — a message ingested, a tag applied, a policy changed, an erasure — is one journal entry that carries the digest of the entry before it. Changing or removing an entry makes every later entry fail verification. The journal lives outside the database and survives its loss.

Seals are taken periodically: a signature over the head of the chain and the number of entries, which proves the chain's content at that moment. With a time-stamping authority configured, a seal also carries the authority's token, an attestation by a third party of when the seal existed.

**What it does not prove.** It does not prove that a message is what a mail server delivered. That holds only for messages received as messages. Mail rebuilt from an Outlook store (OLM, PST, OST) is a faithful rendering, and its digest is the rendering's. The compliance report keeps the two apart under “Message provenance”.

A verification reads the chain and the seals again. A deep verification also reads every message back out of the pack files and hashes it again, which would catch a damaged disk.)~"}},
      {"erasure",
       {"Erasing a message, and when you may not",
        R"~(Erasure destroys the content key of one message. The pack bytes stay where they are and the audit chain stays intact, but the body can no longer be read by anybody, and the erasure itself becomes an entry in the chain, with its reason.

It needs an archive that stores its messages encrypted. An archive created without GDPR erasure refuses the request rather than quietly doing nothing. The setting is part of the retention policy.

**A retention duty outranks a request.** A message inside its statutory retention period, or under a legal hold, is not erased on request (Swiss OR 958f, the German GoBD, Art. 17(3) GDPR). The dialog says how many of the selected messages are affected; overriding that is the decision of whoever signs it off.

Disposal at the end of a retention period is a different act: it is reviewed, confirmed by a person and never automatic. No setting deletes mail on a timer.)~"}},
      {"outlook-import",
       {"Importing from Outlook (OLM, PST, OST, MSG)",
        R"~(All four formats are recognised by themselves: choose the file, or a folder of `.msg` files, under *Import*, or open the file with Vellumbox and the import opens with it already chosen.

None of these formats keeps the message a server delivered: OLM keeps XML fields, and PST, OST and MSG keep MAPI properties. Vellumbox builds a faithful rendering of each message and marks it as such — in the database, in the audit chain, in the compliance report under “Message provenance”, and in the message itself with the header `X-Vellumbox-Origin`.

A message too damaged to read counts as failed. An attachment that could not be read, or that Outlook kept only as a link to a file on a share or as an embedded object, is named together with the reason in an `X-Vellumbox-Missing-Attachment` header.

Where Outlook kept `PidTagTransportMessageHeaders`, those headers are used as they stand, so the Received chain, the Message-ID and any DKIM signature survive. Only the headers that describe the re-encoded body are replaced.

A `.msg` file is one saved message. HTML wrapped inside an RTF body is unwrapped.

Importing the same file twice produces the same bytes, so the second import is recognised as duplicates within one version of Vellumbox. Stores imported by earlier versions, which left out PST and OST attachments and much HTML, are stored again beside the earlier copies, which stay.

An OST is an offline copy; where the mailbox is still reachable, collecting from the server gives the messages as they were delivered. OST files of Outlook 2013 and later, with 4 KB pages and compressed blocks, are read from a published description, as are older OSTs and the PSTs of every Outlook since 2003. A file of Outlook 2002 or earlier is refused by name.)~"}},
      {"restore",
       {"Getting a message back into a mail program",
        R"~(**Back to the server it came from.** Right-click a message, choose *Restore to the Mail Server…*, then the account and the mailbox. The archived bytes are appended with their delivery time, so the message sorts where it belongs. Where the server reports the number it gave the copy, the next collection knows it and leaves it alone.

This is the only place where Vellumbox writes to a mail server. Every restored message becomes an audit entry naming the server and the mailbox, and nothing in the archive changes.

**As a file.** Drag a message to the file manager or to the desktop, or use *Save as .eml…*; either gives an `.eml` file with exactly the bytes the archive holds. Most mail programs open such a file directly.

**Into a mail program by dragging.** Some mail programs, Apple Mail among them, refuse `.eml` files dropped on their mailboxes. For those, restoring to the server, or importing an mbox export through the program's own import, are the ways in.)~"}},
      {"archive-on-disk",
       {"The archive on disk, and backing it up",
        R"~(An archive is one folder whose name ends in `.vellumbox`. It holds the pack files with the messages, the audit journal, the seals, and a database that is only an index.

**Copy it while it is closed.** A copy taken while the archive is open can catch the database in the middle of a write. Closing the window checkpoints the database, so the folder is complete and still.

**The database is not the record.** If it is lost or damaged, the messages, their keys and the legal holds are all still there. *Archive → Rebuild Catalog from Pack Files…* reconstructs the index from the pack files and keeps the old database beside it.

**The keys come back by a merge.** When `keys/content-keys.sqlite` lacks keys (a damaged disk, a copy taken while the archive was open), the archive still opens, names the messages it cannot read, and goes on taking mail. *Archive → Merge Key Store Backup…* adds the keys a backup of that file holds that the archive lacks and replaces none, so nothing stored since the backup is lost. Never copy a backup over the file itself.

**Network volumes.** SMB shares and synchronising folders can lose the file lock, and two programs writing to one archive is the one thing the format cannot repair. Keep the archive on a local disk and back the folder up.

**A copy on a locked disk.** An archive kept where nothing can be written opens read-only. It can be read, searched, verified, printed and exported; nothing is recorded in its journal, and the window says so beside the archive's name.

Sealed pack files are marked immutable in the file system when write protection is on. A backup tool can copy them but cannot change them in place.)~"}},
      {"brackenfield",
       {"Support from Brackenfield",
        R"~(Vellumbox is made by Brackenfield AG in Switzerland. Beyond the program itself, Brackenfield helps firms that have to keep mail as evidence.

**Support.** Write to `support@brackenfield.ch` with what you were doing, what you expected and what happened instead. The version and build number under *Help → About Vellumbox* help us find the cause quickly. Never send a password or a key; we will never ask for one.

**Setting up an archive.** We help choose the regimes, the retention periods and the compression for your firm, set up collection for every mailbox, and bring in old mail from Outlook stores and mailbox files.

**Audits and reviews.** We explain to auditors and courts what the audit chain, the seals and the compliance report prove, and help you prepare the evidence they ask for.

**Training.** Short sessions for the people who search, hold, export and erase mail, on your own archive.

More about all of this is on brackenfield.ch.)~"}},
  };
  // Returns a reference to a table that lives until the program ends. Keys, titles and bodies are
  // views of string literals, so they outlast any caller, and buildArticles() copies what it needs
  // into strings of its own.
  return texts;
}

}  // namespace vb::helptexts
