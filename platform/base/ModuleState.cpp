#include "platform/base/ModuleState.h"

namespace kv {
namespace {

ModuleState& ProgramState() {
    static ModuleState state;
    return state;
}

std::vector<ModuleState*>& Stack() {
    static std::vector<ModuleState*> stack;
    return stack;
}

} // namespace

ModuleState* ProgramModuleState() { return &ProgramState(); }

ModuleState* CurrentModuleState() {
    auto& stack = Stack();
    return stack.empty() ? &ProgramState() : stack.back();
}

void PushModuleState(ModuleState* state) { Stack().push_back(state ? state : &ProgramState()); }

void PopModuleState() {
    auto& stack = Stack();
    if (!stack.empty())
        stack.pop_back();
}

} // namespace kv
