/*
 * Fills each of the three property sets with its fixed list of groups. Each Build empties the set
 * first, so a second call replaces the groups instead of doubling them; it then adds every group
 * with its caption, the set's document and a mask, and ends by building them all. A group meant
 * for another kind of document is still added: its mask only decides whether it applies. The order
 * of the AddGroup calls is part of the contract, because two sets are compared by position.
 */
#include "tools/docsdiff/properties/modKvPropSets.h"

#include "tools/docsdiff/properties/modKvDocGroups.h"
#include "tools/docsdiff/properties/modKvFileGroups.h"
#include "tools/docsdiff/properties/modKvGenGroups.h"

namespace {

/// One group of a set: its caption and document-kind mask.
struct GroupRow {
    int caption;
    int mask;
};

// The group's constructor takes the document between caption and mask. Returning the base type
// lets the result go straight into AddGroup.
template <typename Group> std::unique_ptr<modProperty> Make(const GroupRow& row, CKvModelDoc* doc) {
    return std::make_unique<Group>(row.caption, doc, row.mask);
}

} // namespace

void modKvFilePropSet::Build() {
    DeleteGroups();
    CKvModelDoc* doc = GetDocument();
    AddGroup(Make<modKvFileGeneral>({2027, kMaskAll}, doc));
    AddGroup(Make<modKvFileSummary>({2026, kMaskAll}, doc));
    AddGroup(Make<modKvFileCustom>({2028, kMaskAll}, doc));
    AddGroup(Make<modKvFilePartExternalRef>({2032, kMaskPart}, doc));
    AddGroup(Make<modKvFileAssmExternalRef>({2033, kMaskAssembly}, doc));
    BuildGroups();
}

void modKvGeneralPropSet::Build() {
    DeleteGroups();
    CKvModelDoc* doc = GetDocument();
    AddGroup(Make<modKvGenPart>({2010, kMaskPart}, doc));
    AddGroup(Make<modKvGenAssem>({2029, kMaskAssembly}, doc));
    AddGroup(Make<modKvGenDrawing>({2030, kMaskDrawing}, doc));
    BuildGroups();
}

void modKvDocumentPropSet::Build() {
    DeleteGroups();
    CKvModelDoc* doc = GetDocument();
    // Joins two kinds for groups that concern models but not drawings.
    constexpr int kPartAssembly = kMaskPart | kMaskAssembly;
    AddGroup(Make<modKvDocDetailing>({2024, kMaskAll}, doc));
    AddGroup(Make<modKvDocDimension>({2025, kMaskAll}, doc));
    AddGroup(Make<modKvDocNotes>({2017, kMaskAll}, doc));
    AddGroup(Make<modKvDocBalloons>({2018, kMaskAll}, doc));
    AddGroup(Make<modKvDocArrows>({2023, kMaskAll}, doc));
    AddGroup(Make<modKvDocVirtualSharps>({2020, kMaskAll}, doc));
    AddGroup(Make<modKvDocAnnotDisplay>({2021, kMaskAll}, doc));
    AddGroup(Make<modKvDocAnnotationsFont>({2019, kMaskAll}, doc));
    AddGroup(Make<modKvDocGridSnap>({2016, kMaskAll}, doc));
    AddGroup(Make<modKvDocUnits>({2015, kMaskAll}, doc));
    AddGroup(Make<modKvDocColors>({2014, kPartAssembly}, doc));
    AddGroup(Make<modKvDocLineFont>({2022, kMaskDrawing}, doc));
    AddGroup(Make<modKvDocMaterialProps>({2013, kMaskPart}, doc));
    AddGroup(Make<modKvDocImageQuality>({2012, kMaskAll}, doc));
    AddGroup(Make<modKvDocPlaneDisplay>({2011, kPartAssembly}, doc));
    BuildGroups();
}
