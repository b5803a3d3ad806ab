// The wrapper of an open host drawing document.
#pragma once

#include "framework/docs/CKvModelDoc.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <vector>

class kvxDrawingEvents;
struct IDrawingDoc;

/// Keeps a drawing's current sheet: made current again when the keeper goes.
class CKvActiveSheetKeeper {
public:
    explicit CKvActiveSheetKeeper(IDrawingDoc* drawing);
    ~CKvActiveSheetKeeper();
    CKvActiveSheetKeeper(const CKvActiveSheetKeeper&) = delete;
    CKvActiveSheetKeeper& operator=(const CKvActiveSheetKeeper&) = delete;

private:
    _bstr_t m_name;
    kv::ComPtr<IDrawingDoc> m_drawing;
};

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

    /// The number of sheets; -1 without a drawing interface.
    int GetSheetCount() const;
    /// The model views of the current sheet (its own view not counted); -1 without a drawing
    /// interface or current sheet.
    int CountSheetViews() const;
    /// The model views of every sheet; the current sheet is current again afterwards.
    int CountAllViews() const;
    /// The sheet names in sheet order; none without a drawing interface.
    std::vector<CString> GetSheetNames() const;
    /// Makes the named sheet current; true when the host did.
    bool ActivateSheet(const CString& name) const;
    /// The current sheet's seven property values (paper size, template, scale numerator and
    /// denominator, first-angle flag, width, height); false when there is no current sheet.
    bool GetCurrentSheetProperties(double values[7]) const;

    /// Drawing event hooks; each answers 1 here and tools override them.
    virtual int OnDrawingEventA();
    virtual int OnDrawingEventB();

private:
    std::unique_ptr<kvxDrawingEvents> m_sink;
    kv::ComPtr<IDrawingDoc> m_drawing;
};
