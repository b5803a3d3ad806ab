// Power Select in a test host: its application started on the host beside the built resource
// library, parts built with the host's builder, and runs of the document's engine.
#pragma once

#include "host/api/IKelvane.h"
#include "host/model/Application.h"
#include "host/model/DocumentData.h"
#include "platform/com/ComPtr.h"
#include "tools/filterpick/dnpslEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class dnpslKvDoc;
class dnpslFilter;

namespace filterpick_test {

namespace fs = std::filesystem;

/// A 40 x 20 x 10 mm box.
kv::host::DocumentData Box();
/// A 40 x 20 x 5 mm plate with a 2 mm fillet on one long top edge.
kv::host::DocumentData FilletedPlate();
/// An L-shaped prism: two of its side faces meet at a concave edge.
kv::host::DocumentData LPrism();
/// The L-shaped prism with a fillet in its inner corner (concave), one on an outer corner
/// (convex) and a boss on its top: convex, concave and tangent edges.
kv::host::DocumentData FilletedBlock();
/// The filleted block as a stored body whose every face and edge is a B-spline, its fillets
/// meeting their neighbours about `degrees` off tangent, as blends of parts made in other systems
/// often do.
kv::host::DocumentData SplineFilletedBlock(double degrees);
/// A part whose only body is an open sheet (one square face).
kv::host::DocumentData Sheet();
/// The example part: a 100 x 40 x 10 mm base with two cylindrical bosses (10 faces, 16 edges).
kv::host::DocumentData Symmetric();

/// A VARIANT holding nine material values: the colour (0 to 1 each), then lighting values.
VARIANT MaterialValues(double red, double green, double blue);

/// Entity kinds of a run.
struct Kinds {
    int edges = 0, loops = 0, faces = 0, features = 0;
};

class FilterPickTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Creates the application and initialises it on the host; false when it did not start.
    bool Start();
    /// Writes the document under the test folder and opens it in the host (active).
    kv::ComPtr<IModelDoc2> Open(const kv::host::DocumentData& data, const std::string& name);
    /// Start, then Open; false (after reporting) when either failed.
    bool StartOn(const kv::host::DocumentData& data, const std::string& name);
    /// The tool's document of the active part.
    dnpslKvDoc* Doc() const;
    /// The filter of a row of the active document's filter set.
    dnpslFilter* Filter(int row) const;
    /// Prepares the engine as the run command does (the given filters, the kinds, show hidden off)
    /// and runs it.
    dnpslRunCounts Run(std::initializer_list<int> rows, Kinds kinds);
    dnpslEngine& Engine() const;

    fs::path folder_;
    kv::ComPtr<kv::host::Application> host_;

private:
    HMODULE loader_ = nullptr;
};

} // namespace filterpick_test
