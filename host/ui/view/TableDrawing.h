// Draws the tables a view shows over its picture: their grid and their cell texts.
#pragma once

#include "host/model/DocumentData.h"

#include <array>
#include <vector>

namespace kv::host {

class Document;

/// A table's size in pixels as views draw it: one height per row, one width per column.
struct TableLayout {
    std::vector<int> rowHeights;
    std::vector<int> columnWidths;
    int Width() const;
    int Height() const;
};

/// Every row as high as a line of text, every column as wide as its widest cell text (texts of
/// merged areas count for their origin's column only).
TableLayout LayOutTable(const TableData& table);

/// Draws the tables the views of `document` show into the current picture of `width` × `height`
/// pixels: a drawing's tables of its current sheet at their place on the sheet, the sheet fitted
/// into the picture; a part's or assembly's tables one below the other from the picture's top left
/// corner. Leaves the projection and model-view matrices as it found them.
void DrawDocumentTables(Document* document, int width, int height);

} // namespace kv::host
