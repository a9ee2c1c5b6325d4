// Runs a fuzz target once on every file under the folders named on the command line
// (its seeds and the reproducers of faults found before) and on the large hand-made
// inputs, without libFuzzer: the ordinary test build keeps fixed faults fixed this way.
// The name of each input goes to stderr before it runs, so a crash or a time-out shows
// which one it was.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "LargeInputs.h"

namespace {

void run(const std::string& name, const std::string& bytes) {
  std::cerr << name << " (" << bytes.size() << " bytes)" << std::endl;
  // A copy of exactly the input's size, so that AddressSanitizer sees any read past it.
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  LLVMFuzzerTestOneInput(copy.data(), copy.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t runs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path folder = argv[i];
    if (!std::filesystem::is_directory(folder)) continue;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (!in.good() && !in.eof()) {
        std::cerr << "cannot read " << file << "\n";
        return 1;
      }
      run(file.string(), bytes);
      ++runs;
    }
  }
  for (const auto& [name, bytes] : vb::fuzz::largeInputs()) {
    run("large input " + name, bytes);
    ++runs;
  }
  std::cout << "replayed " << runs << " inputs\n";
  return 0;
}
