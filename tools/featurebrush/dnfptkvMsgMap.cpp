/*
 * Loads the texts behind the message ids into the base class's map. A table pairs each run of
 * consecutive message ids with the first of as many consecutive string ids, and one pass over it
 * loads the texts singly.
 */
#include "tools/featurebrush/dnfptkvMsgMap.h"

#include <iterator>

#include "framework/app/dnResLoader.h"

namespace {

/// Runs of message ids and the string ids of their texts, in step.
constexpr dnMessageRun kRuns[] = {
    {1, 2, 1},         {41, 47, 44},      {153, 162, 158},   {163, 166, 177},   {167, 167, 185},
    {168, 180, 187},   {181, 181, 201},   {182, 183, 204},   {184, 184, 207},   {185, 185, 209},
    {186, 186, 213},   {197, 202, 442},   {269, 271, 677},   {272, 275, 712},   {277, 278, 724},
    {279, 279, 723},   {280, 283, 716},   {284, 286, 782},   {369, 411, 608},   {412, 412, 729},
    {510, 510, 698},   {511, 511, 697},   {512, 515, 699},   {516, 520, 861},   {521, 523, 832},
    {524, 526, 795},   {527, 527, 757},   {528, 528, 835},   {529, 530, 888},   {531, 532, 891},
    {533, 534, 899},   {535, 546, 905},   {547, 550, 901},   {589, 590, 680},   {616, 616, 820},
    {617, 617, 819},   {618, 618, 817},   {704, 704, 890},   {706, 707, 746},   {721, 721, 750},
    {745, 745, 818},   {770, 773, 753},   {795, 795, 768},   {796, 796, 767},   {797, 797, 766},
    {798, 798, 765},   {824, 826, 824},   {831, 832, 801},   {867, 867, 751},   {899, 900, 847},
    {901, 901, 846},   {1101, 1104, 771}, {1109, 1111, 777}, {1151, 1151, 866}, {1153, 1154, 867},
    {1310, 1311, 121},
};

} // namespace

bool dnfptkvMsgMap::Fill() {
    dnResLoader resources;
    // A failed load only clears this flag, so the texts after it are still tried.
    bool all = true;
    // String ids advance in step with message ids: for {41, 47, 44}, message 41 takes string 44
    // and message 47 takes string 50.
    for (const dnMessageRun& run : kRuns)
        for (int id = run.firstMessage; id <= run.lastMessage; ++id)
            if (!LoadText(id, run.firstResource + unsigned(id - run.firstMessage)))
                all = false;
    return all;
}
