// The sections of a report: each holds its part of the details page and its entry in the
// contents page, and builds the markup of headings, tables, rows, colour cells and pictures.
// Texts passed in are markup: plain values go through ReportEscape.h first.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/Collections.h"

#include <vector>

/// One section of a report: its details markup and its contents entry, both only growing.
class dnReportElement {
public:
    dnReportElement() = default;
    virtual ~dnReportElement() = default;
    dnReportElement(const dnReportElement&) = delete;
    dnReportElement& operator=(const dnReportElement&) = delete;

    /// The heading markup for a text; "" except for the title section.
    virtual CString GetHeadingHtml(const CString& text) { return CString(); }

    /// The section's markup for the details page.
    const CString& GetDetails() const { return m_details; }
    /// The section's entries for the contents page.
    const CString& GetContents() const { return m_contents; }
    /// The column count of the last section start.
    int GetColumnCount() const { return m_columnCount; }
    const CStringArray& GetViewNames() const { return m_viewNames; }

    /// Appends markup to the details text unchanged.
    void AddHtml(const CString& markup) { m_details += markup; }
    /// Replaces the view names the navigation bar of the picture tables is built from.
    void SetViewNames(const CStringArray& names);

    /// A section heading (anchored or not; none for an empty name) and the start of a table
    /// (centred or not); keeps the column count.
    CString MakeSectionStart(int columns, const CString& name, bool anchored, bool centred);
    /// Adds a section start, anchored when it gets a contents entry too (never for an empty
    /// name).
    void AddSection(int columns, const CString& name, bool withContents);
    /// An anchored sub-heading; "" for an empty name.
    static CString MakeSubHeading(const CString& name);
    /// Adds an anchored sub-heading and, with the flag, its contents entry.
    void AddSubHeading(const CString& name, bool withContents);
    /// Opens a two-column table whose first row spans both columns and shows `text`.
    void AddTableTitle(const CString& text);

    /// A row of header cells; "" for an empty cells text.
    static CString MakeHeaderRow(const CString& cells);
    /// A row with the first cell bold and the others plain; "" for an empty cells text.
    static CString MakeDataRow(const CString& cells);
    /// A row of plain cells ("<tr></tr>" for an empty cells text).
    static CString MakePlainRow(const CString& cells);
    void AddHeaderRow(const CString& cells);
    void AddDataRow(const CString& cells);
    void AddPlainRow(const CString& cells);
    /// A bold label beside a cell filled with the colour.
    void AddColorRow(const CString& label, COLORREF colour);
    /// A narrow cell filled with the colour beside the text in small print.
    void AddLegendRow(const CString& text, COLORREF colour);
    /// Closes a table.
    void EndTable() { m_details += L"</table>"; }

    /// A table with one picture, or two pictures after the navigation bar; nothing when
    /// `image1` is empty.
    void AddViewImages(const CString& label, const CString& image1, const CString& image2,
                       const CString& caption1, const CString& caption2);
    /// Two pictures side by side on cells filled with the colour; nothing unless both are given.
    void AddImagePair(const CString& label, const CString& image1, const CString& image2, COLORREF colour);
    /// The anchor for `label` and the links to the other views; "" for an empty label or
    /// fewer than two view names.
    CString MakeNavigationBar(const CString& label) const;

    /// The cells of a row text: split at every "|", empty cells kept; a final "|" closes the
    /// last cell. An empty text has no cells.
    static std::vector<CString> SplitCells(const CString& cells);
    /// "RRGGBB" of a 0x00BBGGRR colour.
    static CString ColourText(COLORREF colour);
    /// The relative link of a picture: "jpeg//" and the file name of `path`.
    static CString ImageSource(const CString& path);

protected:
    CString m_details;
    CString m_contents;

private:
    CStringArray m_viewNames;
    int m_columnCount = 1;
};

/// The title block.
class dnTitleElement : public dnReportElement {
public:
    explicit dnTitleElement(const CString& heading);
    CString GetHeadingHtml(const CString& text) override;
};

/// The results section.
class dnResultElement : public dnReportElement {
public:
    explicit dnResultElement(const CString& heading);
};

/// The high-level comparison section.
class dnHighLevelElement : public dnReportElement {
public:
    explicit dnHighLevelElement(const CString& heading);
};

/// The detailed-level comparison section.
class dnDetailedLevelElement : public dnReportElement {
public:
    explicit dnDetailedLevelElement(const CString& heading);
};

/// The pictures section.
class dnViewElement : public dnReportElement {
public:
    explicit dnViewElement(const CString& heading);
};

/// The summary section.
class dnSummaryElement : public dnReportElement {
public:
    explicit dnSummaryElement(const CString& heading);
};

/// The options section.
class dnOptionElement : public dnReportElement {
public:
    explicit dnOptionElement(const CString& heading);
};
