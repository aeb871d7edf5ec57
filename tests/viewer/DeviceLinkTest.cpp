// The device link as the viewer binds it: the operations it needs when it starts, the message when
// the library lacks one, and the freeing of the device link object through the bound destructors.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DevsimLine.h"
#include "Devicelink.h"
#include "Modbus.h"

namespace {
// What a call of BindDeviceLink wrote.
struct Bound {
  int Code;
  std::string Text;
};
Bound Bind(std::span<const TDeviceLinkName> names) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* err = open_memstream(&buffer, &size);
  const int code = BindDeviceLink(err, names);
  std::fclose(err);
  Bound b{code, std::string(buffer, size)};
  std::free(buffer);
  return b;
}

std::string Demangled(const char* symbol) {
  int status = 0;
  char* text = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
  std::string result = status == 0 && text ? text : "";
  std::free(text);
  return result;
}
}  // namespace

// The viewer binds these twenty, each under the decorated name of that very operation, and the
// library it is linked with has them all.
TEST(DeviceLink, BindsTheTwentyOperationsOfTheLibrary) {
  const std::vector<std::pair<std::string, std::string>> want = {
      {"TModbus", "TModbus"},
      {"TModbusEngine", "Init"},
      {"TModbusEngine", "Start"},
      {"TModbusEngine", "Stop"},
      {"TModbusEngine", "CommDialog"},
      {"TModbusEngine", "CommPing"},
      {"TModbusEngine", "~TModbusEngine"},
      {"ThreadModel", "~ThreadModel"},
      {"TModbusDevCtl", "GetId"},
      {"TModbusDevCtl", "GetName"},
      {"TModbusFAT", "GetFirstVolume"},
      {"TModbusFAT", "GetLastVolume"},
      {"TModbusFAT", "GetVolumeBegin"},
      {"TModbusFAT", "GetVolumeEnd"},
      {"TModbusStelvanFAT", "ReadDFPage"},
      {"TModbusStelvanFAT", "ReadDFPageRecord"},
      {"TModbusStelvanFAT", "GetPageNumberOf"},
      {"TModbusStelvanFAT", "GetRecordSize"},
      {"TModbusStelvanFAT", "GetVolumeLen"},
      {"TModbusStelvan", "~TModbusStelvan"}};
  ASSERT_EQ(DeviceLinkNames.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const TDeviceLinkName& name = DeviceLinkNames[i];
    SCOPED_TRACE(name.Symbol);
    EXPECT_EQ(name.Class, want[i].first);
    EXPECT_EQ(name.Operation, want[i].second);
    // The decorated name is the operation's own, with no parameters for the constructor and
    // destructors.
    const std::string plain = Demangled(name.Symbol);
    const std::string head = want[i].first + "::" + want[i].second + "(";
    EXPECT_EQ(plain.substr(0, head.size()), head) << plain;
    if (want[i].second == want[i].first || want[i].second[0] == '~') {
      EXPECT_EQ(plain, head + ")");
    }
  }
  const Bound bound = Bind(DeviceLinkNames);
  EXPECT_EQ(bound.Code, 0);
  EXPECT_EQ(bound.Text, "");
}

// A library without one of the operations stops the program at start, with a message that names
// the operation and its decorated name, and only what is missing.
TEST(DeviceLink, AMissingOperationStopsTheStartWithAMessage) {
  std::vector<TDeviceLinkName> names(DeviceLinkNames.begin(), DeviceLinkNames.end());
  names[2].Symbol = "_ZN13TModbusEngine5StartEi";  // a Start the library does not have
  const Bound bound = Bind(names);
  EXPECT_EQ(bound.Code, 127);
  EXPECT_NE(bound.Text.find("ostrilo cannot start"), std::string::npos) << bound.Text;
  EXPECT_NE(bound.Text.find("TModbusEngine::Start (_ZN13TModbusEngine5StartEi)"), std::string::npos) << bound.Text;
  EXPECT_EQ(bound.Text.find("TModbusEngine::Stop"), std::string::npos) << bound.Text;

  // Without the library, all of them.
  const std::vector<const TDeviceLinkName*> all = MissingDeviceLinkNames(nullptr, DeviceLinkNames);
  EXPECT_EQ(all.size(), DeviceLinkNames.size());
  const std::string text = DeviceLinkFailureText("libpelvarin.so.1", all);
  for (const TDeviceLinkName& name : DeviceLinkNames) EXPECT_NE(text.find(name.Symbol), std::string::npos) << name.Symbol;
  EXPECT_EQ(DeviceLinkFailureText("libpelvarin.so.1", {}), "");
}

// Freed by the viewer, the device link object closes its port: another may open it then.
TEST(DeviceLink, FreeingTheObjectClosesItsPort) {
  testline::PseudoTerminal pty;
  ASSERT_TRUE(pty.Ok());
  const uint16_t com = testline::NextCom();
  testline::PortLink link(com, pty.Path());
  std::unique_ptr<TModbus> opened = testline::Connect(com);
  ASSERT_NE(opened, nullptr);
  TModbusPtr modbus(opened.release());
  EXPECT_EQ(testline::Connect(com), nullptr);  // held by the first
  modbus.reset();
  EXPECT_NE(testline::Connect(com), nullptr);
  // Made and freed without a port ever opened.
  TModbusPtr idle = NewModbus();
  ASSERT_NE(idle->DeviceFamily, nullptr);
  idle.reset();
}
