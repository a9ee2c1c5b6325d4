// Texts that lower layers hand to the window in English — the compression choices and their
// explanations, the requirement notes of the regimes, the names of the built-in retention
// classes, how a mail service signs in, the kinds of containers and their notes — marked here for the translation files; the window looks them up with
// translated() like its own (a name the user gave a class has no entry and stays as typed).
#include "VellumboxApp/Support/Localisation.h"

namespace vb {

namespace {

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
    VB_TRANSLATE("Vellumbox", "The bzip2 stream could not be decompressed: it is damaged, or unpacks to more than 256 MB."),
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
                 "The database at %1$@ was not opened: it did not take the setting %2$@ (%3$@). Without it, a crash "
                 "could lose committed changes or leave deleted data readable in the file. Nothing was changed."),
};

}  // namespace

}  // namespace vb
