// The kind objects of annotations other than notes and tables. Each reads and writes the texts of
// its annotation record (`Note`, Notes.h) by number; a record that is deleted or whose document
// closed detaches them and their calls answer E_FAIL.
#pragma once

#include "host/api/IAnnotationKinds.h"
#include "host/model/DocumentData.h"
#include "host/model/HostObject.h"

namespace kv::host {

class Note;

/// What every kind object shares: the record it reads and writes.
template <class Chain> class AnnotationKind : public HostObject<Chain> {
public:
    AnnotationKind(const char* kind, Note* record) : HostObject<Chain>(kind), record_(record) {}
    void Detach() { record_ = nullptr; }

protected:
    Note* record_; ///< not counted: the record holds its kind object
};

class DimensionObject;

/// The model dimension of a display dimension: only its name.
class DimensionName final : public AnnotationKind<IDimension> {
public:
    explicit DimensionName(Note* record) : AnnotationKind("dimension", record) {}
    HRESULT get_Name(BSTR* name) override;
};

class DimensionObject final : public AnnotationKind<IDisplayDimension> {
public:
    explicit DimensionObject(Note* record);
    void DetachAll();
    HRESULT GetDimension(IDimension** dimension) override;
    HRESULT GetText(LONG number, BSTR* text) override;
    HRESULT SetText(LONG number, BSTR text) override;
    HRESULT IsHoleCallout(VARIANT_BOOL* callout) override;
    HRESULT GetAnnotation(IAnnotation** annotation) override;

private:
    kv::ComPtr<DimensionName> dimension_;
};

class ToleranceFrameObject final : public AnnotationKind<IToleranceFrame> {
public:
    explicit ToleranceFrameObject(Note* record) : AnnotationKind("tolerance frame", record) {}
    HRESULT GetFrameCount(LONG* count) override;
    HRESULT GetFrame(LONG frame, BSTR* t1, BSTR* t2, BSTR* t3, BSTR* t4, BSTR* t5) override;
    HRESULT SetFrame(LONG frame, BSTR t1, BSTR t2, BSTR t3, BSTR t4, BSTR t5) override;
    HRESULT GetAdditionalText(LONG index, BSTR* text) override;
    HRESULT SetAdditionalTexts(LONG which, BSTR text0, BSTR text1) override;
};

class SurfaceFinishObject final : public AnnotationKind<ISurfaceFinish> {
public:
    explicit SurfaceFinishObject(Note* record) : AnnotationKind("surface finish", record) {}
    HRESULT GetText(LONG number, BSTR* text) override;
    HRESULT SetText(LONG number, BSTR text) override;
};

class DatumFeatureObject final : public AnnotationKind<IDatumFeature> {
public:
    explicit DatumFeatureObject(Note* record) : AnnotationKind("datum feature", record) {}
    HRESULT GetText(BSTR* text) override;
    HRESULT SetText(BSTR text) override;
};

class DatumTargetObject final : public AnnotationKind<IDatumTarget> {
public:
    explicit DatumTargetObject(Note* record) : AnnotationKind("datum target", record) {}
    HRESULT GetTextCount(LONG* count) override;
    HRESULT GetText(LONG index, BSTR* text) override;
    HRESULT SetText(LONG index, BSTR text) override;
};

class WeldSymbolObject final : public AnnotationKind<IWeldSymbol> {
public:
    explicit WeldSymbolObject(Note* record) : AnnotationKind("weld symbol", record) {}
    HRESULT GetText(LONG number, BSTR* text) override;
    HRESULT GetSideValue(VARIANT_BOOL side, LONG* value) override;
    HRESULT SetSide(BSTR t1, BSTR t2, BSTR t3, BSTR t4, VARIANT_BOOL side, LONG value) override;
    HRESULT GetText9Values(LONG* first, LONG* second) override;
    HRESULT SetText9(LONG second, BSTR text, LONG first) override;
};

/// The number of numbered texts a record of `type` must hold (tolerance frames: five per frame
/// plus two, datum targets: any), -1 when any number will do, -2 for an unknown type.
int AnnotationTextCount(LONG type, std::size_t held);
/// Pads a record's numbered texts with empty ones up to what its kind holds (a tolerance frame to
/// whole frames and the two additional texts), so that reads and writes by number stay inside.
void CompleteAnnotationTexts(NoteData& data);

} // namespace kv::host
