// Date-time values as texts for legends, axes and tables.
#pragma once

#include <QString>

// The value as a date-time text; empty when it names no date (NaN, or outside years 1 to 9999),
// since such values come from files and a text must never stop a chart from drawing.
QString KivDateTimeText(const QString& picture, double value);
