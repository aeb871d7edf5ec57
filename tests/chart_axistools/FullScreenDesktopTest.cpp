// The full screen tool on a desktop of two screens side by side: the window covers the whole
// desktop, from whichever screen the chart's window was on. The screens are those of the offscreen
// platform's configuration, so this program makes its own application.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "KivFullScreenTool.h"
#include "ToolsChart.h"

namespace {
// Screen A 800 x 600 at the origin, screen B 1024 x 768 to its right: a desktop of 1824 x 768.
constexpr char kScreens[] =
    R"({ "screens": [ {"name":"A","x":0,"y":0,"width":800,"height":600,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
                      {"name":"B","x":800,"y":0,"width":1024,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1} ] })";

class TwoScreens : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    const QString file = FDir.filePath("screens.json");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(kScreens);
    out.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", FDir.path().toLocal8Bit());
    static int argc = 1;
    static char name[] = "chart_fullscreen_desktop_tests";
    static char* argv[] = {name, nullptr};
    FApp = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete FApp;
    FApp = nullptr;
  }

 private:
  QTemporaryDir FDir;
  QApplication* FApp = nullptr;
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new TwoScreens);
}  // namespace

TEST(FullScreenDesktop, CoversBothScreensFromEitherOfThem) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  const QRect desktop(0, 0, 1824, 768);
  for (QScreen* screen : screens) {
    SCOPED_TRACE(screen->name().toStdString());
    TToolsChart c{10, 300, 200};
    QWidget window;
    window.setScreen(screen);
    window.setGeometry(QRect(screen->geometry().topLeft() + QPoint(50, 50), QSize(400, 300)));
    auto* host = new TKivPanelHost(c.Chart.get(), &window);
    host->resize(300, 200);
    window.show();
    ASSERT_EQ(host->screen(), screen);
    auto* tool = c.Chart->Tools()->Add<TFullScreenTool>();
    tool->SetActive(true);
    TFullScreenForm* form = tool->Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->geometry(), desktop);
    EXPECT_EQ(c.Chart->Width(), desktop.width());
    EXPECT_EQ(c.Chart->Height(), desktop.height());
    tool->SetActive(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host->parentWidget(), &window);
    EXPECT_EQ(c.Chart->Width(), 300);
    host->Detach();
  }
}
