// Texts that lower layers hand to the window in English — the compression choices and their
// explanations, the requirement notes of the regimes, the names of the built-in retention
// classes, how a mail service signs in, the kinds of containers and their notes, what each
// part of an archive's folder holds, how a mail server's refusal of a sign-in or a failed
// connection is explained — marked here for the translation files; the window looks them up
// with translated() like its own (a name the user gave a class has no entry and stays as
// typed).
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

// Registers, for the translation files, the English sentences that lower layers hand up to the
// window. No code in this file reads the table; marking each literal is its whole effect, and
// maybe_unused stops the warning that would otherwise follow. The English text is the lookup key,
// so it must match the lower layer's wording to the character: change a dash or a blank on one
// side only and that sentence stays English. Adjacent literals join into one key, so the blank
// closing each piece counts. Texts taking several values number them (%1$@, %2$@), so a
// translation may reorder them.
[[maybe_unused]] constexpr const char* engineTexts[] = {
    VB_TRANSLATE("Vellumbox", "Fast — quickest to collect"),
    VB_TRANSLATE("Vellumbox", "Balanced — default, and quick to read"),
    VB_TRANSLATE("Vellumbox", "Smallest — for archives kept rather than read"),
    VB_TRANSLATE("Vellumbox",
                 "One codec, no comparison. Collecting is as quick as the connection allows and the "
                 "archive is a few per cent larger than it need be."),
    VB_TRANSLATE("Vellumbox",
                 "Tries a second codec on records large enough for it to matter, and reads as fast as "
                 "Fast does. Right for a mailbox somebody still works in."),
    VB_TRANSLATE("Vellumbox",
                 "Compresses messages together rather than one at a time, in blocks of four megabytes, "
                 "with LZMA — the algorithm behind xz. Mail repeats itself between messages far more "
                 "than within one, and a message compressed on its own cannot use any of that: measured "
                 "over a mail-shaped corpus this reaches a fifth of the original where one record per "
                 "message reaches a bit under a third. The cost is paid on reading: opening a message "
                 "decompresses its whole block, about a tenth of a second, for as long as the archive "
                 "exists. Right for a mailbox archived because it must be and opened once a decade; "
                 "wrong for one in daily use. An archive that offers erasure under GDPR Art. 17 keeps "
                 "one record per message whatever this says, because a key can only be destroyed for a "
                 "message that was stored on its own."),
    VB_TRANSLATE("Vellumbox",
                 "Selective erasure of personal data must remain possible without destroying the integrity of the "
                 "remaining record set."),
    VB_TRANSLATE("Vellumbox",
                 "WORM storage, duplicate copy stored separately, downloadable index, and access for the designated "
                 "examining authority."),
    VB_TRANSLATE("Vellumbox", "Business correspondence"),
    VB_TRANSLATE("Vellumbox", "Accounting voucher"),
    VB_TRANSLATE("Vellumbox", "Contract"),
    VB_TRANSLATE("Vellumbox", "Personnel record"),
    VB_TRANSLATE("Vellumbox", "Transient / no statutory duty"),
    VB_TRANSLATE("Vellumbox", "Another provider"),
    VB_TRANSLATE("Vellumbox", "Sign in on %@'s own page. No password is entered here."),
    VB_TRANSLATE("Vellumbox", "Your ordinary mailbox password. The server is filled in below."),
    VB_TRANSLATE("Vellumbox", "Needs a password made for this program. Your account password will be refused."),
    VB_TRANSLATE("Vellumbox", "Reached only through the program %@ provides for it, running on this computer."),
    VB_TRANSLATE("Vellumbox", "Enter the server, port and password from your provider."),
    VB_TRANSLATE("Vellumbox", "ZIP archive"),
    VB_TRANSLATE("Vellumbox", "TAR archive"),
    VB_TRANSLATE("Vellumbox", "7-Zip archive"),
    VB_TRANSLATE("Vellumbox", "RAR archive"),
    VB_TRANSLATE("Vellumbox", "Unrecognised container"),
    VB_TRANSLATE("Vellumbox", "Unpacked from gzip."),
    VB_TRANSLATE("Vellumbox", "Unpacked from bzip2."),
    VB_TRANSLATE("Vellumbox",
                 "The gzip stream could not be decompressed: it is damaged or cut short, or unpacks to more than "
                 "256 MB."),
    VB_TRANSLATE("Vellumbox",
                 "The bzip2 stream could not be decompressed: it is damaged, or unpacks to more than 256 MB."),
    VB_TRANSLATE("Vellumbox",
                 "7-Zip archive needs a tool this app does not bundle. Open it in the application that handles it, "
                 "or save it out first."),
    VB_TRANSLATE("Vellumbox",
                 "RAR archive needs a tool this app does not bundle. Open it in the application that handles it, or "
                 "save it out first."),
    VB_TRANSLATE("Vellumbox",
                 "xz needs a tool this app does not bundle. Open it in the application that handles it, or save it "
                 "out first."),
    VB_TRANSLATE("Vellumbox",
                 "compress (.Z) needs a tool this app does not bundle. Open it in the application that handles it, "
                 "or save it out first."),
    VB_TRANSLATE("Vellumbox",
                 "The catalog of the archive %@ is damaged and cannot be read. The messages are still in the pack "
                 "files and nothing was changed. Rebuild the catalog from the pack files to repair it: Rebuild "
                 "Catalog in the window, or \u201Cvellumbox rebuild\u201D with the archive\u2019s folder."),
    VB_TRANSLATE("Vellumbox",
                 "The archive %@ has no catalog, and opened read-only it cannot be given one. Its journal records no "
                 "stored message, so nothing is lost: opened where it can be written, the archive gets a new, empty "
                 "catalog."),
    VB_TRANSLATE("Vellumbox",
                 "The database at %1$@ was not opened: it did not take the setting %2$@ (%3$@). Without it, a crash "
                 "could lose committed changes or leave deleted data readable in the file. Nothing was changed."),
    // What each part of an archive's folder holds (DiskUsage::Part::purpose).
    VB_TRANSLATE("Vellumbox",
                 "The messages and attachments themselves, compressed and content-addressed. This is the archive; "
                 "everything else can be rebuilt from it."),
    VB_TRANSLATE("Vellumbox",
                 "The database and the full-text index that make search instant. Rebuildable from the pack files."),
    VB_TRANSLATE("Vellumbox",
                 "The audit journal and the signed seals \u2014 the evidence that nothing has been altered. Not "
                 "rebuildable, and the thing an auditor asks for."),
    VB_TRANSLATE("Vellumbox",
                 "The per-message content keys. Losing these loses the messages, whatever else survives."),
    VB_TRANSLATE("Vellumbox", "The manifest, dictionaries and anything else at the top level of the archive."),
    // How a mail server's refusal of a sign-in is explained (IMAPDiagnostics).
    VB_TRANSLATE("Vellumbox", "%1$@ rejected the sign-in for %2$@."),
    VB_TRANSLATE("Vellumbox", "Wrong username or password for %1$@ at %2$@."),
    VB_TRANSLATE("Vellumbox", "%@ does not accept plain password sign-in on this connection."),
    VB_TRANSLATE("Vellumbox",
                 "The server disables password login on unencrypted connections. Use port 993 with TLS."),
    VB_TRANSLATE("Vellumbox", "This provider wants an app-specific password rather than your account password."),
    VB_TRANSLATE("Vellumbox",
                 "Gmail requires an app password (with 2-step verification on) or OAuth \u2014 your normal password "
                 "will not work."),
    VB_TRANSLATE("Vellumbox",
                 "Microsoft accounts usually need an app password, and many tenants disable basic authentication "
                 "entirely."),
    VB_TRANSLATE("Vellumbox", "Yahoo requires an app password generated in account security settings."),
    VB_TRANSLATE("Vellumbox", "Some servers want only the part before the @ as the username."),
    VB_TRANSLATE("Vellumbox", "Some servers want the full address as the username, not just the local part."),
    VB_TRANSLATE("Vellumbox", "Check for a leading or trailing space in the password."),
    VB_TRANSLATE("Vellumbox", "The server replied: %@"),
    VB_TRANSLATE("Vellumbox", "The server replied: %1$@\nAnd before that: %2$@"),
    VB_TRANSLATE("Vellumbox", "%1$@ rejected the access token for %2$@."),
    VB_TRANSLATE("Vellumbox",
                 "The access token may have expired or been withdrawn: sign in with the provider again in the "
                 "account's settings."),
    VB_TRANSLATE("Vellumbox", "The address must be the one of the account that signed in with the provider."),
    // How a failed connection to a mail server is explained (IMAPDiagnostics).
    VB_TRANSLATE("Vellumbox", "Port 993 expects TLS, but TLS is switched off here."),
    VB_TRANSLATE("Vellumbox", "Most providers only accept TLS on port 993."),
    VB_TRANSLATE("Vellumbox", "TLS is on but the port is %@; the standard TLS port for IMAP is 993."),
    VB_TRANSLATE("Vellumbox", "A mail server name is not always the website's — check it with your provider."),
    VB_TRANSLATE("Vellumbox", "Mail servers usually sit on their own name — try imap.%1$@ or mail.%2$@."),
    VB_TRANSLATE("Vellumbox", "TLS could not be established with %@."),
    VB_TRANSLATE("Vellumbox", "The certificate's host name does not match %1$@ (status %2$@)."),
    VB_TRANSLATE("Vellumbox", "Use the host name the certificate was issued for."),
    VB_TRANSLATE("Vellumbox", "The server's certificate was not accepted (status %@)."),
    VB_TRANSLATE("Vellumbox", "The certificate may be self-signed, expired, or issued for a different host name."),
    VB_TRANSLATE("Vellumbox",
                 "If you know the server and accept the risk, retry with certificate validation switched off."),
    VB_TRANSLATE("Vellumbox", "The server did not complete a TLS handshake (status %@)."),
    VB_TRANSLATE("Vellumbox", "Port %@ may be plaintext IMAP. Port 143 usually is; 993 is the TLS port."),
    VB_TRANSLATE("Vellumbox", "TLS handshake failed (status %@)."),
    VB_TRANSLATE("Vellumbox",
                 "If the server only offers STARTTLS on port 143, use port 993 instead — this client does not "
                 "upgrade a live connection."),
    VB_TRANSLATE("Vellumbox", "No answer from %@."),
    VB_TRANSLATE("Vellumbox",
                 "The connection was opened but nothing came back before the timeout — typically a firewall dropping "
                 "the packets rather than refusing them."),
    VB_TRANSLATE("Vellumbox", "Check whether a firewall or VPN is filtering this port."),
    VB_TRANSLATE("Vellumbox", "Try the same host and port from another network."),
    VB_TRANSLATE("Vellumbox", "Check the port number — IMAP is 993 with TLS, or 143 without."),
    VB_TRANSLATE("Vellumbox", "Nothing is listening on port %1$@ at %2$@."),
    VB_TRANSLATE("Vellumbox", "The host answered, but it refused the connection on that port."),
    VB_TRANSLATE("Vellumbox", "%@ closed the connection immediately."),
    VB_TRANSLATE("Vellumbox", "Something answered but dropped the connection before the IMAP greeting."),
    VB_TRANSLATE("Vellumbox", "The port may be plaintext IMAP rather than TLS — try port 143 with TLS off."),
    VB_TRANSLATE("Vellumbox", "The port may expect TLS — try port 993 with TLS on."),
    VB_TRANSLATE("Vellumbox", "%@ cannot be reached from this network."),
    VB_TRANSLATE("Vellumbox", "There is no route to that host."),
    VB_TRANSLATE("Vellumbox", "Check the network connection or the VPN."),
    VB_TRANSLATE("Vellumbox", "If the server is on a company network, it may only be reachable from inside it."),
    VB_TRANSLATE("Vellumbox", "Could not connect to %@."),
    VB_TRANSLATE("Vellumbox", "Check the spelling of the server name."),
    VB_TRANSLATE("Vellumbox", "If this machine is offline or behind a captive portal, DNS will fail for everything."),
    VB_TRANSLATE("Vellumbox", "No such host: %@."),
    VB_TRANSLATE("Vellumbox", "DNS has no address for that name."),
    VB_TRANSLATE("Vellumbox", "Could not look up %@."),
    VB_TRANSLATE("Vellumbox", "The DNS lookup failed (code %@)."),
    VB_TRANSLATE("Vellumbox", "%1$@ signed in at %2$@, but no mailbox opened."),
    VB_TRANSLATE("Vellumbox", "The sign-in itself worked, so this is not the password or the token."),
    VB_TRANSLATE("Vellumbox",
                 "Most often the account has no Exchange Online mailbox — check in the Microsoft 365 admin centre "
                 "that it holds a licence that includes Exchange Online."),
    VB_TRANSLATE("Vellumbox",
                 "An alias gives this too. Use the account's primary address, which is the one the mailbox is filed "
                 "under."),
    VB_TRANSLATE("Vellumbox",
                 "IMAP can be switched off for a single mailbox. An administrator turns it back on per user, or with "
                 "Set-CASMailbox -ImapEnabled $true."),
    VB_TRANSLATE("Vellumbox",
                 "A shared mailbox is not signed in to directly: a licensed account signs in and the shared address is "
                 "entered as the mailbox to collect."),
};

}  // namespace

}  // namespace vb
