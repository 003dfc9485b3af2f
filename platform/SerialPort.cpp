/*
 * Drives a terminal device as a raw serial line through one non-blocking descriptor. Open
 * configures a local descriptor and hands it to m_fd only once the settings are accepted, so a
 * failed Open leaves the port closed. Reading and writing then use poll to wait with a bound.
 */
#include "platform/SerialPort.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

SerialPort::~SerialPort()
{
    Close();
}

bool SerialPort::Open(const std::string& device, int& errorNumber)
{
    Close();
    errorNumber = 0;
    // O_NONBLOCK keeps open from waiting for a carrier and makes a full output queue show up as
    // EAGAIN, which Write depends on. O_NOCTTY stops the line from becoming the controlling
    // terminal.
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        errorNumber = errno;
        return false;
    }
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
    {
        // Saved before close, which may overwrite errno.
        errorNumber = errno;
        close(fd);
        return false;
    }
    cfmakeraw(&settings);
    cfsetispeed(&settings, B2400);
    cfsetospeed(&settings, B2400);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB);
    settings.c_cflag |= CS8 | CREAD | CLOCAL | CRTSCTS;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
    {
        errorNumber = errno;
        close(fd);
        return false;
    }
    // Data terminal ready and request to send; a device without modem lines (a
    // pseudo-terminal) refuses this, which does not matter.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &lines);
    // Drops bytes queued before the new settings took effect.
    tcflush(fd, TCIOFLUSH);
    m_fd = fd;
    return true;
}

void SerialPort::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool SerialPort::Write(const uint8_t* data, size_t size)
{
    size_t done = 0;
    int attempts = 0;
    while (done < size && m_fd >= 0)
    {
        const ssize_t n = write(m_fd, data + done, size - done);
        if (n > 0)
        {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The count covers the whole call and is not reset by progress: 50 waits of 100 ms give
        // about 5 seconds, and the next EAGAIN fails, possibly after part of the data went out.
        if (n < 0 && errno == EAGAIN && ++attempts <= 50)
        {
            // The line is busy (flow control): wait for room, a bounded number of times.
            pollfd fd{m_fd, POLLOUT, 0};
            poll(&fd, 1, 100);
            continue;
        }
        return false;
    }
    return done == size;
}

SerialPort::ReadStatus SerialPort::ReadByte(uint8_t& byte, int timeoutMs)
{
    if (m_fd < 0)
        return ReadStatus::Failed;
    for (;;)
    {
        pollfd fd{m_fd, POLLIN, 0};
        const int ready = poll(&fd, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return ReadStatus::Failed;
        if (ready == 0)
            return ReadStatus::TimedOut;
        const ssize_t n = read(m_fd, &byte, 1);
        if (n == 1)
            return ReadStatus::Byte;
        // Nothing was read after all: wait again, with the full timeoutMs.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // The other end has gone (a pseudo-terminal whose master was closed answers EIO).
        return ReadStatus::Failed;
    }
}

void SerialPort::PurgeInput()
{
    if (m_fd >= 0)
        tcflush(m_fd, TCIFLUSH);
}

std::string SerialPort::DeviceOfPort(int port)
{
    // Port 3 gives /dev/ttyS2; zero and negative numbers fall back to /dev/ttyS0.
    return "/dev/ttyS" + std::to_string(port > 0 ? port - 1 : 0);
}
