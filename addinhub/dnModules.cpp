/*
 * Loads, finds and unloads the suite's tool libraries by their index in one table, and remembers
 * the loaded ones in a text list such as "3,7,". LoadToolLibrary and UnloadToolLibrary work on the
 * module directly, while LoadLibraryThroughHost and UnloadLibraryThroughHost leave that to the
 * host; both pairs keep the same list. A library must be unloaded the way it was loaded, which
 * ReleaseToolLibraries does for the whole suite.
 */
#include "addinhub/dnModules.h"

#include "addinhub/dnldrApp.h"
#include "frameworkbase/dnStrtok.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Module.h"

// The position is the module index used throughout, so the order must match the dnMod constants:
// WallGauge is 7 and BendOrder 11. New entries belong at the end.
const dnModuleInfo g_dnModules[dnModuleCount] = {
    {L"ShapeDiffCtl", L"ShapeDiffCtl.ocx", true},   {L"FeatureCompareCtl", L"FeatureCompareCtl.ocx", true},
    {L"SimplifyCtl", L"SimplifyCtl.ocx", true},     {L"ShapeAudit", L"ShapeAudit.dll", false},
    {L"FilterPickCtl", L"FilterPickCtl.ocx", true}, {L"FeatureBrushCtl", L"FeatureBrushCtl.ocx", true},
    {L"DocsDiffCtl", L"DocsDiffCtl.ocx", true},     {L"WallGauge", L"WallGauge.dll", false},
    {L"NoteReplace", L"NoteReplace.dll", false},    {L"MirrorAudit", L"MirrorAudit.dll", false},
    {L"BomDiffCtl", L"BomDiffCtl.ocx", true},       {L"BendOrder", L"BendOrder.dll", false},
};

namespace dnldr {

namespace {

using StartUp = int (*)(IDispatch*);
using Probe = int (*)();

// The one list shared by all functions here, created on first use. Each entry is an index followed
// by a comma, the last one included.
CString& List() {
    static CString list;
    return list;
}

bool ValidIndex(int index) {
    return index >= 0 && index < dnModuleCount;
}

/// The module file exists, under the platform's name of the Windows file name.
bool ModuleFileExists(int index) {
    if (!ValidIndex(index))
        return false;
    CString path = ModulePath(index);
    // The platform maps ".dll"/".ocx" to ".so" when loading; the file on disk is the ".so".
    int dot = path.ReverseFind(L'.');
    // For example "WallGauge.dll" is looked up as "WallGauge.so".
    CString onDisk = (dot < 0 ? path : path.Left(dot)) + L".so";
    DWORD attributes = GetFileAttributesW(onDisk.GetString());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CString Entry(int index) {
    CString entry;
    entry.Format(L"%d,", index);
    return entry;
}

/// Deletes the first entry of `index` (not a longer number ending in the same digits).
void RemoveEntry(int index) {
    const CString entry = Entry(index);
    // With the list "10,0," and index 0, the entry "0," is first found at 1, inside "10,". The
    // character before it is no comma, so the search goes on and finds the real entry at 3.
    // Position 0 needs no such test.
    int at = List().Find(entry);
    while (at > 0 && List().GetAt(at - 1) != L',')
        at = List().Find(entry, at + 1);
    if (at >= 0)
        List().Delete(at, entry.GetLength());
}

IKelvane* Host() {
    dnldrApp* app = GetLoaderApp();
    return app ? app->GetHostApp() : nullptr;
}

} // namespace

CString ModulePath(int index) {
    dnldrApp* app = GetLoaderApp();
    if (!app || !ValidIndex(index))
        return CString();
    return app->GetLoaderFolder() + g_dnModules[index].file;
}

bool IsListed(int index) {
    // Compares whole tokens, so "10," does not count as an entry for 0 or 1.
    dnStrtok tokens(List(), L",");
    CString wanted;
    wanted.Format(L"%d", index);
    for (int i = 0; i < tokens.GetCount(); ++i)
        if (tokens.GetToken(i) == wanted)
            return true;
    return false;
}

const CString& LoadedLibraries() {
    return List();
}

int LoadToolLibrary(int index) {
    if (!ModuleFileExists(index))
        return -1;
    // A listed library is not loaded again, which keeps it at one reference and its start-up
    // export at one call; UnloadToolLibrary gives back just that one.
    if (IsListed(index))
        return 2;
    HMODULE module = LoadLibraryW(ModulePath(index).GetString());
    if (!module)
        return 0;
    // The start-up export is optional, and its result does not affect the listing. The host passed
    // to it is null when the loader has none.
    if (auto start = reinterpret_cast<StartUp>(GetProcAddress(module, "InitUserDLL3")))
        start(Host());
    List() += Entry(index);
    return 0;
}

int LoadLibraryThroughHost(int index) {
    IKelvane* host = Host();
    if (!ModuleFileExists(index) || !host)
        return -1;
    BSTR path = SysAllocString(ModulePath(index).GetString());
    // Starts at a value that does not count as loaded, so a call that fails without setting it
    // adds nothing to the list.
    LONG status = 1;
    host->LoadAddIn(path, &status);
    SysFreeString(path);
    // Both 0 and 2 count as loaded, and the list check prevents a second entry, of which
    // RemoveEntry would delete only one.
    if ((status == 0 || status == 2) && !IsListed(index))
        List() += Entry(index);
    return status;
}

int UnloadToolLibrary(int index) {
    if (!ModuleFileExists(index) || !IsListed(index))
        return -1;
    // The lookup adds no reference, so this releases the one taken by LoadToolLibrary.
    if (HMODULE module = FindLoadedModule(index))
        FreeLibrary(module);
    RemoveEntry(index);
    return -1;
}

int UnloadLibraryThroughHost(int index) {
    IKelvane* host = Host();
    if (!ModuleFileExists(index) || !host)
        return -1;
    BSTR path = SysAllocString(ModulePath(index).GetString());
    LONG status = 1;
    host->UnloadAddIn(path, &status);
    SysFreeString(path);
    // The entry goes whatever the host answered; when there is none, nothing changes.
    RemoveEntry(index);
    return status;
}

HMODULE FindLoadedModule(int index) {
    if (!ValidIndex(index))
        return nullptr;
    return GetModuleHandleW(g_dnModules[index].name);
}

int ProbeAutomationObject(int index) {
    if (!ValidIndex(index))
        return 0;
    // Asks only a library that is already loaded. One that is absent or lacks the export answers
    // 0, which ExitUserDLL reads as no objection to unloading.
    HMODULE module = GetModuleHandleW(g_dnModules[index].file);
    if (!module)
        return 0;
    auto probe = reinterpret_cast<Probe>(GetProcAddress(module, "HasAutomationObject"));
    return probe ? probe() : 0;
}

void ReleaseToolLibraries() {
    // These four are the libraries RunLibraryCommand loads directly; those not listed are skipped.
    for (int index : {dnModShapeAudit, dnModWallGauge, dnModNoteReplace, dnModMirrorAudit})
        UnloadToolLibrary(index);
    UnloadLibraryThroughHost(dnModBendOrder);
}

void ResetLoadedLibrariesForTests() {
    List().Empty();
}

} // namespace dnldr
