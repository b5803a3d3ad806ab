#include "framework/docs/CKvDrawingDoc.h"

#include "framework/app/kvxEvents.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/ISheet.h"
#include "host/api/IView.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"

#include <vector>

CKvDrawingDoc::CKvDrawingDoc(IModelDoc* doc) : CKvModelDoc(doc) {
    if (doc && FAILED(doc->QueryInterface(IID_IDrawingDoc, reinterpret_cast<void**>(&m_drawing))))
        m_drawing = nullptr;
}

CKvDrawingDoc::~CKvDrawingDoc() {
    delete m_sink;
    if (m_drawing)
        m_drawing->Release();
}

void CKvDrawingDoc::AttachToApp(CKvApp* app) {
    if (!m_sink) {
        m_sink = new kvxDrawingEvents(this);
        m_sink->Connect(GetModelDoc());
    }
    CKvModelDoc::AttachToApp(app);
}

int CKvDrawingDoc::OnDrawingEventA() {
    return 1;
}
int CKvDrawingDoc::OnDrawingEventB() {
    return 1;
}

int CKvDrawingDoc::HasActiveObject() const {
    return 0;
}

int CKvDrawingDoc::GetSheetCount() const {
    LONG count = -1;
    if (!m_drawing || FAILED(m_drawing->GetSheetCount(&count)))
        return -1;
    return int(count);
}

int CKvDrawingDoc::CountSheetViews() const {
    kv::ComPtr<ISheet> sheet;
    if (!m_drawing || FAILED(m_drawing->GetCurrentSheet(sheet.GetAddressOf())) || !sheet)
        return -1;
    // The chain starts with the sheet's own view, which is not a model view.
    int count = -1;
    kv::ComPtr<IView> view;
    m_drawing->GetFirstView(view.GetAddressOf());
    while (view) {
        ++count;
        kv::ComPtr<IView> next;
        view->GetNextView(next.GetAddressOf());
        view = next;
    }
    return count;
}

int CKvDrawingDoc::CountAllViews() const {
    if (!m_drawing)
        return 0;
    const bool several = GetSheetCount() > 1;
    CKvActiveSheetKeeper keeper(m_drawing);
    int total = 0;
    for (const CString& name : GetSheetNames()) {
        if (several)
            ActivateSheet(name);
        total += CountSheetViews();
    }
    return total;
}

std::vector<CString> CKvDrawingDoc::GetSheetNames() const {
    std::vector<CString> sheets;
    if (!m_drawing)
        return sheets;
    const LONG room = GetSheetCount();
    VARIANT names;
    VariantInit(&names);
    LONG count = room > 0 ? room : 0;
    if (SUCCEEDED(m_drawing->GetSheetNames(&count, &names)) && V_VT(&names) == (VT_ARRAY | VT_BSTR)) {
        for (LONG i = 0; i < count && i < LONG(kv::com::SafeArrayCount(V_ARRAY(&names))); ++i) {
            BSTR name = nullptr;
            if (SUCCEEDED(SafeArrayGetElement(V_ARRAY(&names), &i, &name)) && name)
                sheets.push_back(CString(name));
            SysFreeString(name);
        }
    }
    VariantClear(&names);
    return sheets;
}

bool CKvDrawingDoc::ActivateSheet(const CString& name) const {
    if (!m_drawing)
        return false;
    BSTR text = SysAllocString(name);
    VARIANT_BOOL done = 0;
    const HRESULT hr = m_drawing->ActivateSheet(text, &done);
    SysFreeString(text);
    return SUCCEEDED(hr) && done != 0;
}

bool CKvDrawingDoc::GetCurrentSheetProperties(double values[7]) const {
    kv::ComPtr<ISheet> sheet;
    if (!m_drawing || FAILED(m_drawing->GetCurrentSheet(sheet.GetAddressOf())) || !sheet)
        return false;
    VARIANT properties;
    VariantInit(&properties);
    bool read = false;
    if (SUCCEEDED(sheet->GetProperties(&properties)) && V_VT(&properties) == (VT_ARRAY | VT_R8) &&
        kv::com::SafeArrayCount(V_ARRAY(&properties)) >= 7) {
        for (LONG i = 0; i < 7; ++i)
            SafeArrayGetElement(V_ARRAY(&properties), &i, &values[i]);
        read = true;
    }
    VariantClear(&properties);
    return read;
}

CKvActiveSheetKeeper::CKvActiveSheetKeeper(IDrawingDoc* drawing) : m_drawing(drawing) {
    if (!m_drawing)
        return;
    m_drawing->AddRef();
    kv::ComPtr<ISheet> sheet;
    if (SUCCEEDED(m_drawing->GetCurrentSheet(sheet.GetAddressOf())) && sheet &&
        FAILED(sheet->GetName(&m_name))) {
        m_name = nullptr;
    }
}

CKvActiveSheetKeeper::~CKvActiveSheetKeeper() {
    if (!m_drawing)
        return;
    LONG count = -1;
    if (m_name && SUCCEEDED(m_drawing->GetSheetCount(&count)) && count > 1) {
        VARIANT_BOOL done = 0;
        m_drawing->ActivateSheet(m_name, &done);
    }
    SysFreeString(m_name);
    m_drawing->Release();
}
