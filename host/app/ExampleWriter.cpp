// kelvane-examples FOLDER [INSTALL]: writes the shipped example documents into FOLDER and, with
// INSTALL, the drawing template and sheet formats into that installation folder (run by the build).
#include "host/app/Examples.h"
#include "platform/base/Utf.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: kelvane-examples FOLDER [INSTALL]\n";
        return 2;
    }
    std::wstring message;
    if (!kv::host::WriteExamples(kv::FromUtf8(argv[1]), &message) ||
        (argc == 3 && !kv::host::WriteDrawingSupport(kv::FromUtf8(argv[2]), &message))) {
        std::cerr << "kelvane-examples: " << kv::ToUtf8(message) << "\n";
        return 1;
    }
    return 0;
}
