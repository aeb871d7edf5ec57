#pragma once
// The viewer's hold on the device link library: the operations it binds by name when it starts,
// and the freeing of the device link object, which the viewer does itself through the bound
// destructors.
#include <array>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TModbus;

// One operation of the library, by its class, its name as a reader knows it, and the decorated
// name the library exports it under.
struct TDeviceLinkName {
  const char* Class;
  const char* Operation;
  const char* Symbol;
};

// The operations the viewer binds when it starts.
extern const std::array<TDeviceLinkName, 20> DeviceLinkNames;

// The entries of names that the library behind handle (a dlopen handle) does not export; all of
// them without a handle.
std::vector<const TDeviceLinkName*> MissingDeviceLinkNames(void* handle, std::span<const TDeviceLinkName> names);
// The start-up message naming each missing operation; empty when none is missing.
std::string DeviceLinkFailureText(const std::string& library, const std::vector<const TDeviceLinkName*>& missing);
// Binds names in the loaded library: 0 when all are there, else the message on err and the exit
// code of a program that cannot start (127).
int BindDeviceLink(FILE* err, std::span<const TDeviceLinkName> names = DeviceLinkNames);

// Frees the device link object as the viewer holds it: the device-family services, the device
// control, the memory access and last the engine, which closes the port.
struct TModbusDeleter {
  void operator()(TModbus* modbus) const;
};
using TModbusPtr = std::unique_ptr<TModbus, TModbusDeleter>;
TModbusPtr NewModbus();
