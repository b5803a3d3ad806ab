// The rich-edit control library: its application object, class list and registration exports.
#include "RichNoteIds.h"
#include "dnKvRichNoteCtl.h"

namespace {

class CRichNoteCtlApp : public COleControlModule {};
CRichNoteCtlApp theApp;

kv::com::ModuleFactories g_factories;
COleControlFactory<dnKvRichNoteCtl> g_control(g_factories);
kv::mfc::PlainObjectFactory g_plain(g_factories);

[[maybe_unused]] const bool g_registered = [] {
    g_factories.SetTypeLibrary(L"RichNoteCtl.tlb");
    g_factories.Add(&g_control,
                    kv::mfc::ControlRegistration(CLSID_RichNoteCtl, L"DNKVRICHNOTECTL.RichNoteCtlCtrl.1",
                                                 L"dnKvRichNoteCtl Control", LIBID_RICHNOTECTLLib, L"1.0",
                                                 IDB_RICHNOTECTL));
    g_factories.Add(&g_plain, kv::mfc::ServerRegistration(CLSID_RichNoteCtlPropPage,
                                                          L"DNKVRICHNOTECTL.RichNoteCtlPropPage.1",
                                                          L"RichNoteCtl Property Page"));
    // The bare automation class: an object with no window and no members.
    g_factories.Add(&g_plain, kv::mfc::ServerRegistration(CLSID_CxRichNoteCtl, L"CxRichNoteCtl.CRichNoteCtl",
                                                          L"CxRichNoteCtl"));
    return true;
}();

} // namespace

KV_CONTROL_MODULE_EXPORTS(g_factories)
