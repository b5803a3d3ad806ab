// The index of face records a state keeps answers as a plain map would, and a copy taken of it (a
// kept state) stays as it was while the original goes on changing, through the folds of its changes
// into a new shared map, and the other way round.
#include "host/builder/BuildState.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <Standard_NoSuchObject.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

using kv::host::builder::FaceIndex;

std::vector<TopoDS_Shape> ManyFaces() {
    std::vector<TopoDS_Shape> faces;
    for (int i = 0; i < 60; ++i)
        for (TopExp_Explorer e(BRepPrimAPI_MakeBox(gp_Pnt(2.0 * i, 0, 0), 1, 1, 1).Shape(), TopAbs_FACE);
             e.More(); e.Next())
            faces.push_back(e.Current());
    return faces;
}

/// True when `index` binds exactly what `plain` does, each face to its slot.
void ExpectSame(const FaceIndex& index, const std::map<int, int>& plain,
                const std::vector<TopoDS_Shape>& faces, const char* what) {
    EXPECT_EQ(index.Extent(), static_cast<int>(plain.size())) << what;
    for (int f = 0; f < static_cast<int>(faces.size()); ++f) {
        const auto found = plain.find(f);
        const int* slot = index.Seek(faces[f]);
        ASSERT_EQ(slot != nullptr, found != plain.end()) << what << " face " << f;
        if (slot)
            EXPECT_EQ(*slot, found->second) << what << " face " << f;
        else
            EXPECT_THROW(index.Find(faces[f]), Standard_NoSuchObject) << what << " face " << f;
    }
    int visited = 0;
    index.ForEach([&](const TopoDS_Shape&, int) { ++visited; });
    EXPECT_EQ(visited, static_cast<int>(plain.size())) << what;
}

TEST(FaceIndex, CopiesKeepWhatTheyHeldWhileTheOriginalChangesAndFolds) {
    const std::vector<TopoDS_Shape> faces = ManyFaces();
    std::mt19937 random(7);
    FaceIndex index;
    std::map<int, int> plain; // face position → slot
    std::vector<std::pair<FaceIndex, std::map<int, int>>> copies;
    for (int step = 0; step < 3000; ++step) {
        const int f = static_cast<int>(random() % faces.size());
        if (random() % 3 == 0) {
            index.UnBind(faces[f]);
            plain.erase(f);
        } else {
            index.Bind(faces[f], step);
            plain[f] = step;
        }
        if (step % 250 == 0)
            copies.emplace_back(index, plain);
        // A state made anew from a whole map, as a commit of all bodies makes it.
        if (step == 1500) {
            TopTools_DataMapOfShapeInteger whole;
            for (const auto& [face, slot] : plain)
                whole.Bind(faces[face], slot);
            index = FaceIndex(std::move(whole));
        }
    }
    ExpectSame(index, plain, faces, "original");
    // Each copy, changed on its own, leaves the original as it is.
    for (auto& [copy, held] : copies) {
        ExpectSame(copy, held, faces, "copy");
        for (int f = 0; f < static_cast<int>(faces.size()); f += 3) {
            copy.Bind(faces[f], 100000 + f);
            copy.UnBind(faces[f + 1]);
        }
    }
    ExpectSame(index, plain, faces, "original after the copies changed");
}

} // namespace
