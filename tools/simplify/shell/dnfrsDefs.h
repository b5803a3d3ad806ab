// Identities and fixed numbers of the Simplify tool's control module.
#pragma once

#include "adminlink/dnkvAdminInterface.h"
#include "platform/com/Guid.h"

/// The tool id of every admin call the tool makes.
inline constexpr long kFrsToolId = dnSimplify;
/// The command the main window sends its control to end the tool.
inline constexpr UINT kFrsCmdEndTool = 32769;

/// The start modes.
enum dnfrsMode_e : int {
    dnfrsModeFind = 0,
    dnfrsModeReplace = 1,
    dnfrsModeSuppress = 2,
    dnfrsModeSimplify = 3,
};

/// The error code every entry refuses with while the application is not initialised.
inline constexpr long kFrsNotInitialised = 25;

inline constexpr CLSID CLSID_SimplifyCtl = {
    0xDA38D76A, 0x3965, 0x47A2, {0x8F, 0x9D, 0xF7, 0x5F, 0x0B, 0x61, 0x14, 0xC9}};
inline constexpr CLSID CLSID_SimplifyCtlPropPage = {
    0x1E105FB1, 0x21E0, 0x4517, {0xA0, 0xFF, 0x26, 0xBA, 0x71, 0xBC, 0x88, 0xF5}};
inline constexpr GUID LIBID_SimplifyCtlLib = {
    0xF291D0F1, 0x3A96, 0x409D, {0xB5, 0x5D, 0x11, 0x69, 0xDC, 0xDF, 0x03, 0x11}};
inline constexpr IID DIID__DSimplifyCtl = {
    0x7EA75C8E, 0x99B0, 0x41F8, {0xBF, 0xDD, 0x9E, 0xEA, 0x28, 0xE3, 0xA1, 0x1A}};
inline constexpr IID DIID__DSimplifyCtlEvents = {
    0x5B67C354, 0xA573, 0x476B, {0xAC, 0xEA, 0xB1, 0xF7, 0xCD, 0x91, 0x3B, 0x2A}};
inline constexpr wchar_t kSimplifyCtlProgId[] = L"SIMPLIFYCTL.SimplifyCtlCtrl.34";
inline constexpr wchar_t kSimplifyCtlPageProgId[] = L"SIMPLIFYCTL.SimplifyCtlPropPage.1";
