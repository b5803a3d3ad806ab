/*
 * Wraps a host drawing and answers questions about its sheets and views through the drawing
 * interface, which the constructor asks of the model document. When the host gives no such
 * interface the pointer stays null, and the sheet methods test it before use. A total over several
 * sheets works by making one sheet after another current and counting there, while a keeper object
 * remembers the sheet to return to. The event sink is made at the first attach and dropped ahead
 * of the interface.
 */
#include "framework/docs/CKvDrawingDoc.h"

#include "framework/app/kvxEvents.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/ISheet.h"
#include "host/api/IView.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <vector>

CKvDrawingDoc::CKvDrawingDoc(IModelDoc* doc) : CKvModelDoc(doc) {
    // QueryInterface writes an already counted reference straight into the member. On failure
    // Detach forgets the slot's content without a Release, as no reference was handed over.
    if (doc && FAILED(doc->QueryInterface(IID_IDrawingDoc, reinterpret_cast<void**>(&m_drawing))))
        m_drawing.Detach();
}

CKvDrawingDoc::~CKvDrawingDoc() {
    // The sink goes before the drawing reference.
    m_sink.reset();
    m_drawing = nullptr;
}

void CKvDrawingDoc::AttachToApp(CKvApp* app) {
    // A second attach keeps the sink it finds, so the events are not connected twice, while the
    // base still stores the new owner.
    if (!m_sink) {
        m_sink = std::make_unique<kvxDrawingEvents>(this);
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
    // A sheet's own view followed by three model views gives -1 + 4 = 3. `next` is a fresh pointer
    // in each pass, so a failed GetNextView leaves it null and ends the loop.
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
    // Must stand before the first ActivateSheet, since it records the sheet that is current now.
    // Its destructor brings that sheet back after the total is formed.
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
    _variant_t names;
    // GetSheetCount answers -1 on failure, so the count handed to the host is held at 0 or above.
    LONG count = room > 0 ? room : 0;
    if (SUCCEEDED(m_drawing->GetSheetNames(&count, &names)) && V_VT(&names) == (VT_ARRAY | VT_BSTR)) {
        // The smaller of the host's count and the array's real size ends the loop.
        for (LONG i = 0; i < count && i < LONG(kv::com::SafeArrayCount(V_ARRAY(&names))); ++i) {
            // A sheet without a name is left out.
            _bstr_t name;
            // SafeArrayGetElement hands out a copy of the string, which `name` owns and frees at
            // the end of the pass.
            if (SUCCEEDED(SafeArrayGetElement(V_ARRAY(&names), &i, name.GetAddress())) && !!name)
                sheets.push_back(CString(name.GetBSTR()));
        }
    }
    return sheets;
}

bool CKvDrawingDoc::ActivateSheet(const CString& name) const {
    if (!m_drawing)
        return false;
    VARIANT_BOOL done = 0;
    const HRESULT hr = m_drawing->ActivateSheet(_bstr_t(name.GetString()), &done);
    // The call may succeed while the host still declines, so the flag has to agree too.
    return SUCCEEDED(hr) && done != 0;
}

bool CKvDrawingDoc::GetCurrentSheetProperties(double values[7]) const {
    kv::ComPtr<ISheet> sheet;
    if (!m_drawing || FAILED(m_drawing->GetCurrentSheet(sheet.GetAddressOf())) || !sheet)
        return false;
    _variant_t properties;
    std::vector<double> read;
    // The numbers are read into a local list first, so `values` stays untouched on every false
    // return.
    if (FAILED(sheet->GetProperties(&properties)) || !kv::com::ReadArray(properties, &read) ||
        read.size() < 7)
        return false;
    std::copy(read.begin(), read.begin() + 7, values);
    return true;
}

CKvActiveSheetKeeper::CKvActiveSheetKeeper(IDrawingDoc* drawing) : m_drawing(drawing) {
    if (!m_drawing)
        return;
    kv::ComPtr<ISheet> sheet;
    if (SUCCEEDED(m_drawing->GetCurrentSheet(sheet.GetAddressOf())) && sheet &&
        FAILED(sheet->GetName(m_name.GetAddress()))) {
        m_name.Detach();
    }
}

CKvActiveSheetKeeper::~CKvActiveSheetKeeper() {
    if (!m_drawing)
        return;
    LONG count = -1;
    // An empty name means the sheet could not be read at the start, so nothing is restored. With a
    // single sheet there is nothing to switch back.
    if (!!m_name && SUCCEEDED(m_drawing->GetSheetCount(&count)) && count > 1) {
        VARIANT_BOOL done = 0;
        m_drawing->ActivateSheet(m_name, &done);
    }
}
