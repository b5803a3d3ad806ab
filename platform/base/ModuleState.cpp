/*
 * Tracks which module's state is current, as a stack of borrowed pointers above a program-wide
 * default. While the stack is empty, CurrentModuleState falls back to that default. Pushes and
 * pops must pair up, which ModuleStateScope does through its constructor and destructor.
 */
#include "platform/base/ModuleState.h"

#include <link.h>

namespace kv {
namespace {

// Starts at a blank built-in state, so the pointer is not null even before SetProgramModuleState
// runs; that function ignores null to keep it so.
ModuleState*& ProgramStatePointer() {
    static ModuleState fallback;
    static ModuleState* state = &fallback;
    return state;
}

std::vector<ModuleState*>& Stack() {
    static std::vector<ModuleState*> stack;
    return stack;
}

} // namespace

ModuleState* ProgramModuleState() {
    return ProgramStatePointer();
}

void SetProgramModuleState(ModuleState* state) {
    if (state)
        ProgramStatePointer() = state;
}

bool IsProgramAddress(const void* address) {
    struct Query {
        ElfW(Addr) address;
        bool inProgram = false;
    } query{reinterpret_cast<ElfW(Addr)>(address)};
    // The executable is always the first object reported.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* q = static_cast<Query*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                ElfW(Addr) start = info->dlpi_addr + segment.p_vaddr;
                if (segment.p_type == PT_LOAD && q->address >= start && q->address < start + segment.p_memsz)
                    q->inProgram = true;
            }
            // A non-zero result ends the iteration, so no shared library is examined.
            return 1;
        },
        &query);
    return query.inProgram;
}

ModuleState* CurrentModuleState() {
    auto& stack = Stack();
    return stack.empty() ? ProgramModuleState() : stack.back();
}

void PushModuleState(ModuleState* state) {
    // Null still pushes an entry, so the matching pop does not remove an outer one.
    Stack().push_back(state ? state : ProgramModuleState());
}

void PopModuleState() {
    auto& stack = Stack();
    if (!stack.empty())
        stack.pop_back();
}

} // namespace kv
