// A bundle of long thin tubes through two plates, the shape of a heat exchanger's core: the bore
// of each tube is one face along its whole length, its outside a long face between the plates and
// a short stub beyond each. Built with the host's builder; shared by the tests and the bench.
#pragma once

#include "host/model/DocumentData.h"

namespace wallgauge_test {

struct TubeBundleSize {
    int rows = 9;
    int columns = 9;
    /// Metres along z.
    double length = 1.15;
    double boreRadius = 0.0011;
    double outsideRadius = 0.0016;
    /// Between the axes of neighbouring tubes.
    double pitch = 0.008;
    double plateThickness = 0.004;
    /// From each tube end to the near face of its plate.
    double stub = 0.04;
};

kv::host::DocumentData TubeBundle(const TubeBundleSize& size);

} // namespace wallgauge_test
