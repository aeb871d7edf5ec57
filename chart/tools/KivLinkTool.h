// The link tool: an annotation whose text opens a web address when clicked and shows a hint
// while the mouse is over it. Canvases that carry hyperlinks get the text as a link.
#pragma once

#include <functional>

#include "KivCanvasHyperlinks.h"
#include "KivTools.h"

class QWidget;

// How a clicked link opens its address: KivGotoURL; tests record the address instead.
extern std::function<bool(QWidget* window, const QString& url)> KivLinkToolOpenURL;

class TLinkTool : public TAnnotationTool {
  KIV_CLASS(TLinkTool, TAnnotationTool)

 public:
  explicit TLinkTool(TComponent* owner = nullptr);

  const QString& Hint() const { return FHint; }
  void SetHint(const QString& v) { FHint = v; }
  const QString& URL() const { return FURL; }
  // A tool without text shows its address.
  void SetURL(const QString& v);
  // The address a click opens: URL, else the text when it reads as a web address.
  QString Address() const;
  // What the desktop may be given for an address: http, https, ftp, news and mailto only, a text
  // without a scheme ("www.", a host name) with the scheme it would be opened with; empty for
  // anything else (a local file, a program, a script).
  static QString OpenableAddress(const QString& address);

  void DrawText() override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TLinkToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  QString FHint;
  QString FURL;
  // The chart's own hint while ours is shown.
  QString FSavedHint;
};

// The tool, registered for the gallery and for chart files.
void RegisterKivLinkTool();
