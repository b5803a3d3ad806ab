// kelvane-examples FOLDER: writes the shipped example documents into FOLDER (run by the build).
#include "host/app/Examples.h"
#include "platform/base/Utf.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kelvane-examples FOLDER\n";
        return 2;
    }
    std::wstring message;
    if (!kv::host::WriteExamples(kv::FromUtf8(argv[1]), &message)) {
        std::cerr << "kelvane-examples: " << kv::ToUtf8(message) << "\n";
        return 1;
    }
    return 0;
}
