#pragma once
// The charts are drawn at a natural size and shown scaled to the width they
// are given, keeping their shape; the printed page has them at natural size.

#include <QRect>
#include <QSize>
#include <QWidget>

namespace nuvelo::ui {

// The factor that fits a chart of `natural` size into `given`; 1 before the widget has a size.
double chartScale(QSize natural, QSize given);
// A rectangle of the chart's natural coordinates as it shows at scale `s`; neighbours stay edge to edge.
QRect scaledRect(const QRect& natural, double s);
// The smallest a chart is shown: its squares and labels still readable.
QSize smallestChartSize(QSize natural);
// A chart widget's height at `width`, keeping the shape.
int chartHeightForWidth(QSize natural, int width);
// Width-driven sizing of a chart widget: grows and shrinks with the window.
void makeChartScalable(QWidget* chart);

}  // namespace nuvelo::ui
