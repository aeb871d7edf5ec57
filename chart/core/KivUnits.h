// The start-up and shut-down of a library's units, in one explicit table per library. Nothing in
// the chart libraries registers itself while the program loads: the program, the example and the
// tests call the library's Register function before the first chart, and its UnRegister when done.
#pragma once

#include <span>
#include <vector>

class TClassInfo;

// One unit: what it puts into the registries at start-up and takes out again at shut-down.
struct TKivUnit {
  const char* Name;
  void (*Register)();
  void (*UnRegister)();
  // Its classes stay in the class registry after shut-down (chart files and the editor still
  // find them by name); only its own shut-down takes out what it chooses.
  bool KeepsClasses = false;
};

// A library's units in their start-up order, with a start-up count: every library that stands on
// them starts them and shuts them down again, so only the first start-up runs the units' start-ups
// and only the shut-down that balances it runs their shut-downs (in reverse order), then takes the
// classes they added out of the class registry (classes another library had registered before
// stay, and so do those of units that keep their classes). A shut-down without a start-up does
// nothing.
class TKivUnitTable {
 public:
  explicit TKivUnitTable(std::span<const TKivUnit> units) : FUnits(units) {}
  // True when this call ran the units' start-ups.
  bool Register();
  // True when this call ran the units' shut-downs.
  bool UnRegister();
  bool Registered() const { return FCount > 0; }
  int Count() const { return FCount; }

 private:
  std::span<const TKivUnit> FUnits;
  std::vector<const TClassInfo*> FAddedClasses;
  int FCount = 0;
};

// The core library (canvas, formatting objects, texts, the chart engine and its standard series).
void RegisterKivgrafCore();
void UnRegisterKivgrafCore();
// The core's two start-up steps, for the libraries that start units of their own between them:
// first the chart unit and every unit that offers nothing in the gallery, then the standard
// functions and the series units that register their own gallery entries.
void RegisterKivgrafCoreBase();
void UnRegisterKivgrafCoreBase();
void RegisterKivgrafCoreGallery();
void UnRegisterKivgrafCoreGallery();
