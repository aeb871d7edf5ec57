// Charts that once took minutes or gigabytes, measured against smaller twins in the same run:
// - loading a chart file of 10,000 empty line series against one of 5,000 (the time grows with
//   the count, not with its square or cube);
// - drawing a 3D text of 20,000 and of 200,000 characters against one of 200 and of 20,000 on a
//   1920 x 1080 chart (a long text costs little more than the part of it that shows);
// - the peak memory of exporting a series whose value list bears a 10 MB name as XML into a
//   file, against building the same chart and writing the name once (each side in a child
//   process of its own, whose peak the system reports);
// - the peak memory of saving a chart whose series has a 10 MB value format as an XML chart
//   file, against saving it as a binary chart file.
#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchRatio.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivStore.h"
#include "KivText3D.h"
#include "KivToolsUnits.h"
#include "KivUnits.h"

namespace {

using bench::Median;
using bench::Seconds;

// A chart file (text form) of n empty line series.
std::string SeriesFile(int n) {
  std::string text = "object TChart\n";
  for (int i = 0; i < n; ++i) text += "  object S" + std::to_string(i) + ": TLineSeries\n  end\n";
  text += "end\n";
  return text;
}

double LoadSeconds(const std::string& file) {
  TMemoryStream stream;
  stream.WriteBuffer(file.data(), int64_t(file.size()));
  TComponent form(nullptr);
  TCustomAxisPanel* chart = new TChart(&form);
  stream.SetPosition(0);
  const double s = Seconds([&] { LoadChartFromStream(chart, stream); });
  if (chart->SeriesCount() == 0) std::printf("the chart file loaded no series\n");
  return s;
}

class TextChart {
 public:
  explicit TextChart(int chars) {
    FChart->SetBounds(0, 0, 1920, 1080);
    FChart->SetView3D(false);
    auto* tool = FChart->Tools()->Add<TText3DTool>();
    tool->Font()->SetHeight(-32);
    tool->SetText(QString(chars, QChar('x')));
  }
  void Paint() { std::unique_ptr<TBitmap>(FChart->KivCreateBitmap(clWhite, FChart->GetRectangle(), pfDevice)); }

 private:
  std::unique_ptr<TComponent> FForm = std::make_unique<TComponent>(nullptr);
  TChart* FChart = new TChart(FForm.get());
};

// The peak resident memory of a child process that runs work, in kilobytes.
long ChildPeakKB(const std::function<void()>& work) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("a child process failed\n");
  return usage.ru_maxrss;
}

constexpr int kNameBytes = 10 << 20, kNamedPoints = 20;

void NamedChart(TCustomAxisPanel& chart, const QString& name) {
  auto* s = new TChartSeries(&chart);
  chart.AddSeries(s);
  new TChartValueList(s, name);
  for (int i = 0; i < kNamedPoints; ++i) s->AddXY(i, i);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::KeepFreedMemory();
  QApplication app(argc, argv);
  KivSetConstants();
  RegisterKivgrafCore();
  RegisterKivgrafTools();
  bool ok = true;

  // Loading: the smaller file is the baseline.
  const std::string five = SeriesFile(5000), ten = SeriesFile(10000);
  std::vector<double> t5, t10;
  LoadSeconds(five);
  for (int r = 0; r < 5; ++r) {
    t5.push_back(LoadSeconds(five));
    t10.push_back(LoadSeconds(ten));
  }
  std::printf("load 5,000 series: %.3f s, 10,000: %.3f s\n", Median(t5), Median(t10));
  ok &= bench::PrintRatio("series_load_10000_vs_5000", Median(t10) / Median(t5), 2.5);

  // 3D text: 200 characters already reach past the right edge.
  TextChart t200(200), t20k(20000), t200k(200000);
  const auto p1 = bench::MedianOfPairs(5, [&] { t20k.Paint(); }, [&] { t200.Paint(); }, 1);
  const auto p2 = bench::MedianOfPairs(5, [&] { t200k.Paint(); }, [&] { t20k.Paint(); }, 1);
  std::printf("3D text of 200 characters: %.1f ms, 20,000: %.1f ms, 200,000: %.1f ms\n", p1.b * 1000,
              p1.a * 1000, p2.a * 1000);
  ok &= bench::PrintRatio("text3d_20000_vs_200_chars", p1.Ratio(), 3);
  ok &= bench::PrintRatio("text3d_200000_vs_20000_chars", p2.Ratio(), 12.5);

  // XML export of a 10 MB value-list name on every point.
  QTemporaryDir dir;
  const QString name(kNameBytes, QChar('N'));
  const QString path = dir.filePath("named.xml");
  const long baseline = ChildPeakKB([&] {
    TComponent form(nullptr);
    TChart* chart = new TChart(&form);
    NamedChart(*chart, name);
    TFileStream f(path.toStdString(), fmCreate);
    const std::string bytes = name.toStdString();
    f.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  });
  const long exported = ChildPeakKB([&] {
    TComponent form(nullptr);
    TChart* chart = new TChart(&form);
    NamedChart(*chart, name);
    TSeriesDataXML(chart).SaveToFile(path);
  });
  std::printf("peak memory: chart and name written once %ld KB, XML export of %d points %ld KB (file %lld MB)\n",
              baseline, kNamedPoints, exported, static_cast<long long>(QFileInfo(path).size() >> 20));
  ok &= bench::PrintRatio("xml_export_10MB_name_peak_memory", double(exported) / double(baseline), 1.5);

  // An XML chart file of a 10 MB value format, against the binary file.
  const QString chartPath = dir.filePath("format.kiv");
  auto formatted = [&](bool xml) {
    TComponent form(nullptr);
    TChart* chart = new TChart(&form);
    NamedChart(*chart, QStringLiteral("Z"));
    chart->Series(0)->SetValueFormat(name);
    if (xml)
      SaveChartToXMLFile(chart, chartPath);
    else
      SaveChartToFile(chart, chartPath);
  };
  const long binary = ChildPeakKB([&] { formatted(false); });
  const long xmlChart = ChildPeakKB([&] { formatted(true); });
  std::printf("peak memory of a chart with a 10 MB value format: binary file %ld KB, XML file %ld KB\n", binary,
              xmlChart);
  ok &= bench::PrintRatio("chart_xml_10MB_format_peak_memory", double(xmlChart) / double(binary), 3);
  return ok ? 0 : 1;
}
