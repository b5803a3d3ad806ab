// The regression files of a comparison: face counts (".gdf"), volume results (".vdf") and the XML
// report that names each document's modified and unique faces by their "FaceID" attribute.
// Lines end in CR LF, as the test installations that read them expect.
#include "tools/shapediff/CDiffSet.h"

#include "framework/settings/CSettingsKey.h"
#include "host/api/IAttribute.h"
#include "host/api/IFace.h"
#include "host/api/IKelvane.h"
#include "pageframework/report/ReportEscape.h"
#include "platform/base/Format.h"
#include "platform/base/Utf.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/GdfVolumeEngine.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// GetFaceIdAttributeDef registers the definition under this name, and FaceIdText finds a face's
// instance through that definition rather than by the name.
constexpr const wchar_t* kFaceIdName = L"FaceID";
// Used both when the parameter is added to the definition and when it is read back, so the two
// uses must stay the same.
constexpr const wchar_t* kFaceIdParameter = L"ID";

/// A text file written in one go; null when it cannot be opened (the report is then skipped).
struct File {
    // Binary mode keeps the CR LF that Line appends as it is; text mode on Windows would turn it
    // into CR CR LF.
    explicit File(const CString& path) : handle(std::fopen(kv::ToUtf8(path.GetString()).c_str(), "wb")) {}
    ~File() {
        if (handle)
            std::fclose(handle);
    }
    // A copy would close the same handle a second time.
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// One line: the text, then CR LF.
    void Line(const std::wstring& text) const {
        // Needs an open handle: the writers below test it before their first line.
        const std::string bytes = kv::ToUtf8(text) + "\r\n";
        std::fwrite(bytes.data(), 1, bytes.size(), handle);
    }

    FILE* handle;
};

double Tolerance(const wchar_t* name) {
    // Stays -1 without an app or settings, which the reports then show as -1.000e+00.
    double value = -1.0;
    if (CSettingsKey* key = m_pTheApp ? m_pTheApp->GetAppSettings() : nullptr)
        key->GetDoubleValue(name, value);
    return value;
}

int FaceCount(CAddInDoc* doc) {
    return doc ? doc->GetFaceCount() : 0;
}

/// The count and the summed volume (m³) of a body list.
std::pair<int, double> Bodies(mil_list& bodies) {
    double volume = 0.0;
    // BodyVolume answers 0 for a body it cannot measure, so such a body still counts but adds no
    // volume.
    for (int i = 0; i < bodies.GetCount(); ++i)
        volume += BodyVolume(static_cast<IBody2*>(static_cast<IUnknown*>(bodies.GetAt(i))));
    return {bodies.GetCount(), volume};
}

/// The text of a face's "FaceID" instance; empty when it has none.
CString FaceIdText(const dngdfKvFace* record) {
    // Each step that fails ends in an empty text, which WriteFaceIds turns into its error line.
    // The first call may define the attribute in the host.
    IAttributeDef* definition = GetFaceIdAttributeDef();
    if (!record || !record->m_pFace || !definition)
        return CString();
    kv::ComPtr<IEntity> entity;
    if (record->m_pFace->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf())) != S_OK)
        return CString();
    kv::ComPtr<IAttribute> instance;
    if (entity->FindAttribute(definition, 0, &instance) != S_OK || !instance)
        return CString();
    kv::ComPtr<IParameter> parameter;
    instance->GetParameter(_bstr_t(kFaceIdParameter), &parameter);
    _bstr_t text;
    if (parameter)
        parameter->get_Text(text.GetAddress());
    return CString(!text ? L"" : static_cast<const wchar_t*>(text));
}

void WriteDocumentBlock(const File& file, CAddInDoc* doc) {
    // The title is asked for only while the document has its model; otherwise the name is left
    // blank.
    const CString title = doc && doc->GetModelDoc2() ? doc->GetTitle() : CString();
    const CString path = doc ? doc->GetGivenPath() : CString();
    file.Line(L"<NAME> " + std::wstring(HtmlEscape(title).GetString()) + L" </NAME>");
    file.Line(L"<PATH> " + std::wstring(HtmlEscape(path).GetString()) + L" </PATH>");
    file.Line(kv::Format(L"<TOTALFACECOUNT> %d </TOTALFACECOUNT>", FaceCount(doc)));
    // A missing document still gets its blank name and path and a face count of 0, but no face
    // lists.
    if (!doc)
        return;
    const struct {
        DNFpArray<dngdfKvFace*>* list;
        const wchar_t* tag;
    } lists[] = {{&doc->GetModifiedFaces(), L"MODIFIEDFACE"}, {&doc->GetUniqueFaces(), L"UNIQUEFACE"}};
    for (const auto& entry : lists) {
        file.Line(std::wstring(L"<") + entry.tag + L">");
        file.Line(kv::Format(L"<COUNT> %d </COUNT>", entry.list->GetSize()));
        // Writes one line per face, even for a face without an ID, so the lines agree with the
        // count above.
        WriteFaceIds(*entry.list, file.handle);
        file.Line(std::wstring(L"</") + entry.tag + L">");
    }
}

} // namespace

// Defines the attribute on first use and keeps it on the app for later calls. The caller gets a
// plain pointer without a reference of its own: the local ComPtr lets go on return, so the
// definition lives on through the app.
IAttributeDef* GetFaceIdAttributeDef() {
    if (!m_pTheApp)
        return nullptr;
    // The cast asks the object nothing, so whatever is kept on the app must really be an
    // IAttributeDef, like the one stored below.
    if (IUnknown* kept = m_pTheApp->GetFaceIdAttributeDef())
        return static_cast<IAttributeDef*>(kept);
    IKelvane* host = m_pTheApp->GetKVptr();
    kv::ComPtr<IAttributeDef> definition;
    if (host)
        host->DefineAttribute(_bstr_t(kFaceIdName), &definition);
    if (!definition)
        return nullptr;
    VARIANT_BOOL done = 0;
    definition->AddParameter(_bstr_t(kFaceIdParameter), 0, 2003, 1, &done);
    definition->Register(&done);
    m_pTheApp->SetFaceIdAttributeDef(definition.Get());
    return definition.Get();
}

void WriteFaceIds(DNFpArray<dngdfKvFace*>& faces, FILE* file) {
    for (int i = 0; i < faces.GetSize(); ++i) {
        // FaceIdText accepts a null record, so an empty slot in the array gives the error line
        // too.
        const CString id = FaceIdText(*faces.ElementAt(i));
        const std::wstring line =
            id.IsEmpty() ? std::wstring(L"<FACEID> Error:Attribute to this face not attached </FACEID>")
                         : L"<FACEID> " + std::wstring(HtmlEscape(id).GetString()) + L" </FACEID>";
        const std::string bytes = kv::ToUtf8(line) + "\r\n";
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    }
}

// The file has no labels, so a line's position gives its meaning: the heading, then total,
// modified and unique faces for A and again for B, then the two tolerances, nine lines in all. A
// missing document writes three zeros to keep the later lines in place.
void WriteFaceCounts(CDiffSet* set, const CString& path) {
    if (!set)
        return;
    File file(path);
    if (!file.handle)
        return;
    file.Line(L"GeomDiff");
    for (CAddInDoc* doc : {set->m_pDocA, set->m_pDocB}) {
        file.Line(kv::Format(L"%d", FaceCount(doc)));
        file.Line(kv::Format(L"%d", doc ? doc->GetModifiedFaces().GetSize() : 0));
        file.Line(kv::Format(L"%d", doc ? doc->GetUniqueFaces().GetSize() : 0));
    }
    // Read from the settings at the time of writing, not from the comparison; 0.00001 gives
    // 1.000e-05.
    file.Line(kv::Format(L"%2.3e", Tolerance(L"PosTolerance")));
    file.Line(kv::Format(L"%2.3e", Tolerance(L"AngleTolerance")));
}

void WriteVolumeResults(CDiffSet* set, const CString& path) {
    // Without an app or settings the volume results are written; a setting other than 1 turns them
    // off.
    int wanted = 1;
    if (CSettingsKey* key = m_pTheApp ? m_pTheApp->GetAppSettings() : nullptr)
        key->GetIntValue(L"DoVolumeDiff", wanted);
    // Tested before the file is opened, because opening it empties an existing one.
    if (!set || wanted != 1)
        return;
    File file(path);
    if (!file.handle)
        return;
    file.Line(L"VolDiff");
    // Stands in for B's list when there is no document B, so that its two lines read 0 and
    // 0.00000000e+00 and the common bodies keep their place.
    mil_list none;
    // The order is part of the format: A minus B, B minus A, then the common bodies. The second
    // list belongs to document B, the other two to the set.
    mil_list* lists[] = {&set->m_AMinusBBodies, set->m_pDocB ? &set->m_pDocB->GetBMinusABodies() : &none,
                         &set->m_IntersectBodies};
    for (mil_list* list : lists) {
        const auto [count, volume] = Bodies(*list);
        file.Line(kv::Format(L"%d", count));
        file.Line(kv::Format(L"%2.8e", volume));
    }
    // Written without Line, so the file ends right after the digits with no CR LF; 1.5 seconds
    // gives 1.50000000.
    const std::string seconds = kv::Format("%2.8lf", set->m_dVolumeSeconds);
    std::fwrite(seconds.data(), 1, seconds.size(), file.handle);
}

void WriteRegressionReport(CDiffSet* set, const CString& path) {
    if (!set)
        return;
    File file(path);
    if (!file.handle)
        return;
    file.Line(L"<GDIFFREGREPORT>");
    file.Line(L"<REFDOC>");
    // WriteDocumentBlock takes a null document, so both blocks are present even when one side is
    // missing.
    WriteDocumentBlock(file, set->m_pDocA);
    file.Line(L"</REFDOC>");
    file.Line(L"<MODDOC>");
    WriteDocumentBlock(file, set->m_pDocB);
    file.Line(L"</MODDOC>");
    file.Line(kv::Format(L"<POSTOL> %2.3e </POSTOL>", Tolerance(L"PosTolerance")));
    file.Line(kv::Format(L"<ANGTOL> %2.3e </ANGTOL>", Tolerance(L"AngleTolerance")));
    file.Line(L"</GDIFFREGREPORT>");
}
