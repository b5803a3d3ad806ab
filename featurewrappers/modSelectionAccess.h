// Selection access of a feature definition held for one block and given back on every path.
#pragma once

#include "host/api/IFeatureData.h"

#include <optional>

/// Asks `data` for selection access with `document` and no component; ends it when the scope ends.
class modSelectionAccess {
public:
    modSelectionAccess(IFeatureData* data, IDispatch* document) : m_data(data) {
        VARIANT_BOOL granted = 0;
        if (m_data && SUCCEEDED(m_data->AccessSelections(document, nullptr, &granted)) && granted)
            m_granted = true;
    }
    ~modSelectionAccess() {
        if (m_granted)
            m_data->ReleaseSelectionAccess();
    }
    modSelectionAccess(const modSelectionAccess&) = delete;
    modSelectionAccess& operator=(const modSelectionAccess&) = delete;

    bool Granted() const { return m_granted; }

private:
    IFeatureData* m_data;
    bool m_granted = false;
};

/// How a wrapper's reference comparison opens. With the other wrapper first, a missing one
/// answers 0.0 and then a flagged child of either feature 1.0; with the flags first, a flagged
/// child of either answers 1.0 and a missing other wrapper counts as a missing definition. Then
/// either definition missing answers `withoutDefinition`, and both selection accesses are asked
/// for: a refusal answers 1.0 (Refused::Ends) or leaves the gate open with `granted` false
/// (Refused::GoesOn). While open (`open`) the gate holds both accesses; when shut, `score` is the
/// comparison's answer. Each access rolls its part back to before the feature and forward again:
/// a comparison that reads no entity of the rolled-back parts passes `readsEntities` false, and
/// the gate opens granted without asking.
class modReferenceGate {
public:
    enum class Order { OtherFirst, FlaggedFirst };
    enum class Refused { Ends, GoesOn };

    template <class Wrapper>
    modReferenceGate(Wrapper& mine, Wrapper* theirs, IFeatureData* mineData, IFeatureData* theirData,
                     double withoutDefinition, Order order, Refused refused = Refused::Ends,
                     bool readsEntities = true) {
        if (order == Order::OtherFirst && !theirs)
            return;
        if (mine.AnyChildFlagged() != 0 || (theirs && theirs->AnyChildFlagged() != 0)) {
            score = 1.0;
            return;
        }
        if (!theirs || !mineData || !theirData) {
            score = withoutDefinition;
            return;
        }
        if (!readsEntities) {
            granted = true;
            open = true;
            return;
        }
        m_mine.emplace(mineData, mine.GetDocument());
        m_theirs.emplace(theirData, theirs->GetDocument());
        granted = m_mine->Granted() && m_theirs->Granted();
        if (!granted && refused == Refused::Ends) {
            score = 1.0;
            return;
        }
        open = true;
    }

    bool open = false;
    bool granted = false;
    double score = 0.0;

private:
    std::optional<modSelectionAccess> m_mine;
    std::optional<modSelectionAccess> m_theirs;
};
