// The parsed content of one resource folder (resources.json and the bitmaps it names).
#pragma once

#include "platform/res/Resources.h"

#include <map>
#include <string>

namespace kv::res {

/// Everything one resource folder holds; bitmaps and binary images are filled on first use.
struct ModuleResources {
    std::wstring folder;
    std::wstring error; ///< why resources.json could not be read; the maps are then empty
    std::map<UINT, std::wstring> strings;
    std::map<UINT, DialogTemplate> dialogs;
    std::map<UINT, std::wstring> bitmapFiles; ///< relative to the folder, checked to stay inside
    std::map<UINT, std::wstring> iconFiles;   ///< icon pictures (BMP files), as the bitmaps
    std::map<UINT, Menu> menus;
    std::map<UINT, ToolBar> toolbars;

    std::map<UINT, std::shared_ptr<const Dib>> dibs; ///< nullptr: the file did not load
    std::map<UINT, std::shared_ptr<const Dib>> iconDibs;
    std::map<UINT, std::vector<uint16_t>> stringBlocks;
    std::map<UINT, std::vector<uint16_t>> toolbarImages;
};

/// Parses the text of resources.json into `out`; false with `out.error` set when the text is
/// not JSON or does not have the documented shape.
bool ParseResourceJson(const std::string& text, ModuleResources& out);

/// The first module in AfxFindResourceHandle's order that holds string `id`, or nullptr.
const std::wstring* SearchString(UINT id);

/// Reads `folder`/resources.json. A folder without the file has no resources and no error.
void ReadResourceFolder(const std::wstring& folder, ModuleResources& out);

} // namespace kv::res
