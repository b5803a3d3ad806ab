// The rich-edit control library: its application object, class list and registration exports.
#include "RichNoteIds.h"
#include "dnKvRichNoteCtl.h"

#include "platform/mfc/window/ControlModule.h"

namespace {

kv::mfc::ControlModule<dnKvRichNoteCtl> g_module(
    L"RichNoteCtl.tlb",
    {kv::mfc::ControlAndPage{
        kv::mfc::ControlRegistration(CLSID_RichNoteCtl, L"DNKVRICHNOTECTL.RichNoteCtlCtrl.1",
                                     L"dnKvRichNoteCtl Control", LIBID_RICHNOTECTLLib, L"1.0",
                                     IDB_RICHNOTECTL),
        kv::mfc::ServerRegistration(CLSID_RichNoteCtlPropPage, L"DNKVRICHNOTECTL.RichNoteCtlPropPage.1",
                                    L"RichNoteCtl Property Page")}},
    // The bare automation class: an object with no window and no members.
    {kv::mfc::ServerRegistration(CLSID_CxRichNoteCtl, L"CxRichNoteCtl.CRichNoteCtl", L"CxRichNoteCtl")});

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_module.factories)
