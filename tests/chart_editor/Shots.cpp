// Pictures of the chart editor's pages, in English and Russian, for a person to look at:
//   chart_editor_shots <folder>
// writes one PNG per page (run with QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QSettings>
#include <QTemporaryDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>

#include "KivChart.h"
#include "KivEditChar.h"
#include "KivEditTools.h"
#include "KivProcs.h"
#include "KivSeries.h"
#include "KivToolsGallery.h"
#include "KivTools.h"
#include "Kivrussian.h"
#include "KivToolsUnits.h"

namespace {
void Save(QWidget* w, const QString& folder, const QString& name) {
  w->grab().save(QDir(folder).filePath(name + ".png"));
}

void Shoot(const QString& folder, const QString& lang) {
  TChart chart(nullptr);
  chart.SetName("Chart1");
  for (int s = 0; s < 3; ++s) {
    auto* series = new TLineSeries(&chart);
    series->SetName("Series" + std::to_string(s + 1));
    chart.AddSeries(series);
    for (int i = 0; i < 10; ++i) series->AddXY(i, (i * 7 + s) % 11);
  }
  chart.SeriesList().AddGroup("Inputs")->Add(chart.Series(0));
  chart.Tools()->Add<TRotateTool>();
  chart.Tools()->Add<TAnnotationTool>();

  KivSaveBoolOption("TreeMode", false);
  {
    TChartEditForm f;
    f.RememberPosition = f.RememberSize = false;
    f.EditorOptions |= 1u << ceGroups;
    f.SetChart(&chart);
    KivTranslateControl(&f);
    f.FormShow();
    f.show();
    for (int i = 0; i < f.SubPage->count(); ++i) {
      f.ShowSubTab(f.SubPage->widget(i));
      QApplication::processEvents();
      Save(&f, folder, lang + "-chart-" + f.SubPage->widget(i)->objectName());
    }
    for (QWidget* sheet : {f.TabSeries, f.TabData, f.TabTools, f.TabExport, f.TabPrint}) {
      f.ShowMainTab(sheet);
      QApplication::processEvents();
      Save(&f, folder, lang + "-main-" + sheet->objectName());
    }
  }
  {
    TChartEditForm f;
    f.RememberPosition = f.RememberSize = false;
    f.SetTreeMode(true);
    f.SetChart(&chart);
    KivTranslateControl(&f);
    f.FormShow();
    f.show();
    QApplication::processEvents();
    Save(&f, folder, lang + "-tree");
  }
  TKivToolsGallery g;
  g.FormShow();
  g.show();
  g.LBTool->setCurrentRow(0);
  QApplication::processEvents();
  Save(&g, folder, lang + "-toolsgallery");
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The editor's options go to a folder of this run, not to the user's.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  QApplication::setFont(font);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(folder);
  RegisterKivgrafTools();
  Shoot(folder, "en");
  KivSetRussian();
  Shoot(folder, "ru");
  return 0;
}
