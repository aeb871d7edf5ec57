#pragma once
// Bulk filling of chart series from decoded archive channels: the arrays are handed to the
// value lists as they are, without ordering, notification or statistics work.
#include <vector>

#include "ChartdisplayDecode.h"
#include "KiEngineSeries.h"

// Moves the channel's arrays into the series' X and Y lists, sets their count, marks them
// changed and asks the series to repaint. Lists beyond X and Y (a layout may use a series type
// with more coordinates) get zeros of the same count, so that every list agrees on the count.
void FillSeriesValues(TChartSeries* series, TChannelValues&& values);

// Channel i into series i, for as many as both have; with setActive each filled series is active
// exactly when the decoded pages declare its channel present. Returns the number filled.
int FillChartSeries(const std::vector<TChartSeries*>& series, TDecodedArchive&& decoded, bool setActive);
