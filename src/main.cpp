/*
 * Hands the arguments to RunCommandLine, whose result becomes the exit status.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return hw::app::RunCommandLine(argc, argv);
}
