// Loading charts and series data from files and from web and FTP addresses, and the download
// routine, with its process-wide cache, that the HTML text renderer uses for its pictures.
//
// Only http, https and ftp are fetched, also on redirects; a download that fails, answers
// other than 2xx, outgrows KivURLMaxDownloadSize or runs past its time-outs is an error and
// changes nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "KiEngineSource.h"
#include "KivChart.h"
#include "NamedHandler.h"

class TStream;
class TMemoryStream;

// Limits of one download: bytes held in memory, seconds to connect, seconds for the whole
// transfer, and the low-speed cut-off: a transfer slower than KivURLLowSpeedLimit bytes per
// second for KivURLLowSpeedTime seconds ends, so a trickling server cannot hold the window.
extern long long KivURLMaxDownloadSize;
extern long KivURLConnectTimeout;
extern long KivURLTransferTimeout;
// Seconds a picture address that gave no answer (not resolved, not connected, timed out, too
// slow or cancelled) is answered with that error before it is fetched again: text images are
// asked for at every paint, and such a host would hold each repaint for its time-out.
extern long KivURLRetryFailedAfter;
extern long KivURLLowSpeedLimit;
extern long KivURLLowSpeedTime;
// A download in the GUI thread of a widget application shows a progress window with a Cancel
// button once it has run this many milliseconds.
extern int KivURLProgressDelay;

// Error codes besides the transfer library's own (1..99): nothing could be tried, a text
// that is no http, https or ftp address, and an HTTP status outside 2xx, passed on as its
// number (100..599).
constexpr int KivURLNothingTried = -1;
constexpr int KivURLNotAnAddress = -2;
// The user cancelled the download; the server sent too slowly for too long.
constexpr int KivURLCancelled = -3;
constexpr int KivURLTooSlow = -4;

// Fills the stream with the resource's bytes (rewound) and answers 0, or an error code; on an
// error the stream is left as it was.
int DownloadURL(const QString& address, TMemoryStream& stream);
// The text for an error code, without trailing blanks or full stop.
QString KivURLErrorMessage(int code);
// A web or FTP address: the trimmed text holds "HTTP://" or "FTP://" in any case.
bool KivIsURL(const QString& text);
// Downloads and reads a chart file; raises ChartException, leaving the chart as it was, when
// the download fails.
void LoadChartFromURL(TCustomAxisPanel*& chart, const QString& address);

// The renderer's picture download, served from the cache when the same address (in any
// letter case) was fetched before. A failure leaves nothing in the cache; only an address that
// gave no answer is not asked again for KivURLRetryFailedAfter seconds.
int KivCachedDownload(const QString& address, QByteArray& data);
// Empties the cache.
void KivClearDownloadCache();

// A component that works on a chart (forgotten when the chart is destroyed).
class TCustomChartLink : public TComponent {
  KIV_CLASS(TCustomChartLink, TComponent)

 public:
  explicit TCustomChartLink(TComponent* owner);
  ~TCustomChartLink() override;
  TCustomAxisPanel* Chart() const { return FChart; }
  void SetChart(TCustomAxisPanel* chart);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TCustomAxisPanel* FChart = nullptr;
};

using TImportChartEvent = std::function<void(TComponent* sender)>;

// Loads a chart file into Chart, keeping the chart where and as large as it was.
class TImportChart : public TCustomChartLink {
  KIV_CLASS(TImportChart, TCustomChartLink)

 public:
  using TCustomChartLink::TCustomChartLink;
  bool KeepPosition() const { return FKeepPosition; }
  void SetKeepPosition(bool v) { FKeepPosition = v; }
  bool KeepSize() const { return FKeepSize; }
  void SetKeepSize(bool v) { FKeepSize = v; }
  TNamedHandler<TImportChartEvent> OnLoading;
  TNamedHandler<TImportChartEvent> OnLoaded;

  void LoadFromFile(const QString& fileName);
  void LoadFromStream(TStream& stream);
  void LoadFromURL(const QString& address);

 private:
  // Runs one load between the events, putting the bounds back also when it fails.
  void Import(const std::function<void()>& load);
  bool FKeepPosition = true;
  bool FKeepSize = true;
};

class TChartWebSource : public TImportChart {
  KIV_CLASS(TChartWebSource, TImportChart)

 public:
  using TImportChart::TImportChart;
  const QString& URL() const { return FURL; }
  void SetURL(const QString& url) { FURL = url; }
  // Loads from URL when there is one.
  void Execute();

 private:
  QString FURL;
};

// The base of the data sources that read a file or an address.
class TKivSeriesSourceFile : public TKivSeriesSource {
  KIV_CLASS(TKivSeriesSourceFile, TKivSeriesSource)

 public:
  using TKivSeriesSource::TKivSeriesSource;
  const QString& FileName() const { return FFileName; }
  // Closes the source first.
  void SetFileName(const QString& name);

  void Load() override;
  void LoadFromFile(const QString& fileName);
  void LoadFromURL(const QString& address);
  // Derived sources read the points; this only checks that there is a series.
  virtual void LoadFromStream(TStream& stream);

 private:
  QString FFileName;
};
