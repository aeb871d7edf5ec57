#include "ChartFixture.h"

ChartFixture::ChartFixture(int width, int height, bool view3D) {
  Chart = new TChart(Form.get());
  Chart->SetName("Chart1");
  Chart->SetBounds(0, 0, width, height);
  Chart->SetView3D(view3D);
  Chart->SetColor(clWhite);
  Chart->Title()->SetCaption(QStringLiteral("Archive"));
  Chart->SubTitle()->SetCaption(QStringLiteral("Channels 1-3"));
  Chart->Foot()->SetCaption(QStringLiteral("Foot"));
  Chart->BackWall()->SetTransparent(false);
  Chart->BackWall()->SetColor(0xF0F0F0);
  const TColor colors[3] = {clRed, clGreen, clBlue};
  const QString titles[3] = {"Channel 1", "Channel 2", "Channel 3"};
  for (int i = 0; i < 3; ++i) {
    auto* s = new TLineSeries(Form.get());
    s->SetName(QString("Series%1").arg(i + 1).toStdString());
    s->SetTitle(titles[i]);
    s->SetSeriesColor(colors[i]);
    for (int x = 0; x <= 20; ++x) s->AddXY(x, 10 * i + ((x * (i + 3)) % 11));
    Chart->AddSeries(s);
    Series[i] = s;
  }
}

void ChartFixture::Paint() {
  Chart->Draw();
  Chart->ControlImage();
}
