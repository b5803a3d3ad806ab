// One search of Find/Replace Annotations over one document: the find and replace texts, the
// kind filter and options, the walk over the document's annotations forward and backward, the
// current annotation and text, and the current match.
#pragma once

#include "platform/com/ComPtr.h"
#include "tools/notereplace/CAnnotation.h"
#include "tools/notereplace/dnFraTextSearch.h"

#include <memory>
#include <vector>

class dnfraKvDoc;
class dnPMPropPageFindRplAnnot;

/// Whether the wrapper ends its backward texts itself (tolerance frames, surface finish symbols,
/// tables); for the other kinds a backward miss in the current text moves on to the previous
/// annotation.
bool dnfraOwnsBackwardStep(CAnnotation* wrapper);

class CAnnotationEngine : public dnfraWrapperSite {
public:
    /// An engine for `document`, with the page that made it or none (the automation engine).
    CAnnotationEngine(IModelDoc2* document, dnPMPropPageFindRplAnnot* page);
    ~CAnnotationEngine() override;
    CAnnotationEngine(const CAnnotationEngine&) = delete;
    CAnnotationEngine& operator=(const CAnnotationEngine&) = delete;

    // ---- settings ----
    /// Stores the find text; a call not made by the open page hands it to the page too.
    void SetFindText(const CString& text, bool fromPage);
    void SetReplaceText(const CString& text, bool fromPage = false);
    /// Stores the filter and restarts the search; an open page follows.
    void SetFilter(int filter);
    void SetOptions(int options);
    CString GetFindText() const override { return m_findText; }
    CString GetReplaceText() const override { return m_replaceText; }
    int GetFilter() const { return m_filter; }
    int GetOptions() const { return m_options; }

    // ---- plain accessors for the page (no side effects) ----
    CAnnotation* GetCurrent() const { return m_current.get(); }
    int IsWalkEnded() const { return m_walkEnded; }
    int GetBackwardFinished() const { return m_backwardFinished; }
    void SetBackwardFinished(int value) override { m_backwardFinished = value; }
    void SetForwardFinished(int value) override { m_forwardFinished = value; }
    void StoreFilter(int filter) { m_filter = filter; }
    void StoreOptions(int options) { m_options = options; }
    dnFraMatchRange& GetMatchRange() { return m_match; }
    INoteGroup* GetCurrentNoteGroup() const override;
    dnfraKvDoc* GetDocument() const { return m_document; }
    IModelDoc2* GetHostDocument() const { return m_hostDocument; }
    dnPMPropPageFindRplAnnot* GetPage() const { return m_page; }

    // ---- what the wrappers ask ----
    int GetMatchStart() const override { return m_match.GetStart(); }
    bool MatchesCell(const CString& text) const override;
    int GetKeptCellAnswer() const override;
    void SetKeptCellAnswer(int answer) override;
    int AskProtectedCellChange() override;
    bool HoldRedraw(IModelDoc2* document) override;
    /// Starts holding the wrappers' redraws (HoldRedraw), or ends it with one redraw of the
    /// document written meanwhile.
    void HoldRedraws(bool hold);

    // ---- walk primitives ----
    CString GetNextText();
    CString GetPrevText();
    /// Puts the current annotation on the document's visited stack (once per name in a row).
    void RememberCurrent();
    bool PassesFilter(CAnnotation* wrapper) const;
    void MakeWrapper(IAnnotation* annotation);
    void Reset();
    /// Starts the search again from the beginning, keeping filter and options.
    void Restart();
    void DropCurrent();
    /// `document` is closing: when the search works on it, the search lets go of it, its current
    /// annotation and its match, keeping texts, filter and options for a document that comes next.
    void ForgetDocument(dnfraKvDoc* document);

    // ---- the automation path ----
    long OpenPage();
    long ClosePage();
    void ClosePageAndDelete();
    long FindNext();
    long FindPrevious();
    long Replace();
    long ReplaceAll();
    bool FindInCurrentText(bool forward);

private:
    bool IsPageOpen() const;
    /// The next annotation of the document's own walk, by the document's kind.
    void NextDocumentAnnotation(IAnnotation** out);
    /// The second stage: the notes of the note groups; true when the walk has ended.
    bool FetchGroupAnnotation(kv::ComPtr<IAnnotation>& candidate);
    void ReleaseGroups();
    /// The previous annotation of the visited stack that is not the current one, or null.
    kv::ComPtr<IAnnotation> PopPreviousAnnotation();
    /// Makes the wrapper of a popped annotation and takes its last text backward.
    CString TakeBackward(IAnnotation* annotation);
    /// The backward walk has no annotation left.
    void EndBackwardWalk();
    /// The document wrapper and document kind the walk uses now.
    void ResolveDocument();
    /// True when there is a document to search; a search whose document was closed starts again
    /// on the document active now, if any.
    bool HasDocumentToSearch();

    std::unique_ptr<CAnnotation> m_current;
    dnfraKvDoc* m_document = nullptr;
    /// The page the engine works for: the one it was made by, or the one it made for scripts.
    dnPMPropPageFindRplAnnot* m_page;
    std::unique_ptr<dnPMPropPageFindRplAnnot> m_ownPage;
    int m_forwardFinished = 0;
    int m_backwardFinished = 0;
    int m_first = 1;
    int m_walkEnded = 0;
    int m_filter = 0;
    int m_options = 0;
    int m_direction = 0;
    CString m_lastName;
    CString m_currentText;
    CString m_findText;
    CString m_replaceText;
    IModelDoc2* m_hostDocument;
    bool m_holdRedraws = false;
    /// The document a held redraw is owed to (it outlives the Replace All that wrote it).
    kv::ComPtr<IModelDoc2> m_redrawOwed;
    kv::ComPtr<IAnnotation> m_lastTaken;
    int m_groupsPending = 1;
    std::vector<kv::ComPtr<INoteGroup>> m_groups;
    std::size_t m_groupIndex = 0;
    std::vector<kv::ComPtr<IDispatch>> m_members;
    kv::ComPtr<IDispatch> m_currentMember;
    std::size_t m_memberIndex = 0;
    int m_groupWalk = 0;
    int m_documentKind = -1; ///< 0 drawing, 1 part, 2 assembly, -1 none
    kv::ComPtr<INoteGroup> m_currentGroup;
    dnFraMatchRange m_match;
};
