// Tolerant curve chains: curves whose ends nearly meet, in any order and direction, gathered
// into closed chains, fitted so that their pieces meet exactly and filled as planar sheets.
//
// Tolerances: chain ends match within 1e-5 per coordinate; the fit's point tolerance is 1e-9;
// sr_zero_tol (1e-8).
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLCurve.h"
#include "MIL/MilList.h"
#include "MIL/MilVector.h"

#include <vector>

/// One curve of a chain with its end and middle points.
struct mil_chain_item {
    mil_chain_item() = default;
    /// Reads the curve's ends and kind; valid when its end parameters could be read.
    explicit mil_chain_item(ICurve* curve);
    /// Reverses the curve and exchanges start and end (the middle stays). True.
    bool Reverse();

    mil_vector start = {0.0, 0.0, 0.0};
    mil_vector middle = {0.0, 0.0, 0.0};
    mil_vector end = {0.0, 0.0, 0.0};
    MDLCurve curve;
    bool is_line = false;
    bool is_circle = false;
    int index = -1;
    bool modified = false;
    bool valid = false;
    bool closed = false;
};

/// The points of the curve's tessellation at tolerance (empty when it gives none).
std::vector<mil_vector> mil_curve_tessellation(const MDLCurve& curve, double tolerance);
/// How far middle and the arc's own middle stand off the chord first-last: the two offset vectors
/// from their feet on the chord's line. An arc the host does not trim is first cut to the chord.
void mil_arc_chord_offsets(const mil_vector& first, const mil_vector& middle, const mil_vector& last,
                           MDLCurve arc, mil_vector* given, mil_vector* own);

/// The kind of the curve for chaining: its MIL type, or 1 for a curve that is recognised (or
/// measured) as a circle.
void mil_classify_chain_curve(mil_chain_item* item, MDLCurve curve, const mil_vector& start,
                              const mil_vector& middle, const mil_vector& end, int* kind);
/// The circle through three points; false for collinear points or when the bisectors do not meet.
bool mil_circle_through_points(const mil_list* items, const mil_vector& a, const mil_vector& b,
                               const mil_vector& c, mil_vector* centre, mil_vector* axis, double* radius);

/// A chain of items (owned: deleted with the chain) grown from both ends.
class mil_curve_chain {
public:
    mil_curve_chain() = default;
    ~mil_curve_chain();
    mil_curve_chain(const mil_curve_chain&) = delete;
    mil_curve_chain& operator=(const mil_curve_chain&) = delete;

    /// Attaches the item at either end (reversing it as needed); false when it fits neither or the
    /// chain is closed.
    bool Attach(mil_chain_item* item);
    /// Moves the items of pool that attach into the chain, pass after pass; true when the chain
    /// holds any item.
    bool Gather(mil_list* pool);
    int IsClosed() const { return m_closed; }
    /// Takes the items (the chain owns them from now on) and the closed value as given.
    void SetItems(const mil_list& items, int closed);
    /// Makes the pieces of a closed chain meet exactly.
    bool Fit();
    /// The planar sheet of a closed chain (null otherwise).
    MDLBody* CreateSheet(MDLBody* out, const mil_vector& normal) const;
    const mil_list& Items() const { return m_items; }
    /// Draws the items as sketch lines in the active document (an inspection aid).
    bool DrawInSketch() const;

private:
    mil_chain_item* At(int i) const {
        return static_cast<mil_chain_item*>(const_cast<mil_list&>(m_items).GetAt(i));
    }
    bool FitSingle(mil_chain_item* item);
    /// A fitted item that shrank to a point leaves the chain.
    void Drop(int i);

    mil_list m_items;
    mil_vector m_start = {0.0, 0.0, 0.0};
    mil_vector m_end = {0.0, 0.0, 0.0};
    double m_tolerance = 1e-5;
    int m_closed = 0;
};
