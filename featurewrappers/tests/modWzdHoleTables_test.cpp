// The hole-wizard parameter tables and their look-ups.
#include "featurewrappers/modWzdHoleTables.h"

#include <gtest/gtest.h>

namespace {

TEST(WzdHoleTables, IndexesByNameAndEquivalentName) {
    struct Case {
        int type;
        const wchar_t* name;
        int index;
    };
    const Case cases[] = {
        {10, L"Diameter", 0},  {2, L"C'Bore Dia.", -1},   {2, L"C-Bore Diameter", 2},
        {33, L"Depth", 1},     {0, L"Thru Hole Dia.", 0}, {10, L"diameter", -1},
        {56, L"Diameter", -1}, {-1, L"Diameter", -1},     {21, L"Head Clearance", 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetWzdHoleParamIndex(c.type, c.name), c.index) << c.type;
}

TEST(WzdHoleTables, CountsAndCommonNames) {
    EXPECT_EQ(CountUnsharedWzdHoleParams(22, 10), 3);
    EXPECT_EQ(CountUnsharedWzdHoleParams(0, 25), 0);
    EXPECT_EQ(CountCommonWzdHoleParams(L"00,Diameter,Depth,", L"01,Minor Diameter,Depth,"), 1);
    EXPECT_TRUE(GetWzdHoleParamNames(56).IsEmpty());
    EXPECT_TRUE(GetWzdHoleParamNames(-1).IsEmpty());
    EXPECT_EQ(GetWzdHoleParamNames(48),
              CString(L"48,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth"));
    EXPECT_TRUE(AreWzdHoleParamsEquivalent(L"Hole Depth", L"Tap Drill Depth"));
    EXPECT_FALSE(AreWzdHoleParamsEquivalent(L"Drill Angle", L"Drill Angle"));

    dnTextArray names;
    GetCommonWzdHoleParams(10, 22, names);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(CString(*names.ElementAt(0)), CString(L"Hole Dia."));
    EXPECT_EQ(CString(*names.ElementAt(2)), CString(L"Drill Angle"));
    for (int i = 0; i < names.GetSize(); ++i)
        delete[] * names.ElementAt(i);
}

TEST(WzdHoleTables, LabelsPropertiesAndDiameterNames) {
    EXPECT_EQ(GetWzdHoleParamTextId(L"Diameter"), 153);
    EXPECT_EQ(GetWzdHoleParamTextId(L"Thread Angle"), 186);
    EXPECT_EQ(GetWzdHoleParamTextId(L"Radius"), -1);
    EXPECT_EQ(GetWzdHolePropertyName(L"C'Sink Dia."), CString(L"C-Sink Diameter"));
    EXPECT_EQ(GetWzdHolePropertyName(L"Depth"), CString(L"Depth"));
    struct Case {
        int type;
        const wchar_t* name;
    };
    const Case cases[] = {{0, L"Diameter"},
                          {6, L"Minor Diameter"},
                          {43, L"Hole Dia."},
                          {47, L"Tap Drill Dia."},
                          {55, L"Thru Tap Drill Dia."},
                          {45, L"Thru Hole Dia."},
                          {56, L""},
                          {-1, L""}};
    for (const Case& c : cases)
        EXPECT_EQ(GetWzdHoleDiameterName(c.type), CString(c.name)) << c.type;
}

} // namespace
