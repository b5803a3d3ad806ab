// Reading an applied feature's definition values: typed; a value the definition does not hold is
// its kind's default (what the definition object answers for it), else the caller's fallback.
#pragma once

#include "host/model/DocumentData.h"

#include <set>
#include <string>
#include <vector>

namespace kv::host::builder {

/// A number (an integer value counts as its number); `fallback` when absent or not a number.
double Number(const FeatureData& feature, const std::wstring& name, double fallback);
/// An integer (a whole number counts); `fallback` when absent or not one.
LONG Integer(const FeatureData& feature, const std::wstring& name, LONG fallback);
/// A flag (an integer counts as non-zero); `fallback` when absent.
bool Flag(const FeatureData& feature, const std::wstring& name, bool fallback);
/// A list of numbers; empty when absent.
std::vector<double> Numbers(const FeatureData& feature, const std::wstring& name);
/// A list of whole numbers as a set (instance indices); others are left out.
std::set<int> Indices(const FeatureData& feature, const std::wstring& name);
/// "Name[i]".
std::wstring Indexed(const std::wstring& name, int index);
/// The entity list named `name`; empty when absent.
const std::vector<EntityRef>& References(const FeatureData& feature, const std::wstring& name);

} // namespace kv::host::builder
