// The Symmetry Check page, its results tree and its report.
#include "tools/mirroraudit/dnPMPageMirrorAudit.h"

#include <gtest/gtest.h>

namespace {

TEST(MirrorAuditPageNames, ComponentPathsAreQualifiedLevelByLevel) {
    const struct {
        const wchar_t* path;
        const wchar_t* expected;
    } cases[] = {
        {L"Part-3", L"Part-3@Top"},
        {L"Sub-1/Part-2", L"Sub-1@Top/Part-2@Sub"},
        {L"A-1/B-2", L"A-1@Top/B-2@A"},
        {L"X/B-2", L"X@Top/B-2@"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dnPMPageMirrorAuditAsm::QualifyComponentPath(c.path, L"Top"), CString(c.expected))
            << c.path;
}

} // namespace
