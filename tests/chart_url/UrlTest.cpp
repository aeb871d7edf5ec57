// Loading from addresses against a local web server (python3's http.server with a few made-up
// paths): what counts as an address, downloads that succeed and the ways they fail (error
// status, closed port, refused protocols also behind a redirect, size cap), the picture cache,
// and charts and series data loaded from an address.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "KivHTML.h"
#include "KivPanelHost.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "KivURL.h"
#include "KivEditorUnits.h"
#include "ComponentText.h"
#include "NamedHandler.h"
#include "ScopeGuard.h"
#include "Streams.h"
#include "TestPaths.h"

namespace {

// A port on 127.0.0.1 that nobody listens on.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

class Url : public ::testing::Test {
 protected:
  static inline QTemporaryDir* Dir = nullptr;
  static inline QProcess* Server = nullptr;
  static inline QString Base;

  static void SetUpTestSuite() {
    Dir = new QTemporaryDir;
    QFile hello(Dir->filePath("hello.txt"));
    hello.open(QIODevice::WriteOnly);
    hello.write("hello");
    hello.close();
    QFile pic(Dir->filePath("pic.png"));
    pic.open(QIODevice::WriteOnly);
    pic.write("picture bytes");
    pic.close();
    // A chart file with one line series of three points.
    TChart chart(nullptr);
    auto* s = new TLineSeries(&chart);
    s->SetName("Served");
    chart.AddSeries(s);
    for (double y : {3.0, 1.0, 4.0}) s->Add(y);
    SaveChartToFile(&chart, Dir->filePath("chart.kiv"));

    Server = new QProcess;
    Server->start("/usr/bin/python3", {QStringLiteral(OSTRILO_SOURCE_DIR "/tests/chart_url/url_server.py"),
                                       Dir->path(), Dir->filePath("requests.log")});
    ASSERT_TRUE(Server->waitForStarted(10000));
    QByteArray line;
    while (!line.contains('\n') && Server->waitForReadyRead(10000)) line += Server->readAllStandardOutput();
    ASSERT_TRUE(line.startsWith("PORT ")) << line.constData();
    Base = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(line.mid(5).trimmed());
  }
  static void TearDownTestSuite() {
    if (Server) {
      Server->kill();
      Server->waitForFinished(5000);
    }
    delete Server;
    delete Dir;
    Server = nullptr;
    Dir = nullptr;
  }
  void SetUp() override { KivClearDownloadCache(); }

  // How many times the server was asked for a path.
  static int Requests(const QString& path) {
    QFile log(Dir->filePath("requests.log"));
    if (!log.open(QIODevice::ReadOnly)) return 0;
    return static_cast<int>(log.readAll().split('\n').count(path.toUtf8()));
  }
  static QString Text(TMemoryStream& s) { return QString::fromUtf8(s.View().data(), int(s.View().size())); }
};

TEST(KivIsURL, FindsTheSchemeMarkerAnywhereInAnyCase) {
  struct Case {
    const char* text;
    bool url;
  };
  for (const Case& c : {Case{"  http://host/a.kiv  ", true}, Case{"HTTPS://host/a.kiv", false},
                        Case{"hTtPs://host", false}, Case{"ftp://host/data.txt", true},
                        Case{"https://host/x?back=http://other", true},
                        Case{"see http://host in the middle", true}, Case{"/home/http/charts/a.kiv", false},
                        Case{"C:\\ftp\\a.kiv", false}, Case{"http:host", false}, Case{"file:///etc/passwd", false},
                        Case{"", false}}) {
    EXPECT_EQ(KivIsURL(QString::fromUtf8(c.text)), c.url) << c.text;
  }
}

TEST_F(Url, DownloadsTheResourceAndFollowsRedirects) {
  for (const QString& path : {QStringLiteral("/hello.txt"), QStringLiteral("/redirect?to=/hello.txt")}) {
    TMemoryStream s;
    ASSERT_EQ(DownloadURL(Base + path, s), 0) << path.toStdString();
    EXPECT_EQ(Text(s), "hello");
    EXPECT_EQ(s.Position(), 0);
  }
}

// Every failure is an error code with a text, and the stream keeps what it held.
TEST_F(Url, FailuresAreErrorsThatChangeNothing) {
  auto capped = sysutils::ScopedAssign(KivURLMaxDownloadSize, 1000LL);
  struct Case {
    QString address;
    int code;
  };
  const QString closed = QStringLiteral("http://127.0.0.1:%1/hello.txt").arg(ClosedPort());
  for (const Case& c : {Case{Base + "/missing.txt", 404}, Case{Base + "/status?code=500", 500},
                        Case{closed, CURLE_COULDNT_CONNECT},
                        Case{Base + "/redirect-file", CURLE_UNSUPPORTED_PROTOCOL},
                        Case{Base + "/redirect?to=dict://127.0.0.1/x", CURLE_UNSUPPORTED_PROTOCOL},
                        // ftps is one the transfer library would follow by itself
                        Case{Base + QStringLiteral("/redirect?to=ftps://127.0.0.1:%1/x").arg(ClosedPort()),
                             CURLE_UNSUPPORTED_PROTOCOL},
                        Case{"file:///etc/passwd", KivURLNotAnAddress},
                        Case{"smb://127.0.0.1/share", KivURLNotAnAddress}, Case{"pic.png", KivURLNotAnAddress},
                        Case{Base + "/big?size=5000", CURLE_FILESIZE_EXCEEDED},
                        Case{Base + "/stream?size=50000", CURLE_FILESIZE_EXCEEDED}}) {
    SCOPED_TRACE(c.address.toStdString());
    TMemoryStream s;
    s.WriteBuffer("kept", 4);
    EXPECT_EQ(DownloadURL(c.address, s), c.code);
    EXPECT_EQ(Text(s), "kept");
    const QString message = KivURLErrorMessage(c.code);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(message.endsWith('.') || message.endsWith(' '));
  }
  // Right at the cap is still fine.
  TMemoryStream s;
  EXPECT_EQ(DownloadURL(Base + "/stream?size=1000", s), 0);
  EXPECT_EQ(s.Size(), 1000);
  EXPECT_EQ(KivURLErrorMessage(404), "The server answered with HTTP status 404");
}

TEST_F(Url, PicturesComeFromTheCacheInAnyLetterCase) {
  EXPECT_EQ(GraphicDownload, &KivCachedDownload);
  QByteArray a, b;
  ASSERT_EQ(KivCachedDownload(Base + "/pic.png", a), 0);
  const QString shouted = Base.toUpper() + "/PIC.PNG";
  ASSERT_EQ(KivCachedDownload(shouted, b), 0);
  EXPECT_EQ(a, "picture bytes");
  EXPECT_EQ(b, a);
  EXPECT_EQ(Requests("/pic.png"), 1);
  EXPECT_EQ(Requests("/PIC.PNG"), 0);
  // The cache knows an address by its letters, blanks included: the padded one is fetched once
  // more (without its blanks) and then known in any case.
  QByteArray c;
  ASSERT_EQ(KivCachedDownload(" " + Base + "/pic.png ", c), 0);
  EXPECT_EQ(c, a);
  EXPECT_EQ(Requests("/pic.png"), 2);
  ASSERT_EQ(KivCachedDownload(" " + shouted + " ", c), 0);
  EXPECT_EQ(c, a);
  EXPECT_EQ(Requests("/pic.png"), 2);
  EXPECT_EQ(Requests("/PIC.PNG"), 0);

  // Shut-down empties the cache and takes the renderer's hook back.
  UnRegisterKivURLUnit();
  EXPECT_EQ(GraphicDownload, nullptr);
  RegisterKivURLUnit();
  ASSERT_EQ(KivCachedDownload(Base + "/pic.png", a), 0);
  EXPECT_EQ(Requests("/pic.png"), 3);
}

// A server that answered with an error is asked again at the next request, and so is an address
// that failed at once; one that kept the caller waiting without an answer is not asked again for
// a while, since every repaint would wait for it.
TEST_F(Url, AnsweredFailuresAreRetriedAndSilentAddressesWaitAWhile) {
  struct Case {
    QString path;
    int code;
    bool remembered;
    long transferTimeout = 120, lowSpeedTime = 15;
  };
  for (const Case& c : {Case{"/gone.png", 404, false}, Case{"/status?code=500", 500, false},
                        Case{"/redirect-file", CURLE_UNSUPPORTED_PROTOCOL, false},
                        Case{"/silent?secs=3", CURLE_OPERATION_TIMEDOUT, true, 1},
                        Case{"/trickle?size=600&cached", KivURLTooSlow, true, 120, 1}}) {
    SCOPED_TRACE(c.path.toStdString());
    auto transfer = sysutils::ScopedAssign(KivURLTransferTimeout, c.transferTimeout);
    auto limit = sysutils::ScopedAssign(KivURLLowSpeedLimit, 100L);
    auto time = sysutils::ScopedAssign(KivURLLowSpeedTime, c.lowSpeedTime);
    const int before = Requests(c.path);
    QByteArray data = "untouched";
    EXPECT_EQ(KivCachedDownload(Base + c.path, data), c.code);
    EXPECT_EQ(KivCachedDownload(Base + c.path, data), c.code);
    EXPECT_EQ(data, "untouched");
    EXPECT_EQ(Requests(c.path) - before, c.remembered ? 1 : 2);
    const auto retry = sysutils::ScopedAssign(KivURLRetryFailedAfter, 0L);
    EXPECT_EQ(KivCachedDownload(Base + c.path, data), c.code);
    EXPECT_EQ(Requests(c.path) - before, c.remembered ? 2 : 3);
  }
  // Nobody takes the connection: refused at once, so asked again; once the port listens, the
  // fetch connects and runs out of time, and that is remembered.
  auto transfer = sysutils::ScopedAssign(KivURLTransferTimeout, 1L);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  const auto closeSocket = sysutils::ScopeGuard([fd] { close(fd); });
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
  const QString refused = QStringLiteral("http://127.0.0.1:%1/pic.png").arg(ntohs(a.sin_port));
  QByteArray data;
  EXPECT_EQ(KivCachedDownload(refused, data), CURLE_COULDNT_CONNECT);
  ASSERT_EQ(listen(fd, 4), 0);
  EXPECT_EQ(KivCachedDownload(refused, data), CURLE_OPERATION_TIMEDOUT);
  EXPECT_EQ(KivCachedDownload(refused, data), CURLE_OPERATION_TIMEDOUT);
  const auto retry = sysutils::ScopedAssign(KivURLRetryFailedAfter, 0L);
  EXPECT_EQ(KivCachedDownload(refused, data), CURLE_OPERATION_TIMEDOUT);
}

TEST_F(Url, TheCacheServesSeveralThreadsAtOnce) {
  const QString address = Base + "/hello.txt?threads";
  std::vector<QByteArray> got(4);
  std::vector<int> codes(4, -99);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&, i] { codes[i] = KivCachedDownload(address, got[i]); });
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(codes[i], 0);
    EXPECT_EQ(got[i], "hello");
  }
  const int fetched = Requests("/hello.txt?threads");
  EXPECT_GE(fetched, 1);
  EXPECT_LE(fetched, 4);
  QByteArray again;
  ASSERT_EQ(KivCachedDownload(address, again), 0);
  EXPECT_EQ(Requests("/hello.txt?threads"), fetched);
}

TEST_F(Url, ImportsAChartKeepingItsBoundsAndAFailureLeavesItAsItWas) {
  TChart chart(nullptr);
  chart.SetBounds(10, 20, 300, 200);
  auto* own = new TLineSeries(&chart);
  own->SetName("Own");
  chart.AddSeries(own);
  own->Add(1);
  TImportChart import(nullptr);
  import.SetChart(&chart);
  QStringList events;
  import.OnLoading = [&](TComponent*) { events << "loading"; };
  import.OnLoaded = [&](TComponent*) { events << "loaded"; };
  try {
    import.LoadFromURL(Base + "/missing.kiv");
    ADD_FAILURE() << "no error";
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), "Error code: 404 downloading Chart from URL: \r" + Base +
                               "/missing.kiv\rThe server answered with HTTP status 404");
  }
  ASSERT_EQ(chart.SeriesCount(), 1);
  EXPECT_EQ(chart.Series(0), own);
  EXPECT_EQ(events, QStringList{"loading"});

  import.LoadFromURL(Base + "/redirect?to=/chart.kiv");
  ASSERT_EQ(chart.SeriesCount(), 1);
  EXPECT_EQ(chart.Series(0)->Name(), "Served");
  EXPECT_EQ(chart.Series(0)->Count(), 3);
  EXPECT_EQ((std::vector<int>{chart.Left(), chart.Top(), chart.Width(), chart.Height()}),
            (std::vector<int>{10, 20, 300, 200}));
  EXPECT_EQ(events, (QStringList{"loading", "loading", "loaded"}));

  TChartWebSource web(nullptr);
  web.SetChart(&chart);
  web.Execute();  // no address: nothing happens
  EXPECT_EQ(chart.Series(0)->Name(), "Served");
  TImportChart unbound(nullptr);
  try {
    unbound.LoadFromURL(Base + "/chart.kiv");
    ADD_FAILURE() << "no error";
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), "Chart not assigned. Cannot import.");
  }
}

// The import's events are stored by handler name with its settings, and bound again on load.
TEST_F(Url, ImportEventsAreStoredByHandlerName) {
  QStringList events;
  RegisterHandler<TImportChartEvent>("Import1Loading", [&](TComponent* c) { events << "loading " + QString::fromStdString(c->Name()); });
  RegisterHandler<TImportChartEvent>("Import1Loaded", [&](TComponent* c) { events << "loaded " + QString::fromStdString(c->Name()); });
  sysutils::ScopeGuard forget([] {
    UnregisterHandler("Import1Loading");
    UnregisterHandler("Import1Loaded");
  });
  TImportChart import(nullptr);
  import.SetName("Import1");
  import.SetKeepSize(false);
  import.OnLoading.Bind("Import1Loading", [](TComponent*) {});
  import.OnLoaded.Bind("Import1Loaded", [](TComponent*) {});
  const QString text = ComponentText(&import);
  EXPECT_EQ(PropertyLines(text),
            (QStringList{"KeepSize = False", "OnLoading = Import1Loading", "OnLoaded = Import1Loaded"}))
      << text.toStdString();

  TImportChart copy(nullptr);
  ReadComponentText(text, &copy);
  EXPECT_FALSE(copy.KeepSize());
  EXPECT_TRUE(copy.KeepPosition());
  EXPECT_EQ(copy.OnLoading.Name(), "Import1Loading");
  EXPECT_EQ(copy.OnLoaded.Name(), "Import1Loaded");
  ASSERT_TRUE(copy.OnLoading);
  ASSERT_TRUE(copy.OnLoaded);
  // The loaded import fires the registered handlers around a load.
  TChart chart(nullptr);
  chart.SetName("Chart1");
  copy.SetChart(&chart);
  TMemoryStream saved;
  SaveChartToStream(&chart, saved);
  saved.SetPosition(0);
  copy.LoadFromStream(saved);
  EXPECT_EQ(events, (QStringList{"loading Import1", "loaded Import1"}));
}

// Keeping the position or the size takes the chart's window out of the layout that places it,
// also when the load fails, so that the kept bounds hold.
TEST_F(Url, KeepingBoundsTakesTheChartOutOfItsLayout) {
  struct Case {
    bool keepPosition, keepSize, fails;
    bool inLayout;
  } cases[] = {
      {true, true, true, false},  {true, false, true, false},  {false, true, false, false},
      {false, false, true, true}, {false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.keepPosition << c.keepSize << c.fails);
    // The chart outlives its window, as a host asks.
    TChart chart(nullptr);
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* host = new TKivPanelHost(&chart, &form);
    layout->addWidget(host);
    TImportChart import(nullptr);
    import.SetChart(&chart);
    import.SetKeepPosition(c.keepPosition);
    import.SetKeepSize(c.keepSize);
    try {
      import.LoadFromURL(Base + (c.fails ? "/missing.kiv" : "/chart.kiv"));
      EXPECT_FALSE(c.fails);
    } catch (const ChartException&) {
      EXPECT_TRUE(c.fails);
    }
    EXPECT_EQ(layout->indexOf(host) >= 0, c.inLayout);
  }
}

// A file source that keeps the bytes it is given.
class TRecordingSource : public TKivSeriesSourceFile {
 public:
  using TKivSeriesSourceFile::TKivSeriesSourceFile;
  QByteArray Got;
  void LoadFromStream(TStream& stream) override {
    TKivSeriesSourceFile::LoadFromStream(stream);
    Got.resize(static_cast<qsizetype>(stream.Size() - stream.Position()));
    stream.ReadBuffer(Got.data(), Got.size());
  }
};

TEST_F(Url, SeriesDataComeFromAnAddressOrAFile) {
  TChart chart(nullptr);
  auto* s = new TLineSeries(&chart);
  chart.AddSeries(s);
  TRecordingSource source(nullptr);
  const int before = Requests("/hello.txt");
  source.SetFileName(Base + "/hello.txt");
  source.Load();  // no series: nothing is fetched
  EXPECT_EQ(Requests("/hello.txt"), before);
  source.SetSeries(s);
  source.Load();
  EXPECT_EQ(source.Got, "hello");
  source.Got.clear();
  source.SetFileName(Dir->filePath("hello.txt"));
  source.Load();
  EXPECT_EQ(source.Got, "hello");
  const QString missing = Base + "/nothing.txt";
  source.SetFileName(missing);
  try {
    source.Load();
    ADD_FAILURE() << "no error";
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), "Error code: 404 downloading Series data from URL: " + missing +
                               " The server answered with HTTP status 404");
  }
  TRecordingSource orphan(nullptr);
  try {
    orphan.LoadFromURL(Base + "/hello.txt");
    ADD_FAILURE() << "no error";
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), "No Series selected");
  }
}


// A server that trickles bytes must not hold the caller for the whole transfer time-out: the
// low-speed cut-off ends it, and the progress window lets the user end it sooner.
TEST_F(Url, ATricklingServerIsCutOffOrCancelled) {
  {
    auto limit = sysutils::ScopedAssign(KivURLLowSpeedLimit, 100L);
    auto time = sysutils::ScopedAssign(KivURLLowSpeedTime, 1L);
    TMemoryStream s;
    s.WriteBuffer("kept", 4);
    EXPECT_EQ(DownloadURL(Base + "/trickle?size=600", s), KivURLTooSlow);
    EXPECT_EQ(Text(s), "kept");
    EXPECT_EQ(KivURLErrorMessage(KivURLTooSlow), "The server sent less than 100 bytes per second for 1 seconds");
  }
  auto delay = sysutils::ScopedAssign(KivURLProgressDelay, 0);
  QString shown;
  int polls = 0;
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->objectName() == "KivURLProgress" && d->isVisible()) {
        shown = d->labelText();
        if (const char* dir = std::getenv("URL_PICTURES")) d->grab().save(QDir(dir).filePath("progress.png"));
        // Let a few steps of the transfer show before the user gives up.
        if (++polls == 3) d->cancel();
      }
  });
  cancel.start(100);
  TChart chart(nullptr);
  TCustomAxisPanel* target = &chart;
  const QString address = Base + "/trickle?size=6000";
  try {
    LoadChartFromURL(target, address);
    ADD_FAILURE() << "no error";
  } catch (const ChartException& e) {
    EXPECT_TRUE(e.Message().contains("The download was cancelled")) << e.Message().toStdString();
  }
  EXPECT_TRUE(shown.contains(address)) << shown.toStdString();
  EXPECT_EQ(chart.SeriesCount(), 0);
  // Without a widget application's GUI thread there is no window to show, and nothing waits.
  std::thread other([&] {
    auto limit = sysutils::ScopedAssign(KivURLLowSpeedLimit, 100L);
    auto time = sysutils::ScopedAssign(KivURLLowSpeedTime, 1L);
    TMemoryStream s;
    EXPECT_EQ(DownloadURL(Base + "/trickle?size=600", s), KivURLTooSlow);
  });
  other.join();
}

}  // namespace
