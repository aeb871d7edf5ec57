// What programs bound to the library by name rely on: the symbols it exports and the fields they
// read in place.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Modbus.h"

namespace {

std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) items.push_back(item);
  return items;
}

// The decorated name of a free function without parameters.
std::string Decorated(const std::string& name) {
  return "_Z" + std::to_string(name.size()) + name + "v";
}

struct LibraryHandle {
  void* handle = dlopen(PELVARIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ~LibraryHandle() {
    if (handle) dlclose(handle);
  }
};

TEST(PelvarinExports, EverySourceUnitExportsItsStartUpAndShutDown) {
  LibraryHandle lib;
  ASSERT_NE(lib.handle, nullptr) << dlerror();
  const std::vector<std::string> units = SplitList(PELVARIN_UNITS);
  ASSERT_GE(units.size(), 14u);
  for (const std::string& unit : units) {
    for (const char* routine : {"Initialization", "Finalization"}) {
      const std::string symbol = Decorated(unit + routine);
      void* address = dlsym(lib.handle, symbol.c_str());
      ASSERT_NE(address, nullptr) << symbol;
      // They run without anything set up before them, and twice as well.
      for (int round = 0; round < 2; ++round) reinterpret_cast<void (*)()>(address)();
    }
  }
}

// Members written in a class body are not exported unless defined in the library: a program bound
// by name to the device handle's construction, destruction and conversion finds them.
TEST(PelvarinExports, TheDeviceHandleMembersAreExported) {
  LibraryHandle lib;
  ASSERT_NE(lib.handle, nullptr) << dlerror();
  for (const char* symbol : {"_ZN10TDevHandleC1Ei", "_ZN10TDevHandleC2Ei", "_ZN10TDevHandleD1Ev",
                             "_ZN10TDevHandleD2Ev", "_ZNK10TDevHandlecviEv", "_ZN10TDevHandle6AssignEi",
                             "_ZN10TDevHandle5CloseEv"})
    EXPECT_NE(dlsym(lib.handle, symbol), nullptr) << symbol;
}

TEST(PelvarinExports, TheEnginePortIsAFieldReadInPlace) {
  static_assert(std::is_member_object_pointer_v<decltype(&TModbusEngine::Port)>);
  static_assert(std::is_same_v<decltype(std::declval<TModbusEngine&>().Port.get()), TComPort*>);
  TModbus modbus(3, 19200, 7, 2, 2);
  const TComPort* port = modbus.Engine->Port.get();
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->PortNumber, 3);
  EXPECT_EQ(port->BaudRate, 19200u);
  EXPECT_EQ(port->ByteSize, 7);
  EXPECT_EQ(port->Parity, 2);
  EXPECT_EQ(port->StopBits, 2);
  // The port dialog's and Init's changes show in the same object the program holds.
  EXPECT_TRUE(modbus.Engine->Init(5, 57600, 8, 1, 0));
  EXPECT_EQ(modbus.Engine->Port.get(), port);
  EXPECT_EQ(port->PortNumber, 5);
  EXPECT_EQ(port->BaudRate, 57600u);
  EXPECT_EQ(port->Parity, 1);
}

}  // namespace
