// Recording a chart's drawings into a video file and playing a file back into the chart's
// pictures: frame counts and sizes survive the round trip, playing steps, pauses, loops and
// stops as a user expects, and bad files raise clear errors.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "ToolsChart.h"
#include "KivFilters.h"
#include "KivPanelExt.h"
#include "KivProCo.h"
#include "KivTools.h"
#include "KivVideo.h"
#include "KivVideoPlayer.h"
#include "QtTestEnv.h"
#include "VideoFile.h"

namespace {
struct Video : ::testing::Test {
  QTemporaryDir dir;
  QString name = dir.filePath("chart.avi");
  TToolsChart c{100, 320, 200};
  std::vector<QImage> Pictures;  // the chart as drawn while recording

  // Records one frame per colour, the chart's back colour changing between drawings.
  int Record(TVideoTool* tool, const std::vector<TColor>& colors) {
    int started = 0, stopped = 0, frames = 0;
    tool->OnStart = [&](TComponent*) { ++started; };
    tool->OnStop = [&](TComponent*) { ++stopped; };
    tool->OnNewFrame = [&](TComponent*) { ++frames; };
    tool->StartRecording(name);
    for (TColor color : colors) {
      c.Chart->SetColor(color);
      Pictures.push_back(c.Paint().convertToFormat(QImage::Format_RGB32));
    }
    tool->StopRecording();
    c.Paint();  // not recorded any more
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 1);
    tool->OnStart = nullptr;
    tool->OnStop = nullptr;
    tool->OnNewFrame = nullptr;
    return frames;
  }
};

// The sampled pixel lies near the labels, whose fonts differ between machines, and frames shown
// in a picture may be filtered or scaled: a channel is only certain to be high or low.
constexpr int kLossy = 64;

QColor At(const QImage& image, int x, int y) {
  return image.pixelColor(x, y);
}
}  // namespace

TEST_F(Video, EveryDrawingWhileRecordingIsOneFrameOfTheChartsSize) {
  auto* tool = c.Chart->Tools()->Add<TVideoTool>();
  EXPECT_EQ(Record(tool, {clRed, clLime, clBlue}), 3);
  EXPECT_EQ(tool->Frames(), 3);
  EXPECT_FALSE(tool->IsRecording());
  EXPECT_EQ(tool->FileName(), name);

  ui::VideoReader r;
  ASSERT_EQ(r.Open(name), ui::vidOk) << r.LastError().toStdString();
  ASSERT_EQ(r.FrameCount(), 3);
  EXPECT_EQ(r.Info().Rate, 1000u);
  EXPECT_EQ(r.Info().Scale, 50u);  // 20 frames per second
  // Uncompressed 32-bit key frames: each frame is the chart exactly as it was drawn.
  EXPECT_EQ(r.Info().Coding, ui::vcRaw32);
  EXPECT_EQ(r.Info().BitCount, 32);
  ASSERT_EQ(Pictures.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const QImage frame = r.Frame(i);
    ASSERT_EQ(frame.size(), QSize(320, 200));
    EXPECT_TRUE(frame.convertToFormat(QImage::Format_RGB32) == Pictures[size_t(i)]) << "frame " << i;
  }
  EXPECT_NE(Pictures[0], Pictures[1]);
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray data = file.readAll();
  const int strh = data.indexOf("strh");
  ASSERT_GT(strh, 0);
  EXPECT_EQ(data.mid(strh + 12, 4), QByteArray(4, '\0'));  // no compressor
  const int strf = data.indexOf("strf");
  EXPECT_EQ(data.at(strf + 8 + 14), 32);               // bits per pixel
  EXPECT_EQ(data.mid(strf + 8 + 16, 4), QByteArray(4, '\0'));  // not compressed
  const int idx1 = data.indexOf("idx1");
  ASSERT_GT(idx1, 0);
  for (int i = 0; i < 3; ++i) {
    const QByteArray entry = data.mid(idx1 + 8 + 16 * i, 16);
    EXPECT_EQ(entry.left(4), "00db");
    EXPECT_EQ(uint8_t(entry.at(4)), 0x10);  // a key frame
  }
}

// The stream takes its size from the first frame drawn, not from the chart when recording
// started; a later frame of another size is scaled to it.
TEST_F(Video, TheFirstFrameDrawnSetsTheFrameSize) {
  auto* tool = c.Chart->Tools()->Add<TVideoTool>();
  tool->StartRecording(name);
  c.Chart->SetBounds(0, 0, 300, 240);
  const QImage first = c.Paint().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(first.size(), QSize(300, 240));
  c.Chart->SetBounds(0, 0, 150, 100);
  c.Paint();
  tool->StopRecording();
  ui::VideoReader r;
  ASSERT_EQ(r.Open(name), ui::vidOk) << r.LastError().toStdString();
  EXPECT_EQ(QSize(r.Info().Width, r.Info().Height), QSize(300, 240));
  ASSERT_EQ(r.FrameCount(), 2);
  EXPECT_TRUE(r.Frame(0).convertToFormat(QImage::Format_RGB32) == first);
  EXPECT_EQ(r.Frame(1).size(), QSize(300, 240));
}

TEST_F(Video, FrameDurationSetsTheRateAndCompressionStaysEmpty) {
  auto* tool = c.Chart->Tools()->Add<TVideoTool>();
  tool->SetFrameDuration(1000);
  tool->SetCompression("MJPG");
  EXPECT_EQ(tool->Compression(), "");
  Record(tool, {clWhite});
  ui::VideoReader r;
  ASSERT_EQ(r.Open(name), ui::vidOk);
  EXPECT_EQ(double(r.Info().Rate) / r.Info().Scale, 1.0);
  QStringList compressors{"stale"};
  tool->GetCompressors(compressors);
  EXPECT_EQ(compressors, QStringList{KivMsg_NoCompression});
  // The header a coder would be asked about: the chart's size, 32 bits, uncompressed.
  c.Chart->SetBounds(0, 0, 321, 123);
  ui::BitmapInfoHeader header;
  header.ClrUsed = 7;
  tool->PrepareBitmapHeader(header);
  EXPECT_EQ(header.Size, 40u);
  EXPECT_EQ(header.Width, 321);
  EXPECT_EQ(header.Height, 123);
  EXPECT_EQ(header.Planes, 1);
  EXPECT_EQ(header.BitCount, 32);
  EXPECT_EQ(header.Compression, 0u);
  EXPECT_EQ(header.SizeImage, 0u);
  EXPECT_EQ(header.XPelsPerMeter, 1);
  EXPECT_EQ(header.YPelsPerMeter, 1);
  EXPECT_EQ(header.ClrUsed, 0u);
}

TEST_F(Video, StartingOverAnExistingFileEmptiesIt) {
  auto* tool = c.Chart->Tools()->Add<TVideoTool>();
  Record(tool, {clRed, clRed, clRed, clRed});
  Record(tool, {clBlue});
  ui::VideoReader r;
  ASSERT_EQ(r.Open(name), ui::vidOk);
  EXPECT_EQ(r.FrameCount(), 1);
}

TEST_F(Video, AFileThatCannotBeCreatedRaisesAndDoesNotRecord) {
  auto* tool = c.Chart->Tools()->Add<TVideoTool>();
  try {
    tool->StartRecording(dir.filePath("missing/folder/x.avi"));
    FAIL() << "no error";
  } catch (const ChartException& e) {
    EXPECT_STREQ(e.what(), "AVI Error: 8004406F");
  }
  EXPECT_FALSE(tool->IsRecording());
  c.Paint();
  EXPECT_EQ(tool->Frames(), 0);
}

TEST_F(Video, AToolWithoutAChartOnlyKeepsTheName) {
  TVideoTool tool;
  tool.StartRecording(name);
  EXPECT_EQ(tool.FileName(), name);
  EXPECT_FALSE(tool.IsRecording());
  EXPECT_FALSE(QFile::exists(name));
}

TEST_F(Video, StoppingFiresOnStopAlsoWhenNothingRecords) {
  auto* tool = c.Chart->Tools()->Add<TVideoTool>();
  int stops = 0;
  tool->OnStop = [&](TComponent*) { ++stops; };
  tool->StopRecording();
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(tool->IsRecording());
}

TEST_F(Video, DestroyingARecordingToolStopsItAndLeavesAPlayableFile) {
  {
    auto* tool = c.Chart->Tools()->Add<TVideoTool>();
    tool->StartRecording(name);
    c.Paint();
    c.Paint();
    int stops = 0, framesSeen = -1;
    bool recordingSeen = true;
    tool->OnStop = [&](TComponent* sender) {
      ++stops;
      auto* t = dynamic_cast<TVideoTool*>(sender);  // still the whole tool
      ASSERT_NE(t, nullptr);
      framesSeen = t->Frames();
      recordingSeen = t->IsRecording();
    };
    delete tool;
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(framesSeen, 2);
    EXPECT_FALSE(recordingSeen);
  }
  ui::VideoReader r;
  ASSERT_EQ(r.Open(name), ui::vidOk);
  EXPECT_EQ(r.FrameCount(), 2);
}

TEST_F(Video, AToolWhoseFileCannotBeFinishedIsStillDestroyed) {
  // A device that takes no bytes: the file's index and counts cannot be written at the end.
  auto* stopped = c.Chart->Tools()->Add<TVideoTool>();
  stopped->StartRecording("/dev/full");
  try {
    stopped->StopRecording();
    ADD_FAILURE() << "no error";
  } catch (const ChartException& e) {
    // Only the failed call's code, as eight hexadecimal digits.
    EXPECT_TRUE(QRegularExpression("^AVI Error: [0-9A-F]{8}$").match(QString::fromUtf8(e.what())).hasMatch())
        << e.what();
    EXPECT_STRNE(e.what(), "AVI Error: 00000000");
  }
  EXPECT_FALSE(stopped->IsRecording());
  delete stopped;
  auto* tool = c.Chart->Tools()->Add<TVideoTool>();
  tool->StartRecording("/dev/full");
  ASSERT_TRUE(tool->IsRecording());
  delete tool;
  EXPECT_EQ(c.Chart->Tools()->Count(), 0);
}

namespace {
struct Player : Video {
  TVideoPlayerTool* player = nullptr;
  void SetUp() override {
    auto* recorder = c.Chart->Tools()->Add<TVideoTool>();
    Record(recorder, {clRed, clLime, clBlue});
    delete recorder;
    player = c.Chart->Tools()->Add<TVideoPlayerTool>();
    player->SetFileName(name);
  }
  QColor Shown(TPicture* picture) {
    EXPECT_TRUE(picture->HasGraphic());
    return picture->HasGraphic() ? At(picture->Graphic()->Image(), 3, 3) : QColor();
  }
};
}  // namespace

TEST_F(Player, FramesPlayIntoTheBackImageAndTheLastStaysWhenDone) {
  int shown = 0;
  player->OnFrame = [&](TComponent*) { ++shown; };
  player->Play();
  EXPECT_TRUE(player->Playing());
  EXPECT_TRUE(player->Timer()->isActive());
  EXPECT_EQ(player->GetStart(), 0);
  EXPECT_EQ(player->GetEnd(), 2);
  const int reds[] = {255, 0, 0};
  for (int i = 0; i < 3; ++i) {
    player->TimerEvent();
    TBackImage* back = c.Chart->BackImageIfAny();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Graphic()->Image().size(), QSize(320, 200));
    EXPECT_NEAR(Shown(back).red(), reds[i], kLossy) << i;
  }
  EXPECT_EQ(shown, 3);
  EXPECT_FALSE(player->Playing());  // closed after the last frame
  EXPECT_FALSE(player->Timer()->isActive());
  EXPECT_EQ(player->GetStart(), -1);
  EXPECT_NEAR(Shown(c.Chart->BackImageIfAny()).blue(), 255, kLossy);
}

TEST_F(Player, LoopPauseAndStopDecideTheNextFrame) {
  player->SetLoop(true);
  player->Play();
  for (int i = 0; i < 3; ++i) player->TimerEvent();
  EXPECT_TRUE(player->Playing());
  EXPECT_EQ(player->CurrentFrame(), 0);  // looped round
  player->TimerEvent();
  player->Pause();
  EXPECT_FALSE(player->Timer()->isActive());
  player->Play();  // goes on from the next frame
  EXPECT_TRUE(player->Timer()->isActive());
  EXPECT_EQ(player->CurrentFrame(), 1);
  player->Stop();
  EXPECT_FALSE(player->Playing());
  player->Play();  // from the first frame again
  EXPECT_EQ(player->CurrentFrame(), 0);
  player->Stop();
}

// Play after Pause goes on and is no longer paused; a pause that stopped nothing (nothing was
// playing) leaves nothing to go on with, and Play opens the file from its first frame.
TEST_F(Player, PlayAfterAPauseGoesOnOnlyWithWhatWasPlaying) {
  player->Play();
  player->TimerEvent();
  player->Pause();
  EXPECT_TRUE(player->Paused());
  player->Play();
  EXPECT_FALSE(player->Paused());
  EXPECT_TRUE(player->Playing());
  EXPECT_EQ(player->CurrentFrame(), 1);
  player->Stop();

  player->Pause();
  player->Play();
  EXPECT_FALSE(player->Paused());
  EXPECT_TRUE(player->Playing());
  EXPECT_TRUE(player->Timer()->isActive());
  EXPECT_EQ(player->CurrentFrame(), 0);
  EXPECT_NO_THROW(player->TimerEvent());
  ASSERT_NE(c.Chart->BackImageIfAny(), nullptr);
  EXPECT_NEAR(Shown(c.Chart->BackImageIfAny()).red(), 255, kLossy);
  player->Stop();
}

TEST_F(Player, AnotherTargetEmptiesThePreviousOne) {
  auto* note = c.Chart->Tools()->Add<TAnnotationTool>();
  TPicture* first = c.Chart->Legend()->GetPicture();
  TPicture* second = note->Shape()->GetPicture();
  player->SetPicture(first);
  player->Play();
  player->TimerEvent();
  EXPECT_NEAR(Shown(first).red(), 255, kLossy);
  player->SetPicture(second);
  EXPECT_FALSE(first->HasGraphic());
  player->TimerEvent();
  EXPECT_NEAR(Shown(second).green(), 255, kLossy);
  EXPECT_FALSE(c.Chart->BackImageIfAny() && c.Chart->BackImageIfAny()->HasGraphic());
  // Playing into other pictures makes no back image of the chart's.
  EXPECT_EQ(c.Chart->BackImageIfAny(), nullptr);
}

// Only the back image played into by default hides the gradient; the back image named as the
// target (as the page's Background does) gets the frames and leaves the gradient alone.
TEST_F(Player, TheDefaultBackImageOutsideTheWallsHidesAVisibleGradient) {
  for (bool named : {false, true})
    for (bool inside : {false, true}) {
      SCOPED_TRACE(std::string(named ? "named " : "default ") + (inside ? "inside" : "outside"));
      player->SetPicture(named ? c.Chart->GetBackImage() : nullptr);
      c.Chart->SetBackImageInside(inside);
      c.Chart->GetGradient()->SetVisible(true);
      player->Play();
      player->TimerEvent();
      EXPECT_NEAR(Shown(c.Chart->GetBackImage()).red(), 255, kLossy);
      EXPECT_EQ(c.Chart->GetGradient()->Visible(), named || inside);
      player->Stop();
    }
}

TEST_F(Player, FiltersRunOverEveryFrame) {
  player->Filters()->Add<TInvertFilter>();
  player->Play();
  player->TimerEvent();
  const QColor c0 = Shown(c.Chart->BackImageIfAny());
  EXPECT_NEAR(c0.red(), 0, kLossy);  // red inverted to cyan
  EXPECT_NEAR(c0.green(), 255, kLossy);
  player->Stop();
  // Published for editors, never written to a chart file.
  const TPropInfo* filters = GetPropInfo(player, "Filters");
  ASSERT_NE(filters, nullptr);
  EXPECT_EQ(filters->GetObj(player), player->Filters());
  EXPECT_FALSE(filters->IsStored(player));
}

TEST_F(Player, BadFilesRaiseClearErrors) {
  QFile::resize(name, QFile(name).size() / 2);
  try {
    player->Play();
    FAIL() << "no error";
  } catch (const ChartException& e) {
    EXPECT_STREQ(e.what(), "AVI Error: 80044066");
  }
  EXPECT_FALSE(player->Playing());
  player->SetFileName(dir.filePath("none.avi"));
  EXPECT_THROW(player->Play(), ChartException);
  // A file with no frames opens and plays; its first frame is what cannot be read.
  ui::VideoWriter w;
  ASSERT_EQ(w.Create(name, 4, 4, 1000, 50, 0), ui::vidOk);
  ASSERT_EQ(w.Close(), ui::vidOk);
  player->SetFileName(name);
  ASSERT_NO_THROW(player->Play());
  EXPECT_TRUE(player->Playing());
  EXPECT_TRUE(player->Timer()->isActive());
  EXPECT_EQ(player->GetStart(), 0);
  EXPECT_EQ(player->GetEnd(), -1);
  try {
    player->TimerEvent();
    FAIL() << "no error";
  } catch (const ChartException& e) {
    EXPECT_STREQ(e.what(), "Error GetFrame AVI file stream");
  }
  EXPECT_FALSE(player->Timer()->isActive());
  player->Stop();
  // A well-formed file whose frames are coded in a way nothing here decodes: the file and its
  // stream open, the frame reader does not.
  auto* recorder = c.Chart->Tools()->Add<TVideoTool>();
  Record(recorder, {clRed, clLime});
  delete recorder;
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray data = f.readAll();
  data.replace(data.indexOf("strf") + 8 + 16, 4, "XVID");
  f.seek(0);
  f.write(data);
  f.close();
  try {
    player->Play();
    FAIL() << "no error";
  } catch (const ChartException& e) {
    EXPECT_STREQ(e.what(), "Error GetFrameOpen AVI file stream");
  }
  EXPECT_FALSE(player->Playing());
}

TEST_F(Player, AFrameThatCannotBeReadStopsTheTimer) {
  player->Play();
  QByteArray data;
  {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    data = f.readAll();
  }
  // The file is cut inside its first frame after the player opened it.
  const int first = data.indexOf("00db");
  ASSERT_GT(first, 0);
  ASSERT_TRUE(QFile::resize(name, first + 8 + 100));
  try {
    player->TimerEvent();
    FAIL() << "no error";
  } catch (const ChartException& e) {
    EXPECT_STREQ(e.what(), "Error GetFrame AVI file stream");
  }
  EXPECT_FALSE(player->Timer()->isActive());
}

TEST(VideoTools, DescriptionsAndPages) {
  TVideoTool v;
  TVideoPlayerTool p;
  EXPECT_EQ(v.GetEditorClass(), "TVideoToolEditor");
  EXPECT_EQ(p.GetEditorClass(), "TVideoPlayerEditor");
  EXPECT_EQ(v.Description(), KivMsg_VideoTool);
  EXPECT_EQ(p.Description(), KivMsg_VideoPlayerTool);
  EXPECT_EQ(v.FrameDuration(), 50);
  EXPECT_EQ(v.CompressionQuality(), 8000);
  EXPECT_EQ(p.Delay(), 1);
  EXPECT_FALSE(p.Loop());
}
