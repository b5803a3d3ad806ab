#include "host/geometry/StepImport.h"

#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/KernelChild.h"
#include "host/geometry/QuietReader.h"
#include "host/geometry/StepImportTesting.h"
#include "host/geometry/StepModelCheck.h"
#include "host/geometry/StepTextScan.h"

#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace kv::host {

namespace {

std::atomic<bool> g_checksSkipped{false};

/// The solids of `shape` as one shape (the solid itself when there is one); null when none.
TopoDS_Shape CollectKind(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    TopoDS_Shape single;
    int count = 0;
    for (TopExp_Explorer it(shape, kind); it.More(); it.Next()) {
        builder.Add(compound, it.Current());
        single = it.Current();
        ++count;
    }
    if (count == 0)
        return TopoDS_Shape();
    return count == 1 ? single : TopoDS_Shape(compound);
}

/// The request to the child: whether the checks are skipped, then the path.
std::string EncodeRequest(bool checksSkipped, const std::string& path) {
    return (checksSkipped ? '1' : '0') + path;
}

/// The scan's numbers as the child takes them.
std::string EncodeNumbers(const std::vector<std::uint32_t>& numbers) {
    return std::string(reinterpret_cast<const char*>(numbers.data()), numbers.size() * sizeof(std::uint32_t));
}

bool DecodeNumbers(const std::string& bytes, std::vector<std::uint32_t>* numbers) {
    if (bytes.size() % sizeof(std::uint32_t) != 0)
        return false;
    numbers->resize(bytes.size() / sizeof(std::uint32_t));
    std::memcpy(numbers->data(), bytes.data(), bytes.size());
    return true;
}

/// The child's kernel readers: one made ready for the next file, and the last file's, whose model
/// is freed once the answer went. Both are done while the caller goes on with the shapes.
struct ChildReaders {
    std::unique_ptr<STEPControl_Reader> ready;
    std::unique_ptr<STEPControl_Reader> done;
};

ChildReaders& Readers() {
    static ChildReaders readers;
    return readers;
}

void ClearUpAfterAnswer() {
    ChildReaders& readers = Readers();
    try {
        readers.done.reset();
        if (!readers.ready)
            readers.ready = std::make_unique<STEPControl_Reader>();
    } catch (const Standard_Failure&) {
        // The next file's read makes its reader itself.
    }
}

/// Reads the file into the kernel's model and makes its shapes, in the child process: answers the
/// reason it refuses the file, or writes the shapes to `result` in the kernel's binary format.
std::string TransferStep(const std::string& request, const KeptChild::Follow& follow, std::ostream& result) {
    if (request.empty())
        return "the reader was asked wrongly";
    const bool checksSkipped = request[0] == '1';
    const std::string path = request.substr(1);
    try {
        // The child keeps the settings of the process it was forked from; the unit is the
        // host's whatever another call set since.
        Interface_Static::SetCVal("xstep.cascade.unit", "M");
        const QuietReader quiet;
        ChildReaders& readers = Readers();
        std::unique_ptr<STEPControl_Reader> owned =
            readers.ready ? std::move(readers.ready) : std::make_unique<STEPControl_Reader>();
        STEPControl_Reader& reader = *owned;
        if (checksSkipped) {
            if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
                return "it is not a readable STEP file";
        } else {
            // The host's scan runs meanwhile in the caller; its numbers come once the kernel's parser
            // has read the file.
            const auto scanned = [&](std::vector<std::uint32_t>* numbers) {
                std::string bytes;
                return follow(&bytes) && DecodeNumbers(bytes, numbers);
            };
            if (std::string reason = ReadStepModel(reader, path, scanned); !reason.empty())
                return reason;
            if (std::string reason = CheckStepModel(reader); !reason.empty())
                return reason;
        }
        if (reader.NbRootsForTransfer() <= 0)
            return "it holds no shape";
        reader.TransferRoots();
        const TopoDS_Shape all = reader.OneShape();
        if (all.IsNull())
            return "none of its shapes could be read";
        // Geometry only: the transfer makes no triangulation.
        BinTools::Write(all, result, Standard_False, Standard_False, BinTools_FormatVersion_CURRENT);
        if (!result)
            return "its shapes could not be handed over";
        readers.done = std::move(owned);
        return "";
    } catch (const Standard_Failure& failure) {
        return std::string("the reader failed (") + failure.GetMessageString() + ")";
    }
}

/// Reads the file's shapes and hands them to `take`; false with `error` set when that fails.
template <typename Take> bool ReadStep(const std::string& path, std::string* error, Take take) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr)
            *error = "Cannot open the STEP file \"" + path + "\": " + reason + ".";
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), ec))
        return fail("it does not exist or is not a file");
    try {
        // Set up once in this process, so that no child sets up the kernel's STEP tables again.
        STEPControl_Controller::Init();
        // The host works in metres whatever unit the file was written in.
        Interface_Static::SetCVal("xstep.cascade.unit", "M");
    } catch (const Standard_Failure& failure) {
        return fail(std::string("the reader failed (") + failure.GetMessageString() + ")");
    }
    // The kernel's read and transfer crash on files the host's checks do not know yet: in a child
    // process such a crash fails this import and the host goes on. They run on the child's one
    // thread (the kernel starts no thread and uses no pool of its own for them). The child is kept
    // from one import to the next: a fork for each would cost more than a small file's read.
    // Never destroyed: the child ends with the connection when this process ends, and a call on
    // another thread is never waited for at the end.
    static KeptChild& reader = *new KeptChild(TransferStep, ClearUpAfterAnswer);
    // The host's scan of the text runs while the kernel's parser reads it; the child makes no shape
    // before the scan's numbers came, and a file the scan refuses ends the child at once.
    const auto scan = [&](std::string* message) {
        std::vector<std::uint32_t> numbers;
        if (std::string reason = ScanStepText(path, {}, &numbers); !reason.empty()) {
            *message = std::move(reason);
            return false;
        }
        *message = EncodeNumbers(numbers);
        return true;
    };
    const bool checksSkipped = g_checksSkipped;
    ChildAnswer answer =
        checksSkipped ? reader.Run(EncodeRequest(true, path)) : reader.Run(EncodeRequest(false, path), scan);
    switch (answer.end) {
    case ChildEnd::Done:
        break;
    case ChildEnd::Refused:
        return fail(answer.text);
    case ChildEnd::Died:
        return fail("the geometry kernel failed on it (" + answer.text + ")");
    case ChildEnd::NotRun:
        return fail("no process could be started to read it (" + answer.text + ")");
    }
    TopoDS_Shape all;
    try {
        std::istringstream shapes(std::move(answer.text));
        BinTools::Read(all, shapes);
    } catch (const Standard_Failure& failure) {
        return fail(std::string("its shapes could not be handed over (") + failure.GetMessageString() + ")");
    }
    if (all.IsNull())
        return fail("none of its shapes could be read");
    if (!take(all))
        return fail("it holds no solid and no surface");
    return true;
}

} // namespace

void SkipStepChecksForTesting(bool skipped) {
    g_checksSkipped = skipped;
}

bool ImportStep(const std::string& path, GeometryShapePtr* shape, std::string* error) {
    if (shape == nullptr) {
        if (error != nullptr)
            *error = "Cannot open the STEP file \"" + path + "\": no place for the result.";
        return false;
    }
    return ReadStep(path, error, [&](const TopoDS_Shape& all) {
        TopoDS_Shape body = CollectKind(all, TopAbs_SOLID);
        if (body.IsNull())
            body = CollectKind(all, TopAbs_FACE);
        if (body.IsNull())
            return false;
        *shape = std::make_shared<GeometryShape>(body);
        return true;
    });
}

bool ImportStepSolids(const std::string& path, std::vector<GeometryShapePtr>* shapes, std::string* error) {
    if (shapes == nullptr) {
        if (error != nullptr)
            *error = "Cannot open the STEP file \"" + path + "\": no place for the result.";
        return false;
    }
    return ReadStep(path, error, [&](const TopoDS_Shape& all) {
        std::vector<GeometryShapePtr> found;
        for (TopExp_Explorer it(all, TopAbs_SOLID); it.More(); it.Next())
            found.push_back(std::make_shared<GeometryShape>(it.Current()));
        if (found.empty()) {
            TopoDS_Shape faces = CollectKind(all, TopAbs_FACE);
            if (faces.IsNull())
                return false;
            found.push_back(std::make_shared<GeometryShape>(faces));
        }
        *shapes = std::move(found);
        return true;
    });
}

} // namespace kv::host
