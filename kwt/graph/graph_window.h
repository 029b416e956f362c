#pragma once
// A graph of a model's series as thin vertical bars, newest at the right,
// over a square grid, with a legend in the lower-left corner. Holding the
// left button freezes the picture and marks the bar under the pointer with
// its time and value.
#include <stdint.h>

#include "foundation/color.h"
#include "foundation/vector.h"
#include "kwt/graph/graph_legend.h"
#include "kwt/graph/graph_model.h"
#include "kwt/window/iwindow.h"

class GraphWindow : public IWindow {
public:
    explicit GraphWindow(IGraphModel* model);

    void realize(IWindow* parent) override;
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void layout() override;
    Point computeSize(int width, int height) override;
    // IGraphModel::TYPE_ID answers the model the window draws, so that
    // whoever finds the window among a form's can read what it shows.
    void* cast(unsigned int id) override;

    // Series i is drawn in the colour of the i-th series added; others black.
    void addSeries(const string& name, const Color& colour);

    // Draws the picture on dc over a w x h client area.
    void paintOn(IDC* dc, int w, int h);

    GraphLegend* getLegend() { return legend; }
    bool isTracking() const { return tracking; }

private:
    void takeSnapshot();
    void drawGrid(IDC* dc, int w, int h);
    void drawBars(IDC* dc, int w, int h);
    void drawReadout(IDC* dc, int w, int h);

    Reference<IGraphModel> model;
    Reference<GraphLegend> legend;
    Rect range;
    uint64_t maximum = 0;
    vector<vector<uint64_t>> snapshot;
    bool tracking = false;
    Point pointer;
    int32_t markX = -1;
    int32_t markY = -1;
    uint32_t markIndex = 0;
    uint64_t markValue = 0;
};

GraphWindow* createGraph(IGraphModel* model);
