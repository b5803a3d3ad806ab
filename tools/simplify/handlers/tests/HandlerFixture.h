// The Simplify handlers as the tool's main window drives them: the criteria dialogs' fixture (the
// tool's resource library, an application, scripted message boxes) plus the tool's part document
// over an example or a PartBuilder part, a result tree, and the volume of the part.
#pragma once

#include "host/builder/PartBuilder.h"
#include "platform/mfc/window/CTreeCtrl.h"
#include "tools/simplify/criteria/tests/CriteriaFixture.h"
#include "tools/simplify/handlers/dnFeatureList.h"
#include "tools/simplify/handlers/dnfrsPartDoc.h"

#include <array>
#include <memory>

namespace kv::test {

/// The plain table of the handlers `owners` holds, as the type lookup reads it.
template <std::size_t N>
std::array<dnFeatureList*, N> HandlerTable(const std::array<std::unique_ptr<dnFeatureList>, N>& owners) {
    std::array<dnFeatureList*, N> table{};
    for (std::size_t i = 0; i < N; ++i)
        table[i] = owners[i].get();
    return table;
}

class HandlerTest : public CriteriaTest {
public:
    void SetUp() override;
    void TearDown() override;

    /// Opens an example of build/bin/examples as the tool's part (skips without it).
    bool OpenExample(const wchar_t* name);
    /// Opens a part built from `data` (its bodies made by a rebuild).
    void OpenBuilt(kv::host::DocumentData data, const std::wstring& name = L"built");
    /// The part's solid volume from the host (cubic metres).
    double Volume() const;
    /// The solid volume of a part built from `data` and regenerated, opened beside the tool's part
    /// (a reference for what a replacement should have made); -1 when it cannot be opened.
    double BuiltVolume(kv::host::DocumentData data, const std::wstring& name) const;
    /// The first moments of the part's solids about the origin (volume × centre of mass, m⁴) and
    /// their volume, as the host measures them: where material is, independent of feature order.
    std::array<double, 4> Moments() const;
    /// Moments() of a part built from `data` as BuiltVolume opens it; all -1 when it cannot be opened.
    std::array<double, 4> BuiltMoments(kv::host::DocumentData data, const std::wstring& name) const;
    /// The handler of a part handler row.
    dnFeatureList* Handler(int row) const { return part->GetHandler(row); }
    /// The texts of the result rows.
    std::vector<std::wstring> RowTexts() const;
    /// The host feature named `name` (a new reference held by the pointer).
    kv::ComPtr<IFeature> Feature(const wchar_t* name) const;
    bool Suppressed(const wchar_t* name) const;

    /// Deletes the tool's part wrapper, which the fixture owns, and forgets it in the run state.
    void ClosePart();

    dnfrsPartDoc* part = nullptr;
    CWnd window;
    CTreeCtrl tree;

private:
    /// Makes `part` the tool's wrapper of `doc`, deleting the one before.
    void ReplacePart();
    /// A part built from `data`, written beside the tool's part, opened and regenerated; null when
    /// it cannot be written or opened.
    kv::ComPtr<IModelDoc2> OpenReference(kv::host::DocumentData data, const std::wstring& name) const;
};

/// A message box whose text matches `glob`, answered with OK, as many times as listed.
void ExpectMessages(kv::ui::ScopedScript& script, const std::vector<std::wstring>& globs);

} // namespace kv::test
