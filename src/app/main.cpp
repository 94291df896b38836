#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/CommandLine.h"
#include "app/Game.h"
#include "progress/ProgressCommand.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // glibc raises its threshold for giving big blocks their own pages each time one is freed, so
    // the blocks of a few hundred KB that the GL driver and the picture loader free again and again
    // end up in the heap, where their pages stay resident: a level holds about 1.4 MB more.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    Options options;
    try {
        options = ParseCommandLine(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << "bonerally: " << e.what() << "\n" << UsageText();
        return 2;
    }
    if (options.help) {
        std::cout << HelpText();
        return 0;
    }
    if (options.version) {
        std::cout << VersionText() << "\n";
        return 0;
    }
    if (!args.empty() && args[0] == "progress") return RunProgressCommand(options.progressCommand, std::cout, std::cerr);
    return RunGame(options);
}
