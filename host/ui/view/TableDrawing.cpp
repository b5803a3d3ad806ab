/*
 * Lays out tables in whole pixels and draws them as line grids with bitmap text, y growing upward.
 * DrawDocumentTables picks the tables by document kind, sets up a projection of one unit per pixel
 * and hands those with rows and columns to DrawTable, which takes its measures from LayOutTable.
 * Both look merged areas up through AreaOf, so these affect widths, inner lines and texts alike. A
 * GL context must already be current, since none is made here.
 */
#include "host/ui/view/TableDrawing.h"

#include "host/model/Document.h"
#include "host/model/annotations/TableObjects.h"
#include "host/model/drawing/DrawingObjects.h"
#include "platform/gl/Gl.h"

#include <algorithm>
#include <numeric>

namespace kv::host {

namespace {

/// The built-in glyph cell (platform/gl) and the room around a cell's text.
constexpr int kGlyphWidth = 7;
constexpr int kRowHeight = 20;
constexpr int kCellPadding = 6;
// Comes to 33 pixels, room for three glyphs, so a column of empty cells still has a visible width.
constexpr int kMinColumnWidth = 3 * kGlyphWidth + 2 * kCellPadding;
/// Pixels between the picture's edge and the tables of a part or assembly, and between tables.
constexpr int kMargin = 10;

/// A sheet position in pixels; a file may place a table anywhere, far beyond the picture.
int Pixel(double metres, double scale) {
    // The clamp has to come before the cast, as converting a double beyond int's range is
    // undefined. At 2000 pixels per metre, 0.5 m gives 1000.
    return int(std::clamp(metres * scale, -1e6, 1e6));
}

/// The merged area holding (row, column), or null.
const TableMergeData* AreaOf(const TableData& table, int row, int column) {
    // Both ends of an area are inclusive and the first match wins. The pointer leads into
    // `table.merged`, so callers can compare pointers to tell whether two cells share an area.
    for (const TableMergeData& area : table.merged)
        if (row >= area.row && row <= area.lastRow && column >= area.column && column <= area.lastColumn)
            return &area;
    return nullptr;
}

void Line(int x0, int y0, int x1, int y1) {
    glVertex2d(x0, y0);
    glVertex2d(x1, y1);
}

void Text(int x, int y, const std::wstring& text) {
    glRasterPos2d(x, y);
    for (wchar_t c : text) {
        const GLuint list = glGenLists(1);
        if (wglUseFontBitmapsW(wglGetCurrentDC(), DWORD(c), 1, list))
            glCallList(list);
        glDeleteLists(list, 1);
    }
}

/// Draws `table` with its top left corner at (left, top), y growing upward as the picture's.
void DrawTable(const TableData& table, int left, int top) {
    const TableLayout layout = LayOutTable(table);
    const int rows = int(layout.rowHeights.size()), columns = int(layout.columnWidths.size());
    // Grid lines, one more than there are columns or rows: cell (r, c) lies between xs[c] and xs[c
    // + 1], and from ys[r] down to ys[r + 1]. Left 10 with widths 33 and 47 gives 10, 43, 90.
    std::vector<int> xs(1, left), ys(1, top);
    for (int width : layout.columnWidths)
        xs.push_back(xs.back() + width);
    for (int height : layout.rowHeights)
        ys.push_back(ys.back() - height);
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    Line(xs.front(), ys.front(), xs.back(), ys.front());
    Line(xs.front(), ys.back(), xs.back(), ys.back());
    Line(xs.front(), ys.front(), xs.front(), ys.back());
    Line(xs.back(), ys.front(), xs.back(), ys.back());
    // Inner lines stop where a merged area spans them.
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Two cells in no area both give null and would compare equal, hence the separate null
            // test that keeps the line between them.
            const TableMergeData* area = AreaOf(table, r, c);
            if (!area || area != AreaOf(table, r + 1, c))
                Line(xs[std::size_t(c)], ys[std::size_t(r) + 1], xs[std::size_t(c) + 1],
                     ys[std::size_t(r) + 1]);
        }
    for (int c = 0; c + 1 < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const TableMergeData* area = AreaOf(table, r, c);
            if (!area || area != AreaOf(table, r, c + 1))
                Line(xs[std::size_t(c) + 1], ys[std::size_t(r)], xs[std::size_t(c) + 1],
                     ys[std::size_t(r) + 1]);
        }
    glEnd();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns && c < int(table.cells[std::size_t(r)].size()); ++c) {
            const TableMergeData* area = AreaOf(table, r, c);
            if (area && (area->row != r || area->column != c))
                continue;
            // The text of an area goes to its bottom row, cut to the table's last row so that ys
            // isn't read past its end. The baseline sits 3 + 2 = 5 pixels above that row's lower
            // line.
            const int last = area ? std::min(area->lastRow, LONG(rows - 1)) : r;
            Text(xs[std::size_t(c)] + kCellPadding, ys[std::size_t(last) + 1] + (kRowHeight - 14) / 2 + 2,
                 table.cells[std::size_t(r)][std::size_t(c)]);
        }
}

} // namespace

int TableLayout::Width() const {
    return std::accumulate(columnWidths.begin(), columnWidths.end(), 0);
}

int TableLayout::Height() const {
    return std::accumulate(rowHeights.begin(), rowHeights.end(), 0);
}

TableLayout LayOutTable(const TableData& table) {
    TableLayout layout;
    layout.rowHeights.assign(table.cells.size(), kRowHeight);
    layout.columnWidths.assign(table.columnTypes.size(), kMinColumnWidth);
    for (std::size_t r = 0; r < table.cells.size(); ++r)
        for (std::size_t c = 0; c < table.cells[r].size() && c < layout.columnWidths.size(); ++c) {
            // A text in an area spanning several columns widens none of them; an area merged
            // downward within one column still counts. Ten characters ask for 10 * 7 + 12 = 82
            // pixels.
            const TableMergeData* area = AreaOf(table, int(r), int(c));
            if (area && area->lastColumn > area->column)
                continue;
            const int width = int(table.cells[r][c].size()) * kGlyphWidth + 2 * kCellPadding;
            layout.columnWidths[c] = std::max(layout.columnWidths[c], width);
        }
    return layout;
}

void DrawDocumentTables(Document* document, int width, int height) {
    if (!document)
        return;
    std::vector<TableObject*> tables;
    double sheetWidth = 0, sheetHeight = 0;
    if (document->Kind() == DocumentKind::Drawing) {
        IDispatch* object = document->SheetObject(document->CurrentSheetName());
        if (!object)
            return;
        const SheetData sheet = static_cast<Sheet*>(static_cast<ISheet*>(object))->Data();
        sheetWidth = sheet.width;
        sheetHeight = sheet.height;
        tables = document->Tables().OnSheet(sheet.name);
    } else {
        tables = document->Tables().Tables();
    }
    if (tables.empty())
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1);
    // A sheet fills the picture as far as its proportions allow, its lower left corner at the
    // picture's; its tables keep their text size.
    const double scale =
        sheetWidth > 0 && sheetHeight > 0 ? std::min(width / sheetWidth, height / sheetHeight) : 0;
    int top = height - kMargin;
    for (TableObject* table : tables) {
        const TableData& data = table->Data();
        if (data.cells.empty() || data.columnTypes.empty())
            continue;
        if (document->Kind() == DocumentKind::Drawing) {
            DrawTable(data, Pixel(data.position[0], scale), Pixel(data.position[1], scale));
        } else {
            DrawTable(data, kMargin, top);
            // Laid out again for its height: two rows move the next table down by 40 + 10 pixels.
            top -= LayOutTable(data).Height() + kMargin;
        }
    }
    // glPopMatrix works on the current matrix mode, so the mode is chosen before each pop.
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

} // namespace kv::host
