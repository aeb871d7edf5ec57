/* Arbitrary line rates through termios2 and BOTHER. Kept in C and apart from <termios.h>, whose
   struct termios clashes with the kernel's. */
#include <asm/termbits.h>
#include <stdint.h>
#include <sys/ioctl.h>

int serial_set_custom_speed(int fd, uint32_t baud) {
  struct termios2 t;
  if (ioctl(fd, TCGETS2, &t) != 0) return -1;
  t.c_cflag &= ~CBAUD;
  t.c_cflag |= BOTHER;
  t.c_ispeed = baud;
  t.c_ospeed = baud;
  t.c_cflag &= ~(CBAUD << IBSHIFT);
  t.c_cflag |= BOTHER << IBSHIFT;
  return ioctl(fd, TCSETS2, &t);
}

uint32_t serial_get_speed(int fd) {
  struct termios2 t;
  if (ioctl(fd, TCGETS2, &t) != 0) return 0;
  return t.c_ospeed;
}
