#include "KivLinkTool.h"

#include <QWidget>

#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "ScopeGuard.h"

std::function<bool(QWidget* window, const QString& url)> KivLinkToolOpenURL = KivGotoURL;

KIV_PROPERTIES(TLinkTool) {
  return {
      PropRedeclare("Cursor").Default(int64_t{crHandPoint}),
      PropStr("Hint", &Self::Hint, &Self::SetHint),
      PropStr("URL", &Self::URL, &Self::SetURL),
  };
}

TLinkTool::TLinkTool(TComponent* owner) : TAnnotationTool(owner) {
  SetCursor(crHandPoint);
  Shape()->SetTransparent(true);
  Shape()->Shadow()->SetVisible(false);
  Shape()->Font()->SetColor(clNavy);
  Shape()->Font()->SetStyle(FontStyleBit(fsUnderline));
}

QString TLinkTool::Description() const {
  return KivMsg_LinkTool;
}

QString TLinkTool::LongDescription() const {
  return KivMsg_LinkToolDesc;
}

void TLinkTool::SetURL(const QString& v) {
  if (v == FURL) return;
  FURL = v;
  if (Text().isEmpty() && !v.isEmpty()) SetText(v);
}

QString TLinkTool::Address() const {
  const QString url = FURL.trimmed();
  if (!url.isEmpty()) return url;
  const QString text = Text().trimmed();
  const QString upper = text.toUpper();
  if (upper.startsWith(QLatin1String("WWW.")) || upper.startsWith(QLatin1String("HTTP://"))) return text;
  return QString();
}

void TLinkTool::DrawText() {
  TCustomAxisPanel* chart = ParentChart();
  auto* links = chart ? dynamic_cast<ICanvasHyperlinks*>(chart->Canvas()) : nullptr;
  if (links == nullptr) {
    TAnnotationTool::DrawText();
    return;
  }
  chart->Canvas()->AssignFont(Shape()->Font());
  links->AddLink(Left(), Top(), Text(), FURL, FHint);
}

void TLinkTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) {
  TAnnotationTool::ChartMouseEvent(event, button, shift, x, y);
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  const bool over = Clicked(x, y);
  if (event == cmeDown) {
    if (button != mbLeft || !over) return;
    const QString address = Address();
    if (!address.isEmpty() && KivLinkToolOpenURL) KivLinkToolOpenURL(chart->Host() ? chart->Host()->window() : nullptr, address);
    // A click on the link is never a zoom or a click on the chart.
    chart->MouseHandled = true;
  } else if (event == cmeMove && !FHint.isEmpty()) {
    if (over && chart->Hint() != FHint) {
      CancelHint();
      chart->SetShowHint(true);
      FSavedHint = chart->Hint();
      chart->SetHint(FHint);
      QPoint screen(x, y);
      if (QWidget* host = chart->Host()) screen = host->mapToGlobal(screen);
      ActivateHint(TPoint{screen.x(), screen.y()}, FHint);
    } else if (!over && chart->Hint() == FHint) {
      CancelHint();
      chart->SetHint(FSavedHint);
    }
  }
}

void TLinkTool::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TLinkTool*>(source)) {
    FHint = s->FHint;
    FURL = s->FURL;
  }
  TAnnotationTool::Assign(source);
}

// ================================================================ registration

void RegisterKivLinkTool() {
  RegisterKivTools({TLinkTool::StaticClass()});
}

namespace {
const bool kRegistered = [] {
  RegisterKivLinkTool();
  return true;
}();
// Taken out again at shut-down.
sysutils::ScopeGuard kUnregistered([] {
  UnRegisterKivTools({TLinkTool::StaticClass()});
});
}  // namespace
