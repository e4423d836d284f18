#include <QCoreApplication>
#include <iostream>

#include "ToolCommands.h"

// A command-line program: QCoreApplication only, so it runs without a display.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return zarnith::RunTool(QCoreApplication::arguments().mid(1), std::cin, std::cout, std::cerr);
}
