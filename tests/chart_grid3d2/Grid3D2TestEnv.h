// What the colour grid, vector, tower and iso-surface tests share: a series drawn once for
// real and then onto a recording canvas, and a chart whose axes stay put between renders.
#pragma once

#include <QImage>

#include "Grid3DTestEnv.h"
#include "KivRecCanvas.h"

// Draws the series' values alone onto a recording canvas, after one real render has laid out
// the axes.
TKivRecordingCanvas* RecordSeries(TChartOnForm& form, TChartSeries* series);

// Fixes both axes (and the depth axis) to a range so that renders compare pixel by pixel.
void FixAxes(TChart* chart, double minX, double maxX, double minY, double maxY);

// The pixel of a rendered chart at the axes' position of (x, y).
TColor PixelAt(TChartOnForm& form, const QImage& image, double x, double y);
