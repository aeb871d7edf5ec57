// The series animation tool: on demand its series' values grow step by step from a start value
// to their real values, all at once or group by group, once or in a loop. The run happens
// inside Execute, serving the program's events after every step so that Stop can end it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "KivChart.h"
#include "NamedHandler.h"

enum TSeriesAnimationLoop { salNo, salOneWay, salCircular };
extern const TEnumInfo SeriesAnimationLoopInfo;

class TSeriesAnimationTool;
using TSeriesAnimationStep = std::function<void(TSeriesAnimationTool* sender, int step)>;

class TSeriesAnimationTool : public TKivCustomToolSeries {
  KIV_CLASS(TSeriesAnimationTool, TKivCustomToolSeries)

 public:
  explicit TSeriesAnimationTool(TComponent* owner = nullptr);
  ~TSeriesAnimationTool() override;

  // Milliseconds to wait after each step; 0 (or less) serves pending events once.
  int Delay() const { return FDelay; }
  void SetDelay(int v) { FDelay = v; }
  // 0 animates all points at once; n animates groups of n points one after another.
  int DrawEvery() const { return FDrawEvery; }
  void SetDrawEvery(int v) { FDrawEvery = v; }
  TSeriesAnimationLoop Loop() const { return FLoop; }
  void SetLoop(TSeriesAnimationLoop v) { FLoop = v; }
  bool StartAtMin() const { return FStartAtMin; }
  void SetStartAtMin(bool v) { FStartAtMin = v; }
  double StartValue() const { return FStartValue; }
  void SetStartValue(double v) { FStartValue = v; }
  // Steps per group, at least 1.
  int Steps() const { return FSteps; }
  void SetSteps(int v) { FSteps = v < 1 ? 1 : v; }

  TNamedHandler<TNotifyEvent> OnStart;
  TNamedHandler<TNotifyEvent> OnStop;
  TNamedHandler<TSeriesAnimationStep> OnStep;

  // Runs the animation to its end (or until Stop); nothing without a series or while running.
  virtual void Execute();
  // The same, shaped as a notify handler for buttons and menus.
  void Execute(TComponent* sender);
  bool Running() const { return !FStopped; }
  void Stop();

  // A new series during a run ends the run on the old one first.
  void SetSeries(TChartSeries* series) override;
  QString GetEditorClass() const override { return "TSeriesAnimToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // One pass over every group; false when the run has to end (stopped, or the series or
  // the tool went away meanwhile).
  bool Pass(bool forward);
  // Repaints and serves events; false when the tool itself was destroyed meanwhile.
  bool Refresh();
  void Restore();
  // Puts the saved values back and shows them; false when the run has to end.
  bool RestoreAndRefresh();
  // Gives the animated series back its values and lets it repaint; the run ends.
  void ReleaseSeries();
  int FDelay = 0;
  int FDrawEvery = 0;
  TSeriesAnimationLoop FLoop = salNo;
  bool FStartAtMin = true;
  double FStartValue = 0;
  int FSteps = 100;
  bool FStopped = true;
  // During a run: the series animated and its values as they were.
  TChartSeries* FAnimated = nullptr;
  std::vector<double> FBackup;
  // Cleared by the destructor, so that a run whose tool went away stops touching it.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

