/*
 * Compares two file names with an ICU collator set up for the user's default locale. The collator
 * is created on a thread's first comparison and kept for that thread's later ones. When it cannot
 * be created, or a comparison fails, the names are compared byte by byte instead, so the caller
 * gets an answer either way and sees no error.
 */
#include "VellumboxApp/Support/FileNameOrder.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <memory>

namespace vb {

// Names that differ only in letter case give 0, such as "Notes" and "notes", so zero does not mean
// the names are identical. A caller that needs a fixed order among such names has to add its own
// tie-break.
int compareFileNames(std::string_view a, std::string_view b) {
  // ICU functions do nothing when handed a status that already holds a failure, so it has to start
  // at U_ZERO_ERROR on every call.
  UErrorCode status = U_ZERO_ERROR;
  // A collator per thread: ICU collators are not safe to share while comparing.
  thread_local const std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode made = U_ZERO_ERROR;
    // createInstance hands ownership to the caller, so the pointer goes straight into a
    // unique_ptr. The default locale is read here once per thread; a later change of it does not
    // reach a collator that already exists.
    std::unique_ptr<icu::Collator> created(icu::Collator::createInstance(icu::Locale::getDefault(), made));
    // The empty pointer is kept like a real collator: this thread does not try again and uses the
    // byte order from then on.
    if (U_FAILURE(made)) return std::unique_ptr<icu::Collator>();
    // Secondary strength compares base letters and accents but leaves out case, which is a
    // tertiary difference: "a" equals "A" while "a" and "á" still differ.
    created->setStrength(icu::Collator::SECONDARY);
    // Makes a run of digits count by its value; without it "file10" would sort before "file2",
    // because "1" comes before "2".
    created->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, made);
    return created;
  }();
  if (!collator) return a.compare(b);
  // Lengths are passed along with the pointers because a string_view need not end in a null byte.
  const UCollationResult result = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                        icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return a.compare(b);
  // ICU's result is -1, 0 or 1 and converts directly to the sign the caller expects.
  return result;
}

}  // namespace vb
