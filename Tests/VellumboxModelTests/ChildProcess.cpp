/*
 * Lets the test program play a second process: the first argument selects the part, and the
 * returned number is that part's exit code. A part given the wrong number of arguments counts as
 * no part at all.
 */
#include "VellumboxModelTests/ChildProcess.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/HeadlessCollection.h"
#include "VellumboxApp/Model/RunningInstance.h"

namespace vb::testing {

std::optional<int> runChildMode(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  const std::string mode = argv[1];
  if (mode == holdArchiveMode && argc == 3) {
    MailArchive archive(argv[2], false);
    // The flush matters: output to a pipe is buffered, and a parent waiting for this word would
    // see nothing while the loop below blocks.
    std::cout << "ready" << std::endl;
    std::string line;
    // Blocks until the parent closes the input; the archive stays open because it lives in this
    // scope.
    while (std::getline(std::cin, line)) {
    }
    return 0;
  }
  if (mode == scheduledSyncMode && argc == 5) {
    HeadlessCollection::Options options;
    options.handoffTimeout = std::chrono::duration<double>(std::stod(argv[3]));
    options.pollInterval = std::chrono::duration<double>(std::stod(argv[4]));
    return HeadlessCollection::run(argv[2], options);
  }
  if (mode == secondStartMode) {
    QCoreApplication app(argc, argv);
    QStringList paths;
    for (int i = 2; i < argc; ++i) paths << QString::fromLocal8Bit(argv[i]);
    RunningInstance instance;
    return instance.becomeTheRunningInstance(paths) ? 0 : 3;
  }
  return std::nullopt;
}

}  // namespace vb::testing
