// The body and face boxes of the Thickness Analysis page: what was selected before the page
// opened, the rules that keep the two boxes consistent, and the selection put back after a run
// redraws. The page's own selection calls raise the host's selection events too; the guard keeps
// them out of the handler.
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IBody.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISelectionManager.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "tools/wallgauge/dnPMPropPageThicknessChecker.h"
#include "tools/wallgauge/dntckKvDoc.h"

#include <algorithm>
#include <utility>

using namespace dntck_page;

namespace {

// Reads the two boxes into lists that hold references, compares their entries by COM identity and
// selects bodies and faces with the mark of their box. ApplyPreselection sorts what was already
// selected, HandleSelectionChange answers later changes, and RestoreSelection puts back the kept
// body and faces. The handler and the restore hold m_selectionGuard while they select, and the
// handler returns at once when it finds the flag set. CSelBoxStatus moves the focus to the wanted
// box for one selection and then returns it. Both kinds are nonzero because CSelBoxStatus takes 0
// as no focus to give back.
constexpr int kBodyBoxKind = 1;
constexpr int kFaceBoxKind = 2;

/// Sets a flag for a scope and gives it back its earlier value: a guard taken while another holds
/// the flag leaves it held.
class GuardScope {
public:
    // The earlier value is read before the flag is set; members initialise in declaration order,
    // and the body runs after them.
    explicit GuardScope(bool& flag) : m_flag(flag), m_earlier(flag) { m_flag = true; }
    ~GuardScope() { m_flag = m_earlier; }
    GuardScope(const GuardScope&) = delete;
    GuardScope& operator=(const GuardScope&) = delete;

private:
    bool& m_flag;
    const bool m_earlier;
};

/// The body of `face` (one reference), or null.
kv::ComPtr<IBody2> BodyOf(IFace2* face) {
    kv::ComPtr<IBody2> body;
    if (!face || FAILED(face->IGetBody(body.GetAddressOf())))
        return nullptr;
    return body;
}

// A null body or a failing call counts as not marked.
bool IsMarked(IBody2* body) {
    VARIANT_BOOL marked = 0;
    return body && SUCCEEDED(body->get_Marked(&marked)) && marked != 0;
}

// COM promises one stable pointer per object only for IUnknown, so two interface pointers to the
// same body or face may differ while these compare equal. Two nulls are not the same object.
bool SameObject(IUnknown* a, IUnknown* b) {
    if (!a || !b)
        return false;
    kv::ComPtr<IUnknown> first, second;
    a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(first.GetAddressOf()));
    b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(second.GetAddressOf()));
    return first.Get() == second.Get();
}

template <class T> bool Contains(const std::vector<kv::ComPtr<T>>& items, T* item) {
    return std::any_of(items.begin(), items.end(),
                       [item](const kv::ComPtr<T>& each) { return SameObject(each.Get(), item); });
}

/// Selects `object` (appending) with `mark`; true when the host selected it.
bool SelectWithMark(IDispatch* object, long mark) {
    kv::ComPtr<IEntity> entity;
    if (!object ||
        FAILED(object->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf()))))
        return false;
    VARIANT_BOOL selected = 0;
    return SUCCEEDED(entity->Select(1, mark, &selected)) && selected;
}

} // namespace

// With a single body there is no choice of box to make, so the focus stays where it is and the
// destructor has nothing to undo.
CSelBoxStatus::CSelBoxStatus(dnPMPropPageThicknessChecker* page, int kind) : m_page(page) {
    if (!m_page || !m_page->m_severalBodies)
        return;
    // Must be read before the next statement moves the focus, or the destructor would return it to
    // the wrong box.
    m_previous = m_page->m_bodyBox.HasSelectionFocus() ? kBodyBoxKind : kFaceBoxKind;
    (kind == kBodyBoxKind ? m_page->m_bodyBox : m_page->m_faceBox).SetSelectionFocus();
}

CSelBoxStatus::~CSelBoxStatus() {
    if (!m_page || !m_previous)
        return;
    (m_previous == kBodyBoxKind ? m_page->m_bodyBox : m_page->m_faceBox).SetSelectionFocus();
}

// With several bodies the box decides, and entries that do not answer as a body are skipped;
// otherwise the bodies come from the session. The result is empty without a session or a
// selection, so callers test it before using front().
std::vector<kv::ComPtr<IBody2>> dnPMPropPageThicknessChecker::ReadBodyList() const {
    std::vector<kv::ComPtr<IBody2>> bodies;
    if (m_severalBodies) {
        DNFpArray<IDispatch*> objects;
        m_bodyBox.GetSelectedObjects(objects);
        for (const kv::ComPtr<IDispatch>& object : dnTakeReferences(objects)) {
            kv::ComPtr<IBody2> body;
            if (object &&
                SUCCEEDED(
                    object->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf()))) &&
                body)
                bodies.push_back(std::move(body));
        }
        return bodies;
    }
    if (dntckKvDoc* session = Session()) {
        DNFpArray<IBody2*> solids;
        session->CollectPartEntities(solids);
        bodies = dnTakeReferences(solids);
    }
    return bodies;
}

std::vector<kv::ComPtr<IFace2>> dnPMPropPageThicknessChecker::ReadFaceList() {
    std::vector<kv::ComPtr<IFace2>> faces;
    DNFpArray<IDispatch*> objects;
    m_faceBox.GetSelectedObjects(objects);
    for (const kv::ComPtr<IDispatch>& object : dnTakeReferences(objects)) {
        kv::ComPtr<IFace2> face;
        if (object &&
            SUCCEEDED(object->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf()))) &&
            face)
            faces.push_back(std::move(face));
    }
    // Reading the faces also refreshes the colour range control from the record, so this method is
    // more than a query.
    FullColourRangeState(m_record.FullColorRange != 0);
    return faces;
}

// False for a null face, a face whose body can't be had, a body outside the list and a marked
// body.
bool dnPMPropPageThicknessChecker::LiesOnSelectedBody(IFace2* face,
                                                      const std::vector<kv::ComPtr<IBody2>>& bodies) const {
    const kv::ComPtr<IBody2> body = BodyOf(face);
    return body && Contains(bodies, body.Get()) && !IsMarked(body.Get());
}

void dnPMPropPageThicknessChecker::SelectBody(IBody2* body) {
    CSelBoxStatus focus(this, kBodyBoxKind);
    SelectWithMark(body, kBodyMark);
}

void dnPMPropPageThicknessChecker::SelectFace(IFace2* face) {
    CSelBoxStatus focus(this, kFaceBoxKind);
    SelectWithMark(face, kFaceMark);
}

void dnPMPropPageThicknessChecker::ApplyPreselection(ISelectionManager* selection) {
    LONG count = 0;
    selection->GetSelectedObjectCount(-1, &count);
    bool bodySelected = false;
    // Indexes are collected and deselected in one call after the loop, so the numbering being
    // walked does not shift. For a body, an edge and a face, positions 1 and 3 get their marks and
    // 2 lands here.
    std::vector<LONG> others;
    for (LONG index = 1; index <= count; ++index) {
        LONG type = 0;
        selection->GetSelectedObjectType(index, -1, &type);
        VARIANT_BOOL done = 0;
        if (type == kSolidBodyType) {
            selection->SetSelectedObjectMark(index, kBodyMark, &done);
            bodySelected = true;
        } else if (type == kFaceType) {
            selection->SetSelectedObjectMark(index, kFaceMark, &done);
        } else {
            others.push_back(index);
        }
    }
    dntckKvDoc* session = Session();
    if (!others.empty()) {
        GuardScope guard(m_selectionGuard);
        LONG removed = 0;
        selection->DeSelect(kv::com::MakeArray(others), &removed);
        if (session && session->GetModelDoc2())
            session->GetModelDoc2()->RedrawDocument();
    }
    if (!bodySelected && m_severalBodies && session) {
        DNFpArray<IBody2*> solids;
        session->CollectPartEntities(solids);
        const std::vector<kv::ComPtr<IBody2>> held = dnTakeReferences(solids);
        // A lone body leaves nothing to choose, so it is selected for the user; with two or more
        // the box stays empty.
        if (held.size() == 1) {
            GuardScope guard(m_selectionGuard);
            SelectWithMark(held.front().Get(), kBodyMark);
        }
    }
}

void dnPMPropPageThicknessChecker::OnSelectionListChanged(int id, long) {
    if (id != static_cast<int>(kBodyBox) && id != static_cast<int>(kFaceBox))
        return;
    HandleSelectionChange(static_cast<unsigned>(id));
}

// Events raised by the selections made below find the guard set and return, which keeps this from
// calling itself. On a page with a single body neither box branch applies, and only the face list
// and the run state are refreshed.
void dnPMPropPageThicknessChecker::HandleSelectionChange(unsigned boxId) {
    if (m_selectionGuard)
        return;
    GuardScope guard(m_selectionGuard);
    std::vector<kv::ComPtr<IBody2>> bodies =
        m_severalBodies ? ReadBodyList() : std::vector<kv::ComPtr<IBody2>>();
    // Both lists are read before ClearSelection empties the boxes; the references they hold let
    // the body and faces be selected again afterwards.
    std::vector<kv::ComPtr<IFace2>> faces = ReadFaceList();
    dntckKvDoc* session = Session();
    if (boxId == kBodyBox && m_severalBodies) {
        if (bodies.size() > 1 && session && session->GetModelDoc2()) {
            session->GetModelDoc2()->ClearSelection();
            // The box keeps one body, the first of the list. The bodies list itself is not
            // shortened, so the face tests below still see the entries read on entry.
            SelectBody(bodies.front());
            for (IFace2* face : faces)
                if (LiesOnSelectedBody(face, bodies))
                    SelectFace(face);
        } else if (m_handledOnce && bodies.empty()) {
            // Reached only after an earlier event was handled, so a body box that is empty on the
            // first event leaves the faces alone.
            for (IFace2* face : faces)
                SelectFace(face);
        }
        if (!bodies.empty()) {
            for (IFace2* face : faces)
                if (!LiesOnSelectedBody(face, bodies))
                    SelectFace(face);
            ResolutionEstimate();
            // With a body chosen, the next pick goes to the face box.
            m_faceBox.SetSelectionFocus();
        }
    } else if (boxId == kFaceBox && m_severalBodies) {
        if (!bodies.empty()) {
            for (IFace2* face : faces)
                if (!LiesOnSelectedBody(face, bodies))
                    SelectFace(face);
        } else {
            for (IFace2* face : faces) {
                const kv::ComPtr<IBody2> body = BodyOf(face);
                if (!body)
                    continue;
                bool stop = false;
                if (IsMarked(body)) {
                    SelectFace(face);
                } else {
                    // The focus goes back to the earlier box when this block ends, before the loop
                    // decides whether to stop.
                    CSelBoxStatus focus(this, kBodyBoxKind);
                    // One body is enough: with faces on bodies A and B, selecting A ends the loop
                    // and B's face is not visited. If the host refuses A, the next face is tried.
                    stop = SelectWithMark(body.Get(), kBodyMark);
                }
                if (stop)
                    break;
            }
        }
    }
    // The references are released before UpdateRun, which still runs under the guard.
    bodies.clear();
    faces.clear();
    UpdateRun();
    m_handledOnce = true;
}

void dnPMPropPageThicknessChecker::RestoreSelection() {
    if (m_keptBodies.empty() && m_keptFaces.empty())
        return;
    GuardScope guard(m_selectionGuard);
    std::vector<kv::ComPtr<IBody2>> bodies =
        m_severalBodies ? ReadBodyList() : std::vector<kv::ComPtr<IBody2>>();
    std::vector<kv::ComPtr<IFace2>> faces = ReadFaceList();
    // Only the first kept body is compared and put back, matching the one body the handler leaves
    // in the box.
    if (m_severalBodies && !m_keptBodies.empty() &&
        (bodies.empty() || !SameObject(m_keptBodies.front(), bodies.front())))
        SelectBody(m_keptBodies.front());
    // Faces still in the box are skipped, so none of them is selected a second time.
    for (IFace2* kept : m_keptFaces)
        if (!Contains(faces, kept))
            SelectFace(kept);
}
