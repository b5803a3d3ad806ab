// The wrapper of an open host drawing document.
#pragma once

#include "framework/docs/CKvModelDoc.h"

class kvxDrawingEvents;
struct IDrawingDoc;

/// A host drawing: the model document wrapper, its drawing interface and event hooks.
class CKvDrawingDoc : public CKvModelDoc {
public:
    explicit CKvDrawingDoc(IModelDoc* doc);
    ~CKvDrawingDoc() override;

    /// Starts listening to the drawing's events, then stores the owner.
    void AttachToApp(CKvApp* app) override;

    /// The host's drawing interface, without a new reference; null when the host gives none.
    IDrawingDoc* GetDrawingDoc() const { return m_drawing; }

    /// Drawings never count as having an object open for editing.
    int HasActiveObject() const override;

    /// Drawing event hooks; each answers 1 here and tools override them.
    virtual int OnDrawingEventA();
    virtual int OnDrawingEventB();

private:
    kvxDrawingEvents* m_sink = nullptr;
    IDrawingDoc* m_drawing = nullptr;
};
