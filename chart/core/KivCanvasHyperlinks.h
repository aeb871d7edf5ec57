// What a canvas may offer besides drawing: written links. A leaf header, so that any canvas
// (an export canvas, say) can carry links without knowing the tools that write them.
#pragma once

#include <QString>

// Written by canvases that carry hyperlinks (export canvases): a text at a position that
// opens an address, with a hint.
class ICanvasHyperlinks {
 public:
  virtual ~ICanvasHyperlinks() = default;
  virtual void AddLink(int left, int top, const QString& text, const QString& url, const QString& hint) = 0;
};
