// Texts with a small subset of HTML tags: measured and drawn on a canvas.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

#include "Graphics.h"

class TKivCanvas;

class HtmlParserException : public std::runtime_error {
 public:
  explicit HtmlParserException(const QString& msg) : std::runtime_error(msg.toStdString()), Message(msg) {}
  QString Message;
};

// A colour given by name or number, as a FONT tag's COLOR falls back to: a
// colour identifier (clRed, clBtnFace) or an integer ("$00FF00", "0x00FF00",
// "65280"); std::invalid_argument when it is neither.
TColor KivStringToColor(const QString& s);

// What a faulty tag does: raise its error to the caller (HtmlParserException, or
// EConvertError for a number or colour that is none), or end the text there. A
// chart's own texts come from files and must still draw: raised out of its paint,
// one faulty tag would show an error at every repaint and leave the whole chart
// undrawable.
enum class THtmlFault { Raise, Stop };

// Draws text at (X, Y); tags change the font, colour and position. What came
// before a faulty tag is drawn either way.
void HtmlTextOut(TKivCanvas* canvas, int X, int Y, const QString& text, THtmlFault fault = THtmlFault::Raise);
// The size the text would take, without drawing.
TSize HtmlTextExtent(TKivCanvas* canvas, const QString& text, THtmlFault fault = THtmlFault::Raise);

// A new graphic able to load files of the extension (upper case, with its
// dot), or null. Set by the export formats.
extern std::unique_ptr<TGraphic> (*GraphicFileExtension)(const QString& extension);
// Fills data with the bytes of a file or URL; 0 on success. Set by the URL loader.
extern int (*GraphicDownload)(const QString& source, QByteArray& data);
