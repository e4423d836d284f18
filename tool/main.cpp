#include <QCoreApplication>
#include <csignal>
#include <iostream>

#include "tool/ToolCommands.h"

// A command-line program: QCoreApplication only, so it runs without a display.
int main(int argc, char* argv[]) {
    // A reader that went away (a closed pipe) must make the write fail with a
    // message and an exit status, not end the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    return zarnith::RunTool(QCoreApplication::arguments().mid(1), std::cin, std::cout, std::cerr);
}
