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
        // The transfer starts at what its actor takes (products, shape representations and their
        // relationships, topology) and follows their references down.
        for (int start = 1; start <= model_->NbEntities(); ++start) {
            if (seen_[start] || !actor_->Recognize(model_->Value(start)))
                continue;
            if (std::string reason = Walk(start); !reason.empty())
                return reason;
        }
        return "";
    }

private:
    std::string Walk(int start) {
        std::vector<int> pending{start};
        seen_[start] = 1;
        while (!pending.empty()) {
            const int number = pending.back();
            pending.pop_back();
            const Handle(Standard_Transient)& entity = model_->Value(number);
            if (std::string reason = Check(number, entity); !reason.empty())
                return reason;
            for (Interface_EntityIterator it = graph_.Shareds(entity); it.More(); it.Next()) {
                const int next = model_->Number(it.Value());
                if (next > 0 && !seen_[next]) {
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
        // A vertex's point is taken as three coordinates.
        if (auto vertex = Handle(StepShape_VertexPoint)::DownCast(entity); !vertex.IsNull()) {
            auto point = Handle(StepGeom_CartesianPoint)::DownCast(vertex->VertexGeometry());
            if (!point.IsNull() && point->NbCoordinates() != 3)
                return Name(entity) + " is damaged: its point " + Name(point) +
                       " does not hold 3 coordinates";
        }
        // A conic with a semi-axis that is not a positive length makes the kernel's curve
        // construction fail (the transfer then uses the missing curve) or run without end.
        double first = 1, second = 1;
        if (auto ellipse = Handle(StepGeom_Ellipse)::DownCast(entity); !ellipse.IsNull()) {
            first = ellipse->SemiAxis1();
            second = ellipse->SemiAxis2();
        } else if (auto hyperbola = Handle(StepGeom_Hyperbola)::DownCast(entity); !hyperbola.IsNull()) {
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
