#include "KivURL.h"

#include <curl/curl.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "KivConst.h"
#include "KivHTML.h"
#include "KivStore.h"
#include "ScopeGuard.h"
#include "Streams.h"
#include "KivEditorUnits.h"

long long KivURLMaxDownloadSize = 64ll * 1024 * 1024;
long KivURLConnectTimeout = 15;
long KivURLTransferTimeout = 120;
long KivURLRetryFailedAfter = 30;
long KivURLLowSpeedLimit = 1024;
long KivURLLowSpeedTime = 15;
int KivURLProgressDelay = 500;

namespace {

// Every address, and every address a server redirects to, must be one of these.
constexpr const char* kProtocols = "http,https,ftp";
constexpr const char* kAgent = "Kiv";

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Collects the body, refusing to hold more than the cap.
struct TSink {
  QByteArray Data;
  long long Cap = 0;
  bool Oversize = false;
};

size_t WriteBody(char* ptr, size_t size, size_t count, void* user) {
  auto* sink = static_cast<TSink*>(user);
  const size_t n = size * count;
  if (static_cast<long long>(sink->Data.size()) + static_cast<long long>(n) > sink->Cap) {
    sink->Oversize = true;
    return 0;  // ends the transfer with a write error
  }
  sink->Data.append(ptr, static_cast<qsizetype>(n));
  return n;
}

bool IsHttp(CURL* handle) {
  char* scheme = nullptr;
  if (curl_easy_getinfo(handle, CURLINFO_SCHEME, &scheme) != CURLE_OK || !scheme) return false;
  const QByteArray s = QByteArray(scheme).toLower();
  return s == "http" || s == "https";
}

// Only an address that names its scheme is fetched: the transfer library would guess http
// for a bare name and go looking for a host.
bool HasAllowedScheme(const QString& address) {
  for (const char* scheme : {"http://", "https://", "ftp://"})
    if (address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) return true;
  return false;
}

// The progress window of a download started from the GUI thread: it shows after
// KivURLProgressDelay and keeps the window painting while the transfer runs; Cancel ends it.
class TProgress {
 public:
  explicit TProgress(const QString& address)
      : FAddress(address),
        FShows(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
               QThread::currentThread() == QCoreApplication::instance()->thread()) {
    FClock.start();
  }
  bool Cancelled() const { return FCancelled; }

  // false ends the transfer.
  bool Step(curl_off_t total, curl_off_t now) {
    if (!FShows || FCancelled) return !FCancelled;
    if (!FDialog && FClock.elapsed() >= KivURLProgressDelay) {
      FDialog = std::make_unique<QProgressDialog>(QString(), KivMsg_Cancel, 0, 0);
      FDialog->setObjectName(QStringLiteral("KivURLProgress"));
      FDialog->setWindowTitle(KivMsg_URLDownloading.arg(FAddress));
      FDialog->setWindowModality(Qt::ApplicationModal);
      FDialog->setMinimumDuration(0);
      FDialog->setAutoClose(false);
      FDialog->setAutoReset(false);
      FDialog->show();
    }
    if (FDialog) {
      // The bar counts kilobytes, so that large files still fit its int range.
      if (total > 0) {
        FDialog->setMaximum(int(std::min<curl_off_t>(total / 1024 + 1, INT32_MAX)));
        FDialog->setValue(int(std::min<curl_off_t>(now / 1024, INT32_MAX)));
      }
      FDialog->setLabelText(KivMsg_URLDownloading.arg(FAddress) + u'\n' +
                            KivMsg_URLReceived.arg(qlonglong(now / 1024)));
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (FDialog->wasCanceled()) FCancelled = true;
    }
    return !FCancelled;
  }

 private:
  QString FAddress;
  bool FShows;
  bool FCancelled = false;
  QElapsedTimer FClock;
  std::unique_ptr<QProgressDialog> FDialog;
};

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  return static_cast<TProgress*>(user)->Step(total, now) ? 0 : 1;
}

// One fetch into memory; 0 or an error code.
int Fetch(const QString& address, QByteArray& body) {
  if (!HasAllowedScheme(address.trimmed())) return KivURLNotAnAddress;
  GlobalInit();
  CURL* handle = curl_easy_init();
  if (!handle) return KivURLNothingTried;
  sysutils::ScopeGuard cleanup([handle] { curl_easy_cleanup(handle); });
  const QByteArray url = address.trimmed().toUtf8();
  TSink sink;
  sink.Cap = KivURLMaxDownloadSize;
  curl_easy_setopt(handle, CURLOPT_URL, url.constData());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, kAgent);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, KivURLConnectTimeout);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, KivURLTransferTimeout);
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(KivURLMaxDownloadSize));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, KivURLLowSpeedLimit);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, KivURLLowSpeedTime);
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
  TProgress progress(address.trimmed());
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &progress);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  const CURLcode rc = curl_easy_perform(handle);
  if (rc == CURLE_WRITE_ERROR && sink.Oversize) return CURLE_FILESIZE_EXCEEDED;
  if (rc == CURLE_ABORTED_BY_CALLBACK && progress.Cancelled()) return KivURLCancelled;
  // The transfer library reports its low-speed cut-off as a time-out; only its text tells.
  if (rc == CURLE_OPERATION_TIMEDOUT && std::strstr(error, "too slow") != nullptr) return KivURLTooSlow;
  if (rc != CURLE_OK) return rc;
  if (IsHttp(handle)) {
    // An error page is not the resource.
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return static_cast<int>(status);
  }
  body = std::move(sink.Data);
  return 0;
}

// The cache of downloaded pictures: upper-cased address and bytes.
struct TCachedStream {
  QString URL;
  QByteArray Stream;
};

struct TDownloadCache {
  std::mutex Lock;
  std::vector<std::unique_ptr<TCachedStream>> List;
  // Addresses that did not answer lately, with the error and when. Text images are asked for at
  // every paint: such an address would hold each repaint for its whole time-out. An answered
  // error is not kept, so the next request tries again.
  struct TFailure {
    QString URL;
    int Code;
    std::chrono::steady_clock::time_point When;
  };
  std::vector<TFailure> Failed;
};


TDownloadCache& Cache() {
  static TDownloadCache cache;
  return cache;
}

// No answer came: the name did not resolve, nobody took the connection, or it ran out of time.
bool NoAnswer(int code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case KivURLTooSlow:
    case KivURLCancelled:
      return true;
    default:
      return false;
  }
}

}  // namespace

int DownloadURL(const QString& address, TMemoryStream& stream) {
  QByteArray body;
  const int code = Fetch(address, body);
  if (code != 0) return code;
  stream.Clear();
  if (!body.isEmpty()) stream.WriteBuffer(body.constData(), body.size());
  stream.SetPosition(0);
  return 0;
}

QString KivURLErrorMessage(int code) {
  QString text;
  if (code == KivURLNotAnAddress)
    text = KivMsg_URLNotAnAddress;
  else if (code == KivURLCancelled)
    text = KivMsg_URLCancelled;
  else if (code == KivURLTooSlow)
    text = KivMsg_URLTooSlow.arg(KivURLLowSpeedLimit).arg(KivURLLowSpeedTime);
  else if (code < 0)
    text = KivMsg_URLNothingTried;
  else if (code >= 100)
    text = KivMsg_URLHttpStatus.arg(code);
  else
    text = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
  while (!text.isEmpty() && (text.back() <= QLatin1Char(' ') || text.back() == QLatin1Char('.'))) text.chop(1);
  return text;
}

bool KivIsURL(const QString& text) {
  const QString t = text.trimmed().toUpper();
  return t.contains(QLatin1String("HTTP://")) || t.contains(QLatin1String("FTP://"));
}

void LoadChartFromURL(TCustomAxisPanel*& chart, const QString& address) {
  TMemoryStream stream;
  const int code = DownloadURL(address, stream);
  if (code != 0)
    throw ChartException(KivFormatMessage(
        KivMsg_CannotLoadChartFromURL,
        {QString::number(code), QStringLiteral("\r") + address + QStringLiteral("\r") + KivURLErrorMessage(code)}));
  const bool designing = chart && chart->HasState(csDesigning);
  const int left = designing ? chart->Left() : 0, top = designing ? chart->Top() : 0;
  const int width = designing ? chart->Width() : 0, height = designing ? chart->Height() : 0;
  LoadChartFromStream(chart, stream);
  if (designing) chart->SetBounds(left, top, width, height);
}

int KivCachedDownload(const QString& address, QByteArray& data) {
  const QString key = address.toUpper();
  TDownloadCache& cache = Cache();
  {
    std::lock_guard<std::mutex> hold(cache.Lock);
    for (const auto& entry : cache.List)
      if (entry->URL == key) {
        data = entry->Stream;
        return 0;
      }
  }
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> hold(cache.Lock);
    std::erase_if(cache.Failed, [&](const auto& f) { return now - f.When >= std::chrono::seconds(KivURLRetryFailedAfter); });
    for (const auto& f : cache.Failed)
      if (f.URL == key) return f.Code;
  }
  // Not held while downloading: two first requests for one address both fetch it.
  auto entry = std::make_unique<TCachedStream>();
  entry->URL = key;
  const int code = Fetch(address, entry->Stream);
  const auto done = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> hold(cache.Lock);
  if (code != 0) {
    // Only an address that made the caller wait is remembered: every repaint would wait for it
    // again. One that fails at once is asked again at the next request.
    if (NoAnswer(code) && done - now >= std::chrono::milliseconds(KivURLProgressDelay))
      cache.Failed.push_back({key, code, done});
    return code;
  }
  data = entry->Stream;
  cache.List.push_back(std::move(entry));
  return 0;
}

void KivClearDownloadCache() {
  TDownloadCache& cache = Cache();
  std::lock_guard<std::mutex> hold(cache.Lock);
  cache.List.clear();
  cache.Failed.clear();
}

// ---------------------------------------------------------------- chart links

KIV_PROPERTIES(TCustomChartLink) {
  return {PropComponent("Chart", &Self::Chart, &Self::SetChart)};
}

TCustomChartLink::TCustomChartLink(TComponent* owner) : TComponent(owner) {}

TCustomChartLink::~TCustomChartLink() {
  if (FChart) FChart->RemoveFreeNotification(this);
}

void TCustomChartLink::SetChart(TCustomAxisPanel* chart) {
  if (chart == FChart) return;
  if (FChart) FChart->RemoveFreeNotification(this);
  FChart = chart;
  if (FChart) FChart->FreeNotification(this);
}

void TCustomChartLink::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FChart) FChart = nullptr;
}

KIV_PROPERTIES(TImportChart) {
  return {
      PropBool("KeepPosition", &Self::KeepPosition, &Self::SetKeepPosition, true),
      PropBool("KeepSize", &Self::KeepSize, &Self::SetKeepSize, true),
      PropMethod("OnLoading", &Self::OnLoading),
      PropMethod("OnLoaded", &Self::OnLoaded),
  };
}

void TImportChart::Import(const std::function<void()>& load) {
  TCustomAxisPanel* chart = Chart();
  if (!chart) throw ChartException(KivMsg_URLChartNotAssigned);
  if (OnLoading) OnLoading(this);
  const int left = chart->Left(), top = chart->Top(), width = chart->Width(), height = chart->Height();
  {
    sysutils::ScopeGuard keepBounds([&] {
      if (!FKeepPosition && !FKeepSize) return;
      chart->SetAlignNone();
      chart->SetBounds(FKeepPosition ? left : chart->Left(), FKeepPosition ? top : chart->Top(),
                       FKeepSize ? width : chart->Width(), FKeepSize ? height : chart->Height());
    });
    load();
  }
  if (OnLoaded) OnLoaded(this);
}

void TImportChart::LoadFromFile(const QString& fileName) {
  Import([&] {
    TCustomAxisPanel* chart = Chart();
    LoadChartFromFile(chart, fileName);
  });
}

void TImportChart::LoadFromStream(TStream& stream) {
  Import([&] {
    TCustomAxisPanel* chart = Chart();
    LoadChartFromStream(chart, stream);
  });
}

void TImportChart::LoadFromURL(const QString& address) {
  Import([&] {
    TCustomAxisPanel* chart = Chart();
    LoadChartFromURL(chart, address);
  });
}

KIV_PROPERTIES(TChartWebSource) {
  return {PropStr("URL", &Self::URL, &Self::SetURL)};
}

void TChartWebSource::Execute() {
  if (!FURL.isEmpty()) LoadFromURL(FURL);
}

// ---------------------------------------------------------------- file data sources

KIV_PROPERTIES(TKivSeriesSourceFile) {
  return {PropStr("FileName", &Self::FileName, &Self::SetFileName)};
}

void TKivSeriesSourceFile::SetFileName(const QString& name) {
  Close();
  FFileName = name;
}

void TKivSeriesSourceFile::Load() {
  if (!Series() || FFileName.isEmpty()) return;
  if (KivIsURL(FFileName))
    LoadFromURL(FFileName);
  else
    LoadFromFile(FFileName);
}

void TKivSeriesSourceFile::LoadFromFile(const QString& fileName) {
  TFileStream stream(fileName.toStdString(), fmOpenRead);
  LoadFromStream(stream);
}

void TKivSeriesSourceFile::LoadFromURL(const QString& address) {
  TMemoryStream stream;
  const int code = DownloadURL(address, stream);
  if (code != 0)
    throw ChartException(KivFormatMessage(KivMsg_CannotLoadSeriesDataFromURL,
                                          {QString::number(code), address + QLatin1Char(' ') + KivURLErrorMessage(code)}));
  LoadFromStream(stream);
}

void TKivSeriesSourceFile::LoadFromStream(TStream& /*stream*/) {
  if (!Series()) throw ChartException(KivMsg_NoSeriesSelected);
}

void RegisterKivURLUnit() {
  // The renderer fetches the pictures its image tags name through the cache.
  GraphicDownload = &KivCachedDownload;
  RegisterClasses({TChartWebSource::StaticClass(), TImportChart::StaticClass()});
}

void UnRegisterKivURLUnit() {
  if (GraphicDownload == &KivCachedDownload) GraphicDownload = nullptr;
  KivClearDownloadCache();
  UnRegisterClass(TChartWebSource::StaticClass());
  UnRegisterClass(TImportChart::StaticClass());
}
