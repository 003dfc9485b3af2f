// The other side of a Go Modem Protocol line, played by a test by hand on the master end of
// a pseudo-terminal whose other end the link opens.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "net/ModemLink.h"

using Packet = std::array<uint8_t, 4>;

// The other side of the line, speaking the protocol by hand.
class Peer
{
public:
    // The link opens the terminal end through this process's own descriptor of it: a path
    // under /dev/pts may name a pseudo-terminal of another devpts instance in a container.
    Peer()
    {
        if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) == 0)
            m_device = "/proc/self/fd/" + std::to_string(m_slave);
    }
    ~Peer()
    {
        CloseLine();
        if (m_slave >= 0)
            close(m_slave);
    }

    const std::string& Device() const { return m_device; }
    void CloseLine()
    {
        if (m_master >= 0)
            close(m_master);
        m_master = -1;
    }

    void Write(const std::vector<uint8_t>& bytes) { ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    void Write(const Packet& packet) { Write(std::vector<uint8_t>(packet.begin(), packet.end())); }

    // A new command: the peer's sequence bit toggles.
    Packet Command(int command, int value)
    {
        m_ownBit ^= 1;
        m_last = ModemLink::MakePacket(m_ownBit, m_acceptedBit, command, value);
        Write(m_last);
        return m_last;
    }
    void Ack() { Write(ModemLink::MakePacket(m_ownBit, m_acceptedBit, ModemLink::Ok, 1023)); }
    void Repeat() { Write(m_last); }

    // The next packet from the link (within timeoutMs); a new command's bit is accepted.
    bool Receive(Packet& packet, int timeoutMs = 5000)
    {
        int got = 0;
        while (got < 4)
        {
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, timeoutMs) <= 0)
                return false;
            uint8_t byte = 0;
            if (read(m_master, &byte, 1) != 1)
                return false;
            if (byte < 4)
                got = 0;
            else if (got == 0)
                continue;
            packet[static_cast<size_t>(got++)] = byte;
        }
        if (Cmd(packet) != ModemLink::Ok)
            m_acceptedBit = packet[0] & 1;
        return true;
    }
    static int Cmd(const Packet& p) { return (p[2] >> 4) & 7; }
    static int Value(const Packet& p) { return ((p[2] & 7) << 7) | (p[3] & 0x7F); }

    // Expects a packet of command (and value, unless -1) from the link. The link sends a packet
    // again when no answer came within its resend time; on a slow machine that copy can come
    // after the answer was written, so a copy of the command taken last is passed over (an
    // acknowledge is never sent again on the timer, only as the answer to a repeat).
    void Expect(int command, int value = -1)
    {
        Packet p{};
        do
        {
            ASSERT_TRUE(Receive(p)) << "command " << command;
        } while (m_haveReceived && p == m_lastReceived && Cmd(p) != ModemLink::Ok);
        m_lastReceived = p;
        m_haveReceived = true;
        EXPECT_EQ(Cmd(p), command);
        if (value >= 0)
        {
            EXPECT_EQ(Value(p), value) << "command " << command;
        }
    }

    // The link's start of a game as Black: its announcement, then its three questions.
    void AnswerStartAsWhite(int whoAmI = 3)
    {
        Expect(ModemLink::NewGame);
        Ack();
        const int answers[][2] = {{11, 1}, {8, 1}, {12, whoAmI}};
        for (const auto& [query, answer] : answers)
        {
            Expect(ModemLink::Query, query);
            Command(ModemLink::Answer, answer);
        }
        Expect(ModemLink::Ok);
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_device;
    int m_ownBit = 0;
    int m_acceptedBit = 0;
    Packet m_last{};
    Packet m_lastReceived{};
    bool m_haveReceived = false;
};

