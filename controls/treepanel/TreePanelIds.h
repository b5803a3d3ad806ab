// Resource ids and registration identities of the tree control library.
#pragma once

#include "platform/base/WinTypes.h"

// Numbers repeat across kinds: 1 is a string, a dialog, a bitmap and a child window id. They do
// not clash, because Windows looks resources up by type and id together.
#define IDS_TREEPANELCTL 1
#define IDS_TREEPANELCTL_PPG 2
#define IDS_TREEPANELCTL_PPG_CAPTION 200
#define IDD_ABOUTBOX_TREEPANELCTL 1
#define IDD_PROPPAGE_TREEPANELCTL 200
#define IDB_TREEPANELCTL 1
#define IDC_TREE 1

// Registrations and clients refer to these values, so changing one cuts them off.
inline constexpr GUID LIBID_TREEPANELCTLLib = {
    0xA0AB0348, 0x0AD5, 0x49D4, {0xBB, 0xA6, 0x1C, 0x09, 0xA6, 0x88, 0x88, 0xF5}};
inline constexpr CLSID CLSID_TreePanelCtl = {
    0xBEC83BB1, 0x318B, 0x495E, {0xAF, 0xBF, 0xF3, 0x4F, 0x0C, 0x1F, 0xD6, 0x73}};
inline constexpr IID IID_ITreePanelCtl = {
    0x33CD4BA8, 0x65CB, 0x4333, {0xAF, 0xCC, 0xC7, 0x61, 0xE9, 0x29, 0x5B, 0xF5}};
inline constexpr IID IID_ITreePanelCtlEvents = {
    0x736ABEB9, 0xB2E2, 0x4F93, {0xB6, 0xA2, 0x81, 0xB5, 0x7A, 0xB3, 0x3B, 0xB0}};
inline constexpr CLSID CLSID_TreePanelCtlPropPage = {
    0x7301EA07, 0x86F1, 0x49E7, {0x84, 0x68, 0x3B, 0x0B, 0x82, 0xD3, 0xE9, 0xA9}};

/// Events of the control.
#define DISPID_NODECLICK 1
// This event and the collapse event carry the item handle; the node click carries none.
#define DISPID_EXPAND 2
#define DISPID_COLLAPSE 3
