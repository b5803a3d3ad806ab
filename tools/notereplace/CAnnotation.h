// One wrapper per visited host annotation: it knows which texts its kind of annotation has, the
// order they are visited in either direction, how each is read and written back, and how the
// annotation is selected in the host. Nine kinds, chosen from the host type code.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

#include <array>
#include <memory>

struct IAnnotation;
struct IModelDoc2;
struct IDispatch;
struct IDisplayDimension;
struct IDimension;
struct IToleranceFrame;
struct ITableAnnotation;
struct INoteGroup;
class dnfraTableCellWalker;

/// What a wrapper needs of the search that made it (the annotation engine): the two finished
/// flags it raises, the current match, the texts, the cell test, the note group being walked and
/// the kept answer to the protected-column question.
class dnfraWrapperSite {
public:
    virtual ~dnfraWrapperSite() = default;

    virtual void SetForwardFinished(int value) = 0;
    virtual void SetBackwardFinished(int value) = 0;
    /// The current match's start in the current text (-1 when none).
    virtual int GetMatchStart() const = 0;
    virtual CString GetFindText() const = 0;
    virtual CString GetReplaceText() const = 0;
    /// The cell test of the search (find text in the cell under the case and whole-word options).
    virtual bool MatchesCell(const CString& text) const = 0;
    /// The note group whose notes the walk is visiting, without a new reference; null otherwise.
    virtual INoteGroup* GetCurrentNoteGroup() const = 0;
    /// The kept answer to the protected-column question (6 yes, 30 yes to all, 7 no, 31 no to
    /// all), and the question itself (answers one of the four buttons).
    virtual int GetKeptCellAnswer() const = 0;
    virtual void SetKeptCellAnswer(int answer) = 0;
    virtual int AskProtectedCellChange() = 0;
    /// True while a Replace All runs: the document written is remembered and redrawn once at its
    /// end instead of after every write.
    virtual bool HoldRedraw(IModelDoc2* document) = 0;
};

/// Host type codes of annotations (`IAnnotation::GetType`).
namespace dnfra_annotation_type {
inline constexpr long kDatumFeature = 2;
inline constexpr long kDatumTarget = 3;
inline constexpr long kDimension = 4;
inline constexpr long kToleranceFrame = 5;
inline constexpr long kNote = 6;
inline constexpr long kSurfaceFinish = 7;
inline constexpr long kWeld = 8;
inline constexpr long kTable = 14;
} // namespace dnfra_annotation_type

class CAnnotation {
public:
    /// `direction`: 1 forward, 0 backward. Takes its own reference to `annotation`.
    CAnnotation(IAnnotation* annotation, dnfraWrapperSite* site, IModelDoc2* document, int direction);
    virtual ~CAnnotation();
    CAnnotation(const CAnnotation&) = delete;
    CAnnotation& operator=(const CAnnotation&) = delete;

    /// Selects the annotation in the host; `data` (may be null) is the selection data.
    virtual bool Select(IDispatch* data);
    /// The next text forward / backward, or an empty text.
    virtual CString GetNextText() = 0;
    virtual CString GetPrevText() = 0;
    /// Writes `text` back in place of the text last handed out.
    virtual void SetText(const CString& text) = 0;
    /// Whether SetText writes the whole text it is given; false when it redoes the current
    /// match's replacement in a text of its own, which then takes one match at a time.
    virtual bool WritesWholeText() const { return true; }

    IAnnotation* GetHostAnnotation() const { return m_annotation.Get(); }
    /// The annotation's kind object (a new reference the caller releases), or null.
    IDispatch* GetKindObject() const;
    /// The kind object queried for `Interface` (a new reference), or null.
    template <typename Interface> kv::ComPtr<Interface> QueryKind() const;
    void NotifyDocumentAfterWrite();
    /// Gives every instance of the walked note group the text for the note's name.
    void SetGroupInstanceText(IDispatch* note, const CString& text);

    int IsUsable() const { return m_usable; }
    int IsSelected() const { return m_selected; }
    CString GetName() const { return m_name; }
    int GetDirection() const { return m_direction; }

protected:
    dnfraWrapperSite* Site() const { return m_site; }
    IModelDoc2* Document() const { return m_document; }

    int m_usable = 1;
    int m_selected = 0;
    kv::ComPtr<IAnnotation> m_annotation;
    dnfraWrapperSite* m_site;
    IModelDoc2* m_document;
    kv::ComPtr<IDispatch> m_secondInterface;
    int m_direction;
    CString m_name;
};

/// A note or balloon: one text, its plain text.
class CNoteAnnotation : public CAnnotation {
public:
    using CAnnotation::CAnnotation;
    CString GetNextText() override;
    CString GetPrevText() override;
    /// A formatted note gets the match replaced inside its formatted text.
    void SetText(const CString& text) override;
    /// False for a formatted note.
    bool WritesWholeText() const override;
    virtual CString ReadText();
};

class CDatumFeatureSymAnnotation : public CAnnotation {
public:
    using CAnnotation::CAnnotation;
    CString GetNextText() override;
    CString GetPrevText() override;
    void SetText(const CString& text) override;
    virtual CString ReadText();
};

/// Texts 0 … count-1; backward it offers only the text after its current index.
class CDatumTargetAnnotation : public CAnnotation {
public:
    using CAnnotation::CAnnotation;
    CString GetNextText() override;
    CString GetPrevText() override;
    void SetText(const CString& text) override;
    virtual CString StepText();

private:
    int m_index = -1;
    int m_count = -1;
};

/// Texts 1 … 10.
class CSurfaceFinishAnnotation : public CAnnotation {
public:
    CSurfaceFinishAnnotation(IAnnotation* annotation, dnfraWrapperSite* site, IModelDoc2* document,
                             int direction);
    CString GetNextText() override;
    CString GetPrevText() override;
    void SetText(const CString& text) override;
    virtual CString StepText(bool forward);

private:
    int m_index;
    int m_lastIndex = 0; ///< number of the text last returned
};

/// Texts 1, 3, 4, 5, 7, 8, 9 (positions 0 … 8 stand for text position + 1).
class CWeldSymbolAnnotation : public CAnnotation {
public:
    CWeldSymbolAnnotation(IAnnotation* annotation, dnfraWrapperSite* site, IModelDoc2* document,
                          int direction);
    CString GetNextText() override;
    CString GetPrevText() override;
    void SetText(const CString& text) override;
    virtual CString StepText();

private:
    CString ReadPosition(int position) const;
    int m_position;
};

/// The table's cell texts, row by row.
class CTableAnnotation : public CAnnotation {
public:
    CTableAnnotation(IAnnotation* annotation, dnfraWrapperSite* site, IModelDoc2* document, int direction);
    ~CTableAnnotation() override;
    bool Select(IDispatch* data) override;
    CString GetNextText() override;
    CString GetPrevText() override;
    void SetText(const CString& text) override;
    /// The host's column-type codes whose cells the user is asked about before a change.
    virtual bool IsProtectedColumnType(long type) const;
    bool ConfirmCellChange();

private:
    bool EnsureWalker();
    CString CurrentCellText() const;
    kv::ComPtr<ITableAnnotation> m_table;
    std::unique_ptr<dnfraTableCellWalker> m_walker;
    bool m_started = false;
};

/// Texts 1 … 4 of a display dimension; its name is the dimension's.
class CDimensionAnnotation : public CAnnotation {
public:
    CDimensionAnnotation(IAnnotation* annotation, dnfraWrapperSite* site, IModelDoc2* document,
                         int direction);
    ~CDimensionAnnotation() override;
    CString GetNextText() override;
    CString GetPrevText() override;
    void SetText(const CString& text) override;

private:
    CString ReadNumber(int number) const;
    kv::ComPtr<IDisplayDimension> m_display;
    int m_count = 4;
    int m_position;
    kv::ComPtr<IDimension> m_dimension;
};

/// Frames 1 … N of five texts each, then the two additional texts, visited in that order
/// forward and in the reverse order backward.
class CGTolAnnotation : public CAnnotation {
public:
    CGTolAnnotation(IAnnotation* annotation, dnfraWrapperSite* site, IModelDoc2* document, int direction);
    CString GetNextText() override;
    CString GetPrevText() override;
    void SetText(const CString& text) override;

private:
    /// Text `index` of the visit order (frames' texts, then the additional ones).
    CString ReadIndex(int index);
    int TextCount() const { return m_frameCount > 0 ? m_frameCount * 5 + 2 : 0; }
    kv::ComPtr<IToleranceFrame> m_frame;
    short m_frameCount = 0;
    std::array<CString, 5> m_texts; ///< the texts of frame m_textsFrame
    short m_textsFrame = 0;
    int m_index; ///< the visit-order index of the text last returned (-1 before the first)
};

/// Any other annotation: no texts, never searched.
class COtherAnnotation : public CAnnotation {
public:
    COtherAnnotation(IAnnotation* annotation, dnfraWrapperSite* site, IModelDoc2* document, int direction);
    CString GetNextText() override { return CString(); }
    CString GetPrevText() override { return CString(); }
    void SetText(const CString&) override {}
};

/// The wrapper of the kind the annotation's host type code chooses.
std::unique_ptr<CAnnotation> MakeAnnotationWrapper(IAnnotation* annotation, dnfraWrapperSite* site,
                                                   IModelDoc2* document, int direction);

template <typename Interface> kv::ComPtr<Interface> CAnnotation::QueryKind() const {
    kv::ComPtr<Interface> result;
    kv::ComPtr<IDispatch> kind;
    kind.Attach(GetKindObject());
    kind.As(result);
    return result;
}
