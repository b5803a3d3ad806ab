// Text helpers of the UI driver: glob matching, quoting, button sets and log lines.
#pragma once

#include "platform/ui/UiDriver.h"

#include <string>
#include <vector>

namespace kv::ui {

/// Whether `text` matches `glob` (* any run, ? one character), ASCII letters without case.
bool GlobMatch(const std::wstring& glob, const std::wstring& text);
/// `text` in double quotes, with quotes and control characters escaped to keep one line.
std::wstring Quote(const std::wstring& text);
/// The button ids of a message box type, in display order.
std::vector<int> MessageBoxButtons(UINT type);
/// The display name of a button id ("Yes", "Cancel", ...).
std::wstring ButtonName(int id);
/// "set 400 "R1", click 1" for a list of actions.
std::wstring DescribeActions(const std::vector<Action>& actions);
/// The request part of a log line ("UI msgbox [caption] "text" {Yes,No}").
std::wstring DescribeRequest(const Request& request);
/// The whole log line for a request and its answer.
std::wstring LogLine(const Request& request, const Answer& answer);
/// The base name of a module's file without its extension ("" for NULL).
std::wstring ModuleName(HMODULE module);

} // namespace kv::ui
