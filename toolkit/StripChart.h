// Strip charts: the signal and history charts of the program. A chart shows a block of
// samples of one to three traces as the whole screen, oldest at the left, the way the
// program hands a strip chart its complete history on every update.
#pragma once

#include <QColor>
#include <QString>

#include <initializer_list>
#include <span>

class QCustomPlot;

namespace orvix {

struct Trace {
    const char* name;
    QColor colour;
    Qt::PenStyle style = Qt::SolidLine;
};

// Points per screen and the Y range the chart starts with; the X axis spans the points,
// 0 .. pointsPerScreen - 1.
struct StripScale {
    int pointsPerScreen;
    double lower;
    double upper;
};

// A chart named `role` with one graph per trace, in the order given.
QCustomPlot* StripChart(const QString& role, StripScale scale, std::initializer_list<Trace> traces);

// Shows `interleaved` (trace 0, trace 1, ... of the first sample, then of the second ...)
// as the chart's content on the given scale. The chart redraws at the next pass of the
// event loop, once however many updates arrived before it, so a burst of frames costs one
// paint while every update still lands in the chart's data.
void PlotStrip(QCustomPlot* chart, std::span<const double> interleaved, StripScale scale);

} // namespace orvix
