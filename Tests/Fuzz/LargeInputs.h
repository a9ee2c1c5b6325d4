#pragma once
// Large hand-made inputs fed to every target besides its seeds: about 64 KB of nesting,
// repetition and long runs of one character, shaped after the syntaxes our readers
// take (JSON, MIME, HTML, addresses, encoded words, DER, mbox). The fuzzer rarely grows
// an input that far by itself, and that is where stack overflows and quadratic time hide.
#include <string>
#include <utility>
#include <vector>

namespace vb::fuzz {

// (name, bytes) pairs; the names are usable as file names.
std::vector<std::pair<std::string, std::string>> largeInputs();

}  // namespace vb::fuzz
