// What the chart fuzz targets share: one offscreen application with every series, function and
// tool class registered (as the program registers them), and a chart file loaded into a chart
// and then drawn.
#pragma once

#include <string>
#include <string_view>

class TCustomAxisPanel;

void InitChartFuzzing();
// A load may fail with a reported error; a chart that loaded must draw without one.
void LoadAndDrawChart(std::string_view file);
// The chart file of a chart, binary or text form.
std::string ChartFileBytes(TCustomAxisPanel* chart, bool textForm);
// Aborts with the invariant's name when ok is false, so the fuzzer keeps the input.
void FuzzCheck(bool ok, const char* what);
