// The Go Modem Protocol link against a peer played by the test on the other end of a
// pseudo-terminal: packet bytes, the start of a game with its queries, moves both ways,
// denies, repeats, garbled and lost packets, silence and a line that goes away.
#include <gtest/gtest.h>

#include <future>

#include "ModemPeer.h"
#include "net/ModemLink.h"

namespace {

class ModemLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(peer.Device().empty());
        std::string error;
        ASSERT_TRUE(link.Open(peer.Device(), error)) << error;
        link.SetResendInterval(100);
        link.SetAnswerWait(3000);
    }
    // Brings the game up with the link playing Black on a board of size.
    void StartAsBlack(int size)
    {
        auto started = std::async(std::launch::async, [&] { return link.WaitForNewGame(1, size); });
        peer.AnswerStartAsWhite();
        ASSERT_TRUE(started.get());
        ASSERT_EQ(link.GetState(), ModemLink::GameReady);
    }

    Peer peer;
    ModemLink link;
};

TEST(ModemPacketTest, PacketsCarryBitsChecksumCommandAndValue)
{
    EXPECT_EQ(ModemLink::MakePacket(1, 0, ModemLink::Move, 1), (Packet{0x01, 0xD2, 0xD0, 0x81}));
    const Packet ack = ModemLink::MakePacket(0, 1, ModemLink::Ok, 1023);
    EXPECT_EQ(ack[0], 0x02);
    EXPECT_EQ(ack[2], 0x87);
    EXPECT_EQ(ack[3], 0xFF);
    EXPECT_EQ(ModemLink::MakePacket(1, 1, ModemLink::Move, 512 + 300)[2], 0x80 | (5 << 4) | 6);
}

TEST_F(ModemLinkTest, TheStartOfAGameAsksTheQuestionsAndNamesTheOtherSide)
{
    StartAsBlack(9);
    std::string name;
    ASSERT_TRUE(link.GetRemoteName(name));
    EXPECT_EQ(name, "Mivorel (Modem)");
    // The other side's questions are answered from the game.
    const int questions[][2] = {{9, 9}, {11, 2}, {12, 3}, {4, 0}, {7, 0}};
    for (const auto& [query, answer] : questions)
    {
        peer.Command(ModemLink::Query, query);
        peer.Expect(ModemLink::Answer, answer);
    }
}

TEST_F(ModemLinkTest, AnAnswerOutsideTheNameTableLeavesTheNameUnknown)
{
    auto started = std::async(std::launch::async, [&] { return link.WaitForNewGame(1, 19); });
    peer.AnswerStartAsWhite(21);
    ASSERT_TRUE(started.get());
    std::string name;
    EXPECT_FALSE(link.GetRemoteName(name));
}

TEST_F(ModemLinkTest, MovesGoBothWaysWithTheirAcknowledges)
{
    StartAsBlack(19);
    // A White move at position 1 from the other side: column 1 of the bottom row.
    peer.Command(ModemLink::Move, 512 + 1);
    peer.Expect(ModemLink::Ok);
    ASSERT_TRUE(link.WaitForMove(2000));
    int column = -1, row = -1;
    ASSERT_TRUE(link.TakeMove(column, row));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 19);
    EXPECT_FALSE(link.TakeMove(column, row)) << "a move is handed out once";

    // Column 4, row 16 from the top on 19 x 19.
    auto sent = std::async(std::launch::async, [&] { return link.SendMoveAndWait(4, 16); });
    peer.Expect(ModemLink::Move, (19 - 16) * 19 + 4);
    peer.Ack();
    EXPECT_TRUE(sent.get());

    // A pass both ways.
    peer.Command(ModemLink::Move, 512);
    peer.Expect(ModemLink::Ok);
    ASSERT_TRUE(link.WaitForMove(2000));
    ASSERT_TRUE(link.TakeMove(column, row));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
    sent = std::async(std::launch::async, [&] { return link.SendMoveAndWait(0, 0); });
    peer.Expect(ModemLink::Move, 0);
    peer.Ack();
    EXPECT_TRUE(sent.get());
}

TEST_F(ModemLinkTest, WrongColourIsDeniedAndARepeatIsAcknowledgedOnce)
{
    StartAsBlack(9);
    peer.Command(ModemLink::Move, 5); // a Black move: Black is this side's colour
    peer.Expect(ModemLink::Deny, 0);
    int column = 0, row = 0;
    EXPECT_FALSE(link.TakeMove(column, row));

    peer.Command(ModemLink::Move, 512 + 10);
    peer.Expect(ModemLink::Ok);
    ASSERT_TRUE(link.TakeMove(column, row));
    // The acknowledge was lost: the peer repeats, the link acknowledges again, stores nothing.
    peer.Repeat();
    peer.Expect(ModemLink::Ok);
    EXPECT_FALSE(link.WaitForMove(100));
}

TEST_F(ModemLinkTest, APositionBeyondTheBoardIsDeniedAndNotHandedOn)
{
    StartAsBlack(19);
    // 361 is the last point of 19 x 19 (column 19 of the top row); 362 and above are not points.
    for (const int position : {362, 400, 511})
    {
        peer.Command(ModemLink::Move, 512 + position);
        peer.Expect(ModemLink::Deny, 0);
        int column = 0, row = 0;
        EXPECT_FALSE(link.TakeMove(column, row)) << position;
    }
    peer.Command(ModemLink::Move, 512 + 361);
    peer.Expect(ModemLink::Ok);
    int column = 0, row = 0;
    ASSERT_TRUE(link.TakeMove(column, row));
    EXPECT_EQ(column, 19);
    EXPECT_EQ(row, 1);
}

TEST_F(ModemLinkTest, GarbledAndLostPacketsAreSentAgain)
{
    StartAsBlack(9);
    // A wrong checksum and bytes that begin no packet are passed over.
    Packet garbled = ModemLink::MakePacket(1, 1, ModemLink::Move, 512 + 1);
    garbled[1] ^= 1;
    peer.Write(garbled);
    peer.Write(std::vector<uint8_t>{0x85, 0xFF, 0x90, 0xC4, 0x7F});
    int column = 0, row = 0;
    EXPECT_FALSE(link.WaitForMove(100));

    // The peer's acknowledge of a move is lost: the link sends the same packet again.
    auto sent = std::async(std::launch::async, [&] { return link.SendMoveAndWait(3, 3); });
    Packet first{}, again{};
    ASSERT_TRUE(peer.Receive(first));
    ASSERT_TRUE(peer.Receive(again));
    EXPECT_EQ(first, again);
    peer.Ack();
    EXPECT_TRUE(sent.get());
    EXPECT_FALSE(link.TakeMove(column, row));
}

TEST_F(ModemLinkTest, SilenceEndsTheWaitsWithAFailure)
{
    // As Black, with nobody answering, the game is announced four times.
    link.SetAnswerWait(400);
    EXPECT_FALSE(link.WaitForNewGame(1, 9));
    int announcements = 0;
    Packet p{};
    while (peer.Receive(p, 50))
        if (Peer::Cmd(p) == ModemLink::NewGame)
            ++announcements;
    EXPECT_EQ(announcements, 4);
    // As White it waits once for the other side.
    EXPECT_FALSE(link.WaitForNewGame(2, 9));
    EXPECT_FALSE(peer.Receive(p, 50));
}

TEST_F(ModemLinkTest, ALineThatGoesAwayEndsTheLink)
{
    StartAsBlack(9);
    peer.CloseLine();
    EXPECT_FALSE(link.SendMoveAndWait(3, 3));
    EXPECT_TRUE(link.HasLineFailed());
    link.Close();
    EXPECT_FALSE(link.IsOpen());
}

TEST(ModemLinkOpenTest, ADeviceThatIsNoTerminalIsRefused)
{
    ModemLink link;
    std::string error;
    EXPECT_FALSE(link.Open("/nonexistent/ttyS9", error));
    EXPECT_NE(error.find("/nonexistent/ttyS9"), std::string::npos);
    EXPECT_FALSE(link.Open("/dev/null", error));
}

} // namespace
