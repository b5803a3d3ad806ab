// A stand-in for the loader module as context help sees it: the exports GetKelvanePtr and
// GetRUZAddinCookie, counting their calls, and an HTML Help entry point (ordinal 15) that
// records what it was asked to show.
#include "framework/app/tests/FakeLoader.h"

#include "platform/win32/Module.h"

namespace {
FakeLoaderState g_state;
} // namespace

KV_EXPORT FakeLoaderState* KvFakeLoaderState() {
    return &g_state;
}

KV_EXPORT IKelvane* GetKelvanePtr() {
    ++g_state.hostCalls;
    return g_state.host;
}

KV_EXPORT int GetRUZAddinCookie() {
    ++g_state.cookieCalls;
    return g_state.cookie;
}

KV_EXPORT HWND KvFakeHtmlHelp(HWND, LPCWSTR file, UINT command, DWORD_PTR data) {
    ++g_state.helpCalls;
    g_state.helpFile = file ? file : L"";
    g_state.helpCommand = command;
    g_state.helpData = data;
    return nullptr;
}

KV_EXPORT_ORDINAL(15, KvFakeHtmlHelp);
