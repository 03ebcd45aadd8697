/*
 * Builds QCustomPlot strip charts and refills them: StripChart creates one graph per trace, and
 * PlotStrip splits an interleaved block among those graphs and queues one redraw.
 */
#include "toolkit/StripChart.h"
#include "toolkit/ChartLibrary.h"

namespace orvix {

QCustomPlot* StripChart(const QString& role, StripScale scale,
                        std::initializer_list<Trace> traces) {
    auto* chart = new QCustomPlot;
    chart->setAccessibleName(role);
    for (const Trace& trace : traces) {
        QCPGraph* graph = chart->addGraph();
        graph->setName(QString::fromLatin1(trace.name));
        graph->setPen(QPen(trace.colour, 1, trace.style));
    }
    // With 500 points per screen the X axis spans 0..499, one unit per sample index.
    chart->xAxis->setRange(0, scale.pointsPerScreen - 1);
    chart->yAxis->setRange(scale.lower, scale.upper);
    return chart;
}

void PlotStrip(QCustomPlot* chart, std::span<const double> interleaved, int pointsPerScreen) {
    const int traces = chart->graphCount();
    if (traces == 0)
        return;
    // Integer division drops an incomplete last sample: 3 traces and 10 values give 3 samples, and
    // the tenth value is unused.
    const int samples = static_cast<int>(interleaved.size()) / traces;
    for (int t = 0; t < traces; ++t) {
        QVector<double> x(samples), y(samples);
        for (int i = 0; i < samples; ++i) {
            x[i] = i;
            // Sample i of trace t sits at i*traces+t; with 2 traces, sample 3 of trace 1 is index
            // 7.
            y[i] = interleaved[static_cast<size_t>(i) * traces + t];
        }
        // The x values only rise, so the data is passed as already sorted.
        chart->graph(t)->setData(x, y, true);
    }
    chart->xAxis->setRange(0, pointsPerScreen - 1);
    chart->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace orvix
