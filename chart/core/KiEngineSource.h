// Data-source components: load points into a series from elsewhere (a file, a URL, a
// workbook range), and the registry of their classes that the editor offers.
#pragma once

#include <QString>
#include <vector>

#include "KiEngineSeries.h"

class TStrings;

class TKivSeriesSource : public TComponent {
  KIV_CLASS(TKivSeriesSource, TComponent)

 public:
  explicit TKivSeriesSource(TComponent* owner);
  ~TKivSeriesSource() override;

  bool Active() const { return FActive; }
  virtual void SetActive(bool value);
  TChartSeries* Series() const { return FSeries; }
  void SetSeries(TChartSeries* series);

  // Class functions of the source classes.
  virtual bool Available(TCustomAxisPanel* /*chart*/) const { return true; }
  virtual QString Description() const { return QString(); }
  // Class name of the editor form; none here.
  virtual QString Editor() const { return QString(); }
  virtual bool HasNew() const { return false; }
  // Whether the series' data source is an instance of a class of the same name.
  virtual bool HasSeries(const TChartSeries* series) const;

  virtual void Close();
  virtual void Load() {}
  virtual void Open() { SetActive(true); }
  void Refresh();
  void Loaded() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TChartSeries;
  friend class TDataSourcesList;
  friend class TCustomAxisPanel;
  // A series and a component watch each other through one two-way link: it may go only when
  // neither the series lists the component nor the component feeds the series, so that the
  // one freed first is always forgotten by the other.
  static void Unwatch(TChartSeries* series, TComponent* component);
  bool FActive = false;
  TChartSeries* FSeries = nullptr;
};

// The registered data-source classes (created on first use).
std::vector<const TClassInfo*>& KivSources();

// Adds every series shown in editors (or, in a designer, every series) as an item (title or
// name) with the series as its object.
void FillSeriesItems(TStrings* items, const std::vector<TChartSeries*>& list, bool useTitles = true);
// A task-modal error box without owner and caption; the text is cut to 1023 characters.
void ShowMessageUser(const QString& text);
