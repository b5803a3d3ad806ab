// The tool's resource library holds every dialog template of the criteria dialogs and pages with
// every control their code asks for.
#include "platform/res/Resources.h"
#include "tools/simplify/criteria/tests/CriteriaFixture.h"

#include <vector>

namespace {

using kv::test::CriteriaTest;

// Pairs template numbers with control numbers and looks them up in the library that the fixture's
// application has loaded. The numbers are written out here instead of being taken from the
// dialogs' id enums, so a control added to a dialog is checked only once it is listed here too. A
// missing template ends the test, while a missing control only adds a failure.
struct TemplateControls {
    UINT id;
    // Each number is looked up by itself, so order does not matter, and extra controls in the
    // template go unnoticed.
    std::vector<int> controls;
};

// The ids equal the kTemplateId of the dialogs, for example 329 for kvUIRevolve, 331 for kvUIRib
// and 319 for kvUISimpleHole.
const TemplateControls kTemplates[] = {
    {323, {420, 695, 159, 162, 161, 421, 427, 422, 424, 428, 425, 423, 429, 426, 160, 392, 395, 391}},
    {325, {391, 393, 390, 181, 159, 430, 385, 448, 180, 182, 478, 400, 397, 184, 160, 431, 717, 386, 185, 183,
           672, 714, 716, 674, 667, 669, 675, 670, 693, 694, 711, 712, 392, 449, 387, 399, 388, 676, 519, 394,
           395, 396, 398, 673, 666, 450, 668, 703, 704, 708, 709, 713, 715, 680, 681, 682, 549, 9}},
    {327, {393, 442, 160, 392, 9}},
    {329, {391, 393, 442, 160, 392, 444, 445, 180, 454, 9}},
    {331, {453, 393, 181, 430, 392, 444, 445, 180, 476, 395, 9}},
    {332, {447, 452, 446, 9}},
    {319, {385, 159, 387, 388, 389, 180, 160, 392, 396, 397, 398,
           181, 390, 391, 393, 693, 694, 703, 704, 394, 395, 9}},
    {321, {658, 401, 388, 399, 403, 652, 687, 688, 689, 690, 691, 402, 1134, 9}},
    {322, {402, 389, 400, 413, 419, 414, 418, 687, 692, 9}},
    {333, {1003, 458}},
    {340, {460, 461, 462, 463}},
    {353, {470, 159, 464, 468, 466, 387, 469}},
    {362, {502, 180, 181, 498, 500, 504, 508, 503, 507, 499, 501, 509, 510, 511, 1003, 506, 505, 1004, 9}},
    {363, {159, 514, 513, 515, 9}},
    {364, {182, 515, 516, 2919, 444, 445, 9}},
    {371, {159, 519, 540, 539, 546, 541, 547, 544, 536, 542, 537, 538, 543, 535, 180, 552, 551, 550, 9}},
    {373, {544, 547, 536, 542, 535, 537, 541, 543, 546, 159, 519, 539, 548, 549, 550, 552, 641, 9}},
    {375, {594, 593, 595, 592, 581, 580, 579, 578, 585, 586, 584, 583,
           572, 591, 577, 582, 589, 587, 639, 560, 588, 590, 550, 9}},
    {377,
     {562, 572, 573, 574, 557, 554, 567, 565, 566, 563, 161, 521, 575, 160, 520, 576, 548, 549, 550, 555, 9}},
    {378, {597, 598, 596, 599, 601, 603, 602, 600, 604, 499, 1004, 605, 608, 607, 1003, 606,
           609, 611, 610, 617, 525, 524, 526, 527, 529, 612, 528,  613, 620, 615, 9}},
    {379, {621, 622, 623, 1002, 1005, 624, 625, 626, 627, 496, 628,
           629, 526, 527, 630,  525,  634, 638, 636, 633, 9}},
    {136, {526, 642, 1013, 1014, 1007, 1008, 1006, 1012, 9}},
    {137, {525, 526, 1013, 1014, 1007, 1008, 1006, 1012, 9}},
};

// AdjustLibrary is not overridden here, so the copy under test has the shipped content.
TEST_F(CriteriaTest, EveryTemplateHoldsTheControlsItsDialogUses) {
    const HMODULE library = reinterpret_cast<HMODULE>(app->GetResourceLibrary());
    for (const TemplateControls& t : kTemplates) {
        // A control's failure message gives only its own number; the trace adds the template it
        // belongs to.
        SCOPED_TRACE(t.id);
        const kv::res::DialogTemplate* found = kv::res::FindDialog(library, t.id);
        // Stops here because the loop below dereferences the pointer.
        ASSERT_NE(found, nullptr);
        for (int control : t.controls)
            EXPECT_NE(found->Find(control), nullptr) << control;
    }
    // The pictures and the grid's image strip of the hole-wizard pages.
    for (UINT bitmap : {342u, 348u, 351u, 352u, 355u, 359u})
        EXPECT_NE(FindResourceW(library, MAKEINTRESOURCEW(bitmap), RT_BITMAP), nullptr) << bitmap;
}

} // namespace
