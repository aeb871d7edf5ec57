// The error a user can cause in the chart engine, in a header of its own so that the value
// types and the axes raise it without knowing the series.
#pragma once

#include <QString>
#include <stdexcept>

// Errors a user can cause; the text comes from the message texts so that translation applies.
class ChartException : public std::runtime_error {
 public:
  explicit ChartException(const QString& message);
  QString Message() const { return QString::fromStdString(what()); }
};
