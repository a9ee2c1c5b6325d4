// Texts that lower layers hand to the window in English — the compression choices and their
// explanations, the requirement notes of the regimes, the names of the built-in retention
// classes — marked here for the translation files; the window looks them up with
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
                 "Unveränderbarkeit, Integritätsnachweis und Lesbarkeit über 10 Jahre; Aufbewahrung auf "
                 "unveränderbaren Datenträgern oder mit gleichwertigem technischem Schutz (GeBüV Art. 9)."),
    VB_TRANSLATE("Vellumbox",
                 "Nachvollziehbarkeit, Vollständigkeit, Unveränderbarkeit und maschinelle Auswertbarkeit; "
                 "Verfahrensdokumentation erforderlich."),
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
