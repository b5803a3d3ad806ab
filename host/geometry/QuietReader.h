// Keeps a reader's diagnostics off the terminal while it runs: the caller reports failures itself.
// OCCT's readers write both through the default messenger and straight to std::cout.
#pragma once

#include <Message.hxx>
#include <Message_Messenger.hxx>

#include <iostream>
#include <streambuf>

namespace kv::host {

class QuietReader {
public:
    QuietReader()
        : messenger_(Message::DefaultMessenger()), saved_(messenger_->Printers()),
          out_(std::cout.rdbuf(&discard_)) {
        messenger_->ChangePrinters().Clear();
    }
    ~QuietReader() {
        std::cout.rdbuf(out_);
        messenger_->ChangePrinters() = saved_;
    }
    QuietReader(const QuietReader&) = delete;
    QuietReader& operator=(const QuietReader&) = delete;

private:
    /// A stream buffer that accepts and drops everything.
    struct Discard : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
    };

    Handle(Message_Messenger) messenger_;
    Message_SequenceOfPrinters saved_;
    Discard discard_;
    std::streambuf* out_;
};

} // namespace kv::host
