#include "host/geometry/StepModelCheck.h"

#include <IFSelect_WorkLibrary.hxx>
#include <Interface_Check.hxx>
#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Interface_InterfaceModel.hxx>
#include <STEPControl_Reader.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_Ellipse.hxx>
#include <StepGeom_Hyperbola.hxx>
#include <StepSelect_StepType.hxx>
#include <StepShape_VertexPoint.hxx>
#include <TColStd_HArray1OfListOfInteger.hxx>
#include <TColStd_ListOfInteger.hxx>
#include <Transfer_ActorOfTransientProcess.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace kv::host {

namespace {

/// How the kernel's parser starts the message of a syntax error it skipped.
constexpr const char* kSyntaxError = "Undefined Parsing";
/// How many of the kernel's messages on one entity the reason quotes.
constexpr int kMessagesQuoted = 2;

class ModelCheck {
public:
    explicit ModelCheck(STEPControl_Reader& reader)
        : model_(reader.StepModel()), graph_(reader.WS()->Graph()),
          actor_(reader.WS()->TransferReader()->Actor()), type_(new StepSelect_StepType()),
          seen_(std::size_t(model_->NbEntities()) + 1, 0) {
        type_->SetProtocol(model_->Protocol());
    }

    std::string Run() {
        if (actor_.IsNull())
            return "";
        TakeReferences();
        // The transfer starts at what its actor takes (products, shape representations and their
        // relationships, topology) and follows their references down. Which entities that reaches
        // does not depend on the order of the starts; taken with what refers to an entity before
        // it, most entities are reached before they would be asked whether they start a transfer.
        for (const int start : ReferrersFirst()) {
            if (seen_[start] || !actor_->Recognize(model_->Value(start)))
                continue;
            if (std::string reason = Walk(start); !reason.empty())
                return reason;
        }
        return "";
    }

private:
    /// What each entity refers to, from the graph's lists of what refers to each entity: asking the
    /// graph for an entity's references reads the entity's parameters again.
    void TakeReferences() {
        const int count = model_->NbEntities();
        const Handle(TColStd_HArray1OfListOfInteger)& sharings = graph_.SharingTable();
        const bool listed = !sharings.IsNull() && sharings->Lower() == 1 && sharings->Upper() >= count;
        std::vector<std::pair<int, int>> links; // referring entity, referred entity
        for (int target = 1; target <= count; ++target) {
            if (!listed) {
                for (Interface_EntityIterator it = graph_.Shareds(model_->Value(target)); it.More();
                     it.Next())
                    if (const int next = model_->Number(it.Value()); next > 0)
                        links.emplace_back(target, next);
                continue;
            }
            for (TColStd_ListIteratorOfListOfInteger it(sharings->Value(target)); it.More(); it.Next())
                if (it.Value() >= 1 && it.Value() <= count)
                    links.emplace_back(it.Value(), target);
        }
        first_.assign(std::size_t(count) + 2, 0);
        for (const auto& [from, to] : links)
            ++first_[std::size_t(from) + 1];
        for (std::size_t i = 1; i < first_.size(); ++i)
            first_[i] += first_[i - 1];
        references_.resize(links.size());
        std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
        for (const auto& [from, to] : links)
            references_[next[std::size_t(from)]++] = to;
    }

    /// Every entity once, each after all that refer to it (those in a loop of references, which
    /// the host's scan refuses, last in file order).
    std::vector<int> ReferrersFirst() const {
        const int count = model_->NbEntities();
        std::vector<int> referrers(std::size_t(count) + 1, 0);
        for (const int to : references_)
            ++referrers[std::size_t(to)];
        std::vector<int> order;
        order.reserve(std::size_t(count));
        for (int entity = 1; entity <= count; ++entity)
            if (referrers[std::size_t(entity)] == 0)
                order.push_back(entity);
        for (std::size_t at = 0; at < order.size(); ++at)
            for (std::size_t i = first_[std::size_t(order[at])]; i < first_[std::size_t(order[at]) + 1]; ++i)
                if (--referrers[std::size_t(references_[i])] == 0)
                    order.push_back(references_[i]);
        for (int entity = 1; entity <= count && int(order.size()) < count; ++entity)
            if (referrers[std::size_t(entity)] > 0)
                order.push_back(entity);
        return order;
    }

    std::string Walk(int start) {
        std::vector<int> pending{start};
        seen_[start] = 1;
        while (!pending.empty()) {
            const int number = pending.back();
            pending.pop_back();
            const Handle(Standard_Transient)& entity = model_->Value(number);
            if (std::string reason = Check(number, entity); !reason.empty())
                return reason;
            for (std::size_t i = first_[std::size_t(number)]; i < first_[std::size_t(number) + 1]; ++i) {
                const int next = references_[i];
                if (!seen_[next]) {
                    seen_[next] = 1;
                    pending.push_back(next);
                }
            }
        }
        return "";
    }

    /// Empty when the transfer may take `entity`, else why not.
    std::string Check(int number, const Handle(Standard_Transient) & entity) {
        if (model_->IsErrorEntity(number)) {
            std::string reason = Name(entity) + " is damaged";
            const Handle(Interface_Check) check = model_->Check(number, Standard_True);
            for (int i = 1; !check.IsNull() && i <= std::min(check->NbFails(), kMessagesQuoted); ++i)
                reason += (i == 1 ? ": " : "; ") + std::string(check->CFail(i));
            return reason;
        }
        // The kernel's own type test, far cheaper than a cast that fails, picks the few entities
        // looked into. A vertex's point is taken as three coordinates.
        if (entity->IsKind(STANDARD_TYPE(StepShape_VertexPoint))) {
            auto vertex = Handle(StepShape_VertexPoint)::DownCast(entity);
            auto point = Handle(StepGeom_CartesianPoint)::DownCast(vertex->VertexGeometry());
            if (!point.IsNull() && point->NbCoordinates() != 3)
                return Name(entity) + " is damaged: its point " + Name(point) +
                       " does not hold 3 coordinates";
        }
        // A conic with a semi-axis that is not a positive length makes the kernel's curve
        // construction fail (the transfer then uses the missing curve) or run without end.
        double first = 1, second = 1;
        if (entity->IsKind(STANDARD_TYPE(StepGeom_Ellipse))) {
            auto ellipse = Handle(StepGeom_Ellipse)::DownCast(entity);
            first = ellipse->SemiAxis1();
            second = ellipse->SemiAxis2();
        } else if (entity->IsKind(STANDARD_TYPE(StepGeom_Hyperbola))) {
            auto hyperbola = Handle(StepGeom_Hyperbola)::DownCast(entity);
            first = hyperbola->SemiAxis();
            second = hyperbola->SemiImagAxis();
        }
        if (!(first > 0 && second > 0 && std::isfinite(first) && std::isfinite(second)))
            return Name(entity) + " is damaged: a semi-axis is not a positive length";
        return "";
    }

    /// "entity #48 (ADVANCED_FACE)".
    std::string Name(const Handle(Standard_Transient) & entity) const {
        std::string name = "entity #" + std::to_string(model_->IdentLabel(entity));
        if (Standard_CString type = type_->Value(entity, model_); type != nullptr && *type)
            name += std::string(" (") + type + ")";
        return name;
    }

    Handle(StepData_StepModel) model_;
    const Interface_Graph& graph_;
    Handle(Transfer_ActorOfTransientProcess) actor_;
    Handle(StepSelect_StepType) type_;
    std::vector<std::uint8_t> seen_;
    std::vector<std::size_t> first_; ///< entity n refers to references_[first_[n], first_[n + 1])
    std::vector<int> references_;
};

} // namespace

std::string ReadStepModel(STEPControl_Reader& reader, const std::string& path,
                          const std::function<bool(std::vector<std::uint32_t>* numbers)>& scanned) {
    const Handle(XSControl_WorkSession) session = reader.WS();
    if (session->WorkLibrary().IsNull() || session->Protocol().IsNull())
        return "the STEP reader is not set up";
    Handle(Interface_InterfaceModel) model;
    if (session->WorkLibrary()->ReadFile(path.c_str(), model, session->Protocol()) != 0 || model.IsNull() ||
        model->NbEntities() == 0)
        return "it is not a readable STEP file";
    // The model's own list also holds references to entities the file lacks: the walk of what the
    // transfer reaches judges those.
    const Handle(Interface_Check)& check = model->GlobalCheck();
    for (int i = 1; i <= check->NbFails(); ++i)
        if (std::string message = check->CFail(i); message.rfind(kSyntaxError, 0) == 0)
            return "it is not a readable STEP file (" + message + ")";
    // A quote or comment mark the two read differently hides entities from one of them.
    const Handle(StepData_StepModel) stepModel = Handle(StepData_StepModel)::DownCast(model);
    if (stepModel.IsNull())
        return "it is not a readable STEP file";
    std::vector<std::uint32_t> numbers;
    numbers.reserve(std::size_t(model->NbEntities()));
    for (int i = 1; i <= model->NbEntities(); ++i)
        numbers.push_back(std::uint32_t(stepModel->IdentLabel(model->Value(i))));
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::uint32_t> scannedNumbers;
    if (!scanned(&scannedNumbers))
        return "the host's scan of it did not come";
    if (numbers != scannedNumbers)
        return "it is not a readable STEP file (its strings or comments are not closed where they should be)";
    session->SetModel(model);
    session->SetLoadedFile(path.c_str());
    session->InitTransferReader(4);
    return "";
}

std::string CheckStepModel(STEPControl_Reader& reader) {
    if (reader.StepModel().IsNull())
        return "";
    return ModelCheck(reader).Run();
}

} // namespace kv::host
