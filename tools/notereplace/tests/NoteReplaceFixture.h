// Documents with annotations, opened in a host of their own, for the walk and wrapper tests; and
// a search stand-in that records what the wrappers tell it.
#pragma once

#include "host/api/IAnnotation.h"
#include "host/api/IModelDoc.h"
#include "host/model/Application.h"
#include "host/model/DocumentData.h"
#include "platform/com/ComPtr.h"
#include "tools/notereplace/CAnnotation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace notereplace_test {

namespace fs = std::filesystem;

class HostDocumentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes the document into the test folder under `name` and answers its path.
    fs::path Write(const kv::host::DocumentData& data, const std::string& name);
    /// Writes and opens it (active); null when either failed.
    kv::ComPtr<IModelDoc2> Open(const kv::host::DocumentData& data, const std::string& name);

    fs::path folder_;
    kv::ComPtr<kv::host::Application> host_;
};

/// A part (the spacer example) whose "DetailCabinet" holds `annotations` and whose folder "Sizes"
/// carries `dimensions`.
kv::host::DocumentData PartWith(const std::vector<kv::host::NoteData>& annotations,
                                const std::vector<kv::host::NoteData>& dimensions = {});
/// A drawing of one sheet whose model views (one per entry, each showing "model.kvlprt" of
/// `folder`) hold the given annotations.
kv::host::DocumentData DrawingWith(const std::vector<std::vector<kv::host::NoteData>>& views,
                                   const fs::path& folder);

/// The annotation of the document's walk order whose name is `name` (a new reference), or null.
kv::ComPtr<IAnnotation> FindAnnotation(IModelDoc2* document, const std::wstring& name);
/// The annotation's name.
std::wstring NameOf(IAnnotation* annotation);

/// What a search gives its wrappers: the finished flags they raise, the match and the texts
/// the tests set, the cell test as a plain "contains", and a scripted answer queue for the
/// protected-column question.
class FakeSite : public dnfraWrapperSite {
public:
    void SetForwardFinished(int value) override { forwardFinished = value; }
    void SetBackwardFinished(int value) override { backwardFinished = value; }
    int GetMatchStart() const override { return matchStart; }
    CString GetFindText() const override { return findText; }
    CString GetReplaceText() const override { return replaceText; }
    bool MatchesCell(const CString& text) const override { return text.Find(findText) >= 0; }
    INoteGroup* GetCurrentNoteGroup() const override { return group; }
    int GetKeptCellAnswer() const override { return kept; }
    void SetKeptCellAnswer(int answer) override { kept = answer; }
    int AskProtectedCellChange() override;
    bool HoldRedraw(IModelDoc2*) override { return false; }

    int forwardFinished = 0;
    int backwardFinished = 0;
    int matchStart = -1;
    CString findText;
    CString replaceText;
    INoteGroup* group = nullptr;
    int kept = 6;
    std::vector<int> answers; ///< given in order; IDYES once they run out
    int questions = 0;
};

/// Texts from `next` until the wrapper reports the end of its direction (at most 40 calls, so
/// that a wrapper that never finishes fails instead of hanging).
std::vector<std::wstring> WalkTexts(CAnnotation& wrapper, FakeSite& site, bool forward);

} // namespace notereplace_test
