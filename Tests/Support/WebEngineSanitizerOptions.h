#pragma once
// Sanitizer settings for a program that runs Qt WebEngine (Chromium); include it in the
// one file of the program that holds main().
//
// Chromium frees some of its own objects through a base of another size, which
// AddressSanitizer reports as a new-delete type mismatch; that check cannot be limited to
// one library, so it is off in such a program only (every other program of the sanitizer
// build keeps it). What Qt WebEngine leaves allocated at exit (its profile's internals) is
// its own, and fontconfig keeps its font lists until the process ends, as Qt PDF's view keeps
// its scroller and render thread; any other leak is reported.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\nleak:QScroller::grabGesture\n"
         "leak:QPdfPageRenderer::setRenderMode\n";
}
