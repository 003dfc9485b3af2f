// A serial line on a terminal device, set raw: 2,400 baud, 8 data bits, no parity, one stop
// bit, hardware flow control where the device has it. Reads wait with a time-out, so a
// reading thread can notice that it is to stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class SerialPort
{
public:
    enum class ReadStatus
    {
        Byte,
        TimedOut,
        Failed, // the device was closed or has gone
    };

    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens device (a path such as /dev/ttyS0) for reading and writing and sets the line up.
    // False, with errorNumber set, when it cannot be opened or is not a terminal.
    bool Open(const std::string& device, int& errorNumber);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // Writes the bytes; false when they could not all be written.
    bool Write(const uint8_t* data, size_t size);
    // Waits up to timeoutMs for one byte.
    ReadStatus ReadByte(uint8_t& byte, int timeoutMs);
    // Throws away what has been received and not read yet.
    void PurgeInput();

    // The device of the port number of the settings (1 is the first serial port).
    static std::string DeviceOfPort(int port);

private:
    int m_fd = -1;
};
