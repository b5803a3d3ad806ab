// The result renderer: colours every facet of the analysed body, draws it into the host view
// with OpenGL when the view hook asks, picks the facet under the cursor and writes its
// thickness beside the cursor.
#pragma once

#include "tools/wallgauge/dntckColouring.h"

#include <memory>

class dntckKvDoc;
class dntckgrView;
class dntckRunController;
class dntklColorScale;
class dntklLibBody;
class dntklLibFacet;
struct dntckParameters;

/// A drawing object of the view: one operation that draws everything.
class dnRenderer {
public:
    virtual ~dnRenderer() = default;
    virtual void Render() {}
};

class dntckRenderer : public dnRenderer {
public:
    dntckRenderer(dntckKvDoc* session, dntckgrView* view);
    ~dntckRenderer() override;
    dntckRenderer(const dntckRenderer&) = delete;
    dntckRenderer& operator=(const dntckRenderer&) = delete;

    /// Draws the coloured result into the current drawing context; performs a pending pick.
    void Render() override;
    /// Colours every facet of the analysed body from the current parameters: the default colour
    /// is the target colour, the scale follows the colour options.
    void UpdateColours();
    /// The next Render picks the facet at window point (x, y), y counted from the top.
    void RequestPick(int x, int y);
    /// Forgets a pending or made pick.
    void ResetPick();
    /// Writes the picked facet's thickness as text at the pick point.
    void DrawPickedValue();

    int GetPickedName() const { return m_pickedName; }
    dntklLibFacet* GetPickedFacet() const { return m_pickedFacet; }
    bool IsPickPending() const { return m_pickPending != 0; }
    const dntckRgb& GetDefaultColour() const { return m_defaultColour; }

    /// The colouring rules of `params` with the run's thickness range.
    static dntckColourRules RulesOf(const dntckParameters& params, const dntckRunController& controller);

private:
    /// The analysed body when there is something to draw, else null.
    dntklLibBody* DrawableBody() const;
    void Pick();
    void DrawFacets(dntklLibBody* body);

    dntckKvDoc* m_session;
    std::unique_ptr<dntklColorScale> m_scale;
    int m_pickPending = 0;
    int m_pickX = 0;
    int m_pickY = 0;
    int m_pickedName = -1;
    dntklLibFacet* m_pickedFacet = nullptr;
    dntckgrView* m_view;
    dntckRgb m_defaultColour{150, 150, 150};
    /// The analysed body's transparency (0 opaque), read when the colours are updated.
    double m_transparency = 0;
};

/// The page's transparent display option, read by every renderer of the module.
void dntckSetTransparentDisplay(bool on);
bool dntckIsTransparentDisplay();

/// The three vertex colours the run controller gave each facet room for (0x00BBGGRR, vertex
/// order); null when the facet carries none.
std::int32_t* dntckFacetColourRecord(const dntklLibFacet& facet);
