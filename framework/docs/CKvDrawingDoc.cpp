#include "framework/docs/CKvDrawingDoc.h"

#include "framework/app/kvxEvents.h"
#include "host/api/IDrawingDoc.h"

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
