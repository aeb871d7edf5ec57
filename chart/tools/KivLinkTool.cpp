#include "KivLinkTool.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include "KiEnginePanel.h"
#include "KivConst.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "MessageDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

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

QString TLinkTool::OpenableAddress(const QString& address) {
  const QString text = address.trimmed();
  if (text.isEmpty()) return QString();
  // Read the address as the desktop will (KivGotoURL): a text without a scheme becomes a web
  // address, an absolute path a local file.
  const QUrl url = QUrl::fromUserInput(text);
  if (!url.isValid()) return QString();
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("mailto")) return url.path().isEmpty() ? QString() : text;
  if (scheme == QLatin1String("news")) return url.host().isEmpty() && url.path().isEmpty() ? QString() : text;
  const bool network = scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp");
  if (!network || url.host().isEmpty()) return QString();
  if (text.startsWith(url.scheme() + QLatin1Char(':'), Qt::CaseInsensitive)) return text;
  // A bare name that is also a file here or a program on the path would start it on some
  // desktops: never hand that over.
  if (QFileInfo::exists(text) || !QStandardPaths::findExecutable(text).isEmpty()) return QString();
  return url.scheme() + QLatin1String("://") + text;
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
    // The address comes from a chart file: only network and mail addresses reach the desktop, never
    // local files, programs or scripts.
    if (const QString address = Address(); !address.isEmpty()) {
      const QString openable = OpenableAddress(address);
      if (openable.isEmpty())
        ui::ShowMessageBox(ui::mtWarning, KivMsg_LinkTool.toStdString(),
                           KivMsg_LinkToolRefused.arg(address).toStdString());
      else if (KivLinkToolOpenURL)
        KivLinkToolOpenURL(chart->Host() ? chart->Host()->window() : nullptr, openable);
    }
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

void RegisterKivLinkToolUnit() {
  RegisterKivLinkTool();
}

void UnRegisterKivLinkToolUnit() {
  UnRegisterKivTools({TLinkTool::StaticClass()});
}
