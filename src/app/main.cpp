#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "progress/ProgressCommand.h"

int main(int argc, char** argv) {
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
