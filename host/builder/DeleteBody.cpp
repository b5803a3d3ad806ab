// Removing bodies: the part goes on without the bodies the feature names ("Bodies", by their
// place in the body order where the feature stands); the others keep their faces and names.
#include "host/builder/BuildState.h"

#include <set>

namespace kv::host::builder {

namespace {

LONG BuildDeleteBody(BuildState& state, const FeatureInput& input) {
    const std::vector<EntityRef>& named = input.References(L"Bodies");
    if (named.empty())
        return error::kNothingToAct;
    std::set<LONG> doomed;
    for (const EntityRef& ref : named) {
        // A body that is no longer there (an earlier feature changed the body count) is an error
        // rather than a guess at another body.
        if (ref.kind != 76 || ref.index < 0 || ref.index >= static_cast<LONG>(state.Bodies().size()))
            return error::kBadReference;
        doomed.insert(ref.index);
    }
    std::vector<TopoDS_Shape> next;
    for (std::size_t i = 0; i < state.Bodies().size(); ++i)
        if (!doomed.count(static_cast<LONG>(i)))
            next.push_back(state.Bodies()[i].shape);
    state.Commit(next, [](const TopoDS_Shape& face) { return std::vector<TopoDS_Shape>{face}; });
    return 0;
}

const bool deleteBodyRegistered = RegisterKind(L"DeleteBody", BuildDeleteBody);

} // namespace

} // namespace kv::host::builder
