// kelvane: the host program.
#include "host/app/KelvaneCommand.h"

#include <iostream>

// argv[0], the program's own name, is not among the arguments.
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return kv::host::RunKelvane(arguments, std::cout, std::cerr);
}
