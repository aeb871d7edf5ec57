#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Serial devices through termios. Functions return false or -1 and leave errno set on failure.
namespace serial {

// Device path of port COMn: $PELVARIN_PORTS/COMn when that entry exists, else COM1-32 ->
// /dev/ttyS0-31, COM33-64 -> /dev/ttyUSB0-31, COM65-96 -> /dev/ttyACM0-31; empty for other numbers.
std::string PortPath(unsigned number);

// Opens the device for exclusive use (flock plus TIOCEXCL), non-blocking, without becoming the
// controlling terminal. Returns the descriptor or -1 with errno set (EBUSY when another holds it).
int OpenExclusive(const std::string& path);

// Whether the device exists: it opens, or its open fails because another program holds it.
bool Present(const std::string& path);

void Close(int fd);

enum class Parity : uint8_t { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };

// Raw 8-bit line: no echo, no flow control, no character translation, receiver on, modem lines
// ignored, DTR and RTS off. Stop-bit code 0 gives one stop bit, 1 and 2 give two (Linux offers no one and a half).
// Rates outside the termios table go through BOTHER.
bool Configure(int fd, uint32_t baud, uint8_t dataBits, Parity parity, uint8_t stopBitsCode);

// The output rate the driver holds, 0 on error.
uint32_t LineSpeed(int fd);

// Drops everything queued in both directions.
bool Purge(int fd);

// Reads at most one byte without blocking: 1 read, 0 nothing waiting, -1 error (errno).
int ReadByte(int fd, uint8_t* byte);

// Writes all bytes (one write call in the normal case) and waits until they have left the driver.
// Returns the number of bytes written, or -1 on error.
long Write(int fd, const uint8_t* data, size_t length);

// Waits up to `seconds` for input; 1 input waiting, 0 time-out, -1 error or hang-up (errno EIO for
// a hang-up).
int WaitReadable(int fd, double seconds);

// Whether the device behind fd has gone away: it hung up (an unplugged adapter, the far end of a
// pseudo-terminal closed), the last call failed with an error only a vanished device gives (EIO,
// ENXIO, ENODEV; pass 0 when there was none), or its device file `path` was removed or now names
// another device. A port in that state never comes back on the same descriptor.
bool Gone(int fd, const std::string& path, int error);

}  // namespace serial
